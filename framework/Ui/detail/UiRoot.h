#pragma once
// A root of the user interface in a scene: where windows and pop-ups are placed, and the template of
// the background put behind windows that want one. Set up in the scene's content; UiBuilder picks the
// first root of the type a window asks for. Main thread only.
#include <memory>
#include <string>

#include "UiRootType.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/resources/Instantiator.h"

namespace engine {
class Transform;
}  // namespace engine

namespace corvela {

/// Parents of windows and pop-ups, and their background.
class UiRoot final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(engine::di::Optional(&UiRoot::instantiator)); }

    /// Parent of ordinary windows (content field "windowsParent"); the root's own object when unset.
    std::weak_ptr<engine::Transform> windowsParent;
    /// Parent of pop-ups (content field "popUpsParent"); the windows parent when unset.
    std::weak_ptr<engine::Transform> popUpsParent;
    /// Which windows this root takes (content field "rootType": "Global" or "Local", since "type" names
    /// the component there).
    UiRootType type = UiRootType::Local;
    /// Resource path of the background template (a UiBackground next to a Button and an Image).
    std::string back;

    engine::Transform& WindowsParent() const;
    engine::Transform& PopUpsParent() const;
    UiRootType Type() const { return type; }

    /// A new copy of the background template as the last child of `parent`, its local placement as
    /// authored; null (with an error log) when the root has no background template or cannot load it.
    std::shared_ptr<engine::GameObject> SpawnBackground(engine::Transform& parent);

    /// The instantiator backgrounds are made with, when the container did not give one.
    void UseInstantiator(std::shared_ptr<engine::Instantiator> value);
    bool HasInstantiator() const { return instantiator != nullptr; }

private:
    std::shared_ptr<engine::Instantiator> instantiator;
};

}  // namespace corvela
