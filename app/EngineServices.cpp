#include "app/EngineServices.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/haptics/LogHaptics.h"
#include "engine/haptics/SdlRumbleHaptics.h"

namespace app {

EngineServices::EngineServices(engine::Engine& engine, const std::filesystem::path& dataDir, bool headless) {
    std::unique_ptr<engine::IAudioBackend> backend;
    if (headless) {
        backend = std::make_unique<engine::NullAudioBackend>();
        haptics = std::make_shared<engine::LogHaptics>();
    } else {
        backend = std::make_unique<engine::SdlMixerBackend>();
        haptics = std::make_shared<engine::SdlRumbleHaptics>();
    }
    audio = std::make_shared<engine::AudioSystem>(std::move(backend));
    input = std::make_shared<engine::InputSystem>(engine);
    preferences = std::make_shared<engine::Preferences>(engine::Preferences::FileIn(dataDir));
    preferences->SaveOnPauseAndQuit(engine.GetApplication());
    // Sounds and haptics keep unscaled time at the start of the frame, so they play on through slow motion.
    frame = engine.GetLoop().Add(
        engine::LoopPhase::Input,
        [this, &engine] {
            const float seconds = engine.GetTime().UnscaledDeltaTime();
            audio->Update(seconds);
            haptics->Update(seconds);
        },
        -1000);
}

void EngineServices::BindInto(engine::di::Container& container) const {
    container.BindInstance(audio);
    container.BindInstance(haptics);
    container.BindInstance(input);
    container.BindInstance(preferences);
}

}  // namespace app
