/*
 * Merges a module's separate check results into one verdict and converts platform and build values
 * from and to text.
 */
#include "framework/Core/ModuleInstaller.h"

#include <cctype>

namespace corvela {

ModuleVerificationResult ModuleInstaller::Verify() {
    std::vector<std::string> errors;
    for (auto& result : FindModuleErrors())
        if (!result.Verified() && result.Errors())
            errors.insert(errors.end(), result.Errors()->begin(), result.Errors()->end());
    // The verdict rests on the gathered texts: two failed results with one and two texts give a
    // single failure with three.
    return errors.empty() ? ModuleVerificationResult::NoErrors()
                          : ModuleVerificationResult::HasErrors(std::move(errors));
}

bool ParsePlatformType(std::string_view text, PlatformType& out) {
    std::string lower;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
    // undefined.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "editor")
        out = PlatformType::Editor;
    else if (lower == "ios")
        out = PlatformType::IOS;
    else if (lower == "android")
        out = PlatformType::Android;
    else
        return false;
    return true;
}

std::string_view ToString(PlatformType platform) {
    switch (platform) {
        case PlatformType::Editor:
            return "Editor";
        case PlatformType::IOS:
            return "IOS";
        case PlatformType::Android:
            return "Android";
        case PlatformType::Mobile:
            return "Mobile";
        case PlatformType::Any:
            return "Any";
    }
    // Reached by values without an enumerator, such as Editor | IOS = 3.
    return "?";
}

std::string_view ToString(BuildType build) {
    switch (build) {
        case BuildType::Debug:
            return "Debug";
        case BuildType::Release:
            return "Release";
        case BuildType::Any:
            return "Any";
    }
    return "?";
}

}  // namespace corvela
