/*
 * Turns playback calls into entries of one list: starting appends, stopping and volume changes
 * edit the entry found by id, and queries return copies.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

PlaybackId NullAudioBackend::Start(const PlaybackRequest& request) {
    const PlaybackId id = nextId++;
    // A null clip is still recorded, under an empty name, and gets an id like any other.
    plays.push_back({id, request.clip ? request.clip->Name() : std::string(), request.group, request.volume,
                     request.pitch, request.loop, false});
    return id;
}

// The pointer goes into the vector, so use it before the next Start() or Clear().
NullAudioBackend::Play* NullAudioBackend::Lookup(PlaybackId id) {
    auto it = std::find_if(plays.begin(), plays.end(), [id](const Play& p) { return p.id == id; });
    return it == plays.end() ? nullptr : &*it;
}

void NullAudioBackend::Stop(PlaybackId id) {
    if (Play* play = Lookup(id)) play->stopped = true;
}

void NullAudioBackend::SetVolume(PlaybackId id, float volume) {
    if (Play* play = Lookup(id)) play->volume = volume;
}

// Recorded volumes stay as requested; the gain is not multiplied into them.
void NullAudioBackend::SetGroupGain(AudioGroup group, float gain) {
    (group == AudioGroup::Music ? musicGain : soundGain) = gain;
}

std::vector<std::string> NullAudioBackend::PlayedClips() const {
    std::vector<std::string> names;
    for (const Play& p : plays) names.push_back(p.clip);
    return names;
}

std::optional<NullAudioBackend::Play> NullAudioBackend::Find(PlaybackId id) const {
    auto it = std::find_if(plays.begin(), plays.end(), [id](const Play& p) { return p.id == id; });
    if (it == plays.end()) return std::nullopt;
    // Returns a copy, so a later Stop() or SetVolume() does not show in it.
    return *it;
}

float NullAudioBackend::GroupGain(AudioGroup group) const {
    return group == AudioGroup::Music ? musicGain : soundGain;
}

}  // namespace engine
