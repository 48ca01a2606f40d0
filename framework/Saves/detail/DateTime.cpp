/*
 * Converts between clock time points, the millisecond marker used in save trees and ISO 8601 text.
 * ReadDateTime takes either form: markers go through FromMillis, strings through IsoReader, which
 * moves one cursor forward and so must parse the fields in text order. Making a marker or taking
 * its milliseconds does not check the clock's range; that happens on conversion to a time point.
 */
#include "framework/Saves/detail/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "framework/Saves/detail/JsonValues.h"

namespace corvela::detail {

namespace {

using namespace std::chrono;
using ordered_json = nlohmann::ordered_json;

constexpr std::string_view MarkerKey = "$date";

// system_clock counts nanoseconds in 64 bits; milliseconds beyond this would overflow the conversion.
constexpr std::int64_t MaxMillis = std::numeric_limits<std::int64_t>::max() / 1'000'000;

// The check precedes the conversion because milliseconds are multiplied up to the clock's unit.
// The limit works out at 9223372036854 ms either way.
system_clock::time_point FromMillis(std::int64_t ms) {
    if (ms > MaxMillis || ms < -MaxMillis)
        throw std::runtime_error("Date-time " + std::to_string(ms) + " ms is out of the supported range");
    return system_clock::time_point(duration_cast<system_clock::duration>(milliseconds(ms)));
}

// Good for one Read, since the cursor is not reset; the viewed text must stay alive meanwhile.
class IsoReader {
public:
    explicit IsoReader(std::string_view text) : text(text) {}

    // Date, time and seconds are all required with fixed widths; fraction and zone are optional.
    system_clock::time_point Read() {
        const int y = Digits(4);
        Expect('-');
        const int mo = Digits(2);
        Expect('-');
        const int d = Digits(2);
        if (!Take('T') && !Take(' ')) Fail();
        const int h = Digits(2);
        Expect(':');
        const int mi = Digits(2);
        Expect(':');
        const int s = Digits(2);
        nanoseconds fraction{0};
        if (Take('.')) {
            int count = 0;
            std::int64_t ns = 0;
            while (pos < text.size() && IsDigit(text[pos])) {
                // Digits past the ninth are consumed but dropped, while `count` still counts them.
                // ".5" gives ns = 5 and count = 1, then eight multiplications make 500000000.
                if (count < 9) ns = ns * 10 + (text[pos] - '0');
                ++count;
                ++pos;
            }
            if (count == 0) Fail();
            for (int i = count; i < 9; ++i) ns *= 10;
            fraction = nanoseconds(ns);
        }
        minutes offset{0};
        if (Take('Z')) {
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            const int sign = text[pos++] == '-' ? -1 : 1;
            const int oh = Digits(2);
            // The result is ignored because the colon is optional: +02:30 and +0230 both parse.
            Take(':');
            const int om = Digits(2);
            if (oh > 23 || om > 59) Fail();
            offset = minutes(sign * (oh * 60 + om));
        }
        if (pos != text.size()) Fail();
        // ok() refuses dates such as 30 February; a leap second written as 60 is refused too.
        const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
        if (!date.ok() || h > 23 || mi > 59 || s > 59) Fail();
        // Local time is UTC plus the offset, hence the subtraction: 12:00 at -05:30 has offset
        // -330 minutes and becomes 17:30 UTC.
        const auto utc = sys_days(date) + hours(h) + minutes(mi) + seconds(s) - offset;
        // The clock holds about 292 years either side of 1970; refuse what it cannot represent.
        if (utc.time_since_epoch().count() > MaxMillis / 1000 ||
            utc.time_since_epoch().count() < -MaxMillis / 1000)
            throw std::runtime_error("Date-time " + std::string(text) + " is out of the supported range");
        return time_point_cast<system_clock::duration>(utc) + duration_cast<system_clock::duration>(fraction);
    }

private:
    // std::isdigit is undefined for negative char values, which non-ASCII text can contain.
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    [[noreturn]] void Fail() const {
        throw std::runtime_error("Could not convert string to a date-time: " + std::string(text));
    }

    int Digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos >= text.size() || !IsDigit(text[pos])) Fail();
            value = value * 10 + (text[pos++] - '0');
        }
        return value;
    }

    // Moves the cursor only on a match, so callers can try alternatives in turn.
    bool Take(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) Fail();
    }

    std::string_view text;
    size_t pos = 0;
};

}  // namespace

ordered_json MakeDateTimeMillis(std::int64_t millisecondsSinceEpoch) {
    ordered_json marker = ordered_json::object();
    marker[std::string(MarkerKey)] = millisecondsSinceEpoch;
    return marker;
}

ordered_json MakeDateTime(system_clock::time_point time) {
    // floor rounds towards the past before 1970 as well: -0.5 ms becomes -1, where duration_cast
    // would give 0.
    return MakeDateTimeMillis(floor<milliseconds>(time.time_since_epoch()).count());
}

// The size test guards begin() against an empty object. is_number_integer is true for signed and
// unsigned values, but not for 1.0.
bool IsDateTime(const ordered_json& value) {
    return value.is_object() && value.size() == 1 && value.begin().key() == MarkerKey &&
           value.begin().value().is_number_integer();
}

std::int64_t DateTimeMillis(const ordered_json& marker) {
    const auto& value = marker.begin().value();
    // Parsed text yields unsigned values, for example 1714558830123 for 2024-05-01T10:20:30.123Z.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw std::runtime_error("Date-time " + std::to_string(v) + " ms is out of the supported range");
        return static_cast<std::int64_t>(v);
    }
    return value.get<std::int64_t>();
}

system_clock::time_point ReadDateTime(const ordered_json& value) {
    if (IsDateTime(value)) return FromMillis(DateTimeMillis(value));
    if (value.is_string()) return IsoReader(value.get_ref<const std::string&>()).Read();
    throw std::runtime_error("Expected a date-time, got " + KindOf(value));
}

std::string FormatIsoUtc(system_clock::time_point time) {
    const auto ms = floor<milliseconds>(time);
    // Flooring keeps the time of day non-negative: -1 ms falls on 1969-12-31 at 23:59:59.999.
    const auto days = floor<std::chrono::days>(ms);
    const year_month_day date{days};
    const hh_mm_ss clock{ms - days};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string out(text);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(clock.subseconds().count()));
    // Goes in just before the final 'Z'; 7 ms is padded to ".007".
    out.insert(out.size() - 1, fraction);
    return out;
}

}  // namespace corvela::detail
