/*
 * Carries out the gameplay steps of a level: finding its view, filling the view's lists, switching
 * input, and deciding when the level is won. The commands share state through the level view that
 * the provider returns. Initialization fills the character list and clears the win flag, and the
 * win check later reads both.
 */
#include "game/Gameplay/DrowselCommands.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

namespace {
// Turns a missing view into an exception that names the calling command, so callers can use the
// reference unchecked.
DrowselLevelView& RequireView(const ILevelViewProvider& provider, const char* who) {
    auto* view = provider.GetDrowselLevelView();
    if (!view)
        throw std::logic_error(std::string(who) + ": the level has no DrowselLevelView on its area's root");
    return *view;
}

/// Components of `root`'s active hierarchy whose object also carries a `Marker`.
template <class Marker>
std::vector<Applicable*> ApplicablesMarked(engine::GameObject& root) {
    // The marker is looked up on the same object as the Applicable, not on its parents or
    // children.
    std::vector<Applicable*> out;
    for (auto* applicable : root.GetComponentsInChildren<Applicable>()) {
        if (applicable->GetGameObject().GetComponent<Marker>()) out.push_back(applicable);
    }
    return out;
}
}  // namespace

engine::Task<> PrepareLevelViewCommand::Execute() {
    LevelViewProvider->FindLevelView();
    co_return;
}

void InitializeLevelViewCommand::ExecuteBody() {
    // Skipping the home screen reaches this inside the level's loading, before the view was looked up.
    if (!levelViewProvider->GetDrowselLevelView()) levelViewProvider->FindLevelView();
    auto& view = RequireView(*levelViewProvider, "InitializeLevelViewCommand");
    auto& root = view.GetGameObject();
    view.Characters = root.GetComponentsInChildren<CharacterView>();
    view.Invokables = ApplicablesMarked<IInvokable>(root);
    view.Pickables = ApplicablesMarked<IPickable>(root);
    view.Respawnables = root.GetComponentsInChildren<IRespawnable>();
    // Opens the win check again for this run of the level; left set, it would make every later
    // check return early.
    view.IsWinCommitted = false;
    for (auto* character : view.Characters) character->InitializeCharacter();
}

engine::Task<> StartLevelCommand::Execute() {
    co_return;
}

void StartGameEntitiesCommand::ExecuteBody() {
    auto& view = RequireView(*levelViewProvider, "StartGameEntitiesCommand");
    for ([[maybe_unused]] auto* character : view.Characters) {
    }
}

engine::Task<> EnableInputCommand::Execute() {
    // The provider is injected as optional, so it may be null here.
    if (InputProvider) InputProvider->Enable();
    co_return;
}

engine::Task<> DisableInputCommand::Execute() {
    if (InputProvider) InputProvider->Disable();
    co_return;
}

engine::Task<> LevelWinCheck::Execute() {
    auto& view = RequireView(*levelViewProvider, "LevelWinCheck");
    if (view.IsWinCommitted) co_return;
    // One sleeping character ends the check, and the next awakening runs it again. A view without
    // characters passes the loop and counts as won.
    for (auto* character : view.Characters) {
        if (!character->IsWokenUp()) co_return;
    }
    // Set before the wait below, so a check that starts during that second returns early.
    view.IsWinCommitted = true;
    // Copied: the list may be rebuilt while this check waits.
    const std::vector<CharacterView*> characters = view.Characters;
    // Stops each character's sleep countdown, so none of them dozes off before the level
    // completes.
    for (auto* character : characters) character->OnlevelWin();
    // The local copy keeps the bus alive across the wait, and nothing after it reads the command's
    // members.
    auto bus = signalBus;
    auto wait = corvela::AsyncTools::GetAwaiter(1.0f);
    co_await wait;
    bus->Fire(LevelCompleting{});
}

}  // namespace game
