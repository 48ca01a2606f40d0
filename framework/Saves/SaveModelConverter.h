#pragma once
// Turns a save model into its JSON document and back: "header" first, then one member per component under
// its table name, in list order.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "detail/SaveComponentType.h"
#include "detail/SaveModel.h"

namespace corvela {

/// The document converter of SaveModel. Stateless apart from the process-wide, immutable component table.
class SaveModelConverter {
public:
    /// The component table, built on first use from ForEachSaveComponentType; thread-safe.
    static const std::vector<SaveComponentType>& SaveTypes();
    /// The row named `name` (exact, case-sensitive), or nullptr.
    static const SaveComponentType* FindByName(std::string_view name);
    /// The row of exactly `type` (not a base or a derived type), or nullptr.
    static const SaveComponentType* FindByType(const std::type_info& type);

    /// The document of `model`. Components not in the table (and null entries) are left out silently; the
    /// meta is never written.
    static nlohmann::ordered_json Write(const SaveModel& model);
    /// The document of `model` as indented text, for showing it.
    static std::string WriteText(const SaveModel& model);
    /// The model of a document. Throws std::runtime_error with "Duplicate header in save file", "Type {0} is
    /// not ISaveComponent!" for a null component member, or the reading error of a misshapen member.
    /// Unknown members are ignored; a document without a header gets one stamped now at the current version.
    static SaveModel Read(const nlohmann::ordered_json& json);
};

}  // namespace corvela
