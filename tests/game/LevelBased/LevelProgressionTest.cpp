/*
 * Checks how a level number becomes a built level and how the current level moves and is saved.
 * The builder finds the config for a number, sets its tutorial flag and attaches the area template
 * read from the world's temporary content folder. The provider works on top of it: a move or a
 * restore takes effect only if the build succeeds, and a move also requests a save. Install must
 * run before anything is resolved from a world's container.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/LevelBased/detail/ILevelConfigProvider.h"
#include "game/LevelBased/detail/LevelProvider.h"
#include "game/LevelBased/detail/PrefabLevelBuilder.h"
#include "tests/game/LevelBased/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;

// Returns the exception's message so tests can compare exact text. Types not derived from
// std::exception pass through, and a call that throws nothing yields a marker string that shows up
// as a mismatch.
template <class F>
std::string FailureOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST(LevelBuilder, BuildsNumberConfigAndAreaAndMarksTutorials) {
    LevelWorld world;
    world.Install();
    auto builder = world.container->Resolve<game::ILevelBuilder>();
    auto tutorial = builder->BuildLevel(1);
    EXPECT_EQ(tutorial->LevelNumber(), 1);
    EXPECT_EQ(tutorial->Config().LevelId, "tut");
    EXPECT_TRUE(tutorial->Config().IsTutorial);
    EXPECT_EQ(tutorial->AreaPrefab()->AreaId(), "Area_A");
    auto third = builder->BuildLevel(3);
    EXPECT_EQ(third->Config().LevelId, "two");
    EXPECT_FALSE(third->Config().IsTutorial);
    EXPECT_EQ(third->AreaPrefab().get(), tutorial->AreaPrefab().get());  // one template per area id
    EXPECT_EQ(builder->BuildLevel(4)->Config().LevelId, "one");          // cycling from main position 1
}

TEST(LevelBuilder, AnIdUsedAsTutorialAndMainFollowsTheMostRecentBuild) {
    // One config entry serves level 1 (tutorial) and level 2 (first main level). Each build
    // rewrites the flag seen through GetConfigFor, so it reflects the latest build and is no fixed
    // property of the id.
    LevelWorld world(level_test::Configs({"same"}, {"same"}, {{"same", "Area_A", false}}));
    world.Install();
    auto builder = world.container->Resolve<game::ILevelBuilder>();
    auto configs = world.container->Resolve<game::ILevelConfigProvider>();
    builder->BuildLevel(1);
    EXPECT_TRUE(configs->GetConfigFor("same")->IsTutorial);
    builder->BuildLevel(2);
    EXPECT_FALSE(configs->GetConfigFor("same")->IsTutorial);
}

TEST(LevelBuilder, MissingConfigAndMissingAreaFailWithTheirMessages) {
    // With no tutorials, numbers map straight onto the main list: 2 is ghost, 3 is lost, 4 is One.
    LevelWorld world(level_test::Configs(
        {}, {"one", "ghost", "lost", "One"},
        {{"one", "Area_B", false}, {"lost", "Area_Missing", false}, {"lost", "Area_A", false}}));
    world.Install();
    auto builder =
        std::dynamic_pointer_cast<game::PrefabLevelBuilder>(world.container->Resolve<game::ILevelBuilder>());
    EXPECT_EQ(FailureOf([&] { builder->BuildLevel(2); }), "Cannot find config for ghost");
    EXPECT_EQ(FailureOf([&] { builder->BuildLevel(4); }), "Cannot find config for One");  // ids are exact
    // FailureOf drops the exception type, so it is checked separately here.
    EXPECT_THROW(builder->BuildLevel(2), std::invalid_argument);
    // The first config of an id wins, even when its area is the missing one.
    EXPECT_EQ(FailureOf([&] { builder->BuildLevel(3); }), "Area with id Area_Missing wasn't found");
    EXPECT_EQ(FailureOf([&] { builder->GetArea("../Configs/levels_order"); }),
              "Area with id ../Configs/levels_order wasn't found");
    EXPECT_THROW(builder->BuildLevel(0), std::out_of_range);

    // A failed lookup is not cached: once the area is packaged, it is found.
    level_test::WriteArea(world.content.Path(), "Area_Missing", "Area_Missing");
    EXPECT_EQ(builder->BuildLevel(3)->AreaPrefab()->AreaId(), "Area_Missing");
}

TEST(LevelBuilder, ATemplateWithoutPrefabAreaIsNoArea) {
    LevelWorld world;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // lookup. The folder already exists because the world's constructor wrote its default areas
    // there.
    std::ofstream(world.content.Path() / "Levels" / "Generated" / "Area_Plain.json")
        << R"({"name": "Area_Plain"})";
    world.Install();
    auto builder =
        std::dynamic_pointer_cast<game::PrefabLevelBuilder>(world.container->Resolve<game::ILevelBuilder>());
    EXPECT_EQ(FailureOf([&] { builder->GetArea("Area_Plain"); }), "Area with id Area_Plain wasn't found");
}

TEST(LevelProvider, StartsEmptyRestoresWithoutSavingAndMovesWithASave) {
    LevelWorld world;
    world.Install();
    auto provider = world.container->Resolve<game::LevelProvider>();
    EXPECT_EQ(provider->CurrentLevelNumber(), 0);
    EXPECT_EQ(provider->CurrentLevel(), nullptr);
    EXPECT_EQ(world.container->Resolve<game::ILevelProvider>().get(), provider.get());

    // A restore sets number and level but requests no save, so the count stays 0 until the move
    // below.
    provider->Deserialize(corvela::LevelSave(7), {});
    EXPECT_EQ(provider->CurrentLevelNumber(), 7);
    EXPECT_EQ(provider->CurrentLevel()->LevelNumber(), 7);
    EXPECT_EQ(world.scheduler->requests, 0);

    provider->MoveToNext();
    EXPECT_EQ(provider->CurrentLevelNumber(), 8);
    EXPECT_EQ(provider->Serialize()->Level, 8);
    EXPECT_EQ(world.scheduler->requests, 1);

    // Level 2 is the first main level after the single tutorial. Looking it up leaves the current
    // number and the save count alone.
    auto peek = provider->GetLevelByNumber(2);
    EXPECT_EQ(peek->Config().LevelId, "one");
    EXPECT_EQ(provider->CurrentLevelNumber(), 8);
    EXPECT_EQ(world.scheduler->requests, 1);

    provider->PrepareInitial();
    EXPECT_EQ(provider->CurrentLevelNumber(), 1);
}

TEST(LevelProvider, AFailedBuildChangesNothing) {
    LevelWorld world(level_test::Configs({}, {"one", "ghost"}, {{"one", "Area_A", false}}));
    world.Install();
    auto provider = world.container->Resolve<game::LevelProvider>();
    provider->MoveTo(1);
    const auto before = provider->CurrentLevel();
    // Level 2 is ghost, which has no config, so the build throws. The one save request counted
    // below comes from MoveTo(1).
    EXPECT_THROW(provider->MoveToNext(), std::invalid_argument);
    EXPECT_EQ(provider->CurrentLevelNumber(), 1);
    EXPECT_EQ(provider->CurrentLevel(), before);
    EXPECT_EQ(world.scheduler->requests, 1);
    EXPECT_THROW(provider->Deserialize(corvela::LevelSave(2), {}), std::invalid_argument);
    EXPECT_EQ(provider->CurrentLevelNumber(), 1);
}

}  // namespace
