#pragma once
// The one service that creates windows and keeps the list of those open. A window of class T comes from
// the template "UI/" followed by T's simple class name, is instantiated through the container (so its
// components get their injected members) under the first UiRoot of the asked type, optionally gets a
// background behind it, and is shown at once. Templates are loaded once per run into a cache shared by
// every builder (a name that was not found is looked up again next time). Main thread only.
//
// Failures: no root of the type -> std::runtime_error "Can not find UiRoot of type {0}"; no template ->
// WindowNotFoundException "Can't find window prefab for: {name}"; a template without a T component ->
// std::runtime_error. In every case nothing stays behind.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "detail/IWindowsChecker.h"
#include "detail/UiRootType.h"
#include "engine/base/TypeName.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/resources/Instantiator.h"
#include "framework/Ui/IWindowOptions.h"
#include "framework/Ui/Window.h"

namespace corvela {

/// Creates windows from their templates and lists the open ones.
class UiBuilder : public IWindowsChecker, public std::enable_shared_from_this<UiBuilder> {
public:
    static auto Inject() {
        return engine::di::Members(&UiBuilder::container, engine::di::Optional(&UiBuilder::instantiator));
    }

    /// A new T under the first root of `rootType`, shown with `options` (ShowWithOptions) or, when they are
    /// null, with Show(); with a background when `withBackground` or the window's ShowBack() says so.
    template <class T>
    requires std::derived_from<T, Window> std::shared_ptr<T> CreateWindow(
        UiRootType rootType = UiRootType::Local, std::shared_ptr<IWindowOptions> options = nullptr,
        bool withBackground = false) {
        auto window = Create(WindowName<T>(), rootType, options, withBackground,
                             [](engine::GameObject& object) -> Window* { return object.GetComponent<T>(); });
        return std::static_pointer_cast<T>(window);
    }
    /// CreateWindow<T>(rootType, options, withBackground).
    template <class T>
    requires std::derived_from<T, Window> std::shared_ptr<T> CreateWindowWithOptions(
        std::shared_ptr<IWindowOptions> options, UiRootType rootType = UiRootType::Local,
        bool withBackground = false) {
        return CreateWindow<T>(rootType, std::move(options), withBackground);
    }
    /// Opens an InfoPopUp showing `text` under the Local root.
    void ShowInfoPopUp(std::string text);

    /// True while a created window is neither closing nor destroyed.
    bool IsAnyWindowsOpened() const override;
    /// A copy of the open windows, oldest first (windows destroyed without closing are left out).
    std::vector<std::shared_ptr<Window>> CurrentWindows() const;
    /// The first open window that is a T (or derives from it), or null.
    template <class T>
    std::shared_ptr<T> FindWindow() const {
        for (const auto& window : CurrentWindows())
            if (auto typed = std::dynamic_pointer_cast<T>(window)) return typed;
        return nullptr;
    }

    /// The simple class name of T ("HomeWindow" for game::HomeWindow), which names its template.
    template <class T>
    static std::string WindowName() {
        return SimpleName(engine::TypeName<T>());
    }
    static std::string SimpleName(std::string_view fullName);
    /// True when the run's template cache holds a loaded template for `windowName`.
    static bool IsCached(std::string_view windowName);
    /// Empties the run's template cache. Tests only: the game never clears it.
    static void ClearCache();

private:
    using WindowFinder = Window* (*)(engine::GameObject&);
    std::shared_ptr<Window> Create(const std::string& name, UiRootType rootType,
                                   const std::shared_ptr<IWindowOptions>& options, bool withBackground,
                                   WindowFinder find);

    std::shared_ptr<engine::di::Container> container;
    std::shared_ptr<engine::Instantiator> instantiator;
    std::vector<std::shared_ptr<Window>> currentWindows;
};

}  // namespace corvela
