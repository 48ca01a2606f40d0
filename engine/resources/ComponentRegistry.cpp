/*
 * Registers component types and looks them up by content name or by C++ type. Add stores each
 * entry on the heap and puts a pointer to it in two maps, which the Find overloads and
 * FindComponent then search. Entries are not removed or moved, so those pointers, and the one a
 * ComponentType builder holds, stay good while more types are added.
 */
#include "engine/resources/ComponentRegistry.h"

namespace engine {

const ComponentTypeInfo::FieldInfo* ComponentTypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

ComponentTypeInfo& ComponentRegistry::Add(std::string typeName, std::type_index type,
                                          std::function<Component&(GameObject&)> add,
                                          std::function<Component*(GameObject&)> find) {
    if (typeName.empty()) throw std::invalid_argument("ComponentRegistry: a type name must not be empty");
    // Checked before anything is stored, so a refused name leaves the registry unchanged.
    // "Transform" is reserved because FindComponent answers it directly, with no entry behind it.
    if (typeName == "Transform" || byName.count(typeName) != 0) {
        throw std::invalid_argument("ComponentRegistry: the type name \"" + typeName +
                                    "\" is registered already");
    }
    auto info = std::make_unique<ComponentTypeInfo>(
        ComponentTypeInfo{typeName, type, std::move(add), std::move(find), {}});
    ComponentTypeInfo& ref = *info;
    types.push_back(std::move(info));
    byName.emplace(std::move(typeName), &ref);
    // emplace keeps an existing entry: a C++ type registered under two names is found by type
    // under the first, and by name under both.
    byType.emplace(type, &ref);
    return ref;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = byName.find(typeName);
    return it == byName.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

Component* ComponentRegistry::FindComponent(GameObject& object, std::string_view typeName) const {
    if (typeName == "Transform") return &object.GetTransform();
    const ComponentTypeInfo* info = Find(typeName);
    if (info == nullptr) {
        throw std::invalid_argument("unknown component type \"" + std::string(typeName) + "\"");
    }
    return info->find(object);
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(byName.size());
    for (const auto& [name, info] : byName) names.push_back(name);
    return names;
}

}  // namespace engine
