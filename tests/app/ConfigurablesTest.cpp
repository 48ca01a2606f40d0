/*
 * Checks the packaged config values against the config objects that the app registers. Backups
 * loads the packaged values, and FillAll creates the registered objects and fills them from a
 * primary and a secondary provider. The tests check that the packaged keys are complete, that the
 * values fill the objects sensibly, and that they take over when the primary provider holds junk.
 * Objects are picked by position, so the tests depend on the order in which the app registers
 * them.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/Configurables.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigClassDescriptor.h"
#include "framework/Configs/ConfigTypeFiller.h"
#include "framework/Configs/Parser.h"
#include "framework/Configs/ResourcesConfigWrapper.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using engine::LogLevel;

namespace {

// The packaged values, read the way the app reads them.
std::shared_ptr<ConfigFetcher> Backups() {
    auto fetcher = std::make_shared<ConfigFetcher>(std::make_shared<ResourcesConfigWrapper>(
        std::make_shared<engine::Resources>(testing_support::ResourcesDir())));
    // Fetching is started and waited for before the fetcher is handed out, because the tests read
    // its pairs straight away.
    fetcher->StartFetching();
    fetcher->Wait();
    return fetcher;
}

// The tests expect this order: level configs at 0, drowsel configs at 1, interstitial config at 2
// and wallet config at 3.
std::vector<std::shared_ptr<AutoConfigurable>> ProgramConfigurables() {
    ConfigurableRegistry registry;
    app::RegisterConfigurables(registry);
    return registry.CreateAll();
}

// Fills a new list of objects on each call, so results from different providers can be compared
// side by side. Passing the same fetcher twice gives the values that the backups alone produce.
std::vector<std::shared_ptr<AutoConfigurable>> FillAll(std::shared_ptr<IConfigProvider> primary,
                                                       std::shared_ptr<IConfigProvider> secondary) {
    auto applier = std::make_shared<BackedUpConfigApplier>(std::move(primary), std::move(secondary), nullptr);
    ConfigTypeFiller filler(
        std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>()),
        std::make_shared<PostProcessorsFactory>());
    auto objects = ProgramConfigurables();
    for (auto& object : objects) filler.Fill(*object);
    return objects;
}

template <class T>
T& As(const std::shared_ptr<AutoConfigurable>& object) {
    // A cast to a reference throws std::bad_cast on a mismatch, so a changed registration order
    // fails the test instead of reading the wrong type. The reference is valid while the object is
    // owned elsewhere.
    return dynamic_cast<T&>(*object);
}

}  // namespace

TEST(Configurables, EveryConfigKeyHasABackupValue) {
    auto backups = Backups();
    std::set<std::string> keys;
    // The sorted set matters for the prefix search below.
    for (const auto& [key, value] : backups->GetAllConfigPairs()) keys.insert(key);
    for (const auto& object : ProgramConfigurables()) {
        for (const auto& property : object->ConfigDescriptor().Properties()) {
            // Here the property's key is the prefix of a family of keys. Texts with that prefix
            // sort together, starting at lower_bound, so checking that one entry is enough: among
            // "ad", "level_1" and "wallet", the prefix "level_" lands on "level_1".
            if (property.Descriptor().IsMultiConfig) {
                EXPECT_NE(keys.lower_bound(property.Key()), keys.end());
                EXPECT_TRUE(keys.lower_bound(property.Key())->starts_with(property.Key())) << property.Key();
            } else {
                EXPECT_EQ(keys.count(property.Key()), 1u) << property.Key();
            }
        }
    }
}

TEST(Configurables, TheBackupsFillEveryObjectWithoutErrors) {
    // Created before the loading and filling, so that messages logged during both fall within its
    // lifetime.
    testing_support::LogCapture log;
    auto backups = Backups();
    auto objects = FillAll(backups, backups);
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log->Texts(LogLevel::Exception).empty());

    auto& levels = As<game::LevelBasedConfigs>(objects[0]);
    // ASSERT is used where later lines index into the list, since EXPECT would carry on and read
    // past the end of an empty one.
    ASSERT_EQ(levels.LevelsOrder.TutorialLevelsOrder.size(), 1u);
    EXPECT_GE(levels.LevelsOrder.MainLevelsOrder.size(), 12u);
    // Thirteen is the one tutorial level plus the minimum of twelve main levels.
    ASSERT_GE(levels.LevelConfigs.size(), 13u);
    EXPECT_TRUE(levels.LevelConfigs[0].IsTutorial) << "the tutorial's family key sorts first";
    EXPECT_EQ(levels.LevelConfigs[0].LevelId, levels.LevelsOrder.TutorialLevelsOrder[0]);
    // The check runs one way: each main level in the order needs a config, while a config that the
    // order does not mention passes.
    std::set<std::string> ids;
    for (const auto& config : levels.LevelConfigs) ids.insert(config.LevelId);
    for (const auto& id : levels.LevelsOrder.MainLevelsOrder)
        EXPECT_EQ(ids.count(id), 1u) << "no config for " << id;
    // Themes are recognized by the start of the level id, and one main level per theme is enough.
    for (const char* theme : {"office", "toilet", "beach", "police", "gym", "school"}) {
        EXPECT_TRUE(std::any_of(levels.LevelsOrder.MainLevelsOrder.begin(),
                                levels.LevelsOrder.MainLevelsOrder.end(),
                                [&](const std::string& id) { return id.starts_with(theme); }))
            << theme;
    }
    EXPECT_GT(levels.LevelSettings.LevelCompleteDelay, 0);

    auto& drowsel = As<game::DrowselConfigs>(objects[1]);
    EXPECT_GT(drowsel.ObjectsRespawnConfig.RespawnDelay, 0);
    EXPECT_GT(drowsel.CharacterTimerConfig.CharacterAwakeTimer, 0);
    ASSERT_FALSE(drowsel.ApplicableObjectsSettings.defaultValues.empty());
    EXPECT_EQ(drowsel.ApplicableObjectsSettings.defaultValues[0].name, game::InfluencerType::Fire);

    auto& interstitial = As<InterstitialConfig>(objects[2]);
    EXPECT_TRUE(interstitial.General.InterstitialsEnabled);
    EXPECT_GT(interstitial.General.LevelToShowAd, 1);
    ASSERT_EQ(interstitial.General.SpecificCappings.size(), 1u);
    EXPECT_EQ(interstitial.General.SpecificCappings[0].PlacementsGroup[0], "LevelCompleted");

    EXPECT_TRUE(As<WalletConfig>(objects[3]).Defaults.Currencies.empty())
        << "this game registers no currency";
}

TEST(Configurables, BrokenRemoteValuesFallBackToTheBackups) {
    testing_support::LogCapture log;
    auto backups = Backups();
    // The reference result comes from the backups alone. The rounds below must reproduce the
    // compared fields whatever the primary provider holds.
    auto expected = FillAll(backups, backups);

    // The texts range from ones that are not JSON to well-formed objects whose members have the
    // wrong type, such as a RespawnDelay of "soon" or a LevelToShowAd of 1.5. These reach
    // different stages of reading a value.
    const std::string junk[] = {
        "", "null", "{", "[]", R"({"MainLevelsOrder":[1],"RespawnDelay":[],"LevelToShowAd":1.5})", "\xFF\xFE",
        R"(_meta:{}{})",
        // One text that breaks a member of every record type.
        R"({"CyclingStartNumber":"one","RespawnDelay":"soon","defaultValues":[{"name":"Laser"}],
            "InterstitialsEnabled":1,"Currencies":{"gold":1.5},"LevelFailDelay":true})"};
    for (const auto& text : junk) {
        ConfigPairs broken;
        // The keys stay real and each one gets the same junk text, so the primary provider does
        // have an entry for each packaged key and the fallback must come from the bad value, not
        // from a missing key.
        for (const auto& [key, value] : backups->GetAllConfigPairs()) broken.emplace_back(key, text);
        auto objects = FillAll(configs_test::LoadedFetcher(broken), backups);
        auto& levels = As<game::LevelBasedConfigs>(objects[0]);
        // One field from each of three objects stands for the whole; the wallet object is filled
        // but not compared.
        EXPECT_EQ(levels.LevelsOrder.MainLevelsOrder,
                  As<game::LevelBasedConfigs>(expected[0]).LevelsOrder.MainLevelsOrder)
            << text;
        EXPECT_EQ(As<game::DrowselConfigs>(objects[1]).ObjectsRespawnConfig.RespawnDelay,
                  As<game::DrowselConfigs>(expected[1]).ObjectsRespawnConfig.RespawnDelay)
            << text;
        EXPECT_EQ(As<InterstitialConfig>(objects[2]).General.LevelToShowAd,
                  As<InterstitialConfig>(expected[2]).General.LevelToShowAd)
            << text;
    }
    // Covers all rounds, as the capture lives for the whole test. Complaints about the broken
    // primary values are not checked, but applying the backups must not raise an exception.
    EXPECT_FALSE(log->Contains("Exception while applying secondary"));
}
