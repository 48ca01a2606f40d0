/*
 * Backs the debug panel's level pages. The buttons fire the level flow's signals, the level
 * chooser keeps its number in the preferences and moves the provider to it, and the config page
 * turns the current level's fields into text blocks with computed heights.
 */
#include "game/LevelBased/LevelDebugTools.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/LevelBased/LevelSignals.h"

namespace game {

void LevelDebug::Complete() {
    signalBus->Fire(LevelCompleting{});
}
void LevelDebug::Restart() {
    signalBus->Fire(LevelRestarting{});
}
void LevelDebug::Fail() {
    signalBus->Fire(LevelFailing{});
}

namespace {

/// The whole text as an int (surrounding spaces allowed); nullopt otherwise.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr to reach the end refuses "12a", and ec catches values too large for an int. A
    // leading plus is refused as well, as from_chars does not accept it.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void ChooseLevelDebug::Start() {
    // This default also stands when the stored text is not a number.
    currentLevel = 2;
    if (auto stored = preferences->Get(Key)) {
        if (auto value = ParseInt(*stored)) currentLevel = std::max(*value, 1);
    }
    field = std::to_string(currentLevel);
    currentLevelNumber = fmt::format("Lvl: <b>{0}</b>", levelProvider->CurrentLevelNumber());
}

// Stores the number as given and leaves the field text alone; OnEndEdit does the clamping and the
// refresh.
void ChooseLevelDebug::SetCurrentLevel(int level) {
    currentLevel = level;
    preferences->Set(Key, std::to_string(level));
}

void ChooseLevelDebug::OnEndEdit(const std::string& text) {
    const auto value = ParseInt(text);
    if (!value) return;
    SetCurrentLevel(std::max(*value, 1));
    // Rewrites the text so that the field shows the clamped number: "-3" becomes "1".
    field = std::to_string(currentLevel);
}

void ChooseLevelDebug::MoveTo() {
    // The provider moves first, so the restart already finds the chosen level as the current one.
    levelProvider->MoveTo(currentLevel);
    signalBus->Fire(LevelRestarting{});
    if (ClosePanel) ClosePanel();
}

void LevelConfigDebug::Start() {
    elements.clear();
    const LevelConfig& config = levelProvider->CurrentLevel()->Config();
    // Unpacks the tuple of field descriptions and runs the inner lambda once per field, in tuple
    // order.
    std::apply(
        [&](const auto&... fields) {
            (
                [&] {
                    const std::string text = std::string(fields.name) + ": <b>" +
                                             nlohmann::json(config.*(fields.member)).dump(4) + "</b>";
                    // The text has one line more than it has line breaks: 3 breaks make 4 lines,
                    // or 72 pixels at the default line height.
                    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
                    elements.push_back({text, lineHeight * static_cast<float>(lines)});
                }(),
                ...);
        },
        JsonFieldsOf(std::type_identity<LevelConfig>{}));
    for (const auto& element : elements) panelHeight += element.CalculatedHeight;
}

}  // namespace game
