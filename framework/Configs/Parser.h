#pragma once
// The config parser: JSON with comments allowed, "$type" selecting derived types, nulls ignored,
// enumerations by name.
#include "detail/IConfigParser.h"

namespace corvela {

/// Parses config texts with the reading rules of `detail/JsonReader.h`. A text that is empty or the
/// JSON null is rejected, so a property is never set to "nothing". Stateless, thread-safe.
class Parser final : public IConfigParser {
public:
    void ParseJsonInto(std::string_view text, const JsonTarget& target) const override;
};

}  // namespace corvela
