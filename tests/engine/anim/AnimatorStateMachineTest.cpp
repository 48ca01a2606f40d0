/*
 * Drives the state machine directly, without game objects or an engine, by setting parameters and
 * calling Update with chosen time steps. Most tests use the states A, B and C, which hold the
 * object Box at x = 0, 10 and 20, so the x of the pose tells which state is shown and how far a
 * fade has come. An update that starts a transition does not spend its time step on the new state,
 * and the expected times and positions rely on this. Parameters and state changes carry over from
 * one update to the next, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/detail/AnimatorStateMachine.h"
#include "tests/engine/anim/AnimTestSupport.h"

using anim_test::Controller;
using anim_test::Id;
using engine::AnimatorStateMachine;

namespace {

// Assembles one transition as JSON text. The conditions are passed as bare objects joined by
// commas, because the brackets are added here, and extra is pasted after the closing bracket, so
// it has to begin with its own comma. Names are inserted without escaping.
std::string Transition(const char* from, const char* to, const std::string& conditions, float duration = 0.0f,
                       const std::string& extra = "") {
    return std::string(R"({"from": ")") + from + R"(", "to": ")" + to + R"(", "duration": )" +
           std::to_string(duration) + R"(, "conditions": [)" + conditions + "]" + extra + "}";
}
const std::string Go = R"({"parameter": "Go", "mode": "If"})";
const std::string NextTrigger = R"({"parameter": "Next", "mode": "If"})";
const std::string FlagSet = R"({"parameter": "Flag", "mode": "If"})";

std::string StateName(const AnimatorStateMachine& m) {
    return m.Controller().Desc().states[static_cast<size_t>(m.CurrentState())].name;
}
// Box is the one animated object in these controllers and therefore has index 0; at() throws if
// the pose is empty.
float BoxX(const AnimatorStateMachine& m) {
    return m.Pose().at(0).position.x;
}

TEST(AnimatorStateMachine, ATriggerFiresExactlyOneTransition) {
    struct Case {
        const char* name;
        std::string transitions;
        const char* after;
    };
    const Case cases[] = {
        {"a chain on one trigger stops after its first step",
         Transition("A", "B", Go) + "," + Transition("B", "C", Go), "B"},
        {"any-state transitions come first", Transition("A", "B", Go) + "," + Transition("AnyState", "C", Go),
         "C"},
        {"the first matching transition of a state wins",
         Transition("A", "C", Go) + "," + Transition("A", "B", Go), "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorStateMachine machine(Controller(c.transitions));
        EXPECT_TRUE(machine.SetTrigger(Id("Go")));
        // A trigger reads as a bool while it is pending, which lets the test see the moment it is
        // consumed.
        EXPECT_EQ(machine.GetBool(Id("Go")), true);
        machine.Update(0.1f);
        EXPECT_EQ(StateName(machine), c.after);
        EXPECT_EQ(machine.GetBool(Id("Go")), false) << "consumed";
        // The extra updates would carry the chain from B on to C if the trigger had survived the
        // first transition.
        for (int i = 0; i < 3; ++i) machine.Update(0.1f);
        EXPECT_EQ(StateName(machine), c.after);
    }
}

TEST(AnimatorStateMachine, ATriggerWaitsUntilATransitionCanUseItOrItIsReset) {
    // Level starts at 3, so the trigger alone cannot satisfy both conditions. The failed attempt
    // must leave it pending instead of using it up.
    AnimatorStateMachine machine(
        Controller(Transition("A", "B", Go + R"(, {"parameter": "Level", "mode": "Equals", "value": 2})")));
    machine.SetTrigger(Id("Go"));
    machine.Update(0.1f);
    EXPECT_EQ(StateName(machine), "A");
    EXPECT_EQ(machine.GetBool(Id("Go")), true);
    machine.SetInteger(Id("Level"), 2);
    machine.Update(0.1f);
    EXPECT_EQ(StateName(machine), "B");

    // Level is still 2 from the first half, so after this return to A a pending trigger would fire
    // at once. Staying in A can therefore only come from the reset.
    machine.Play(0);
    machine.SetTrigger(Id("Go"));
    EXPECT_TRUE(machine.ResetTrigger(Id("Go")));
    machine.Update(0.1f);
    EXPECT_EQ(StateName(machine), "A");
}

// Greater and Less are strict: with Level at 3, both are false against 3. Each row gets a new
// machine, so no state or parameter leaks into the next one.
TEST(AnimatorStateMachine, ConditionsCompareTheirParameter) {
    struct Case {
        const char* condition;
        bool fires;
    };
    // Level is 3, Flag false, Amount 0.5.
    const Case cases[] = {
        {R"({"parameter": "Level", "mode": "Equals", "value": 3})", true},
        {R"({"parameter": "Level", "mode": "Equals", "value": 2})", false},
        {R"({"parameter": "Level", "mode": "NotEqual", "value": 2})", true},
        {R"({"parameter": "Level", "mode": "NotEqual", "value": 3})", false},
        {R"({"parameter": "Level", "mode": "Greater", "value": 2})", true},
        {R"({"parameter": "Level", "mode": "Greater", "value": 3})", false},
        {R"({"parameter": "Level", "mode": "Less", "value": 4})", true},
        {R"({"parameter": "Level", "mode": "Less", "value": 3})", false},
        {R"({"parameter": "Flag", "mode": "IfNot"})", true},
        {R"({"parameter": "Flag", "mode": "If"})", false},
        {R"({"parameter": "Amount", "mode": "Greater", "value": 0.25})", true},
        {R"({"parameter": "Amount", "mode": "Less", "value": 0.25})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        AnimatorStateMachine machine(Controller(Transition("A", "B", c.condition)));
        machine.Update(0.1f);
        EXPECT_EQ(StateName(machine), c.fires ? "B" : "A");
    }
    AnimatorStateMachine machine(
        Controller(Transition("A", "B", R"({"parameter": "Level", "mode": "Equals", "value": -7})")));
    machine.SetInteger(Id("Level"), -7);
    machine.Update(0.1f);
    EXPECT_EQ(StateName(machine), "B") << "negative values compare exactly";
}

TEST(AnimatorStateMachine, ACrossFadeBlendsTheTwoPosesAndFinishesAfterItsDuration) {
    AnimatorStateMachine machine(Controller(Transition("A", "B", Go, 0.5f)));
    machine.SetTrigger(Id("Go"));
    // A step of zero still evaluates transitions, so the fade begins here with progress 0 and the
    // pose is still fully that of A.
    machine.Update(0.0f);
    EXPECT_TRUE(machine.IsInTransition());
    EXPECT_EQ(machine.NextState(), 1);
    EXPECT_FLOAT_EQ(BoxX(machine), 0.0f);

    // 0.25 of 0.5 seconds is half of the fade, so x is halfway between 0 and 10.
    machine.Update(0.25f);
    EXPECT_TRUE(machine.IsInTransition());
    EXPECT_EQ(StateName(machine), "A") << "the state being left stays current during the fade";
    EXPECT_FLOAT_EQ(machine.TransitionProgress(), 0.5f);
    EXPECT_FLOAT_EQ(BoxX(machine), 5.0f);
    // Turning the z axis by 45 degrees about y gives an x of sin 45, about 0.7071, which is the
    // square root of 0.5.
    const glm::vec3 forward = machine.Pose()[0].rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f) << "rotations blend along the short arc: 45 degrees";

    machine.Update(0.25f);
    EXPECT_FALSE(machine.IsInTransition());
    EXPECT_EQ(StateName(machine), "B");
    EXPECT_EQ(machine.NextState(), -1);
    EXPECT_FLOAT_EQ(BoxX(machine), 10.0f);
}

TEST(AnimatorStateMachine, AnInterruptedFadeGoesOnFromWhatWasShown) {
    AnimatorStateMachine machine(
        Controller(Transition("A", "B", Go, 1.0f) + "," + Transition("B", "C", NextTrigger, 0.5f)));
    // The second transition leaves B, yet it can fire while B is still fading in. At that moment B
    // becomes the current state, and the new fade starts from the blended pose at x = 5 and not
    // from B's own 10.
    machine.SetTrigger(Id("Go"));
    machine.Update(0.0f);
    machine.Update(0.5f);
    // The numbers below are computed from this 5, so the test stops here if it is wrong.
    ASSERT_FLOAT_EQ(BoxX(machine), 5.0f);
    machine.SetTrigger(Id("Next"));
    machine.Update(0.0f);
    EXPECT_EQ(StateName(machine), "B");
    EXPECT_EQ(machine.NextState(), 2);
    EXPECT_FLOAT_EQ(BoxX(machine), 5.0f) << "no jump";
    machine.Update(0.25f);
    // Half of the 0.5 second fade is done: 5 + 0.5 * (20 - 5) = 12.5.
    EXPECT_FLOAT_EQ(BoxX(machine), 12.5f);
    machine.Update(0.25f);
    EXPECT_EQ(StateName(machine), "C");
    EXPECT_FLOAT_EQ(BoxX(machine), 20.0f);
}

TEST(AnimatorStateMachine, ChannelsAStateLeavesAloneShowTheRestPose) {
    // A animates the position of Box but not its scale, while B animates its scale alone, so each
    // state leaves the other a channel to fall back on.
    const std::string states = anim_test::StateJson("A", 4) + R"(, {"name": "B", "clip": {"tracks": [
        {"path": "Box", "property": "scale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]}})";
    AnimatorStateMachine machine(Controller(Transition("A", "B", Go), states));
    // The quaternion constructor takes w first, so this rotation is the identity. The rest values
    // differ from zero and one to set them apart from plain defaults.
    machine.SetRestPose(0, {{1, 2, 3}, glm::quat(1, 0, 0, 0), {2, 2, 2}});
    EXPECT_EQ(machine.Pose()[0].position, glm::vec3(4, 0, 0));
    EXPECT_EQ(machine.Pose()[0].scale, glm::vec3(2, 2, 2));
    machine.SetTrigger(Id("Go"));
    machine.Update(0.1f);
    // The position must return to the rest pose; keeping the 4 that A wrote last would make the
    // result depend on which state came before.
    EXPECT_EQ(machine.Pose()[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(machine.Pose()[0].scale, glm::vec3(3, 3, 3));
}

TEST(AnimatorStateMachine, ExitTimesWaitForTheSourceState) {
    {
        SCOPED_TRACE("a clip that plays once leaves at its end");
        const std::string states =
            anim_test::StateJson("A", 0, 1.0f, false) + "," + anim_test::StateJson("B", 10);
        AnimatorStateMachine machine(
            Controller(R"({"from": "A", "to": "B", "duration": 0, "exitTime": 1})", states));
        machine.Update(0.5f);
        EXPECT_EQ(StateName(machine), "A");
        // The two steps add up to exactly 1.0, and reaching the exit time counts as passing it.
        machine.Update(0.5f);
        EXPECT_EQ(StateName(machine), "B");
    }
    {
        SCOPED_TRACE("a looping clip offers its exit point once per loop");
        AnimatorStateMachine machine(Controller(Transition("A", "B", FlagSet, 0.0f, R"(, "exitTime": 0.5)")));
        // This step passes the exit point at 0.5 while the flag is still false, so the chance is
        // lost until the next loop passes 1.5. The condition has to hold in the update that
        // crosses the point; a flag set later does not act at once.
        machine.Update(0.6f);
        machine.SetBool(Id("Flag"), true);
        machine.Update(0.3f);  // 0.9: the flag came after this loop's exit point
        EXPECT_EQ(StateName(machine), "A");
        machine.Update(0.5f);  // 1.4
        EXPECT_EQ(StateName(machine), "A");
        machine.Update(0.2f);  // 1.6 passes 1.5
        EXPECT_EQ(StateName(machine), "B");
    }
}

TEST(AnimatorStateMachine, AnyStateTransitionsRestartTheirStateOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf);
        AnimatorStateMachine machine(Controller(
            Transition("AnyState", "B", FlagSet, 0.0f,
                       std::string(R"(, "canTransitionToSelf": )") + (toSelf ? "true" : "false"))));
        machine.SetBool(Id("Flag"), true);
        machine.Update(0.1f);
        ASSERT_EQ(StateName(machine), "B");
        machine.Update(0.25f);
        machine.Update(0.25f);
        EXPECT_FLOAT_EQ(machine.NormalizedTime(), toSelf ? 0.0f : 0.5f);
    }
}

TEST(AnimatorStateMachine, EventsFireWhenTheirPointIsPassed) {
    const std::string looping = anim_test::StateJson(
        "A", 0, 1.0f, true, R"([{"time": 0, "name": "Start"}, {"time": 0.5, "name": "Half"}])");
    const std::string once = anim_test::StateJson("B", 10, 1.0f, false, R"([{"time": 1, "name": "End"}])");
    AnimatorStateMachine machine(Controller(Transition("A", "B", Go), looping + "," + once));
    using Names = std::vector<std::string_view>;
    // No time passes, so the event at time 0 has not been crossed yet and is kept for the first
    // real step.
    machine.Update(0.0f);
    EXPECT_EQ(machine.FiredEvents(), Names{});
    machine.Update(0.25f);
    EXPECT_EQ(machine.FiredEvents(), Names{"Start"}) << "the very start counts";
    machine.Update(0.25f);
    EXPECT_EQ(machine.FiredEvents(), Names{"Half"}) << "a point reached exactly counts";
    machine.Update(0.5f);
    EXPECT_EQ(machine.FiredEvents(), Names{"Start"}) << "the next loop";
    // From 1.0 to 2.0 the clip crosses 1.5 and then reaches 2.0, the start of the next loop, so
    // Half comes before Start. The list holds the events of the latest update and does not pile
    // up.
    machine.Update(1.0f);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(machine.FiredEvents(), (Names{"Half", "Start"}));

    machine.SetTrigger(Id("Go"));
    machine.Update(0.1f);
    machine.Update(1.0f);
    EXPECT_EQ(machine.FiredEvents(), Names{"End"});
    machine.Update(1.0f);
    EXPECT_EQ(machine.FiredEvents(), Names{}) << "a clip that plays once fires once";
}

TEST(AnimatorStateMachine, ParametersKeepTheirTypes) {
    AnimatorStateMachine machine(Controller(Transition("A", "B", Go)));
    EXPECT_EQ(machine.GetInteger(Id("Level")), 3);
    EXPECT_EQ(machine.GetFloat(Id("Amount")), 0.5f);
    EXPECT_EQ(machine.GetBool(Id("Flag")), false);
    // There is no conversion between types: an integer is refused by a Float parameter even though
    // it could be represented. The setters report this by returning false and do not throw.
    EXPECT_FALSE(machine.SetInteger(Id("Amount"), 1));
    EXPECT_FALSE(machine.SetFloat(Id("Level"), 1.0f));
    EXPECT_FALSE(machine.SetBool(Id("Go"), true));
    EXPECT_FALSE(machine.SetTrigger(Id("Flag")));
    // The refused NaN must not be stored, which the last check of this test confirms by finding
    // 0.5 again.
    EXPECT_FALSE(machine.SetFloat(Id("Amount"), std::nanf("")));
    EXPECT_FALSE(machine.SetTrigger(Id("Missing")));
    EXPECT_FALSE(machine.GetInteger(Id("Missing")));
    EXPECT_EQ(machine.GetFloat(Id("Amount")), 0.5f);
}

TEST(AnimatorStateMachine, PlayAndCrossFadeJumpOrFade) {
    AnimatorStateMachine machine(Controller(Transition("A", "B", Go)));
    // The second argument is a normalized start time. State and pose change at once, without an
    // Update in between.
    machine.Play(2, 0.5f);
    EXPECT_EQ(StateName(machine), "C");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(BoxX(machine), 20.0f);
    machine.CrossFade(1, 1.0f);
    machine.Update(0.5f);
    // Halfway through the fade from C at 20 to B at 10.
    EXPECT_FLOAT_EQ(BoxX(machine), 15.0f);
    // The valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(machine.Play(3), std::out_of_range);
    EXPECT_THROW(machine.CrossFade(-1, 1.0f), std::out_of_range);
    EXPECT_THROW(AnimatorStateMachine(nullptr), std::invalid_argument);
}

}  // namespace
