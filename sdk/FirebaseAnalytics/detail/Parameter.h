#pragma once
// One parameter of an analytics event.
#include <cstdint>
#include <string>
#include <variant>

namespace sdk::firebase {

/// A named event parameter: a whole number, a floating-point number or a text.
struct Parameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

}  // namespace sdk::firebase
