#pragma once
// Builds the registration table of an auto-configurable class C:
//
//   const ConfigClassDescriptor& MyConfigs::ConfigDescriptor() const {
//       static const auto table = ConfigClassBuilder<MyConfigs>()
//           .Json("LevelsOrder", &MyConfigs::LevelsOrder, {.Key = "levels_order"})
//           .Build();
//       return table;
//   }
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "detail/ConfigJsonPropertyAttribute.h"
#include "detail/IConfigParser.h"
#include "engine/base/TypeName.h"
#include "framework/Configs/AutoConfigurable.h"
#include "framework/Configs/ConfigClassDescriptor.h"

namespace corvela {

/// Collects the config properties of `C` in declaration order.
template <class C>
class ConfigClassBuilder {
    static_assert(std::is_base_of_v<AutoConfigurable, C>, "config classes derive from AutoConfigurable");

public:
    /// A JSON config property: `member` of C (or of a base of C) filled from the config `options.Key`.
    template <class T, class Owner>
    ConfigClassBuilder& Json(std::string name, T Owner::*member, ConfigPropertyOptions options = {}) {
        return Property(std::move(name), member,
                        std::make_shared<ConfigJsonPropertyAttribute>(std::move(options)));
    }

    /// A property with any descriptor (a plain `ConfigPropertyAttribute` is listed but cannot be filled).
    template <class T, class Owner>
    ConfigClassBuilder& Property(std::string name, T Owner::*member,
                                 std::shared_ptr<const ConfigPropertyAttribute> descriptor) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to C or a base of C");
        properties.emplace_back(
            std::move(name), std::type_index(typeid(T)), engine::TypeName<T>(), std::move(descriptor),
            [member](AutoConfigurable& obj, const IConfigParser& parser, std::string_view text) {
                static_cast<C&>(obj).*member = parser.ParseJson<T>(text);
            },
            [member](AutoConfigurable& obj) -> void* { return &(static_cast<C&>(obj).*member); });
        return *this;
    }

    /// Appends the properties of a base class's table (C must derive from that class).
    ConfigClassBuilder& Inherit(const ConfigClassDescriptor& base) {
        properties.insert(properties.end(), base.Properties().begin(), base.Properties().end());
        return *this;
    }

    ConfigClassDescriptor Build() {
        return ConfigClassDescriptor(engine::TypeName<C>(), std::move(properties));
    }

private:
    std::vector<ConfigPropertyInfo> properties;
};

}  // namespace corvela
