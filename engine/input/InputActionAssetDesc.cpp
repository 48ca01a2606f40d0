/*
 * Turns JSON text into a plain InputActionAssetDesc without touching an input system. Each map is
 * read in two passes: first its actions with the bindings nested in them, then the map's own
 * binding list, whose entries are attached to those actions by name. Control schemes follow once
 * the maps are done. The small helpers read optional fields and report a wrong type through Fail,
 * with the place in the document in the message. Paths, interactions and duplicate names are
 * passed on as they stand.
 */
#include "engine/input/detail/InputActionAssetDesc.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/input/detail/Controls.h"

namespace engine {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("input actions: " + what);
}

// Absent and null both read as the empty string, so callers cannot tell them from an explicit "".
// Any other non-string value throws.
std::string Text(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(where + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
}

const json& Array(const json& object, const char* key, const std::string& where) {
    // Static, because the function returns a reference and callers iterate over it after the call.
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return empty;
    if (!it->is_array()) Fail(where + ": \"" + key + "\" must be an array");
    return *it;
}

// An absent, null or empty field passes; only one with text in it throws, so that a requested
// processor is not silently dropped.
void RejectProcessors(const json& object, const std::string& where) {
    if (!Text(object, "processors", where).empty()) Fail(where + ": processors are not supported");
}

}  // namespace

InputActionAssetDesc ParseInputActionAsset(std::string_view text) {
    json root;
    try {
        // Parser errors are rethrown as std::invalid_argument, the type Fail uses for the rest.
        root = json::parse(text);
    } catch (const json::exception& e) {
        Fail(std::string("malformed JSON: ") + e.what());
    }
    // Looking up a key in a non-object finds nothing, so without this check a root such as []
    // would load as an empty asset.
    if (!root.is_object()) Fail("the root must be an object");

    InputActionAssetDesc desc;
    for (const json& m : Array(root, "maps", "asset")) {
        if (!m.is_object()) Fail("every map must be an object");
        InputActionMapDesc map;
        map.name = Text(m, "name", "map");
        const std::string where = "map \"" + map.name + "\"";
        for (const json& a : Array(m, "actions", where)) {
            if (!a.is_object()) Fail(where + ": every action must be an object");
            InputActionDesc action;
            action.name = Text(a, "name", where);
            const std::string actionWhere = where + ", action \"" + action.name + "\"";
            const std::string type = Text(a, "type", actionWhere);
            // An action without a type is a Button.
            if (type.empty() || detail::EqualsIgnoreCase(type, "Button")) {
                action.type = InputActionType::Button;
            } else if (detail::EqualsIgnoreCase(type, "Value")) {
                action.type = InputActionType::Value;
            } else {
                Fail(actionWhere + ": unsupported action type \"" + type + "\"");
            }
            action.expectedControlType = Text(a, "expectedControlType", actionWhere);
            action.interactions = Text(a, "interactions", actionWhere);
            RejectProcessors(a, actionWhere);
            for (const json& b : Array(a, "bindings", actionWhere)) {
                if (!b.is_object()) Fail(actionWhere + ": every binding must be an object");
                RejectProcessors(b, actionWhere);
                action.bindings.push_back({Text(b, "path", actionWhere), Text(b, "interactions", actionWhere),
                                           Text(b, "groups", actionWhere)});
            }
            map.actions.push_back(std::move(action));
        }
        // Read after all actions of the map, so a binding may name any of them wherever it stands
        // in the document. These bindings land behind the nested ones of the same action.
        for (const json& b : Array(m, "bindings", where)) {
            if (!b.is_object()) Fail(where + ": every binding must be an object");
            const std::string actionName = Text(b, "action", where);
            const std::string path = Text(b, "path", where);
            const std::string bindingWhere = where + ", binding \"" + path + "\"";
            // A part of a composite would otherwise be taken for an ordinary binding of its
            // action, so both flags are refused.
            if (b.value("isComposite", false) || b.value("isPartOfComposite", false)) {
                Fail(bindingWhere + ": composite bindings are not supported");
            }
            RejectProcessors(b, bindingWhere);
            InputActionDesc* target = nullptr;
            // With two actions of the same name the last would win here, but the InputActionMap
            // constructor rejects such a map.
            for (InputActionDesc& action : map.actions) {
                if (detail::EqualsIgnoreCase(action.name, actionName)) target = &action;
            }
            if (target == nullptr) Fail(bindingWhere + " names the missing action \"" + actionName + "\"");
            target->bindings.push_back(
                {path, Text(b, "interactions", bindingWhere), Text(b, "groups", bindingWhere)});
        }
        desc.maps.push_back(std::move(map));
    }
    for (const json& s : Array(root, "controlSchemes", "asset")) {
        if (!s.is_object()) Fail("every control scheme must be an object");
        InputControlScheme scheme;
        scheme.name = Text(s, "name", "control scheme");
        const std::string where = "control scheme \"" + scheme.name + "\"";
        scheme.bindingGroup = Text(s, "bindingGroup", where);
        for (const json& d : Array(s, "devices", where)) {
            // A device may be written as "<Mouse>" or as {"devicePath": "<Mouse>"}; both give the
            // same entry.
            if (d.is_string()) {
                scheme.devices.push_back(d.get<std::string>());
            } else if (d.is_object()) {
                scheme.devices.push_back(Text(d, "devicePath", where));
            } else {
                Fail(where + ": every device must be a path or an object with \"devicePath\"");
            }
        }
        desc.controlSchemes.push_back(std::move(scheme));
    }
    return desc;
}

}  // namespace engine
