/*
 * Teaches the component registry how to build UI components from JSON content. Each registration
 * pairs a type name with field names, and each field has a small function that converts the JSON
 * value and hands it to a setter on the component. Enum names go through ReadEnum and the tables
 * below, colours through ColourFromJson, and links to other components through ReadReference with
 * the template's references. Fields shared by selectables or by graphics are added by two
 * templates, so those types accept the same names. Bad enum names and colours throw
 * std::invalid_argument with the accepted forms in the message.
 */
#include "engine/ui/UiComponents.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/Colour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ContentReader.h"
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

// Turns a JSON string into an enum value by searching `names` for an exact, case-sensitive match.
// `what` only labels the error messages. The tables are a handful of entries long, so a linear
// search is enough.
template <class E, size_t N>
E ReadEnum(const Json& value, const std::array<std::pair<std::string_view, E>, N>& names, const char* what) {
    std::string known;
    // Built before any check because both errors below quote it. For FillMethods it becomes
    // "horizontal", "vertical", "radial360": the first name gets only a quote in front, later ones
    // a comma as well.
    for (const auto& [name, e] : names) known += (known.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    // Testing the type before converting gives a number or null the message that lists the
    // accepted names.
    if (!ContentValue(value, "").IsString())
        throw std::invalid_argument(std::string("expected ") + what + " (" + known + ")");
    const auto text = RawJsonAs<std::string>(value);
    for (const auto& [name, e] : names) {
        if (name == text) return e;
    }
    throw std::invalid_argument("unknown " + std::string(what) + " \"" + text + "\"; expected one of " +
                                known);
}

// Value of one hex digit in either case, or -1 for any other character. 'b' gives 1 + 10 = 11.
// Callers have to test for -1 before using the result as a digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// These names are the content format: renaming one breaks templates that use it. The array size
// has to grow with a new entry, since surplus initialisers do not compile, while a size that is
// too large adds an entry with an empty name.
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
// One table serves every fill method, and the pairing is not checked here: "left" is accepted for
// a vertical fill too. UiImage gives special treatment only to Right with a horizontal fill and
// Top with a vertical one, on plain rectangles.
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
    // Takes the registration by reference, so the fields land on the caller's type and the caller
    // can go on adding its own. T needs the Selectable setters used here; Button, Toggle, Slider
    // and InputField go through this.
    type.Field("interactable",
               [](T& s, const Json& v, const TemplateReferences&) { s.SetInteractable(RawJsonAs<bool>(v)); })
        .Field("targetGraphic",
               [](T& s, const Json& v, const TemplateReferences& refs) {
                   // The target is looked up as a Graphic, the common base, so the reference may
                   // name an Image as well as a Text.
                   s.SetTargetGraphic(detail::ReadReference<Graphic>(ContentValue(v, ""), refs));
               })
        .Field("normalColour",
               [](T& s, const Json& v, const TemplateReferences&) {
                   // The colours are set as one block, so each of these fields copies the current
                   // block, changes its own member and writes the whole block back. That way they
                   // can come in any order: a fadeDuration read after normalColour carries the new
                   // normal colour along. Starting from a fresh ColourBlock would reset the other
                   // members.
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
                   c.fadeDuration = RawJsonAs<float>(v);
                   s.SetColours(c);
               })
        .Field("pressScale",
               [](T& s, const Json& v, const TemplateReferences&) { s.SetPressScale(RawJsonAs<float>(v)); });
}

/// Fields every graphic shares.
template <class T>
void AddGraphicFields(ComponentType<T>& type) {
    // Used for Image and Text, whose own fields are added after it. Colours take the string or
    // array form that ColourFromJson accepts.
    type.Field("colour",
               [](T& g, const Json& v, const TemplateReferences&) { g.SetColour(ColourFromJson(v)); })
        .Field("raycastTarget", [](T& g, const Json& v, const TemplateReferences&) {
            g.SetRaycastTarget(RawJsonAs<bool>(v));
        });
}

}  // namespace

// The setters work through the Button base, so the object `add` returns may be any subclass, but
// only fields known to Button can be set from content. Both arguments are moved into the registry.
void RegisterButtonVariant(ComponentRegistry& registry, std::string typeName,
                           std::function<Button&(GameObject&)> add) {
    auto variant = registry.Register<Button>(std::move(typeName), std::move(add));
    AddSelectableFields(variant);
}

// Accepts a hex string or an array of three or four numbers and throws for everything else. A
// string that fails the hex test throws at once and is never tried as another form.
glm::vec4 ColourFromJson(const Json& json) {
    const ContentValue value(json, "");
    if (value.IsString()) {
        const auto text = RawJsonAs<std::string>(json);
        // The lengths count the '#': 1 + 6 or 1 + 8 characters, so a short form such as "#FFF" is
        // refused. Length is tested first, so text[0] is read only when it exists.
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        std::uint32_t bits = 0;
        // Starting from `shaped` skips the loop for a string of the wrong shape, and the first bad
        // digit ends it.
        bool hex = shaped;
        for (size_t i = 1; hex && i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            hex = digit >= 0;
            // Each digit shifts the earlier ones up by four bits: "#FF8000" ends as 0xFF8000.
            // Eight digits fill the 32 bits exactly, so nothing overflows. A bad digit counts as 0
            // here only to avoid converting -1 to unsigned; the result is then discarded by the
            // throw below.
            bits = bits * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
        }
        if (!hex)
            throw std::invalid_argument("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text +
                                        "\"");
        if (text.size() == 7) return Rgb(bits);
        // With eight digits the alpha is the lowest byte. "#FF800080" gives colour bits 0xFF8000
        // and alpha 0x80, which is 128 / 255, about 0.502.
        return Rgb(bits >> 8, static_cast<float>(bits & 0xFFu) / 255.0f);
    }
    if (value.IsArray() && (value.Size() == 3 || value.Size() == 4)) {
        // Starting with ones makes a three-channel colour opaque, since the loop then leaves alpha
        // untouched.
        glm::vec4 colour{1.0f};
        for (size_t i = 0; i < value.Size(); ++i) {
            const ContentValue channelValue = value[i];
            // Tested before the conversion, so a string or null among the channels gets this
            // message.
            if (!channelValue.IsNumber()) throw std::invalid_argument("colour channels are numbers 0..1");
            const float channel = RawJsonAs<float>(channelValue.Json());
            // Written as a negated range test so that NaN, which fails every comparison, is
            // rejected too. Values are refused, not clamped: 255 in a channel is an error, which
            // catches colours written in bytes.
            if (!(channel >= 0.0f && channel <= 1.0f)) {
                throw std::invalid_argument("colour channels are 0..1, got " +
                                            RawJsonText(channelValue.Json()));
            }
            colour[static_cast<glm::length_t>(i)] = channel;
        }
        return colour;
    }
    // Reached by values that are neither string nor array, and by arrays of the wrong length such
    // as [1, 0].
    throw std::invalid_argument(
        "expected a colour \"#RRGGBB[AA]\" or [r, g, b(, a)] with channels 0..1, got " + RawJsonText(json));
}

void RegisterUiComponents(ComponentRegistry& registry) {
    // The field functions for all types below only convert and forward; range rules are left to
    // the component's setters.
    registry.Register<Canvas>("Canvas")
        .Field("sortOrder",
               [](Canvas& c, const Json& v, const TemplateReferences&) { c.SetSortOrder(RawJsonAs<int>(v)); })
        .Field("referenceResolution",
               [](Canvas& c, const Json& v, const TemplateReferences&) {
                   c.SetReferenceResolution(RawJsonAs<glm::vec2>(v));
               })
        .Field("matchWidthOrHeight", [](Canvas& c, const Json& v, const TemplateReferences&) {
            c.SetMatchWidthOrHeight(RawJsonAs<float>(v));
        });

    // A RectTransform entry fills the one an earlier component may have added already.
    registry
        .Register<RectTransform>("RectTransform",
                                 [](GameObject& o) -> RectTransform& {
                                     // Graphics add a RectTransform at Awake when theirs is
                                     // missing, so an Image listed earlier can leave one here.
                                     // Returning it puts the fields on the instance already in use
                                     // instead of on a second one.
                                     if (auto* existing = o.GetComponent<RectTransform>()) return *existing;
                                     return o.AddComponent<RectTransform>();
                                 })
        .Field("anchorMin", [](RectTransform& r, const Json& v,
                               const TemplateReferences&) { r.SetAnchorMin(RawJsonAs<glm::vec2>(v)); })
        .Field("anchorMax", [](RectTransform& r, const Json& v,
                               const TemplateReferences&) { r.SetAnchorMax(RawJsonAs<glm::vec2>(v)); })
        .Field("pivot", [](RectTransform& r, const Json& v,
                           const TemplateReferences&) { r.SetPivot(RawJsonAs<glm::vec2>(v)); })
        .Field("anchoredPosition",
               [](RectTransform& r, const Json& v, const TemplateReferences&) {
                   r.SetAnchoredPosition(RawJsonAs<glm::vec2>(v));
               })
        .Field("sizeDelta", [](RectTransform& r, const Json& v, const TemplateReferences&) {
            r.SetSizeDelta(RawJsonAs<glm::vec2>(v));
        });

    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", [](CanvasGroup& g, const Json& v,
                           const TemplateReferences&) { g.SetAlpha(RawJsonAs<float>(v)); })
        .Field("interactable", [](CanvasGroup& g, const Json& v,
                                  const TemplateReferences&) { g.SetInteractable(RawJsonAs<bool>(v)); })
        .Field("blocksRaycasts", [](CanvasGroup& g, const Json& v,
                                    const TemplateReferences&) { g.SetBlocksRaycasts(RawJsonAs<bool>(v)); })
        .Field("ignoreParentGroups", [](CanvasGroup& g, const Json& v, const TemplateReferences&) {
            g.SetIgnoreParentGroups(RawJsonAs<bool>(v));
        });

    // Kept in a variable so that the shared helper and the chain below add fields to the same
    // registration.
    auto image = registry.Register<UiImage>("Image");
    AddGraphicFields(image);
    // Out-of-range numbers are corrected by UiImage, not reported: a fillAmount of 1.5 becomes 1,
    // and a negative radius or softness becomes 0.
    image
        .Field("shape", [](UiImage& i, const Json& v,
                           const TemplateReferences&) { i.SetShape(ReadEnum(v, Shapes, "shape")); })
        .Field("radius",
               [](UiImage& i, const Json& v, const TemplateReferences&) { i.SetRadius(RawJsonAs<float>(v)); })
        .Field("softness", [](UiImage& i, const Json& v,
                              const TemplateReferences&) { i.SetSoftness(RawJsonAs<float>(v)); })
        .Field("fillAmount", [](UiImage& i, const Json& v,
                                const TemplateReferences&) { i.SetFillAmount(RawJsonAs<float>(v)); })
        .Field("fillMethod",
               [](UiImage& i, const Json& v, const TemplateReferences&) {
                   i.SetFillMethod(ReadEnum(v, FillMethods, "fill method"));
               })
        .Field("fillOrigin", [](UiImage& i, const Json& v, const TemplateReferences&) {
            i.SetFillOrigin(ReadEnum(v, FillOrigins, "fill origin"));
        });

    auto text = registry.Register<Text>("Text");
    AddGraphicFields(text);
    text.Field("text", [](Text& t, const Json& v,
                          const TemplateReferences&) { t.SetText(RawJsonAs<std::string>(v)); })
        .Field("fontSize",
               [](Text& t, const Json& v, const TemplateReferences&) { t.SetFontSize(RawJsonAs<float>(v)); })
        .Field("alignment",
               [](Text& t, const Json& v, const TemplateReferences&) {
                   // The label ends up in the error, so "left" here reports: unknown alignment
                   // "left"; expected one of "upperLeft", "upperCenter" and so on.
                   t.SetAlignment(ReadEnum(v, Alignments, "alignment"));
               })
        .Field("wrap",
               [](Text& t, const Json& v, const TemplateReferences&) { t.SetWrap(RawJsonAs<bool>(v)); })
        .Field("bold",
               [](Text& t, const Json& v, const TemplateReferences&) { t.SetBold(RawJsonAs<bool>(v)); });

    // Has the same fields as a type added by RegisterButtonVariant, so a field added to the shared
    // helper reaches both.
    auto button = registry.Register<Button>("Button");
    AddSelectableFields(button);

    // The group does not list its members in content; each toggle names its group through its own
    // "group" field.
    registry.Register<ToggleGroup>("ToggleGroup")
        .Field("allowSwitchOff", [](ToggleGroup& g, const Json& v, const TemplateReferences&) {
            g.SetAllowSwitchOff(RawJsonAs<bool>(v));
        });

    auto toggle = registry.Register<Toggle>("Toggle");
    AddSelectableFields(toggle);
    // The initial state is set without notification, so loading a template does not raise this
    // toggle's own onValueChanged. As Toggle documents, a group still switches its other members
    // off and notifies those.
    toggle
        .Field("isOn", [](Toggle& t, const Json& v,
                          const TemplateReferences&) { t.SetIsOnWithoutNotify(RawJsonAs<bool>(v)); })
        .Field("graphic",
               [](Toggle& t, const Json& v, const TemplateReferences& refs) {
                   t.SetGraphic(detail::ReadReference<Graphic>(ContentValue(v, ""), refs));
               })
        .Field("group", [](Toggle& t, const Json& v, const TemplateReferences& refs) {
            t.SetGroup(detail::ReadReference<ToggleGroup>(ContentValue(v, ""), refs));
        });

    auto slider = registry.Register<Slider>("Slider");
    AddSelectableFields(slider);
    // As with a toggle's isOn, the starting value goes through the quiet setter, so content sets
    // it without reporting a change.
    slider
        .Field("minValue", [](Slider& s, const Json& v,
                              const TemplateReferences&) { s.SetMinValue(RawJsonAs<float>(v)); })
        .Field("maxValue", [](Slider& s, const Json& v,
                              const TemplateReferences&) { s.SetMaxValue(RawJsonAs<float>(v)); })
        .Field("value", [](Slider& s, const Json& v,
                           const TemplateReferences&) { s.SetValueWithoutNotify(RawJsonAs<float>(v)); })
        .Field("wholeNumbers", [](Slider& s, const Json& v,
                                  const TemplateReferences&) { s.SetWholeNumbers(RawJsonAs<bool>(v)); })
        .Field("direction",
               [](Slider& s, const Json& v, const TemplateReferences&) {
                   s.SetDirection(ReadEnum(v, Directions, "direction"));
               })
        .Field("fillRect",
               [](Slider& s, const Json& v, const TemplateReferences& refs) {
                   // The fill and the handle are referenced by RectTransform, not by Graphic,
                   // unlike targetGraphic.
                   s.SetFillRect(detail::ReadReference<RectTransform>(ContentValue(v, ""), refs));
               })
        .Field("handleRect", [](Slider& s, const Json& v, const TemplateReferences& refs) {
            s.SetHandleRect(detail::ReadReference<RectTransform>(ContentValue(v, ""), refs));
        });

    auto input = registry.Register<InputField>("InputField");
    AddSelectableFields(input);
    input
        .Field("text", [](InputField& f, const Json& v,
                          const TemplateReferences&) { f.SetText(RawJsonAs<std::string>(v)); })
        .Field("characterLimit", [](InputField& f, const Json& v,
                                    const TemplateReferences&) { f.SetCharacterLimit(RawJsonAs<int>(v)); })
        .Field("textComponent",
               [](InputField& f, const Json& v, const TemplateReferences& refs) {
                   // This reference has to be a Text, while the placeholder below may be any
                   // Graphic, for example an Image.
                   f.SetTextComponent(detail::ReadReference<Text>(ContentValue(v, ""), refs));
               })
        .Field("placeholder", [](InputField& f, const Json& v, const TemplateReferences& refs) {
            f.SetPlaceholder(detail::ReadReference<Graphic>(ContentValue(v, ""), refs));
        });
}

}  // namespace engine
