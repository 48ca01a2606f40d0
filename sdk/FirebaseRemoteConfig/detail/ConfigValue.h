#pragma once
// One remote-config value.
#include <string>

namespace sdk::firebase {

/// Where a value came from.
enum class ValueSource {
    /// The key is not in the active set; the text is empty.
    Static,
    /// The key came from the server in the last activated fetch.
    Remote,
};

/// A value as the service hands it out.
struct ConfigValue {
    std::string StringValue;
    ValueSource Source = ValueSource::Static;
};

}  // namespace sdk::firebase
