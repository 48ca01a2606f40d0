/*
 * Plays haptic requests on a game controller's two motors through SDL. A request is converted to
 * rumble segments and handed to the player, which yields motor commands: the first at once, later
 * ones as Update advances time. When no rumbling controller can be acquired, Play returns false
 * and the same request goes to the log device. Controllers are looked up on demand, so one plugged
 * in later is picked up by a following request.
 */
#include "engine/haptics/detail/SdlRumbleHaptics.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/haptics/detail/LogHaptics.h"
#include "engine/haptics/detail/Rumble.h"

namespace engine {

struct SdlRumbleHaptics::Impl {
    // True only after SDL's controller subsystem started; it guards both the device search and the
    // matching shutdown call.
    bool subsystem = false;
    SDL_GameController* controller = nullptr;
    LogHaptics fallback;
    detail::RumblePlayer player;

    void Close() {
        if (controller != nullptr) SDL_GameControllerClose(controller);
        controller = nullptr;
    }

    // Keeps the open controller while it is attached; otherwise closes it and takes the first one
    // that opens and reports rumble support.
    bool Acquire() {
        if (!subsystem) return false;
        if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_TRUE) return true;
        if (controller != nullptr) {
            Log::Info("Haptics: the controller went away");
            Close();
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i) != SDL_TRUE) continue;
            SDL_GameController* candidate = SDL_GameControllerOpen(i);
            if (candidate == nullptr) continue;
            if (SDL_GameControllerHasRumble(candidate) == SDL_TRUE) {
                controller = candidate;
                const char* name = SDL_GameControllerName(controller);
                Log::InfoF("Haptics: rumble on controller '{}'", name != nullptr ? name : "?");
                return true;
            }
            // A controller without rumble is closed again, or its handle would leak on every
            // search.
            SDL_GameControllerClose(candidate);
        }
        return false;
    }

    void Send(const detail::RumbleCommand& command) {
        if (controller == nullptr) return;
        // Scales 0..1 to SDL's 16-bit range: 0.5 gives 32767.5, rounded to 32768. Levels must
        // already lie within 0..1, as the cast would wrap larger ones.
        auto motor = [](float level) { return static_cast<Uint16>(std::lround(level * 65535.0f)); };
        // Rounded up so that a short non-zero duration never becomes 0 ms: 0.0004 s is sent as 1
        // ms.
        const auto ms = static_cast<Uint32>(std::ceil(command.duration * 1000.0f));
        SDL_GameControllerRumble(controller, motor(command.low), motor(command.high), ms);
    }

    // Plays on the controller when there is one; returns false so the caller can log instead.
    bool Play(const std::vector<detail::RumbleSegment>& segments) {
        if (!Acquire()) return false;
        // The player starts only once a controller is held, so a request that ends up in the log
        // does not start a timeline.
        Send(player.Start(segments));
        return true;
    }
};

SdlRumbleHaptics::SdlRumbleHaptics() : impl(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::WarningF(
            "<color=yellow>Haptics: no game-controller support ({}); haptics are only logged</color>",
            SDL_GetError());
        return;
    }
    impl->subsystem = true;
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    // The order matters: the motors are silenced while the handle is open, the handle is closed,
    // and only then is the subsystem released.
    if (impl->controller != nullptr) SDL_GameControllerRumble(impl->controller, 0, 0, 0);
    impl->Close();
    if (impl->subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleHaptics::PlayPreset(HapticPreset preset) {
    if (!impl->Play(detail::PresetSegments(preset))) impl->fallback.PlayPreset(preset);
}

void SdlRumbleHaptics::PlayTransient(float intensity, float sharpness) {
    if (!impl->Play(detail::TransientSegments(intensity, sharpness)))
        impl->fallback.PlayTransient(intensity, sharpness);
}

void SdlRumbleHaptics::PlayContinuous(float intensity, float sharpness, float duration) {
    if (!impl->Play(detail::ContinuousSegments(intensity, sharpness, duration)))
        impl->fallback.PlayContinuous(intensity, sharpness, duration);
}

void SdlRumbleHaptics::PlayPattern(const HapticPattern& pattern) {
    if (!impl->Play(detail::PatternSegments(pattern))) impl->fallback.PlayPattern(pattern);
}

void SdlRumbleHaptics::Stop() {
    if (auto command = impl->player.Stop()) impl->Send(*command);
}

void SdlRumbleHaptics::Update(float seconds) {
    if (!impl->player.Active()) return;
    // Time advances before the controller is checked, so a pattern keeps its schedule while the
    // controller is gone; commands due meanwhile are dropped, not logged.
    if (auto command = impl->player.Advance(seconds)) {
        if (impl->Acquire()) impl->Send(*command);
    }
}

bool SdlRumbleHaptics::HasController() {
    return impl->Acquire();
}

// Unlike HasController, this does not search for a device; it names the one already held, or
// returns an empty string.
std::string SdlRumbleHaptics::ControllerName() const {
    if (impl->controller == nullptr) return {};
    const char* name = SDL_GameControllerName(impl->controller);
    return name != nullptr ? name : "";
}

}  // namespace engine
