#pragma once
// The level pages of the testers' debug panel: complete, restart or fail the running level, jump to any
// level number, and read the current level's config. They only fire level signals or call the level
// provider. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/platform/Preferences.h"
#include "engine/signals/SignalBus.h"
#include "game/LevelBased/LevelProvider.h"

namespace game {

/// Buttons for the running level.
class LevelDebug final {
public:
    static auto Inject() { return engine::di::Members(&LevelDebug::signalBus); }
    /// Fires LevelCompleting.
    void Complete();
    /// Fires LevelRestarting.
    void Restart();
    /// Fires LevelFailing.
    void Fail();

private:
    std::shared_ptr<engine::SignalBus> signalBus;
};

/// Jumps to a chosen level number, remembered under the preference "debug_level".
class ChooseLevelDebug final {
public:
    static constexpr const char* Key = "debug_level";
    static auto Inject() {
        return engine::di::Members(&ChooseLevelDebug::signalBus, &ChooseLevelDebug::levelProvider,
                                   &ChooseLevelDebug::preferences);
    }

    /// Reads the remembered number (2 when absent) into the field and shows the current level in the label.
    void Start();
    /// The field's text was edited: a number becomes the chosen level (at least 1, remembered); other text
    /// changes nothing.
    void OnEndEdit(const std::string& text);
    /// Moves the level provider to the chosen level (a save follows), restarts the level and closes the
    /// panel.
    void MoveTo();

    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int level);
    /// The text input's content.
    const std::string& FieldText() const { return field; }
    /// "Lvl: <b>N</b>" with the provider's current level number.
    const std::string& CurrentLevelNumberText() const { return currentLevelNumber; }
    /// Called by MoveTo() to close the debug panel.
    std::function<void()> ClosePanel;

private:
    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<LevelProvider> levelProvider;
    std::shared_ptr<engine::Preferences> preferences;
    std::string field;
    std::string currentLevelNumber;
    int currentLevel = 2;
};

/// One line block of the level config page.
struct LevelConfigElement {
    std::string configInscription;
    float CalculatedHeight = 0;
};

/// The current level's config, one element per public property ("Name: <b>value as indented JSON</b>").
class LevelConfigDebug final {
public:
    static auto Inject() { return engine::di::Members(&LevelConfigDebug::levelProvider); }

    /// Builds the elements from the current level's config and grows the panel by their heights.
    void Start();

    /// Height of one text line (pixels).
    float lineHeight = 18.0f;
    /// The panel's height; grows by the elements' heights on Start().
    float panelHeight = 0.0f;
    const std::vector<LevelConfigElement>& Elements() const { return elements; }

private:
    std::shared_ptr<LevelProvider> levelProvider;
    std::vector<LevelConfigElement> elements;
};

}  // namespace game
