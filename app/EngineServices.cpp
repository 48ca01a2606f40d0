/*
 * Wraps the engine's audio, haptics and input objects in shared pointers that don't own them,
 * creates the preferences store, which it does own, and binds all four into a container.
 */
#include "app/EngineServices.h"

#include "engine/audio/AudioService.h"
#include "engine/di/Container.h"
#include "engine/haptics/HapticsService.h"

namespace app {
namespace {

/// A container handle on an object the run owns elsewhere.
template <class T>
std::shared_ptr<T> Borrowed(T& object) {
    // The empty deleter keeps the last handle from destroying an object that belongs to someone
    // else; `object` must therefore outlive every copy.
    return std::shared_ptr<T>(&object, [](T*) {});
}

}  // namespace

EngineServices::EngineServices(engine::Engine& engine, engine::InputSystem& input,
                               const std::filesystem::path& dataDir)
    : audio(Borrowed(engine::AudioService::Require(engine, "the sound module").System())),
      haptics(Borrowed(engine::HapticsService::Require(engine, "the sound module").Haptics())),
      input(Borrowed(input)),
      preferences(std::make_shared<engine::Preferences>(engine::Preferences::FileIn(dataDir))) {
    preferences->SaveOnPauseAndQuit(engine.GetApplication());
}

void EngineServices::BindInto(engine::di::Container& container) const {
    container.BindInstance(audio);
    container.BindInstance(haptics);
    container.BindInstance(input);
    container.BindInstance(preferences);
}

}  // namespace app
