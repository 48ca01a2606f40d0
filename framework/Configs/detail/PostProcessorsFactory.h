#pragma once
// Makes post-processor instances from their type.
#include <memory>

#include "IConfigPostProcessor.h"
#include "PostProcessorType.h"

namespace corvela {

/// A new instance per call; owned by the caller.
class PostProcessorsFactory {
public:
    std::unique_ptr<IConfigPostProcessor> Create(const PostProcessorType& type) const {
        return type.Create();
    }
};

}  // namespace corvela
