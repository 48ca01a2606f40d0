#pragma once
// The level flow's window commands: open a window of type T unless one is open, and close the open one.
// Both complete at once; neither waits for a window to open or close.
#include <concepts>
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "framework/Ui/UiBuilder.h"
#include "framework/Ui/Window.h"

namespace game {

/// Opens a T under the Local root (no options, no forced background) when no T (or subtype) is open.
template <class T>
requires std::derived_from<T, corvela::Window>
class WindowCreationWrapper : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&WindowCreationWrapper::uiBuilder); }

    engine::Task<> Execute() override {
        if (!uiBuilder->template FindWindow<T>())
            uiBuilder->template CreateWindow<T>(corvela::UiRootType::Local);
        co_return;
    }

private:
    std::shared_ptr<corvela::UiBuilder> uiBuilder;
};

/// Closes the first open T (or subtype); does nothing when none is open.
template <class T>
requires std::derived_from<T, corvela::Window>
class WindowDestructionWrapper : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&WindowDestructionWrapper::uiBuilder); }

    engine::Task<> Execute() override {
        if (auto window = uiBuilder->template FindWindow<T>()) window->Close();
        co_return;
    }

private:
    std::shared_ptr<corvela::UiBuilder> uiBuilder;
};

}  // namespace game
