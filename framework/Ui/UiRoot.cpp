/*
 * Answers where windows and pop-ups are attached under a root and creates the background placed
 * behind a window. Missing parents fall back to another transform, and a failed background is
 * logged and returned as null, so callers must expect null.
 */
#include "framework/Ui/detail/UiRoot.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Instantiator.h"

namespace corvela {

std::string_view UiRootTypeName(UiRootType type) {
    switch (type) {
        case UiRootType::Global:
            return "Global";
        case UiRootType::Local:
            return "Local";
    }
    // The returned view needs storage that outlives the call. The next unnamed value on the same
    // thread overwrites it, so copy the text to keep it.
    static thread_local std::string number;
    number = std::to_string(static_cast<std::int32_t>(type));
    return number;
}

engine::Transform& UiRoot::WindowsParent() const {
    auto parent = windowsParent.lock();
    return parent && !parent->IsDestroyed() ? *parent : GetTransform();
}

// Falls back in two steps: the windows parent, then the root's own transform.
engine::Transform& UiRoot::PopUpsParent() const {
    auto parent = popUpsParent.lock();
    return parent && !parent->IsDestroyed() ? *parent : WindowsParent();
}

void UiRoot::UseInstantiator(std::shared_ptr<engine::Instantiator> value) {
    instantiator = std::move(value);
}

std::shared_ptr<engine::GameObject> UiRoot::SpawnBackground(engine::Transform& parent) {
    if (back.empty() || !instantiator) {
        engine::Log::ErrorF("UiRoot {0} has no background template to put behind a window",
                            GetGameObject().Name());
        return nullptr;
    }
    // A broken template costs only the background: the exception is logged and does not reach the
    // caller.
    try {
        return instantiator->Instantiate(back, &parent);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return nullptr;
    }
}

}  // namespace corvela
