/*
 * Finds which content files are level areas and loads them. The streaming check in IsAreaTemplate
 * answers yes or no without building the document, while LoadAreaTemplate parses the whole file
 * and hands it to AreaTemplate::FromJson. AreAreaTemplates spreads the check over a few threads,
 * and AreaTemplatesReadAhead starts it early, so that Answers can match the paths asked for with
 * results already read and check the remainder on the spot. A failed check is kept beside its path
 * as an exception pointer, so one broken file does not stop the others.
 */
#include "game/LevelBased/detail/AreaTemplates.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace game::detail {

namespace {

/// Follows the parse far enough to see whether the root's "components" array holds an object whose "type" is
/// "PrefabArea". A repeated key counts with its last value, as in the parsed document.
class PrefabAreaFinder final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    bool Found() const { return rootIsObject && prefabAreas > 0; }
    std::string error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool string(string_t& value) override {
        if (AtComponentMember() && componentKey == "type") componentIsArea = value == "PrefabArea";
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth == 0) rootIsObject = true;
        // Each component starts unmarked, so a match in the one before it cannot carry over.
        if (depth == 2 && inComponents) componentIsArea = false;
        // Runs before the step down: an object given as the value of "type" still counts as a
        // component member here and clears the mark.
        Value();
        ++depth;
        return true;
    }
    bool end_object() override {
        --depth;
        // After the step up, depth 2 means a direct element of "components" has closed; objects
        // nested inside a component close at 3 or deeper and are not counted.
        if (depth == 2 && inComponents && componentIsArea) ++prefabAreas;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth == 1) inComponents = rootKey == "components";
        Value();
        ++depth;
        return true;
    }
    bool end_array() override {
        --depth;
        if (depth == 1) inComponents = false;
        return true;
    }
    bool key(string_t& name) override {
        if (depth == 1) {
            rootKey = name;
            // The last "components" is the one the document keeps.
            if (name == "components") prefabAreas = 0;
        } else if (depth == 3 && inComponents) {
            componentKey = name;
        }
        return true;
    }
    // Returning false ends the parse, and sax_parse then returns false, which IsAreaTemplate turns
    // into a ResourceError with this message.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    bool AtComponentMember() const { return depth == 3 && inComponents; }
    // Any value but a text under "type" makes the component no PrefabArea.
    bool Value() {
        if (AtComponentMember() && componentKey == "type") componentIsArea = false;
        return true;
    }

    // Containers open around the current value: 1 inside the root object, 2 inside its
    // "components" array, 3 inside one component. For {"components":[{"type":"PrefabArea"}]} the
    // text arrives at depth 3, the object closes back to 2 and prefabAreas becomes 1.
    int depth = 0;
    std::string rootKey;
    std::string componentKey;
    bool rootIsObject = false;
    bool inComponents = false;
    bool componentIsArea = false;
    int prefabAreas = 0;
};

}  // namespace

std::shared_ptr<const AreaTemplate> LoadAreaTemplate(engine::Resources& resources,
                                                     const std::string& resourcePath) {
    bool exists = false;
    try {
        exists = resources.Exists(resourcePath);
    } catch (const engine::ResourceError&) {
        // An id from the remote config that would leave the content folder names no area.
        exists = false;
    }
    if (!exists) return nullptr;
    // Outside the try block on purpose: a malformed file has to reach the caller as an error, not
    // as "no area".
    return AreaTemplate::FromJson(resourcePath, resources.LoadJson(resourcePath));
}

bool IsAreaTemplate(const engine::Resources& resources, const std::string& resourcePath) {
    bool exists = false;
    try {
        exists = resources.Exists(resourcePath);
    } catch (const engine::ResourceError&) {
        exists = false;
    }
    if (!exists) return false;
    const std::string text = resources.ReadText(resourcePath);
    PrefabAreaFinder finder;
    if (!nlohmann::ordered_json::sax_parse(text, &finder))
        throw engine::ResourceError(resourcePath, "", "invalid JSON: " + finder.error);
    return finder.Found();
}

std::vector<AreaTemplateAnswer> AreAreaTemplates(const engine::Resources& resources,
                                                 const std::vector<std::string>& paths) {
    std::vector<AreaTemplateAnswer> answers(paths.size());
    std::atomic<std::size_t> next{0};
    const auto answer = [&] {
        // Every thread claims its next index from the shared counter, so each path is checked once
        // and no two threads write the same answer; that is why `answers` needs no lock.
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            // An exception leaving a std::thread ends the process, so whatever the check throws is
            // stored for the caller to look at.
            try {
                answers[i].isArea = IsAreaTemplate(resources, paths[i]);
            } catch (...) {
                answers[i].error = std::current_exception();
            }
        }
    };
    // A few readers are enough for a couple of dozen files; more would cost more to start than they save.
    constexpr std::size_t MostHelpers = 3;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The caller counts as one reader, hence the two "minus one" terms. With 8 cores and 24 paths
    // this is min(3, 7, 23) = 3 helpers; with one path, or an unknown core count (reported as 0),
    // it is 0.
    const std::size_t helpers = std::min({MostHelpers, cores - 1, paths.size() > 0 ? paths.size() - 1 : 0});
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(answer);
        } catch (const std::system_error&) {
            break;  // no thread to spare: the caller reads the rest
        }
    }
    answer();
    // The helpers use this function's locals by reference, so they must all finish before it
    // returns.
    for (auto& thread : threads) thread.join();
    return answers;
}

AreaTemplatesReadAhead::AreaTemplatesReadAhead(std::shared_ptr<const engine::Resources> resources,
                                               std::string_view folder)
    : resources(std::move(resources)) {
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error_code forms a missing or unreadable folder just ends the loop, and nothing is
    // read ahead.
    for (std::filesystem::directory_iterator it(this->resources->Root() / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".json")
            paths.push_back(std::string(folder) + "/" + it->path().stem().string());
    }
    if (paths.empty()) return;
    try {
        // The task holds its own reference to the resources and owns the path list. The list is
        // moved into the result only after the check has finished reading it.
        read = std::async(std::launch::async, [owner = this->resources, paths = std::move(paths)]() mutable {
                   auto answers = AreAreaTemplates(*owner, paths);
                   return Read{std::move(paths), std::move(answers)};
               }).share();
    } catch (const std::system_error&) {
        // No thread to spare: every check reads for itself.
    }
}

AreaTemplatesReadAhead::~AreaTemplatesReadAhead() {
    // Without a started reading the future is empty, and waiting on an empty one is undefined.
    if (read.valid()) read.wait();
}

std::vector<AreaTemplateAnswer> AreaTemplatesReadAhead::Answers(const std::vector<std::string>& paths) const {
    std::vector<AreaTemplateAnswer> answers(paths.size());
    std::vector<std::string> rest;
    std::vector<std::size_t> restAt;
    static const Read none;
    const Read& ahead = read.valid() ? read.get() : none;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto at = std::find(ahead.paths.begin(), ahead.paths.end(), paths[i]);
        if (at != ahead.paths.end()) {
            answers[i] = ahead.answers[static_cast<std::size_t>(at - ahead.paths.begin())];
        } else {
            rest.push_back(paths[i]);
            // Remembers where the answer belongs: if only the second of three paths was not read
            // ahead, rest[0] goes back to answers[1].
            restAt.push_back(i);
        }
    }
    if (!rest.empty()) {
        auto now = AreAreaTemplates(*resources, rest);
        for (std::size_t k = 0; k < rest.size(); ++k) answers[restAt[k]] = std::move(now[k]);
    }
    return answers;
}

std::vector<std::shared_ptr<const AreaTemplate>> LoadAreaTemplates(engine::Resources& resources,
                                                                   std::string_view folder) {
    std::vector<std::shared_ptr<const AreaTemplate>> areas;
    for (const auto& asset : resources.ListTexts(folder)) {
        std::shared_ptr<const AreaTemplate> area;
        try {
            area = LoadAreaTemplate(resources, asset.path);
        } catch (const engine::ResourceError&) {
            // Notes and broken files next to the areas are not areas; a level that needs one reports it.
            continue;
        }
        // A null area is valid JSON without a PrefabArea root, and is left out like the broken
        // files.
        if (area) areas.push_back(std::move(area));
    }
    return areas;
}

}  // namespace game::detail
