#include "engine/ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/Colour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonGlm.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/detail/InputField.h"
#include "engine/ui/detail/ToggleGroup.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

template <class E, size_t N>
E ReadEnum(const Json& value, const std::array<std::pair<std::string_view, E>, N>& names, const char* what) {
    std::string known;
    for (const auto& [name, e] : names) known += (known.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    if (!value.is_string()) throw std::invalid_argument(std::string("expected ") + what + " (" + known + ")");
    const auto text = value.get<std::string>();
    for (const auto& [name, e] : names) {
        if (name == text) return e;
    }
    throw std::invalid_argument("unknown " + std::string(what) + " \"" + text + "\"; expected one of " +
                                known);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::array<std::pair<std::string_view, ImageShape>, 5> Shapes{
    {{"rect", ImageShape::Rect},
     {"roundedRect", ImageShape::RoundedRect},
     {"circle", ImageShape::Circle},
     {"softShadow", ImageShape::SoftShadow},
     {"panel", ImageShape::Panel}}};
constexpr std::array<std::pair<std::string_view, FillMethod>, 3> FillMethods{
    {{"horizontal", FillMethod::Horizontal},
     {"vertical", FillMethod::Vertical},
     {"radial360", FillMethod::Radial360}}};
constexpr std::array<std::pair<std::string_view, FillOrigin>, 4> FillOrigins{{{"left", FillOrigin::Left},
                                                                              {"right", FillOrigin::Right},
                                                                              {"bottom", FillOrigin::Bottom},
                                                                              {"top", FillOrigin::Top}}};
constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> Alignments{
    {{"upperLeft", TextAnchor::UpperLeft},
     {"upperCenter", TextAnchor::UpperCenter},
     {"upperRight", TextAnchor::UpperRight},
     {"middleLeft", TextAnchor::MiddleLeft},
     {"middleCenter", TextAnchor::MiddleCenter},
     {"middleRight", TextAnchor::MiddleRight},
     {"lowerLeft", TextAnchor::LowerLeft},
     {"lowerCenter", TextAnchor::LowerCenter},
     {"lowerRight", TextAnchor::LowerRight}}};
constexpr std::array<std::pair<std::string_view, SliderDirection>, 4> Directions{
    {{"leftToRight", SliderDirection::LeftToRight},
     {"rightToLeft", SliderDirection::RightToLeft},
     {"bottomToTop", SliderDirection::BottomToTop},
     {"topToBottom", SliderDirection::TopToBottom}}};

/// Fields every selectable shares.
template <class T>
void AddSelectableFields(ComponentType<T>& type) {
    type.Field("interactable",
               [](T& s, const Json& v, const TemplateReferences&) { s.SetInteractable(v.get<bool>()); })
        .Field("targetGraphic",
               [](T& s, const Json& v, const TemplateReferences& refs) {
                   s.SetTargetGraphic(detail::ReadReference<Graphic>(ContentValue(v, ""), refs));
               })
        .Field("normalColour",
               [](T& s, const Json& v, const TemplateReferences&) {
                   ColourBlock c = s.Colours();
                   c.normal = ColourFromJson(v);
                   s.SetColours(c);
               })
        .Field("highlightedColour",
               [](T& s, const Json& v, const TemplateReferences&) {
                   ColourBlock c = s.Colours();
                   c.highlighted = ColourFromJson(v);
                   s.SetColours(c);
               })
        .Field("pressedColour",
               [](T& s, const Json& v, const TemplateReferences&) {
                   ColourBlock c = s.Colours();
                   c.pressed = ColourFromJson(v);
                   s.SetColours(c);
               })
        .Field("disabledColour",
               [](T& s, const Json& v, const TemplateReferences&) {
                   ColourBlock c = s.Colours();
                   c.disabled = ColourFromJson(v);
                   s.SetColours(c);
               })
        .Field("fadeDuration",
               [](T& s, const Json& v, const TemplateReferences&) {
                   ColourBlock c = s.Colours();
                   c.fadeDuration = v.get<float>();
                   s.SetColours(c);
               })
        .Field("pressScale",
               [](T& s, const Json& v, const TemplateReferences&) { s.SetPressScale(v.get<float>()); });
}

/// Fields every graphic shares.
template <class T>
void AddGraphicFields(ComponentType<T>& type) {
    type.Field("colour",
               [](T& g, const Json& v, const TemplateReferences&) { g.SetColour(ColourFromJson(v)); })
        .Field("raycastTarget",
               [](T& g, const Json& v, const TemplateReferences&) { g.SetRaycastTarget(v.get<bool>()); });
}

}  // namespace

void RegisterButtonVariant(ComponentRegistry& registry, std::string typeName,
                           std::function<Button&(GameObject&)> add) {
    auto variant = registry.Register<Button>(std::move(typeName), std::move(add));
    AddSelectableFields(variant);
}

glm::vec4 ColourFromJson(const Json& value) {
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        std::uint32_t bits = 0;
        bool hex = shaped;
        for (size_t i = 1; hex && i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            hex = digit >= 0;
            bits = bits * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
        }
        if (!hex)
            throw std::invalid_argument("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text +
                                        "\"");
        if (text.size() == 7) return Rgb(bits);
        return Rgb(bits >> 8, static_cast<float>(bits & 0xFFu) / 255.0f);
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        glm::vec4 colour{1.0f};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw std::invalid_argument("colour channels are numbers 0..1");
            const float channel = value[i].get<float>();
            if (!(channel >= 0.0f && channel <= 1.0f)) {
                throw std::invalid_argument("colour channels are 0..1, got " + value[i].dump());
            }
            colour[static_cast<glm::length_t>(i)] = channel;
        }
        return colour;
    }
    throw std::invalid_argument(
        "expected a colour \"#RRGGBB[AA]\" or [r, g, b(, a)] with channels 0..1, got " + value.dump());
}

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas")
        .Field("sortOrder",
               [](Canvas& c, const Json& v, const TemplateReferences&) { c.SetSortOrder(v.get<int>()); })
        .Field("referenceResolution",
               [](Canvas& c, const Json& v, const TemplateReferences&) {
                   c.SetReferenceResolution(v.get<glm::vec2>());
               })
        .Field("matchWidthOrHeight", [](Canvas& c, const Json& v, const TemplateReferences&) {
            c.SetMatchWidthOrHeight(v.get<float>());
        });

    // A RectTransform entry fills the one an earlier component may have added already.
    registry
        .Register<RectTransform>("RectTransform",
                                 [](GameObject& o) -> RectTransform& {
                                     if (auto* existing = o.GetComponent<RectTransform>()) return *existing;
                                     return o.AddComponent<RectTransform>();
                                 })
        .Field("anchorMin", [](RectTransform& r, const Json& v,
                               const TemplateReferences&) { r.SetAnchorMin(v.get<glm::vec2>()); })
        .Field("anchorMax", [](RectTransform& r, const Json& v,
                               const TemplateReferences&) { r.SetAnchorMax(v.get<glm::vec2>()); })
        .Field("pivot", [](RectTransform& r, const Json& v,
                           const TemplateReferences&) { r.SetPivot(v.get<glm::vec2>()); })
        .Field("anchoredPosition",
               [](RectTransform& r, const Json& v, const TemplateReferences&) {
                   r.SetAnchoredPosition(v.get<glm::vec2>());
               })
        .Field("sizeDelta", [](RectTransform& r, const Json& v, const TemplateReferences&) {
            r.SetSizeDelta(v.get<glm::vec2>());
        });

    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha",
               [](CanvasGroup& g, const Json& v, const TemplateReferences&) { g.SetAlpha(v.get<float>()); })
        .Field("interactable", [](CanvasGroup& g, const Json& v,
                                  const TemplateReferences&) { g.SetInteractable(v.get<bool>()); })
        .Field("blocksRaycasts", [](CanvasGroup& g, const Json& v,
                                    const TemplateReferences&) { g.SetBlocksRaycasts(v.get<bool>()); })
        .Field("ignoreParentGroups", [](CanvasGroup& g, const Json& v, const TemplateReferences&) {
            g.SetIgnoreParentGroups(v.get<bool>());
        });

    auto image = registry.Register<UiImage>("Image");
    AddGraphicFields(image);
    image
        .Field("shape", [](UiImage& i, const Json& v,
                           const TemplateReferences&) { i.SetShape(ReadEnum(v, Shapes, "shape")); })
        .Field("radius",
               [](UiImage& i, const Json& v, const TemplateReferences&) { i.SetRadius(v.get<float>()); })
        .Field("softness",
               [](UiImage& i, const Json& v, const TemplateReferences&) { i.SetSoftness(v.get<float>()); })
        .Field("fillAmount",
               [](UiImage& i, const Json& v, const TemplateReferences&) { i.SetFillAmount(v.get<float>()); })
        .Field("fillMethod",
               [](UiImage& i, const Json& v, const TemplateReferences&) {
                   i.SetFillMethod(ReadEnum(v, FillMethods, "fill method"));
               })
        .Field("fillOrigin", [](UiImage& i, const Json& v, const TemplateReferences&) {
            i.SetFillOrigin(ReadEnum(v, FillOrigins, "fill origin"));
        });

    auto text = registry.Register<Text>("Text");
    AddGraphicFields(text);
    text.Field("text",
               [](Text& t, const Json& v, const TemplateReferences&) { t.SetText(v.get<std::string>()); })
        .Field("fontSize",
               [](Text& t, const Json& v, const TemplateReferences&) { t.SetFontSize(v.get<float>()); })
        .Field("alignment",
               [](Text& t, const Json& v, const TemplateReferences&) {
                   t.SetAlignment(ReadEnum(v, Alignments, "alignment"));
               })
        .Field("wrap", [](Text& t, const Json& v, const TemplateReferences&) { t.SetWrap(v.get<bool>()); })
        .Field("bold", [](Text& t, const Json& v, const TemplateReferences&) { t.SetBold(v.get<bool>()); });

    auto button = registry.Register<Button>("Button");
    AddSelectableFields(button);

    registry.Register<ToggleGroup>("ToggleGroup")
        .Field("allowSwitchOff", [](ToggleGroup& g, const Json& v, const TemplateReferences&) {
            g.SetAllowSwitchOff(v.get<bool>());
        });

    auto toggle = registry.Register<Toggle>("Toggle");
    AddSelectableFields(toggle);
    toggle
        .Field("isOn", [](Toggle& t, const Json& v,
                          const TemplateReferences&) { t.SetIsOnWithoutNotify(v.get<bool>()); })
        .Field("graphic",
               [](Toggle& t, const Json& v, const TemplateReferences& refs) {
                   t.SetGraphic(detail::ReadReference<Graphic>(ContentValue(v, ""), refs));
               })
        .Field("group", [](Toggle& t, const Json& v, const TemplateReferences& refs) {
            t.SetGroup(detail::ReadReference<ToggleGroup>(ContentValue(v, ""), refs));
        });

    auto slider = registry.Register<Slider>("Slider");
    AddSelectableFields(slider);
    slider
        .Field("minValue",
               [](Slider& s, const Json& v, const TemplateReferences&) { s.SetMinValue(v.get<float>()); })
        .Field("maxValue",
               [](Slider& s, const Json& v, const TemplateReferences&) { s.SetMaxValue(v.get<float>()); })
        .Field("value", [](Slider& s, const Json& v,
                           const TemplateReferences&) { s.SetValueWithoutNotify(v.get<float>()); })
        .Field("wholeNumbers",
               [](Slider& s, const Json& v, const TemplateReferences&) { s.SetWholeNumbers(v.get<bool>()); })
        .Field("direction",
               [](Slider& s, const Json& v, const TemplateReferences&) {
                   s.SetDirection(ReadEnum(v, Directions, "direction"));
               })
        .Field("fillRect",
               [](Slider& s, const Json& v, const TemplateReferences& refs) {
                   s.SetFillRect(detail::ReadReference<RectTransform>(ContentValue(v, ""), refs));
               })
        .Field("handleRect", [](Slider& s, const Json& v, const TemplateReferences& refs) {
            s.SetHandleRect(detail::ReadReference<RectTransform>(ContentValue(v, ""), refs));
        });

    auto input = registry.Register<InputField>("InputField");
    AddSelectableFields(input);
    input
        .Field("text", [](InputField& f, const Json& v,
                          const TemplateReferences&) { f.SetText(v.get<std::string>()); })
        .Field("characterLimit", [](InputField& f, const Json& v,
                                    const TemplateReferences&) { f.SetCharacterLimit(v.get<int>()); })
        .Field("textComponent",
               [](InputField& f, const Json& v, const TemplateReferences& refs) {
                   f.SetTextComponent(detail::ReadReference<Text>(ContentValue(v, ""), refs));
               })
        .Field("placeholder", [](InputField& f, const Json& v, const TemplateReferences& refs) {
            f.SetPlaceholder(detail::ReadReference<Graphic>(ContentValue(v, ""), refs));
        });
}

}  // namespace engine
