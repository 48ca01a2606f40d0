/*
 * Turns the simulation's JSON text into checked settings and formats advertisement and error
 * details as one-line text. Parsing starts from the defaults and overwrites a field only when its
 * member is present and passes its type and range check; the first bad member throws, so no partly
 * read settings reach the caller.
 */
#include "sdk/ApplovinMax/AdNetworkSettings.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/ApplovinMax/MaxSdkTypes.h"

namespace sdk::applovin {

namespace {

void Read(const nlohmann::json& json, const char* name, double& out, double min, double max) {
    if (!json.contains(name)) return;
    const auto& value = json.at(name);
    if (!value.is_number())
        throw std::invalid_argument(std::string("AdNetworkSimulation: ") + name + " is not a number");
    const double read = value.get<double>();
    // Negating the accepted range also refuses NaN, for which both comparisons are false.
    if (!(read >= min && read <= max))
        throw std::invalid_argument(std::string("AdNetworkSimulation: ") + name + " is out of range");
    out = read;
}

}  // namespace

AdNetworkSettings AdNetworkSettings::Parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next check covers both cases. The last argument allows comments in the text.
    const auto json = nlohmann::json::parse(text, nullptr, false, true);
    if (!json.is_object()) throw std::invalid_argument("AdNetworkSimulation: not a JSON object");
    AdNetworkSettings s;
    if (json.contains("Seed")) {
        if (!json.at("Seed").is_number_unsigned())
            throw std::invalid_argument("AdNetworkSimulation: Seed is not a whole number");
        s.Seed = json.at("Seed").get<std::uint64_t>();
    }
    constexpr double hour = 3600.0;
    Read(json, "FillRate", s.FillRate, 0.0, 1.0);
    Read(json, "LoadFailureRate", s.LoadFailureRate, 0.0, 1.0);
    Read(json, "LoadLatencyMinSeconds", s.LoadLatencyMinSeconds, 0.0, hour);
    // A given maximum is checked against the minimum read just above, so the order matters: after
    // a minimum of 2, a maximum of 1.5 throws.
    Read(json, "LoadLatencyMaxSeconds", s.LoadLatencyMaxSeconds, s.LoadLatencyMinSeconds, hour);
    Read(json, "InitializationSeconds", s.InitializationSeconds, 0.0, hour);
    Read(json, "DisplayFailureRate", s.DisplayFailureRate, 0.0, 1.0);
    Read(json, "InterstitialSeconds", s.InterstitialSeconds, 0.0, hour);
    Read(json, "InterstitialClosableAfterSeconds", s.InterstitialClosableAfterSeconds, 0.0,
         s.InterstitialSeconds);
    Read(json, "RewardedSeconds", s.RewardedSeconds, 0.0, hour);
    return s;
}

std::string ToString(const AdInfo& info) {
    return "{adUnitId: " + info.AdUnitIdentifier + ", network: " + info.NetworkName +
           ", placement: " + info.Placement + ", creative: " + info.CreativeIdentifier + "}";
}

std::string ToString(const ErrorInfo& error) {
    return "{code: " + std::to_string(error.Code) + ", message: " + error.Message + "}";
}

}  // namespace sdk::applovin
