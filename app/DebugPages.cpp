/*
 * Draws six debug pages that read and drive the running game's services. The constructor gives the
 * panel one draw callback per page; each callback owns a ContainerPage, which asks for the current
 * container on every draw, rebuilds its members when that container has changed, and passes them
 * to the matching Draw function. The Draw functions run in immediate mode: they query the services
 * again each time and keep between draws only what the page structs hold. A service the container
 * lacks is mostly shown as a short message or left out, so one missing module doesn't take the
 * other pages with it.
 */
#include "app/DebugPages.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <imgui.h>

#include "engine/base/TypeName.h"
#include "engine/debug/DebugPanelHost.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "framework/Ads.Fake/FakeAdProvider.h"
#include "framework/Advertising/AdsInfoProvider.h"
#include "framework/Advertising/IAdProvider.h"
#include "framework/Advertising/IAdsInfoProvider.h"
#include "framework/Advertising/IAdvertiser.h"
#include "framework/Analytics/Analytics.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/FetcherOrigin.h"
#include "framework/Configs/IConfigFetcher.h"
#include "framework/Configs/MetaExtractor.h"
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
    // Copies only what lies outside angle brackets: "<b>Level 3</b>" gives "Level 3". The brackets
    // themselves are dropped too, so this suits display text only.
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
        // Asked on every draw rather than stored, so a restarted context is noticed the next time
        // the page is drawn.
        auto* current = container();
        if (!current) {
            ImGui::TextUnformatted("Starting up...");
            return;
        }
        // `built` is set before the members are made, so the `!members` test lets a page whose
        // first construction threw try again on the next draw.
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

// These four are used without null checks in DrawLevels, unlike the TryResolve members of the
// other pages, which are tested before use.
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
    // False makes the next DrawLevels start the chooser and refill `field`; that happens on the
    // first draw and again after "Move to".
    bool started = false;
    // Room for 15 characters and the terminator. The `snprintf` calls that fill it cut longer
    // text, and `InputText` is given the same size.
    char field[16] = {};
};

struct SavesPage {
    explicit SavesPage(engine::di::Container& c)
        : options(c.TryResolve<corvela::SaveDebugOptions>()), saver(c.TryResolve<corvela::ISaver>()) {}
    std::shared_ptr<corvela::SaveDebugOptions> options;
    std::shared_ptr<corvela::ISaver> saver;
    // Text of the last save shown, or the error from making it; it stays on the page until the
    // button is pressed again.
    std::string document;
};

struct ConfigsPage {
    explicit ConfigsPage(engine::di::Container& c)
        : applier(c.TryResolve<corvela::BackedUpConfigApplier>()),
          remote(c.TryResolve<corvela::IConfigFetcher>(corvela::FetcherId(corvela::FetcherOrigin::Remote))) {}
    std::shared_ptr<corvela::BackedUpConfigApplier> applier;
    // May be null; DrawConfigs then works with an empty list of remote values.
    std::shared_ptr<corvela::IConfigFetcher> remote;
};

struct AdsPage {
    explicit AdsPage(engine::di::Container& c)
        : advertiser(c.TryResolve<corvela::IAdvertiser>()),
          provider(c.TryResolve<corvela::IAdProvider>()),
          history(std::dynamic_pointer_cast<corvela::AdsInfoProvider>(
              c.TryResolve<corvela::IAdsInfoProvider>())) {}
    std::shared_ptr<corvela::IAdvertiser> advertiser;
    std::shared_ptr<corvela::IAdProvider> provider;
    // Null when there is no info provider or when it is another implementation than
    // AdsInfoProvider; the page then leaves the history out.
    std::shared_ptr<corvela::AdsInfoProvider> history;
    // Index into `Placements`. It starts at 0 and is changed only by the combo box, which is told
    // the array's size, so it stays in range.
    int placement = 0;
    /// How the last show from this page ended; shared with the show's completion, which may come late.
    std::shared_ptr<std::string> lastResult = std::make_shared<std::string>();
};

struct AnalyticsPage {
    /// Events the page lists; the service keeps them only while the panel exists.
    static constexpr std::size_t Kept = 40;
    explicit AnalyticsPage(engine::di::Container& c) : analytics(c.TryResolve<corvela::Analytics>()) {
        if (analytics) analytics->KeepRecentDeliveries(Kept);
    }
    ~AnalyticsPage() {
        if (analytics) analytics->KeepRecentDeliveries(0);
    }
    // A copy would break the pairing of constructor and destructor: the first of the two to go
    // would turn the keeping off while the other still lists events.
    AnalyticsPage(const AnalyticsPage&) = delete;
    AnalyticsPage& operator=(const AnalyticsPage&) = delete;
    std::shared_ptr<corvela::Analytics> analytics;
};

struct SoundsPage {
    explicit SoundsPage(engine::di::Container& c)
        : sounds(c.TryResolve<corvela::ISounds>()), vibrations(c.TryResolve<corvela::IVibrations>()) {}
    std::shared_ptr<corvela::ISounds> sounds;
    std::shared_ptr<corvela::IVibrations> vibrations;
};

void DrawLevels(LevelsPage& page, engine::DebugPanelHost& panel) {
    if (!page.started) {
        // `panel` is captured by reference and the chooser keeps the callback, so the panel has to
        // outlive this page's members.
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
    // True once, when the field is left after a change, so the chooser isn't called for each
    // keystroke. The field is then rewritten from the chooser, so it shows the chooser's own text
    // rather than what was typed.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        page.chooser->OnEndEdit(page.field);
        std::snprintf(page.field, sizeof page.field, "%s", page.chooser->FieldText().c_str());
    }
    ImGui::SameLine();
    if (ImGui::Button("Move to")) {
        page.chooser->MoveTo();
        // Makes the next draw start the chooser again and reload the field, so that it follows the
        // move.
        page.started = false;
    }

    ImGui::Separator();
    ImGui::TextUnformatted("Level config");
    // A standard exception here, as when no level is running, becomes a line of text, and the draw
    // function still returns normally.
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

void DrawSaves(SavesPage& page, const std::filesystem::path& dataFolder) {
    // Without the options only these controls are missing; the file details and the current save
    // below don't depend on them.
    if (page.options) {
        // The checkbox edits this local copy, and the service is written only on the frame in
        // which it is clicked.
        bool enabled = page.options->SavesEnabled();
        if (ImGui::Checkbox(corvela::SaveDebugOptions::EnableSavesName, &enabled))
            page.options->SetSavesEnabled(enabled);
        if (ImGui::Button("Delete all")) page.options->DeleteAll();
        ImGui::SameLine();
        if (ImGui::Button("Delete preferences")) page.options->DeletePreferences();
        ImGui::SameLine();
        if (ImGui::Button("Delete save file")) page.options->DeleteSaveFile();
    }
    {
        const auto file = dataFolder / "save.dat";
        // With an error code a missing file is reported through `ec` instead of an exception, and
        // is shown as "none".
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) {
            ImGui::TextUnformatted("save.dat: none");
        } else {
            const auto written = std::filesystem::last_write_time(file, ec);
            // Both times come from the file clock, so they can be subtracted directly. The cast
            // drops fractions: 2.9 seconds show as 2.
            const auto age = std::chrono::duration_cast<std::chrono::seconds>(
                std::filesystem::file_time_type::clock::now() - written);
            ImGui::Text("save.dat: %llu bytes, written %lld s ago", static_cast<unsigned long long>(size),
                        static_cast<long long>(age.count()));
        }
    }
    // The save is made on the press, not on every draw. Without a saver the button isn't drawn at
    // all, since `&&` stops before it.
    if (page.saver && ImGui::Button("Show current save")) {
        try {
            page.document = corvela::SaveModelConverter::WriteText(*page.saver->CreateSave()->Result());
        } catch (const std::exception& error) {
            page.document = std::string("The save could not be made: ") + error.what();
        }
    }
    // Printed unformatted because the document is data: `ImGui::Text` would take a percent sign in
    // it as a format specifier.
    if (!page.document.empty()) ImGui::TextUnformatted(page.document.c_str());
}

/// Where an applied value came from: the packaged backup when the primary source failed. Otherwise the value
/// the remote source holds is compared with the packaged one (the remote source starts from the packaged
/// values, so equal texts mean the remote sent nothing of its own), and with what the cache kept: the cache
/// serves either the remote's fresh value or the one its meta rule kept from before.
void DrawConfigs(ConfigsPage& page) {
    if (!page.applier) {
        ImGui::TextUnformatted("No configs module");
        return;
    }
    // Null when the primary source isn't a ConfigCache. `cached` then stays empty, and the origin
    // rests on the remote and packaged texts alone.
    auto cache = std::dynamic_pointer_cast<corvela::ConfigCache>(page.applier->Primary());
    corvela::ConfigPairs remotePairs;
    if (page.remote) remotePairs = page.remote->GetAllConfigPairs();
    const corvela::CacheSave cached = cache ? cache->Deserialize() : corvela::CacheSave{};
    const corvela::MetaExtractor meta;
    // Reduces a config text to its value part, so it can be compared with a cache entry, whose
    // meta is held separately. Text that can't be split counts as all value.
    auto valueOf = [&meta](const std::string& text) {
        try {
            return meta.SplitConfig(text).value;
        } catch (const std::exception&) {
            return text;
        }
    };
    for (const auto& [key, applied] : page.applier->AppliedConfigs()) {
        // This label stands for configs that weren't applied from the primary source; the block
        // below replaces it for the others.
        std::string origin = "packaged backup";
        std::string rule;
        if (applied.fromPrimary) {
            // Stays empty when the remote has no such key, which counts below as the remote having
            // sent nothing. If a key occurs twice, the last text wins.
            std::string remote;
            for (const auto& [remoteKey, text] : remotePairs)
                if (remoteKey == key) remote = text;
            std::string packaged;
            // If the backup can't supply the key, `packaged` stays empty, so any non-empty remote
            // text then counts as the remote's own.
            try {
                auto& backup = *page.applier->Secondary();
                packaged = applied.multiConfig ? backup.GetMultiConfigOf(key) : backup.GetConfigOf(key);
            } catch (const std::exception&) {
            }
            // Compares whole texts, meta included, so a remote text that differs from the packaged
            // one only in its meta still counts as the remote's own.
            const bool remoteHasItsOwn = !remote.empty() && remote != packaged;
            origin = remoteHasItsOwn ? "remote" : "packaged backup (the remote sent none)";
            if (cache) {
                for (const auto& [cachedKey, config] : cached.configs) {
                    if (cachedKey != key) continue;
                    rule = config.meta.ToText();
                    const bool fresh = remoteHasItsOwn && valueOf(remote) == config.value;
                    // Take plain values with 5 packaged. Remote 7 and cached 7 is fresh and stays
                    // "remote"; remote 7 and cached 6 becomes "cache"; remote 5 and cached 5 isn't
                    // the remote's own, so it becomes "packaged backup, cached".
                    if (!fresh)
                        origin = valueOf(packaged) == config.value ? "packaged backup, cached" : "cache";
                }
            }
        }
        // The key alone is the node's ImGui ID, so an opened node stays open when the origin in
        // its label changes. `TreePop` belongs only to an open node, hence inside the branch.
        if (ImGui::TreeNode(key.c_str(), "%s  [%s]", key.c_str(), origin.c_str())) {
            if (!rule.empty()) ImGui::Text("cache meta: %s", rule.c_str());
            ImGui::TextWrapped("%s", applied.value.c_str());
            ImGui::TreePop();
        }
    }
}

constexpr const char* Placements[] = {"LevelCompleted", "LevelFailed", "Revive", "GenericInt",
                                      "GenericRewarded"};

void DrawAds(AdsPage& page) {
    if (!page.advertiser) {
        ImGui::TextUnformatted("No advertising module");
        return;
    }
    std::string provider = "none";
    if (page.provider) {
        // `typeid` on a reference to a polymorphic object gives its run-time type, so the concrete
        // provider is named and not the interface.
        const auto& shown = *page.provider;
        provider = engine::Demangle(typeid(shown));
    }
    ImGui::Text("Provider: %s", provider.c_str());
    ImGui::Text("Interstitial loaded: %s, rewarded loaded: %s",
                page.advertiser->HasInterstitialVideos() ? "yes" : "no",
                page.advertiser->HasRewardedVideos() ? "yes" : "no");
    ImGui::Combo("Placement", &page.placement, Placements, static_cast<int>(std::size(Placements)));
    const std::string placement = Placements[page.placement];
    ImGui::Text("Not capped: interstitial %s, rewarded %s",
                page.advertiser->HasInterstitialAndNotCapped(placement) ? "yes" : "no",
                page.advertiser->HasRewardedVideoAndNotCapped(placement) ? "yes" : "no");
    // The status is set before the completion is attached: a task that has already finished may
    // report at once, and its result must not be overwritten by "showing...".
    auto show = [&page](engine::Task<corvela::AdWatchResult> task) {
        *page.lastResult = "showing...";
        // Captures the shared string, not the page, so a completion arriving after the page was
        // rebuilt still writes to a live object. `IsFaulted` is asked first, and `Result` is read
        // only for a task that didn't fail.
        task.OnCompleted([result = page.lastResult, task] {
            *result = task.IsFaulted() ? "failed" : std::string(corvela::ToString(task.Result()));
        });
    };
    if (ImGui::Button("Show interstitial")) show(page.advertiser->ShowInterstitialAd(placement));
    ImGui::SameLine();
    if (ImGui::Button("Show rewarded")) show(page.advertiser->ShowRewardedAd(placement));
    ImGui::SameLine();
    // The button comes first in the condition, so it is drawn even when there is no fake provider;
    // pressing it then does nothing.
    if (ImGui::Button("Force close") && corvela::FakeAdProvider::EditorInstance)
        corvela::FakeAdProvider::EditorInstance->ForceCloseAd();
    if (!page.lastResult->empty()) ImGui::Text("Last show: %s", page.lastResult->c_str());
    if (page.history) {
        ImGui::Separator();
        ImGui::Text("History (%zu, newest first)", page.history->Count());
        // Read once before the loop so that all ages in the list are measured from the same
        // moment.
        const auto now = std::chrono::system_clock::now();
        for (std::size_t i = 0; i < page.history->Count(); ++i) {
            const auto& info = page.history->At(i);
            const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - info.WatchTime).count();
            ImGui::Text("%s  %s  %lld s ago", info.Placement.c_str(),
                        std::string(corvela::ToString(info.WatchResult)).c_str(),
                        static_cast<long long>(age));
        }
    }
}

void DrawAnalytics(AnalyticsPage& page) {
    if (!page.analytics) {
        ImGui::TextUnformatted("No analytics module");
        return;
    }
    const auto& events = page.analytics->RecentDeliveries();
    if (events.empty()) ImGui::TextUnformatted("No event since this page was first opened");
    // Walks the deliveries backwards, so the last one in the list is at the top of the page.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        // The separator is added only once something is there: platforms A and B give "A, B", and
        // none leaves the text empty, which is shown as "nobody".
        std::string reached;
        for (const auto& platform : it->platforms) reached += (reached.empty() ? "" : ", ") + platform;
        std::string parameters;
        for (const auto& [name, value] : it->parameters)
            parameters += (parameters.empty() ? "" : ", ") + name + " = " + corvela::ToText(value);
        ImGui::Text("%s [%s] -> %s", it->eventName.c_str(), it->tag.empty() ? "all" : it->tag.c_str(),
                    reached.empty() ? "nobody" : reached.c_str());
        if (!parameters.empty()) ImGui::TextWrapped("    %s", parameters.c_str());
    }
}

void DrawSounds(SoundsPage& page) {
    if (!page.sounds) {
        ImGui::TextUnformatted("No sound service");
        return;
    }
    // Settings that aren't ready cost only the two checkboxes; haptics, the mute state and the
    // mixer are still drawn below.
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
    // The mixer is reached through the concrete Sounds class, so another ISounds implementation
    // simply gets no sliders.
    if (auto* sounds = dynamic_cast<corvela::Sounds*>(page.sounds.get())) {
        try {
            auto& mixer = sounds->GetMixer();
            for (const auto& name : mixer.ParameterNames()) {
                float decibels = 0;
                // A parameter whose value can't be read gets no slider, as there would be nothing
                // true to show on it.
                if (!mixer.GetFloat(name, decibels)) continue;
                // The parameter name is part of the label, which ImGui also uses as the slider's
                // ID, so the sliders stay distinct. The mixer is written only when the value
                // changes.
                if (ImGui::SliderFloat((name + " dB").c_str(), &decibels, engine::AudioMixer::SilentDecibels,
                                       0.0f))
                    mixer.SetFloat(name, decibels);
            }
        } catch (const std::exception&) {
            ImGui::TextUnformatted("No mixer yet");
        }
    }
}

// The constructor picks names by fixed index, so the order here must match it. The destructor
// walks the same array, so a page is removed under the name it was added with.
constexpr const char* PageNames[] = {"Levels", "Configs", "Saves", "Ads", "Analytics", "Sounds"};

}  // namespace

DebugPages::DebugPages(engine::DebugPanelHost& panel, std::function<engine::di::Container*()> container,
                       std::filesystem::path dataFolder)
    : panel(panel) {
    // Held by shared pointer because `std::function` needs a copyable callable: copies of the
    // callback share one page and its state, and the page goes with the last of them.
    auto levels = std::make_shared<ContainerPage<LevelsPage>>(container);
    panel.AddPage(PageNames[0],
                  [levels, &panel] { levels->Draw([&](LevelsPage& page) { DrawLevels(page, panel); }); });
    auto configs = std::make_shared<ContainerPage<ConfigsPage>>(container);
    panel.AddPage(PageNames[1], [configs] { configs->Draw(DrawConfigs); });
    auto saves = std::make_shared<ContainerPage<SavesPage>>(container);
    // The folder is captured by value, since the callback outlives this constructor. The inner
    // lambda can capture by reference because it is used only during the `Draw` call.
    panel.AddPage(PageNames[2], [saves, dataFolder] {
        saves->Draw([&](SavesPage& page) { DrawSaves(page, dataFolder); });
    });
    auto ads = std::make_shared<ContainerPage<AdsPage>>(container);
    panel.AddPage(PageNames[3], [ads] { ads->Draw(DrawAds); });
    auto analytics = std::make_shared<ContainerPage<AnalyticsPage>>(container);
    panel.AddPage(PageNames[4], [analytics] { analytics->Draw(DrawAnalytics); });
    auto sounds = std::make_shared<ContainerPage<SoundsPage>>(container);
    panel.AddPage(PageNames[5], [sounds] { sounds->Draw(DrawSounds); });
}

DebugPages::~DebugPages() {
    for (const char* name : PageNames) panel.RemovePage(name);
}

}  // namespace app
