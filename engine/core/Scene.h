#pragma once
// A named, loaded collection of root objects. Scenes are created and owned by the SceneManager; a
// Scene reference stays valid while the scene is loaded. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class SceneManager;
namespace detail {
class Lifecycle;
}

/// One loaded scene (or the persistent scene that keeps DontDestroyOnLoad objects).
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// The scene's name ("DontDestroyOnLoad" for the persistent scene).
    const std::string& Name() const { return name; }
    /// True from the moment the scene is loaded until it is unloaded.
    bool IsLoaded() const { return loaded; }
    /// True for the persistent scene, which is never unloaded.
    bool IsPersistent() const { return persistent; }
    /// Root objects in order. Do not keep the reference across changes of the scene.
    const std::vector<std::shared_ptr<GameObject>>& RootGameObjects() const { return roots; }
    size_t RootCount() const { return roots.size(); }
    /// The object at `path` whose first segment names a root object ("Root/Child"), or nullptr.
    GameObject* Find(std::string_view path) const;
    /// The engine the scene belongs to.
    Engine& GetEngine() const { return *engine; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class detail::Lifecycle;
    Scene(std::string name, Engine& engine, bool persistent);

    std::string name;
    Engine* engine;
    bool persistent;
    bool loaded = false;
    std::vector<std::shared_ptr<GameObject>> roots;
};

}  // namespace engine
