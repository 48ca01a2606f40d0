#pragma once
// The engine facilities the modules are handed through the container: sound, haptics, pointer input and
// the preferences store. They live as long as this object, which the executable keeps for the whole run.
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"
#include "engine/di/Container.h"
#include "engine/haptics/IHaptics.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"

namespace app {

/// One run's audio system, haptics, input system and preferences, advanced by `engine`'s frames.
class EngineServices {
public:
    /// Real devices unless `headless` (then the silent audio backend and logged haptics); the preferences
    /// file sits in `dataDir` and is saved whenever the application pauses or quits. `engine` must outlive
    /// this object.
    EngineServices(engine::Engine& engine, const std::filesystem::path& dataDir, bool headless);

    /// Binds the four services as instances.
    void BindInto(engine::di::Container& container) const;

    engine::AudioSystem& Audio() const { return *audio; }
    engine::Preferences& Preferences() const { return *preferences; }

private:
    std::shared_ptr<engine::AudioSystem> audio;
    std::shared_ptr<engine::IHaptics> haptics;
    std::shared_ptr<engine::InputSystem> input;
    std::shared_ptr<engine::Preferences> preferences;
    engine::Subscription frame;
};

}  // namespace app
