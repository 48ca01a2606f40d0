/*
 * Shows and hides the clouds by setting one boolean, `key`, on the Animator found in Awake();
 * without a live Animator both calls do nothing.
 */
#include "framework/Ui/detail/CloudsTransition.h"

#include "engine/core/GameObject.h"

namespace corvela {

void CloudsTransition::Awake() {
    if (auto* found = GetComponent<engine::Animator>()) animator = engine::WeakFrom(*found);
}

void CloudsTransition::Show() {
    if (auto a = animator.lock(); a && !a->IsDestroyed()) a->SetBool(key, true);
}

void CloudsTransition::Hide() {
    if (auto a = animator.lock(); a && !a->IsDestroyed()) a->SetBool(key, false);
}

}  // namespace corvela
