/*
 * Checks which of two save candidates a conflict solver picks, and with what status. A Candidate
 * describes one side in a few fields; ParsedOf() turns it into a parsing result, using ModelOf()
 * when there is a model to hold, and the test wraps that as local or remote save data. The
 * automatic solver is driven by a table of such pairs, and the forced solvers by pairs in which
 * the forced side is the poorer one. The two small meta classes supply the equality and ranking
 * that the automatic solver consults.
 */
#include <gtest/gtest.h>

#include "framework/Saves/detail/AutoConflictSolver.h"
#include "framework/Saves/detail/ForcedLocalConflictSolver.h"
#include "framework/Saves/detail/ForcedRemoteConflictSolver.h"
#include "framework/Saves/detail/InitialSaveData.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/RemoteSaveData.h"
#include "framework/Saves/detail/TypedSaveMeta.h"
#include "tests/framework/Saves/SaveTestSupport.h"

using namespace corvela;
using namespace saves_test;

namespace {

// A cloud-like description: the same slot when ids match; more progress is better.
class ProgressMeta final : public TypedSaveMeta<ProgressMeta> {
public:
    ProgressMeta(int id, int progress) : id(id), progress(progress) {}

protected:
    // Equality looks at the id alone, so metas with progress 1 and 9 are equal when their ids
    // match. CompareTo() in turn ignores the id.
    bool IsEqualTo(const ProgressMeta& other) const override { return id == other.id; }
    CompareResult CompareTo(const ProgressMeta& other) const override {
        // A tie names no best meta; otherwise the result points at one of the two compared objects
        // and owns nothing.
        if (progress == other.progress) return {true, nullptr};
        return {false, progress > other.progress ? static_cast<const SaveMeta*>(this) : &other};
    }

private:
    int id;
    int progress;
};

// Equal to, and tied with, any other OtherMeta. It exists to be paired with a ProgressMeta, so
// that the two sides have metas of different types.
class OtherMeta final : public TypedSaveMeta<OtherMeta> {
protected:
    bool IsEqualTo(const OtherMeta&) const override { return true; }
    CompareResult CompareTo(const OtherMeta&) const override { return {true, nullptr}; }
};

// Corrupted and Nothing carry no model. HeaderOnly has a model without components, and Level has
// one component.
enum class Kind { Corrupted, Nothing, HeaderOnly, Level };

struct Candidate {
    Kind kind = Kind::Level;
    // Offset from the shared sample time, so rows state only which side is newer.
    int secondsAfterSample = 0;
    std::shared_ptr<const SaveMeta> meta;
};

SaveModel ModelOf(const Candidate& c) {
    SaveModel model(SerializationHeader(SampleTime() + std::chrono::seconds(c.secondsAfterSample), 8), {},
                    c.meta);
    // HeaderOnly skips this, which leaves a model with a header but no components; the solver has
    // to treat that as empty.
    if (c.kind == Kind::Level) model.Components.push_back(std::make_shared<LevelSave>(3));
    return model;
}

SaveParsingResult ParsedOf(const Candidate& c) {
    if (c.kind == Kind::Corrupted) return SaveParsingResult::Corrupted();
    if (c.kind == Kind::Nothing) return SaveParsingResult::Empty();
    // HeaderOnly and Level both end up here and differ only in their components.
    return {ModelOf(c), false};
}

enum class Pick { None, Local, Remote };

}  // namespace

TEST(AutoConflictSolver, FirstMatchingRuleDecides) {
    auto meta = [](int id, int progress) { return std::make_shared<ProgressMeta>(id, progress); };
    struct Row {
        const char* name;
        Candidate local;
        Candidate remote;
        ConflictSolveStatus status;
        Pick pick;
    };
    // The rows follow the order in which the rules apply. Sides without content are settled first,
    // and a corrupted side next to an empty one counts as both empty, not both corrupted. Then a
    // side with a meta beats one without, and with no metas the remote side wins even when it is
    // 60 seconds older. Equal metas are decided by time, with local winning a tie: local at 60
    // with progress 1 beats remote at 0 with progress 9. Unequal metas are decided by CompareTo(),
    // whatever the times.
    const Row rows[] = {
        {"both corrupted",
         {Kind::Corrupted},
         {Kind::Corrupted},
         ConflictSolveStatus::BothCorrupted,
         Pick::None},
        {"both hold nothing", {Kind::Nothing}, {Kind::Nothing}, ConflictSolveStatus::BothEmpty, Pick::None},
        {"both header only",
         {Kind::HeaderOnly},
         {Kind::HeaderOnly},
         ConflictSolveStatus::BothEmpty,
         Pick::None},
        {"corrupted and nothing",
         {Kind::Corrupted},
         {Kind::Nothing},
         ConflictSolveStatus::BothEmpty,
         Pick::None},
        {"local empty", {Kind::Nothing}, {Kind::Level}, ConflictSolveStatus::Solved, Pick::Remote},
        {"remote empty", {Kind::Level}, {Kind::HeaderOnly}, ConflictSolveStatus::Solved, Pick::Local},
        {"local corrupted", {Kind::Corrupted}, {Kind::Level}, ConflictSolveStatus::Solved, Pick::Remote},
        {"remote corrupted", {Kind::Level}, {Kind::Corrupted}, ConflictSolveStatus::Solved, Pick::Local},
        {"no metas: remote even when older",
         {Kind::Level, 60},
         {Kind::Level, 0},
         ConflictSolveStatus::Solved,
         Pick::Remote},
        {"local without meta",
         {Kind::Level, 0},
         {Kind::Level, 0, meta(1, 1)},
         ConflictSolveStatus::Solved,
         Pick::Remote},
        {"only local has a meta",
         {Kind::Level, 0, meta(1, 1)},
         {Kind::Level, 60},
         ConflictSolveStatus::Solved,
         Pick::Local},
        {"equal metas, local newer",
         {Kind::Level, 60, meta(1, 1)},
         {Kind::Level, 0, meta(1, 9)},
         ConflictSolveStatus::Solved,
         Pick::Local},
        {"equal metas, remote newer",
         {Kind::Level, 0, meta(1, 9)},
         {Kind::Level, 60, meta(1, 1)},
         ConflictSolveStatus::Solved,
         Pick::Remote},
        {"equal metas, same time",
         {Kind::Level, 5, meta(1, 1)},
         {Kind::Level, 5, meta(1, 1)},
         ConflictSolveStatus::Solved,
         Pick::Local},
        {"local meta best",
         {Kind::Level, 0, meta(1, 9)},
         {Kind::Level, 60, meta(2, 1)},
         ConflictSolveStatus::Solved,
         Pick::Local},
        {"remote meta best",
         {Kind::Level, 60, meta(1, 1)},
         {Kind::Level, 0, meta(2, 9)},
         ConflictSolveStatus::Solved,
         Pick::Remote},
        {"metas compare equal",
         {Kind::Level, 0, meta(1, 5)},
         {Kind::Level, 60, meta(2, 5)},
         ConflictSolveStatus::Solved,
         Pick::Local},
        {"metas of other types",
         {Kind::Level, 60, meta(1, 5)},
         {Kind::Level, 0, std::make_shared<OtherMeta>()},
         ConflictSolveStatus::Solved,
         Pick::Remote},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto local = std::make_shared<LocalSaveData>(ParsedOf(row.local));
        auto remote = std::make_shared<RemoteSaveData>(ParsedOf(row.remote));
        const auto result = AutoConflictSolver().Solve(local, remote);
        EXPECT_EQ(result.Status, row.status);
        // The casts give both branches one pointer type. The comparison below is by identity: the
        // solver must hand back the very object it was given, or null when neither side is usable.
        const std::shared_ptr<SaveData> expected = row.pick == Pick::Local ? std::shared_ptr<SaveData>(local)
                                                   : row.pick == Pick::Remote
                                                       ? std::shared_ptr<SaveData>(remote)
                                                       : nullptr;
        EXPECT_EQ(result.Result, expected);
    }
}

// A null candidate is not taken for an empty save: even with an empty local side, it raises
// std::invalid_argument.
TEST(AutoConflictSolver, MissingCandidateIsACallerError) {
    auto local = std::make_shared<LocalSaveData>(SaveParsingResult::Empty());
    EXPECT_THROW(AutoConflictSolver().Solve(local, nullptr), std::invalid_argument);
}

TEST(FixedConflictPolicies, ForceTheirSideWhateverEitherHolds) {
    // The forced side is the worse one on purpose: the automatic rules would choose the full
    // remote save here.
    auto corrupted = std::make_shared<LocalSaveData>(SaveParsingResult::Corrupted());
    auto full = std::make_shared<RemoteSaveData>(ModelOf({Kind::Level}));
    auto local = ForcedLocalConflictSolver().Solve(corrupted, full);
    EXPECT_EQ(local.Status, ConflictSolveStatus::Forced);
    EXPECT_EQ(local.Result, corrupted);
    // Forcing does not repair anything: the caller receives a corrupted save that reports itself
    // as empty.
    EXPECT_TRUE(local.Result->IsEmpty());
    // The mirrored case, where an empty remote save replaces a full local one.
    auto emptyRemote = std::make_shared<RemoteSaveData>(SaveParsingResult::Empty());
    auto fullLocal = std::make_shared<LocalSaveData>(ModelOf({Kind::Level}));
    auto remote = ForcedRemoteConflictSolver().Solve(fullLocal, emptyRemote);
    EXPECT_EQ(remote.Status, ConflictSolveStatus::Forced);
    EXPECT_EQ(remote.Result, emptyRemote);
}

TEST(SaveData, KindsAndEmptiness) {
    const LocalSaveData local(ModelOf({Kind::Level}));
    EXPECT_TRUE(local.IsLocalSave());
    EXPECT_FALSE(local.IsInitial());
    EXPECT_FALSE(local.IsEmpty());
    const RemoteSaveData corrupted(SaveParsingResult::Corrupted());
    EXPECT_FALSE(corrupted.IsLocalSave());
    EXPECT_TRUE(corrupted.HasErrors());
    // A corrupted save is both erroneous and empty, so IsEmpty() alone cannot tell damage from a
    // lack of data.
    EXPECT_TRUE(corrupted.IsEmpty());
    const InitialSaveData initial;
    EXPECT_TRUE(initial.IsInitial());
    EXPECT_FALSE(initial.HasErrors());
    // Initial data has no result at all, so callers have to test for one before using it.
    EXPECT_FALSE(initial.Result());
    EXPECT_TRUE(SaveParsingResult::Empty().IsEmpty());
    // Unlike Corrupted(), an empty result is not an error.
    EXPECT_FALSE(SaveParsingResult::Empty().HasErrors);
}
