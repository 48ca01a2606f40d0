#pragma once
// The tweens of one Engine: a TweenManager updated once per frame with the frame's scaled and unscaled
// times, right after the components' Update, plus the bookkeeping behind the scene-object shortcuts
// (TweenShortcuts.h): every object a shortcut animates is watched, and when it has been destroyed its
// tweens, and the sequences holding them, are killed before the next update, without a word.
//
// Like every engine service (see AudioService.h): created explicitly with Install(engine, desc), which
// registers the per-frame callback and returns the owner (destroy it before the engine); found with
// Of(engine) through the library's one process-wide table from engine to service. Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/core/PlayerLoop.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Engine;
class Object;

/// What TweenService::Install starts with.
struct TweenServiceDesc {
    /// Seed of the generator behind shakes that bring no seed of their own.
    std::uint32_t seed = 1;
};

/// One engine's tween manager and the objects its shortcuts animate.
class TweenService {
public:
    /// Phase and order of the per-frame update: after the components' Update, so a tween started there
    /// moves in the same frame, and before LateUpdate, where cameras read what moved.
    static constexpr LoopPhase Phase = LoopPhase::Update;
    static constexpr int LoopOrder = 0;

    /// Creates the tween service of `engine` (kept by reference) and registers its update. Throws
    /// std::logic_error when `engine` already has one.
    static std::unique_ptr<TweenService> Install(Engine& engine, TweenServiceDesc desc = {});
    /// The service installed on `engine`, or nullptr.
    static TweenService* Of(const Engine& engine);
    /// Of(engine), or throws std::logic_error naming `what` when none is installed.
    static TweenService& Require(const Engine& engine, const char* what);

    /// Kills every tween without calling back, and leaves the engine's table.
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    /// The engine it belongs to.
    Engine& GetEngine() const { return engine; }
    /// The manager every tween of this engine runs in.
    TweenManager& Manager() { return manager; }
    const TweenManager& Manager() const { return manager; }
    /// A new, empty sequence of this engine's manager; fill it before the next update.
    Sequence CreateSequence() { return manager.CreateSequence(); }

    /// Makes the service kill the tweens tagged with `key` once `object` has been destroyed (used by the
    /// shortcuts; `key` is TweenKey(object)).
    void Watch(const void* key, const Object& object);
    /// Objects being watched.
    std::size_t WatchedCount() const { return watched.size(); }

private:
    TweenService(Engine& engine, const TweenServiceDesc& desc);
    void Tick();
    void KillTweensOfDestroyedObjects();

    Engine& engine;
    TweenManager manager;
    std::unordered_map<const void*, std::weak_ptr<Object>> watched;
    std::vector<const void*> tweening;  // scratch of the prune, kept with its storage
    static constexpr int PruneEveryTicks = 60;
    std::size_t pruneAt = 64;
    int ticksSincePrune = 0;
    Subscription tick;
};

}  // namespace engine
