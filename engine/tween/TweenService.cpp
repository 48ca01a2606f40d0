#include "engine/tween/TweenService.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

std::vector<std::pair<const Engine*, TweenService*>>& Installed() {
    static std::vector<std::pair<const Engine*, TweenService*>> table;
    return table;
}

bool Gone(const std::weak_ptr<Object>& weak) {
    auto object = weak.lock();
    return !object || object->IsDestroyed();
}

}  // namespace

std::unique_ptr<TweenService> TweenService::Install(Engine& engine, TweenServiceDesc desc) {
    if (Of(engine) != nullptr) throw std::logic_error("TweenService::Install: this engine already has one");
    std::unique_ptr<TweenService> service(new TweenService(engine, desc));
    Installed().emplace_back(&engine, service.get());
    return service;
}

TweenService* TweenService::Of(const Engine& engine) {
    for (const auto& [key, service] : Installed()) {
        if (key == &engine) return service;
    }
    return nullptr;
}

TweenService& TweenService::Require(const Engine& engine, const char* what) {
    if (TweenService* service = Of(engine)) return *service;
    throw std::logic_error(
        std::string(what) +
        " needs a TweenService on the object's engine; create one with TweenService::Install");
}

TweenService::TweenService(Engine& owner, const TweenServiceDesc& desc) : engine(owner), manager(desc.seed) {
    tick = engine.GetLoop().Add(
        Phase, [this] { Tick(); }, LoopOrder);
}

TweenService::~TweenService() {
    tick.Reset();
    std::erase_if(Installed(), [this](const auto& entry) { return entry.second == this; });
}

void TweenService::Watch(const void* key, const Object& object) {
    auto it = watched.find(key);
    if (it != watched.end()) {
        if (!Gone(it->second)) return;
        // A destroyed object under the same key: its tweens end before the new object's begin. Their
        // OnKill callbacks may start tweens, so the list is left alone while they run.
        watched.erase(it);
        manager.KillByTarget(key);
    }
    watched.insert_or_assign(key, WeakFrom(const_cast<Object&>(object)));
}

void TweenService::KillTweensOfDestroyedObjects() {
    std::vector<const void*> gone;
    for (auto it = watched.begin(); it != watched.end();) {
        if (Gone(it->second)) {
            gone.push_back(it->first);
            it = watched.erase(it);
        } else {
            ++it;
        }
    }
    // Killing runs OnKill callbacks, which may start tweens on other objects and so add to the list.
    for (const void* key : gone) manager.KillByTarget(key);
    // Objects that stopped tweening would otherwise stay watched for their whole life. One pass over the
    // tweens gathers what is still tweened; it happens about once a second, or sooner when the list doubled.
    if (++ticksSincePrune >= PruneEveryTicks || watched.size() >= pruneAt) {
        tweening.clear();
        manager.CollectTweeningTargets(tweening);
        std::sort(tweening.begin(), tweening.end());
        std::erase_if(watched, [this](const auto& entry) {
            return !std::binary_search(tweening.begin(), tweening.end(), entry.first);
        });
        pruneAt = std::max<std::size_t>(64, watched.size() * 2);
        ticksSincePrune = 0;
    }
}

void TweenService::Tick() {
    KillTweensOfDestroyedObjects();
    const Time& time = engine.GetTime();
    manager.Update(time.DeltaTime(), time.UnscaledDeltaTime());
}

}  // namespace engine
