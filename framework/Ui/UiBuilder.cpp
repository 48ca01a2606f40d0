/*
 * Builds windows from JSON templates and tracks the open ones. Create() finds the root, fetches
 * the template, instantiates it, adds a background, shows the window and then records it. Closing
 * windows remove themselves from the list, and IsOpen filters out those that vanished without
 * closing.
 */
#include "framework/Ui/UiBuilder.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "framework/Ui/detail/InfoPopUp.h"
#include "framework/Ui/detail/InfoPopUpOptions.h"
#include "framework/Ui/detail/UiBackground.h"
#include "framework/Ui/detail/UiRoot.h"
#include "framework/Ui/detail/WindowNotFoundException.h"

namespace corvela {

namespace {

using Template = std::shared_ptr<const nlohmann::ordered_json>;

/// The run's one template cache, shared by every builder (main thread only).
std::unordered_map<std::string, Template>& Cache() {
    static std::unordered_map<std::string, Template> cache;
    return cache;
}

// A closing window already counts as not open, even while its object still exists. The component
// and its object are both checked because either can be destroyed by itself.
bool IsOpen(const std::shared_ptr<Window>& window) {
    return window && !window->IsClosing() && !window->IsDestroyRequested() &&
           !window->GetGameObject().IsDestroyRequested();
}

}  // namespace

// The last "::" is looked for before the first '<' so that template arguments do not count:
// a::Box<b::Item> gives Box<b::Item>. A name without "::" in that part comes back whole.
std::string UiBuilder::SimpleName(std::string_view fullName) {
    const auto templateStart = fullName.find('<');
    const auto head = fullName.substr(0, templateStart);
    const auto lastColon = head.rfind("::");
    return std::string(lastColon == std::string_view::npos ? fullName : fullName.substr(lastColon + 2));
}

bool UiBuilder::IsCached(std::string_view windowName) {
    auto it = Cache().find(std::string(windowName));
    // A failed lookup leaves a null entry in the cache, so finding the name is not enough.
    return it != Cache().end() && it->second != nullptr;
}

void UiBuilder::ClearCache() {
    Cache().clear();
}

bool UiBuilder::IsAnyWindowsOpened() const {
    return std::any_of(currentWindows.begin(), currentWindows.end(), IsOpen);
}

std::vector<std::shared_ptr<Window>> UiBuilder::CurrentWindows() const {
    // A window destroyed without closing (its scene went away, a duplicate removed itself) is not open.
    std::vector<std::shared_ptr<Window>> open;
    std::copy_if(currentWindows.begin(), currentWindows.end(), std::back_inserter(open), IsOpen);
    return open;
}

void UiBuilder::ShowInfoPopUp(std::string text) {
    auto options = std::make_shared<InfoPopUpOptions>();
    options->Text = std::move(text);
    CreateWindow<InfoPopUp>(UiRootType::Local, options, false);
}

std::shared_ptr<Window> UiBuilder::Create(const std::string& name, UiRootType rootType,
                                          const std::shared_ptr<IWindowOptions>& options, bool withBackground,
                                          WindowFinder find) {
    auto& engine = engine::Engine::RequireCurrent("UiBuilder::CreateWindow");
    // Drops dead entries here, since windows destroyed without closing never ran their OnClosing
    // handler.
    std::erase_if(currentWindows, [](const auto& window) { return !IsOpen(window); });

    UiRoot* root = nullptr;
    for (auto* candidate : engine.GetScenes().FindObjectsOfType<UiRoot>()) {
        if (candidate->Type() == rootType) {
            root = candidate;
            break;
        }
    }
    if (root == nullptr)
        throw std::runtime_error(fmt::format("Can not find UiRoot of type {0}", UiRootTypeName(rootType)));
    if (!instantiator)
        throw std::logic_error("UiBuilder needs an engine::Instantiator bound in the container to create " +
                               name);

    auto& cache = Cache();
    auto cached = cache.find(name);
    // A null entry counts as a miss, so a template that was absent earlier is looked for again.
    if (cached == cache.end() || !cached->second) {
        const std::string path = "UI/" + name;
        auto& resources = instantiator->GetResources();
        Template loaded = resources.Exists(path) ? resources.LoadJson(path) : nullptr;
        engine::Log::Info("loading " + path);
        cached = cache.insert_or_assign(name, std::move(loaded)).first;
    }
    // Holds its own reference: a window created during instantiation may rehash the map and
    // invalidate `cached`.
    const Template windowTemplate = cached->second;
    if (!windowTemplate) throw WindowNotFoundException("Can't find window prefab for: " + name);

    // Whether the window is a pop-up is a property of its class: ask the new component itself, before
    // anything of it awakes, and move it under the pop-ups parent right there.
    engine::InstantiateDesc desc;
    desc.parent = &root->WindowsParent();
    engine::GameObject* windowRoot = nullptr;
    auto* injector = container.get();
    desc.hook = [&windowRoot, root, find, injector](engine::GameObject& object) {
        // The first object the hook sees is taken as the window's root. It alone may be moved; the
        // objects after it just get their components injected.
        if (windowRoot == nullptr) {
            windowRoot = &object;
            if (Window* window = find(object); window != nullptr && window->IsPopup())
                object.GetTransform().SetParent(&root->PopUpsParent(), false);
        }
        if (injector == nullptr) return;
        for (const auto& component : object.Components())
            engine::di::ComponentInjectors::InjectInto(*component, *injector);
    };
    auto object = instantiator->InstantiateJson(*windowTemplate, desc, "UI/" + name);
    Window* found = find(*object);
    if (found == nullptr) {
        // Removed at once, so the failed window does not linger after the throw.
        engine::Object::DestroyImmediate(*object);
        throw std::runtime_error("The template UI/" + name + " has no " + name + " component");
    }
    auto window = engine::SharedFrom(*found);
    std::weak_ptr<Window> weakWindow = window;

    if (withBackground || window->ShowBack()) {
        if (!root->HasInstantiator()) root->UseInstantiator(instantiator);
        // Asked of the object, not the root, because the hook may have moved a pop-up to another
        // parent.
        auto* parent = object->GetTransform().Parent();
        if (auto background = parent != nullptr ? root->SpawnBackground(*parent) : nullptr) {
            // Taking the window's own index puts the background directly behind it: a window at
            // index 3 moves to 4.
            background->SetSiblingIndex(object->SiblingIndex());
            if (auto* back = background->GetComponent<UiBackground>()) {
                // The click action holds the window weakly, so a background never keeps it alive.
                // Without this option, a click on the background closes nothing.
                if (window->CloseOnBackgroundClick())
                    back->ClickAction = [weakWindow] {
                        if (auto w = weakWindow.lock()) w->Close();
                    };
                if (window->TransparentBack()) back->MakeTransparent();
            }
            std::weak_ptr<engine::GameObject> weakBackground = background;
            // Ties the background's life to the window, which would otherwise close and leave it
            // on screen.
            window
                ->OnClosing([weakBackground] {
                    if (auto b = weakBackground.lock(); b && !b->IsDestroyRequested())
                        engine::Object::Destroy(*b);
                })
                .Release();
        }
    }

    // Runs before the window is listed, so the window's own show code does not find itself in
    // CurrentWindows(). One that destroys itself while being shown is still added below, but
    // IsOpen hides it and the next Create() drops it.
    if (options) {
        window->ShowWithOptions(options);
    } else {
        window->Show();
    }

    std::weak_ptr<UiBuilder> self = weak_from_this();
    // Both references are weak, as the window may outlive the builder and must not own itself
    // through its own handler.
    window
        ->OnClosing([self, weakWindow] {
            auto builder = self.lock();
            auto closingWindow = weakWindow.lock();
            if (!builder || !closingWindow) return;
            std::erase(builder->currentWindows, closingWindow);
        })
        .Release();
    currentWindows.push_back(window);
    return window;
}

}  // namespace corvela
