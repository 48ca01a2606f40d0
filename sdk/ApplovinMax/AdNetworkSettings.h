#pragma once
// How the simulated ad network behaves: fill rate, load latency, failure rates and advertisement lengths.
// Read from the text resource "AdNetworkSimulation" (documented in resources/AdNetworkSimulation.json).
#include <cstdint>
#include <string_view>

namespace sdk::applovin {

struct AdNetworkSettings {
    /// Seed of every random draw: the same seed gives the same fills and failures.
    std::uint64_t Seed = 1;
    /// Chance (0 to 1) that a load that did not fail finds an advertisement.
    double FillRate = 1.0;
    /// Chance (0 to 1) that a load fails with a network error.
    double LoadFailureRate = 0.0;
    /// Seconds of unscaled time from a load request to its callback, drawn between the two.
    double LoadLatencyMinSeconds = 0.5;
    double LoadLatencyMaxSeconds = 1.5;
    /// Seconds from SDK initialization to the initialization-done callback.
    double InitializationSeconds = 0.5;
    /// Chance (0 to 1) that showing a loaded advertisement fails.
    double DisplayFailureRate = 0.0;
    /// Seconds an interstitial runs, and after which its close control appears.
    double InterstitialSeconds = 5.0;
    double InterstitialClosableAfterSeconds = 3.0;
    /// Seconds a rewarded advertisement runs; the reward comes at its end, with the close control.
    double RewardedSeconds = 10.0;

    /// Reads the JSON object `text`; absent members keep their defaults. Throws std::invalid_argument on
    /// malformed text or a value out of range.
    static AdNetworkSettings Parse(std::string_view text);
};

}  // namespace sdk::applovin
