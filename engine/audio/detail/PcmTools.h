#pragma once
// Clip conversions the SDL backend needs: pitch by resampling (the mixer has no per-channel rate) and
// 16-bit WAV bytes (the one format SDL_mixer converts to the device's format for us). Private.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

/// The clip played `pitch` times faster: linear interpolation, Frames() / pitch frames (rounded up).
AudioClip Resample(const AudioClip& clip, float pitch);

/// A complete RIFF/WAVE file of 16-bit PCM samples holding `clip`.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine::detail
