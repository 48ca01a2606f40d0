#pragma once
// Creates object hierarchies from JSON templates and fills scenes from "Scenes/<name>.json". The format
// is described in resources/README.md. An instantiation happens in four steps, so that a component's
// Awake can rely on everything else in the same template:
//   1. every object and component of the tree is created (the root held inactive);
//   2. every component's fields are set, references included;
//   3. the hooks run on every object, parents before children (the DI container injects here);
//   4. the root takes its own active flag, so Awake/OnEnable run for the whole tree.
// Bad content throws ResourceError naming the file and the JSON path, and leaves nothing behind.
// Main thread only, except PreloadTemplates.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"

namespace engine {

class ComponentRegistry;

/// Called on every object an instantiation creates, before any of its components awakes.
using InstantiationHook = std::function<void(GameObject& object)>;

/// Where and how one instantiation places its root.
struct InstantiateDesc {
    /// Parent of the new root; null: a root object of `scene`.
    Transform* parent = nullptr;
    /// Scene of a parentless root; null: the active scene (or the persistent scene when none is active).
    Scene* scene = nullptr;
    /// World position of the root, set before Awake; unset: the template's local position.
    std::optional<glm::vec3> position;
    /// World rotation of the root, set before Awake; unset: the template's local rotation.
    std::optional<glm::quat> rotation;
    /// Extra hook for this instantiation, run after the instantiator's own hook.
    InstantiationHook hook;
};

/// Builds hierarchies from templates through a ComponentRegistry.
class Instantiator {
public:
    /// Keeps references to both; they must outlive the instantiator.
    Instantiator(Resources& resources, const ComponentRegistry& registry);

    /// The hook run on every object of every instantiation and scene load (replaces the previous one).
    void SetHook(InstantiationHook hook) { this->hook = std::move(hook); }

    /// Instantiates the template at resource path `templatePath` under `parent` (null: the active scene).
    std::shared_ptr<GameObject> Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    std::shared_ptr<GameObject> Instantiate(std::string_view templatePath, const InstantiateDesc& desc);
    /// Instantiates a template given as JSON; `sourceName` names it in error messages.
    std::shared_ptr<GameObject> InstantiateJson(const nlohmann::ordered_json& node,
                                                const InstantiateDesc& desc = {},
                                                std::string_view sourceName = "<json>");

    /// Fills `scene` from "Scenes/<scene name>" ({"objects": [template, ...]}); a scene without a file
    /// stays empty. References in a scene file start with a root object's name ("Root/Child").
    void LoadScene(Scene& scene);
    /// Makes `scenes` fill every scene it loads through LoadScene.
    void InstallSceneLoader(SceneManager& scenes);

    /// Parses into `resources` every template that the template `node` includes, and those they include,
    /// so that instantiating it later finds them ready. Safe on any thread (it only loads documents); a
    /// template that cannot be loaded is skipped, for the instantiation to report.
    static void PreloadTemplates(Resources& resources, const nlohmann::ordered_json& node);

    Resources& GetResources() const { return resources; }
    const ComponentRegistry& Registry() const { return registry; }

private:
    Resources& resources;
    const ComponentRegistry& registry;
    InstantiationHook hook;
};

}  // namespace engine
