#pragma once
// A headless world for window tests: engine, runner, tween service, a content folder holding a copy of the
// packaged UI templates and animators (tests add their own), the UI component registry, a container with
// the window builder, and a Local UI root. Pointer presses go through the EventSystem.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "framework/Ui/UiBuilder.h"
#include "framework/Ui/UiContent.h"
#include "tests/support/TestSupport.h"

namespace ui_test {

class UiWorld {
public:
    UiWorld() {
        corvela::UiBuilder::ClearCache();
        namespace fs = std::filesystem;
        for (const char* folder : {"UI", "Animators"})
            fs::copy(testing_support::ResourcesDir() / folder, content.Path() / folder,
                     fs::copy_options::recursive);
        resources = std::make_shared<engine::Resources>(content.Path());
        engine::RegisterUiComponents(registry);
        corvela::RegisterUiContent(registry);
        engine::RegisterAnimator(registry, *resources);
        instantiator = std::make_shared<engine::Instantiator>(*resources, registry);
        bus = std::make_shared<engine::SignalBus>();
    }
    ~UiWorld() { corvela::UiBuilder::ClearCache(); }

    /// Binds the container's services (after the test registered its own types), lets `install` add the
    /// test's own bindings, and creates the Local root.
    void Start(const std::function<void(engine::di::Container&)>& install = {}) {
        auto& c = *container;
        c.BindInstance(
            std::shared_ptr<engine::di::Container>(container.get(), [](engine::di::Container*) {}));
        c.BindInstance(bus);
        c.BindInstance(resources);
        c.BindInstance(instantiator);
        c.Bind<corvela::UiBuilder>().AsSingle();
        if (install) install(c);
        c.Complete();
        builder = c.Resolve<corvela::UiBuilder>();
        events = &engine::EventSystem::Get(engineInstance);
        root = Instantiate(nlohmann::ordered_json::parse(R"({
            "name": "LocalUi",
            "components": [{"type": "Canvas", "sortOrder": 10},
                           {"type": "UiRoot", "rootType": "Local", "windowsParent": {"$ref": "Windows"},
                            "popUpsParent": {"$ref": "PopUps"}, "back": "UI/Parts/Background"}],
            "children": [
                {"name": "Windows", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
                {"name": "PopUps", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}
            ]})"));
        runner.RunFrames(1);
    }

    /// Instantiates `json` with the container injecting its components.
    std::shared_ptr<engine::GameObject> Instantiate(const nlohmann::ordered_json& json) {
        engine::InstantiateDesc desc;
        desc.hook = [this](engine::GameObject& object) {
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, *container);
        };
        return instantiator->InstantiateJson(json, desc);
    }

    /// Writes UI/<name>.json: a 400 x 300 panel carrying the window component `name` and `extra` components.
    void WriteWindow(const std::string& name, const std::string& extra = "",
                     const std::string& windowFields = "") {
        std::ofstream(content.Path() / "UI" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "components": [
                {"type": "RectTransform", "sizeDelta": [400, 300]},
                {"type": "Image", "shape": "panel", "radius": 40},
                {"type": ")"
            << name << "\"" << windowFields << "}" << extra << "]}";
    }

    /// A full press and release at the centre of `object`'s rectangle (two frames).
    void Tap(engine::GameObject& object) {
        TapAt(object.GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }
    void TapAt(glm::vec2 screen) {
        events->InjectPointerDown(screen);
        runner.RunFrames(1);
        events->InjectPointerUp(screen);
        runner.RunFrames(1);
    }
    /// Runs frames covering `seconds` of virtual time.
    void RunSeconds(double seconds) { runner.RunFrames(static_cast<int>(seconds * 60.0) + 1); }

    testing_support::LogCapture log;
    testing_support::TempDir content;
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    std::unique_ptr<engine::TweenService> tweens = engine::TweenService::Install(engineInstance);
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<engine::Instantiator> instantiator;
    std::shared_ptr<engine::SignalBus> bus;
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<corvela::UiBuilder> builder;
    engine::EventSystem* events = nullptr;
    std::shared_ptr<engine::GameObject> root;
};

}  // namespace ui_test
