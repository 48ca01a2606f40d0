/*
 * Keeps config texts in a vector for order and a map from lower-cased key to vector position for
 * lookup. `Set` maintains both, the two getters read them, and nothing is ever removed, so stored
 * positions stay valid. `ReadConfigFolder` stands apart and yields pairs in the form the
 * constructor accepts.
 */
#include "framework/Configs/detail/ConfigValueTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "framework/Configs/ConfigKeyNotFoundError.h"

namespace corvela::detail {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    });
}

std::string_view Trim(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

ConfigValueTable::ConfigValueTable(const std::vector<std::pair<std::string, std::string>>& initial) {
    // When keys repeat, also in different case, the last value wins but the first position stays.
    for (const auto& [key, value] : initial) {
        Set(key, value);
    }
}

void ConfigValueTable::Set(std::string_view key, std::string value) {
    std::string lower = ToLowerAscii(key);
    if (auto it = index.find(lower); it != index.end()) {
        pairs[it->second].second = std::move(value);
        return;
    }
    // The position is taken before the pair is appended, so it is the index the new pair will get;
    // `lower` is copied here because the next line moves it.
    index.emplace(lower, pairs.size());
    pairs.emplace_back(std::move(lower), std::move(value));
}

std::string ConfigValueTable::GetConfigOf(std::string_view key) {
    const std::string lower = ToLowerAscii(key);
    if (auto it = index.find(lower); it != index.end()) {
        return pairs[it->second].second;
    }
    std::vector<std::string> keys;
    keys.reserve(pairs.size());
    for (const auto& pair : pairs) {
        keys.push_back(pair.first);
    }
    // Sorted only for the message; the table itself stays in insertion order.
    std::sort(keys.begin(), keys.end());
    std::string available;
    for (const auto& k : keys) {
        available += (available.empty() ? "" : ", ") + k;
    }
    throw ConfigKeyNotFoundError("Config of " + lower + " wasn't found. Available configs are: " + available);
}

std::string ConfigValueTable::GetMultiConfigOf(std::string_view key) {
    const std::string prefix = ToLowerAscii(key);
    std::string result = "[";
    bool appended = false;
    for (const auto& [k, value] : pairs) {
        // An exact key match counts as a prefix match too, and an empty key matches every entry.
        if (k.compare(0, prefix.size(), prefix) != 0 || IsBlank(value)) {
            continue;
        }
        std::string_view inner = Trim(value);
        // Drops the outer brackets without checking that they are brackets. Values "[1,2]" and "
        // [3] " add "1,2," and "3,", and the result becomes "[1,2,3]". A single character has
        // nothing inside and gives an empty view.
        inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::string_view{};
        result += inner;
        result += ',';
        appended = true;
    }
    if (appended) {
        // Removes the comma after the last value; without `appended`, an empty result would lose
        // its opening bracket.
        result.pop_back();
    }
    return result + "]";
}

std::vector<std::pair<std::string, std::string>> ReadConfigFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::string> names;
    for (const auto& file : files) {
        std::string name = file.stem().string();
        // Names drop the extension, so "a.json" and "a.txt" collide here.
        if (!names.insert(name).second) {
            throw std::runtime_error("Duplicate config resource name: " + name);
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // An empty file sets the fail bit on `text`, not on `in`, and is kept with empty content;
        // a file that could not be opened leaves `in` failed and throws.
        if (!in) {
            throw std::runtime_error("Cannot read config resource " + file.string());
        }
        out.emplace_back(std::move(name), text.str());
    }
    return out;
}

}  // namespace corvela::detail
