/*
 * Chooses one live virtual camera per update and turns its state into the output, directly or
 * through a timed blend. Update first refreshes the live cameras while looking for the best one,
 * then compares it with the camera shown so far, and finally advances a blend or copies the state.
 * A blend starts from a saved copy of the last output, so it does not need the previous camera to
 * stay alive.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Maps blend time to blend weight. At t = 0.25 EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut
// about 0.156.
float Curve(CameraBrain::BlendStyle style, float t) {
    using S = CameraBrain::BlendStyle;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case S::Cut:
            return 1.0f;
        case S::Linear:
            return t;
        case S::EaseIn:
            return t * t;
        case S::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case S::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

}  // namespace

void CameraBrain::Register(const std::shared_ptr<VirtualCamera>& camera) {
    if (!camera) throw std::invalid_argument("CameraBrain::Register: the camera is empty");
    for (const auto& e : entries) {
        // Registering twice changes nothing; the entry keeps its activation number.
        if (e.camera.lock() == camera) return;
    }
    entries.push_back(Entry{camera, false, 0});
}

void CameraBrain::Unregister(const VirtualCamera& camera) {
    std::erase_if(entries, [&camera](const Entry& e) {
        auto c = e.camera.lock();
        return !c || c.get() == &camera;
    });
}

float CameraBrain::BlendProgress() const {
    if (!blending || !(running.time > 0.0f)) return 1.0f;
    return std::clamp(elapsed / running.time, 0.0f, 1.0f);
}

void CameraBrain::Update(float dt) {
    // NaN, negative and infinite steps count as 0: time stands still, but cameras are still
    // updated and picked.
    if (!(dt > 0.0f) || std::isinf(dt)) dt = 0.0f;
    // The loop below uses the locked camera without a null test, so dead entries have to go first.
    std::erase_if(entries, [](const Entry& e) { return e.camera.expired(); });

    // Activation order decides ties, so newly live cameras are stamped in registration order.
    std::shared_ptr<VirtualCamera> best;
    std::uint64_t bestActivation = 0;
    for (Entry& e : entries) {
        auto camera = e.camera.lock();
        const bool live = camera->IsActive();
        // Stamped only on the change to live. A camera switched off and on again gets a new,
        // higher number and wins ties from then on.
        if (live && !e.wasActive) e.activation = ++activations;
        e.wasActive = live;
        if (!live) continue;
        camera->UpdateState(dt);
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && e.activation >= bestActivation)) {
            best = camera;
            bestActivation = e.activation;
        }
    }

    auto shown = current.lock();
    if (best != shown) {
        current = best;
        if (best) {
            // Without an earlier output there is nothing to blend from, so the first camera is
            // shown at once.
            if (!hasOutput || defaultBlend.style == BlendStyle::Cut || !(defaultBlend.time > 0.0f)) {
                blending = false;
            } else {
                // Blend from what is on screen now, so an interrupted blend continues smoothly.
                from = output;
                running = defaultBlend;
                elapsed = 0.0f;
                blending = true;
                output = from;
                // This update still shows the old view and its dt is not counted: with a 2 s blend
                // and 0.5 s steps, the fourth update after this one reaches the new camera.
                return;
            }
        } else {
            blending = false;  // nothing live: the real camera keeps its last view
        }
    }
    if (!best) return;

    if (blending) {
        elapsed += dt;
        if (elapsed >= running.time) {
            blending = false;
        } else {
            // The target is read afresh each time, so the blend follows a moving camera.
            output =
                VirtualCameraState::Lerp(from, best->State(), Curve(running.style, elapsed / running.time));
            hasOutput = true;
            return;
        }
    }
    output = best->State();
    hasOutput = true;
}

}  // namespace engine
