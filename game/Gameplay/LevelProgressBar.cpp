/*
 * Shows one check mark per character of the current level and fills as many as are awake. Marks
 * are created in Awake from the level view, so that view must have been found by then. Each
 * awakened or asleep signal recomputes the whole row from the view's count, and the level's end
 * destroys the marks.
 */
#include "game/Gameplay/detail/LevelProgressBar.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

// The marks are held weakly, so those already gone or about to be destroyed are left out and
// callers get only usable pointers.
std::vector<CheckMark*> LevelProgressBar::CheckMarks() const {
    std::vector<CheckMark*> out;
    for (const auto& weak : checkMarks)
        if (auto mark = weak.lock(); mark && !mark->IsDestroyRequested()) out.push_back(mark.get());
    return out;
}

void LevelProgressBar::Awake() {
    if (!signalBus || !levelViewProvider || !instantiator)
        throw std::logic_error("LevelProgressBar was not injected: register it with the component injectors");
    CreateMarks();
    levelEnding = signalBus->SubscribeScoped<LevelEnding>([this](const LevelEnding&) { ClearMarks(); });
    characterAwakened =
        signalBus->SubscribeScoped<CharacterAwakened>([this](const CharacterAwakened&) { UpdateMarks(); });
    characterFallAsleep = signalBus->SubscribeScoped<CharacterFallAsleep>(
        [this](const CharacterFallAsleep&) { UpdateMarks(); });
}

void LevelProgressBar::OnDestroy() {
    // The handlers capture this, so the subscriptions are dropped before the component goes away.
    levelEnding.Reset();
    characterAwakened.Reset();
    characterFallAsleep.Reset();
}

void LevelProgressBar::CreateMarks() {
    const auto* view = levelViewProvider->GetDrowselLevelView();
    const size_t count = view ? view->Characters.size() : 0;
    auto* parent = checkMarksParent ? checkMarksParent : &GetTransform();
    for (size_t id = 0; id < count; ++id) {
        auto object = instantiator->Instantiate(checkMarkPrefab, parent);
        auto* mark = object->GetComponent<CheckMark>();
        if (!mark) {
            engine::Object::Destroy(*object);
            throw std::invalid_argument("Check mark template " + checkMarkPrefab +
                                        " has no CheckMark on its root");
        }
        if (auto* rect = object->GetComponent<engine::RectTransform>()) {
            // Centres the row on the parent: with three marks and a spacing of 40, the offsets are
            // -40, 0 and 40. An empty level never enters the loop, so count - 1 cannot wrap
            // around.
            const float offset = (static_cast<float>(id) - static_cast<float>(count - 1) * 0.5f) * spacing;
            rect->SetAnchoredPosition({offset, 0.0f});
        }
        mark->Id = static_cast<int>(id);
        mark->Undone();
        checkMarks.push_back(engine::WeakFrom(*mark));
    }
}

void LevelProgressBar::UpdateMarks() {
    const auto* view = levelViewProvider->GetDrowselLevelView();
    const int awake = view ? view->AwakeCharacters() : 0;
    const auto marks = CheckMarks();
    // Every mark is cleared first, so a character falling asleep lowers the count as reliably as
    // an awakening raises it.
    for (auto* mark : marks) mark->Undone();
    for (int i = 0; i < awake; ++i) {
        for (auto* mark : marks) {
            // Marks fill from Id 0 upwards, whichever character woke. An awake count above the
            // number of marks finds no match and changes nothing.
            if (mark->Id != i) continue;
            mark->Done();
            break;
        }
    }
}

void LevelProgressBar::ClearMarks() {
    for (auto it = checkMarks.rbegin(); it != checkMarks.rend(); ++it)
        if (auto mark = it->lock(); mark && !mark->GetGameObject().IsDestroyRequested())
            engine::Object::Destroy(mark->GetGameObject());
    checkMarks.clear();
}

}  // namespace game
