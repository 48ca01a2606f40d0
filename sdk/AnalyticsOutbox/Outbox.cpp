/*
 * Keeps analytics records in numbered append-only files on disk and uploads them in batches from a
 * worker thread, so that pending records can outlast a restart. Append writes one JSON line under
 * the mutex and wakes the worker, which syncs the file and then posts from the saved position
 * onwards. That position moves after the server has accepted a batch, so a failure or kill can
 * send records twice, and their ids let the receiver tell. The mutex guards the active file, the
 * counters and the delivered position, while `state` belongs to the worker once the constructor
 * has opened the files. One condition variable serves the worker, Flush and WaitUntilDelivered,
 * which is why it is notified with notify_all.
 */
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#include <httplib.h>

namespace sdk::analytics {
namespace {

// Segments are named like "analytics_outbox.7.jsonl". The state file shares the prefix but not the
// suffix, so Segments() does not take it for one.
constexpr const char* SegmentPrefix = "analytics_outbox.";
constexpr const char* SegmentSuffix = ".jsonl";
constexpr const char* StateName = "analytics_outbox.state";
constexpr const char* InstallationIdName = "analytics_installation_id";

// Wall-clock time, because the stamp is stored and read in later runs; the retry timing in Run
// uses the steady clock instead.
std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A missing file reads as an empty text, so Open treats a missing and an empty installation id
// alike.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes `text` to `path` through a temporary file that is synced and renamed over it, so a kill leaves
/// either the old or the new text.
void WriteDurably(const std::filesystem::path& path, const std::string& text) {
    // Placed beside the target so that the rename stays within one file system, where it replaces
    // the old file in a single step.
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot write " + temporary.string());
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(out, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(out);
            throw std::system_error(error, std::generic_category(), "Cannot write " + temporary.string());
        }
        written += static_cast<size_t>(n);
    }
    ::fdatasync(out);
    ::close(out);
    std::filesystem::rename(temporary, path);
}

// 32 random hex digits, or 128 bits. The id prefixes every record id, which keeps equal sequence
// numbers from two installations apart.
std::string NewInstallationId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
}

// Loops because write may take only part of the text. On false, errno tells the reason, except
// when write returned 0; Append uses EIO if errno is 0.
bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

/// Reads whole lines of `path` from `offset`, never past `limit`, at most `count`; each with the offset just
/// after it. A line that does not parse is counted in `malformed` and passed over.
std::vector<std::pair<OutboxRecord, std::uint64_t>> ReadRecords(const std::filesystem::path& path,
                                                                std::uint64_t offset, std::uint64_t limit,
                                                                std::size_t count, std::uint64_t& end,
                                                                std::uint64_t& malformed) {
    std::vector<std::pair<OutboxRecord, std::uint64_t>> records;
    end = offset;
    std::ifstream in(path, std::ios::binary);
    if (!in) return records;
    in.seekg(static_cast<std::streamoff>(offset));
    std::string line;
    while (records.size() < count && end < limit && std::getline(in, line)) {
        // getline reaches the end of the file only when the last line has no line feed; `end`
        // stays before that line, so a later read starts with it again.
        if (in.eof()) break;  // no line feed: still being written
        if (end + line.size() + 1 > limit) break;
        // Counts the line feed too: a line of 99 characters read at offset 0 moves `end` to 100.
        // It moves before parsing, so a malformed line is passed over as well.
        end += line.size() + 1;
        try {
            auto json = nlohmann::ordered_json::parse(line);
            OutboxRecord record;
            record.id = json.at("id").get<std::string>();
            record.seq = json.at("seq").get<std::uint64_t>();
            record.service = json.at("service").get<std::string>();
            record.timeMicros = json.at("time").get<std::int64_t>();
            record.body = std::move(json.at("body"));
            records.emplace_back(std::move(record), end);
        } catch (const std::exception&) {
            ++malformed;
        }
    }
    return records;
}

}  // namespace

Outbox::Outbox(OutboxSettings settings) : settings(std::move(settings)) {
    try {
        Open();
    } catch (const std::exception&) {
        // Unusable: Append reports it; nothing else can go wrong later.
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Started last, so Open can fill the shared fields without a lock. It runs even when opening
    // failed, since the destructor joins it unconditionally.
    worker = std::thread([this] { Run(); });
}

Outbox::~Outbox() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // The worker still syncs through `fd` and may replace it while closing, so the descriptor is
    // closed only after the join.
    worker.join();
    if (fd >= 0) ::close(fd);
}

std::filesystem::path Outbox::SegmentPath(std::uint64_t number) const {
    return settings.folder / (SegmentPrefix + std::to_string(number) + SegmentSuffix);
}

std::vector<Outbox::Segment> Outbox::Segments() const {
    std::vector<Segment> segments;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(settings.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(SegmentPrefix) || !name.ends_with(SegmentSuffix)) continue;
        const std::string digits = name.substr(std::char_traits<char>::length(SegmentPrefix),
                                               name.size() - std::char_traits<char>::length(SegmentPrefix) -
                                                   std::char_traits<char>::length(SegmentSuffix));
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
        segments.push_back({std::stoull(digits), entry.path()});
    }
    // Directory order is unspecified, and sorting by name would put 10 before 9; the callers rely
    // on oldest first.
    std::sort(segments.begin(), segments.end(),
              [](const Segment& a, const Segment& b) { return a.number < b.number; });
    return segments;
}

void Outbox::Open() {
    const auto idPath = settings.folder / InstallationIdName;
    installationId = ReadWhole(idPath);
    if (installationId.empty()) {
        installationId = NewInstallationId();
        WriteDurably(idPath, installationId);
    }

    const auto statePath = settings.folder / StateName;
    if (std::filesystem::exists(statePath)) {
        try {
            const auto json = nlohmann::json::parse(ReadWhole(statePath));
            state.segment = json.at("segment").get<std::uint64_t>();
            state.offset = json.at("offset").get<std::uint64_t>();
            state.lastSeq = json.at("lastSeq").get<std::uint64_t>();
        } catch (const std::exception&) {
            // A damaged state only costs a resend; the receiver recognises the ids.
            state = State{};
        }
    }

    // New numbers start above both the saved lastSeq and every record still on disk, so ids are
    // not reused after delivered segments are gone. With lastSeq 40 and records up to 43 on disk,
    // the next is 44.
    std::uint64_t maxSeq = state.lastSeq;
    std::vector<Segment> kept;
    for (const auto& segment : Segments()) {
        if (segment.number < state.segment) {
            std::filesystem::remove(segment.path);  // delivered before the last kill
            continue;
        }
        kept.push_back(segment);
        std::uint64_t end = 0, malformed = 0;
        for (const auto& [record, after] : ReadRecords(segment.path, 0, UINT64_MAX, SIZE_MAX, end, malformed))
            maxSeq = std::max(maxSeq, record.seq);
    }
    // The saved position belongs to a segment that is not there, so reading starts at the
    // beginning of the oldest one kept.
    if (!kept.empty() && kept.front().number != state.segment)
        state = State{kept.front().number, 0, state.lastSeq};
    // An offset beyond the end cannot be a position in this file; starting over costs at most a
    // resend.
    if (!kept.empty() && state.offset > std::filesystem::file_size(kept.front().path)) state.offset = 0;
    nextSeq = maxSeq + 1;
    deliveredSegment = state.segment;
    deliveredOffset = state.offset;

    activeSegment = kept.empty() ? state.segment : kept.back().number;
    const auto activePath = SegmentPath(activeSegment);
    fd = ::open(activePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot open " + activePath.string());
    // From here on the size is kept by counting appended bytes; it is the limit up to which
    // readers may go.
    activeSize = std::filesystem::file_size(activePath);
    if (activeSize > 0) {
        // A record cut short by a power loss: end it, so it is skipped as malformed, not merged.
        std::ifstream in(activePath, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(activeSize - 1));
        if (in.get() != '\n' && WriteAll(fd, "\n")) ++activeSize;
    }
}

// Returns the new record's id once the line is written, which is before it is synced; Flush waits
// for that. Throws std::system_error when the outbox could not be opened or the write fails. The
// compact dump escapes line feeds inside texts, so a record stays on one line, and invalid UTF-8
// in the body is replaced instead of throwing.
std::string Outbox::Append(std::string_view service, nlohmann::ordered_json body) {
    // Everything but the id is made before taking the lock, so concurrent appenders wait only for a write.
    const std::string tail =
        ",\"service\":" + nlohmann::json(service).dump() + ",\"time\":" + std::to_string(NowMicros()) +
        ",\"body\":" + body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "}\n";
    std::string id;
    {
        std::lock_guard lock(mutex);
        if (fd < 0) {
            throw std::system_error(
                EIO, std::generic_category(),
                "The analytics outbox in " + settings.folder.string() + " cannot be written");
        }
        // Number and write share one lock, so the lines in a segment stand in sequence order.
        const std::uint64_t seq = nextSeq;
        id = installationId + "-" + std::to_string(seq);
        const std::string line = "{\"id\":\"" + id + "\",\"seq\":" + std::to_string(seq) + tail;
        if (!WriteAll(fd, line)) {
            throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                                    "Cannot append to the analytics outbox in " + settings.folder.string());
        }
        ++nextSeq;
        activeSize += line.size();
        ++appendedCount;
        ++stats.appended;
    }
    changed.notify_all();
    return id;
}

// Waits for the worker's sync to cover the records appended before the call; later ones do not
// prolong the wait. Returns at once when the outbox is unusable, as no sync would come.
void Outbox::Flush() {
    std::unique_lock lock(mutex);
    const auto target = appendedCount;
    changed.notify_all();
    changed.wait(lock, [&] { return syncedCount >= target || fd < 0; });
}

// Waits for the end of the data as it was at the call, not for records added meanwhile. If that
// end is segment 3, offset 400, then a delivered position of (3, 400) or (4, 0) satisfies it.
// Returns false when the time runs out first.
bool Outbox::WaitUntilDelivered(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    const auto segment = activeSegment;
    const auto size = activeSize;
    return changed.wait_for(lock, timeout, [&] {
        return deliveredSegment > segment || (deliveredSegment == segment && deliveredOffset >= size);
    });
}

OutboxStats Outbox::Stats() const {
    std::lock_guard lock(mutex);
    return stats;
}

std::vector<OutboxRecord> Outbox::PendingRecords() const {
    // Takes a snapshot under the lock and reads the files without it, so appends are not held up.
    // The size limit hides lines written after the snapshot, and a segment deleted in the meantime
    // reads as empty.
    std::uint64_t segment = 0, offset = 0, active = 0, size = 0;
    {
        std::lock_guard lock(mutex);
        segment = deliveredSegment;
        offset = deliveredOffset;
        active = activeSegment;
        size = activeSize;
    }
    std::vector<OutboxRecord> pending;
    for (const auto& s : Segments()) {
        if (s.number < segment || s.number > active) continue;
        std::uint64_t end = 0, malformed = 0;
        for (auto& [record, after] :
             ReadRecords(s.path, s.number == segment ? offset : 0, s.number == active ? size : UINT64_MAX,
                         SIZE_MAX, end, malformed))
            pending.push_back(std::move(record));
    }
    return pending;
}

// Writes the file first and publishes the position afterwards, so WaitUntilDelivered does not
// report a position that was not saved. It takes the mutex itself, so the caller must not hold it.
void Outbox::SaveState() {
    nlohmann::json json{{"segment", state.segment}, {"offset", state.offset}, {"lastSeq", state.lastSeq}};
    WriteDurably(settings.folder / StateName, json.dump());
    std::lock_guard lock(mutex);
    deliveredSegment = state.segment;
    deliveredOffset = state.offset;
}

// The worker's loop: sleep until there is something to do, sync new records, then upload one round
// if one is due. The lock is held except during the sync and the upload, so Append is not blocked
// by the disk sync or the network.
void Outbox::Run() {
    using Clock = std::chrono::steady_clock;
    auto nextAttempt = Clock::now();
    auto retry = settings.firstRetry;
    // Closing sends a few batches at most, so a long backlog cannot hold the app's exit; the rest waits.
    int closingRounds = 4;
    std::unique_lock lock(mutex);
    while (true) {
        auto undelivered = [&] { return state.segment < activeSegment || state.offset < activeSize; };
        const bool canUpload = !settings.endpoint.empty() && fd >= 0;
        // With nothing to upload the deadline is a mere hour-long fallback; appends and closing
        // wake the thread through the predicate.
        changed.wait_until(
            lock, canUpload && undelivered() ? nextAttempt : Clock::now() + std::chrono::hours(1), [&] {
                return stopping || appendedCount > syncedCount ||
                       (canUpload && undelivered() && Clock::now() >= nextAttempt);
            });
        if (appendedCount > syncedCount) {
            // Taken before unlocking, so records appended during the sync are not counted as
            // synced and cause another pass.
            const auto target = appendedCount;
            // The copy stays valid without the lock, because only this thread replaces `fd` while
            // it runs.
            const int syncFd = fd;
            lock.unlock();
            ::fdatasync(syncFd);
            lock.lock();
            syncedCount = target;
            changed.notify_all();
        }
        // Closing skips the batching pause, but not a back-off: a doubled `retry` shows that the
        // last attempt failed.
        const bool due = Clock::now() >= nextAttempt || (stopping && retry == settings.firstRetry);
        // The counter is tested last, so only due rounds while closing use it up: the values 4, 3,
        // 2 and 1 each allow a round, and 0 refuses.
        if (canUpload && undelivered() && due && (!stopping || closingRounds-- > 0)) {
            lock.unlock();
            bool ok = false;
            try {
                ok = UploadRound();
            } catch (const std::exception&) {
                ok = false;
            }
            lock.lock();
            if (ok) {
                retry = settings.firstRetry;
                // Records gather for a moment, so a busy game sends batches rather than single events.
                nextAttempt = undelivered() ? Clock::now() : Clock::now() + settings.firstRetry;
            } else {
                ++stats.failedUploads;
                nextAttempt = Clock::now() + retry;
                // Each failure doubles the pause up to the maximum: a first retry of 1 s with a
                // maximum of 5 s gives 1, 2, 4, 5, 5 s. A success sets it back.
                retry = std::min(settings.maxRetry, retry * 2);
                // Closing does not wait out a back-off: what is left goes with the next run.
                if (stopping && appendedCount == syncedCount) break;
            }
            changed.notify_all();
            continue;
        }
        // Does not leave before the last records have been through a sync; otherwise the loop goes
        // round once more.
        if (stopping && appendedCount == syncedCount) break;
    }
}

// Does one step of delivery on the worker thread with the mutex free: skip malformed lines, move
// to the next segment, or post one batch. True means progress or nothing to do, false asks Run to
// back off.
bool Outbox::UploadRound() {
    std::uint64_t active = 0, size = 0;
    {
        std::lock_guard lock(mutex);
        active = activeSegment;
        size = activeSize;
    }
    // The active file may be growing, so reading stops at the size taken under the lock and never
    // sees a half-written line. Older segments are read to their end.
    const std::uint64_t limit = state.segment == active ? size : UINT64_MAX;
    std::uint64_t end = 0, malformed = 0;
    auto read =
        ReadRecords(SegmentPath(state.segment), state.offset, limit, settings.batchSize, end, malformed);
    {
        std::lock_guard lock(mutex);
        stats.skippedMalformed += malformed;
    }
    if (read.empty()) {
        if (end > state.offset) {
            // Only malformed lines: pass over them.
            state.offset = end;
            SaveState();
            return true;
        }
        if (state.segment < active) {
            // An older segment is used up: go on in the next one.
            const auto old = SegmentPath(state.segment);
            // Moves by one number at a time; a gap in the numbering reads as an empty segment and
            // is stepped over in the next round.
            state = State{state.segment + 1, 0, state.lastSeq};
            SaveState();
            // Deleted after the new state is saved: a kill in between leaves a file numbered below
            // the state, which Open removes.
            std::filesystem::remove(old);
            return true;
        }
        return true;
    }

    httplib::Client client(settings.endpoint);
    client.set_connection_timeout(settings.connectTimeout);
    client.set_read_timeout(settings.readTimeout);
    client.set_write_timeout(settings.readTimeout);
    size_t first = 0;
    // Posts one run of neighbouring records of the same service at a time, which keeps the stored
    // order. Services a, a, b make two groups.
    while (first < read.size()) {
        size_t last = first;
        while (last < read.size() && read[last].first.service == read[first].first.service) ++last;
        const auto shaper = settings.shapers.find(read[first].first.service);
        if (shaper == settings.shapers.end()) {
            if (first == 0) return false;  // waits for a run that knows the service
            // Cuts the batch before the unknown service, so what was already posted still counts.
            // With a, a, b and no shaper for b, two records are kept and `end` falls back to just
            // after the second.
            read.resize(first);
            end = read.back().second;
            break;
        }
        std::vector<OutboxRecord> group;
        for (size_t i = first; i < last; ++i) group.push_back(read[i].first);
        for (const auto& request : shaper->second(group, installationId)) {
            httplib::Headers headers(request.headers.begin(), request.headers.end());
            auto result = client.Post(request.path, headers, request.body, "application/json");
            // Returns with the position unchanged, so the next attempt sends the whole batch
            // again, including groups accepted in this round.
            if (!result || result->status < 200 || result->status >= 300) return false;
        }
        first = last;
    }
    // Past the malformed lines read after the last record as well, so they are counted and passed over once.
    state.offset = end;
    for (const auto& [record, after] : read) state.lastSeq = std::max(state.lastSeq, record.seq);
    SaveState();
    int oldFd = -1;
    std::uint64_t appendedBefore = 0;
    const auto old = SegmentPath(state.segment);
    {
        std::lock_guard lock(mutex);
        stats.delivered += read.size();
        // Compared under the lock, so no record can slip in between this check and the switch to
        // the new file below.
        if (state.segment != activeSegment || state.offset != activeSize) return true;
        // Everything is delivered: new records go to a fresh segment and the delivered one is deleted.
        const auto next = SegmentPath(activeSegment + 1);
        const int nextFd = ::open(next.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (nextFd < 0) return true;  // keep appending to the delivered segment
        oldFd = fd;
        fd = nextFd;
        ++activeSegment;
        activeSize = 0;
        // Everything counted so far sits in the old file or earlier ones, so the sync of the old
        // file below covers it.
        appendedBefore = appendedCount;
    }
    // A kill from here on leaves the state naming the delivered segment; the loader then goes on in the
    // next one.
    ::fdatasync(oldFd);
    ::close(oldFd);
    // Saved before the old file is deleted, as in the step to the next segment above.
    state = State{state.segment + 1, 0, state.lastSeq};
    SaveState();
    std::filesystem::remove(old);
    std::lock_guard lock(mutex);
    // Run syncs only the current `fd`, so records from the old file are credited here; its
    // notification after the round wakes a waiting Flush.
    syncedCount = std::max(syncedCount, appendedBefore);
    return true;
}

}  // namespace sdk::analytics
