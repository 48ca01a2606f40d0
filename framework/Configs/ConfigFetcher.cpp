/*
 * Runs one fetch from a config service and then serves its values by lower-cased key. Defaults go
 * in first through SetDefault, then StartFetching starts the service's task, and FetchOver stores
 * the results on a pool thread. A timeout from WaitFor races with the end of the fetch, and the
 * atomic `outcome` lets exactly one of them win. Readers are turned away until values are loaded
 * or the timeout has won, so they do not see defaults that are later replaced.
 */
#include "framework/Configs/ConfigFetcher.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/async/TaskCanceledException.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/ThreadPool.h"
#include "engine/base/Log.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "framework/Configs/detail/ConfigText.h"

namespace corvela {

namespace {

constexpr const char* StartedTwiceMessage =
    "One instance of ConfigFetcher should only be started once! Beware that a lot of other parts of code "
    "could "
    "be already using the values provided by the first run. Hence getting other values will lead to "
    "inconsistencies in config values.";
constexpr const char* NotStartedMessage = "You should call StartFetching first";
constexpr const char* NotLoadedMessage =
    "You should not call this method until the end of the fetching process. Use WaitFor to wait for it to "
    "finish.Providing you with default values here may lead to inconsistencies between default and "
    "server-config values!";

}  // namespace

ConfigFetcher::ConfigFetcher(std::shared_ptr<IConfigServiceWrapper> serviceWrapper)
    : serviceWrapper(std::move(serviceWrapper)) {}

// Refused after the start because the pool thread reads `serviceWrapper` in FetchOver without
// guarding it against a change.
void ConfigFetcher::SetServiceWrapper(std::shared_ptr<IConfigServiceWrapper> wrapper) {
    if (wasStarted.load()) {
        throw std::logic_error("The service wrapper of a ConfigFetcher cannot change once it has started");
    }
    serviceWrapper = std::move(wrapper);
}

void ConfigFetcher::CheckStarted() const {
    if (wasStarted.load()) {
        throw std::logic_error(StartedTwiceMessage);
    }
}

void ConfigFetcher::StartFetching() {
    CheckStarted();
    if (!serviceWrapper) {
        throw std::logic_error("ConfigFetcher has no service wrapper to fetch from");
    }
    // The exchange settles two simultaneous calls: only the caller that sees false goes on. It
    // comes after the wrapper check, so a missing wrapper does not use up the single start.
    if (wasStarted.exchange(true)) {
        throw std::logic_error(StartedTwiceMessage);
    }

    engine::Task<> serviceTask;
    // A throw from FetchAsync, or an invalid task, becomes a failed task, so every failure goes
    // through FetchOver and the defaults still take effect.
    try {
        serviceTask = serviceWrapper->FetchAsync();
    } catch (...) {
        serviceTask = engine::Task<>::FromException(std::current_exception());
    }
    if (!serviceTask.IsValid()) {
        serviceTask = engine::Task<>::FromException(
            std::make_exception_ptr(std::logic_error("The config source's FetchAsync gave no task")));
    }

    engine::TaskCompletionSource<> over;
    fetchingTask = over.GetTask();
    // The callbacks hold this pointer, which keeps the fetcher alive until they have run. It
    // requires that the fetcher is already owned by a shared_ptr.
    auto self = shared_from_this();
    serviceTask.OnCompleted([self, serviceTask, over]() mutable {
        // Whatever the outcome, and never on the thread that completed the source's task (it may be the
        // main thread, which must not run the source's reads).
        engine::ThreadPool::Shared().Queue([self, serviceTask, over]() mutable {
            // Held during the whole fetch-over step, so Dispose waits for a running step and a
            // later one sees `disposed` and returns.
            std::lock_guard lock(self->fetchOverMutex);
            if (self->disposed) {
                return;
            }
            try {
                self->FetchOver(serviceTask);
                over.TrySetResult();
            } catch (...) {
                // Carries errors from reading the service's values. A failed or canceled fetch
                // does not come this way: FetchOver logs it and the task completes normally.
                over.TrySetException(std::current_exception());
            }
        });
    });
}

void ConfigFetcher::Dispose() {
    std::lock_guard lock(fetchOverMutex);
    disposed = true;
}

void ConfigFetcher::FetchOver(const engine::Task<>& serviceTask) {
    engine::Log::Info("Fetch over.");
    const std::exception_ptr error = serviceTask.Exception();
    bool canceled = false;
    bool faulted = false;
    if (error) {
        // Rethrowing is how the stored exception's type is found, to tell cancellation from other
        // failures.
        try {
            std::rethrow_exception(error);
        } catch (const engine::TaskCanceledException&) {
            canceled = true;
        } catch (...) {
            faulted = true;
        }
    }

    bool loaded = false;
    if (!canceled && !faulted) {
        // If TimeOut has already set TimedOut, the exchange fails and the fetched values are
        // dropped, because readers may be using the defaults. The log then shows canceled and
        // faulted false but timedOut true.
        Outcome expected = Outcome::Undecided;
        loaded = outcome.compare_exchange_strong(expected, Outcome::Fetched, std::memory_order_acq_rel);
    }

    if (loaded) {
        // Everything is read before anything is stored: a source failing half-way leaves the defaults whole.
        ConfigPairs fetched;
        std::exception_ptr populateError;
        try {
            serviceWrapper->ApplyFetched();
            for (const auto& key : serviceWrapper->GetKeys("")) {
                auto value = serviceWrapper->GetValue(key, "");
                fetched.emplace_back(key, value->StringValue());
            }
        } catch (...) {
            populateError = std::current_exception();
        }
        if (!populateError) {
            for (auto& [key, value] : fetched) {
                Store(key, std::move(value));
            }
        }
        // Published only after the values are stored, so whoever sees it loaded reads complete values.
        SetIsLoaded(true);
        // Rethrown only after the loaded flag is set, so readers get the untouched defaults while
        // the fetching task reports the error.
        if (populateError) {
            std::rethrow_exception(populateError);
        }
    } else if (error && serviceWrapper->IsUnconfigured(error)) {
        SetIsLoaded(false);
        engine::Log::Info(serviceWrapper->UnconfiguredMessage());
    } else {
        SetIsLoaded(false);
        engine::Log::ErrorF("Remote config loading error: canceled = {}, faulted = {}, timedOut = {}",
                            detail::TrueFalse(canceled), detail::TrueFalse(faulted),
                            detail::TrueFalse(WasFetchingTimedOut()));
        if (error) {
            try {
                serviceWrapper->LogExceptionDetails(error);
            } catch (...) {
                // The defaults below must still be taken when the source's own logging fails.
                engine::Log::Exception(std::current_exception());
                engine::Log::Exception(error);
            }
        }
    }

    // Defaults count as loaded values even after a failed fetch. Without them the flag stays
    // false, and reads throw unless the timeout won.
    if (wasProvidedWithDefaultValues.load()) {
        SetIsLoaded(true);
    }
}

void ConfigFetcher::SetIsLoaded(bool value) {
    engine::Log::InfoF("Setting Fetcher IsLoaded to {}", detail::TrueFalse(value));
    // The release order makes the values stored before this visible to a thread that sees the flag
    // through an acquire load.
    isLoaded.store(value, std::memory_order_release);
}

// Allowed only before the start. Fetched values later overwrite defaults with the same key, and
// defaults the service lacks remain.
void ConfigFetcher::SetDefault(const ConfigPairs& pairs) {
    CheckStarted();
    wasProvidedWithDefaultValues.store(true);
    for (const auto& [key, value] : pairs) {
        Store(key, value);
    }
}

engine::Task<> ConfigFetcher::WaitFor(engine::Task<> delayTask) {
    if (!fetchingTask.IsValid()) {
        throw std::logic_error(NotStartedMessage);
    }
    if (IsLoaded()) {
        engine::Log::Info("Configs are already loaded, not waiting.");
        return engine::Task<>::Completed();
    }
    engine::TaskCompletionSource<> first;
    auto done = first.GetTask();
    // Whichever callback comes first completes the wait and the other has no effect. It sets a
    // plain result, so this wait does not pass on a fetch error.
    fetchingTask.OnCompleted([first]() mutable { first.TrySetResult(); });
    if (delayTask.IsValid()) {
        auto self = shared_from_this();
        delayTask.OnCompleted([self, first]() mutable {
            if (self->TimeOut()) {
                first.TrySetResult();
            }
        });
    }
    return done;
}

bool ConfigFetcher::TimeOut() {
    if (IsLoaded()) {
        return true;
    }
    // On failure the exchange writes the actual outcome into `expected`. A second waiter whose
    // delay ends after an earlier timeout thus reads TimedOut and may go on too.
    Outcome expected = Outcome::Undecided;
    if (outcome.compare_exchange_strong(expected, Outcome::TimedOut, std::memory_order_acq_rel)) {
        engine::Log::Warning("Configs fetching timeout reached.");
        return true;
    }
    // The fetch won and is storing its values: the wait ends with the fetch-over step, not before.
    return expected == Outcome::TimedOut;
}

// Blocks the calling thread until the fetch-over step completes the task; no timeout applies here.
void ConfigFetcher::Wait() {
    if (!fetchingTask.IsValid()) {
        throw std::logic_error(NotStartedMessage);
    }
    fetchingTask.Wait();
    fetchingTask.Result();
}

engine::Task<> ConfigFetcher::WaitFetching() {
    if (!fetchingTask.IsValid()) {
        throw std::logic_error(NotStartedMessage);
    }
    return fetchingTask;
}

void ConfigFetcher::CheckLoaded() const {
    // After a timeout reads are let through, and they see the defaults, since a late fetch no
    // longer stores anything.
    if (!IsLoaded() && !WasFetchingTimedOut()) {
        throw std::logic_error(NotLoadedMessage);
    }
}

void ConfigFetcher::Store(std::string_view key, std::string value) {
    // Keys differing only in case share one entry: storing "Levels" and then "levels" keeps the
    // first position and the second value.
    std::string lower = detail::ToLowerInvariant(key);
    if (auto it = index.find(lower); it != index.end()) {
        configs[it->second].second = std::move(value);
        return;
    }
    // The index takes its copy of the key before the next line moves it away.
    index.emplace(lower, configs.size());
    configs.emplace_back(std::move(lower), std::move(value));
}

std::string ConfigFetcher::GetConfigOf(std::string_view key) {
    CheckLoaded();
    const std::string lower = detail::ToLowerInvariant(key);
    if (auto it = index.find(lower); it != index.end()) {
        return configs[it->second].second;
    }
    std::vector<std::string> keys;
    keys.reserve(configs.size());
    for (const auto& pair : configs) {
        keys.push_back(pair.first);
    }
    // Sorts a copy of the keys, because `index` relies on the order of `configs`.
    std::sort(keys.begin(), keys.end());
    std::string available;
    for (const auto& k : keys) {
        available += (available.empty() ? "" : ", ") + k;
    }
    throw ConfigKeyNotFoundError("Config of " + lower + " wasn't found. Available configs are: " + available);
}

// Joins the arrays of all keys that start with `key` into one, in stored order. With shop_1 =
// [1,2] and shop_2 = [3], "Shop" gives "1,2," and then "3,", and the result is [1,2,3]. No match
// gives [] instead of the error GetConfigOf throws.
std::string ConfigFetcher::GetMultiConfigOf(std::string_view key) {
    CheckLoaded();
    const std::string prefix = detail::ToLowerInvariant(key);
    std::string result = "[";
    bool appended = false;
    for (const auto& [k, value] : configs) {
        if (!k.starts_with(prefix) || detail::IsBlank(value)) {
            continue;
        }
        std::string_view inner = detail::Trim(value);
        // The brackets go without checking what they are: each value of a family is one JSON array.
        inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::string_view{};
        result += inner;
        result += ',';
        appended = true;
    }
    // Drops the comma after the last value; with nothing appended, pop_back would remove the
    // opening bracket.
    if (appended) {
        result.pop_back();
    }
    return result + "]";
}

}  // namespace corvela
