#pragma once
// A procedural animation clip: keyframed tracks of local position, rotation (Euler degrees, applied Z, X, Y
// like Transform) and scale for objects named by their path below the animated object ("" is the object
// itself, "Rig/Head" a grandchild). Each key's ease shapes the segment that starts at it. Values before
// the first key are the first key's, values after the last key the last key's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

/// The curve of one segment between two keys, by content name ("Linear", "InOutSine", "Step" ...).
enum class KeyEase {
    Linear,
    Step,  ///< holds the segment's start value until the next key
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

/// The eased fraction of `t` (clamped to 0..1): exactly 0 at 0 and 1 at 1 (Step: 0 below 1).
float ApplyKeyEase(KeyEase ease, float t);
/// The ease's content name ("InOutSine").
std::string_view KeyEaseName(KeyEase ease);
/// The ease called `name`, or nothing.
std::optional<KeyEase> KeyEaseFromName(std::string_view name);

/// Which transform value a track drives.
enum class TrackProperty { Position, Rotation, Scale };

/// One key: a value at a time.
struct Keyframe {
    float time = 0.0f;  ///< seconds from the clip's start
    glm::vec3 value{0.0f};
    KeyEase ease = KeyEase::Linear;  ///< curve towards the next key
};

/// The keys of one property of one object, in ascending time.
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;

    /// The value at `seconds` of clip time.
    glm::vec3 Sample(float seconds) const;
};

/// A named callback point of a clip.
struct AnimationEventDesc {
    float normalizedTime = 0.0f;  ///< 0..1 of the clip's length
    std::string name;
};

/// Tracks, length, looping and events of one clip.
struct AnimationClip {
    std::vector<AnimationTrack> tracks;
    /// Seconds; negative: the time of the latest key.
    float length = -1.0f;
    bool loop = true;
    std::vector<AnimationEventDesc> events;

    /// The clip's length in seconds (0 for a clip without keys).
    float Length() const;
};

}  // namespace engine
