#pragma once
// Makes post-processor instances from their type.
#include <memory>

#include "framework/Configs/IConfigPostProcessor.h"
#include "framework/Configs/PostProcessorType.h"

namespace corvela {

/// A new instance per call; owned by the caller.
class PostProcessorsFactory {
public:
    std::unique_ptr<IConfigPostProcessor> Create(const PostProcessorType& type) const {
        return type.Create();
    }
};

}  // namespace corvela
