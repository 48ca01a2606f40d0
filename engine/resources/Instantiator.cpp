/*
 * Turns a parsed JSON tree into live game objects in separate passes over shared state held by one
 * Build. BuildNode walks the tree recursively, creating objects and components and queuing
 * component nodes in a pending list. ApplyFields then works through that list, and RunHooks visits
 * the created objects. The callers activate the roots last, or discard them if an earlier pass
 * throws. Queued entries point straight into the JSON documents, so those must stay alive until
 * the fields are applied. A separate recursive walk loads included templates ahead of time without
 * creating objects.
 */
#include "engine/resources/Instantiator.h"

#include <nlohmann/json.hpp>
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ContentReader.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Compared with the number of templates currently open, so with 16 open the next include is
// refused. BuildNode throws at that point, while PreloadNode just stops descending.
constexpr int MaxTemplateNesting = 16;
// CheckKeys rejects an object key that is missing here, so a new key has to be added both to this
// list and to BuildNode.
constexpr const char* NodeKeys[] = {"name",      "active",     "layer",    "tag",
                                    "transform", "components", "children", "template"};
constexpr const char* TransformKeys[] = {"position", "rotation", "scale"};

// nlohmann prefixes messages with "[json.exception.type_error.302] "; the prefix says nothing to authors.
std::string CleanMessage(const std::exception& e) {
    // For example, "[json.exception.type_error.302] type must be string" becomes "type must be
    // string": the search finds "] " and the cut starts two characters later. Text without the
    // prefix, or without a closing "] ", is returned unchanged.
    std::string text = e.what();
    if (text.rfind("[json.exception.", 0) == 0) {
        const auto end = text.find("] ");
        if (end != std::string::npos) text = text.substr(end + 2);
    }
    return text;
}

// What references inside one template (or scene file) are relative to.
struct RefBase {
    // At most one of the two is set by the code here. With both null, BuildNode makes the node it
    // is building the base for itself and its descendants.
    GameObject* root = nullptr;
    Scene* scene = nullptr;
};

// Resolves {"$ref": path} while fields are applied, when the whole hierarchy already exists. A
// component can therefore refer to an object that appears later in the file.
class References final : public TemplateReferences {
public:
    References(RefBase base, const ComponentRegistry& registry) : base(base), registry(registry) {}

    GameObject& ResolveObject(const Json& reference) const override {
        // A missing or non-text "$ref" throws a JSON library exception here, which ApplyFields
        // turns into a ResourceError at the field's path.
        const std::string path = reference.at("$ref").get<std::string>();
        GameObject* found = nullptr;
        if (base.root != nullptr) {
            // An empty path means the template's root itself; a scene has no such single root, so
            // there the path goes to the scene's lookup as it stands.
            found = path.empty() ? base.root : base.root->Find(path);
        } else if (base.scene != nullptr) {
            found = base.scene->Find(path);
        }
        if (found == nullptr) {
            // The path is relative to the field. ApplyFields puts its own in front, giving for
            // instance "/components/0/target/$ref".
            throw FieldError("/$ref", "the reference \"" + path + "\" names no object in " +
                                          (base.root != nullptr ? "the template" : "the scene"));
        }
        return *found;
    }
    const ComponentRegistry& Registry() const override { return registry; }

private:
    RefBase base;
    const ComponentRegistry& registry;
};

// One instantiation (or scene load) in progress.
class Build {
public:
    Build(Resources& resources, const ComponentRegistry& registry)
        : resources(resources), registry(registry) {}

    struct Root {
        std::shared_ptr<GameObject> object;
        // The flag the file asks for, kept aside because the object itself is held inactive during
        // the build. It stays true when no "active" key is met.
        bool active = true;
    };

    /// `path`: the JSON pointer of `node` inside `source` ("" for a whole template file).
    Root BuildRoot(const Json& node, const std::string& path, const std::string& source, GameObject* parent,
                   Scene& scene, RefBase base) {
        Root root;
        root.object = SharedFrom(*BuildNode(node, path, source, parent, scene, base, &root.active));
        return root;
    }

    void ApplyFields() {
        // Must run after every BuildRoot call of this build, since references may point to any
        // object of the template or scene. Entries are applied in the order BuildNode queued them,
        // so an included template's components come before those added by the node that includes
        // it.
        for (const auto& p : pending) {
            References refs(p.base, registry);
            for (const auto& [key, value] : p.node->items()) {
                // BuildNode has already consumed "type" and "enabled"; without this skip they
                // would be looked up as fields and rejected as unknown.
                if (key == "type" || key == "enabled" || IsContentComment(key)) continue;
                const std::string fieldPath = p.path + "/" + key;
                const auto* field = p.info->FindField(key);
                if (field == nullptr) {
                    throw ResourceError(
                        p.source, fieldPath,
                        "unknown field \"" + key + "\" of component type \"" + p.info->name + "\"");
                }
                try {
                    field->apply(*p.component, ContentValue(value, p.source, fieldPath), refs);
                } catch (const FieldError& e) {
                    // This handler and the next extend the path with the part the field reader
                    // knew, so the error points inside the field's value. The last handler knows
                    // no more than the field itself.
                    throw ResourceError(p.source, fieldPath + e.Path(), CleanMessage(e));
                } catch (const ResourceError& e) {
                    // Custom fields read their raw value without knowing where it sits.
                    if (!e.Source().empty()) throw;
                    throw ResourceError(p.source, fieldPath + e.JsonPath(), e.Message());
                } catch (const std::exception& e) {
                    throw ResourceError(p.source, fieldPath, CleanMessage(e));
                }
            }
        }
    }

    void RunHooks(const InstantiationHook& first, const InstantiationHook& second) {
        for (const auto& object : created) {
            // A hook that ran for an earlier object may have destroyed this one; the shared
            // pointer in the list keeps the object valid for this check.
            if (object->IsDestroyed()) continue;
            if (first) first(*object);
            if (second) second(*object);
        }
    }

    /// Removes everything built so far; nothing has awoken yet, so no callbacks run.
    void Discard() {
        // Walks the roots newest first and skips those a hook has already destroyed. Objects below
        // a root are not listed separately, as they belong to its hierarchy.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            if (!(*it)->IsDestroyed()) Object::DestroyImmediate(**it);
        }
    }

private:
    struct Pending {
        // An entry waiting for ApplyFields. The JSON pointer refers into a document kept by the
        // documents list or by the caller, so neither may be released before the fields are
        // applied. The path, source and base are copied per entry because they differ between an
        // included template and the file including it.
        Component* component;
        const Json* node;
        const ComponentTypeInfo* info;
        std::string path;
        std::string source;
        RefBase base;
    };

    template <class T>
    T Read(const Json& node, const char* key, const std::string& path, const std::string& source) {
        // Names, types and flags of the right kind are taken as they stand; anything else is read the
        // checked way, which names the file and the path when it is wrong.
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
            // A missing key or a value of another kind falls through to the checked read below,
            // which raises the error with its location.
            if (const auto it = node.find(key); it != node.end()) {
                if constexpr (std::is_same_v<T, std::string>) {
                    if (it->is_string()) return it->template get<std::string>();
                } else {
                    if (it->is_boolean()) return it->template get<bool>();
                }
            }
        }
        return ContentValue(node, source, path).Member(key).template As<T>();
    }

    template <size_t N>
    static void CheckKeys(const Json& node, const std::string& path, const std::string& source,
                          const char* const (&allowed)[N], const char* what) {
        for (const auto& item : node.items()) {
            const std::string& key = item.key();
            if (IsContentComment(key)) continue;
            const bool known =
                std::any_of(std::begin(allowed), std::end(allowed), [&](const char* k) { return key == k; });
            if (!known) {
                throw ResourceError(source, path + "/" + key,
                                    "unknown " + std::string(what) + " key \"" + key + "\"");
            }
        }
    }

    // Builds one node and its subtree and returns the node's object. A non-null rootActive marks
    // the root of an instantiation: it is held inactive, recorded for Discard, and its flag is
    // handed back instead of being applied. Children get null and take their own flag at once.
    GameObject* BuildNode(const Json& node, const std::string& path, const std::string& source,
                          GameObject* parent, Scene& scene, RefBase base, bool* rootActive) {
        if (!node.is_object()) {
            throw ResourceError(
                source, path,
                std::string("an object template must be a JSON object, not ") + node.type_name());
        }
        CheckKeys(node, path, source, NodeKeys, "object");
        std::shared_ptr<GameObject> object;
        RefBase ownBase = base;
        if (node.contains("template")) {
            const auto templatePath = Read<std::string>(node, "template", path, source);
            // Tested before loading, so a cycle ends in an error instead of endless recursion. The
            // path given to Instantiate is not in the list: if A includes A, the first include
            // opens it again and the second one, inside that copy, throws.
            if (static_cast<int>(nesting.size()) >= MaxTemplateNesting ||
                std::find(nesting.begin(), nesting.end(), templatePath) != nesting.end()) {
                throw ResourceError(
                    source, path + "/template",
                    "the template \"" + templatePath + "\" includes itself (directly or through others)");
            }
            auto nested = resources.LoadJson(templatePath);
            // Queued components point into this document, and they are read long after this call
            // has returned.
            documents.push_back(nested);
            nesting.push_back(templatePath);
            // The empty base makes references inside the included template resolve against its own
            // root, wherever it is used. Passing rootActive on lets the template set the flag
            // first and the including node override it below.
            GameObject* nestedRoot =
                BuildNode(*nested, "", templatePath, parent, scene, RefBase{}, rootActive);
            // Only templates still open count as nesting, so two siblings may include the same
            // template.
            nesting.pop_back();
            object = SharedFrom(*nestedRoot);
            // For a top-level template that includes another, references written in the including
            // file start at the included root. Inside a scene file the base is already the scene
            // and stays so.
            if (ownBase.root == nullptr && ownBase.scene == nullptr) ownBase.root = nestedRoot;
            if (node.contains("name")) object->SetName(Read<std::string>(node, "name", path, source));
        } else {
            const std::string name =
                node.contains("name") ? Read<std::string>(node, "name", path, source) : "GameObject";
            object = parent != nullptr ? GameObject::Create(name, parent->GetTransform())
                                       : GameObject::Create(name, scene);
            // Held inactive until everything is built; the root's own flag is applied at the very end.
            if (rootActive != nullptr) {
                object->SetActive(false);
                roots.push_back(object);  // known at once, so that a failure below can discard it
            }
            // Reached only where an object is really created. A node with "template" reuses the
            // object its nested call recorded, so hooks do not meet it twice.
            created.push_back(object);
            if (ownBase.root == nullptr && ownBase.scene == nullptr) ownBase.root = object.get();
        }
        // From here on both branches are treated alike: keys present on an including node override
        // what its template set, while its components and children are added to the template's
        // own.
        GameObject& o = *object;
        if (node.contains("active")) {
            const bool active = Read<bool>(node, "active", path, source);
            if (rootActive != nullptr) {
                *rootActive = active;
            } else {
                o.SetActive(active);
            }
        }
        if (node.contains("layer")) {
            const int layer = Read<int>(node, "layer", path, source);
            // Both ends are allowed: 0 and 31 pass, -1 and 32 throw.
            if (layer < 0 || layer > 31) {
                throw ResourceError(source, path + "/layer", "a layer is 0-31, not " + std::to_string(layer));
            }
            o.SetLayer(layer);
        }
        if (node.contains("tag")) o.SetTag(Read<std::string>(node, "tag", path, source));
        if (node.contains("transform")) {
            ApplyTransform(node["transform"], path + "/transform", source, o.GetTransform());
        }

        if (node.contains("components")) {
            const Json& components = node["components"];
            if (!components.is_array()) {
                throw ResourceError(source, path + "/components", "expected an array of components");
            }
            for (size_t i = 0; i < components.size(); ++i) {
                const Json& c = components[i];
                const std::string cpath = path + "/components/" + std::to_string(i);
                if (!c.is_object() || !c.contains("type")) {
                    throw ResourceError(source, cpath, "a component is an object with a \"type\"");
                }
                const auto typeName = Read<std::string>(c, "type", cpath, source);
                if (typeName == "Transform") {
                    throw ResourceError(source, cpath + "/type",
                                        "every object has its Transform; set it with \"transform\"");
                }
                const ComponentTypeInfo* info = registry.Find(typeName);
                if (info == nullptr) {
                    throw ResourceError(source, cpath + "/type",
                                        "unknown component type \"" + typeName + "\"");
                }
                // The component is added now, but its fields wait in the pending list, because a
                // reference among them may name an object not yet built.
                Component& component = info->add(o);
                if (c.contains("enabled")) component.SetEnabled(Read<bool>(c, "enabled", cpath, source));
                pending.push_back({&component, &c, info, cpath, source, ownBase});
            }
        }
        if (node.contains("children")) {
            const Json& children = node["children"];
            if (!children.is_array()) {
                throw ResourceError(source, path + "/children", "expected an array of objects");
            }
            for (size_t i = 0; i < children.size(); ++i) {
                // Children inherit this node's base, so their references start from the same root
                // or scene as its own.
                BuildNode(children[i], path + "/children/" + std::to_string(i), source, &o, scene, ownBase,
                          nullptr);
            }
        }
        return &o;
    }

    void ApplyTransform(const Json& t, const std::string& path, const std::string& source,
                        Transform& transform) {
        if (!t.is_object()) {
            throw ResourceError(source, path, "expected an object with position, rotation and scale");
        }
        CheckKeys(t, path, source, TransformKeys, "transform");
        // Only the parts present are written, so a node that includes a template and gives just
        // "position" keeps the template's rotation and scale.
        if (t.contains("position")) transform.SetLocalPosition(Read<glm::vec3>(t, "position", path, source));
        if (t.contains("rotation")) transform.SetLocalRotation(Read<glm::quat>(t, "rotation", path, source));
        if (t.contains("scale")) transform.SetLocalScale(Read<glm::vec3>(t, "scale", path, source));
    }

    Resources& resources;
    const ComponentRegistry& registry;
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::shared_ptr<GameObject>> created;  // parents before children
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<const Json>> documents;  // nested templates stay alive while in use
    std::vector<std::string> nesting;
};

// A parent decides the scene even when the description also names one. The current engine is
// needed only when neither is given.
Scene& TargetScene(const InstantiateDesc& desc) {
    if (desc.parent != nullptr) return *desc.parent->GetGameObject().GetScene();
    if (desc.scene != nullptr) return *desc.scene;
    return Engine::RequireCurrent("Instantiator::Instantiate").GetScenes().SceneForNewObjects();
}

}  // namespace

Instantiator::Instantiator(Resources& resources, const ComponentRegistry& registry)
    : resources(resources), registry(registry) {}

std::shared_ptr<GameObject> Instantiator::Instantiate(std::string_view templatePath, Transform* parent) {
    InstantiateDesc desc;
    desc.parent = parent;
    return Instantiate(templatePath, desc);
}

std::shared_ptr<GameObject> Instantiator::Instantiate(std::string_view templatePath,
                                                      const InstantiateDesc& desc) {
    // This local pointer keeps the document alive for the whole call, which the queued component
    // nodes rely on.
    auto document = resources.LoadJson(templatePath);
    return InstantiateJson(*document, desc, templatePath);
}

std::shared_ptr<GameObject> Instantiator::InstantiateJson(const nlohmann::ordered_json& node,
                                                          const InstantiateDesc& desc,
                                                          std::string_view sourceName) {
    // Checked before anything is created, so there is nothing to discard on this path.
    if (desc.parent != nullptr && desc.parent->GetGameObject().IsDestroyed()) {
        throw std::invalid_argument("Instantiate: the parent \"" + desc.parent->GetGameObject().Name() +
                                    "\" is destroyed");
    }
    Scene& scene = TargetScene(desc);
    Build build(resources, registry);
    Build::Root root;
    try {
        GameObject* parentObject = desc.parent != nullptr ? &desc.parent->GetGameObject() : nullptr;
        root = build.BuildRoot(node, "", std::string(sourceName), parentObject, scene, RefBase{});
        build.ApplyFields();
        // Placed after the fields and before the hooks, so hooks already see the final position
        // and rotation. World values replace the local ones from the template, whatever the
        // parent's transform.
        if (desc.position) root.object->GetTransform().SetWorldPosition(*desc.position);
        if (desc.rotation) root.object->GetTransform().SetWorldRotation(*desc.rotation);
        build.RunHooks(hook, desc.hook);
    } catch (...) {
        build.Discard();
        throw;
    }
    // Outside the try block on purpose of order: Discard relies on nothing having awoken, which no
    // longer holds once the root is activated.
    root.object->SetActive(root.active);
    return root.object;
}

void Instantiator::LoadScene(Scene& scene) {
    const std::string path = "Scenes/" + scene.Name();
    if (!resources.Exists(path)) return;
    auto document = resources.LoadJson(path);
    const Json* objects = nullptr;
    if (document->is_object()) {
        for (const auto& [key, value] : document->items()) {
            if (key != "objects" && !IsContentComment(key)) {
                throw ResourceError(path, "/" + key, "unknown scene key \"" + key + "\"");
            }
        }
        if (document->contains("objects")) objects = &(*document)["objects"];
    }
    if (objects == nullptr || !objects->is_array()) {
        // A document that is an object is blamed at "/objects", whether the key is absent or not
        // an array; any other document is blamed at its root.
        throw ResourceError(path, document->is_object() ? "/objects" : "",
                            "a scene is {\"objects\": [object, ...]}");
    }
    Build build(resources, registry);
    std::vector<Build::Root> roots;
    try {
        for (size_t i = 0; i < objects->size(); ++i) {
            // All roots share one build and the scene as base, so a component under the first
            // object can refer to something under the last. A failure in any of them discards them
            // all.
            roots.push_back(build.BuildRoot((*objects)[i], "/objects/" + std::to_string(i), path, nullptr,
                                            scene, RefBase{nullptr, &scene}));
        }
        build.ApplyFields();
        build.RunHooks(hook, {});
    } catch (...) {
        build.Discard();
        throw;
    }
    for (auto& root : roots) {
        // Activation starts once every root is built and filled in. The check covers roots
        // destroyed by a hook or by the activation of an earlier root.
        if (!root.object->IsDestroyed()) root.object->SetActive(root.active);
    }
}

namespace {

void PreloadNode(Resources& resources, const Json& node, std::vector<std::string>& nesting) {
    if (!node.is_object()) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        const std::string& path = t->get_ref<const std::string&>();
        // The same limit as in BuildNode, but here a cycle or too deep a chain is passed over
        // quietly. Without the test, a template that includes itself would recurse without end.
        if (static_cast<int>(nesting.size()) < MaxTemplateNesting &&
            std::find(nesting.begin(), nesting.end(), path) == nesting.end()) {
            std::shared_ptr<const Json> nested;
            try {
                nested = resources.LoadJson(path);
            } catch (const std::exception&) {
                // The instantiation meets the fault again and reports it where it stands.
            }
            if (nested) {
                nesting.push_back(path);
                PreloadNode(resources, *nested, nesting);
                nesting.pop_back();
            }
        }
    }
    // Visited even when the node's own template failed to load, since its children may include
    // others. Nodes of the wrong shape are ignored here.
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const Json& child : *children) PreloadNode(resources, child, nesting);
    }
}

}  // namespace

// The loaded documents are not returned; the benefit lies in what the resources object caches for
// later LoadJson calls.
void Instantiator::PreloadTemplates(Resources& resources, const nlohmann::ordered_json& node) {
    std::vector<std::string> nesting;
    PreloadNode(resources, node, nesting);
}

void Instantiator::InstallSceneLoader(SceneManager& scenes) {
    // The callback captures this instantiator by pointer, so the instantiator must outlive any
    // scene load that goes through it.
    scenes.SetContentLoader([this](Scene& scene) { LoadScene(scene); });
}

}  // namespace engine
