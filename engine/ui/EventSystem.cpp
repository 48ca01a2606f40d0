/*
 * Delivers queued pointer, text and key input to UI components during the engine's input phase.
 * The Inject methods only append to a queue; Process takes the whole queue, brings the layouts up
 * to date and sends pointer events through Handle, which casts against the drawn canvases and
 * calls the hover, press, drag and click callbacks. Text and keys go to the selected element.
 * State kept per pointer ties a Down to its later Moves and Up, and components are held weakly, so
 * one destroyed between two events is skipped. The canvas list kept here also sets the draw and
 * raycast order.
 */
#include "engine/ui/EventSystem.h"
#include "engine/core/LiveList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/common.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/Graphic.h"
#include "engine/ui/detail/UiTree.h"

namespace engine {

namespace {

IPointerHandler* AsPointerHandler(Component* component) {
    return component != nullptr ? dynamic_cast<IPointerHandler*>(component) : nullptr;
}

/// The component behind `weak` while it is not destroyed.
std::shared_ptr<Component> Live(const std::weak_ptr<Component>& weak) {
    auto c = weak.lock();
    return c && !c->IsDestroyed() ? c : nullptr;
}

/// The nearest enabled pointer handler on `graphic`'s object or above it, up to the canvas's object.
Component* FindHandler(const Graphic& graphic, const Canvas& canvas) {
    // The canvas's own object is still searched before the loop stops. A label inside a button
    // therefore resolves to the button, and a disabled handler is passed over in favour of one
    // further up.
    const GameObject* stop = &canvas.GetGameObject();
    for (const GameObject* o = &graphic.GetGameObject(); o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && AsPointerHandler(c.get()) != nullptr) return c.get();
        }
        if (o == stop) break;
    }
    return nullptr;
}

}  // namespace

// Systems already asked to be destroyed are passed over, so Get() can create a replacement while
// the old one is still going away.
EventSystem* EventSystem::Find(Engine& engine) {
    // Every layout, rectangle query and press asks for it: the awoken ones are listed, not searched for.
    for (EventSystem* system : LiveList<EventSystem>::All())
        if (LiveList<EventSystem>::IsOf(*system, engine) && !system->IsDestroyRequested()) return system;
    // One on an object that was never active has not woken yet.
    for (EventSystem* system : engine.GetScenes().FindObjectsOfType<EventSystem>(true)) {
        if (!system->IsDestroyRequested()) return system;
    }
    return nullptr;
}

void EventSystem::Awake() {
    LiveList<EventSystem>::Add(this);
}

void EventSystem::OnDestroy() {
    LiveList<EventSystem>::Remove(this);
}

EventSystem::~EventSystem() {
    // Covers an instance that dies without OnDestroy having run; the list holds raw pointers,
    // which would otherwise dangle.
    LiveList<EventSystem>::Remove(this);
}

// May create an object as a side effect; Find() is the call for merely looking.
EventSystem& EventSystem::Get(Engine& engine) {
    if (EventSystem* existing = Find(engine)) return *existing;
    auto object = GameObject::Create("EventSystem", engine.GetScenes().GetPersistentScene());
    return object->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    // Before every other input callback, so gameplay input of the same frame can ask about the UI.
    inputPhase = GetGameObject().GetEngine().GetLoop().Add(
        LoopPhase::Input, [this] { Process(); }, -100);
}

void EventSystem::OnDisable() {
    // The callback captures this, so its registration must be given up before the component goes
    // away.
    inputPhase.Reset();
}

void EventSystem::SetScreenSize(glm::vec2 pixels) {
    if (!(pixels.x > 0.0f && pixels.y > 0.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y))) {
        throw std::invalid_argument("EventSystem: the screen size must be positive, got " +
                                    std::to_string(pixels.x) + " x " + std::to_string(pixels.y));
    }
    // An unchanged size returns before the change mark, so reporting the same size every frame
    // does not throw away kept layouts.
    if (pixels == screenSize) return;
    screenSize = pixels;
    detail::UiTree::Changed(*this);
}

void EventSystem::SetSafeAreaInsets(ScreenInsets insets) {
    if (insets.top < 0 || insets.bottom < 0 || insets.left < 0 || insets.right < 0) {
        throw std::invalid_argument("EventSystem: safe-area insets must not be negative, got " +
                                    std::to_string(insets.top) + "," + std::to_string(insets.bottom) + "," +
                                    std::to_string(insets.left) + "," + std::to_string(insets.right));
    }
    safeAreaInsets = insets;
}

// The origin is the bottom-left corner, so the bottom inset sets the minimum y. On a 1080 x 1920
// screen with insets of 100 at the top and 50 at the bottom, the result starts at (0, 50) and
// measures 1080 x 1770. Insets larger than the screen give a zero size, not a negative one.
UiRect EventSystem::SafeArea() const {
    const glm::vec2 min(static_cast<float>(safeAreaInsets.left), static_cast<float>(safeAreaInsets.bottom));
    const glm::vec2 max(screenSize.x - static_cast<float>(safeAreaInsets.right),
                        screenSize.y - static_cast<float>(safeAreaInsets.top));
    const glm::vec2 clampedMin = glm::min(min, screenSize);
    return UiRect{clampedMin, glm::max(max - clampedMin, glm::vec2(0.0f))};
}

Font* EventSystem::GetFont() {
    // A failed load is remembered, so it is neither retried nor logged again on each call. Callers
    // get null until SetFont() supplies a font or clears the failure.
    if (!font && !fontFailed) {
        try {
            font = Font::LoadDefault();
        } catch (const std::exception& e) {
            fontFailed = true;
            Log::Warning(std::string("UI text cannot be measured: ") + e.what());
        }
    }
    return font.get();
}

void EventSystem::SetFont(std::shared_ptr<Font> value) {
    font = std::move(value);
    fontFailed = false;
}

void EventSystem::InjectPointerDown(glm::vec2 screen, std::int64_t pointerId) {
    queue.emplace_back(PointerInput{PointerAction::Down, screen, pointerId});
}

void EventSystem::InjectPointerMove(glm::vec2 screen, std::int64_t pointerId) {
    queue.emplace_back(PointerInput{PointerAction::Move, screen, pointerId});
}

void EventSystem::InjectPointerUp(glm::vec2 screen, std::int64_t pointerId) {
    queue.emplace_back(PointerInput{PointerAction::Up, screen, pointerId});
}

void EventSystem::InjectText(std::string text) {
    queue.emplace_back(std::move(text));
}

void EventSystem::InjectKey(UiKey key) {
    queue.emplace_back(key);
}

void EventSystem::Process() {
    pressTakenThisFrame = false;
    // The queue and the batch trade storage each frame, so queueing events allocates nothing once both
    // have grown (a nested call only goes without the kept storage).
    std::vector<QueuedEvent> batch;
    // After the swaps, batch holds this frame's events and queue holds the empty spare storage.
    // Events injected by a handler land in queue and wait for the next Process() call, so a
    // handler that injects input cannot make this loop endless.
    batch.swap(spareBatch);
    batch.clear();
    batch.swap(queue);
    struct Keep {
        std::vector<QueuedEvent>& batch;
        std::vector<QueuedEvent>& spare;
        // Runs on an exception as well, so the storage is handed back even when the layout below
        // throws.
        ~Keep() {
            batch.clear();
            spare.swap(batch);
        }
    } keep{batch, spareBatch};
    LayoutAll();
    for (const QueuedEvent& event : batch) {
        // One failing handler must not lose the events after it.
        try {
            if (const auto* pointer = std::get_if<PointerInput>(&event)) {
                LayoutAll();  // an earlier event's handler may have moved or opened something
                Handle(*pointer);
                continue;
            }
            // Read anew for each event, since an earlier handler may have moved the selection. A
            // selected element that has become inactive loses the selection, and the event is
            // dropped with it.
            Component* target = Selected();
            if (target != nullptr && !target->IsActiveAndEnabled()) {
                SetSelected(nullptr);
                target = nullptr;
            }
            auto* keyboard = target != nullptr ? dynamic_cast<IKeyboardHandler*>(target) : nullptr;
            if (keyboard == nullptr) continue;
            if (const auto* text = std::get_if<std::string>(&event)) {
                keyboard->OnTextInput(*text);
            } else {
                keyboard->OnKey(std::get<UiKey>(event));
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void EventSystem::Handle(const PointerInput& input) {
    // Must be asked before the lookup below, which creates a missing entry. A pointer seen for the
    // first time gets a zero delta; one that goes from (100, 200) to (110, 190) gets (10, -10).
    const bool known = pointers.contains(input.pointerId);
    PointerState& state = pointers[input.pointerId];
    PointerEventData data;
    data.pointerId = input.pointerId;
    data.position = input.position;
    data.delta = known ? input.position - state.position : glm::vec2(0.0f);
    data.pressPosition = state.pressPosition;
    state.position = input.position;

    const auto hit = Cast(input.position, nullptr);
    Component* handler = hit ? hit->handler : nullptr;
    const bool interactable = hit && hit->interactable;

    switch (input.action) {
        case PointerAction::Down: {
            if (state.down) {
                // A press whose release never came: end it without a click.
                if (auto previous = Live(state.press)) AsPointerHandler(previous.get())->OnPointerUp(data);
                state.press.reset();
            }
            state.down = true;
            state.hovering = true;
            state.pressPosition = input.position;
            data.pressPosition = input.position;
            // Any graphic that is hit takes the press, even one without a handler or with a
            // disabled control, so the press does not count as free for gameplay.
            state.pressOnUi = hit.has_value();
            if (state.pressOnUi) pressTakenThisFrame = true;
            UpdateHover(state, data, handler);
            const bool takesKeys =
                handler != nullptr && interactable && dynamic_cast<IKeyboardHandler*>(handler);
            // A press anywhere else passes null here, which is how pressing outside a text field
            // deselects it.
            SetSelected(takesKeys ? handler : nullptr);
            if (handler != nullptr && interactable) {
                // Stored before the callback runs. Later drags and the release go to this
                // component wherever the pointer is by then.
                state.press = WeakFrom(*handler);
                AsPointerHandler(handler)->OnPointerDown(data);
            } else {
                state.press.reset();
            }
            break;
        }
        case PointerAction::Move: {
            // While the pointer is down the flag is already set, so only a free move has to set
            // it.
            if (!state.down) state.hovering = true;
            UpdateHover(state, data, handler);
            if (state.down) {
                if (auto pressed = Live(state.press)) AsPointerHandler(pressed.get())->OnDrag(data);
            }
            break;
        }
        case PointerAction::Up: {
            UpdateHover(state, data, handler);
            if (state.down) {
                state.down = false;
                // The down flag is already cleared, so this keeps PressTakenByUi() true for the
                // rest of the frame in which the press ends.
                if (state.pressOnUi) pressTakenThisFrame = true;
                if (auto pressed = Live(state.press)) {
                    // Cleared before the callbacks; the local shared pointer keeps the component
                    // alive through both of them.
                    state.press.reset();
                    IPointerHandler* target = AsPointerHandler(pressed.get());
                    target->OnPointerUp(data);
                    // A click needs the release to land on the component that was pressed.
                    // Dragging off a button and letting go sends it OnPointerUp alone, while
                    // dragging back onto it first still clicks.
                    if (pressed.get() == handler && interactable) target->OnPointerClick(data);
                }
            }
            // A lifted finger is over nothing; a mouse hovers again with its next move.
            state.hovering = false;
            UpdateHover(state, data, nullptr);
            break;
        }
    }
}

void EventSystem::UpdateHover(PointerState& state, const PointerEventData& data, Component* handler) {
    auto current = Live(state.hover);
    if (current.get() == handler) return;
    // The new hover is stored before the callbacks, so code they call sees the finished state.
    // Exit comes before enter, and a component destroyed while hovered gets no exit.
    state.hover = handler != nullptr ? WeakFrom(*handler) : std::weak_ptr<Component>();
    if (current) AsPointerHandler(current.get())->OnPointerExit(data);
    if (handler != nullptr) AsPointerHandler(handler)->OnPointerEnter(data);
}

// Walks canvases and their nodes from last drawn to first, so the first hit is the topmost. With a
// null `all` it stops there; otherwise it collects every hit, topmost first, and returns the front
// one.
std::optional<UiRaycastHit> EventSystem::Cast(glm::vec2 screen, std::vector<UiRaycastHit>* all) {
    if (!UiRect{glm::vec2(0.0f), screenSize}.Contains(screen)) return std::nullopt;
    // Casts run for every pointer event and every over-the-UI question: they read the kept lists.
    CollectCanvases(castCanvases);
    for (auto canvas = castCanvases.rbegin(); canvas != castCanvases.rend(); ++canvas) {
        const std::vector<detail::UiNode>& nodes = detail::UiTree::Nodes(**canvas);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if (!node->graphic->RaycastTarget() || !node->blocksRaycasts) continue;
            if (!node->layoutRect.Contains(screen)) continue;
            UiRaycastHit hit;
            hit.graphic = node->graphic;
            hit.canvas = *canvas;
            // A graphic without a handler is still a hit: it hides whatever lies below it, with a
            // null handler and interactable false.
            hit.handler = FindHandler(*node->graphic, **canvas);
            hit.interactable = hit.handler != nullptr && AsPointerHandler(hit.handler)->IsInteractable();
            if (all == nullptr) return hit;
            all->push_back(hit);
        }
    }
    if (all == nullptr || all->empty()) return std::nullopt;
    return all->front();
}

std::optional<UiRaycastHit> EventSystem::Raycast(glm::vec2 screen) {
    LayoutAll();
    return Cast(screen, nullptr);
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(glm::vec2 screen) {
    LayoutAll();
    std::vector<UiRaycastHit> hits;
    Cast(screen, &hits);
    return hits;
}

bool EventSystem::IsPointerOverUi(glm::vec2 screen) {
    return Raycast(screen).has_value();
}

bool EventSystem::IsPointerOverUi() {
    LayoutAll();
    for (const auto& [id, state] : pointers) {
        // Uses each pointer's last known position. A lifted finger is neither down nor hovering,
        // so its old position no longer counts.
        if ((state.down || state.hovering) && Cast(state.position, nullptr)) return true;
    }
    return false;
}

bool EventSystem::PressTakenByUi() const {
    if (pressTakenThisFrame) return true;
    return std::any_of(pointers.begin(), pointers.end(),
                       [](const auto& entry) { return entry.second.down && entry.second.pressOnUi; });
}

bool EventSystem::PressTakenByUi(std::int64_t pointerId) const {
    const auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pressOnUi;
}

Component* EventSystem::Selected() const {
    auto c = Live(selected);
    return c.get();
}

void EventSystem::SetSelected(Component* element) {
    // An element that takes no keyboard input is treated as null, so passing one clears the
    // selection. This also keeps the stored selection castable to IKeyboardHandler, on which the
    // OnDeselect() call relies.
    auto* wanted = element != nullptr ? dynamic_cast<IKeyboardHandler*>(element) : nullptr;
    if (wanted == nullptr) element = nullptr;
    Component* current = Selected();
    if (current == element) return;
    // The new selection is in place before the callbacks, so one that selects again wins.
    selected = element != nullptr ? WeakFrom(*element) : std::weak_ptr<Component>();
    if (current != nullptr) dynamic_cast<IKeyboardHandler*>(current)->OnDeselect();
    // OnDeselect() may have selected something else; the check keeps this element from being told
    // it is selected when it is not.
    if (element != nullptr && Selected() == element) wanted->OnSelect();
}

void EventSystem::Register(Canvas& canvas) {
    // Removing first prevents a duplicate entry. The fresh sequence number then puts a canvas that
    // is enabled again after its equals in sort order.
    Unregister(canvas);
    canvas.enableSequence = nextSequence++;
    canvases.push_back(WeakFrom(canvas));
}

void EventSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases, [&canvas](const std::weak_ptr<Canvas>& weak) {
        auto c = weak.lock();
        // Entries whose canvas no longer exists are dropped along the way.
        return !c || c.get() == &canvas;
    });
    detail::UiTree::Changed(*this);
}

std::vector<Canvas*> EventSystem::Canvases() const {
    std::vector<Canvas*> drawn;
    CollectCanvases(drawn);
    return drawn;
}

void EventSystem::CollectCanvases(std::vector<Canvas*>& out) const {
    // Every layout, raycast and draw list asks: the list is kept until the UI changes.
    const std::uint64_t now = GetGameObject().GetEngine().UiChanges();
    if (drawnAt != now) {
        drawnCanvases.clear();
        for (const auto& weak : canvases) {
            auto c = weak.lock();
            if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && c->IsRootCanvas())
                drawnCanvases.push_back(c.get());
        }
        // Enable sequences are unique, so this order is total and an unstable sort (which needs no buffer)
        // keeps it.
        std::sort(drawnCanvases.begin(), drawnCanvases.end(), [](const Canvas* a, const Canvas* b) {
            // Canvases given as sort order and sequence (0, 5), (1, 2), (0, 3) end up as (0, 3),
            // (0, 5), (1, 2), with the last one on top.
            if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
            return a->EnableSequence() < b->EnableSequence();
        });
        drawnAt = now;
    }
    // Callers get a copy, so a rebuild of the kept list during their loop does not disturb them.
    out.assign(drawnCanvases.begin(), drawnCanvases.end());
}

void EventSystem::LayoutAll() {
    // Each nesting level has its own list, so a LayoutAll() reached from within a layout does not
    // overwrite the one the outer loop is walking. The lists stay allocated for later calls.
    if (layoutDepth == layoutLists.size()) layoutLists.emplace_back();
    std::vector<Canvas*>& drawn = layoutLists[layoutDepth];
    ++layoutDepth;
    struct Leave {
        std::size_t& depth;
        // Restores the depth on an exception too; otherwise later calls would keep using deeper
        // lists.
        ~Leave() { --depth; }
    } leave{layoutDepth};
    CollectCanvases(drawn);
    // The returned nodes are ignored; the call is made to bring the canvas's layout up to date.
    for (Canvas* canvas : drawn) detail::UiTree::Nodes(*canvas);
}

}  // namespace engine
