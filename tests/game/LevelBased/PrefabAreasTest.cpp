/*
 * Checks how the area prefab of a level is instantiated, kept or replaced, recognised from JSON
 * and matched against level configs. The fixture tests build a level by number, hand it to the
 * level parent and compare area instances around a frame, because a replaced area leaves only when
 * the frame ends. The template tests pass small documents to the parser or read them from a
 * temporary content folder, and hold the quick check to the answer that loading gives. The
 * validator tests compare whole report texts for invented level lists, then search the report on
 * the packaged levels for problems.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/PrefabLevelsValidator.h"
#include "game/LevelBased/detail/AreaTemplate.h"
#include "game/LevelBased/detail/AreaTemplates.h"
#include "game/LevelBased/detail/ILevelBuilder.h"
#include "tests/game/LevelBased/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;

// Each test calls Use first: parent and builder are null until then, and Set dereferences both.
class LevelParentTest : public ::testing::Test {
protected:
    // The recreation mode is an argument rather than part of a SetUp because the tests need
    // parents of both kinds.
    void Use(bool forceRecreate) {
        world.Install();
        parent = &world.CreateParent(forceRecreate);
        builder = world.container->Resolve<game::ILevelBuilder>();
    }
    /// Sets level `n` and lets the frame end (when replaced areas go).
    game::PrefabArea* Set(int n) {
        parent->SetLevel(*builder->BuildLevel(n));
        // Read before the frame runs, so the result is the instance SetLevel chose at once. By the
        // time Set returns, a replaced area has left and Areas() gives the settled count.
        auto* area = parent->AreaInstance();
        world.runner.RunFrames(1);
        return area;
    }
    // Counts a replaced area too until its frame ends, so the moment of the call matters.
    size_t Areas() const { return world.parentObject->ChildCount(); }

    // Declared first and therefore destroyed last, after the builder that was resolved from its
    // container.
    LevelWorld world;
    // Not owned here: it dangles once world.parentObject is destroyed.
    game::PrefabLevelParent* parent = nullptr;
    std::shared_ptr<game::ILevelBuilder> builder;
};

TEST_F(LevelParentTest, ResolvableFromTheContainerWhileItLives) {
    Use(false);
    EXPECT_EQ(world.container->Resolve<game::PrefabLevelParent>().get(), parent);
    engine::Object::DestroyImmediate(*world.parentObject);
    // From here on parent points at a destroyed component, so the test asks only the container,
    // which must answer null.
    world.parentObject.reset();
    EXPECT_EQ(world.container->TryResolve<game::PrefabLevelParent>(), nullptr);
}

TEST_F(LevelParentTest, SameAreaIsKeptUntilALevelStartsInIt) {
    Use(false);
    auto* first = Set(1);  // area A, injected and under the parent
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AreaId(), "Area_A");
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), world.parentObject.get());
    EXPECT_EQ(Set(3), first);  // level 3 plays in area A too, nothing started: kept
    EXPECT_EQ(Set(1), first);
    EXPECT_EQ(Areas(), 1u);

    // Until this signal the instance counts as unused, which is why the earlier switches between
    // levels 1 and 3 kept it. Afterwards the same request for level 1 must build a new copy.
    world.Fire<game::LevelStarted>();
    EXPECT_TRUE(parent->IsAreaInstanceUsed());
    auto* replay = Set(1);  // same area, but played in: a fresh copy
    // Only the address of the first area is compared; its object went with the frame that Set ran.
    EXPECT_NE(replay, first);
    // The used mark belongs to the instance in place, so a fresh copy starts without it and could
    // be kept again.
    EXPECT_FALSE(parent->IsAreaInstanceUsed());
    EXPECT_EQ(Areas(), 1u);
    EXPECT_EQ(replay->AreaId(), "Area_A");
}

TEST_F(LevelParentTest, ADifferentAreaReplacesTheInstanceAtTheEndOfTheFrame) {
    Use(false);
    auto* a = Set(1);
    // A weak reference, since the raw pointer says nothing about whether its object is still there
    // after the frame.
    auto weakA = engine::WeakFrom(a->GetGameObject());
    // Calls SetLevel directly instead of the Set helper, which would run the frame and hide the
    // moment when both areas exist.
    parent->SetLevel(*builder->BuildLevel(2));
    EXPECT_EQ(parent->AreaInstance()->AreaId(), "Area_B");
    EXPECT_EQ(Areas(), 2u);  // the old one goes at the end of the frame
    world.runner.RunFrames(1);
    EXPECT_EQ(Areas(), 1u);
    // Something may still hold the object after its destruction, so either a freed object or one
    // marked destroyed passes. The order matters: lock() is dereferenced only when the reference
    // has not expired.
    EXPECT_TRUE(weakA.expired() || weakA.lock()->IsDestroyed());
}

// No LevelStarted is fired here, so the unused instance would be kept without the forced mode.
// Levels 1, 1 and 3 all use area A, yet each call gives another instance and one child remains.
TEST_F(LevelParentTest, ForcedRecreationReplacesEveryTime) {
    Use(true);
    auto* first = Set(1);
    auto* second = Set(1);
    EXPECT_NE(first, second);
    EXPECT_NE(Set(3), second);
    EXPECT_EQ(Areas(), 1u);
}

// Builds configs from pairs of level id and area id, in the given order, which is also the order
// of the report's error lines.
std::vector<game::LevelConfig> Levels(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<game::LevelConfig> out;
    for (auto [id, area] : rows) out.push_back({id, area, false});
    return out;
}

TEST(AreaTemplate, IsTheFirstPrefabAreaOfTheRootAndItsIdWhenItHasATextOne) {
    struct Case {
        const char* document;
        std::optional<std::string> areaId;  // none: not an area template
    };
    // The first component typed PrefabArea decides, and "Area_" stands in when its areaId is not a
    // text. In the second row the search passes a Transform, an object without a type and the
    // number 3 before it finds one. In the third row the id 7 gives "Area_"; the later "B" is not
    // consulted. Components that are not a list, a PrefabArea on a child only, or a list at the
    // root give no template.
    for (const Case& c : {
             Case{R"({"components": [{"type": "PrefabArea", "areaId": "Area_Office_1"}]})", "Area_Office_1"},
             Case{R"({"components": [{"type": "Transform"}, {"areaId": "X"}, 3, {"type": "PrefabArea"}]})",
                  "Area_"},
             Case{R"({"components": [{"type": "PrefabArea", "areaId": 7}, {"type": "PrefabArea",
                  "areaId": "B"}]})",
                  "Area_"},
             Case{R"({"components": [{"type": "PrefabArea", "areaId": null}]})", "Area_"},
             Case{R"({"components": [{"type": "Transform"}]})", std::nullopt},
             Case{R"({"components": {"type": "PrefabArea"}})", std::nullopt},
             Case{R"({"components": null})", std::nullopt},
             Case{R"({"children": [{"components": [{"type": "PrefabArea"}]}]})", std::nullopt},
             Case{R"([{"type": "PrefabArea"}])", std::nullopt},
         }) {
        // Held through a shared pointer to const so that the identity check below has one document
        // to compare with.
        const auto document =
            std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(c.document));
        const auto area = game::AreaTemplate::FromJson("Levels/Test", document);
        if (!c.areaId) {
            EXPECT_EQ(area, nullptr) << c.document;
            continue;
        }
        ASSERT_NE(area, nullptr) << c.document;
        EXPECT_EQ(area->AreaId(), *c.areaId) << c.document;
        EXPECT_EQ(area->ResourcePath(), "Levels/Test");
        // Compares addresses, not contents: the template must refer to the very document it was
        // given.
        EXPECT_EQ(&area->Json(), document.get());
    }
    // A component type that is not a text is an error of the template, not a template without an area.
    for (const char* type : {"null", "1", "[\"PrefabArea\"]"}) {
        const auto document = std::make_shared<const nlohmann::ordered_json>(
            nlohmann::ordered_json::parse(std::string(R"({"components": [{"type": )") + type + "}]}"));
        EXPECT_THROW(game::AreaTemplate::FromJson("Levels/Test", document), nlohmann::json::type_error)
            << type;
    }
    // No document at all means no template, without an exception.
    EXPECT_EQ(game::AreaTemplate::FromJson("Levels/Test", nullptr), nullptr);
}

// Area_A has three prefabs, so level "one" gets two error lines, one for each match after the
// first. "two" matches nothing, "three" matches exactly once and stays silent, and Area_C is left
// over as a warning.
TEST(PrefabLevelsValidator, ReportsMissingMultipleAndUnusedAreas) {
    testing_support::TempDir content;
    level_test::WriteArea(content.Path(), "A1", "Area_A");
    level_test::WriteArea(content.Path(), "A2", "Area_A");
    level_test::WriteArea(content.Path(), "A3", "Area_A");
    level_test::WriteArea(content.Path(), "B", "Area_B");
    level_test::WriteArea(content.Path(), "C", "Area_C");
    // Lies beside the areas but must not be counted: the report still says 5 prefabs. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // validator looks.
    std::ofstream(content.Path() / "Levels" / "Generated" / "Readme.txt") << "not an area";
    game::PrefabLevelsValidator validator(std::make_shared<engine::Resources>(content.Path()));
    const auto report =
        validator.Validate(Levels({{"one", "Area_A"}, {"two", "Area_Z"}, {"three", "Area_B"}}));
    // Comparing the whole text also fixes the order: counts, then errors in config order, then
    // unused areas.
    EXPECT_EQ(
        report,
        "<color=yellow>Level configs to areas prefabs matching verification:</color>\n"
        "Amount of area prefabs loaded: 5;\n"
        "Amount of levels loaded: 3\n"
        " <color=red>Error</color> Level config with id: <color=red>one</color> has multiple areas id "
        "matching!\n"
        " <color=red>Error</color> Level config with id: <color=red>one</color> has multiple areas id "
        "matching!\n"
        " <color=red>Error</color> Level config with id: <color=red>two</color> hasn't matching areas prefab "
        "with id <color=red>Area_Z</color>!\n"
        " <color=yellow>Warning</color> Area prefab with id <color=yellow>Area_C</color> wasn't used in "
        "current "
        "levels list.\n");
}

// A content folder without areas is reported, not thrown. With no prefab loaded there is none to
// call unused, so no warning follows the two errors.
TEST(PrefabLevelsValidator, WithNoAreasEveryConfigHasNoMatch) {
    testing_support::TempDir content;
    game::PrefabLevelsValidator validator(std::make_shared<engine::Resources>(content.Path()));
    const auto report = validator.Validate(Levels({{"one", "Area_A"}, {"two", "Area_B"}}));
    EXPECT_EQ(
        report,
        "<color=yellow>Level configs to areas prefabs matching verification:</color>\n"
        "Amount of area prefabs loaded: 0;\n"
        "Amount of levels loaded: 2\n"
        " <color=red>Error</color> Level config with id: <color=red>one</color> hasn't matching areas prefab "
        "with id <color=red>Area_A</color>!\n"
        " <color=red>Error</color> Level config with id: <color=red>two</color> hasn't matching areas prefab "
        "with id <color=red>Area_B</color>!\n");
}

TEST(AreaTemplates, TheCheckWithoutADocumentAgreesWithLoading) {
    struct Case {
        const char* name;
        const char* text;
        bool area;
    };
    // The repeated keys are the hard rows. Parsing keeps the last value of a repeated member, so a
    // check that stopped at the first "PrefabArea" text would say yes where loading finds no area.
    const Case cases[] = {
        {"an area root", R"({"components": [{"type": "Other"}, {"areaId": "A", "type": "PrefabArea"}]})",
         true},
        {"no PrefabArea", R"({"components": [{"type": "DrowselLevelView"}], "children": []})", false},
        {"PrefabArea only on a child",
         R"({"components": [], "children": [{"components": [{"type": "PrefabArea"}]}]})", false},
        {"PrefabArea as a component's other member", R"({"components": [{"type": "X", "n": "PrefabArea"}]})",
         false},
        {"the last type counts", R"({"components": [{"type": "PrefabArea", "type": "Other"}]})", false},
        {"the last components counts",
         R"({"components": [{"type": "PrefabArea"}], "x": [{"type": "PrefabArea"}], "components": []})",
         false},
        {"components not a list", R"({"components": {"type": "PrefabArea"}})", false},
        {"a list at the root", R"([{"components": [{"type": "PrefabArea"}]}])", false},
        {"a component that is no object", R"({"components": ["PrefabArea", {"type": "PrefabArea"}]})", true},
    };
    testing_support::TempDir content;
    const auto folder = content.Path() / "Levels" / "Generated";
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, and the stream closes with the statement, before
        // the file is read.
        std::ofstream(folder / "Area.json", std::ios::trunc) << c.text;
        // A fresh content folder each time: loading keeps what it parsed.
        engine::Resources resources(content.Path());
        EXPECT_EQ(game::detail::IsAreaTemplate(resources, "Levels/Generated/Area"), c.area);
        EXPECT_EQ(game::detail::LoadAreaTemplate(resources, "Levels/Generated/Area") != nullptr, c.area);
    }
    engine::Resources resources(content.Path());
    // A missing file and a path that climbs out of the content folder are plain "no" answers,
    // unlike the unreadable JSON below, which throws from both functions.
    EXPECT_FALSE(game::detail::IsAreaTemplate(resources, "Levels/Generated/Nowhere"));
    EXPECT_FALSE(game::detail::IsAreaTemplate(resources, "../Levels/Generated/Area"));
    std::ofstream(folder / "Broken.json") << R"({"components": [)";
    EXPECT_THROW(game::detail::IsAreaTemplate(resources, "Levels/Generated/Broken"), engine::ResourceError);
    EXPECT_THROW(game::detail::LoadAreaTemplate(resources, "Levels/Generated/Broken"), engine::ResourceError);
}

TEST(AreaTemplates, ManyReadSideBySideAnswerInTheirOrderAsOneAtATime) {
    testing_support::TempDir content;
    const auto folder = content.Path() / "Levels" / "Generated";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    // The kinds overlap, and the order of the tests settles it: missing, then broken, then no
    // area. Index 20 fits "missing" and "no area" and stays missing; index 14 fits "broken" and
    // "no area" and becomes broken.
    for (int i = 0; i < 24; ++i) {
        const std::string name = "A" + std::to_string(i);
        // Added before the skip, so a missing file keeps its place and index i means the same file
        // in paths and answers.
        paths.push_back("Levels/Generated/" + name);
        // Every seventh is missing, every fifth broken, every third no area.
        if (i % 7 == 6) continue;
        if (i % 5 == 4) {
            std::ofstream(folder / (name + ".json")) << R"({"components": [)";
        } else if (i % 3 == 2) {
            std::ofstream(folder / (name + ".json")) << R"({"components": [{"type": "Other"}]})";
        } else {
            level_test::WriteArea(content.Path(), name, name);
        }
    }
    engine::Resources resources(content.Path());
    const auto answers = game::detail::AreAreaTemplates(resources, paths);
    ASSERT_EQ(answers.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // Repeats the precedence used when writing. The broken ones are skipped afterwards because
        // the single check below would throw for them.
        if (i % 7 != 6 && i % 5 == 4) {
            // Must stop the test on failure, as rethrowing a null exception pointer is undefined.
            ASSERT_TRUE(answers[i].error);
            EXPECT_THROW(std::rethrow_exception(answers[i].error), engine::ResourceError);
            continue;
        }
        EXPECT_FALSE(answers[i].error);
        EXPECT_EQ(answers[i].isArea, game::detail::IsAreaTemplate(resources, paths[i]));
        // A missing file is no error, only not an area: index 6 gives false, index 0 true.
        EXPECT_EQ(answers[i].isArea, i % 7 != 6 && i % 3 != 2);
    }
    EXPECT_TRUE(game::detail::AreAreaTemplates(resources, {}).empty());

    // Read ahead, the answers are the same, for the folder's files and for paths it did not cover (an area
    // elsewhere, a missing one, one outside the content), in the order asked.
    std::filesystem::create_directories(content.Path() / "Levels" / "Elsewhere");
    // The name is taken relative to the generated folder, so this lands in Levels/Elsewhere, which
    // has to exist by now.
    level_test::WriteArea(content.Path(), "../Elsewhere/B", "B");
    paths.insert(paths.begin(), {"Levels/Elsewhere/B", "Levels/Generated/Missing", "../Generated/A0"});
    const auto expected = game::detail::AreAreaTemplates(resources, paths);
    // Gets its own Resources, so nothing the earlier calls loaded can supply its answers.
    const game::detail::AreaTemplatesReadAhead ahead(std::make_shared<engine::Resources>(content.Path()),
                                                     "Levels/Generated");
    const auto read = ahead.Answers(paths);
    ASSERT_EQ(read.size(), paths.size());
    // Pinned separately, as the comparison below would also pass if both ways wrongly said no.
    EXPECT_TRUE(read[0].isArea);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(read[i].isArea, expected[i].isArea);
        // Only the presence of an error is compared, since two runs throw separate exception
        // objects.
        EXPECT_EQ(static_cast<bool>(read[i].error), static_cast<bool>(expected[i].error));
    }
    EXPECT_TRUE(ahead.Answers({}).empty());
}

TEST(PrefabLevelsValidator, PackagedLevelsAllHaveTheirArea) {
    auto resources = std::make_shared<engine::Resources>(testing_support::ResourcesDir());
    auto configs = game::LoadPackagedLevelBasedConfigs(*resources);
    // With an empty list the loop below would check nothing and the test would pass for no reason.
    ASSERT_FALSE(configs->LevelConfigs.empty());
    const auto report = game::PrefabLevelsValidator(resources).Validate(configs->LevelConfigs);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    for (const auto& level : configs->LevelConfigs) {
        // Also ties the file name to the id: each level's area has to be found under its own
        // AreaId.
        EXPECT_TRUE(game::detail::IsAreaTemplate(*resources, "Levels/Generated/" + level.AreaId))
            << level.AreaId;
    }
    EXPECT_EQ(report.find("Warning"), std::string::npos) << report;
}

}  // namespace
