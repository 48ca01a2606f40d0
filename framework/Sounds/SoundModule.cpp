/*
 * Binds the sound services into the container and builds their view from a template.
 * InstallBindings binds the vibrations, the sounds, the view and the settings asset as single
 * instances, then declares the settings signal. CreateView makes the view: it instantiates the
 * template, lets the hook inject the components, and returns the SoundsView found at the root.
 */
#include "framework/Sounds/SoundModule.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/resources/Instantiator.h"
#include "engine/signals/SignalBus.h"
#include "framework/Core/FromResourceSettings.h"
#include "framework/Sounds/Sounds.h"
#include "framework/Sounds/detail/SettingsChanged.h"
#include "framework/Sounds/detail/SoundSettings.h"
#include "framework/Sounds/detail/SoundsView.h"
#include "framework/Sounds/detail/Vibrations.h"

namespace corvela {
namespace {

std::shared_ptr<SoundsView> CreateView(engine::di::Container& c) {
    auto instantiator = c.Resolve<engine::Instantiator>();
    engine::InstantiateDesc desc;
    auto scene = c.TryResolve<engine::Scene>();
    // The local shared pointer keeps the scene alive during the Instantiate call; without a bound
    // scene the field is null.
    desc.scene = scene.get();
    // Filled from this container whatever context instantiates templates elsewhere.
    desc.hook = [&c](engine::GameObject& object) {
        for (const auto& component : object.Components())
            engine::di::ComponentInjectors::InjectInto(*component, c);
    };
    auto object = instantiator->Instantiate(SoundModule::ViewTemplate, desc);
    auto* view = object->GetComponent<SoundsView>();
    // The half-made object is destroyed before the throw, so a wrong template leaves no stray copy
    // behind.
    if (view == nullptr) {
        engine::Object::DestroyImmediate(*object);
        throw std::logic_error(std::string("The template \"") + SoundModule::ViewTemplate +
                               "\" has no SoundsView at its root");
    }
    return engine::SharedFrom(*view);
}

}  // namespace

void SoundModule::InstallBindings() {
    auto& c = *Container;
    c.BindInterfacesTo<Vibrations>().AsSingle();
    c.BindInterfacesTo<Sounds>().AsSingle();
    c.Bind<SoundsView>().FromMethod<SoundsView>(&CreateView).AsSingle();
    FromResourceSettings<SoundSettings>(c);
    // The bus is resolved during installation, so it must already be bound when this runs.
    c.Resolve<engine::SignalBus>()->DeclareSignal<SettingsChanged>();
}

}  // namespace corvela
