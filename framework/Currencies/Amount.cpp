#include "framework/Currencies/Amount.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace corvela {

namespace {

// Halves go to the even neighbour, whatever the floating-point environment's rounding mode is.
double RoundHalfToEven(double x) {
    const double floor = std::floor(x);
    const double difference = x - floor;
    if (difference < 0.5) return floor;
    if (difference > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Out-of-range values would be undefined behaviour in a plain cast; they take the nearest 32-bit value.
std::int32_t TruncateToInt32(double x) {
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(x));
}

}  // namespace

int Amount::CompareTo(Amount other) const {
    if (value < other.value) return -1;
    if (value > other.value) return 1;
    if (value == other.value) return 0;
    // At least one is not-a-number.
    const bool mine = std::isnan(value);
    const bool theirs = std::isnan(other.value);
    if (mine && theirs) return 0;
    return mine ? -1 : 1;
}

int Amount::CompareTo(const std::any& other) const {
    if (!other.has_value()) return 1;
    if (const auto* amount = std::any_cast<Amount>(&other)) return CompareTo(*amount);
    throw std::invalid_argument("Object must be of type Amount");
}

bool Amount::Equals(Amount other) const {
    return value == other.value || (std::isnan(value) && std::isnan(other.value));
}

bool Amount::Equals(const std::any& other) const {
    const auto* amount = std::any_cast<Amount>(&other);
    return amount != nullptr && Equals(*amount);
}

std::size_t Amount::HashCode() const {
    if (std::isnan(value)) return 0x7ff8u;
    if (value == 0.0) return 0;  // 0 and -0 are equal
    return std::hash<double>{}(value);
}

std::string Amount::ToString() const {
    if (value < 1000.0) return std::to_string(TruncateToInt32(value));
    double reduced = value;
    std::size_t steps = 0;
    // Bounded by the table: an infinite value would otherwise divide forever.
    while (steps < Postfixes.size() && RoundHalfToEven(reduced) >= 1000.0) {
        reduced /= 1000.0;
        ++steps;
    }
    if (steps >= Postfixes.size()) return "Infinity";
    const double shown = RoundHalfToEven(reduced * 100.0) / 100.0;
    if (std::isnan(shown)) return "NaN";
    return fmt::format("{:.2f}{}", shown, Postfixes[steps]);
}

}  // namespace corvela
