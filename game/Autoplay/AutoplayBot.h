#pragma once
// A bot that plays the game through the window's own input path: it taps the home and level-completed
// windows' buttons, flicks every pickable at the nearest sleeper still asleep, and gets through every
// advertisement as a player would (it waits for the close control and taps it).
#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Subscription.h"
#include "engine/runner/WindowEvent.h"
#include "engine/signals/SignalBus.h"

namespace engine {
class Camera;
class Canvas;
class Engine;
class Rigidbody;
class Text;
}  // namespace engine
namespace engine::di {
class Container;
}  // namespace engine::di

namespace game {

class CharacterView;
class Destructible;
class DragToDeliver;
class NavMeshWanderer;
class Pickable;
class Tutorial;
struct ObjectThrowHandlerSettings;

/// Limits and goal of one autoplay run.
struct AutoplaySettings {
    /// Completed levels after which the run is done.
    int levels = 1;
    /// Throws after which a level counts as not completed.
    int maxThrowsPerLevel = 40;
    /// Scaled seconds after which a level counts as not completed.
    double maxSecondsPerLevel = 120.0;
    /// Scaled seconds the completed screen stays up before the bot taps Next.
    double lingerSeconds = 0.0;
    /// Screen density the throw force is scaled with (0: unknown).
    float dotsPerInch = 0.0f;
    /// The level (as the player numbers it) in which the bot fires ProcessFail once, to reach the revive
    /// offer; 0: never.
    int failLevel = 0;
    /// Whether the bot accepts the revive offer (and watches its advertisement) or declines it.
    bool acceptRevive = true;
    /// The throw tuning the handler uses; null: the one bound in the game's container.
    std::shared_ptr<ObjectThrowHandlerSettings> throwSettings;
    /// Swipe like a person: a flick of 0.08-0.45 s and 80-500 px towards the sleeper, strength judged for
    /// that duration, with small errors of direction, length and duration. Otherwise the exact aim.
    bool human = false;
    /// Seed of the human swipes' choices and errors.
    std::uint32_t humanSeed = 20;
};

/// What one completed level took.
struct AutoplayLevelReport {
    /// The level's number as the player sees it.
    int number = 0;
    int throws = 0;
    /// Characters in the level.
    int characters = 0;
    /// Scaled seconds from the first pickable to the tap on Next.
    double simulatedSeconds = 0.0;
    /// Frames over the same stretch and the wall-clock seconds they took (the bot's own work included).
    int frames = 0;
    double wallSeconds = 0.0;
    /// Whether an advertisement was shown after the level, and how it ended ("Closed", "Watched", ...).
    bool adShown = false;
    std::string adResult;
    /// Props of the level that shattered, throws that a roaming object got in the way of, and
    /// applicables the bot dragged onto a sleeper.
    int shattered = 0;
    int blocked = 0;
    int deliveries = 0;
};

/// Plays `settings.levels` levels by sending pointer events to `sink` (the same events a window would
/// send), from its own callback at the start of every frame's input phase. Main thread only.
class AutoplayBot {
public:
    /// Order of the bot's callback in the Input phase: before the UI event system and the input system
    /// read the frame's events (lower orders run first).
    static constexpr int TickOrder = -200;

    /// The container holding the running game's services (its signal bus, level provider, pickable
    /// spawner, cameras and throw settings); null while there is none yet. Asked whenever the bot needs one
    /// of them, since they come and go with the game's scenes.
    using GameServices = std::function<engine::di::Container*()>;

    /// Starts playing on the next frame of `engine` (kept by reference; must outlive this). Without
    /// `services` the bot plays on what it finds in the scenes.
    AutoplayBot(engine::Engine& engine, engine::InputSink sink, const AutoplaySettings& settings,
                GameServices services = {});
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    /// True once the goal was reached or a level failed its bounds.
    bool Finished() const { return finished || !failure.empty(); }
    /// Why the run stopped short of its goal; empty otherwise.
    const std::string& Failure() const { return failure; }
    /// Levels completed so far.
    int CompletedLevels() const { return completed; }
    /// Throws made in the current level.
    int ThrowsThisLevel() const { return throws; }
    /// One entry per completed level, in order.
    const std::vector<AutoplayLevelReport>& Reports() const { return reports; }

    /// Whether a flight step from the first point to the second runs into something.
    using Blocked = std::function<bool(glm::vec3, glm::vec3)>;

    /// The camera-space throw force whose path from `origin` passes nearest to `target`, with the release
    /// `holdSeconds` after the press: x and y as the handler computes them, z from the hold. `rotation` is
    /// the camera's world rotation, `velocityPerNewton` the speed one newton gives in one physics step.
    /// With `blocked`, a path ends where it first runs into something (arcs over or around obstacles).
    static glm::vec3 AimForce(const ObjectThrowHandlerSettings& settings, glm::vec3 origin, glm::vec3 target,
                              const glm::quat& rotation, float velocityPerNewton, glm::vec3 gravity,
                              float drag, float holdSeconds, const Blocked& blocked = {});

private:
    struct Step {
        engine::InputEventType type;
        glm::vec2 position;
    };
    /// The force of a throw and the frames between its press and release.
    struct Aim {
        glm::vec3 force{0.0f};
        int holdFrames = 0;
    };
    struct Flight {
        std::weak_ptr<Pickable> pickable;
        std::weak_ptr<CharacterView> target;
        glm::vec3 closest{0.0f};
        float closestDistance = 1e9f;
        double started = 0.0;
    };

    void Tick();
    /// Where to tap the control under `label`, when one of its window takes the tap there.
    std::optional<glm::vec2> FindButton(const std::string& label) const;
    bool TapButton(const std::string& label);
    std::vector<Pickable*> Pickables() const;
    bool TakesTapFor(const engine::Text& label, glm::vec2 screen) const;
    bool TutorialRunning() const;
    /// Follows the advertiser's announcements once the game's signal bus exists.
    void WatchAdvertisements();
    /// The level number the game is on now, or `fallback` before the level flow exists.
    int CurrentLevelNumber(int fallback) const;
    /// One throw at the nearest sleeper, once the camera and a fresh pickable have settled; true when
    /// a flick was scripted.
    bool Throw();
    bool CameraSettled() const;
    /// The pickable to throw; a new one is given a few frames to settle first (null until then).
    Pickable* SettledPickable();
    /// The sleeper nearest to `origin`, those another flight is on its way to last.
    CharacterView* NearestSleeper(glm::vec3 origin) const;
    std::shared_ptr<ObjectThrowHandlerSettings> ThrowSettings() const;
    /// The hold lengths (frames) the aim may pick from.
    std::vector<int> HoldChoices(float frameSeconds);
    /// The force and hold whose flight from `origin` (the centre of `pickable`'s `body`) passes nearest to
    /// `target`, arcing over what is in the way.
    Aim ChooseAim(const ObjectThrowHandlerSettings& throwSettings, const Pickable& pickable,
                  const engine::Rigidbody& body, glm::vec3 origin, const CharacterView& target,
                  const engine::Camera& camera);
    /// The swipe that makes the throw handler apply `aim` to a pickable at `origin`.
    void ScriptFlick(const ObjectThrowHandlerSettings& throwSettings, const Aim& aim, glm::vec3 origin,
                     const engine::Camera& camera);
    /// Drags a waiting applicable onto a sleeper, when the level has one.
    bool Deliver();
    /// What the level's interactables did since the level started.
    void CountInteractables(AutoplayLevelReport& report) const;
    /// A person's version of the exact swipe `delta`: a little off in direction and length, and within the
    /// lengths a thumb makes.
    glm::vec2 HumanError(glm::vec2 delta);
    void Track();
    void Fail(const std::string& why);
    /// Fires ProcessFail in the configured level, answers the offer and restarts a failed level; true while
    /// it handled this frame.
    bool PlayFailAndRevive(double now);
    template <class T>
    std::shared_ptr<T> Service() const;

    engine::Engine& engine;
    engine::InputSink sink;
    AutoplaySettings settings;
    GameServices services;
    engine::Subscription tick;
    std::deque<std::optional<Step>> script;
    std::list<Flight> flights;
    std::weak_ptr<Pickable> waitingFor;
    std::weak_ptr<Tutorial> tutorial;
    // The level's interactables, gathered when it starts.
    std::vector<std::weak_ptr<Destructible>> destructibles;
    std::vector<std::weak_ptr<NavMeshWanderer>> wanderers;
    std::vector<std::weak_ptr<DragToDeliver>> deliverers;
    // Keyed by address only, never followed; cleared with every level.
    std::map<const CharacterView*, glm::vec3> corrections;
    std::mt19937 humanRandom;
    int cooldownFrames = 0;
    int completed = 0;
    int throws = 0;
    int deliveryAttempts = 0;
    double levelStarted = -1.0;
    double nextSeen = -1.0;
    // Where each label's control was seen on the last frame it was looked for.
    std::map<std::string, glm::vec2> seenAt;
    AutoplayLevelReport current;
    std::chrono::steady_clock::time_point lastTick{};
    // FindButton's lists of the screen's canvases and labels, read once a tick: nothing between its looks
    // changes the screen (a tap is only scripted, for later ticks).
    mutable std::vector<engine::Canvas*> screenCanvases;
    mutable std::vector<engine::Text*> screenTexts;
    mutable bool screenRead = false;
    std::vector<AutoplayLevelReport> reports;
    bool finished = false;
    bool finishAfterScript = false;
    // After the last level: the number it had; the run ends once the game has moved past it (the level
    // reached is saved then), which may be after an advertisement.
    int finishAfterLevel = 0;
    // Index in `reports` of the level whose advertisement may still come; -1 when none may.
    int adPendingFor = -1;
    /// The revive offer: ProcessFail fired in this run, and the offer's answer given.
    bool failFired = false;
    bool reviveAnswered = false;
    bool watchingReviveAd = false;
    std::vector<engine::Subscription> adSignals;
    std::string failure;
};

}  // namespace game
