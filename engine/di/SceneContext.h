#pragma once
// A scene's container: when Run() is called it runs the scene's installers, injects the scene's
// components, completes the container and ticks its services every frame. Installers are named in the
// scene's content and registered by the program at start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace engine::di {

class SceneContext : public Component {
public:
    using Installer = std::function<void(Container&)>;

    /// Makes `installer` available under `name` to every scene context (process-wide).
    static void RegisterInstaller(const std::string& name, Installer installer);
    static void ClearInstallers();

    /// Names of the installers this context runs, in order (from content).
    std::vector<std::string> installers;

    /// Builds the container once: installers, scene injection, completion, per-frame ticks.
    void Run();
    bool HasRun() const { return container != nullptr; }
    /// The container (null before Run()).
    const std::shared_ptr<Container>& GetContainer() const { return container; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Container> container;
    Subscription tick;
    Subscription lateTick;
};

}  // namespace engine::di
