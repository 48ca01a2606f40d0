#pragma once
// Loading area templates from the content folder.
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AreaTemplate.h"
#include "engine/resources/Resources.h"

namespace game::detail {

/// The area template at `resourcePath`; nullptr when there is no such file, the path is unsafe, or its root
/// carries no PrefabArea. Malformed JSON throws the resource error.
std::shared_ptr<const AreaTemplate> LoadAreaTemplate(engine::Resources& resources,
                                                     const std::string& resourcePath);
/// Whether LoadAreaTemplate would give an area for `resourcePath`, found without building or keeping the
/// document (a check over every level must not hold every area in memory). Malformed JSON throws the resource
/// error as LoadAreaTemplate does; a component "type" that is not a text names no PrefabArea.
bool IsAreaTemplate(const engine::Resources& resources, const std::string& resourcePath);
/// IsAreaTemplate's answer for one path: `error` holds what it threw.
struct AreaTemplateAnswer {
    bool isArea = false;
    std::exception_ptr error;
};
/// IsAreaTemplate for each of `paths` (in their order), read side by side on a few threads, the caller's
/// among them: a check over the whole level list reads every area, and one file after another was half of
/// start-up. Returns when all are answered.
std::vector<AreaTemplateAnswer> AreAreaTemplates(const engine::Resources& resources,
                                                 const std::vector<std::string>& paths);
/// AreAreaTemplates for every JSON file directly under `folder` of the content, started on a thread of its
/// own when this is made, so a check later in start-up finds the answers ready instead of reading 1–2 MB of
/// JSON in its frame. Content files do not change while the game runs, so an answer read ahead stands for the
/// run. Waits for the reading when destroyed.
class AreaTemplatesReadAhead {
public:
    AreaTemplatesReadAhead(std::shared_ptr<const engine::Resources> resources, std::string_view folder);
    ~AreaTemplatesReadAhead();
    AreaTemplatesReadAhead(const AreaTemplatesReadAhead&) = delete;
    AreaTemplatesReadAhead& operator=(const AreaTemplatesReadAhead&) = delete;

    /// AreAreaTemplates(resources, paths): what was read ahead (waiting for the reading when it has not
    /// finished), the paths it did not cover read now. Any thread.
    std::vector<AreaTemplateAnswer> Answers(const std::vector<std::string>& paths) const;

private:
    struct Read {
        std::vector<std::string> paths;
        std::vector<AreaTemplateAnswer> answers;
    };
    std::shared_ptr<const engine::Resources> resources;
    std::shared_future<Read> read;
};

/// Every area template under `folder`, in resource-path order; files that are not area templates (not JSON,
/// malformed, or without a PrefabArea root) are skipped.
std::vector<std::shared_ptr<const AreaTemplate>> LoadAreaTemplates(engine::Resources& resources,
                                                                   std::string_view folder);

}  // namespace game::detail
