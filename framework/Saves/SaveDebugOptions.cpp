/*
 * Backs the save options of a debug page. The toggle adds or removes the Debug blocker in the save
 * context, and the delete operations clear the preferences and the save files, with an optional
 * quit once they are done.
 */
#include "framework/Saves/SaveDebugOptions.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"
#include "framework/Saves/detail/LocalSaveWorker.h"

namespace corvela {

void SaveDebugOptions::AddEnableSavesToggle() {
    // The label serves as the key, so a repeated call adds no second toggle.
    const bool added = std::any_of(toggles.begin(), toggles.end(),
                                   [](const DebugToggle& t) { return t.name == EnableSavesName; });
    if (added) return;
    // Both callbacks capture this object, so a copy of the toggle must not be called after the
    // object is gone.
    toggles.push_back(DebugToggle{EnableSavesName, [this] { return savesEnabled; },
                                  [this](bool enabled) { SetSavesEnabled(enabled); }});
}

void SaveDebugOptions::SetSavesEnabled(bool enabled) {
    savesEnabled = enabled;
    if (!enabled) {
        saveContext->ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
        return;
    }
    const auto& blockers = saveContext->SaveBlockers();
    // SaveContext logs an error when asked to remove a blocker it does not hold, so switching on
    // while already on must not reach it.
    if (std::find(blockers.begin(), blockers.end(), SaveBlockingContext::Debug) != blockers.end())
        saveContext->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
}

void SaveDebugOptions::DeleteAll(bool quit) {
    // Both calls pass false so that the quit is requested once, after both deletions have run.
    DeletePreferences(false);
    DeleteSaveFile(false);
    QuitIf(quit);
}

void SaveDebugOptions::DeletePreferences(bool quit) {
    if (preferences) {
        preferences->DeleteAll();
        preferences->Save();
        engine::Log::Info("<color=cyan>Deleted every preference entry</color>");
    } else {
        engine::Log::Warning("<color=yellow>No preferences store is bound, nothing deleted</color>");
    }
    QuitIf(quit);
}

void SaveDebugOptions::DeleteSaveFile(bool quit) {
    std::filesystem::path file;
    // A bound LocalSaveWorker knows its own path, which may differ from the default. Otherwise the
    // running engine supplies the default one, and with neither the path stays empty and nothing
    // is removed.
    if (auto* local = dynamic_cast<LocalSaveWorker*>(localWorker.get())) {
        file = local->Filename();
    } else if (auto* running = engine::Engine::Current()) {
        file = running->GetApplication().PersistentDataPath() / LocalSaveWorker::FileName;
    }
    if (!file.empty()) {
        std::error_code ec;
        // The error code overload does not throw for a file that cannot be removed, so the loop
        // still reaches the remaining paths.
        for (const auto& path : {file, engine::BackupPathFor(file), engine::TempPathFor(file)})
            std::filesystem::remove(path, ec);
        engine::Log::Info("<color=cyan>Deleted " + file.filename().string() + "</color>");
    }
    QuitIf(quit);
}

void SaveDebugOptions::QuitIf(bool quit) const {
    if (!quit) return;
    if (auto* running = engine::Engine::Current()) running->GetApplication().Quit();
}

}  // namespace corvela
