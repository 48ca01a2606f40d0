#pragma once
// The values the ad-mediation SDK hands to its callbacks.
#include <string>

namespace sdk::applovin {

/// What the SDK tells about one loaded or shown advertisement.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    std::string CreativeIdentifier;
    /// Estimated revenue in US dollars.
    double Revenue = 0.0;
};

/// Why a load or display failed; the codes follow the real SDK's (204: no fill, -5001: display failed).
struct ErrorInfo {
    int Code = 0;
    std::string Message;
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

/// sRGB with straight alpha, 0 to 1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

std::string ToString(const AdInfo& info);
std::string ToString(const ErrorInfo& error);

}  // namespace sdk::applovin
