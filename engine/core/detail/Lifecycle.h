#pragma once
// Private to engine/core: the lifecycle transitions of components and objects, and the per-engine
// lists the component phases iterate.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace engine {
class Component;
class Engine;
class GameObject;
class Object;
class Scene;
}  // namespace engine

namespace engine::detail {

/// Copies of lists that callbacks may change while they are walked, one per nesting level, kept between
/// uses so that taking one allocates nothing once it has grown.
template <class T>
class Snapshots {
public:
    /// A copy of `list`, emptied again when it goes.
    class Copy {
    public:
        Copy(Snapshots& pool, const std::vector<T>& list) : pool(pool), items(pool.Level()) {
            items.assign(list.begin(), list.end());
        }
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;
        ~Copy() {
            items.clear();
            --pool.depth;
        }
        const std::vector<T>& Items() const { return items; }

    private:
        Snapshots& pool;
        std::vector<T>& items;
    };

private:
    std::vector<T>& Level() {
        if (depth == levels.size()) levels.emplace_back();  // a deque keeps the outer levels in place
        return levels[depth++];
    }
    std::deque<std::vector<T>> levels;
    std::size_t depth = 0;
};

class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : engine(engine) {}

    // Per-engine phase work.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    /// Components currently enabled and active.
    size_t ActiveCount() const { return behaviours.size() - holes; }

    // Transitions.
    /// Recomputes ActiveInHierarchy of `object` and its subtree, calling Awake/OnEnable/OnDisable.
    static void RefreshActive(GameObject& object);
    static void EnableIfNeeded(Component& component);
    static void DisableIfNeeded(Component& component);
    static void SetEnabled(Component& component, bool value);
    static void DestroyNow(Object& object);
    static void RequestDestroy(Object& object);

    // Hierarchy plumbing.
    /// Removes `object` from its parent's children or its scene's roots.
    static void Detach(GameObject& object);
    /// Makes `object` the last child of `parent`, or (parent null) the last root of `scene`.
    static void Attach(GameObject& object, GameObject* parent, Scene& scene);
    /// Releases every root of `scene` with full destruction, until none is left.
    static void DestroyRoots(Scene& scene);

private:
    static void Invoke(Component& component, void (Component::*method)());
    static void DestroyComponent(Component& component);
    static void DestroyObject(GameObject& object);
    static void MarkDestroying(GameObject& object);
    static void CallOnDestroy(GameObject& object);
    static void Finalize(GameObject& object);
    static void SetScene(GameObject& object, Scene* scene);

    void Register(Component& component);
    void Unregister(Component& component);
    void Compact();
    template <class F>
    void ForEachStarted(F&& call);

    Engine& engine;
    std::vector<Component*> behaviours;  // enabled-and-active components, in enable order; null = hole
    size_t holes = 0;
    int iterating = 0;
    std::vector<std::weak_ptr<Component>> pendingStart;  // weak: a destroyed component is not kept
    Snapshots<std::shared_ptr<Component>> componentSnapshots;
    Snapshots<std::shared_ptr<GameObject>> childSnapshots;
};

}  // namespace engine::detail
