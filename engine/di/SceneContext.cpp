/*
 * Builds one scene's container from named installers, then drives it from the engine loop. Run()
 * binds the scene, applies the listed installers in order, injects the components found in the
 * scene and completes the container before it subscribes the two per-frame ticks. Installers and
 * injectors live in process-wide tables, the second keyed by component type. OnDestroy() takes
 * things down in reverse, ticks first and the container last.
 */
#include "engine/di/SceneContext.h"

#include <map>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/ComponentInjectors.h"

namespace engine::di {

namespace {
std::map<std::string, SceneContext::Installer>& Installers() {
    static std::map<std::string, SceneContext::Installer> installers;
    return installers;
}
}  // namespace

void SceneContext::RegisterInstaller(const std::string& name, Installer installer) {
    Installers()[name] = std::move(installer);
}

void SceneContext::ClearInstallers() {
    Installers().clear();
}

void SceneContext::Run() {
    if (container) return;
    container = std::make_shared<Container>();
    Scene* scene = GetGameObject().GetScene();
    // The deleter does nothing because the container does not own the scene: dropping this pointer
    // must not destroy it.
    if (scene) container->BindInstance(std::shared_ptr<Scene>(scene, [](Scene*) {}));
    for (const auto& name : installers) {
        auto it = Installers().find(name);
        if (it == Installers().end())
            throw std::runtime_error("Scene context: no installer named \"" + name + "\"");
        it->second(*container);
    }
    if (scene) {
        // Injection may create objects in this scene (component bindings), so walk a copy of the roots.
        auto roots = scene->RootGameObjects();
        for (const auto& root : roots) ComponentInjectors::InjectHierarchy(*root, *container);
    }
    container->Complete();
    auto& loop = Engine::RequireCurrent("SceneContext").GetLoop();
    auto* raw = container.get();
    tick = loop.Add(LoopPhase::Update, [raw] { raw->Tick(); });
    lateTick = loop.Add(LoopPhase::LateUpdate, [raw] { raw->LateTick(); });
}

void SceneContext::OnDestroy() {
    // The tick callbacks hold a raw container pointer, so both subscriptions go before the
    // container is disposed.
    tick = {};
    lateTick = {};
    if (container) container->Dispose();
}

std::unordered_map<std::type_index, ComponentInjectors::Injector>& ComponentInjectors::Table() {
    static std::unordered_map<std::type_index, Injector> table;
    return table;
}

bool ComponentInjectors::InjectInto(Component& component, Container& container) {
    // typeid yields the dynamic type, so an injector registered for a base class is not found for
    // a derived component.
    auto it = Table().find(typeid(component));
    if (it == Table().end()) return false;
    it->second(component, container);
    return true;
}

void ComponentInjectors::InjectHierarchy(GameObject& root, Container& container) {
    for (const auto& component : root.Components()) InjectInto(*component, container);
    for (const auto& child : root.Children()) InjectHierarchy(*child, container);
}

}  // namespace engine::di
