#pragma once
// The descriptor of one config property: which config fills it and how it is post-processed.
#include <string>

#include "EmptyPostProcessor.h"
#include "PostProcessorType.h"

namespace corvela {

/// The members of a property descriptor, with their defaults (designated initializers read well).
struct ConfigPropertyOptions {
    /// Config key; empty means the property's own name.
    std::string Key;
    /// Orders post-processing only: higher first.
    int Priority = 1;
    /// Post-processor class run after filling.
    PostProcessorType PostProcessor = PostProcessorType::Of<EmptyPostProcessor>();
    /// Read all keys that begin with `Key`, joined into one array.
    bool IsMultiConfig = false;
};

/// A config property descriptor. On its own it cannot be filled: only the JSON kind
/// (`ConfigJsonPropertyAttribute`) can.
class ConfigPropertyAttribute {
public:
    /// The priority of a property that names none.
    static constexpr int DefaultPriority = 1;

    explicit ConfigPropertyAttribute(ConfigPropertyOptions options = {})
        : Key(std::move(options.Key)),
          Priority(options.Priority),
          PostProcessor(options.PostProcessor),
          IsMultiConfig(options.IsMultiConfig) {}
    virtual ~ConfigPropertyAttribute() = default;

    std::string Key;
    int Priority;
    PostProcessorType PostProcessor;
    bool IsMultiConfig;
};

}  // namespace corvela
