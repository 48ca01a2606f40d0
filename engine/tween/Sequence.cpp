/*
 * Forwards each building step to the sequence's core, which places the tween or callback at a time
 * on the timeline: the current end, the time of the last placed item, or a given second.
 */
#include "engine/tween/Sequence.h"

#include <stdexcept>

#include "engine/tween/detail/SequenceCore.h"

namespace engine {

namespace {

detail::SequenceCore& CoreOf(const std::shared_ptr<detail::TweenCore>& core) {
    if (!core) throw std::logic_error("Sequence: the handle refers to no sequence");
    // The cast is unchecked. It relies on a Sequence handle holding a SequenceCore, which the
    // private constructor leaves to TweenManager.
    return static_cast<detail::SequenceCore&>(*core);
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    auto& sequence = CoreOf(core);
    sequence.Place(tween.core, sequence.End());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto& sequence = CoreOf(core);
    // After appending A (2 s, no delay) and then B, joining C starts it at 2 s together with B.
    sequence.Place(tween.core, sequence.LastPlaced());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    CoreOf(core).Place(tween.core, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    CoreOf(core).AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto& sequence = CoreOf(core);
    sequence.PlaceCallback(detail::WrapCallback(std::move(callback)), sequence.End());
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    CoreOf(core).PlaceCallback(detail::WrapCallback(std::move(callback)), atSeconds);
    return *this;
}

}  // namespace engine
