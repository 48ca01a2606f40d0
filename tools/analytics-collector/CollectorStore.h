#pragma once
// The local analytics collector's store: every record of the uploaded batches once, by its id, in an
// SQLite database file, and the report a game designer reads. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace tools::collector {

/// One record as a batch carries it.
struct StoredRecord {
    std::string id;
    std::string service;  // "firebase", "appsflyer", "facebook"
    std::string kind;     // "event", "user_property"
    std::string name;
    nlohmann::json params;  // an event's parameters, or {"value": …} of a user property
    std::string client;     // the installation that sent it
    std::int64_t timeMicros = 0;
};

/// A request body that is no batch of records (not JSON, or a record without its id); answered with 400.
class BadBatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CollectorStore {
public:
    /// Opens (or creates) the database file. Throws std::runtime_error when it cannot.
    explicit CollectorStore(const std::filesystem::path& file);
    ~CollectorStore();
    CollectorStore(const CollectorStore&) = delete;
    CollectorStore& operator=(const CollectorStore&) = delete;

    /// Stores the records in one transaction; a record whose id is stored already only counts as resent.
    /// Returns how many were new.
    std::size_t Store(const std::vector<StoredRecord>& records);

    /// The records of one request body, by the path it was posted to: "/mp/collect" (Firebase Analytics),
    /// "/inappevent/<app>" (AppsFlyer) or "/<app>/activities" (Facebook). Throws BadBatch.
    static std::vector<StoredRecord> Parse(const std::string& path, const std::string& body);

    /// Events by name, levels started and ended with mean play time, advertisements per placement and result,
    /// frame-time percentiles over the run, attribution and delivery.
    std::string Report() const;

    /// Number of stored records, and of records received again after they were stored.
    std::int64_t Count() const;
    std::int64_t Resent() const;

private:
    std::int64_t Scalar(const char* sql) const;

    sqlite3* db = nullptr;
    mutable std::mutex mutex;
};

}  // namespace tools::collector
