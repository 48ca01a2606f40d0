#include "framework/Saves/DropOlderSavesConverter.h"

namespace corvela {

void DropOlderSavesConverter::ConvertInternal(nlohmann::ordered_json& tree) const {
    tree = nlohmann::ordered_json::object();
}

}  // namespace corvela
