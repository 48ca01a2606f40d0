#include "game/Gameplay/detail/CheckMark.h"

#include "engine/tween/TweenService.h"
#include "engine/tween/TweenShortcuts.h"

namespace game {

void CheckMark::Done() {
    isDone = true;
    if (DoneIcon) DoneIcon->SetActive(true);
    if (UndoneIcon) UndoneIcon->SetActive(false);
}

void CheckMark::Undone() {
    isDone = false;
    if (DoneIcon) DoneIcon->SetActive(false);
    if (UndoneIcon) UndoneIcon->SetActive(true);
}

void CheckMark::LateUpdate() {
    if (isDone && !wasDone) Pop();
    wasDone = isDone;
}

void CheckMark::Pop() {
    if (!DoneIcon || !engine::TweenService::Of(GetGameObject().GetEngine())) return;
    auto& icon = DoneIcon->GetTransform();
    engine::DOKill(*DoneIcon);
    // Grows out of the empty circle and overshoots a little: the fill reads as a pop.
    icon.SetLocalScale(glm::vec3(popFrom));
    engine::DOScale(icon, 1.0f, popDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace game
