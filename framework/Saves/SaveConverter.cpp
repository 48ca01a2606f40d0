/*
 * Holds the conversion steps sorted by goal version and passes a save document through them once,
 * lowest goal first. A document can climb several versions in that pass, because a step works on
 * what the steps before it left behind.
 */
#include "framework/Saves/detail/SaveConverter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"

namespace corvela {

void SaveConverter::AddConverter(std::shared_ptr<IncrementalSaveConverter> converter) {
    if (!converter) throw std::invalid_argument("AddConverter needs a converter, not null");
    // Read before the pointer is moved into the list below.
    const auto goal = converter->GoalVersion();
    // After every step with the same goal, so equal goals keep their adding order.
    const auto at = std::upper_bound(converters.begin(), converters.end(), goal,
                                     [](std::int32_t g, const auto& c) { return g < c->GoalVersion(); });
    converters.insert(at, std::move(converter));
}

std::optional<nlohmann::ordered_json> SaveConverter::ConvertToLatest(
    std::optional<nlohmann::ordered_json> json) const {
    if (!json) return json;
    for (const auto& converter : converters) {
        const IncrementalSaveConverter& step = *converter;
        // Asked again for every step, as an earlier one may have raised the version: with goals 2
        // and 3, a step to 3 that accepts version 2 also runs on a document just raised from 1.
        if (!step.CanConvert(*json)) continue;
        engine::Log::InfoF(
            "Using <color=yellow>{}</color> to convert save into <color=green>{}</color> version",
            engine::Demangle(typeid(step)), step.GoalVersion());
        step.Convert(*json);
    }
    return json;
}

}  // namespace corvela
