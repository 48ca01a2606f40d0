/*
 * Shows a message that closes itself after `lifetime`, and keeps the same text from being shown
 * twice. The later pop-up gives way: Prepare() destroys its own object when another one already
 * has the message.
 */
#include "framework/Ui/detail/InfoPopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "framework/Ui/detail/UiTweens.h"

namespace corvela {

std::string InfoPopUp::ShownText() const {
    auto label = text.lock();
    return label ? label->GetText() : std::string();
}

void InfoPopUp::Prepare() {
    const std::string& message = Options()->Text;
    auto& engineRef = GetGameObject().GetEngine();
    for (auto* other : engineRef.GetScenes().FindObjectsOfType<InfoPopUp>()) {
        // Pop-ups already on their way out do not count, so their text can be shown again.
        if (other == this || other->IsDestroyRequested() || other->GetGameObject().IsDestroyRequested())
            continue;
        if (other->ShownText() == message) {
            // Leaves before the label is set and the timer is started.
            engine::Object::Destroy(GetGameObject());
            return;
        }
    }
    if (auto label = text.lock()) label->SetText(message);
    std::weak_ptr<InfoPopUp> self = engine::WeakFrom(*this);
    detail::UiTweens::Of(engineRef)
        .DelayedCall(
            lifetime,
            [self] {
                if (auto popUp = self.lock()) popUp->Close();
            },
            true)
        .SetTarget(this);
}

void InfoPopUp::OnDestroy() {
    detail::UiTweens::KillByTarget(GetGameObject().GetEngine(), this);
}

}  // namespace corvela
