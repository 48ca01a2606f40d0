#include "game/Autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Advertising/AdvertisingSignals.h"
#include "framework/Ui/Window.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/Destructible.h"
#include "game/Gameplay/DragToDeliver.h"
#include "game/Gameplay/GameCamerasController.h"
#include "game/Gameplay/NavMeshWanderer.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/ObjectThrowHandlerSettings.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/PickableSpawner.h"
#include "game/Gameplay/Tutorial.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

namespace {

// Frames between a press and its release; the handler turns the hold into the forward push.
// Up to a slow flick: a slower release pushes less into the scene, so it lobs higher over what is in the way.
constexpr int HoldOptions[] = {2, 3, 4, 6, 8, 12, 16, 22, 27};
// A person's flick: how long it lasts (seconds) and how far it goes (pixels).
constexpr float HumanDurations[] = {0.08f, 0.15f, 0.23f, 0.30f, 0.37f, 0.45f};
constexpr float HumanShortest = 80.0f;
constexpr float HumanLongest = 500.0f;
// After a tap, the window needs a few frames to close before the next one is looked for.
constexpr int TapCooldownFrames = 20;
// A flight is judged this long after the throw, or earlier once it moves away from its target.
constexpr double FlightSeconds = 2.0;
// Radius of the swept sphere that stands for a pickable's solid body when a flight is checked against
// the scenery (pickables are 0.13-0.24 m; a little less keeps grazing arcs).
constexpr float FlightRadius = 0.1f;
// An arc passing this near its aim point wakes the sleeper (pickable trigger plus sleeper collider are
// about a metre); a worse open-air arc has the scenery searched.
constexpr float ClearMiss = 0.3f;

constexpr float FlightStep = 0.02f;
constexpr int FlightSteps = 150;

/// How near a simulated flight comes to its target, and after how many steps it is nearest (0: at the
/// origin).
struct FlightMiss {
    float distance = 0.0f;
    int nearestStep = 0;
};

struct NeverBlocked {
    bool operator()(glm::vec3, glm::vec3) const { return false; }
};

/// Flies at most `steps` steps; with `blocked`, the flight ends at the first step that `blocked` says runs
/// into scenery. The open flight and a blocked one take the very same points up to where the blocked one
/// ends, which is what lets the aim search skip the dear casts without changing its choice.
template <class Block>
FlightMiss Fly(glm::vec3 origin, glm::vec3 velocity, glm::vec3 target, glm::vec3 gravity, float drag,
               int steps, const Block& blocked) {
    glm::vec3 p = origin;
    FlightMiss miss{glm::length(p - target), 0};
    for (int i = 0; i < steps; ++i) {
        velocity += gravity * FlightStep;
        velocity /= 1.0f + drag * FlightStep;
        const glm::vec3 next = p + velocity * FlightStep;
        if (blocked(p, next)) break;
        p = next;
        const float d = glm::length(p - target);
        if (d < miss.distance) miss = {d, i + 1};
        // Past the target and moving away: nothing nearer comes.
        if (p.y < target.y - 3.0f || d > miss.distance + 1.5f) break;
    }
    return miss;
}

/// The flight's nearest distance to `target` with nothing in the way: never more than with scenery in the
/// way, since a blocked flight is a prefix of the open one.
FlightMiss OpenMiss(glm::vec3 origin, glm::vec3 velocity, glm::vec3 target, glm::vec3 gravity, float drag) {
    return Fly(origin, velocity, target, gravity, drag, FlightSteps, NeverBlocked{});
}

/// The nearest distance of the flight whose open miss is `open`, ending where `blocked` says it runs into
/// scenery. Steps after the open flight's nearest point cannot bring it nearer, so they are not cast.
float BlockedMiss(glm::vec3 origin, glm::vec3 velocity, glm::vec3 target, glm::vec3 gravity, float drag,
                  FlightMiss open, const AutoplayBot::Blocked& blocked) {
    if (!blocked) return open.distance;
    return Fly(origin, velocity, target, gravity, drag, open.nearestStep, blocked).distance;
}

/// The simulated flight's nearest distance to `target`. With `blocked`, the flight ends at the first step
/// that `blocked` says runs into scenery.
float MissDistance(glm::vec3 origin, glm::vec3 velocity, glm::vec3 target, glm::vec3 gravity, float drag,
                   const AutoplayBot::Blocked& blocked = {}) {
    return BlockedMiss(origin, velocity, target, gravity, drag,
                       OpenMiss(origin, velocity, target, gravity, drag), blocked);
}

/// The forward throw force of a release `holdSeconds` after the press, as the handler computes it.
float ForwardForce(const ObjectThrowHandlerSettings& s, float holdSeconds) {
    return std::clamp(s.zThrowForce / std::max(holdSeconds, 1e-4f), s.zThrowClampMin, s.zThrowClampMax);
}

/// The aim point of a character: the centre of its first hit volume as the pose has put it (the drawn
/// body), or its origin.
glm::vec3 AimPoint(const CharacterView& character) {
    const auto& object = character.GetGameObject();
    if (auto* collider = object.GetComponentInChildren<engine::Collider>())
        return collider->GetTransform().TransformPoint(collider->Center());
    return object.GetTransform().WorldPosition();
}

bool Asleep(const CharacterView& c) {
    return !c.IsWokenUp() && c.GetGameObject().ActiveInHierarchy() && !c.IsDestroyRequested();
}

/// Whether a flight step runs into scenery between the origin and `target`: an obstacle, the floor, another
/// sleeper, but neither the pickable (its own layer) nor the sleeper aimed at.
AutoplayBot::Blocked FlightBlocker(const Pickable& pickable, const CharacterView& target) {
    const engine::LayerMask solid =
        engine::AllLayers & ~(engine::LayerMask{1} << pickable.GetGameObject().Layer());
    return [solid, aimedAt = &target](glm::vec3 from, glm::vec3 to) {
        const glm::vec3 d = to - from;
        const float length = glm::length(d);
        engine::RaycastHit hit;
        if (length < 1e-5f || !engine::Physics::SphereCast(from, FlightRadius, d / length, hit, length, solid,
                                                           engine::QueryTriggerInteraction::Ignore))
            return false;
        // An intact prop that shatters on contact gives way (the pickable loses a little speed).
        if (auto* prop = hit.collider->GetGameObject().GetComponent<Destructible>();
            prop && !prop->IsShattered())
            return false;
        return hit.collider->GetGameObject().GetComponentInParent<CharacterView>() != aimedAt;
    };
}

constexpr int AimCells = 24;

/// One cell of the aim search's coarse grid: its force and its flight with nothing in the way.
struct AimCell {
    glm::vec2 force{0.0f};
    FlightMiss open;
    int index = 0;
};
using AimGrid = std::vector<AimCell>;

/// AutoplayBot::AimForce for the forward push `z`, with the open misses of its grid in `grid` (made when
/// empty, reordered when `blocked`).
glm::vec3 SearchForce(const ObjectThrowHandlerSettings& s, glm::vec3 origin, glm::vec3 target,
                      const glm::quat& rotation, float velocityPerNewton, glm::vec3 gravity, float drag,
                      float z, const AutoplayBot::Blocked& blocked, AimGrid& grid) {
    auto velocity = [&](glm::vec2 force) {
        return rotation * glm::vec3(force.x, force.y, z) * velocityPerNewton;
    };
    // A coarse grid over the reachable forces, then a finer search around the best cell. The first cell
    // of the nearest miss wins, whatever the order the cells are looked at in. A flight's open miss bounds
    // its blocked one from below, so the cells are cast in the order of their open miss and the search
    // stops at the first that cannot win.
    constexpr int cells = AimCells;
    // The open misses of a forward push are the same in both passes of a throw's search: made once.
    if (grid.empty()) {
        grid.resize(static_cast<std::size_t>(cells + 1) * (cells + 1));
        for (int i = 0; i <= cells; ++i) {
            for (int j = 0; j <= cells; ++j) {
                const glm::vec2 force{
                    s.xThrowClampMin + (s.xThrowClampMax - s.xThrowClampMin) * static_cast<float>(i) / cells,
                    s.yThrowClampMin + (s.yThrowClampMax - s.yThrowClampMin) * static_cast<float>(j) / cells};
                const int index = i * (cells + 1) + j;
                grid[static_cast<size_t>(index)] = {
                    force, OpenMiss(origin, velocity(force), target, gravity, drag), index};
            }
        }
    }
    const auto before = [](float miss, int index, float otherMiss, int otherIndex) {
        return miss < otherMiss || (miss == otherMiss && index < otherIndex);
    };
    if (blocked) {
        std::sort(grid.begin(), grid.end(), [&](const AimCell& a, const AimCell& b) {
            return before(a.open.distance, a.index, b.open.distance, b.index);
        });
    }
    glm::vec2 best{0.0f, s.yThrowClampMin};
    float bestMiss = std::numeric_limits<float>::max();
    int bestIndex = std::numeric_limits<int>::max();
    for (const AimCell& cell : grid) {
        if (blocked && !before(cell.open.distance, cell.index, bestMiss, bestIndex)) break;
        const float m = BlockedMiss(origin, velocity(cell.force), target, gravity, drag, cell.open, blocked);
        if (before(m, cell.index, bestMiss, bestIndex))
            bestMiss = m, bestIndex = cell.index, best = cell.force;
    }
    glm::vec2 span{(s.xThrowClampMax - s.xThrowClampMin) / cells,
                   (s.yThrowClampMax - s.yThrowClampMin) / cells};
    for (int round = 0; round < 12; ++round) {
        for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            glm::vec2 c = best + d * span;
            c.x = std::clamp(c.x, s.xThrowClampMin, s.xThrowClampMax);
            c.y = std::clamp(c.y, s.yThrowClampMin, s.yThrowClampMax);
            const FlightMiss open = OpenMiss(origin, velocity(c), target, gravity, drag);
            if (open.distance >= bestMiss) continue;
            const float m = BlockedMiss(origin, velocity(c), target, gravity, drag, open, blocked);
            if (m < bestMiss) bestMiss = m, best = c;
        }
        span *= 0.6f;
    }
    return {best.x, best.y, z};
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, engine::InputSink sink, const AutoplaySettings& settings,
                         GameServices services)
    : engine(engine),
      sink(std::move(sink)),
      settings(settings),
      services(std::move(services)),
      humanRandom(settings.humanSeed) {
    tick = engine.GetLoop().Add(
        engine::LoopPhase::Input, [this] { Tick(); }, TickOrder);
}

AutoplayBot::~AutoplayBot() = default;

template <class T>
std::shared_ptr<T> AutoplayBot::Service() const {
    engine::di::Container* container = services ? services() : nullptr;
    return container ? container->TryResolve<T>() : nullptr;
}

glm::vec3 AutoplayBot::AimForce(const ObjectThrowHandlerSettings& s, glm::vec3 origin, glm::vec3 target,
                                const glm::quat& rotation, float velocityPerNewton, glm::vec3 gravity,
                                float drag, float holdSeconds, const Blocked& blocked) {
    AimGrid grid;
    return SearchForce(s, origin, target, rotation, velocityPerNewton, gravity, drag,
                       ForwardForce(s, holdSeconds), blocked, grid);
}

void AutoplayBot::WatchAdvertisements() {
    if (!adSignals.empty()) return;
    auto bus = Service<engine::SignalBus>();
    if (!bus || !bus->IsDeclared<corvela::InterstitialAdWatched>()) return;
    adSignals.push_back(bus->SubscribeScoped<corvela::InterstitialAdWatched>([this](const auto& watched) {
        if (adPendingFor < 0) return;
        auto& report = reports[static_cast<size_t>(adPendingFor)];
        report.adShown = true;
        report.adResult = std::string(corvela::ToString(watched.result));
        std::printf("Level %d advertisement: shown, %s (%s)\n", report.number, report.adResult.c_str(),
                    watched.placement.c_str());
        std::fflush(stdout);
        adPendingFor = -1;
    }));
}

int AutoplayBot::CurrentLevelNumber(int fallback) const {
    if (auto levels = Service<ILevelProvider>()) return levels->CurrentLevelNumber();
    return fallback;
}

glm::vec2 AutoplayBot::HumanError(glm::vec2 delta) {
    const float length = glm::length(delta);
    if (length < 1e-3f) return {0.0f, -HumanShortest};
    const float turn = glm::radians(std::normal_distribution<float>(0.0f, 3.0f)(humanRandom));
    const glm::vec2 d = delta / length;
    const glm::vec2 turned{d.x * std::cos(turn) - d.y * std::sin(turn),
                           d.x * std::sin(turn) + d.y * std::cos(turn)};
    const float judged = length * std::normal_distribution<float>(1.0f, 0.08f)(humanRandom);
    return turned * std::clamp(judged, HumanShortest, HumanLongest);
}

void AutoplayBot::Fail(const std::string& why) {
    if (failure.empty()) failure = why;
}

void AutoplayBot::Tick() {
    if (Finished()) return;
    screenRead = false;
    // Wall time from one tick to the next is one whole frame, this bot's work included.
    const auto tickTime = std::chrono::steady_clock::now();
    if (levelStarted >= 0.0) {
        ++current.frames;
        current.wallSeconds += std::chrono::duration<double>(tickTime - lastTick).count();
    }
    lastTick = tickTime;
    WatchAdvertisements();
    if (script.empty() && finishAfterScript && CurrentLevelNumber(finishAfterLevel + 1) > finishAfterLevel) {
        if (adPendingFor >= 0) std::printf("Level %d advertisement: none\n", finishAfterLevel);
        std::fflush(stdout);
        finished = true;
        return;
    }
    if (!script.empty()) {
        auto step = script.front();
        script.pop_front();
        if (step) {
            engine::WindowEvent event;
            event.type = step->type;
            event.position = step->position;
            event.device = engine::PointerDevice::Mouse;
            event.pointerId = 1;
            event.pressed = step->type != engine::InputEventType::PointerUp;
            sink(event);
        }
        return;
    }
    Track();
    if (cooldownFrames > 0) {
        --cooldownFrames;
        return;
    }
    // The revive's rewarded advertisement is watched for its reward, not closed.
    if (watchingReviveAd && TapButton("Watch")) return;
    // An advertisement over the game is closed once it offers its close control.
    if (TapButton("Close")) return;
    if (finishAfterScript) return;
    const double now = engine.GetTime().ScaledTime();
    // Someone watching gets to see the completed screen for a while.
    if (settings.lingerSeconds > 0.0 && FindButton("Next")) {
        if (nextSeen < 0.0) nextSeen = now;
        if (now - nextSeen < settings.lingerSeconds) return;
    }
    if (TapButton("Next")) {
        nextSeen = -1.0;
        const int number = CurrentLevelNumber(completed + 1);
        current.number = number;
        current.throws = throws;
        current.simulatedSeconds = now - levelStarted;
        CountInteractables(current);
        reports.push_back(current);
        adPendingFor = static_cast<int>(reports.size()) - 1;
        if (destructibles.empty() && wanderers.empty() && deliverers.empty()) {
            std::printf("Level %d completed: %d throws, %.1f s simulated\n", number, throws,
                        now - levelStarted);
        } else {
            std::printf(
                "Level %d completed: %d throws, %.1f s simulated; %d props shattered, %d throws blocked, "
                "%d deliveries\n",
                number, throws, now - levelStarted, current.shattered, current.blocked, current.deliveries);
        }
        std::fflush(stdout);
        ++completed;
        throws = 0;
        deliveryAttempts = 0;
        levelStarted = -1.0;
        flights.clear();
        corrections.clear();
        if (completed >= settings.levels) {
            finishAfterScript = true;
            finishAfterLevel = number;
        }
        return;
    }
    if (TapButton("Tap to play")) {
        if (adPendingFor >= 0) {
            std::printf("Level %d advertisement: none\n", reports[static_cast<size_t>(adPendingFor)].number);
            std::fflush(stdout);
            adPendingFor = -1;
        }
        return;
    }
    if (levelStarted < 0.0 && !Pickables().empty()) {
        levelStarted = now;
        // A level's tutorial is part of its area, there from the level's start.
        tutorial.reset();
        if (auto* found = engine.GetScenes().FindObjectOfType<Tutorial>())
            tutorial = engine::WeakFrom(*found);
        current = {};
        current.characters = static_cast<int>(engine.GetScenes().FindObjectsOfType<CharacterView>().size());
        destructibles.clear();
        wanderers.clear();
        deliverers.clear();
        for (auto* d : engine.GetScenes().FindObjectsOfType<Destructible>())
            destructibles.push_back(engine::WeakFrom(*d));
        for (auto* w : engine.GetScenes().FindObjectsOfType<NavMeshWanderer>())
            wanderers.push_back(engine::WeakFrom(*w));
        for (auto* d : engine.GetScenes().FindObjectsOfType<DragToDeliver>())
            deliverers.push_back(engine::WeakFrom(*d));
    }
    if (PlayFailAndRevive(now)) return;
    // The tutorial holds input and throws the first pickable itself; that throw is not the bot's.
    if (TutorialRunning()) {
        waitingFor.reset();
        return;
    }
    if (levelStarted >= 0.0) {
        if (throws >= settings.maxThrowsPerLevel)
            return Fail(
                fmt::format("the level was not completed within {} throws", settings.maxThrowsPerLevel));
        if (now - levelStarted > settings.maxSecondsPerLevel)
            return Fail(
                fmt::format("the level was not completed within {:.0f} s", settings.maxSecondsPerLevel));
    }
    // Drags and throws take turns, so a level with an applicable is not left to drags alone.
    if (deliveryAttempts > throws || !Deliver()) Throw();
}

bool AutoplayBot::PlayFailAndRevive(double now) {
    if (settings.failLevel <= 0) return false;
    if (FindButton("No thanks")) {
        if (reviveAnswered) return true;  // the offer waits for its advertisement, or is closing
        // The offer's controls bump in: the tap waits until they stand still.
        if (!TapButton(settings.acceptRevive ? "Revive" : "No thanks")) return true;
        reviveAnswered = true;
        watchingReviveAd = settings.acceptRevive;
        std::printf("Level %d revive offered: %s\n", CurrentLevelNumber(0),
                    settings.acceptRevive ? "accepted" : "declined");
        std::fflush(stdout);
        return true;
    }
    if (TapButton("Restart")) {
        // The failed level starts over from its home screen.
        std::printf("Level %d failed: restarting\n", CurrentLevelNumber(0));
        std::fflush(stdout);
        throws = 0;
        levelStarted = -1.0;
        flights.clear();
        corrections.clear();
        watchingReviveAd = false;
        return true;
    }
    if (!failFired && levelStarted >= 0.0 && now - levelStarted > 1.0 &&
        CurrentLevelNumber(0) == settings.failLevel) {
        if (auto bus = Service<engine::SignalBus>()) {
            failFired = true;
            std::printf("Level %d: firing ProcessFail\n", settings.failLevel);
            std::fflush(stdout);
            bus->Fire(ProcessFail{});
            return true;
        }
    }
    return false;
}

bool AutoplayBot::TutorialRunning() const {
    auto running = tutorial.lock();
    return running && running->IsRunning() && !running->IsDestroyRequested();
}

std::vector<Pickable*> AutoplayBot::Pickables() const {
    // The spawner knows its pickables; asking it spares a search through the whole level each frame.
    if (auto spawner = Service<PickableSpawner>()) return spawner->SpawnedPickables();
    return engine.GetScenes().FindObjectsOfType<Pickable>();
}

std::optional<glm::vec2> AutoplayBot::FindButton(const std::string& label) const {
    // The label is what a player looks for; whatever takes taps under it (a button, a tap area) gets it,
    // as long as it belongs to the label's own window: a press there must not land on another window's
    // control (the game window's restart button while one window fades into the next).
    // Only what a canvas shows can be read and tapped; the canvases hold far fewer objects than the level.
    // The lists are kept: the bot reads the screen every frame, and what it allocates would blur the
    // game's own count in the allocation benchmark.
    if (!screenRead) {
        screenTexts.clear();
        if (auto* events = engine::EventSystem::Find(engine)) {
            events->CollectCanvases(screenCanvases);
            for (auto* canvas : screenCanvases)
                canvas->GetGameObject().AppendComponentsInChildren(screenTexts);
        } else {
            screenTexts = engine.GetScenes().FindObjectsOfType<engine::Text>();
        }
        screenRead = true;
    }
    for (auto* text : screenTexts) {
        if (!text->IsActiveAndEnabled() || text->GetText() != label) continue;
        auto* rect = text->GetGameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const glm::vec2 centre = rect->ScreenRect().Center();
        if (TakesTapFor(*text, centre)) return centre;
    }
    return std::nullopt;
}

bool AutoplayBot::TapButton(const std::string& label) {
    const auto centre = FindButton(label);
    if (!centre) {
        seenAt.erase(label);
        return false;
    }
    // A control still moving (a window bumping in) could slide away between press and release: only a
    // control seen at the same place on the frame before is tapped.
    const auto seen = seenAt.find(label);
    const bool steady = seen != seenAt.end() && glm::distance(seen->second, *centre) < 0.5f;
    seenAt[label] = *centre;
    if (!steady) return false;
    seenAt.erase(label);
    script.push_back(Step{engine::InputEventType::PointerDown, *centre});
    script.push_back(std::nullopt);
    script.push_back(Step{engine::InputEventType::PointerUp, *centre});
    cooldownFrames = TapCooldownFrames;
    engine::Log::Info(fmt::format("Autoplay: tap \"{}\" at ({:.0f}, {:.0f}) in frame {}", label, centre->x,
                                  centre->y, engine.GetTime().FrameCount()));
    return true;
}

bool AutoplayBot::TakesTapFor(const engine::Text& label, glm::vec2 screen) const {
    auto* events = engine::EventSystem::Find(engine);
    if (!events) return true;
    const auto hit = events->Raycast(screen);
    if (!hit || !hit->handler || !hit->interactable) return false;
    auto* labelWindow = label.GetGameObject().GetComponentInParent<corvela::Window>(true);
    auto* hitWindow = hit->handler->GetGameObject().GetComponentInParent<corvela::Window>(true);
    return labelWindow == hitWindow;
}

bool AutoplayBot::Throw() {
    auto* camera = engine::Camera::Main();
    if (!camera || !CameraSettled()) return false;
    Pickable* pickable = SettledPickable();
    if (!pickable) return false;
    auto* body = pickable->GetGameObject().GetComponent<engine::Rigidbody>();
    if (!body) return false;
    const glm::vec3 origin = body->WorldCenterOfMass();
    CharacterView* target = NearestSleeper(origin);
    if (!target) return false;
    const auto throwSettings = ThrowSettings();
    if (!throwSettings) return Fail("no throw settings are bound"), false;
    const Aim aim = ChooseAim(*throwSettings, *pickable, *body, origin, *target, *camera);
    ScriptFlick(*throwSettings, aim, origin, *camera);
    engine::Log::Info(fmt::format("Autoplay: throw {} at {} (force {:.0f}, {:.0f}, {:.0f}; hold {} frames)",
                                  throws + 1, target->GetGameObject().Name(), aim.force.x, aim.force.y,
                                  aim.force.z, aim.holdFrames));
    Flight flight;
    flight.pickable = waitingFor;
    flight.target = engine::WeakFrom(*target);
    flight.started = engine.GetTime().ScaledTime();
    flights.push_back(flight);
    waitingFor.reset();
    ++throws;
    return true;
}

bool AutoplayBot::CameraSettled() const {
    // The aim reads the main camera's pose: it waits until the camera has settled on the play camera.
    auto cameras = Service<GameCamerasController>();
    return !cameras || (!cameras->IsBlending() && cameras->CurrentCameraType() == CameraType::Game);
}

Pickable* AutoplayBot::SettledPickable() {
    Pickable* pickable = nullptr;
    for (auto* candidate : Pickables())
        if (!candidate->Thrown() && !candidate->IsDestroyRequested()) pickable = candidate;
    if (!pickable) {
        waitingFor.reset();
        return nullptr;
    }
    // A new pickable shakes in place for a moment; it is pressed once it has settled.
    if (waitingFor.lock().get() != pickable) {
        waitingFor = engine::WeakFrom(*pickable);
        cooldownFrames = 12;
        return nullptr;
    }
    return pickable;
}

CharacterView* AutoplayBot::NearestSleeper(glm::vec3 origin) const {
    CharacterView* target = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (auto* character : engine.GetScenes().FindObjectsOfType<CharacterView>()) {
        if (!Asleep(*character)) continue;
        // A sleeper another flight is already on its way to is left to that flight.
        bool covered = false;
        for (const auto& f : flights) covered = covered || f.target.lock().get() == character;
        const float d = glm::length(AimPoint(*character) - origin) + (covered ? 1000.0f : 0.0f);
        if (d < nearest) nearest = d, target = character;
    }
    return target;
}

std::shared_ptr<ObjectThrowHandlerSettings> AutoplayBot::ThrowSettings() const {
    return settings.throwSettings ? settings.throwSettings : Service<ObjectThrowHandlerSettings>();
}

std::vector<int> AutoplayBot::HoldChoices(float frameSeconds) {
    // The exact bot tries a few very short holds; a person flicks once, for as long as they happen to.
    if (!settings.human) return {std::begin(HoldOptions), std::end(HoldOptions)};
    const float seconds = HumanDurations[std::uniform_int_distribution<std::size_t>(
                              0, std::size(HumanDurations) - 1)(humanRandom)] *
                          std::normal_distribution<float>(1.0f, 0.08f)(humanRandom);
    return {std::max(2, static_cast<int>(std::lround(seconds / frameSeconds)))};
}

AutoplayBot::Aim AutoplayBot::ChooseAim(const ObjectThrowHandlerSettings& throwSettings,
                                        const Pickable& pickable, const engine::Rigidbody& body,
                                        glm::vec3 origin, const CharacterView& target,
                                        const engine::Camera& camera) {
    const glm::vec3 aimed = AimPoint(target) + corrections[&target];
    const glm::quat rotation = camera.GetTransform().WorldRotation();
    const float perNewton = engine.GetTime().FixedDeltaTime() / body.Mass();
    const glm::vec3 gravity = engine::Physics::Gravity();
    const float frame = std::max(engine.GetTime().DeltaTime(), 1e-3f);
    const Blocked blocked = FlightBlocker(pickable, target);
    const std::vector<int> holds = HoldChoices(frame);
    Aim aim{glm::vec3(0.0f), holds.front()};
    float bestMiss = std::numeric_limits<float>::max();
    // The open-air aim first; only when every such arc runs into something are the arcs searched again
    // with the scenery in the way (dearer: a cast per simulated step).
    std::vector<std::pair<float, AimGrid>> grids;
    for (const bool avoid : {false, true}) {
        // Short holds all clamp to the strongest forward push: the search depends on the hold only through
        // that push, so each push is searched once per pass.
        struct Searched {
            float forward;
            glm::vec3 force;
            float miss;
        };
        std::vector<Searched> searched;
        for (int frames : holds) {
            const float holdSeconds = frame * static_cast<float>(frames);
            const float forward = ForwardForce(throwSettings, holdSeconds);
            auto known = std::find_if(searched.begin(), searched.end(),
                                      [forward](const Searched& e) { return e.forward == forward; });
            if (known == searched.end()) {
                auto grid = std::find_if(grids.begin(), grids.end(),
                                         [forward](const auto& entry) { return entry.first == forward; });
                if (grid == grids.end()) grid = grids.insert(grids.end(), {forward, AimGrid{}});
                const glm::vec3 f =
                    SearchForce(throwSettings, origin, aimed, rotation, perNewton, gravity, body.Drag(),
                                forward, avoid ? blocked : Blocked{}, grid->second);
                searched.push_back(
                    {forward, f,
                     MissDistance(origin, rotation * f * perNewton, aimed, gravity, body.Drag(), blocked)});
                known = std::prev(searched.end());
            }
            if (known->miss < bestMiss - 0.01f) bestMiss = known->miss, aim = {known->force, frames};
        }
        if (bestMiss < ClearMiss) break;
    }
    return aim;
}

void AutoplayBot::ScriptFlick(const ObjectThrowHandlerSettings& throwSettings, const Aim& aim,
                              glm::vec3 origin, const engine::Camera& camera) {
    // Invert the handler: pixels = force ÷ (factor × density scale); screen y grows downwards.
    const float scale = ObjectThrowHandler::DpiScale(settings.dotsPerInch);
    glm::vec2 delta{aim.force.x / (throwSettings.xThrowForce * scale),
                    -aim.force.y / (throwSettings.yThrowForce * scale)};
    if (settings.human) delta = HumanError(delta);
    const glm::vec3 onScreen = camera.WorldToScreenPoint(origin);
    const glm::vec2 press{onScreen.x, static_cast<float>(camera.PixelSize().y) - onScreen.y};
    const int hold = aim.holdFrames;
    script.push_back(Step{engine::InputEventType::PointerDown, press});
    for (int i = 1; i < hold; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(hold - 1);
        // A thumb speeds up and slows down; the exact bot moves evenly.
        const float along = settings.human ? t * t * (3.0f - 2.0f * t) : t;
        script.push_back(Step{engine::InputEventType::PointerMove, press + delta * along});
    }
    script.push_back(Step{engine::InputEventType::PointerUp, press + delta});
}

void AutoplayBot::Track() {
    const double now = engine.GetTime().ScaledTime();
    for (auto it = flights.begin(); it != flights.end();) {
        auto pickable = it->pickable.lock();
        auto target = it->target.lock();
        const bool targetGone = !target || target->IsDestroyRequested();
        if (pickable && !pickable->IsDestroyRequested() && !targetGone) {
            const glm::vec3 p = pickable->GetGameObject().GetTransform().WorldPosition();
            const float d = glm::length(p - AimPoint(*target));
            if (d < it->closestDistance) it->closestDistance = d, it->closest = p;
        }
        const bool over = !pickable || pickable->IsDestroyRequested() || targetGone || target->IsWokenUp() ||
                          now - it->started > FlightSeconds;
        if (!over) {
            ++it;
            continue;
        }
        // A miss moves the next aim at this sleeper against the error of this flight; a press that threw
        // nothing says nothing about the aim.
        const bool flew = !pickable || pickable->Thrown();
        if (flew && !targetGone && !target->IsWokenUp() && it->closestDistance < 1e8f)
            corrections[target.get()] -= (it->closest - AimPoint(*target)) * 0.8f;
        it = flights.erase(it);
    }
}

void AutoplayBot::CountInteractables(AutoplayLevelReport& report) const {
    report.shattered = 0;
    report.blocked = 0;
    report.deliveries = 0;
    // A shattered prop destroys itself a few seconds later: gone counts as shattered.
    for (const auto& weak : destructibles) {
        auto prop = weak.lock();
        report.shattered += !prop || prop->IsDestroyRequested() || prop->IsShattered() ? 1 : 0;
    }
    for (const auto& weak : wanderers)
        if (auto wanderer = weak.lock()) report.blocked += wanderer->BlockedThrows();
    for (const auto& weak : deliverers)
        if (auto deliverer = weak.lock()) report.deliveries += deliverer->Deliveries();
}

bool AutoplayBot::Deliver() {
    auto* camera = engine::Camera::Main();
    if (!camera || deliverers.empty() || !CameraSettled()) return false;
    for (const auto& weak : deliverers) {
        auto deliverer = weak.lock();
        if (!deliverer || !deliverer->view || deliverer->IsCarrying() || !deliverer->view->CanInteract())
            continue;
        auto* view = deliverer->view;
        if (view->Applicable && view->Applicable->IsFlying()) continue;
        // Only from where it rests: on its way back it cannot be pressed reliably.
        if (view->Applicable &&
            glm::distance(view->GetTransform().WorldPosition(), view->Applicable->InitialPosition) > 0.05f)
            continue;
        CharacterView* target = nullptr;
        float nearest = std::numeric_limits<float>::max();
        const glm::vec3 from = view->GetTransform().WorldPosition();
        for (auto* character : engine.GetScenes().FindObjectsOfType<CharacterView>()) {
            if (!Asleep(*character)) continue;
            const float d = glm::length(character->GetTransform().WorldPosition() - from);
            if (d < nearest) nearest = d, target = character;
        }
        if (!target) return false;
        auto toScreen = [&](glm::vec3 world) {
            const glm::vec3 p = camera->WorldToScreenPoint(world);
            return glm::vec2{p.x, static_cast<float>(camera->PixelSize().y) - p.y};
        };
        // Pressed on the middle of its collider; released over the sleeper's ground point at the carrying
        // height.
        glm::vec3 centre = from;
        if (auto* collider = view->GetGameObject().GetComponent<engine::Collider>())
            centre = view->GetTransform().TransformPoint(collider->Center());
        const glm::vec3 goal = target->GetTransform().WorldPosition();
        const glm::vec2 press = toScreen(centre);
        const glm::vec2 release = toScreen({goal.x, from.y, goal.z});
        constexpr int steps = 24;
        script.push_back(Step{engine::InputEventType::PointerDown, press});
        for (int i = 1; i <= steps; ++i)
            script.push_back(
                Step{engine::InputEventType::PointerMove,
                     press + (release - press) * (static_cast<float>(i) / static_cast<float>(steps))});
        script.push_back(Step{engine::InputEventType::PointerUp, release});
        cooldownFrames = 30;
        ++deliveryAttempts;
        engine::Log::Info(fmt::format("Autoplay: drag {} onto {}", view->GetGameObject().Name(),
                                      target->GetGameObject().Name()));
        return true;
    }
    return false;
}

}  // namespace game
