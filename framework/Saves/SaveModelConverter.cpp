/*
 * Turns a save model into a JSON document and back with the help of a table of component types. A
 * row ties a document name to a C++ type and carries the functions that write and read that type.
 * Writing finds the row by the component's dynamic type and reading finds it by the member's name,
 * while the header is handled apart from the table.
 */
#include "framework/Saves/SaveModelConverter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <utility>

#include <fmt/format.h>

#include "engine/base/TypeName.h"
#include "framework/Saves/detail/DateTime.h"
#include "framework/Saves/detail/JsonValues.h"
#include "framework/Saves/detail/SaveComponentTable.h"

namespace corvela {

namespace {

using ordered_json = nlohmann::ordered_json;

// Hides the type C behind two plain functions, so that rows for different types fit in one table.
// The cast in the writer is unchecked: it is valid because Write picks the row by exact dynamic
// type, and the row must not be used for another component.
template <class C>
SaveComponentType MakeRow(const char* name) {
    static_assert(std::is_base_of_v<ISaveComponent, C>, "Type is not ISaveComponent!");
    return SaveComponentType{
        name,
        std::type_index(typeid(C)),
        std::string(engine::TypeName<C>()),
        [](const ISaveComponent& component) -> ordered_json { return static_cast<const C&>(component); },
        [](const ordered_json& json) -> std::shared_ptr<ISaveComponent> {
            // Starts from a default C and fills it through its from_json, so an empty object read
            // as LevelSave gives Level 0.
            return std::make_shared<C>(json.get<C>());
        },
    };
}

std::vector<SaveComponentType> BuildTable() {
    std::vector<SaveComponentType> table;
    ForEachSaveComponentType([&]<class C>(std::type_identity<C>, const char* name) {
        // A repeated name would hide the later type, because FindByName stops at the first match;
        // the table refuses to be built instead. Repeated types are not checked here.
        for (const auto& row : table)
            if (row.Name == name)
                throw std::logic_error(fmt::format("Save component name \"{}\" is used by {} and {}", name,
                                                   row.TypeName, engine::TypeName<C>()));
        table.push_back(MakeRow<C>(name));
    });
    return table;
}

ordered_json WriteHeader(const SerializationHeader& header) {
    ordered_json json = ordered_json::object();
    json["saveDate"] = detail::MakeDateTime(header.SaveTimestamp());
    // IncrementalSaveConverter looks this name up in exact case, although Read accepts any case.
    // Spelled differently here, the document would seem to have no version and no conversion step
    // would run on it.
    json["serializationVersion"] = header.Version();
    return json;
}

}  // namespace

const std::vector<SaveComponentType>& SaveModelConverter::SaveTypes() {
    // A local static is initialised once even with concurrent callers, and tried again on the next
    // call if BuildTable throws. As the table never changes afterwards, the row pointers returned
    // by the two lookups stay valid.
    static const std::vector<SaveComponentType> table = BuildTable();
    return table;
}

const SaveComponentType* SaveModelConverter::FindByName(std::string_view name) {
    for (const auto& row : SaveTypes())
        if (row.Name == name) return &row;
    return nullptr;
}

const SaveComponentType* SaveModelConverter::FindByType(const std::type_info& type) {
    const std::type_index wanted(type);
    for (const auto& row : SaveTypes())
        if (row.Type == wanted) return &row;
    return nullptr;
}

ordered_json SaveModelConverter::Write(const SaveModel& model) {
    ordered_json json = ordered_json::object();
    json["header"] = WriteHeader(model.Header());
    for (const auto& component : model.Components) {
        if (!component) continue;
        // On a reference to a polymorphic object, typeid gives the dynamic type, which is the
        // concrete component and not ISaveComponent.
        const auto& saved = *component;
        const auto* row = FindByType(typeid(saved));
        if (row == nullptr) continue;
        // Two components of one type share this name, so the later one overwrites the value of the
        // earlier.
        json[row->Name] = row->Write(saved);
    }
    return json;
}

std::string SaveModelConverter::WriteText(const SaveModel& model) {
    return Write(model).dump(2);
}

// Goes through the members once in document order, setting the header aside and collecting
// components by type. An error in any known member abandons the whole document, so no partly read
// model is returned.
SaveModel SaveModelConverter::Read(const ordered_json& json) {
    if (!json.is_object())
        throw std::runtime_error("A save document must be a JSON object, not " + detail::KindOf(json));

    std::optional<SerializationHeader> header;
    // Kept by type in first-seen order; a later member of the same type replaces the earlier component.
    std::vector<std::pair<std::type_index, std::shared_ptr<ISaveComponent>>> kept;

    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& name = it.key();
        const ordered_json& value = it.value();
        if (name == "header") {
            if (header) throw std::runtime_error("Duplicate header in save file");
            // Members the document lacks keep the values a fresh header has.
            SerializationHeader read;
            detail::ForEachMember(value, "header", [&](std::string_view member, const ordered_json& v) {
                if (detail::EqualsIgnoreCaseAscii(member, "saveDate"))
                    read.saveTimestamp = detail::ReadDateTime(v);
                if (detail::EqualsIgnoreCaseAscii(member, "serializationVersion"))
                    read.version = detail::ReadInt32(v);
            });
            header = read;
            continue;
        }
        const auto* row = FindByName(name);
        // Skipped before its value is looked at, so an unknown member may hold anything, even
        // null.
        if (row == nullptr) continue;
        if (value.is_null())
            throw std::runtime_error(fmt::format("Type {} is not {}!", row->TypeName, "ISaveComponent"));
        auto component = row->Read(value);
        auto same = std::find_if(kept.begin(), kept.end(),
                                 [&](const auto& entry) { return entry.first == row->Type; });
        // If members x, y and z arrive in that order and x and z share a type, the result is z's
        // component followed by y's: the value is replaced but the place is kept.
        if (same != kept.end())
            same->second = std::move(component);
        else
            kept.emplace_back(row->Type, std::move(component));
    }

    // The row readers build their components with make_shared, so this list holds no null entries.
    std::vector<std::shared_ptr<ISaveComponent>> components;
    components.reserve(kept.size());
    for (auto& entry : kept) components.push_back(std::move(entry.second));
    return SaveModel(header.value_or(SerializationHeader()), std::move(components));
}

}  // namespace corvela
