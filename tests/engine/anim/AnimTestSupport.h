#pragma once
// A small controller for animator tests: states "A", "B" and "C" put "Box" at x = 0, 10 and 20 (and turn
// it 0, 90 and 180 degrees about Y), with the parameters "Go" and "Next" (triggers), "Level" (int),
// "Flag" (bool) and "Amount" (float). Tests add the transitions.
#include <memory>
#include <string>

#include "engine/anim/detail/AnimatorController.h"

namespace anim_test {

inline std::string StateJson(const char* name, float x, float length = 1.0f, bool loop = true,
                             const char* events = "[]") {
    return std::string(R"({"name": ")") + name + R"(", "clip": {"loop": )" + (loop ? "true" : "false") +
           R"(, "length": )" + std::to_string(length) + R"(, "events": )" + events +
           R"(, "tracks": [{"path": "Box", "property": "position", "keys": [{"time": 0, "value": [)" +
           std::to_string(x) +
           R"(, 0, 0]}]}, {"path": "Box", "property": "rotation", "keys": [{"time": 0, "value": [0, )" +
           std::to_string(x * 9.0f) + R"(, 0]}]}]}})";
}

inline std::string ControllerJson(const std::string& transitions, const std::string& states = "") {
    return R"({"parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Next", "type": "Trigger"},
                              {"name": "Level", "type": "Int", "default": 3}, {"name": "Flag", "type": "Bool"},
                              {"name": "Amount", "type": "Float", "default": 0.5}],
               "states": [)" +
           (states.empty() ? StateJson("A", 0) + "," + StateJson("B", 10) + "," + StateJson("C", 20)
                           : states) +
           R"(], "transitions": [)" + transitions + "]}";
}

inline std::shared_ptr<const engine::AnimatorController> Controller(const std::string& transitions,
                                                                    const std::string& states = "") {
    return engine::AnimatorController::FromJson(ControllerJson(transitions, states));
}

inline int Id(const char* name) {
    return engine::AnimatorController::StringToHash(name);
}

}  // namespace anim_test
