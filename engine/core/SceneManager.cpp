/*
 * Keeps the list of loaded scenes, the active one and a queue of load and unload requests. A
 * request is stamped with the frame it was made in, and ProcessRequests carries it out in a later
 * frame through Load or Unload, which complete or fail the AsyncOperation the caller holds. Scenes
 * leave through UnloadScene, which destroys their objects, picks a new active scene and raises the
 * unloaded event. The persistent scene is held apart from the list, so lookups by name or index do
 * not return it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

namespace {
constexpr const char* PersistentSceneName = "DontDestroyOnLoad";
}

SceneManager::SceneManager(Engine& engine)
    : engine(engine), persistent(new Scene(PersistentSceneName, engine, true)) {
    persistent->loaded = true;
}

SceneManager::~SceneManager() = default;

AsyncOperation SceneManager::LoadSceneAsync(std::string name, bool additive) {
    Request request{Request::Kind::Load, std::move(name), additive, engine.GetTime().FrameCount(), {}};
    AsyncOperation op = request.source.Operation();
    // An additive load leaves every loaded object alone, so it is safe from inside any caller; a single
    // load would destroy the scene its caller may live in.
    if (additive && additiveLoadsInCall && requests.empty()) {
        // Requires an empty queue to keep requests in order: loaded ahead of a queued single load,
        // the new scene would be unloaded by it. The operation has already completed or failed
        // when it is returned.
        Load(request);
        return op;
    }
    requests.push_back(std::move(request));
    return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    if (name == PersistentSceneName) {
        throw std::invalid_argument(
            "UnloadSceneAsync: the persistent scene \"DontDestroyOnLoad\" is never unloaded");
    }
    // A queued load counts as well, so loading and then unloading the same name within one frame
    // is accepted; the queue runs them in that order.
    const bool pendingLoad = std::any_of(requests.begin(), requests.end(), [&](const Request& r) {
        return r.kind == Request::Kind::Load && r.name == name;
    });
    if (GetSceneByName(name) == nullptr && !pendingLoad) {
        throw std::invalid_argument("UnloadSceneAsync: the scene \"" + std::string(name) +
                                    "\" is not loaded");
    }
    Request request{Request::Kind::Unload, std::string(name), false, engine.GetTime().FrameCount(), {}};
    AsyncOperation op = request.source.Operation();
    requests.push_back(std::move(request));
    return op;
}

Scene& SceneManager::CreateScene(std::string name) {
    std::shared_ptr<Scene> scene(new Scene(std::move(name), engine, false));
    scene->loaded = true;
    scenes.push_back(scene);
    if (active == nullptr) active = scene.get();
    return *scene;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // The persistent scene is not in this list, so it can't be made active here.
    const bool known =
        std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (!known || !scene.loaded) return false;
    active = &scene;
    return true;
}

Scene& SceneManager::GetSceneAt(size_t index) const {
    if (index >= scenes.size()) {
        throw std::out_of_range("SceneManager::GetSceneAt: index " + std::to_string(index) + " with " +
                                std::to_string(scenes.size()) + " scenes loaded");
    }
    return *scenes[index];
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes) {
        // Names may repeat; the scene that was added first wins, also when unloading by name.
        if (s->name == name) return s.get();
    }
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.IsDestroyed() || object.GetScene() == persistent.get()) return;
    if (object.Parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object.Name() +
                     "\" is a child of \"" + object.Parent()->Name() + "\"");
        return;
    }
    MoveGameObjectToScene(object, *persistent);
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.Parent() != nullptr) {
        throw std::invalid_argument("MoveGameObjectToScene: \"" + object.Name() + "\" is not a root object");
    }
    if (!scene.loaded) {
        throw std::invalid_argument("MoveGameObjectToScene: the scene \"" + scene.name + "\" is not loaded");
    }
    if (object.IsDestroyed() || object.GetScene() == &scene) return;
    // The scene owns its root objects, so after Detach this reference is what keeps the object
    // alive until Attach stores it again.
    auto keep = SharedFrom(object);
    detail::Lifecycle::Detach(object);
    detail::Lifecycle::Attach(object, nullptr, scene);
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> all;
    all.reserve(scenes.size() + 1);
    for (const auto& s : scenes) all.push_back(s.get());
    all.push_back(persistent.get());
    return all;
}

void SceneManager::ProcessRequests(int64_t frame) {
    for (size_t i = 0; i < requests.size();) {
        if (requests[i].frame >= frame) {  // made during this frame: the next one carries it out
            ++i;
            continue;
        }
        // Moved out and erased before it runs, because loading or unloading calls code that can
        // add requests and reallocate the vector. The index stays put, as the next request slides
        // into it: with stamps 4, 4, 5 and frame 5, two requests run at index 0 and the third
        // remains.
        Request request = std::move(requests[i]);
        requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
        if (request.kind == Request::Kind::Load) {
            Load(request);
        } else {
            Unload(request);
        }
    }
}

void SceneManager::UnloadScene(Scene& scene) {
    std::shared_ptr<Scene> keep;
    for (const auto& s : scenes) {
        if (s.get() == &scene) keep = s;
    }
    if (!keep) return;
    // The objects go while the scene is still loaded and listed, so their destruction callbacks
    // can still look it up.
    detail::Lifecycle::DestroyRoots(scene);
    scene.loaded = false;
    std::erase_if(scenes, [&](const auto& s) { return s.get() == &scene; });
    if (active == &scene) active = scenes.empty() ? nullptr : scenes.front().get();
    try {
        unloaded.Raise(scene.name);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void SceneManager::Load(Request& request) {
    if (!request.additive) {
        // Iterates over a copy, since UnloadScene erases from scenes.
        auto loadedScenes = scenes;
        for (auto& s : loadedScenes) UnloadScene(*s);
    }
    std::shared_ptr<Scene> scene(new Scene(request.name, engine, false));
    scene->loaded = true;
    scenes.push_back(scene);
    Scene* previousActive = active;
    // The new scene is active while its objects awake, so objects they create land in it.
    if (!request.additive || active == nullptr) active = scene.get();
    try {
        // With no content loader set, the scene is simply left empty and the load still succeeds.
        if (contentLoader) contentLoader(*scene);
    } catch (...) {
        const std::string error = Log::Describe(std::current_exception());
        Log::Exception(std::current_exception());
        detail::Lifecycle::DestroyRoots(*scene);
        scene->loaded = false;
        std::erase_if(scenes, [&](const auto& s) { return s == scene; });
        // The loader may itself have unloaded the previously active scene, so its pointer is only
        // compared with the list before reuse. Otherwise the first remaining scene becomes active,
        // or none.
        const bool previousLoaded = std::any_of(scenes.begin(), scenes.end(),
                                                [&](const auto& s) { return s.get() == previousActive; });
        if (active == scene.get() || (active != nullptr && !active->loaded)) {
            active = previousLoaded ? previousActive : (scenes.empty() ? nullptr : scenes.front().get());
        }
        request.source.Fail("Loading the scene \"" + request.name + "\" failed: " + error);
        return;
    }
    // Kept apart from the loader's try: an error in a subscriber is logged, but the scene stays
    // and the operation completes.
    try {
        loaded.Raise(*scene);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    request.source.Complete();
}

void SceneManager::Unload(Request& request) {
    // Looked up again by name, because an earlier request or a failed load may have left no such
    // scene since the call.
    Scene* scene = GetSceneByName(request.name);
    if (scene == nullptr) {
        Log::Error("UnloadSceneAsync: the scene \"" + request.name + "\" was not loaded any more");
        request.source.Fail("the scene \"" + request.name + "\" is not loaded");
        return;
    }
    UnloadScene(*scene);
    request.source.Complete();
}

void SceneManager::DestroyAll() {
    // Requests still waiting are failed rather than dropped, so that nobody holding an operation
    // waits for it forever.
    auto pending = std::move(requests);
    requests.clear();
    for (auto& r : pending) r.source.Fail("the engine shut down before the request ran");
    auto all = scenes;
    for (auto& s : all) UnloadScene(*s);
    // The persistent scene's objects go last, after those of the ordinary scenes.
    detail::Lifecycle::DestroyRoots(*persistent);
}

}  // namespace engine
