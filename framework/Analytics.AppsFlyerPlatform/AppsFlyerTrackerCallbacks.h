#pragma once
// Receives AppsFlyer's attribution callbacks and turns the install's conversion data into Firebase
// Analytics events and user properties.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AppsFlyer/AppsFlyer.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace corvela {

/// On the persistent object "AppsFlyerObject". Main thread.
class AppsFlyerTrackerCallbacks final : public engine::Component,
                                        public sdk::appsflyer::IAppsFlyerConversionData {
public:
    /// The services it reports to; set by whoever creates it.
    std::shared_ptr<sdk::appsflyer::AppsFlyer> AppsFlyer;
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> FirebaseAnalytics;

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

    /// The campaign's category: the fourth '|'-separated part of a "0|…" name in lower case, else the first
    /// bracket tag of install, purch or value, else the text of the fourth bracket, else "other".
    static std::string extractCategory(const std::string& campaign);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace corvela
