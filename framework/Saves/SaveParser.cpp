/*
 * Passes between a JSON document and a save model through SaveModelConverter; an absent document
 * or a JSON null gives no model instead of an error.
 */
#include "framework/Saves/detail/SaveParser.h"

#include <nlohmann/json.hpp>

#include "framework/Saves/SaveModelConverter.h"

namespace corvela {

std::optional<SaveModel> SaveParser::FromJson(const std::optional<nlohmann::ordered_json>& json) const {
    if (!json || json->is_null()) return std::nullopt;
    return SaveModelConverter::Read(*json);
}

nlohmann::ordered_json SaveParser::ToJson(const SaveModel& saveModel) const {
    return SaveModelConverter::Write(saveModel);
}

}  // namespace corvela
