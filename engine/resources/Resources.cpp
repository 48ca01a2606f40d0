/*
 * Turns a resource path into a file under the root and then into text or parsed JSON, kept in two
 * maps keyed by the path as the caller wrote it. LoadSettings builds on LoadJson, which gets its
 * text through ReadText; ListTexts sends each file it finds through LoadText. One mutex guards
 * both maps and is held only around map access, so disk reads and parsing run unlocked. Two
 * threads may therefore load the same path at once; the first insert stays in the map.
 */
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace engine {

namespace {

constexpr const char* TextExtensions[] = {".json", ".txt"};

// Gives "Scenes/Game: at /children/0: message", or "Scenes/Game: message" when there is no JSON
// pointer.
std::string FormatError(std::string_view source, std::string_view jsonPath, std::string_view message) {
    std::string out(source);
    if (!jsonPath.empty()) {
        out += ": at ";
        out += jsonPath;
    }
    out += ": ";
    out += message;
    return out;
}

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Content paths come from content files; keep them inside the root.
bool IsSafe(std::string_view path) {
    // Joining a path with a leading slash to root would drop root's own folders, so it is refused
    // here, before any join.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path p(path);
    // Compares whole segments: "a/../b" is refused while "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

std::string ReadFile(const std::filesystem::path& file, std::string_view resource) {
    // Opening at the end lets tellg give the size; binary mode keeps that size equal to the bytes
    // read, with no newline translation.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw ResourceError(std::string(resource), "", "cannot read " + file.string());
    // One read into a string of the file's size; through a string stream each file was copied twice, and
    // reading the level areas took four times as long.
    const std::streamoff size = in.tellg();
    std::string content(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    in.seekg(0);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A read that comes up short sets the fail bit, so a truncated text is never returned; an
    // empty file reads zero bytes and gives an empty string.
    if (!in) throw ResourceError(std::string(resource), "", "cannot read " + file.string());
    return content;
}

}  // namespace

// The base class is initialised first, so FormatError reads the three parameters before they are
// moved into the members.
ResourceError::ResourceError(std::string source, std::string jsonPath, std::string message)
    : std::runtime_error(FormatError(source, jsonPath, message)),
      source(std::move(source)),
      jsonPath(std::move(jsonPath)),
      message(std::move(message)) {}

Resources::Resources(std::filesystem::path root) : root(std::move(root)) {}

std::filesystem::path Resources::DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("DROWSEL_RESOURCES"); env != nullptr && env[0] != '\0') return env;
    return std::filesystem::path(DROWSEL_SOURCE_DIR) / "resources";
}

bool Resources::Exists(std::string_view path) const {
    if (!IsSafe(path)) return false;
    if (IsRegularFile(root / path)) return true;
    // Tries the same names as Resolve, so the two must change together.
    for (const char* ext : TextExtensions) {
        if (IsRegularFile(root / (std::string(path) + ext))) return true;
    }
    return false;
}

std::filesystem::path Resources::Resolve(std::string_view path) const {
    if (!IsSafe(path)) {
        throw ResourceError(std::string(path), "", "not a resource path inside the resources folder");
    }
    if (IsRegularFile(root / path)) return root / path;
    for (const char* ext : TextExtensions) {
        // The extension is appended, not swapped: "Configs/levels.v2" tries
        // "Configs/levels.v2.json". An exact name wins over both extensions, and ".json" over
        // ".txt".
        auto candidate = root / (std::string(path) + ext);
        if (IsRegularFile(candidate)) return candidate;
    }
    throw ResourceError(std::string(path), "",
                        "no such resource under " + root.string() + " (also tried .json and .txt)");
}

std::string Resources::LoadText(std::string_view path) {
    {
        std::lock_guard lock(mutex);
        if (auto it = texts.find(path); it != texts.end()) return *it->second;
    }
    auto text = std::make_shared<const std::string>(ReadFile(Resolve(path), path));
    std::lock_guard lock(mutex);
    // If another thread stored this path meanwhile, emplace keeps that entry and this caller
    // returns the text it read itself.
    texts.emplace(std::string(path), text);
    return *text;
}

std::string Resources::ReadText(std::string_view path) const {
    {
        std::lock_guard lock(mutex);
        // Uses a text LoadText has already cached, but adds none itself.
        if (auto it = texts.find(path); it != texts.end()) return *it->second;
    }
    return ReadFile(Resolve(path), path);
}

std::shared_ptr<const nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    {
        std::lock_guard lock(mutex);
        if (auto it = documents.find(path); it != documents.end()) return it->second;
    }
    // The parsed document is what is asked for again; keeping its text as well would hold the file twice.
    const std::string text = ReadText(path);
    std::shared_ptr<const nlohmann::ordered_json> document;
    try {
        document = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message carries the position, so the JSON pointer stays empty. An empty
        // file ends up here too.
        throw ResourceError(std::string(path), "", std::string("invalid JSON: ") + e.what());
    }
    std::lock_guard lock(mutex);
    documents.emplace(std::string(path), document);
    return document;
}

nlohmann::ordered_json Resources::LoadSettings(std::string_view path) {
    auto document = LoadJson(path);
    if (!document->is_object()) {
        throw ResourceError(
            std::string(path), "",
            std::string("a settings asset must be a JSON object, not ") + document->type_name());
    }
    // Returns a copy, so callers can change their settings without touching the cached document.
    return *document;
}

std::vector<TextAsset> Resources::ListTexts(std::string_view folder) {
    std::vector<TextAsset> out;
    if (!IsSafe(folder)) {
        throw ResourceError(std::string(folder), "", "not a resource folder inside the resources folder");
    }
    const auto base = root / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const auto ext = it->path().extension().string();
        if (std::find(std::begin(TextExtensions), std::end(TextExtensions), ext) ==
            std::end(TextExtensions)) {
            continue;
        }
        // For "Configs/levels.json" this gives "Configs/levels", the form callers use as a path.
        auto relative = std::filesystem::relative(it->path(), root).replace_extension().generic_string();
        // Loading by the full name matters when levels.json and levels.txt sit side by side:
        // without the extension, both would resolve to the .json file.
        const auto fileRelative = std::filesystem::relative(it->path(), root).generic_string();
        out.push_back({relative, it->path().stem().string(), LoadText(fileRelative)});
    }
    // Directory iteration has no specified order, so sorting makes the list repeatable.
    std::sort(out.begin(), out.end(), [](const TextAsset& a, const TextAsset& b) { return a.path < b.path; });
    return out;
}

void Resources::ClearCache() {
    // Documents already handed out stay valid, since their holders share ownership.
    std::lock_guard lock(mutex);
    texts.clear();
    documents.clear();
}

}  // namespace engine
