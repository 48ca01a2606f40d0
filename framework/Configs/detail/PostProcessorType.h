#pragma once
// A post-processor class as a value: what a config property names and the factory instantiates.
#include <memory>
#include <string_view>
#include <type_traits>

#include "IConfigPostProcessor.h"
#include "engine/base/TypeName.h"

namespace corvela {

/// Names a default-constructible `IConfigPostProcessor` class and makes new instances of it.
class PostProcessorType {
public:
    /// The type `P`.
    template <class P>
    static PostProcessorType Of() {
        static_assert(std::is_base_of_v<IConfigPostProcessor, P> && std::is_default_constructible_v<P>,
                      "a post-processor implements IConfigPostProcessor and has a parameterless constructor");
        return PostProcessorType(engine::TypeName<P>(),
                                 [] { return std::unique_ptr<IConfigPostProcessor>(std::make_unique<P>()); });
    }

    /// The class's full name.
    std::string_view Name() const { return name; }
    /// A new instance; owned by the caller.
    std::unique_ptr<IConfigPostProcessor> Create() const { return factory(); }

    bool operator==(const PostProcessorType& other) const { return name == other.name; }

private:
    using Factory = std::unique_ptr<IConfigPostProcessor> (*)();
    PostProcessorType(std::string_view name, Factory factory) : name(name), factory(factory) {}

    std::string_view name;
    Factory factory;
};

}  // namespace corvela
