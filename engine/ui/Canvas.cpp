/*
 * Sizes and places the root rectangle of a UI tree from the screen size, and keeps itself
 * registered with the engine's EventSystem while enabled. Enabling finds or creates that
 * EventSystem and stores a weak pointer to it, through which the screen size and the draw position
 * are read afterwards. DriveRoot turns the screen size and the blended scale into the rectangle's
 * size and the Transform's world values. The setters mark the UI tree as changed after storing a
 * value, because layouts are kept between frames.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiTree.h"

namespace engine {

void Canvas::Awake() {
    GetRectTransform().drivingCanvas = this;
}

void Canvas::OnEnable() {
    EventSystem& system = EventSystem::Get(GetGameObject().GetEngine());
    events = WeakFrom(system);
    system.Register(*this);
}

void Canvas::OnDisable() {
    if (auto system = events.lock()) system->Unregister(*this);
}

void Canvas::OnDestroy() {
    // Clears the back pointer only while it still names this canvas, so a claim made by another
    // canvas stays in place.
    if (auto r = rect.lock(); r && r->drivingCanvas == this) r->drivingCanvas = nullptr;
}

// Answers from the cached weak pointer and searches again once that rectangle is gone or
// destroyed. Although const, it may add a RectTransform to the object, and it claims the one it
// finds through drivingCanvas.
RectTransform& Canvas::GetRectTransform() const {
    if (auto r = rect.lock(); r && !r->IsDestroyed()) return *r;
    RectTransform* found = GetGameObject().GetComponent<RectTransform>();
    if (found == nullptr) found = &GetGameObject().AddComponent<RectTransform>();
    found->drivingCanvas = const_cast<Canvas*>(this);
    rect = WeakFrom(*found);
    return *found;
}

void Canvas::SetReferenceResolution(glm::vec2 value) {
    // The test is negated so that NaN, which fails both comparisons, is rejected too.
    // ScaleFactor() divides by these values.
    if (!(value.x > 0.0f && value.y > 0.0f && std::isfinite(value.x) && std::isfinite(value.y))) {
        throw std::invalid_argument("Canvas: the reference resolution must be positive, got " +
                                    std::to_string(value.x) + " x " + std::to_string(value.y));
    }
    referenceResolution = value;
    detail::UiTree::Changed(*this);
}

void Canvas::SetMatchWidthOrHeight(float value) {
    // NaN and infinities fall back to the even blend; clamping alone would let NaN through into
    // the scale.
    matchWidthOrHeight = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.5f;
    detail::UiTree::Changed(*this);
}

void Canvas::SetSortOrder(int value) {
    if (value == sortOrder) return;
    sortOrder = value;
    detail::UiTree::Changed(*this);
}

glm::vec2 Canvas::ScreenSize() const {
    if (auto system = events.lock()) return system->ScreenSize();
    if (const EventSystem* system = EventSystem::Find(GetGameObject().GetEngine()))
        return system->ScreenSize();
    return DefaultReferenceResolution;
}

float Canvas::ScaleFactor() const {
    // Blending the ratios in log space keeps the scale symmetric: a screen twice as wide and half as
    // tall as the reference scales by 1 at match 0.5.
    const glm::vec2 screen = ScreenSize();
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With the 1080 x 1920 reference, a 2160 x 1920 screen gives logs 1 and 0; at match 0.5 the
    // blend is 0.5 and the scale about 1.414.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject().Parent(); o != nullptr; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->IsEnabled()) return false;
    }
    return true;
}

int Canvas::RenderOrder() const {
    auto system = events.lock();
    // A disabled canvas still holds its EventSystem pointer, so its own state is checked as well.
    if (!system || !IsActiveAndEnabled()) return -1;
    const std::vector<Canvas*> drawn = system->Canvases();
    const auto it = std::find(drawn.begin(), drawn.end(), this);
    return it == drawn.end() ? -1 : static_cast<int>(it - drawn.begin());
}

void Canvas::UpdateLayout() {
    detail::UiTree::Nodes(*this);
}

glm::vec2 Canvas::ScreenToWorld(glm::vec2 screen) const {
    // The flip is its own inverse: on a screen 1920 pixels high, y 100 becomes 1820 and 1820
    // becomes 100.
    return {screen.x, ScreenSize().y - screen.y};
}

glm::vec2 Canvas::WorldToScreen(glm::vec2 world) const {
    return {world.x, ScreenSize().y - world.y};
}

void Canvas::DriveRoot(const RectTransform& root) const {
    const glm::vec2 screen = ScreenSize();
    const float scale = ScaleFactor();
    root.size = screen / scale;
    root.layoutPivot = glm::vec2(0.5f);
    root.anchorReference = glm::vec2(0.0f);
    // UI world space is screen pixels from the bottom-left corner: the canvas centre sits at the
    // screen's centre, scaled to pixels.
    Transform& transform = root.GetTransform();
    const glm::vec3 position{screen * 0.5f, 0.0f};
    const glm::vec3 scale3{scale, scale, scale};
    if (transform.Parent() == nullptr) {
        if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
        if (transform.LocalScale() != scale3) transform.SetLocalScale(scale3);
        if (transform.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        // Under a parent the world values come back through matrices: compare loosely, or the canvas
        // would rewrite (and dirty) its whole tree every frame.
        constexpr float tolerance = 1e-3f;
        if (!glm::all(glm::epsilonEqual(transform.WorldPosition(), position, tolerance)))
            transform.SetWorldPosition(position);
        if (!glm::all(glm::epsilonEqual(transform.WorldScale(), scale3, tolerance)))
            transform.SetWorldScale(scale3);
        // A quaternion and its negation are the same rotation, so the absolute dot product with
        // the identity is compared with 1.
        if (std::abs(std::abs(glm::dot(transform.WorldRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) -
                     1.0f) > 1e-6f)
            transform.SetWorldRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace engine
