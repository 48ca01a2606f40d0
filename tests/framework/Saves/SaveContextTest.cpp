/*
 * Checks two small pieces of save state: the list of reasons that block saving, and the slot that
 * passes one save from producer to consumer. SaveContext is run through tables of steps, comparing
 * the remaining blockers and the logged errors. SaveHolder is tried with the retrieval before the
 * save and the other way round, since either may come first.
 */
#include <gtest/gtest.h>

#include "framework/Saves/detail/InitialSaveData.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/SaveContext.h"
#include "framework/Saves/detail/SaveHolder.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using Blockers = std::vector<SaveBlockingContext>;

TEST(SaveContext, BlockersAreAddedAndRemovedOneOccurrenceAtATime) {
    constexpr auto Off = SaveBehaviour::SaveDisabled;
    constexpr auto On = SaveBehaviour::SaveEnabled;
    using enum SaveBlockingContext;
    struct Step {
        SaveBehaviour behaviour;
        SaveBlockingContext context;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Blockers blockers;
        std::vector<std::string> errors;
    };
    // A new context already holds Initial, so cases that do not remove it still list it. In
    // "removes the first occurrence only" the list grows to Initial, Tutorial, Debug, Tutorial,
    // and enabling Tutorial leaves Initial, Debug, Tutorial. Order matters in the comparison.
    const std::vector<Case> cases = {
        {"starts blocked by Initial", {}, {Initial}, {}},
        {"unblocking Initial", {{On, Initial}}, {}, {}},
        {"two Debug disables need two enables",
         {{On, Initial}, {Off, Debug}, {Off, Debug}, {On, Debug}},
         {Debug},
         {}},
        {"second enable unblocks",
         {{On, Initial}, {Off, Debug}, {Off, Debug}, {On, Debug}, {On, Debug}},
         {},
         {}},
        {"removes the first occurrence only",
         {{Off, Tutorial}, {Off, Debug}, {Off, Tutorial}, {On, Tutorial}},
         {Initial, Debug, Tutorial},
         {}},
        {"removing what does not block changes nothing",
         {{On, Reloading}},
         {Initial},
         {"trying to remove Reloading blocking context when it wasn't blocking!"}},
        {"Initial removed twice",
         {{On, Initial}, {On, Initial}},
         {},
         {"trying to remove Initial blocking context when it wasn't blocking!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps errors logged by one from counting in the next.
        testing_support::LogCapture log;
        SaveContext context;
        for (const auto& step : c.steps) context.ApplyBehaviour(step.behaviour, step.context);
        EXPECT_EQ(context.SaveBlockers(), c.blockers);
        // Saving is blocked exactly while at least one blocker remains.
        EXPECT_EQ(context.IsBlocked(), !c.blockers.empty());
        EXPECT_EQ(log->Texts(engine::LogLevel::Error), c.errors);
    }
}

TEST(SaveHolder, HandsEachParkedSaveOverOnce) {
    SaveHolder holder;
    auto waiting = holder.RetreiveAsync();
    EXPECT_FALSE(waiting.IsCompleted());
    auto first = std::make_shared<InitialSaveData>();
    holder.SetSave(first);
    // SetSave() completes the waiting retrieval before it returns, so no pumping or delay is
    // needed here.
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result(), first);

    // The slot is free again: the next retrieval waits for the next save.
    auto next = holder.RetreiveAsync();
    EXPECT_FALSE(next.IsCompleted());
    auto second = std::make_shared<LocalSaveData>(SaveModel(SerializationHeader()));
    holder.SetSave(second);
    EXPECT_EQ(next.Result(), second);
}

TEST(SaveHolder, ParkingTwiceBeforeARetrievalIsAnError) {
    SaveHolder holder;
    holder.SetSave(std::make_shared<InitialSaveData>());
    // The slot holds one save, and a second is refused rather than replacing the first.
    EXPECT_THROW(holder.SetSave(std::make_shared<InitialSaveData>()), std::logic_error);
    // Taking the parked save completes at once and empties the slot, which is why the next
    // SetSave() is accepted.
    auto parked = holder.RetreiveAsync();
    EXPECT_TRUE(parked.IsCompleted());
    EXPECT_NO_THROW(holder.SetSave(std::make_shared<InitialSaveData>()));
}
