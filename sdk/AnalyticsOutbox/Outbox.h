#pragma once
// One durable outbox shared by the analytics SDK stand-ins. Every SDK call becomes one record, a JSON line
// written to the current segment file in the data folder ("analytics_outbox.<n>.jsonl"). The append is a
// single write on the caller's thread, so the record survives the process being killed at once; making it
// durable on the disk (fdatasync) and uploading it happen on the outbox's own I/O thread. When an endpoint
// is configured, records are uploaded in order, in batches shaped by each service's shaper, with
// exponential back-off while the endpoint fails; each record carries a unique id, so a batch resent after
// a kill or a lost answer is recognisable by the receiver. Delivered segments are deleted.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "OutboxFwd.h"

namespace sdk::analytics {

/// One HTTP request of a batch: POSTed to the endpoint followed by `path` with a JSON body.
struct UploadRequest {
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct OutboxSettings {
    /// The data folder the segments and the outbox state live in (must exist).
    std::filesystem::path folder;
    /// Base URL ("http://127.0.0.1:8787"); empty: records are only kept.
    std::string endpoint;
    /// The shaper of each service; a record whose service has none waits, with everything after it.
    std::map<std::string, BatchShaper, std::less<>> shapers;
    /// Records read per upload round.
    std::size_t batchSize = 200;
    /// The first wait after a failed upload; it doubles up to `maxRetry` and goes back once one succeeds.
    std::chrono::milliseconds firstRetry{500};
    std::chrono::milliseconds maxRetry{30000};
    /// Bounds of one HTTP request.
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds readTimeout{5000};
};

/// What the outbox has done so far (for logs, tests and benchmarks).
struct OutboxStats {
    std::uint64_t appended = 0;
    std::uint64_t delivered = 0;
    std::uint64_t failedUploads = 0;
    std::uint64_t skippedMalformed = 0;
};

class Outbox {
public:
    /// Opens (or creates) the outbox in `settings.folder` and starts its I/O thread. A folder that cannot
    /// be written leaves the outbox unusable: every Append then throws.
    explicit Outbox(OutboxSettings settings);
    /// Makes what was appended durable and, unless the endpoint is backing off, tries one last upload.
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    /// Appends one record and returns its id; waits for no disk and no network. Any thread.
    /// Throws std::system_error when the outbox cannot be written.
    std::string Append(std::string_view service, nlohmann::ordered_json body);

    /// Waits until every record appended so far is durable on the disk. Any thread but the I/O thread.
    void Flush();
    /// Waits until every record appended so far has been delivered, at most `timeout`; false when not.
    bool WaitUntilDelivered(std::chrono::milliseconds timeout);

    /// This data folder's installation id (made on first use, kept in "analytics_installation_id").
    const std::string& InstallationId() const { return installationId; }
    OutboxStats Stats() const;
    /// The records not yet delivered, in order (reads the segments; for tests and tools). Reading them needs
    /// OutboxRecord.h.
    std::vector<OutboxRecord> PendingRecords() const;

private:
    struct Segment {
        std::uint64_t number = 0;
        std::filesystem::path path;
    };
    struct State {
        std::uint64_t segment = 0;
        std::uint64_t offset = 0;
        std::uint64_t lastSeq = 0;
    };

    void Open();
    void Run();
    bool UploadRound();
    void SaveState();
    std::filesystem::path SegmentPath(std::uint64_t number) const;
    std::vector<Segment> Segments() const;

    OutboxSettings settings;
    std::string installationId;

    mutable std::mutex mutex;
    std::condition_variable changed;
    int fd = -1;
    std::uint64_t activeSegment = 0;
    std::uint64_t activeSize = 0;
    std::uint64_t nextSeq = 1;
    std::uint64_t appendedCount = 0;
    std::uint64_t syncedCount = 0;
    // Where delivery stands, copied from the I/O thread's state whenever it is saved.
    std::uint64_t deliveredSegment = 0;
    std::uint64_t deliveredOffset = 0;
    bool stopping = false;
    OutboxStats stats;

    // Owned by the I/O thread once it runs.
    State state;
    std::thread worker;
};

}  // namespace sdk::analytics
