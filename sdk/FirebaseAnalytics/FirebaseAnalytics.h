#pragma once
// A stand-in for the Firebase Analytics SDK: events and user properties are appended, one JSON object per
// line, to an outbox file in the app's data folder. Uploading the outbox is not part of this stand-in.
// Thread-safe.
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "detail/Parameter.h"

namespace sdk::firebase {

/// The analytics service.
class FirebaseAnalytics {
public:
    /// The outbox's usual name inside the data folder.
    static constexpr const char* DefaultOutboxName = "firebase_analytics.jsonl";

    /// Appends to `outboxFile` (created on the first record; its folder must exist). Keeps only the path.
    explicit FirebaseAnalytics(std::filesystem::path outboxFile);

    /// Appends {"event":name,"parameters":{...}} with the parameters in the order given.
    /// Throws `std::system_error` when the outbox cannot be written.
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    /// Appends {"userProperty":name,"value":value}. Throws `std::system_error` when the outbox cannot be
    /// written.
    void SetUserProperty(std::string_view name, std::string_view value);

    const std::filesystem::path& OutboxFile() const { return outboxFile; }

private:
    void Append(const std::string& line);

    std::filesystem::path outboxFile;
    std::mutex mutex;
};

}  // namespace sdk::firebase
