/*
 * Turns the upload bodies of three analytics services into one common record form, keeps them in a
 * single SQLite table and sums them up as a text report. Parse touches no database and either
 * returns the complete batch or throws, so a caller that parses first stores nothing of a batch
 * with one bad record; Store then writes the result in one transaction. One connection is shared
 * by Store, Count, Resent and Report, which take the mutex and hold it until they return.
 */
#include "tools/analytics-collector/CollectorStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include <fmt/format.h>

namespace tools::collector {
namespace {

using Json = nlohmann::json;

/// One prepared statement, finalized when it goes away.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db(db) {
        // Only the first statement in the text is compiled, so a script of several has to go
        // through Exec. On failure SQLite leaves the pointer null, so nothing needs finalizing
        // although the destructor will not run.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("analytics-collector: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once. Store binds the temporary from
        // params.dump(), which is gone before Step runs, so keeping only the pointer would leave
        // it dangling. Parameter indexes start at 1, while the columns of Text, Int and Real start
        // at 0.
        sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    /// Steps once; true while a row is there.
    bool Step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("analytics-collector: ") + sqlite3_errmsg(db));
    }
    void Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(statement, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }
    double Real(int column) const { return sqlite3_column_double(statement, column); }

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("analytics-collector: " + text);
    }
}

// The id is the table's primary key and alone tells a resend from a new record. An empty one would
// make unrelated records count as resends of each other, so it is refused like a missing one,
// which arrives here as JSON null.
std::string RequireId(const Json& value, const char* what) {
    if (!value.is_string() || value.get<std::string>().empty())
        throw BadBatch(std::string("a record without its id in ") + what);
    return value.get<std::string>();
}

// Picks an existing value at the rounded rank instead of interpolating: four values at 0.5 give
// 1.5, rounded to index 2, the third smallest; 1.0 gives the largest. The vector is taken by value
// because it is sorted here. The empty check must come first, since size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

CollectorStore::CollectorStore(const std::filesystem::path& file) {
    // sqlite3_open usually hands back a connection even when it fails, so the message is read from
    // it first and it is closed here, as the destructor does not run after a throwing constructor.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("analytics-collector: cannot open " + file.string() + ": " + error);
    }
    // Set before the first statement, so that a database locked by another process is waited for,
    // up to five seconds.
    sqlite3_busy_timeout(db, 5000);
    Exec(db,
         "PRAGMA journal_mode=WAL;"
         "CREATE TABLE IF NOT EXISTS records (id TEXT PRIMARY KEY, service TEXT NOT NULL, kind TEXT NOT NULL,"
         " name TEXT NOT NULL, params TEXT NOT NULL, client TEXT NOT NULL, time_micros INTEGER NOT NULL,"
         " received INTEGER NOT NULL DEFAULT 1);");
}

CollectorStore::~CollectorStore() {
    sqlite3_close(db);
}

std::size_t CollectorStore::Store(const std::vector<StoredRecord>& records) {
    std::lock_guard lock(mutex);
    // IMMEDIATE takes the write lock now, so no other process can add rows between the two counts
    // below.
    Exec(db, "BEGIN IMMEDIATE;");
    try {
        // An insert and a conflict update both change one row, so new records are counted as the
        // growth of the table: 10 rows before and 10 after a full resend give 0. An id repeated
        // within one batch is likewise new only once.
        const std::int64_t before = Scalar("SELECT COUNT(*) FROM records;");
        // A resent record keeps what it first said; only its delivery count grows.
        Statement insert(
            db,
            "INSERT INTO records (id, service, kind, name, params, client, time_micros) VALUES "
            "(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(id) DO UPDATE SET received = received + 1;");
        for (const auto& r : records) {
            insert.Bind(1, r.id).Bind(2, r.service).Bind(3, r.kind).Bind(4, r.name).Bind(5, r.params.dump());
            insert.Bind(6, r.client).Bind(7, r.timeMicros);
            insert.Step();
            insert.Reset();
        }
        const std::int64_t after = Scalar("SELECT COUNT(*) FROM records;");
        Exec(db, "COMMIT;");
        return static_cast<std::size_t>(after - before);
    } catch (...) {
        Exec(db, "ROLLBACK;");
        throw;
    }
}

std::vector<StoredRecord> CollectorStore::Parse(const std::string& path, const std::string& body) {
    const Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw BadBatch("the body is no JSON object");
    std::vector<StoredRecord> records;
    if (path == "/mp/collect") {
        const std::string client = json.value("client_id", "");
        const Json properties = json.value("user_properties", Json::object());
        for (const auto& [name, property] : properties.items()) {
            // User properties are stored with time 0, so the report finds the latest by insertion
            // order instead.
            StoredRecord r{RequireId(property.value("record_id", Json()), "user_properties"),
                           "firebase",
                           "user_property",
                           name,
                           Json{{"value", property.value("value", Json())}},
                           client,
                           0};
            records.push_back(std::move(r));
        }
        const Json events = json.value("events", Json::array());
        for (const auto& event : events) {
            // The id travels among the event's parameters; it is lifted out and erased so that the
            // stored params hold only the rest.
            Json params = event.value("params", Json::object());
            const std::string id = RequireId(params.value("record_id", Json()), "events");
            params.erase("record_id");
            records.push_back({id, "firebase", "event", event.value("name", ""), params, client,
                               event.value("timestamp_micros", std::int64_t{0})});
        }
    } else if (path.starts_with("/inappevent/")) {
        // eventValue is JSON text inside the JSON body, so it needs a parse of its own; when
        // absent, the params are an empty object.
        Json values = Json::parse(json.value("eventValue", "{}"), nullptr, false);
        if (values.is_discarded()) throw BadBatch("eventValue is no JSON text");
        records.push_back({RequireId(json.value("record_id", Json()), "the event"), "appsflyer", "event",
                           json.value("eventName", ""), values, json.value("appsflyer_id", ""), 0});
    } else if (path.ends_with("/activities")) {
        const std::string client = json.value("anon_id", "");
        const Json events = json.value("custom_events", Json::array());
        for (const auto& event : events) {
            // The parameters sit beside the id, name and time, so the whole event is copied and
            // those three keys are removed once read. The time is scaled from seconds:
            // 1'700'000'000 becomes 1'700'000'000'000'000 microseconds.
            Json params = event;
            const std::string id = RequireId(params.value("_eventId", Json()), "custom_events");
            const std::string name = params.value("_eventName", "");
            const std::int64_t time = params.value("_logTime", std::int64_t{0}) * 1000000;
            for (const char* key : {"_eventId", "_eventName", "_logTime"}) params.erase(key);
            records.push_back({id, "facebook", "event", name, params, client, time});
        }
    } else {
        throw BadBatch("no service takes batches at " + path);
    }
    return records;
}

// The caller must hold the mutex: it is not recursive, so it cannot be locked again here.
std::int64_t CollectorStore::Scalar(const char* sql) const {
    Statement statement(db, sql);
    return statement.Step() ? statement.Int(0) : 0;
}

std::int64_t CollectorStore::Count() const {
    std::lock_guard lock(mutex);
    return Scalar("SELECT COUNT(*) FROM records;");
}

std::int64_t CollectorStore::Resent() const {
    std::lock_guard lock(mutex);
    // A record delivered three times has received 3 and adds 2. SUM over an empty table is NULL,
    // which COALESCE makes 0.
    return Scalar("SELECT COALESCE(SUM(received - 1), 0) FROM records;");
}

std::string CollectorStore::Report() const {
    std::lock_guard lock(mutex);
    std::ostringstream out;
    out << fmt::format("Analytics report: {} records from {} installations ({} resent records recognised)\n",
                       Scalar("SELECT COUNT(*) FROM records;"),
                       Scalar("SELECT COUNT(DISTINCT client) FROM records;"),
                       Scalar("SELECT COALESCE(SUM(received - 1), 0) FROM records;"));

    out << "\nEvents by name\n";
    {
        Statement s(db,
                    "SELECT service, name, COUNT(*) FROM records WHERE kind = 'event' GROUP BY service, name "
                    "ORDER BY service, COUNT(*) DESC, name;");
        while (s.Step()) out << fmt::format("  {:<10} {:<28} {:>6}\n", s.Text(0), s.Text(1), s.Int(2));
    }

    out << "\nLevels (Firebase Analytics)\n";
    out << fmt::format("  {:>5} {:>8} {:>6} {:>6} {:>14}\n", "level", "started", "won", "lost",
                       "mean play (s)");
    {
        // Comparisons yield 0 or 1, so SUM counts the matches. The CASE has no ELSE, so
        // LevelStarted rows give NULL and AVG skips them: one start and one end of 30 seconds
        // average 30, not 15. A level without an end has a NULL mean, printed as 0.00.
        Statement s(db,
                    "SELECT CAST(json_extract(params, '$.level') AS INTEGER) AS level,"
                    " SUM(name = 'LevelStarted'),"
                    " SUM(name = 'LevelEnded' AND json_extract(params, '$.result') = 'win'),"
                    " SUM(name = 'LevelEnded' AND json_extract(params, '$.result') = 'loose'),"
                    " AVG(CASE WHEN name = 'LevelEnded' THEN json_extract(params, '$.playTime') END)"
                    " FROM records WHERE service = 'firebase' AND kind = 'event'"
                    " AND name IN ('LevelStarted', 'LevelEnded') GROUP BY level ORDER BY level;");
        while (s.Step())
            out << fmt::format("  {:>5} {:>8} {:>6} {:>6} {:>14.2f}\n", s.Int(0), s.Int(1), s.Int(2),
                               s.Int(3), s.Real(4));
    }

    out << "\nAdvertisements shown (ShowAdInt)\n";
    {
        Statement s(db,
                    "SELECT COALESCE(json_extract(params, '$.placement'), '?'),"
                    " COALESCE(json_extract(params, '$.result'), 'any'), COUNT(*)"
                    " FROM records WHERE kind = 'event' AND name = 'ShowAdInt' AND service = 'firebase'"
                    " GROUP BY 1, 2 ORDER BY 1, 2;");
        bool any = false;
        while (s.Step()) {
            any = true;
            out << fmt::format("  placement {:<16} result {:<10} {:>6}\n", s.Text(0), s.Text(1), s.Int(2));
        }
        if (!any) out << "  none\n";
    }

    out << "\nFrame time over the run (FPS windows, ms)\n";
    {
        Statement s(
            db,
            "SELECT json_extract(params, '$.avgFrameLength'), json_extract(params, '$.maxFrameLenght'),"
            " json_extract(params, '$.medFrameLenght'), json_extract(params, '$.percentile_80'),"
            " json_extract(params, '$.percentile_95') FROM records"
            " WHERE kind = 'event' AND name = 'FPS' AND service = 'firebase';");
        // The stored windows hold summaries, not single frames, so figures for the run are built
        // from them: Percentile at 0.5 picks the median window and at 1.0 the worst. A key missing
        // from a window reads as 0 and still counts.
        std::vector<double> avg, max, med, p80, p95;
        while (s.Step()) {
            avg.push_back(s.Real(0));
            max.push_back(s.Real(1));
            med.push_back(s.Real(2));
            p80.push_back(s.Real(3));
            p95.push_back(s.Real(4));
        }
        if (avg.empty()) {
            out << "  no windows\n";
        } else {
            double mean = 0;
            for (double v : avg) mean += v;
            mean /= static_cast<double>(avg.size());
            out << fmt::format(
                "  windows {}  mean {:.2f}  median of medians {:.2f}  p80 (median window) {:.2f}  "
                "p95 (median window) {:.2f}  p95 (worst window) {:.2f}  max {:.2f}\n",
                avg.size(), mean, Percentile(med, 0.5), Percentile(p80, 0.5), Percentile(p95, 0.5),
                Percentile(p95, 1.0), Percentile(max, 1.0));
        }
    }

    out << "\nAttribution (latest user properties per installation)\n";
    {
        // The highest rowid is the latest inserted row for that client and name. A resend updates
        // its old row in place, so it cannot displace a newer value.
        Statement s(
            db,
            "SELECT client, name, json_extract(params, '$.value') FROM records r"
            " WHERE kind = 'user_property' AND time_micros >= 0 AND rowid = (SELECT MAX(rowid) FROM records"
            " WHERE kind = 'user_property' AND client = r.client AND name = r.name)"
            " AND name IN ('af_status', 'af_media_source', 'af_campaign', 'af_category')"
            " ORDER BY client, name;");
        bool any = false;
        while (s.Step()) {
            any = true;
            out << fmt::format("  {:.8}  {:<16} {}\n", s.Text(0), s.Text(1), s.Text(2));
        }
        if (!any) out << "  none\n";
        out << fmt::format("  first opens (af_first_open): {}   app opens (app_open): {}\n",
                           Scalar("SELECT COUNT(*) FROM records WHERE name = 'af_first_open';"),
                           Scalar("SELECT COUNT(*) FROM records WHERE name = 'app_open';"));
    }
    return out.str();
}

}  // namespace tools::collector
