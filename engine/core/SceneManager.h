#pragma once
// The engine's scenes: loading and unloading by name as operations that finish on a later frame, the
// active scene (where new objects go), and the persistent scene for DontDestroyOnLoad objects.
//
// A load or unload requested in frame N is carried out at the start of frame N+1 (before the Input
// phase); its AsyncOperation is done from then on and its completion callbacks run right there. Requests
// run in the order they were made. A manager may be told to carry out additive loads inside the call
// instead (SetAdditiveLoadsInCall), so whoever asks for a scene finds it loaded when the call returns.
// Loading fills the scene through the content loader (the resources library installs one that reads
// "Scenes/<name>.json"; without a loader, or without a file, the scene is empty). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

/// Named scenes of one engine.
class SceneManager {
public:
    /// Fills a freshly created, loaded scene with its objects; throws to fail the load.
    using ContentLoader = std::function<void(Scene& scene)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Loads the scene `name` on the next frame. Additive: the loaded scenes stay, and the new one becomes
    /// active only when no scene is active. Otherwise every loaded scene is unloaded first (the persistent
    /// scene stays) and the new one becomes active. A scene may be loaded more than once. With additive
    /// loads in the call, an additive load asked for while no other request waits is carried out before
    /// this returns (its objects awake, OnSceneLoaded runs and the operation is done); the others still wait
    /// for the next frame, so requests keep their order.
    AsyncOperation LoadSceneAsync(std::string name, bool additive = false);
    /// Whether later additive loads are carried out inside LoadSceneAsync (false by default: on the next
    /// frame, like every other request). A load that loses the frame's wait saves a frame or more for a
    /// caller that only checks again after a pause.
    void SetAdditiveLoadsInCall(bool inCall) { additiveLoadsInCall = inCall; }
    /// Unloads the first loaded scene named `name` on the next frame: its objects are destroyed (OnDisable,
    /// OnDestroy). When it was active, the first remaining scene becomes active. Throws
    /// std::invalid_argument when no such scene is loaded or being loaded, or for the persistent scene.
    AsyncOperation UnloadSceneAsync(std::string_view name);
    /// A new empty loaded scene at once (for tests and tools); it becomes active when none is.
    Scene& CreateScene(std::string name);

    /// The active scene, or nullptr when no scene is loaded.
    Scene* GetActiveScene() const { return active; }
    /// Makes a loaded scene active; false (nothing changes) when `scene` is not loaded or is persistent.
    bool SetActiveScene(Scene& scene);
    /// Number of loaded scenes (the persistent scene is not counted).
    size_t SceneCount() const { return scenes.size(); }
    /// The loaded scene at `index`, in load order; throws std::out_of_range.
    Scene& GetSceneAt(size_t index) const;
    /// The first loaded scene named `name`, or nullptr.
    Scene* GetSceneByName(std::string_view name) const;
    /// The scene that keeps persistent objects; it always exists and is never unloaded.
    Scene& GetPersistentScene() const { return *persistent; }
    /// Where GameObject::Create puts new root objects: the active scene, else the persistent scene.
    Scene& SceneForNewObjects() const { return active ? *active : *persistent; }

    /// Moves a root object (with its subtree) into the persistent scene. A child object is left alone
    /// with a warning, as only whole hierarchies can persist.
    void DontDestroyOnLoad(GameObject& object);
    /// Moves a root object (with its subtree) to another loaded scene; throws std::invalid_argument for a
    /// child object or a scene that is not loaded.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);

    /// Every T on objects of all scenes (persistent scene last), depth-first in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// The first of FindObjectsOfType, or nullptr.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    /// Sets the loader used for every later load (replacing any previous one).
    void SetContentLoader(ContentLoader loader) { contentLoader = std::move(loader); }
    /// Called after a scene's objects exist and were awoken, before its operation completes.
    Subscription OnSceneLoaded(std::function<void(Scene&)> handler) {
        return loaded.Subscribe(std::move(handler));
    }
    /// Called after a scene's objects were destroyed and it left the list, with its name.
    Subscription OnSceneUnloaded(std::function<void(const std::string&)> handler) {
        return unloaded.Subscribe(std::move(handler));
    }

    /// Carries out the requests made before frame `frame`; called by the engine at the start of a frame.
    void ProcessRequests(int64_t frame);
    /// Destroys every object of every scene, the persistent one included (engine shutdown).
    void DestroyAll();

private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        bool additive;
        int64_t frame;
        AsyncOperationSource source;
    };
    void Load(Request& request);
    void Unload(Request& request);
    void UnloadScene(Scene& scene);
    std::vector<Scene*> AllScenes() const;

    Engine& engine;
    std::vector<std::shared_ptr<Scene>> scenes;
    std::shared_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<Request> requests;
    ContentLoader contentLoader;
    bool additiveLoadsInCall = false;
    Event<Scene&> loaded;
    Event<const std::string&> unloaded;
};

template <class T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* scene : AllScenes()) {
        auto roots = scene->RootGameObjects();
        for (const auto& root : roots) {
            auto found = root->template GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    }
    return out;
}

template <class T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    for (Scene* scene : AllScenes()) {
        for (const auto& root : scene->RootGameObjects()) {
            if (T* found = root->template GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
