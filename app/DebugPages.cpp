#include "app/DebugPages.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Application.h"
#include "engine/debug/DebugPanelHost.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "framework/Saves/ISaver.h"
#include "framework/Saves/SaveDebugOptions.h"
#include "framework/Saves/SaveModelConverter.h"
#include "framework/Sounds/ISounds.h"
#include "framework/Sounds/IVibrations.h"
#include "framework/Sounds/Sounds.h"
#include "game/LevelBased/LevelDebugTools.h"
#include "game/LevelBased/LevelSignals.h"

namespace app {
namespace {

/// ImGui shows rich-text tags as they are; the pages show the plain text.
std::string StripTags(std::string_view text) {
    std::string out;
    bool inTag = false;
    for (char ch : text) {
        if (ch == '<')
            inTag = true;
        else if (ch == '>')
            inTag = false;
        else if (!inTag)
            out += ch;
    }
    return out;
}

/// A page whose members come from the container of the run that is live when it is drawn; a new
/// container (the game restarted its context) builds the page's members anew.
template <class Members>
class ContainerPage {
public:
    explicit ContainerPage(std::function<engine::di::Container*()> container)
        : container(std::move(container)) {}

    template <class F>
    void Draw(F&& draw) {
        auto* current = container();
        if (!current) {
            ImGui::TextUnformatted("Starting up...");
            return;
        }
        if (current != built || !members) {
            built = current;
            members = std::make_unique<Members>(*current);
        }
        draw(*members);
    }

private:
    std::function<engine::di::Container*()> container;
    engine::di::Container* built = nullptr;
    std::unique_ptr<Members> members;
};

struct LevelsPage {
    explicit LevelsPage(engine::di::Container& c)
        : bus(c.Resolve<engine::SignalBus>()),
          level(c.Instantiate<game::LevelDebug>()),
          chooser(c.Instantiate<game::ChooseLevelDebug>()),
          config(c.Instantiate<game::LevelConfigDebug>()) {}
    std::shared_ptr<engine::SignalBus> bus;
    std::shared_ptr<game::LevelDebug> level;
    std::shared_ptr<game::ChooseLevelDebug> chooser;
    std::shared_ptr<game::LevelConfigDebug> config;
    bool started = false;
    char field[16] = {};
};

struct SavesPage {
    explicit SavesPage(engine::di::Container& c)
        : options(c.TryResolve<corvela::SaveDebugOptions>()),
          saver(c.TryResolve<corvela::ISaver>()),
          application(c.TryResolve<engine::Application>()) {}
    std::shared_ptr<corvela::SaveDebugOptions> options;
    std::shared_ptr<corvela::ISaver> saver;
    std::shared_ptr<engine::Application> application;
    std::string document;
};

struct SoundsPage {
    explicit SoundsPage(engine::di::Container& c)
        : sounds(c.TryResolve<corvela::ISounds>()), vibrations(c.TryResolve<corvela::IVibrations>()) {}
    std::shared_ptr<corvela::ISounds> sounds;
    std::shared_ptr<corvela::IVibrations> vibrations;
};

void DrawLevels(LevelsPage& page, engine::DebugPanelHost& panel) {
    if (!page.started) {
        page.chooser->ClosePanel = [&panel] { panel.SetOpen(false); };
        page.chooser->Start();
        std::snprintf(page.field, sizeof page.field, "%s", page.chooser->FieldText().c_str());
        page.started = true;
    }
    if (ImGui::Button("Complete")) page.level->Complete();
    ImGui::SameLine();
    if (ImGui::Button("Restart")) page.level->Restart();
    ImGui::SameLine();
    if (ImGui::Button("Fail")) page.level->Fail();
    ImGui::SameLine();
    // Nothing in the game fails a level through the revive offer; this is the way to reach it.
    if (ImGui::Button("Process fail")) page.bus->Fire(game::ProcessFail{});

    ImGui::Separator();
    ImGui::TextUnformatted(StripTags(page.chooser->CurrentLevelNumberText()).c_str());
    ImGui::SetNextItemWidth(80);
    ImGui::InputText("Level", page.field, sizeof page.field);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        page.chooser->OnEndEdit(page.field);
        std::snprintf(page.field, sizeof page.field, "%s", page.chooser->FieldText().c_str());
    }
    ImGui::SameLine();
    if (ImGui::Button("Move to")) {
        page.chooser->MoveTo();
        page.started = false;
    }

    ImGui::Separator();
    ImGui::TextUnformatted("Level config");
    try {
        // Rebuilt each time the page is drawn, so it always shows the running level's config.
        page.config->panelHeight = 0;
        page.config->Start();
        for (const auto& element : page.config->Elements())
            ImGui::TextUnformatted(StripTags(element.configInscription).c_str());
    } catch (const std::exception& error) {
        ImGui::TextUnformatted(("No level yet: " + std::string(error.what())).c_str());
    }
}

void DrawSaves(SavesPage& page) {
    if (page.options) {
        bool enabled = page.options->SavesEnabled();
        if (ImGui::Checkbox(corvela::SaveDebugOptions::EnableSavesName, &enabled))
            page.options->SetSavesEnabled(enabled);
        if (ImGui::Button("Delete all")) page.options->DeleteAll();
        ImGui::SameLine();
        if (ImGui::Button("Delete preferences")) page.options->DeletePreferences();
        ImGui::SameLine();
        if (ImGui::Button("Delete save file")) page.options->DeleteSaveFile();
    }
    if (page.application) {
        const auto file = std::filesystem::path(page.application->PersistentDataPath()) / "save.dat";
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) {
            ImGui::TextUnformatted("save.dat: none");
        } else {
            const auto written = std::filesystem::last_write_time(file, ec);
            const auto age = std::chrono::duration_cast<std::chrono::seconds>(
                std::filesystem::file_time_type::clock::now() - written);
            ImGui::Text("save.dat: %llu bytes, written %lld s ago", static_cast<unsigned long long>(size),
                        static_cast<long long>(age.count()));
        }
    }
    if (page.saver && ImGui::Button("Show current save")) {
        try {
            page.document = corvela::SaveModelConverter::Write(*page.saver->CreateSave()->Result()).dump(2);
        } catch (const std::exception& error) {
            page.document = std::string("The save could not be made: ") + error.what();
        }
    }
    if (!page.document.empty()) ImGui::TextUnformatted(page.document.c_str());
}

void DrawSounds(SoundsPage& page) {
    if (!page.sounds) {
        ImGui::TextUnformatted("No sound service");
        return;
    }
    try {
        bool music = page.sounds->MusicEnabled();
        if (ImGui::Checkbox("Music", &music)) page.sounds->SetMusicEnabled(music);
        bool sound = page.sounds->SoundsEnabled();
        if (ImGui::Checkbox("Sound", &sound)) page.sounds->SetSoundsEnabled(sound);
    } catch (const std::logic_error&) {
        ImGui::TextUnformatted("Sound settings not applied yet");
    }
    if (page.vibrations) {
        bool haptics = page.vibrations->Enabled();
        if (ImGui::Checkbox("Haptics", &haptics)) page.vibrations->SetEnabled(haptics);
    }
    ImGui::Text("Muted: %s", page.sounds->IsMuted() ? "yes" : "no");
    if (auto* sounds = dynamic_cast<corvela::Sounds*>(page.sounds.get())) {
        try {
            auto& mixer = sounds->GetMixer();
            for (const auto& name : mixer.ParameterNames()) {
                float decibels = 0;
                if (!mixer.GetFloat(name, decibels)) continue;
                if (ImGui::SliderFloat((name + " dB").c_str(), &decibels, engine::AudioMixer::SilentDecibels,
                                       0.0f))
                    mixer.SetFloat(name, decibels);
            }
        } catch (const std::exception&) {
            ImGui::TextUnformatted("No mixer yet");
        }
    }
}

constexpr const char* PageNames[] = {"Levels", "Saves", "Sounds"};

}  // namespace

DebugPages::DebugPages(engine::DebugPanelHost& panel, std::function<engine::di::Container*()> container)
    : panel(panel) {
    auto levels = std::make_shared<ContainerPage<LevelsPage>>(container);
    panel.AddPage(PageNames[0],
                  [levels, &panel] { levels->Draw([&](LevelsPage& page) { DrawLevels(page, panel); }); });
    auto saves = std::make_shared<ContainerPage<SavesPage>>(container);
    panel.AddPage(PageNames[1], [saves] { saves->Draw(DrawSaves); });
    auto sounds = std::make_shared<ContainerPage<SoundsPage>>(container);
    panel.AddPage(PageNames[2], [sounds] { sounds->Draw(DrawSounds); });
}

DebugPages::~DebugPages() {
    for (const char* name : PageNames) panel.RemovePage(name);
}

}  // namespace app
