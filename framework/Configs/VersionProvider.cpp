/*
 * Turns version texts into comparable numbers and decides once per run whether the app is newer
 * than at its last start. `Initialize` parses the running version, compares it with the stored
 * text and then overwrites that text, so a second call would compare the version with itself.
 */
#include "framework/Configs/VersionProvider.h"

#include <charconv>
#include <cstdint>

namespace corvela {

namespace {

// Decimal integer with optional surrounding white space and sign; anything else (or overflow) is 0.
std::int32_t ParsePart(std::string_view part) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!part.empty() && isSpace(part.front())) {
        part.remove_prefix(1);
    }
    while (!part.empty() && isSpace(part.back())) {
        part.remove_suffix(1);
    }
    // `std::from_chars` takes a minus sign but not a plus, so the plus is dropped by hand.
    if (!part.empty() && part.front() == '+') {
        part.remove_prefix(1);
    }
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end check refuses trailing characters: "12b" parses 12 but stops at the b, so the part
    // is 0.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
        return 0;
    }
    return value;
}

}  // namespace

VersionProvider::VersionProvider(std::shared_ptr<IPreferences> preferences, std::string applicationVersion)
    : preferences(std::move(preferences)), applicationVersion(std::move(applicationVersion)) {}

void VersionProvider::Initialize() {
    currentVersion = Parse(applicationVersion);
    auto stored = preferences->Has(VersionKey) ? preferences->Get(VersionKey) : std::nullopt;
    // A first run, with nothing stored, counts as new. A downgrade does not, but it still replaces
    // the stored text, so the next upgrade counts as new again.
    isNewVersion = !stored || currentVersion > Parse(*stored);
    preferences->Set(VersionKey, applicationVersion);
}

AppVersion VersionProvider::ParseVersionString(std::string_view text) const {
    return Parse(text);
}

AppVersion VersionProvider::Parse(std::string_view text) {
    AppVersion version;
    if (text.empty()) {
        return version;
    }
    std::int32_t* parts[] = {&version.major, &version.minor, &version.build};
    size_t index = 0;
    while (index < 3) {
        auto dot = text.find('.');
        *parts[index++] = ParsePart(text.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    return version;
}

}  // namespace corvela
