/*
 * Fills a whole config object in three passes: every property is parsed and validated, then every
 * property is post-processed, then the object itself is told. Failures in the first two passes are
 * logged per property, so one bad value does not stop the others.
 */
#include "framework/Configs/ConfigTypeFiller.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "framework/Configs/ConfigClassDescriptor.h"
#include "framework/Configs/IPostProcessable.h"

namespace corvela {

ConfigTypeFiller::ConfigTypeFiller(
    std::shared_ptr<const ConfigPropertyFillerFactory> fillerFactory,
    std::shared_ptr<const corvela::PostProcessorsFactory> postProcessorsFactory)
    : fillerFactory(std::move(fillerFactory)), postProcessorsFactory(std::move(postProcessorsFactory)) {}

void ConfigTypeFiller::Fill(AutoConfigurable& classToBeFilled) {
    // The list holds pointers into the class descriptor's own properties and is rebuilt on each
    // call, so nothing carries over from the object filled before.
    properties.clear();
    for (const auto& property : classToBeFilled.ConfigDescriptor().Properties()) {
        properties.push_back(&property);
    }

    for (const ConfigPropertyInfo* property : properties) {
        try {
            auto filler = fillerFactory->CreateFillerFor(*property);
            filler->Fill(classToBeFilled, *property, property->Key(), property->Descriptor().IsMultiConfig,
                         [this, property](const AutoConfigurable& filled) {
                             // A validator refuses by throwing, since no result is read; the first
                             // refusal skips the remaining validators.
                             for (const auto& validator : validators) validator->Check(filled, *property);
                         });
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
    }

    // Stable, so equal priorities keep declaration order: priorities 0, 5, 0 run as second, first,
    // third. Properties whose fill failed are still in the list and get post-processed too.
    std::stable_sort(properties.begin(), properties.end(),
                     [](const ConfigPropertyInfo* a, const ConfigPropertyInfo* b) {
                         return a->Descriptor().Priority > b->Descriptor().Priority;
                     });
    for (const ConfigPropertyInfo* property : properties) {
        try {
            postProcessorsFactory->Create(property->Descriptor().PostProcessor)
                ->Process(classToBeFilled, *property);
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
    }

    if (auto* postProcessable = dynamic_cast<IPostProcessable*>(&classToBeFilled)) {
        postProcessable->PostProcess();
    }
}

}  // namespace corvela
