#pragma once
// One row of a config class's registration table: a property, its descriptor and how to parse into it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "detail/ConfigPropertyAttribute.h"

namespace corvela {

class AutoConfigurable;
class IConfigParser;

/// A config property of a class, usable on any instance of that class (or of a class derived from it).
class ConfigPropertyInfo {
public:
    /// Parses a text into the property of the given object and assigns it (the object is untouched on error).
    using ParseAndAssignFn = std::function<void(AutoConfigurable&, const IConfigParser&, std::string_view)>;
    /// The property's storage in the given object.
    using AddressFn = std::function<void*(AutoConfigurable&)>;

    ConfigPropertyInfo(std::string name, std::type_index type, std::string_view typeName,
                       std::shared_ptr<const ConfigPropertyAttribute> descriptor,
                       ParseAndAssignFn parseAndAssign, AddressFn address)
        : name(std::move(name)),
          type(type),
          typeName(typeName),
          descriptor(std::move(descriptor)),
          parseAndAssign(std::move(parseAndAssign)),
          address(std::move(address)) {}

    /// The property's name (the key when the descriptor names none).
    const std::string& Name() const { return name; }
    /// The property's C++ type.
    std::type_index Type() const { return type; }
    std::string_view TypeName() const { return typeName; }
    /// The descriptor; never null.
    const ConfigPropertyAttribute& Descriptor() const { return *descriptor; }
    /// The config key: the descriptor's `Key`, or `Name()` when that is empty.
    const std::string& Key() const { return descriptor->Key.empty() ? name : descriptor->Key; }

    /// Parses `text` with `parser` into this property of `obj` (which must be of the owning class).
    void ParseAndAssign(AutoConfigurable& obj, const IConfigParser& parser, std::string_view text) const {
        parseAndAssign(obj, parser, text);
    }
    /// The property's value in `obj` when its type is `T`, else null.
    template <class T>
    T* ValueIn(AutoConfigurable& obj) const {
        return type == std::type_index(typeid(T)) ? static_cast<T*>(address(obj)) : nullptr;
    }

private:
    std::string name;
    std::type_index type;
    std::string_view typeName;
    std::shared_ptr<const ConfigPropertyAttribute> descriptor;
    ParseAndAssignFn parseAndAssign;
    AddressFn address;
};

}  // namespace corvela
