/*
 * Checks how input action assets are read from JSON, and which mistakes are refused. Parsing
 * yields a plain description of maps, actions, bindings and control schemes, and an asset is then
 * built from it on an input system. The tests look at the description first and then at the asset,
 * because some defaults and lookups are checked on the built asset. The two rejection tests differ
 * in this too: one calls the parser alone, the other goes through FromJson with an input system.
 * Either way a mistake must surface as std::invalid_argument with a telling message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/input/InputActionAsset.h"
#include "tests/engine/input/InputTestSupport.h"

using engine::InputActionAsset;
using engine::InputActionType;

namespace {

TEST(InputActionAssetDesc, ReadsMapsWithMapLevelBindingsAndSchemes) {
    const auto desc = engine::ParseInputActionAsset(input_test::GameplayActionsJson);
    ASSERT_EQ(desc.maps.size(), 1u);
    const auto& map = desc.maps[0];
    EXPECT_EQ(map.name, "Gameplay");
    ASSERT_EQ(map.actions.size(), 3u);
    EXPECT_EQ(map.actions[0].name, "PointerMove");
    EXPECT_EQ(map.actions[0].type, InputActionType::Value);
    EXPECT_EQ(map.actions[0].expectedControlType, "Vector2");
    // The parser files bindings under the action they belong to, so after parsing they are found
    // in the action and not in the map.
    ASSERT_EQ(map.actions[1].bindings.size(), 2u);
    EXPECT_EQ(map.actions[1].bindings[0].path, "<Touchscreen>/primaryTouch/press");
    EXPECT_EQ(map.actions[1].bindings[0].interactions, "Tap");
    EXPECT_EQ(map.actions[1].bindings[1].groups, "Keyboard&mouse");
    ASSERT_EQ(desc.controlSchemes.size(), 2u);
    EXPECT_EQ(desc.controlSchemes[1].name, "Keyboard&mouse");
    EXPECT_EQ(desc.controlSchemes[1].devices, (std::vector<std::string>{"<Keyboard>", "<Mouse>"}));

    input_test::ManualInput input;
    InputActionAsset asset(input.system, desc);
    // Lookup takes a map and an action name joined by a slash and ignores case: the map is stored
    // as "Gameplay".
    EXPECT_NE(asset.FindAction("gameplay/tap"), nullptr);
    // The map name may be left out, and the same action object comes back.
    EXPECT_EQ(asset.FindAction("Hold"), asset.FindActionMap("Gameplay")->FindAction("Hold"));
    // An unknown name gives null rather than an exception, so callers have to check the result.
    EXPECT_EQ(asset.FindAction("Gameplay/Jump"), nullptr);
    EXPECT_EQ(asset.FindActionMap("UI"), nullptr);
    // A newly built asset starts disabled and hears no input until it is enabled.
    EXPECT_FALSE(asset.IsEnabled());
    asset.Enable();
    EXPECT_TRUE(asset.IsEnabled());
}

TEST(InputActionAssetDesc, InlineBindingsAndDefaultsWork) {
    // The raw string uses the delimiter j, so the quotes in the JSON need no escaping.
    const auto desc = engine::ParseInputActionAsset(R"j({"maps":[{"name":"M","actions":[
        {"name":"Look","type":"Value","bindings":[{"path":"<Mouse>/position"}]},
        {"name":"Fire","bindings":[{"path":"<Keyboard>/space"}]}]}]})j");
    input_test::ManualInput input;
    InputActionAsset asset(input.system, desc);
    // "Look" names no control type, and as a value action bound to a position it ends up as
    // "Vector2".
    EXPECT_EQ(asset.FindAction("Look")->ExpectedControlType(), "Vector2");
    // "Fire" names neither type nor control type, and both default to button.
    EXPECT_EQ(asset.FindAction("Fire")->Type(), InputActionType::Button);
    EXPECT_EQ(asset.FindAction("Fire")->ExpectedControlType(), "Button");
}

TEST(InputActionAssetDesc, MistakesAreRejectedWithTheirReason) {
    struct Case {
        const char* json;
        // Looked for anywhere in the message, so the wording around it may change without breaking
        // the test.
        const char* fragment;
    };
    // These fail while the text is being read, before any input system is involved: broken JSON, a
    // wrong root, a binding for an action the map lacks, values of the wrong JSON type, and
    // features that are refused rather than silently ignored, such as processors and composites.
    const Case cases[] = {
        {R"j({"maps": [)j", "malformed JSON"},
        {R"j([])j", "root must be an object"},
        {R"j({"maps":[{"name":"M","actions":[],"bindings":[{"path":"<Keyboard>/a","action":"Fire"}]}]})j",
         "missing action \"Fire\""},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","type":"PassThrough"}]}]})j",
         "unsupported action type"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","processors":"invert"}]}]})j", "processors"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A"}],"bindings":[{"path":"","action":"A","isComposite":true}]}]})j",
         "composite"},
        {R"j({"maps":[{"name":5}]})j", "\"name\" must be a string"},
        {R"j({"controlSchemes":[{"name":"S","devices":[7]}]})j", "devicePath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            engine::ParseInputActionAsset(c.json);
            // Reached only if the parser did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(InputActionAsset, BindingsThatCannotWorkAreRejected) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Mostly well-formed JSON whose meaning does not hold up. The control must exist, and its kind
    // must suit the action: "<Pointer>/position" fails for an action without a type, since that is
    // a button. A binding takes at most one interaction, of a known name and with a sensible
    // duration. Names must be unique regardless of case, so "A" and "a" clash within a map.
    const Case cases[] = {
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Mouse>/scroll"}]}]}]})j",
         "unknown control path \"<Mouse>/scroll\""},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"Mouse/leftButton"}]}]}]})j",
         "unknown control path"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Keyboard>/hyper"}]}]}]})j",
         "unknown control path"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Pointer>/position"}]}]}]})j",
         "not a Button"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","type":"Value","expectedControlType":"Vector2",
             "bindings":[{"path":"<Pointer>/press"}]}]}]})j",
         "not a Vector2"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","type":"Value","expectedControlType":"Vector2",
             "bindings":[{"path":"<Pointer>/position","interactions":"Tap"}]}]}]})j",
         "interactions need a button"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Pointer>/press","interactions":"Hold"}]}]}]})j",
         "unknown interaction \"Hold\""},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Pointer>/press","interactions":"Tap(duration=-1)"}]}]}]})j",
         "bad tap parameters"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Pointer>/press","interactions":"Tap,Press"}]}]}]})j",
         "only one interaction"},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A","expectedControlType":"Axis"}]}]})j", "\"Axis\""},
        {R"j({"maps":[{"name":"M","actions":[{"name":"A"},{"name":"a"}]}]})j", "two actions"},
        {R"j({"maps":[{"name":"M"},{"name":"M"}]})j", "two action maps"},
        {R"j({"controlSchemes":[{"name":"Pad","devices":["<Gamepad>"]}]})j", "unknown device \"<Gamepad>\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new input system per case, so a rejected asset cannot affect the next one.
        input_test::ManualInput input;
        try {
            InputActionAsset::FromJson(input.system, c.json);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
