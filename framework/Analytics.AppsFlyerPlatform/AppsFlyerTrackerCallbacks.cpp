/*
 * Passes AppsFlyer's attribution results on to Firebase Analytics. A successful conversion
 * callback is logged raw, parsed, and then turned into events and user properties, with a category
 * derived from the campaign name on the first launch. The other callbacks only write to the
 * AppsFlyer log. Both service pointers must be set before the SDK can call in, since the handlers
 * use them unchecked.
 */
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerTrackerCallbacks.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/Analytics.AppsFlyerPlatform/AfAttributionData.h"

namespace corvela {
namespace {

// Works byte by byte, so multi-byte letters are not lower-cased as letters. The unsigned parameter
// matters: std::tolower has undefined behaviour for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An absent value becomes empty text and not a zero, which keeps an unknown cost distinct from a
// cost of 0.
template <class T>
std::string TextOf(const std::optional<T>& value) {
    return value ? fmt::format("{}", *value) : std::string();
}

}  // namespace

void AppsFlyerTrackerCallbacks::Awake() {
    // Kept from the moment it exists: the SDK may call back before the first frame reaches Start.
    if (auto* running = engine::Engine::Current())
        running->GetScenes().DontDestroyOnLoad(GetGameObject().Root());
}

void AppsFlyerTrackerCallbacks::Start() {
    engine::Log::Info("AppsFlyerTrackerCallbacks on Start");
}

std::string AppsFlyerTrackerCallbacks::extractCategory(const std::string& campaign) {
    try {
        // Names in the bar form are decided here alone: "0|a|b|Puzzle|x" gives "puzzle", while
        // "0|a|b" has three parts and gives "other". Bracket tags inside such a name are not
        // looked at. An empty fourth part, as in "0|a|b||x", gives an empty category and not
        // "other".
        if (campaign.starts_with("0|")) {
            std::vector<std::string> parts;
            size_t start = 0;
            // The body moves start past the bar before the loop searches again, so each search
            // begins at the next part.
            for (size_t bar = campaign.find('|'); bar != std::string::npos; bar = campaign.find('|', start)) {
                parts.push_back(campaign.substr(start, bar - start));
                start = bar + 1;
            }
            parts.push_back(campaign.substr(start));
            return parts.size() > 3 ? Lower(parts[3]) : "other";
        }
        using std::regex_constants::icase;
        // The patterns are compiled on the first call that gets here and then reused. Each needs
        // only the beginning of a tag, in any case: "[Installs US]" counts as install.
        static const std::regex install(R"(\[install.*?\])", icase);
        static const std::regex purch(R"(\[purch.*?\])", icase);
        static const std::regex value(R"(\[value.*?\])", icase);
        // The fourth bracket; its group holds the category (numbered: std::regex has no named groups).
        static const std::regex fourth(R"((?:\[.*?\]\s*?){3}\[(.*?)\])", icase);
        // The order of the tests decides, not the position in the name: "[value][install]" gives
        // "install".
        if (std::regex_search(campaign, install)) return "install";
        if (std::regex_search(campaign, purch)) return "purch";
        if (std::regex_search(campaign, value)) return "value";
        std::smatch match;
        // "[a][b][c][Puzzle]" gives "Puzzle", with its case kept, unlike the bar form. Only white
        // space may stand between the brackets.
        if (std::regex_search(campaign, match, fourth)) return match[1].str();
        return "other";
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return "other";
    }
}

void AppsFlyerTrackerCallbacks::onConversionDataSuccess(const std::string& conversionData) {
    try {
        // Logged before parsing, so the raw text is on record even when FromJson throws and
        // nothing is reported to Firebase.
        AppsFlyer->AFLog("didReceiveConversionData", conversionData);
        const AfAttributionData data = AfAttributionData::FromJson(conversionData);
        const std::string campaign = data.Campaign.value_or("");
        const std::string source = data.MediaSource.value_or("");
        // Sent only for data marked as the first launch. Absent costs are sent as 0 here, whereas
        // the user properties below leave them empty.
        if (data.IsFirstLaunch) {
            FirebaseAnalytics->LogEvent(
                "af_first_open", {{sdk::firebase::ParameterCampaign, campaign},
                                  {sdk::firebase::ParameterSource, source},
                                  {"status", data.AfStatus.value_or("")},
                                  {"cost_cents_usd", static_cast<double>(data.CostCentsUsd.value_or(0.0f))},
                                  {"orig_cost", static_cast<double>(data.OrigCost.value_or(0.0f))}});
        }
        // Tests whether a campaign is present, not whether it has text: an empty campaign string
        // still sends the event, a null one does not.
        if (data.Campaign) {
            FirebaseAnalytics->LogEvent(
                sdk::firebase::EventCampaignDetails,
                {{sdk::firebase::ParameterCampaign, campaign}, {sdk::firebase::ParameterSource, source}});
        }
        // Set on every successful callback, not just the first launch. Absent values are passed as
        // empty text and not skipped, so each call covers the same names.
        const std::pair<const char*, std::string> properties[] = {
            {"af_campaign", campaign},
            {"af_campaign_id", data.CampaignID.value_or("")},
            {"af_cost_cents", TextOf(data.CostCentsUsd)},
            {"af_orig_cost", TextOf(data.OrigCost)},
            {"af_media_source", source},
            {"af_status", data.AfStatus.value_or("")},
            {"af_adgroup_id", data.AdGroupID.value_or("")},
            {"af_adset", data.Adset.value_or("")},
            {"af_adset_id", data.AdsetID.value_or("")},
            {"af_cpi", data.Cpi.value_or("")},
            {"af_channel", data.AfChannel.value_or("")},
        };
        for (const auto& [name, value] : properties) FirebaseAnalytics->SetUserProperty(name, value);
        // Later launches leave the category untouched, as does a first launch without a campaign.
        if (data.IsFirstLaunch && data.Campaign)
            FirebaseAnalytics->SetUserProperty("af_category", extractCategory(campaign));
        engine::Log::Info(data.ToString());
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
}

// A failure sends nothing to Firebase and leaves the user properties as they were.
void AppsFlyerTrackerCallbacks::onConversionDataFail(const std::string& error) {
    AppsFlyer->AFLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& attributionData) {
    AppsFlyer->AFLog("onAppOpenAttribution", attributionData);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    AppsFlyer->AFLog("onAppOpenAttributionFailure", error);
}

}  // namespace corvela
