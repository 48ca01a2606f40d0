#pragma once
// Finds "_meta" followed by a JSON object in a config text and splits it off.
#include "detail/IMetaExtractor.h"

namespace corvela {

/// The marker-and-brace scanner that splits meta from value. Stateless, thread-safe.
class MetaExtractor final : public IMetaExtractor {
public:
    /// The inline meta marker.
    static constexpr std::string_view Marker = "_meta";

    Config SplitConfig(std::string_view text) const override;
};

}  // namespace corvela
