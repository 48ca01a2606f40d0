/*
 * Checks that UI described in JSON turns into working components, and that wrong content is
 * refused with a useful message. The fixture registers the UI component types, and an instantiator
 * then builds objects from a resource or from inline JSON under one shared canvas. Tests look at
 * the resulting components, tap them through the event system and build a draw list from them.
 * Colour parsing is tested on its own, without the fixture.
 */
#include <string>

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Instantiator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::ColourFromJson;
using engine::GameObject;
using Json = nlohmann::ordered_json;

namespace {

TEST(UiColours, ContentColoursParseOrSayWhatIsWrong) {
    struct Good {
        Json value;
        glm::vec4 colour;
    };
    // Hex pairs are divided by 255, so 80 becomes 128 / 255 and the optional fourth pair, 40,
    // becomes an alpha of 64 / 255. Arrays hold three or four fractions used as they are. Without
    // a fourth value alpha is 1, and hex digits may be in either case.
    const Good good[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff800040", {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {Json::array({0.1, 0.2, 0.3}), {0.1f, 0.2f, 0.3f, 1}},
        {Json::array({0, 1, 0.5, 0.25}), {0, 1, 0.5f, 0.25f}},
    };
    for (const Good& g : good) {
        const glm::vec4 c = ColourFromJson(g.value);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], g.colour[i], 1e-6f) << g.value.dump();
    }
    // The hash is required, with exactly six or eight hex digits after it. Array entries must be
    // numbers from 0 to 1, which is why 255 is refused and not scaled down, and an array of two is
    // too short.
    const Json bad[] = {"FF8000",
                        "#FF80",
                        "#GG8000",
                        "#FF8000F",
                        Json::array({1, 0}),
                        Json::array({255, 0, 0}),
                        Json::array({"1", 0, 0}),
                        7,
                        nullptr};
    for (const Json& b : bad) EXPECT_THROW(ColourFromJson(b), std::invalid_argument) << b.dump();
}

class UiContent : public ui_test::UiTest {
protected:
    engine::Resources resources{testing_support::ResourcesDir()};
    engine::ComponentRegistry registry;
    // Members are initialised in the order they are declared, so the resources and the registry
    // have to stand above the instantiator that is given both.
    engine::Instantiator instantiator{resources, registry};
    GameObject& canvas = MakeCanvas();

    // Runs before each test body, so the component types are known by the time the first object is
    // instantiated.
    void SetUp() override { engine::RegisterUiComponents(registry); }
};

TEST_F(UiContent, TheSampleWindowBuildsLaysOutAndReactsToTaps) {
    events.SetScreenSize({540, 960});
    auto window = instantiator.Instantiate("UI/Sample", &canvas.GetTransform());
    ASSERT_NE(window, nullptr);

    // Laid out at once: the panel is centred, 880 x 1000 units = 440 x 500 pixels.
    const engine::UiRect panel = window->Find("Panel")->GetComponent<engine::RectTransform>()->ScreenRect();
    // Centring leaves equal margins: (540 - 440) / 2 = 50 pixels at the side and (960 - 500) / 2 =
    // 230 above. The world position lies at the middle, 50 + 440 / 2 = 270.
    EXPECT_NEAR(panel.min.x, 50, 1e-2f);
    EXPECT_NEAR(panel.min.y, 230, 1e-2f);
    EXPECT_NEAR(window->Find("Panel")->GetTransform().WorldPosition().x, 270, 1e-2f);

    auto* title = window->Find("Panel/Title")->GetComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Settings");
    EXPECT_TRUE(title->Bold());
    EXPECT_GT(title->PreferredWidth(), 200.0f);

    auto* toggle = window->Find("Panel/SoundToggle")->GetComponent<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());
    // Compares pointers: the toggle must hold the very image on its Check child, not just an image
    // that looks the same.
    EXPECT_EQ(toggle->GetGraphic(), window->Find("Panel/SoundToggle/Check")->GetComponent<engine::UiImage>());
    EXPECT_TRUE(toggle->GetGraphic()->IsEnabled());

    auto* slider = window->Find("Panel/VolumeSlider")->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    EXPECT_NE(slider->HandleRect(), nullptr);

    auto* next = window->Find("Panel/NextButton")->GetComponent<engine::Button>();
    ASSERT_NE(next, nullptr);
    int clicks = 0;
    auto sub = next->OnClick([&clicks] { ++clicks; });
    // ScreenRect is already in pixels, so its centre goes to Tap directly, without the Screen
    // conversion other tests use for canvas units.
    Tap(next->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    EXPECT_EQ(clicks, 1);
    Tap(toggle->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    EXPECT_FALSE(toggle->IsOn());
    const engine::UiRect track = slider->GetComponent<engine::RectTransform>()->ScreenRect();
    // A tap on the track sets the value by its position along it. A quarter of the way gives 0.25,
    // which relies on the sample's slider running from 0 to 1.
    Tap({track.min.x + track.size.x * 0.25f, track.Center().y});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);

    engine::FrameData frame;
    const auto stats = engine::UiRenderer().BuildDrawList(events, frame);
    EXPECT_GT(stats.graphics, 8);
    EXPECT_EQ(stats.culled, 1) << "the invisible slider hit area draws nothing";
}

TEST_F(UiContent, FieldsMayComeInAnyOrder) {
    // The value 7 comes before the limits 2 and 10 that allow it, so it must not be clamped to a
    // range held before they are read. Likewise the RectTransform entry comes after two components
    // that sit on the same object.
    const Json node = Json::parse(R"({
        "name": "S",
        "components": [
            {"type": "Slider", "value": 7, "wholeNumbers": true, "maxValue": 10, "minValue": 2},
            {"type": "Image", "colour": [1, 0, 0, 0.5], "fillAmount": 0.5, "fillMethod": "vertical", "fillOrigin": "top"},
            {"type": "RectTransform", "sizeDelta": [300, 50]},
            {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}
        ]
    })");
    auto object = instantiator.InstantiateJson(node, {.parent = &canvas.GetTransform()});
    EXPECT_FLOAT_EQ(object->GetComponent<engine::Slider>()->Value(), 7);
    // Exactly one rectangle must exist, and it must carry the size given by the third entry.
    EXPECT_EQ(object->GetComponents<engine::RectTransform>().size(), 1u);
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->Size(), glm::vec2(300, 50));
    EXPECT_EQ(object->GetComponent<engine::UiImage>()->GetFillOrigin(), engine::FillOrigin::Top);
    EXPECT_FALSE(object->GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
}

TEST_F(UiContent, BadValuesNameTheFieldThatIsWrong) {
    // One faulty component, with the location and a piece of the explanation that the error
    // message must contain.
    struct Case {
        const char* component;
        const char* path;
        const char* fragment;
    };
    // The path leads from the object to the faulty field, and the fragment shows what helps an
    // author fix it: the rejected word, the expected format, or an accepted name such as
    // middleCenter.
    const Case cases[] = {
        {R"({"type": "Image", "shape": "hexagon"})", "/components/0/shape", "unknown shape \"hexagon\""},
        {R"({"type": "Text", "colour": "#12345"})", "/components/0/colour", "#RRGGBB"},
        {R"({"type": "Text", "alignment": "centre"})", "/components/0/alignment", "middleCenter"},
        {R"({"type": "Toggle", "graphic": {"$ref": "Missing"}})", "/components/0/graphic", "Missing"},
        {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "/components/0/referenceResolution",
         "positive"},
        {R"({"type": "Button", "glow": true})", "/components/0/glow", "unknown field"},
    };
    for (const Case& c : cases) {
        // The faulty component is the only one in its object, so its index in the expected path is
        // 0 in each case.
        const Json node = Json::parse(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
        try {
            instantiator.InstantiateJson(node, {.parent = &canvas.GetTransform()}, "UI/Bad");
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.component << " was accepted";
        } catch (const engine::ResourceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
    // The objects were to be built under this canvas, so a half-built one that outlived its error
    // would show up here as a child.
    EXPECT_EQ(canvas.ChildCount(), 0u) << "nothing is left behind";
}

}  // namespace
