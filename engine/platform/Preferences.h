#pragma once
// The key-value preferences store: small texts that belong to this device (sound switches, the last app
// version seen), kept in one JSON file in the persistent data folder and written with
// WriteFileAtomically, so a crash never loses the file; a missing or damaged file falls back to its
// ".bak". Changes stay in memory until Save(). Thread-safe.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/core/Application.h"

namespace engine {

/// Where the last Load() found the entries.
enum class PreferencesSource { File, Backup, None };

/// Key to text entries persisted in one file.
class Preferences {
public:
    /// The store kept in `file`; reads it at once (see Load()).
    explicit Preferences(std::filesystem::path file);
    /// "preferences.json" in `dataFolder`.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

    /// The entry's text, or nullopt.
    std::optional<std::string> Get(std::string_view key) const;
    /// The entry's text, or `fallback`.
    std::string Get(std::string_view key, std::string_view fallback) const;
    /// True when the entry exists.
    bool Has(std::string_view key) const;
    /// Sets an entry (in memory until Save()).
    void Set(std::string key, std::string value);
    /// Removes an entry; false when there was none.
    bool Delete(std::string_view key);
    /// Removes every entry.
    void DeleteAll();
    /// All keys, sorted.
    std::vector<std::string> Keys() const;

    /// Writes every entry when something changed since the last Save or Load. Returns false (and logs an
    /// error) when the file cannot be written; the changes stay pending for the next Save.
    bool Save();
    /// Replaces the entries in memory with the file's; when the file is missing, unreadable or not a JSON
    /// object of texts, with its backup's (logging a warning); with nothing when neither is usable.
    PreferencesSource Load();
    /// True when there are changes not saved yet.
    bool HasUnsavedChanges() const;
    /// The file the entries are kept in.
    const std::filesystem::path& File() const { return file; }

    /// Saves whenever `application` pauses or quits, for as long as this store lives.
    void SaveOnPauseAndQuit(Application& application);

private:
    std::filesystem::path file;
    mutable std::mutex mutex;
    std::map<std::string, std::string, std::less<>> entries;
    bool dirty = false;
    bool mainFileDamaged = false;  // restored from the backup: keep that backup on the next save
    std::vector<Subscription> subscriptions;
};

}  // namespace engine
