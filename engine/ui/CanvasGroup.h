#pragma once
// Alpha and interaction switches for a whole UI subtree. Groups multiply down the hierarchy: an
// element's alpha is the product of every enabled group on it and above it, and it is interactable or
// blocks raycasts only when all of them say so. A group with ignoreParentGroups starts the chain afresh
// (the groups above it no longer count). Main thread only.
#include "engine/core/Component.h"

namespace engine {

/// Fades and switches off interaction for everything on and below its object.
class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    /// Opacity 0..1 applied to the subtree (clamped); 1 at creation.
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    /// False makes every selectable of the subtree non-interactable (they still block raycasts).
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// False lets raycasts pass through every graphic of the subtree.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    /// True ignores the groups above this one.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    /// Combined values of the groups that apply to `object` (all 1/true when none does).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
