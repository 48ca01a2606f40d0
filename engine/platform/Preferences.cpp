/*
 * Keeps text entries in a sorted map in memory and mirrors them to one JSON file. The constructor
 * loads the file; after that, reads and edits touch only the map, and an edit that really changes
 * something sets `dirty`, without which Save writes nothing. `mainFileDamaged` links Load to the
 * next Save: entries that came from the backup must not cause that backup to be replaced. One
 * non-recursive mutex guards the map and both flags, so a method holding it must not call another
 * that locks.
 */
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A preferences document is a JSON object whose values are all texts.
std::optional<std::map<std::string, std::string, std::less<>>> Parse(std::string_view bytes) {
    // With exceptions turned off, a syntax error comes back as a discarded value, tested on the
    // next line.
    const Json document = Json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> out;
    for (const auto& [key, value] : document.items()) {
        // One value of another type rejects the whole document: {"a":"1","b":2} gives nullopt,
        // which makes Load turn to the backup instead of dropping "b".
        if (!value.is_string()) return std::nullopt;
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file(std::move(file)) {
    Load();
}

std::filesystem::path Preferences::FileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "preferences.json";
}

std::optional<std::string> Preferences::Get(std::string_view key) const {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

std::string Preferences::Get(std::string_view key, std::string_view fallback) const {
    auto value = Get(key);
    return value ? *value : std::string(fallback);
}

bool Preferences::Has(std::string_view key) const {
    std::lock_guard lock(mutex);
    return entries.find(key) != entries.end();
}

void Preferences::Set(std::string key, std::string value) {
    std::lock_guard lock(mutex);
    // `value` is passed as an lvalue, so it is still intact for the comparison and the move below
    // when the key already exists.
    auto [it, inserted] = entries.try_emplace(std::move(key), value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = std::move(value);
    }
    dirty = true;
}

bool Preferences::Delete(std::string_view key) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return false;
    entries.erase(it);
    dirty = true;
    return true;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex);
    if (entries.empty()) return;
    entries.clear();
    dirty = true;
}

std::vector<std::string> Preferences::Keys() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& [key, value] : entries) keys.push_back(key);
    return keys;
}

bool Preferences::Save() {
    std::lock_guard lock(mutex);
    if (!dirty) return true;
    Json document = Json::object();
    for (const auto& [key, value] : entries) document[key] = value;
    try {
        // The lock stays held during the write, which serialises this store's writers as
        // WriteFileAtomically requires. dump throws on text that is not valid UTF-8, so it belongs
        // inside the try as well.
        WriteFileAtomically(file, document.dump(2) + "\n",
                            mainFileDamaged ? BackupMode::KeepBackup : BackupMode::ReplaceBackup);
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences: saving failed: ") + e.what());
        return false;
    }
    // Both flags are cleared only after the write succeeded; after a failure the next Save tries
    // again with the same backup mode.
    dirty = false;
    mainFileDamaged = false;
    return true;
}

PreferencesSource Preferences::Load() {
    auto found = ReadFileWithBackup(file, [](std::string_view bytes) { return Parse(bytes).has_value(); });
    std::lock_guard lock(mutex);
    dirty = false;
    mainFileDamaged = false;
    if (!found) {
        entries.clear();
        std::error_code ec;
        // On a first run neither file exists and the store starts empty without a warning.
        if (std::filesystem::exists(file, ec) || std::filesystem::exists(BackupPathFor(file), ec)) {
            Log::Warning("Preferences: neither " + file.string() +
                         " nor its backup could be read; starting empty");
        }
        return PreferencesSource::None;
    }
    // The dereference relies on the check passed to ReadFileWithBackup having accepted these same
    // bytes.
    entries = std::move(*Parse(found->bytes));
    if (found->fromBackup) {
        Log::Warning("Preferences: " + file.string() + " could not be read; restored its backup");
        dirty = true;  // the next Save repairs the main file and keeps this backup
        mainFileDamaged = true;
        return PreferencesSource::Backup;
    }
    return PreferencesSource::File;
}

bool Preferences::HasUnsavedChanges() const {
    std::lock_guard lock(mutex);
    return dirty;
}

void Preferences::SaveOnPauseAndQuit(Application& application) {
    // The callbacks capture `this`. The mutex member makes the store neither copyable nor movable,
    // so that pointer stays right while the store lives.
    subscriptions.push_back(application.OnPause([this](bool paused) {
        if (paused) Save();
    }));
    subscriptions.push_back(application.OnQuitting([this] { Save(); }));
}

}  // namespace engine
