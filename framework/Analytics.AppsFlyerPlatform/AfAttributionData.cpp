/*
 * Reads attribution data from JSON text into optional fields, formats it as one line of text and
 * can supply a sample conversion from the packaged settings. FromJson() goes through small helpers
 * that accept a value either in its own JSON type or as a string, and that leave absent values
 * unset. Its parse and type errors reach the caller, whereas SampleText() logs standard exceptions
 * and returns an empty string.
 */
#include "framework/Analytics.AppsFlyerPlatform/AfAttributionData.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <exception>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"

namespace corvela {
namespace {

using Json = nlohmann::json;

// Treats a missing key and an explicit null alike. The pointer refers into `json`, so it must not
// outlive that object.
const Json* Find(const Json& json, const char* name) {
    auto found = json.find(name);
    return found == json.end() || found->is_null() ? nullptr : &*found;
}

// A value that is not a string is kept as its JSON text, so the number 12 becomes "12".
std::optional<std::string> Text(const Json& json, const char* name) {
    const Json* value = Find(json, name);
    if (!value) return std::nullopt;
    return value->is_string() ? value->get<std::string>() : value->dump();
}

// Accepts 0.5 as well as "0.5"; an empty string counts as absent. Other strings are parsed as
// JSON, so one that is not a number throws instead of giving an unset value.
template <class T>
std::optional<T> Number(const Json& json, const char* name) {
    const Json* value = Find(json, name);
    if (!value) return std::nullopt;
    if (value->is_string()) {
        const auto text = value->get<std::string>();
        if (text.empty()) return std::nullopt;
        return Json::parse(text).get<T>();
    }
    return value->get<T>();
}

// Absent means false. Among strings only the exact "true" counts, so "True" and "1" give false,
// while a bare number such as 1 throws a type error.
bool Flag(const Json& json, const char* name) {
    const Json* value = Find(json, name);
    if (!value) return false;
    if (value->is_string()) return value->get<std::string>() == "true";
    return value->get<bool>();
}

// An unset value prints as nothing, leaving its label followed by an empty place.
template <class T>
std::string Show(const std::optional<T>& value) {
    return value ? fmt::format("{}", *value) : std::string();
}

}  // namespace

AfAttributionData AfAttributionData::FromJson(const std::string& text) {
    const Json json = Json::parse(text);
    // An array or a plain value is valid JSON but has no keys to find, so without this check it
    // would pass as data with nothing set.
    if (!json.is_object())
        throw Json::type_error::create(302, "conversion data must be a JSON object", &json);
    AfAttributionData data;
    data.ClickTime = Text(json, "click_time");
    data.InstallTime = Text(json, "install_time");
    data.AfStatus = Text(json, "af_status");
    data.ClickId = Text(json, "click_id");
    data.CostCentsUsd = Number<float>(json, "cost_cents_USD");
    data.IsFirstLaunch = Flag(json, "is_first_launch");
    data.AfR = Text(json, "af_r");
    data.Campaign = Text(json, "campaign");
    data.CampaignID = Text(json, "campaign_id");
    data.MediaSource = Text(json, "media_source");
    // Keys are matched with their case: "Timestamp" and "Adset" start with a capital, unlike the
    // other names read here.
    data.Timestamp = Number<std::int64_t>(json, "Timestamp");
    data.AfClickLookback = Text(json, "af_click_lookback");
    data.OrigCost = Number<float>(json, "orig_cost");
    data.AdGroupID = Text(json, "adgroup_id");
    data.Adset = Text(json, "Adset");
    data.AdsetID = Text(json, "adset_id");
    data.Cpi = Text(json, "af_cpi");
    data.AfChannel = Text(json, "af_channel");
    return data;
}

// Each label and its value take two consecutive positions, so adding a field means extending the
// format and the arguments together. The campaign, ad group and adset ids, Adset, Cpi and
// AfChannel are not part of the text.
std::string AfAttributionData::ToString() const {
    return fmt::format(
        "{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}, {16}: {17}, "
        "{18}: {19}, {20}: {21}, {22}: {23}",
        "ClickTime", Show(ClickTime), "InstallTime", Show(InstallTime), "AfStatus", Show(AfStatus), "ClickId",
        Show(ClickId), "CostCentsUsd", Show(CostCentsUsd), "IsFirstLaunch", IsFirstLaunch ? "True" : "False",
        "AfR", Show(AfR), "Campaign", Show(Campaign), "MediaSource", Show(MediaSource), "Timestamp",
        Show(Timestamp), "AfClickLookback", Show(AfClickLookback), "OrigCost", Show(OrigCost));
}

std::string AfAttributionData::SampleText(engine::Resources& resources) {
    constexpr const char* path = "Settings/AppsFlyerSampleConversion";
    try {
        if (!resources.Exists(path)) return {};
        auto sample = resources.LoadSettings(path);
        // Removed before the emptiness test, so a settings asset holding only this note counts as
        // having no sample.
        sample.erase("_comment");
        if (!sample.empty()) return sample.dump();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    return {};
}

}  // namespace corvela
