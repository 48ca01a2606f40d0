#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "engine/base/SameBits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/detail/UiTree.h"

namespace engine {

void RectTransform::Awake() {
    // Kept UI lists hold laid-out places: a move of this element, or of anything above it, outdates them.
    GetTransform().ReportMovesAsUiChanges();
    // Place the Transform at once, so code reading world positions right after instantiation sees the
    // laid-out place (parents awake first, so their layout is already there).
    UpdateLayout();
}

void RectTransform::MarkChanged() {
    dirty = true;
    detail::UiTree::Changed(*this);
}

void RectTransform::AbsorbTransform() const {
    if (!placed) return;
    const glm::vec3 local = GetTransform().LocalPosition();
    if (local.x == writtenLocal.x && local.y == writtenLocal.y) return;
    if (drivingCanvas != nullptr && drivingCanvas->IsRootCanvas()) return;  // the canvas owns its placement
    anchoredPosition = glm::vec2(local.x, local.y) - anchorReference;
    writtenLocal = {local.x, local.y};
}

// Setters that are given what they hold change nothing: panels that size themselves every frame must not
// outdate the kept lists of their canvas every frame.

void RectTransform::SetAnchorMin(glm::vec2 value) {
    if (SameBits(value, anchorMin)) return;
    AbsorbTransform();
    anchorMin = value;
    MarkChanged();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    if (SameBits(value, anchorMax)) return;
    AbsorbTransform();
    anchorMax = value;
    MarkChanged();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (SameBits(min, anchorMin) && SameBits(max, anchorMax)) return;
    AbsorbTransform();
    anchorMin = min;
    anchorMax = max;
    MarkChanged();
}

void RectTransform::SetPivot(glm::vec2 value) {
    if (SameBits(value, pivot)) return;
    AbsorbTransform();
    pivot = value;
    MarkChanged();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    AbsorbTransform();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    // The same value changes nothing here; a Transform moved away from it is put back below, which counts.
    if (!SameBits(value, anchoredPosition)) detail::UiTree::Changed(*this);
    anchoredPosition = value;
    if (!placed) return;
    // Keep the Transform in step now; a stale anchor reference is corrected by the next layout.
    const glm::vec2 desired = anchorReference + value;
    Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    if (local.x != desired.x || local.y != desired.y) transform.SetLocalPosition({desired, local.z});
    writtenLocal = desired;
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    if (SameBits(value, sizeDelta)) return;
    AbsorbTransform();
    sizeDelta = value;
    MarkChanged();
}

void RectTransform::SetSize(glm::vec2 wanted) {
    const RectTransform* parent = ResolveParent();
    if (parent != nullptr) parent->UpdateLayout();
    const glm::vec2 parentSize = parent != nullptr ? parent->size : glm::vec2(0.0f);
    SetSizeDelta(wanted - parentSize * (anchorMax - anchorMin));
}

glm::vec2 RectTransform::Size() const {
    UpdateLayout();
    return size;
}

UiRect RectTransform::Rect() const {
    UpdateLayout();
    return {-layoutPivot * size, size};
}

UiRect RectTransform::ScreenRect() const {
    UpdateLayout();
    return detail::UiTree::ScreenRectOf(*this, ScreenHeight());
}

UiRect RectTransform::CanvasRect() const {
    const UiRect screen = ScreenRect();
    const Canvas* canvas = RootCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const float height = ScreenHeight();
    // Screen pixels (top left, y down) back to canvas units from the bottom-left corner, y up.
    const glm::vec2 bottomLeft{screen.min.x, height - screen.min.y - screen.size.y};
    return {bottomLeft / scale, screen.size / scale};
}

glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screen) const {
    UpdateLayout();
    const glm::vec4 world{screen.x, ScreenHeight() - screen.y, GetTransform().WorldPosition().z, 1.0f};
    const glm::vec4 local = GetTransform().WorldToLocalMatrix() * world;
    return {local.x, local.y};
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->IsEnabled()) root = c;
    }
    return root;
}

float RectTransform::ScreenHeight() const {
    if (const Canvas* canvas = RootCanvas()) return canvas->ScreenSize().y;
    if (const EventSystem* events = EventSystem::Find(GetGameObject().GetEngine()))
        return events->ScreenSize().y;
    return Canvas::DefaultReferenceResolution.y;
}

const RectTransform* RectTransform::ResolveParent() const {
    const GameObject* parent = GetGameObject().Parent();
    if (parent == nullptr) {
        parentObject = nullptr;
        parentRect.reset();
        return nullptr;
    }
    if (parent == parentObject) {
        if (auto cached = parentRect.lock(); cached && !cached->IsDestroyed()) return cached.get();
    }
    parentObject = parent;
    RectTransform* found = parent->GetComponent<RectTransform>();
    parentRect = found != nullptr ? WeakFrom(*found) : std::weak_ptr<RectTransform>();
    return found;
}

void RectTransform::UpdateLayout() const {
    const RectTransform* parent = ResolveParent();
    if (parent != nullptr) parent->UpdateLayout();
    Refresh(parent);
}

void RectTransform::Refresh(const RectTransform* parent) const {
    if (drivingCanvas != nullptr && drivingCanvas->IsRootCanvas()) {
        // A root canvas sizes and places itself from the screen.
        const glm::vec2 oldSize = size;
        const glm::vec2 oldPivot = layoutPivot;
        drivingCanvas->DriveRoot(*this);
        if (size != oldSize || layoutPivot != oldPivot) ++revision;
        dirty = false;
        layoutParent = nullptr;
        placed = false;  // moves of a root canvas are never taken as anchored positions
        return;
    }
    AbsorbTransform();
    const std::uint64_t parentRevision = parent != nullptr ? parent->revision : 0;
    if (dirty || parent != layoutParent || parentRevision != layoutParentRevision) {
        const glm::vec2 parentSize = parent != nullptr ? parent->size : glm::vec2(0.0f);
        const glm::vec2 parentPivot = parent != nullptr ? parent->layoutPivot : glm::vec2(0.0f);
        const glm::vec2 newSize = glm::max(parentSize * (anchorMax - anchorMin) + sizeDelta, glm::vec2(0.0f));
        const glm::vec2 parentMin = -parentPivot * parentSize;
        anchorReference = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
        if (newSize != size || pivot != layoutPivot) {
            size = newSize;
            layoutPivot = pivot;
            ++revision;
        }
        dirty = false;
        layoutParent = parent;
        layoutParentRevision = parentRevision;
    }
    const glm::vec2 desired = anchorReference + anchoredPosition;
    Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    if (local.x != desired.x || local.y != desired.y) transform.SetLocalPosition({desired, local.z});
    writtenLocal = desired;
    placed = true;
}

}  // namespace engine
