/*
 * Checks how old save documents are brought up to the current version before parsing. Versioned()
 * builds a document with a chosen version, and the converter passes it through the registered
 * steps that accept that version. One group of tests uses the real dropping step and follows its
 * result through the parser and the conflict solver. Another uses recording steps to reveal the
 * order of execution, and the last shows that failures are not swallowed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/Saves/detail/AutoConflictSolver.h"
#include "framework/Saves/detail/DropOlderSavesConverter.h"
#include "framework/Saves/detail/JsonText.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/RemoteSaveData.h"
#include "framework/Saves/detail/SaveConverter.h"
#include "framework/Saves/detail/SaveParser.h"
#include "tests/framework/Saves/SaveTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using namespace saves_test;
using nlohmann::ordered_json;

namespace {

// Takes a JSON value rather than an integer, so tests can also pass versions as text, fractions or
// booleans.
ordered_json Versioned(const ordered_json& version) {
    auto doc = Doc(R"({"header": {"saveDate": "2024-05-01T10:20:30.123Z"}, "LevelSave": {"Level": 5}})");
    doc["header"]["serializationVersion"] = version;
    return doc;
}

const std::string DropLog =
    "Using <color=yellow>corvela::DropOlderSavesConverter</color> to convert save into "
    "<color=green>8</color> version";

// Converts from versions up to `upTo` and notes its name in `order`.
class RecordingStep final : public IncrementalSaveConverter {
public:
    RecordingStep(std::int32_t goal, std::int32_t upTo, std::string name, std::vector<std::string>& order)
        : goal(goal), upTo(upTo), name(std::move(name)), order(&order) {}
    std::int32_t GoalVersion() const override { return goal; }
    bool CanConvertFromVersion(std::int32_t version) const override { return version <= upTo; }

protected:
    void ConvertInternal(ordered_json& tree) const override {
        order->push_back(name);
        // The member is missing at first; push_back() turns the new null value into an array.
        tree["steps"].push_back(name);
    }

private:
    std::int32_t goal, upTo;
    std::string name;
    // Not owned: the vector must outlive the step, so the test declares it before the converter.
    std::vector<std::string>* order;
};

class ThrowingStep final : public IncrementalSaveConverter {
public:
    std::int32_t GoalVersion() const override { return 9; }
    bool CanConvertFromVersion(std::int32_t) const override { return true; }

protected:
    void ConvertInternal(ordered_json&) const override { throw std::runtime_error("cannot upgrade"); }
};

// Documents with a version below 8 are dropped; 8 itself is kept.
SaveConverter WithDrop() {
    SaveConverter converter;
    converter.AddConverter(std::make_shared<DropOlderSavesConverter>(8));
    return converter;
}

}  // namespace

TEST(SaveConverter, DocumentBelowTheMinimumIsEmptiedAndStartsFresh) {
    // The version may be a number or text, and zero and negative values count as old too.
    for (const auto& version : {ordered_json(7), ordered_json("7"), ordered_json(0), ordered_json(-3)}) {
        SCOPED_TRACE(version.dump());
        testing_support::LogCapture log;
        const auto converted = WithDrop().ConvertToLatest(Versioned(version));
        ASSERT_TRUE(converted);
        // The result is an empty object, not a missing document, so the parser still has something
        // to read.
        EXPECT_EQ(*converted, ordered_json::object());
        EXPECT_EQ(log->Texts(engine::LogLevel::Info), std::vector<std::string>{DropLog});

        // The parser stamps a fresh header at the current version and sees no components: an empty save.
        const auto before = Clock::now();
        const auto model = SaveParser().FromJson(converted);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->Components.empty());
        EXPECT_EQ(model->Header().Version(), 8);
        EXPECT_GE(model->Header().SaveTimestamp(), before);
        // Both slots read the same old file: the game starts fresh.
        auto local = std::make_shared<LocalSaveData>(*model);
        auto remote = std::make_shared<RemoteSaveData>(*model);
        // Neither model has components, so neither side wins and the status is BothEmpty.
        EXPECT_EQ(AutoConflictSolver().Solve(local, remote).Status, ConflictSolveStatus::BothEmpty);
        // The next save is written with the current version.
        EXPECT_EQ(SaveParser().ToJson(SaveModel(SerializationHeader()))["header"]["serializationVersion"], 8);
    }
}

TEST(SaveConverter, DocumentsAtOrAboveTheMinimumPassUnchangedAndQuietly) {
    // A document without a version or header, or one whose root is an array, is not taken for an
    // old one.
    const ordered_json documents[] = {
        Versioned(8),
        Versioned(9),
        Versioned("8"),
        Doc(R"({"LevelSave": {"Level": 5}})"),
        Doc(R"({"header": {"saveDate": "2024-05-01T10:20:30.123Z"}, "LevelSave": {"Level": 5}})"),
        Doc(R"([1, 2])"),
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.dump());
        testing_support::LogCapture log;
        EXPECT_EQ(WithDrop().ConvertToLatest(document), document);
        // No step ran, so nothing may be logged at any level.
        EXPECT_TRUE(log->Records().empty());
    }
    EXPECT_EQ(WithDrop().ConvertToLatest(std::nullopt), std::nullopt);
}

TEST(SaveConverter, StepsRunByGoalVersionInOnePassAndEqualGoalsKeepTheirOrder) {
    testing_support::LogCapture log;
    std::vector<std::string> order;
    SaveConverter converter;
    // Added out of order on purpose. If to10 ran first, it would accept version 7 and raise it to
    // 10, beyond what the steps for 8 and 9 accept. Sorted by goal, the version goes 7, 8, 9, 9,
    // 10; "to9-second" still runs at 9 because it accepts 9. The step with goal 11 accepts nothing
    // above 6 and is skipped.
    converter.AddConverter(std::make_shared<RecordingStep>(10, 9, "to10", order));
    converter.AddConverter(std::make_shared<RecordingStep>(9, 8, "to9-first", order));
    converter.AddConverter(std::make_shared<RecordingStep>(9, 9, "to9-second", order));
    converter.AddConverter(std::make_shared<RecordingStep>(8, 7, "to8", order));
    converter.AddConverter(std::make_shared<RecordingStep>(11, 6, "never", order));

    const auto converted = converter.ConvertToLatest(Versioned(7));
    EXPECT_EQ(order, (std::vector<std::string>{"to8", "to9-first", "to9-second", "to10"}));
    // The steps leave the version as text although it came in as a number; the parser below reads
    // it as 10 all the same.
    EXPECT_EQ((*converted)["header"]["serializationVersion"], "10");
    EXPECT_EQ((*converted)["LevelSave"]["Level"], 5);
    // One message for each step that ran, and none for the skipped one.
    EXPECT_EQ(log->Texts(engine::LogLevel::Info).size(), 4u);
    EXPECT_EQ(SaveParser().FromJson(converted)->Header().Version(), 10);
}

TEST(SaveConverter, FailuresReachTheCaller) {
    SaveConverter throwing;
    throwing.AddConverter(std::make_shared<ThrowingStep>());
    EXPECT_THROW(throwing.ConvertToLatest(Versioned(7)), std::runtime_error);
    // Versions nobody can read as an integer, and headers that are not objects, are errors too.
    for (const auto& document :
         {Versioned("seven"), Versioned(7.5), Versioned(true), Doc(R"({"header": 5})")}) {
        SCOPED_TRACE(document.dump());
        // An unreadable version must not pass for a missing one, which would let the document
        // through unchanged.
        EXPECT_THROW(WithDrop().ConvertToLatest(document), std::runtime_error);
    }
    // Refused on registration, so a null step never gets as far as a conversion.
    EXPECT_THROW(SaveConverter().AddConverter(nullptr), std::invalid_argument);
}
