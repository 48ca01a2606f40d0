#include "framework/Sounds/detail/ClipLibrary.h"

#include "engine/audio/Synth.h"

namespace corvela::detail {

std::shared_ptr<const engine::AudioClip> ClipByName(std::string_view name) {
    static engine::Synth synth;
    return synth.Get(name);
}

}  // namespace corvela::detail
