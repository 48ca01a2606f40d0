#pragma once
// The save document's reader and writer: member order kept, null members omitted, enumerations by name.
#include "ISaveParser.h"

namespace corvela {

/// ISaveParser over SaveModelConverter. Stateless; any thread.
class SaveParser final : public ISaveParser {
public:
    std::optional<SaveModel> FromJson(const std::optional<nlohmann::ordered_json>& json) const override;
    nlohmann::ordered_json ToJson(const SaveModel& saveModel) const override;
};

}  // namespace corvela
