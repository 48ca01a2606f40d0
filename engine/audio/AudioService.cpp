/*
 * Ties one audio system to one engine and drives it from the engine's loop. Install picks a
 * backend, builds the service and enters it in a process-wide table, which Of and Require search
 * by engine address. The caller owns the service; its destructor ends the callback and removes the
 * entry.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/detail/SdlMixerBackend.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// Holds plain pointers and owns neither side, so an entry must go before its service does; the
// destructor sees to that.
std::vector<std::pair<const Engine*, AudioService*>>& Installed() {
    static std::vector<std::pair<const Engine*, AudioService*>> table;
    return table;
}

// A backend supplied in the description wins over the output setting and is moved out of it.
std::unique_ptr<IAudioBackend> MakeBackend(AudioServiceDesc& desc) {
    if (desc.backend) return std::move(desc.backend);
    if (desc.output == AudioOutput::Device) return std::make_unique<SdlMixerBackend>();
    return std::make_unique<NullAudioBackend>();
}

}  // namespace

std::unique_ptr<AudioService> AudioService::Install(Engine& engine, AudioServiceDesc desc) {
    // Checked before MakeBackend runs, so a refused install creates no second device backend.
    if (Of(engine) != nullptr) throw std::logic_error("AudioService::Install: this engine already has one");
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<AudioService> service(new AudioService(engine, MakeBackend(desc)));
    Installed().emplace_back(&engine, service.get());
    return service;
}

AudioService* AudioService::Of(const Engine& engine) {
    for (const auto& [key, service] : Installed()) {
        if (key == &engine) return service;
    }
    return nullptr;
}

AudioService& AudioService::Require(const Engine& engine, const char* what) {
    if (AudioService* service = Of(engine)) return *service;
    throw std::logic_error(std::string(what) +
                           " needs an AudioService on its engine; create one with AudioService::Install");
}

AudioService::AudioService(Engine& owner, std::unique_ptr<IAudioBackend> backend)
    : engine(owner),
      system(std::make_unique<AudioSystem>(std::move(backend))),
      lifetime(std::make_shared<int>(0)) {
    tick = engine.GetLoop().Add(
        Phase, [this] { Tick(); }, LoopOrder);
}

AudioService::~AudioService() {
    // The callback captures this, so it is dropped before the system it updates is destroyed.
    tick.Reset();
    std::erase_if(Installed(), [this](const auto& entry) { return entry.second == this; });
}

void AudioService::Tick() {
    system->Update(engine.GetTime().UnscaledDeltaTime());
}

}  // namespace engine
