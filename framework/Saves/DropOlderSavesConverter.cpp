/*
 * Replaces whatever tree it receives with an empty JSON object, keeping nothing.
 */
#include "framework/Saves/detail/DropOlderSavesConverter.h"

#include <nlohmann/json.hpp>

namespace corvela {

void DropOlderSavesConverter::ConvertInternal(nlohmann::ordered_json& tree) const {
    tree = nlohmann::ordered_json::object();
}

}  // namespace corvela
