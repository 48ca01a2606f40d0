#pragma once
// The engine's UI hub, one per Engine on an object "EventSystem" of the persistent scene (created by
// Get on first use, normally when the first canvas is enabled). It holds the screen size and the text
// font the canvases use, knows every enabled canvas, and turns pointer and keyboard events into widget
// events.
//
// Pointer positions are screen pixels, origin top left, y down (as window input events and the renderer
// count). Injected events queue up and are handled in order by Process(), which the Input phase of the
// frame runs first of all (order -100) while the EventSystem is enabled; tests and tools may call it.
//
// Hit rule: a raycast walks the canvases from the highest sort order down and, inside a canvas, the
// graphics from the last drawn (topmost) down, skipping graphics whose raycastTarget is off and those
// under a canvas group with blocksRaycasts off. The first graphic under the pointer is the hit, and it
// blocks everything below it. The press goes to the nearest enabled IPointerHandler on the hit graphic's
// object or above it, and only when that handler is interactable: a non-interactable button whose
// graphic is a raycast target swallows the press and does nothing (as Unity does). A click is delivered
// on release when the release hits the same handler the press went to.
//
// IsPointerOverUi / PressTakenByUi let gameplay ignore presses that landed on the UI. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "detail/IKeyboardHandler.h"
#include "detail/UiTree.h"
#include "engine/base/ScreenInsets.h"
#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Engine;
class Font;
class Graphic;

/// One graphic under a raycast point.
struct UiRaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// The component that takes presses on the graphic (nearest IPointerHandler at or above it), or null.
    Component* handler = nullptr;
    /// True when `handler` is set and interactable.
    bool interactable = false;
};

/// Screen, canvases and input routing of one engine's UI.
class EventSystem final : public Component {
public:
    EventSystem() = default;
    ~EventSystem() override;

    /// The engine's EventSystem, created in its persistent scene when there is none.
    static EventSystem& Get(Engine& engine);
    /// The engine's EventSystem, or nullptr (inactive ones included).
    static EventSystem* Find(Engine& engine);

    /// Screen size in pixels; the reference resolution until the runner sets it.
    glm::vec2 ScreenSize() const { return screenSize; }
    /// Throws std::invalid_argument unless both sides are positive and finite.
    void SetScreenSize(glm::vec2 pixels);
    /// The screen's edges the device covers, pixels; none until the runner reports some.
    ScreenInsets SafeAreaInsets() const { return safeAreaInsets; }
    /// Throws std::invalid_argument for a negative inset.
    void SetSafeAreaInsets(ScreenInsets insets);
    /// The safe area in pixels from the screen's bottom-left corner, y up: the screen without its insets
    /// (empty when the insets cover it all).
    UiRect SafeArea() const;
    /// The font text labels measure with; the default font is loaded on first use. Null (with one
    /// warning) when it cannot be loaded.
    Font* GetFont();
    void SetFont(std::shared_ptr<Font> value);

    /// Queue a pointer event (pixels, origin top left) for the next Process().
    void InjectPointerDown(glm::vec2 screen, std::int64_t pointerId = 0);
    void InjectPointerMove(glm::vec2 screen, std::int64_t pointerId = 0);
    void InjectPointerUp(glm::vec2 screen, std::int64_t pointerId = 0);
    /// Queue typed UTF-8 text / an editing key for the selected element.
    void InjectText(std::string text);
    void InjectKey(UiKey key);
    /// Lays out the canvases and handles the queued events in order; clears the per-frame flags first.
    void Process();

    /// The topmost blocking graphic at `screen`, or nothing.
    std::optional<UiRaycastHit> Raycast(glm::vec2 screen);
    /// Every blocking graphic at `screen`, topmost first.
    std::vector<UiRaycastHit> RaycastAll(glm::vec2 screen);
    /// True when the last known position of any pointer is over a blocking graphic.
    bool IsPointerOverUi();
    /// True when `screen` is over a blocking graphic.
    bool IsPointerOverUi(glm::vec2 screen);
    /// True when the last Process() handled a press, or the release of a press, that landed on the UI,
    /// or such a press is still held: gameplay should ignore that gesture.
    bool PressTakenByUi() const;
    /// True when the current (or last) press of `pointerId` began on the UI.
    bool PressTakenByUi(std::int64_t pointerId) const;

    /// The element that receives keyboard input, or nullptr.
    Component* Selected() const;
    /// Selects `element` (an IKeyboardHandler; anything else selects nothing), deselecting the previous one.
    void SetSelected(Component* element);

    /// The enabled root canvases in draw order (lowest sort order first).
    std::vector<Canvas*> Canvases() const;
    /// Canvases() into `out` (cleared first): a caller that keeps its vector lists them without allocating.
    void CollectCanvases(std::vector<Canvas*>& out) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    struct PointerState {
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        bool down = false;
        bool hovering = false;  // over the screen without a press (a mouse)
        bool pressOnUi = false;
        std::weak_ptr<Component> press;
        std::weak_ptr<Component> hover;
    };
    enum class PointerAction : std::uint8_t { Down, Move, Up };
    struct PointerInput {
        PointerAction action;
        glm::vec2 position;
        std::int64_t pointerId;
    };
    using QueuedEvent = std::variant<PointerInput, std::string, UiKey>;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void LayoutAll();
    void Handle(const PointerInput& input);
    void UpdateHover(PointerState& state, const PointerEventData& data, Component* handler);
    /// The topmost hit under `screen`; with `all`, every hit is appended to it, topmost first.
    std::optional<UiRaycastHit> Cast(glm::vec2 screen, std::vector<UiRaycastHit>* all);

    glm::vec2 screenSize{1080.0f, 1920.0f};
    ScreenInsets safeAreaInsets;
    std::shared_ptr<Font> font;
    bool fontFailed = false;
    std::vector<std::weak_ptr<Canvas>> canvases;
    // The canvas lists of the layout walks in progress, one per nesting level (a layout may run handlers
    // that lay out again), kept so that each frame's walk reuses them.
    std::deque<std::vector<Canvas*>> layoutLists;
    std::size_t layoutDepth = 0;
    std::vector<Canvas*> castCanvases;
    // The drawn canvases as of the engine's UiChanges() `drawnAt`.
    mutable std::vector<Canvas*> drawnCanvases;
    mutable std::uint64_t drawnAt = ~std::uint64_t{0};
    std::uint64_t nextSequence = 1;
    std::vector<QueuedEvent> queue;
    std::vector<QueuedEvent> spareBatch;
    std::map<std::int64_t, PointerState> pointers;
    bool pressTakenThisFrame = false;
    std::weak_ptr<Component> selected;
    Subscription inputPhase;
};

}  // namespace engine
