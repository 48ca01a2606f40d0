/*
 * Checks how controllers are read from JSON and what they offer once loaded. Some tests go through
 * Resources, either with the game's own content or with a broken file in a temporary directory;
 * the others hand JSON text straight to the parser. Rejected input must raise an exception whose
 * message names the place or the rule broken, since that text is what an author of such a file has
 * to work with. Accepted input is checked through the lookups by name and hash and through the
 * parsed description.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimatorRegistration.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::AnimatorController;

namespace {

TEST(AnimatorController, TheGamesControllersLoadWithTheParametersTheGameSets) {
    engine::Resources resources(testing_support::ResourcesDir());
    struct Case {
        const char* path;
        std::vector<const char*> parameters;
        const char* defaultState;
    };
    // The parameter names are those the game sets by string. Renaming one in a controller file
    // would still load, so the lookup below is what catches it.
    const Case cases[] = {
        {"Animators/Character", {"Location", "CharacterType", "Sleep", "WakeUp", "Win"}, "Asleep"},
        {"Animators/CloudsTransition", {"CloudTransitionFX"}, "Hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto controller = engine::LoadAnimatorController(resources, c.path);
        for (const char* name : c.parameters) {
            // The index is negative when no parameter has this hash, so 0 is a valid result for
            // the first parameter.
            EXPECT_GE(controller->FindParameter(AnimatorController::StringToHash(name)), 0) << name;
        }
        EXPECT_EQ(controller->Desc().states[static_cast<size_t>(controller->DefaultState())].name,
                  c.defaultState);
    }
}

TEST(AnimatorController, AControllerFileWithAnUnknownKeyIsRejectedNamingTheFile) {
    testing_support::TempDir dir;
    // An output file stream does not create missing directories, so the folder has to exist before
    // the file is written.
    std::filesystem::create_directories(dir.Path() / "Animators");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before it is loaded.
    std::ofstream(dir.Path() / "Animators/Bad.json") << R"({"states": [{"name": "A", "sped": 2}]})";
    engine::Resources resources(dir.Path());
    try {
        engine::LoadAnimatorController(resources, "Animators/Bad");
        // This records a failure without throwing, so it cannot end up in the handler below.
        ADD_FAILURE() << "accepted";
    } catch (const engine::ResourceError& e) {
        // The whole message is compared: the resource path as it was asked for, without the
        // extension, then the position in the document with array indices counted from 0.
        EXPECT_STREQ(e.what(), "Animators/Bad: at /states/0/sped: unknown key \"sped\"");
    }
}

TEST(AnimatorController, NamesHashStablyAndStatesAreFoundByNameOrHash) {
    EXPECT_EQ(AnimatorController::StringToHash("WakeUp"), AnimatorController::StringToHash("WakeUp"));
    EXPECT_NE(AnimatorController::StringToHash("WakeUp"), AnimatorController::StringToHash("Wakeup"));
    // The constant is above 2147483647, the largest 32-bit signed value, so the hash is compared
    // as unsigned.
    EXPECT_EQ(static_cast<unsigned>(AnimatorController::StringToHash("")), 2166136261u);
    // The helper supplies the states A, B and C in this order, so their indices are 0, 1 and 2; a
    // name that is not among them gives -1.
    auto controller = anim_test::Controller(
        R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})");
    EXPECT_EQ(controller->FindState("B"), 1);
    EXPECT_EQ(controller->FindStateByHash(AnimatorController::StringToHash("C")), 2);
    EXPECT_EQ(controller->FindState("D"), -1);
    // Path and channel lists run in parallel: the entry at index 0 of the second describes the
    // object at index 0 of the first.
    EXPECT_EQ(controller->BindingPaths(), std::vector<std::string>{"Box"});
    EXPECT_EQ(controller->BindingChannels(), std::vector<std::uint8_t>{3});  // position and rotation
}

TEST(AnimatorController, MistakesAreRejectedWithTheirPlace) {
    using anim_test::ControllerJson;
    using anim_test::StateJson;
    const std::string a = StateJson("A", 0);
    struct Case {
        std::string json;
        const char* fragment;
    };
    // The first rows cover syntax and single fields, the later ones rules between parts, such as a
    // transition that names a missing state. The rows on condition modes fix which pairs do not
    // fit: IfNot on a Trigger, If on an Int, Equals on a Float and Greater on a Bool. Fragments
    // are kept short where the exact wording around them does not matter.
    const Case cases[] = {
        {"{", "malformed JSON"},
        {R"({"states": [], "bogus": 1})", "animator controller: at /bogus: unknown key \"bogus\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "scale", "kyes": []}]}}]})",
         "at /states/0/clip/tracks/0/kyes: unknown key \"kyes\""},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "at /states/0/speed: expected a number"},
        {R"({"states": [{"speed": 1}]})", "at /states/0/name: missing"},
        {R"({"states": []})", "no states"},
        {R"({"parameters": [{"name": "X", "type": "Vector"}], "states": [{"name": "A"}]})",
         "at /parameters/0/type: unknown parameter type"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "color", "keys": []}]}}]})",
         "at /states/0/clip/tracks/0/property: unknown property"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 2]}]}]}}]})",
         "at /states/0/clip/tracks/0/keys/0/value"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "scale", "keys": [{"time": 0, "value": 1, "ease": "Wobbly"}]}]}}]})",
         "unknown ease \"Wobbly\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "scale", "keys": []}]}}]})",
         "has no keys"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "scale", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}]}}]})",
         "comes before the key ahead of it"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "X", "property": "scale", "keys": [{"time": 0, "value": 1}]}, {"path": "X", "property": "scale", "keys": [{"time": 0, "value": 1}]}]}}]})",
         "animates the same property twice"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 1.5, "name": "Late"}]}}]})",
         "outside 0..1"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states are called \"A\""},
        {R"({"states": [{"name": "AnyState"}]})", "reserved"},
        {R"({"states": [{"name": "A", "speed": -1}]})", "negative or non-finite speed"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "default state \"Z\" does not exist"},
        {R"({"parameters": [{"name": "P", "type": "Int"}, {"name": "P", "type": "Bool"}], "states": [{"name": "A"}]})",
         "two parameters are called \"P\""},
        {ControllerJson(R"({"from": "A", "to": "Z", "conditions": [{"parameter": "Go", "mode": "If"}]})"),
         "missing state \"Z\""},
        {ControllerJson(R"({"from": "Y", "to": "A", "conditions": [{"parameter": "Go", "mode": "If"}]})"),
         "leaves the missing state \"Y\""},
        {ControllerJson(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Gone", "mode": "If"}]})"),
         "missing parameter \"Gone\""},
        {ControllerJson(R"({"from": "A", "to": "B"})"), "neither conditions nor an exit time"},
        {ControllerJson(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "IfNot"}]})"),
         "does not fit its type Trigger"},
        {ControllerJson(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Level", "mode": "If"}]})"),
         "does not fit its type Int"},
        {ControllerJson(
             R"({"from": "A", "to": "B", "conditions": [{"parameter": "Amount", "mode": "Equals", "value": 1}]})"),
         "does not fit its type Float"},
        {ControllerJson(
             R"({"from": "A", "to": "B", "conditions": [{"parameter": "Flag", "mode": "Greater"}]})"),
         "does not fit its type Bool"},
        {ControllerJson(
             R"({"from": "A", "to": "B", "duration": -0.1, "conditions": [{"parameter": "Go", "mode": "If"}]})"),
         "negative or non-finite duration"},
        {ControllerJson(R"({"from": "A", "to": "B", "exitTime": -1})"), "negative exit time"},
        {ControllerJson(
             R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "Sometimes"}]})"),
         "unknown condition mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The returned controller is dropped on purpose, because only the exception matters.
            // An exception of a type other than the two caught below leaves the test body and
            // fails the test.
            AnimatorController::FromJson(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {  // malformed JSON and inconsistent controllers
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        } catch (const engine::ResourceError& e) {  // content the reader rejects
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorController, CommentsAndShorthandsAreAccepted) {
    // Keys that start with an underscore pass as comments, both at the top and inside a state,
    // although other unknown keys are rejected. The single number 2 as a key value stands for the
    // vector (2, 2, 2).
    auto controller =
        AnimatorController::FromJson(R"({"_about": "comment", "states": [{"name": "A", "_note": 1,
        "clip": {"tracks": [{"path": "", "property": "scale", "keys": [{"time": 0, "value": 2}]}]}}]})");
    EXPECT_EQ(controller->Desc().states[0].clip.tracks[0].keys[0].value, glm::vec3(2.0f));
    // The only key lies at time 0, so the latest key alone would give a length of 0 and leave
    // normalized time without a usable divisor.
    EXPECT_EQ(controller->States()[0].length, 1.0f) << "a clip without length counts one second";
}

}  // namespace
