#pragma once
// The audio of one Engine: its AudioSystem (mixer and sound device) and the cache of synthesized clips,
// advanced once per frame on unscaled time, so sounds play on through pauses and slow motion.
//
// Engine services (AudioService, ParticleService, TweenService, HapticsService) all follow one pattern:
//   - the runner (window, headless, a test) creates each one explicitly after the Engine with
//     `XService::Install(engine, desc)`, which registers its per-frame callback in the engine's PlayerLoop
//     and returns the owner; the callback runs as long as the owner lives. Destroy it before the engine.
//   - components and helpers find it with `XService::Of(engine)` (nullptr when none was installed), through
//     a table from engine to service: the one process-wide table of each library.
//   - one service per engine and library; installing a second throws std::logic_error.
// Main thread only.
#include <memory>
#include <string_view>

#include "detail/IAudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/base/Subscription.h"
#include "engine/core/PlayerLoop.h"

namespace engine {

class Engine;

/// Which sound device an AudioService opens when no backend is given.
enum class AudioOutput {
    Silent,  ///< NullAudioBackend: plays nothing, records requests (headless runs, tests)
    Device,  ///< SdlMixerBackend: the real device (the window runner); silent when there is none
};

/// What AudioService::Install starts with.
struct AudioServiceDesc {
    /// Device to open when `backend` is null.
    AudioOutput output = AudioOutput::Silent;
    /// A ready backend (a test's recorder, say); taken over by the service.
    std::unique_ptr<IAudioBackend> backend;
};

/// One engine's audio system and clips; AudioSource components play through it.
class AudioService {
public:
    /// Phase and order of the per-frame callback: the very start of the frame, so a sound started during
    /// a frame is advanced only by the time that passes after it started.
    static constexpr LoopPhase Phase = LoopPhase::Input;
    static constexpr int LoopOrder = -1000;

    /// Creates the audio of `engine` (kept by reference) and registers its callback. Throws
    /// std::logic_error when `engine` already has an AudioService.
    static std::unique_ptr<AudioService> Install(Engine& engine, AudioServiceDesc desc = {});
    /// The service installed on `engine`, or nullptr.
    static AudioService* Of(const Engine& engine);
    /// Of(engine), or throws std::logic_error naming `what` when none is installed.
    static AudioService& Require(const Engine& engine, const char* what);

    /// Leaves the engine's table; voices still playing go quiet and stay safe to use.
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    /// The engine it belongs to.
    Engine& GetEngine() const { return engine; }
    /// Voices, mixer and device.
    AudioSystem& System() { return *system; }
    /// The mixer with the "master", "music" and "sound" levels (decibels).
    AudioMixer& Mixer() { return system->Mixer(); }
    /// The sound device in use.
    IAudioBackend& Backend() { return system->Backend(); }
    /// The synthesized clips of this engine, rendered on first use.
    Synth& Clips() { return synth; }
    /// The synthesized clip `name`; throws std::invalid_argument for a name Synth does not know.
    std::shared_ptr<const AudioClip> Clip(std::string_view name) { return synth.Get(name); }

    /// Expires when the service is destroyed; lets a component tell that its voice was detached.
    std::weak_ptr<const void> Lifetime() const { return lifetime; }

private:
    AudioService(Engine& engine, std::unique_ptr<IAudioBackend> backend);
    void Tick();

    Engine& engine;
    std::unique_ptr<AudioSystem> system;
    Synth synth;
    std::shared_ptr<const void> lifetime;
    Subscription tick;
};

}  // namespace engine
