#pragma once
// Components that something looks for every frame (the main camera, the event system, live virtual cameras)
// list themselves here while they are live, so finding them needs no walk through every scene. Main thread
// only; a component adds itself when it becomes live and removes itself when it stops and when it is
// destroyed (also in its destructor, as an object may be released without its callbacks).
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

/// The live components of type T of every engine, in the order they became live.
template <class T>
class LiveList {
public:
    static void Add(T* component) { Items().push_back(component); }
    static void Remove(T* component) { std::erase(Items(), component); }
    /// Every listed component, all engines together.
    static const std::vector<T*>& All() { return Items(); }
    /// Those of `engine`.
    static std::vector<T*> Of(const Engine& engine) {
        std::vector<T*> out;
        CollectOf(engine, out);
        return out;
    }
    /// Of() into `out` (cleared first): a caller that keeps its vector lists them without allocating.
    static void CollectOf(const Engine& engine, std::vector<T*>& out) {
        out.clear();
        for (T* component : Items())
            if (IsOf(*component, engine)) out.push_back(component);
    }
    static bool IsOf(const T& component, const Engine& engine) {
        return &component.GetGameObject().GetEngine() == &engine;
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
