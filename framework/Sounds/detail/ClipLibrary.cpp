#include "framework/Sounds/detail/ClipLibrary.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"

namespace corvela::detail {

std::shared_ptr<const engine::AudioClip> ClipByName(std::string_view name) {
    static engine::Synth synth;
    auto clip = synth.Get(name);
    // Content names its clips long before they play, so a sound device has time to render them.
    if (auto* engine = engine::Engine::Current())
        if (auto* audio = engine::AudioService::Of(*engine)) audio->Backend().Prepare(clip);
    return clip;
}

}  // namespace corvela::detail
