#pragma once
// The remote config source: Firebase Remote Config.
#include <chrono>
#include <functional>
#include <memory>

#include "framework/Configs/IConfigServiceWrapper.h"
#include "sdk/FirebaseRemoteConfig/FirebaseRemoteConfig.h"

namespace corvela {

/// Config values from the remote-config service. The fetch runs on a worker thread (the service blocks);
/// activation, keys and values are read on whichever thread asks (the fetcher's worker thread).
class FirebaseRemoteConfigWrapper final : public IConfigServiceWrapper {
public:
    /// Where the service instance comes from.
    using InstanceSource = std::function<std::shared_ptr<sdk::firebase::FirebaseRemoteConfig>()>;

    /// Obtains the service's instance from `source` (default: the service's default instance); when that
    /// fails, the error is logged as an exception and the wrapper keeps no instance.
    explicit FirebaseRemoteConfigWrapper(
        const InstanceSource& source = &sdk::firebase::FirebaseRemoteConfig::DefaultInstance);

    /// How old the service's last fetch may be before it asks the server again: one hour.
    static std::chrono::seconds GetCacheTime() { return std::chrono::hours(1); }

    /// Logs "FBRC FetchAsync called"; a task of the service's fetch on a worker thread, or a completed task
    /// when there is no instance.
    engine::Task<> FetchAsync() override;
    /// Logs "FBRC ApplyFetched called" and activates the fetched values; the activation's result.
    bool ApplyFetched() override;
    /// The service's keys with that prefix; logs them.
    std::vector<std::string> GetKeys(std::string_view configNamespace) override;
    /// The service's text for `key`, "<NEWLINE>" replaced by "\r\n".
    std::unique_ptr<IConfigValueWrapper> GetValue(std::string_view key,
                                                  std::string_view configNamespace) override;
    /// Logs the service's integer error code first when the failure is the service's own error.
    void LogExceptionDetails(const std::exception_ptr& error) override;
    /// True for the service's "no endpoint is configured" error.
    bool IsUnconfigured(const std::exception_ptr& error) const override;
    std::string UnconfiguredMessage() const override;

    /// The service instance; null when it could not be obtained.
    const std::shared_ptr<sdk::firebase::FirebaseRemoteConfig>& RemoteConfig() const { return remoteConfig; }

private:
    sdk::firebase::FirebaseRemoteConfig& Service() const;

    std::shared_ptr<sdk::firebase::FirebaseRemoteConfig> remoteConfig;
};

}  // namespace corvela
