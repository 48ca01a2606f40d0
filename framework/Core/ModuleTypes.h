#pragma once
// Build and platform filters (bit sets) and installation priorities (sort keys, lower installs first).
#include <string_view>

namespace corvela {

enum class BuildType : int { Debug = 1, Release = 2, Any = 3 };

enum class PlatformType : int { Editor = 1, IOS = 2, Android = 4, Mobile = 6, Any = 7 };

enum class Priority : int { Highest = 5, High = 10, Simple = 100, Low = 1000 };

constexpr bool HasBit(BuildType set, BuildType bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}
constexpr bool HasBit(PlatformType set, PlatformType bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

/// The build type this program was compiled as: Debug for development builds, Release for shipped ones.
constexpr BuildType CompiledBuildType() {
#ifdef DROWSEL_DEBUG_BUILD
    return BuildType::Debug;
#else
    return BuildType::Release;
#endif
}

/// The platform a desktop run stands for: the authoring tool in Debug builds, the phone in Release builds.
constexpr PlatformType DefaultPlatformType() {
    return CompiledBuildType() == BuildType::Debug ? PlatformType::Editor : PlatformType::Android;
}

/// "editor", "ios", "android" (any case) → the platform; false when the text names none.
bool ParsePlatformType(std::string_view text, PlatformType& out);
std::string_view ToString(PlatformType platform);
std::string_view ToString(BuildType build);

}  // namespace corvela
