#pragma once
// The engine facilities the modules are handed through the container: the run's audio system, haptics
// device and input system, and the preferences store.
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/di/Fwd.h"
#include "engine/haptics/IHaptics.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"

namespace app {

/// Hands one run's sound, haptics, input and preferences to a container.
class EngineServices {
public:
    /// Takes the AudioService and HapticsService installed on `engine` (throws std::logic_error when one is
    /// missing) and `input`; all must outlive this object. Opens the preferences file in `dataDir`, saved
    /// whenever the application pauses or quits.
    EngineServices(engine::Engine& engine, engine::InputSystem& input, const std::filesystem::path& dataDir);

    /// Binds the audio system, IHaptics, the input system and the preferences store as instances.
    void BindInto(engine::di::Container& container) const;

    engine::Preferences& Preferences() const { return *preferences; }

private:
    std::shared_ptr<engine::AudioSystem> audio;
    std::shared_ptr<engine::IHaptics> haptics;
    std::shared_ptr<engine::InputSystem> input;
    std::shared_ptr<engine::Preferences> preferences;
};

}  // namespace app
