#pragma once
// Maps the component type names used in content files to C++ component types and their fields, so that
// templates and scenes can create components and fill them:
//
//     registry.Register<Mover>("Mover")
//         .Field("speed", &Mover::speed)          // anything the content reader reads (ContentReader.h)
//         .Field("target", &Mover::target);       // Transform*, GameObject*, Component pointers: references
//
// A reference field reads {"$ref": "Child/Sub"} (a path inside the same template; "" is its root) and,
// for a component pointer, takes the first component of the field's type on that object, or the one
// named by {"$ref": "Child", "component": "TypeName"}; null leaves it empty. std::weak_ptr<T> and
// std::vector of any of these work too. Fields may be private when the class registers itself from a
// static member function. Registration happens before instantiation; lookups are thread-safe after that.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ContentReader.h"

namespace engine {

class ComponentRegistry;

/// A field value that cannot be used; `Path()` is a JSON pointer below the field ("/2" for an element).
class FieldError : public std::runtime_error {
public:
    FieldError(std::string path, const std::string& message)
        : std::runtime_error(message), path(std::move(path)) {}
    const std::string& Path() const { return path; }

private:
    std::string path;
};

/// Resolves {"$ref": ...} values while the fields of one instantiation are applied.
class TemplateReferences {
public:
    virtual ~TemplateReferences() = default;
    /// The object the reference names; throws FieldError when it names none.
    virtual GameObject& ResolveObject(const nlohmann::ordered_json& reference) const = 0;
    /// The registry, for component type names.
    virtual const ComponentRegistry& Registry() const = 0;
};

/// Reads one field value of type F with the content reader (so a field holding a settings-like struct
/// rejects unknown keys too); specialised for references.
template <class F, class = void>
struct FieldReader {
    static void Read(const ContentValue& value, F& out, const TemplateReferences&) { value.Read(out); }
};

/// A registered component type.
struct ComponentTypeInfo {
    using Apply = std::function<void(Component&, const ContentValue&, const TemplateReferences&)>;
    struct FieldInfo {
        std::string name;
        Apply apply;
    };
    std::string name;
    std::type_index type;
    /// Adds a new component of this type to an object.
    std::function<Component&(GameObject&)> add;
    /// The first component of this type on an object, or nullptr.
    std::function<Component*(GameObject&)> find;
    std::vector<FieldInfo> fields;

    /// The field called `fieldName`, or nullptr.
    const FieldInfo* FindField(std::string_view fieldName) const;
};

/// Adds fields to one registered type.
template <class T>
class ComponentType {
public:
    explicit ComponentType(ComponentTypeInfo& info) : info(&info) {}

    /// A field stored in a data member (of T or a base of T), read with FieldReader.
    template <class F, class Base>
    requires(std::is_base_of_v<Base, T> && !std::is_function_v<F>) ComponentType& Field(std::string name,
                                                                                        F Base::*member) {
        return Add(std::move(name),
                   [member](Component& c, const ContentValue& value, const TemplateReferences& refs) {
                       FieldReader<F>::Read(value, static_cast<T&>(c).*member, refs);
                   });
    }
    /// A field handed to a setter (of T or a base of T) as the one value it takes, converted as a bare
    /// content value: the instantiator's report of a bad one names the file and the field.
    template <class R, class V, class Base>
    requires std::is_base_of_v<Base, T> ComponentType& Field(std::string name, R (Base::*setter)(V)) {
        return Add(
            std::move(name), [setter](Component& c, const ContentValue& value, const TemplateReferences&) {
                (static_cast<T&>(c).*setter)(ContentValue(value.Json(), "").As<std::remove_cvref_t<V>>());
            });
    }
    /// A field applied by a function (custom formats, several setters) to the raw value; its exceptions are
    /// reported at the field.
    ComponentType& Field(
        std::string name,
        std::function<void(T&, const nlohmann::ordered_json&, const TemplateReferences&)> apply) {
        return Add(std::move(name), [apply = std::move(apply)](Component& c, const ContentValue& value,
                                                               const TemplateReferences& refs) {
            apply(static_cast<T&>(c), value.Json(), refs);
        });
    }

private:
    ComponentType& Add(std::string name, ComponentTypeInfo::Apply apply);
    ComponentTypeInfo* info;
};

/// Type names of content files to component types.
class ComponentRegistry {
public:
    /// Registers a default-constructible component type under `typeName`. Throws std::invalid_argument when
    /// the name is taken.
    template <class T>
    ComponentType<T> Register(std::string typeName) {
        static_assert(std::is_default_constructible_v<T>,
                      "Register<T>(name) needs a default constructor; pass a factory");
        return Register<T>(std::move(typeName), [](GameObject& o) -> T& { return o.AddComponent<T>(); });
    }
    /// Registers a type created by `factory(object)`, which must add the component and return it.
    template <class T>
    ComponentType<T> Register(std::string typeName, std::function<T&(GameObject&)> factory) {
        static_assert(std::is_base_of_v<Component, T>, "registered types derive from engine::Component");
        auto& info = Add(
            std::move(typeName), std::type_index(typeid(T)),
            [factory = std::move(factory)](GameObject& o) -> Component& { return factory(o); },
            [](GameObject& o) -> Component* { return o.GetComponent<T>(); });
        return ComponentType<T>(info);
    }

    /// The type registered as `typeName`, or nullptr.
    const ComponentTypeInfo* Find(std::string_view typeName) const;
    /// The type registered for T's exact C++ type, or nullptr.
    const ComponentTypeInfo* Find(std::type_index type) const;
    /// The first component of the type named `typeName` on `object` ("Transform" always works), or nullptr.
    /// Throws std::invalid_argument for a name that is not registered.
    Component* FindComponent(GameObject& object, std::string_view typeName) const;
    /// All registered names, sorted.
    std::vector<std::string> TypeNames() const;

private:
    ComponentTypeInfo& Add(std::string typeName, std::type_index type,
                           std::function<Component&(GameObject&)> add,
                           std::function<Component*(GameObject&)> find);

    std::vector<std::unique_ptr<ComponentTypeInfo>> types;
    std::map<std::string, ComponentTypeInfo*, std::less<>> byName;
    std::map<std::type_index, ComponentTypeInfo*> byType;
};

template <class T>
ComponentType<T>& ComponentType<T>::Add(std::string name, ComponentTypeInfo::Apply apply) {
    if (info->FindField(name) != nullptr) {
        throw std::invalid_argument("ComponentRegistry: \"" + info->name + "\" already has a field \"" +
                                    name + "\"");
    }
    info->fields.push_back({std::move(name), std::move(apply)});
    return *this;
}

namespace detail {
/// Reads {"$ref": ...} into a pointer to an object or component.
template <class C>
C* ReadReference(const ContentValue& value, const TemplateReferences& refs) {
    if (value.IsNull()) return nullptr;
    const auto ref = value.IsObject() ? value.Find("$ref") : std::nullopt;
    if (!ref || !ref->IsString()) value.Fail("expected a reference {\"$ref\": \"path\"} or null");
    for (const std::string& key : value.Keys()) {
        if (key != "$ref" && key != "component") value.Member(key).Fail("unknown key \"" + key + "\"");
    }
    GameObject* target = nullptr;
    try {
        target = &refs.ResolveObject(value.Json());
    } catch (const FieldError& e) {
        throw ResourceError(value.Source(), value.Path() + e.Path(), e.what());
    }
    const std::string path = ref->As<std::string>();
    const auto component = value.Find("component");
    if constexpr (std::is_same_v<C, GameObject>) {
        if (component) component->Fail("an object reference takes no \"component\"");
        return target;
    } else {
        static_assert(std::is_base_of_v<Component, C>,
                      "reference fields point to GameObject or a Component type");
        if (component) {
            const std::string typeName = component->As<std::string>();
            Component* found = refs.Registry().FindComponent(*target, typeName);
            if (found == nullptr) value.Fail("\"" + path + "\" has no component \"" + typeName + "\"");
            auto* typed = dynamic_cast<C*>(found);
            if (typed == nullptr)
                value.Fail("the component \"" + typeName + "\" is not a " + std::string(TypeName<C>()));
            return typed;
        }
        C* found = target->template GetComponent<C>();
        if (found == nullptr)
            value.Fail("\"" + path + "\" has no component of type " + std::string(TypeName<C>()));
        return found;
    }
}
}  // namespace detail

template <class C>
struct FieldReader<C*, std::enable_if_t<std::is_base_of_v<Component, C> || std::is_same_v<C, GameObject>>> {
    static void Read(const ContentValue& value, C*& out, const TemplateReferences& refs) {
        out = detail::ReadReference<C>(value, refs);
    }
};

template <class C>
struct FieldReader<std::weak_ptr<C>,
                   std::enable_if_t<std::is_base_of_v<Component, C> || std::is_same_v<C, GameObject>>> {
    static void Read(const ContentValue& value, std::weak_ptr<C>& out, const TemplateReferences& refs) {
        C* target = detail::ReadReference<C>(value, refs);
        out = target != nullptr ? WeakFrom(*target) : std::weak_ptr<C>();
    }
};

/// A list of references (other lists are the content reader's own).
template <class E>
struct FieldReader<std::vector<E>, std::enable_if_t<std::is_pointer_v<E>>> {
    static void Read(const ContentValue& value, std::vector<E>& out, const TemplateReferences& refs) {
        std::vector<E> items(value.Size());
        for (std::size_t i = 0; i < items.size(); ++i) FieldReader<E>::Read(value[i], items[i], refs);
        out = std::move(items);
    }
};

template <class E>
struct FieldReader<std::vector<std::weak_ptr<E>>> {
    static void Read(const ContentValue& value, std::vector<std::weak_ptr<E>>& out,
                     const TemplateReferences& refs) {
        std::vector<std::weak_ptr<E>> items(value.Size());
        for (std::size_t i = 0; i < items.size(); ++i)
            FieldReader<std::weak_ptr<E>>::Read(value[i], items[i], refs);
        out = std::move(items);
    }
};

}  // namespace engine
