/*
 * Adapts the remote-config service to the config fetcher's steps: fetch on a blocking pool thread,
 * activate, then list keys and read values. The constructor never fails for want of a service
 * instance; it leaves a null pointer that later calls handle differently. Fetching then completes
 * at once, while activation, keys and values throw through Service(). The two error methods
 * rethrow a stored exception to find out its type.
 */
#include "framework/RemoteConfiguration.Firebase/FirebaseRemoteConfigWrapper.h"

#include <stdexcept>

#include "engine/async/ThreadPool.h"
#include "engine/base/Log.h"
#include "framework/Configs/ConfigValueWrapper.h"

namespace corvela {

FirebaseRemoteConfigWrapper::FirebaseRemoteConfigWrapper(const InstanceSource& source) {
    try {
        remoteConfig = source();
    } catch (...) {
        // Swallowing the error lets the owner be built without the service; the null pointer
        // records the failure.
        engine::Log::Exception(std::current_exception());
        remoteConfig = nullptr;
    }
}

sdk::firebase::FirebaseRemoteConfig& FirebaseRemoteConfigWrapper::Service() const {
    if (!remoteConfig) {
        throw std::logic_error("Firebase Remote Config is not available; its instance could not be obtained");
    }
    return *remoteConfig;
}

engine::Task<> FirebaseRemoteConfigWrapper::FetchAsync() {
    engine::Log::Info("FBRC FetchAsync called");
    if (!remoteConfig) {
        return engine::Task<>::Completed();
    }
    // The lambda holds its own shared pointer and a copied cache time, so the fetch does not
    // depend on this wrapper staying alive.
    return engine::RunOnThreadPool(
        [service = remoteConfig, expiration = GetCacheTime()] { service->Fetch(expiration); },
        engine::ThreadPool::Blocking());
}

bool FirebaseRemoteConfigWrapper::ApplyFetched() {
    engine::Log::Info("FBRC ApplyFetched called");
    return Service().Activate();
}

std::vector<std::string> FirebaseRemoteConfigWrapper::GetKeys(std::string_view configNamespace) {
    std::vector<std::string> keys = Service().GetKeysByPrefix(configNamespace);
    std::string joined;
    for (const auto& key : keys) {
        joined += (joined.empty() ? "" : ", ") + key;
    }
    engine::Log::Info("<color=yellow>Keys from FBRC</color>: " + joined);
    return keys;
}

std::unique_ptr<IConfigValueWrapper> FirebaseRemoteConfigWrapper::GetValue(std::string_view key,
                                                                           std::string_view) {
    // The namespace argument is ignored, because the key alone selects the value.
    return std::make_unique<ConfigValueWrapper>(Service().GetValue(key).StringValue, ReplaceConfigNewlines);
}

void FirebaseRemoteConfigWrapper::LogExceptionDetails(const std::exception_ptr& error) {
    try {
        // An exception_ptr cannot be inspected directly, so it is rethrown and sorted by the catch
        // clauses.
        std::rethrow_exception(error);
    } catch (const sdk::firebase::RemoteConfigError& serviceError) {
        engine::Log::ErrorF("Firebase remote configs error code {0}. See next error for exception details.",
                            serviceError.ErrorCode());
        engine::Log::Exception(error);
    } catch (...) {
        engine::Log::Exception(error);
    }
}

bool FirebaseRemoteConfigWrapper::IsUnconfigured(const std::exception_ptr& error) const {
    try {
        std::rethrow_exception(error);
    } catch (const sdk::firebase::RemoteConfigError& serviceError) {
        // Only this code counts as unconfigured; other service errors and foreign exceptions give
        // false.
        return serviceError.Code() == sdk::firebase::RemoteConfigErrorCode::NoEndpoint;
    } catch (...) {
        return false;
    }
}

std::string FirebaseRemoteConfigWrapper::UnconfiguredMessage() const {
    return "Remote config: no endpoint is configured; running on the packaged and cached configs";
}

}  // namespace corvela
