/*
 * Checks level configs one property at a time and throws at the first fault. The level list is
 * tested against the area templates in the resources, the order against the ids in that list, and
 * the delays on their own. Initialize starts reading the areas early so that a later Check can
 * take its answers from there; without that read-ahead, Check reads the areas itself.
 */
#include "game/LevelBased/LevelConfigsValidator.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/Configs/ConfigPropertyInfo.h"
#include "game/Configs/LevelBasedConfigs.h"
#include "game/LevelBased/PrefabLevelsValidator.h"
#include "game/LevelBased/detail/AreaTemplates.h"

namespace game {

namespace {

[[noreturn]] void Refuse(const std::string& reason) {
    throw std::invalid_argument(reason);
}

// Zero passes. The finiteness test is needed because NaN compares false with everything and would
// slip past the sign test.
void CheckDuration(float seconds, const std::string& name) {
    if (!std::isfinite(seconds) || seconds < 0) Refuse(name + " is " + std::to_string(seconds));
}

void CheckLevels(const std::vector<LevelConfig>& levels, const engine::Resources& resources,
                 const detail::AreaTemplatesReadAhead* readAhead) {
    if (levels.empty()) Refuse("the level list is empty");
    // Every area is read up front, side by side; its answer counts where the level stands in the list, so
    // the first fault reported is the same as checking one level after another.
    std::vector<std::string> paths;
    // Maps each area path to its slot in paths, so levels sharing an area share one answer. Areas
    // A, B, A give the paths A, B, and the third level looks up slot 0.
    std::unordered_map<std::string, std::size_t> pathIndex;
    for (const auto& level : levels) {
        // A level without an area asks for nothing here; the second loop refuses it when its turn
        // comes.
        if (level.AreaId.empty()) continue;
        std::string path = std::string(PrefabLevelsValidator::AreasDirectory) + "/" + level.AreaId;
        if (pathIndex.emplace(path, paths.size()).second) paths.push_back(std::move(path));
    }
    // Answers are indexed like paths, which is what makes the slots in pathIndex valid for them.
    const auto answers = readAhead ? readAhead->Answers(paths) : detail::AreAreaTemplates(resources, paths);
    std::unordered_set<std::string> ids;
    for (const auto& level : levels) {
        if (level.LevelId.empty()) Refuse("a level has no id");
        if (!ids.insert(level.LevelId).second) Refuse("level " + level.LevelId + " is configured twice");
        if (!std::isfinite(level.CharacterAwakeTimer))
            Refuse("level " + level.LevelId + " has a CharacterAwakeTimer that is not a number");
        const detail::AreaTemplateAnswer* answer = nullptr;
        if (!level.AreaId.empty()) {
            answer = &answers[pathIndex.at(std::string(PrefabLevelsValidator::AreasDirectory) + "/" +
                                           level.AreaId)];
        }
        // A failed read is rethrown with its original exception, and only at this level's turn, so
        // faults of earlier levels win.
        if (answer && answer->error) std::rethrow_exception(answer->error);
        // An empty AreaId left answer null, so it is refused in the same way as an area that is
        // not there.
        if (!answer || !answer->isArea) {
            Refuse("level " + level.LevelId + " plays in area \"" + level.AreaId +
                   "\", which does not exist");
        }
    }
}

// Tutorial levels may be absent, but the main order must hold at least one. An id may appear in
// the lists more than once.
void CheckOrder(const StraightLevelsOrder& order, const std::vector<LevelConfig>& levels) {
    std::unordered_set<std::string> ids;
    for (const auto& level : levels) ids.insert(level.LevelId);
    if (order.MainLevelsOrder.empty()) Refuse("the main level order is empty");
    for (const auto* list : {&order.TutorialLevelsOrder, &order.MainLevelsOrder})
        for (const auto& id : *list)
            if (!ids.contains(id)) Refuse("the order names level " + id + ", which has no config");
    // Without cycling the start numbers are not checked, so out-of-range values are accepted.
    if (!order.CyclingEnabled) return;
    const auto mains = static_cast<long long>(order.MainLevelsOrder.size());
    // Just the start number that applies to the chosen mode is checked. It counts from 1: with 5
    // main levels, 1 to 5 pass while 0 and 6 are refused.
    const int start = order.RandomEnabled ? order.RandomStartNumber : order.CyclingStartNumber;
    if (start < 1 || start > mains)
        Refuse(std::string(order.RandomEnabled ? "RandomStartNumber " : "CyclingStartNumber ") +
               std::to_string(start) + " is outside 1.." + std::to_string(mains));
}

}  // namespace

LevelConfigsValidator::LevelConfigsValidator() = default;
LevelConfigsValidator::LevelConfigsValidator(std::shared_ptr<engine::Resources> resources)
    : resources(std::move(resources)) {}
LevelConfigsValidator::~LevelConfigsValidator() = default;

void LevelConfigsValidator::Initialize() {
    // Without resources readAhead stays null, which CheckLevels accepts.
    if (resources) {
        readAhead = std::make_shared<detail::AreaTemplatesReadAhead>(resources,
                                                                     PrefabLevelsValidator::AreasDirectory);
    }
}

void LevelConfigsValidator::Check(const corvela::AutoConfigurable& filled,
                                  const corvela::ConfigPropertyInfo& property) const {
    // Validators see other config objects too; those are passed over.
    const auto* configs = dynamic_cast<const LevelBasedConfigs*>(&filled);
    if (!configs) return;
    if (property.Name() == "LevelConfigs") {
        // The fallback Resources is a temporary that lives until the end of this full expression,
        // long enough for the call.
        CheckLevels(configs->LevelConfigs, resources ? *resources : *std::make_shared<engine::Resources>(),
                    readAhead.get());
    } else if (property.Name() == "LevelsOrder") {
        // Compares with the level list held in the same object, so LevelConfigs must be filled
        // before the order is checked.
        CheckOrder(configs->LevelsOrder, configs->LevelConfigs);
    } else if (property.Name() == "LevelSettings") {
        CheckDuration(configs->LevelSettings.LevelEndDelay, "LevelEndDelay");
        CheckDuration(configs->LevelSettings.LevelFailDelay, "LevelFailDelay");
        CheckDuration(configs->LevelSettings.LevelCompleteDelay, "LevelCompleteDelay");
    }
}

}  // namespace game
