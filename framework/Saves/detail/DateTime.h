#pragma once
// Date-times inside a save tree. JSON has no date type, so the tree carries a UTC date-time as the marker
// object {"$date": <milliseconds since the Unix epoch>} (the legacy extended-JSON form); the BSON codec
// writes and reads that marker as BSON's UTC date-time. Text documents may carry ISO 8601 strings instead.
#include <chrono>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace corvela::detail {

/// The marker for `time`, truncated to whole milliseconds (towards the past).
nlohmann::ordered_json MakeDateTime(std::chrono::system_clock::time_point time);
/// The marker for a count of milliseconds since the Unix epoch.
nlohmann::ordered_json MakeDateTimeMillis(std::int64_t millisecondsSinceEpoch);
/// True when `value` is exactly a date-time marker (one member "$date" holding an integer).
bool IsDateTime(const nlohmann::ordered_json& value);
/// Milliseconds since the epoch held by a marker. Precondition: IsDateTime(marker).
std::int64_t DateTimeMillis(const nlohmann::ordered_json& marker);
/// A marker or an ISO 8601 text ("2024-05-01T10:20:30.123Z"; no zone means UTC); throws otherwise, and for
/// instants the clock cannot represent.
std::chrono::system_clock::time_point ReadDateTime(const nlohmann::ordered_json& value);
/// `time` as ISO 8601 UTC with milliseconds: "2024-05-01T10:20:30.123Z".
std::string FormatIsoUtc(std::chrono::system_clock::time_point time);

}  // namespace corvela::detail
