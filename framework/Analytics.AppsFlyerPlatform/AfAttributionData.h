#pragma once
// The install attribution ("conversion") data AppsFlyer reports, read from its JSON text.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Resources;
}

namespace corvela {

/// Absent values stay empty. Date-times are kept as the service writes them ("2026-12-25 10:00:00.123").
struct AfAttributionData {
    std::optional<std::string> ClickTime;
    std::optional<std::string> InstallTime;
    std::optional<std::string> AfStatus;
    std::optional<std::string> ClickId;
    std::optional<float> CostCentsUsd;
    bool IsFirstLaunch = false;
    std::optional<std::string> AfR;
    std::optional<std::string> Campaign;
    std::optional<std::string> CampaignID;
    std::optional<std::string> MediaSource;
    std::optional<std::int64_t> Timestamp;
    std::optional<std::string> AfClickLookback;
    std::optional<float> OrigCost;
    std::optional<std::string> AdGroupID;
    std::optional<std::string> Adset;
    std::optional<std::string> AdsetID;
    std::optional<std::string> Cpi;
    std::optional<std::string> AfChannel;

    /// Reads the service's text. Numbers and flags may come as JSON values or as their texts, as the service
    /// sends both; null is absent. Throws nlohmann::json::exception when the text is no JSON object or a
    /// value has the wrong kind.
    static AfAttributionData FromJson(const std::string& text);

    /// The attribution the AppsFlyer stand-in reports when no endpoint answers: the packaged
    /// "Settings/AppsFlyerSampleConversion" without its "_comment", as JSON text ("" without one; a broken
    /// one is logged). Its keys are the service's own data, any key goes: not a record of ours.
    static std::string SampleText(engine::Resources& resources);

    /// "ClickTime: …, InstallTime: …, AfStatus: …, ClickId: …, CostCentsUsd: …, IsFirstLaunch: …, AfR: …,
    /// Campaign: …, MediaSource: …, Timestamp: …, AfClickLookback: …, OrigCost: …" (absent values empty).
    std::string ToString() const;
};

}  // namespace corvela
