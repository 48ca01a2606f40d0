#pragma once
// What the debug panel offers for saves: the "Enable saves" toggle and the three delete operations.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detail/ISaveContext.h"
#include "detail/ISaveIoWorker.h"
#include "engine/di/Inject.h"
#include "engine/platform/Preferences.h"

namespace corvela {

/// One on/off option of a debug page.
struct DebugToggle {
    /// The label ("Enable saves").
    std::string name;
    /// The value the toggle shows.
    std::function<bool()> get;
    /// Called when the user flips the toggle.
    std::function<void(bool)> set;
};

/// Debug options of the saves module. Main thread.
class SaveDebugOptions {
public:
    static auto Inject() {
        return engine::di::Members(&SaveDebugOptions::saveContext,
                                   engine::di::Optional(&SaveDebugOptions::localWorker, "Local"),
                                   engine::di::Optional(&SaveDebugOptions::preferences));
    }

    /// The toggle's label.
    static constexpr const char* EnableSavesName = "Enable saves";

    /// Adds the "Enable saves" toggle, on, once (the module initializer calls it).
    void AddEnableSavesToggle();
    /// The toggles added so far, for a debug page to show.
    const std::vector<DebugToggle>& Toggles() const { return toggles; }

    /// What the "Enable saves" toggle shows.
    bool SavesEnabled() const { return savesEnabled; }
    /// Off adds the Debug blocker; on removes one Debug blocker, if there is one.
    void SetSavesEnabled(bool enabled);

    /// Deletes every preference entry and the save file; then quits when `quit`.
    void DeleteAll(bool quit = false);
    /// Deletes every preference entry; then quits when `quit`.
    void DeletePreferences(bool quit = false);
    /// Deletes the save file with its backup and temporary file (a backup left behind would be read back
    /// at the next start); then quits when `quit`.
    void DeleteSaveFile(bool quit = false);

private:
    void QuitIf(bool quit) const;

    std::shared_ptr<ISaveContext> saveContext;
    std::shared_ptr<ISaveIoWorker> localWorker;
    std::shared_ptr<engine::Preferences> preferences;
    std::vector<DebugToggle> toggles;
    bool savesEnabled = true;
};

}  // namespace corvela
