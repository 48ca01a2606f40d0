#pragma once
// Read-only access to the content folder (the repository's resources/ by default) by resource path:
// "Settings/ThrowSettings", "Configs/levels", "Scenes/Game". A path names a file relative to the root; the
// extension may be left out, in which case ".json" and then ".txt" are tried. Loaded texts and parsed
// JSON are cached until ClearCache(). Absolute paths and ".." segments are rejected. Thread-safe.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/ResourceError.h"

namespace engine {

/// One text resource found by ListTexts.
struct TextAsset {
    /// Resource path without extension ("Configs/levels").
    std::string path;
    /// File name without extension ("levels").
    std::string name;
    std::string text;
};

/// The content folder.
class Resources {
public:
    /// Resources under `root`.
    explicit Resources(std::filesystem::path root = DefaultRoot());

    /// $DROWSEL_RESOURCES when set, else the source tree's resources/ folder.
    static std::filesystem::path DefaultRoot();
    /// The folder resource paths are relative to.
    const std::filesystem::path& Root() const { return root; }

    /// True when `path` names a file (with or without its extension).
    bool Exists(std::string_view path) const;
    /// The file `path` resolves to; throws ResourceError when there is none or the path is unsafe.
    std::filesystem::path Resolve(std::string_view path) const;
    /// The file's content (cached); throws ResourceError when missing.
    std::string LoadText(std::string_view path);
    /// The file's content as LoadText gives it, without keeping it when it is not kept already: for checks
    /// that look at a large file once. Throws ResourceError when missing.
    std::string ReadText(std::string_view path) const;
    /// The file's content parsed as JSON, keeping member order (cached, shared, immutable); throws
    /// ResourceError naming the file and the parse position when it is not valid JSON.
    std::shared_ptr<const nlohmann::ordered_json> LoadJson(std::string_view path);
    /// A settings asset: a JSON object with a type's fields. Throws ResourceError when missing, invalid
    /// or not an object. LoadSettingsAs (SettingsAs.h) converts one to a type.
    nlohmann::ordered_json LoadSettings(std::string_view path);
    /// Every ".json" and ".txt" file under `folder` (recursively), sorted by resource path; empty when the
    /// folder does not exist.
    std::vector<TextAsset> ListTexts(std::string_view folder);
    /// Forgets every cached text and JSON document.
    void ClearCache();

private:
    std::filesystem::path root;
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts;
    std::map<std::string, std::shared_ptr<const nlohmann::ordered_json>, std::less<>> documents;
};

}  // namespace engine
