/*
 * Checks the animator as a component on game objects, stepped frame by frame through a headless
 * runner. The first fixture builds a root with one child and a small controller, and looks at the
 * link between state machine and scene: clock, order within a frame, binding by path, warnings and
 * events. The second loads the game's controllers from the resource directory and builds objects
 * from JSON templates, then plays the sequences the game relies on. Both depend on the fixed frame
 * length given to the runner, from which the expected times and positions follow.
 */
#include <gtest/gtest.h>

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/resources/Instantiator.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::Animator;
using engine::AnimatorUpdateMode;
using engine::GameObject;
using Json = nlohmann::ordered_json;

namespace {

// Sets a trigger from its own Update, which runs before the animators of the frame.
class TriggerInUpdate : public engine::Component {
public:
    // Has to be set before armed becomes true, because Update uses it without a check.
    Animator* animator = nullptr;
    bool armed = false;

protected:
    void Update() override {
        if (armed) animator->SetTrigger("Go");
        // Clearing the flag limits each arming to a single trigger; otherwise the transition could
        // fire again in a later frame.
        armed = false;
    }
};

class AnimatorOnObject : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    // Members are constructed in the order of declaration, so the engine exists before the runner
    // that refers to it and the root before its child. With frames of 0.25 seconds, the one-second
    // clips advance by a quarter per step.
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 0.25};
    std::shared_ptr<GameObject> root = GameObject::Create("Sleeper");
    std::shared_ptr<GameObject> box = GameObject::Create("Box", root->GetTransform());
    Animator& animator = root->AddComponent<Animator>();

    void SetUp() override {
        // The clips do not animate scale, so a value other than the usual 1 reveals an animator
        // that overwrites channels it has no track for.
        box->GetTransform().SetLocalScale({2, 2, 2});
        animator.SetController(anim_test::Controller(
            R"({"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "If"}]})"));
    }
    float BoxX() const { return box->GetTransform().LocalPosition().x; }
};

TEST_F(AnimatorOnObject, PlaysOnItsObjectsAndLeavesOtherValuesAlone) {
    EXPECT_EQ(animator.GetCurrentStateName(), "A");
    // The first step only starts the fade, the second brings it to 0.25 / 0.5, which is x = 5, and
    // the third completes it at x = 10.
    animator.SetTrigger("Go");
    runner.Step();
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.GetNextStateName(), "B");
    runner.Step();
    EXPECT_FLOAT_EQ(BoxX(), 5.0f);
    runner.Step();
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.GetCurrentStateName(), "B");
    EXPECT_TRUE(animator.IsInState("B"));
    EXPECT_FLOAT_EQ(BoxX(), 10.0f);
    EXPECT_EQ(box->GetTransform().LocalScale(), glm::vec3(2, 2, 2)) << "scale is not animated";
}

TEST_F(AnimatorOnObject, FollowsScaledTimeUnlessToldToUseUnscaledTime) {
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float normalizedAfterOneFrame;
    };
    for (const Case c :
         {Case{AnimatorUpdateMode::Normal, 1.0f, 0.25f}, Case{AnimatorUpdateMode::Normal, 0.0f, 0.0f},
          Case{AnimatorUpdateMode::Normal, 2.0f, 0.5f}, Case{AnimatorUpdateMode::UnscaledTime, 0.0f, 0.25f},
          Case{AnimatorUpdateMode::UnscaledTime, 2.0f, 0.25f}}) {
        SCOPED_TRACE(c.timeScale);
        animator.SetUpdateMode(c.mode);
        // Restarts the clip at 0, since the animator is shared by the whole table and would
        // otherwise carry its time over from the row before. A time scale of 2 then gives 0.25 * 2
        // = 0.5 in Normal mode, while UnscaledTime stays at 0.25.
        animator.Play("A");
        engine.GetTime().SetTimeScale(c.timeScale);
        runner.Step();
        EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), c.normalizedAfterOneFrame);
    }
}

TEST_F(AnimatorOnObject, ParametersSetInAnUpdateActInTheSameFrame) {
    auto& setter = root->AddComponent<TriggerInUpdate>();
    setter.animator = &animator;
    runner.Step();
    setter.armed = true;
    runner.Step();
    EXPECT_TRUE(animator.IsInTransition()) << "set by a component's Update";

    // Jumping to A ends the fade started above. The unarmed frame below confirms this, so the last
    // check can only be met by a new trigger.
    animator.Play("A");
    bool arm = false;
    // The callback refers to the local flag by reference, so the same registration stays idle in
    // one frame and fires in the next.
    auto service = engine.GetLoop().Add(engine::LoopPhase::Update, [&] {
        if (arm) animator.SetTrigger("Go");
        arm = false;
    });
    runner.Step();
    EXPECT_FALSE(animator.IsInTransition());
    arm = true;
    runner.Step();
    EXPECT_TRUE(animator.IsInTransition()) << "set by a per-frame service";
}

TEST_F(AnimatorOnObject, ADisabledAnimatorStandsStill) {
    runner.Step();
    animator.SetEnabled(false);
    runner.Step();
    // The disabled frame adds nothing, and its time is not made up for later: after the next step
    // the value is 0.5 and not 0.75.
    EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), 0.25f);
    animator.SetEnabled(true);
    runner.Step();
    EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), 0.5f);
}

TEST_F(AnimatorOnObject, UnknownParametersWarnOncePerName) {
    animator.SetInteger("Lcoation", 2);
    // The repeated call with the same misspelled name must stay silent, or a setter called per
    // frame would flood the log. Using a name with the wrong type is reported like a missing one.
    animator.SetInteger("Lcoation", 3);
    animator.SetBool("Go", true);  // a trigger, not a bool
    EXPECT_EQ(animator.GetInteger("Level"), 3);
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"Animator on \"Sleeper\": no Int parameter \"Lcoation\"",
                                        "Animator on \"Sleeper\": no Bool parameter \"Go\""}));
    // An unknown state or a negative speed throws, unlike an unknown parameter, which is only
    // logged.
    EXPECT_THROW(animator.Play("Flying"), std::invalid_argument);
    EXPECT_THROW(animator.SetSpeed(-1.0f), std::invalid_argument);
}

TEST_F(AnimatorOnObject, MissingOrDestroyedObjectsAreSkipped) {
    // Objects are found by name when the animator binds, so renaming one takes effect here through
    // Rebind, in both directions.
    box->SetName("Crate");
    animator.Rebind();
    EXPECT_EQ(animator.MissingPaths(), std::vector<std::string>{"Box"});
    EXPECT_TRUE(log->Has(engine::LogLevel::Warning, "Animator on \"Sleeper\": no object at \"Box\""));
    box->SetName("Box");
    animator.Rebind();
    EXPECT_TRUE(animator.MissingPaths().empty());
    // There is no Rebind after this, so the animator still has its binding to the destroyed object
    // and must notice that by itself. The fixture's shared pointer keeps the memory of the object
    // alive.
    GameObject::DestroyImmediate(*box);
    runner.Step();  // nothing to move, nothing breaks
    EXPECT_EQ(animator.GetCurrentStateName(), "A");
}

TEST_F(AnimatorOnObject, AnimationEventsReachSubscribersAfterThePose) {
    animator.SetController(anim_test::Controller(
        R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})",
        anim_test::StateJson("A", 0) + "," +
            anim_test::StateJson("B", 10, 1.0f, false, R"([{"time": 0.5, "name": "Landed"}])")));
    std::vector<std::string> events;
    // The clips place the box at 0 and 10, so a remaining -1 would show that the callback never
    // ran.
    float xAtEvent = -1;
    auto subscription = animator.OnAnimationEvent([&](std::string_view name) {
        events.emplace_back(name);
        // The position is read inside the callback and not after the step, so finding B's 10 there
        // shows that the pose was written to the objects before the event was sent.
        xAtEvent = BoxX();
    });
    animator.SetTrigger("Go");
    // The first step enters B, the next two bring it to 0.25 and 0.5, where the event lies.
    runner.Step();
    runner.Step();
    runner.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Landed"});
    EXPECT_FLOAT_EQ(xAtEvent, 10.0f);
}

// The game's controllers, through a template --------------------------------------------------------------

class ContentAnimators : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 0.05};
    // The instantiator is built from the two members above it, so their order of declaration
    // matters.
    engine::Resources resources{testing_support::ResourcesDir()};
    engine::ComponentRegistry registry;
    engine::Instantiator instantiator{resources, registry};

    // The registry has to know the Animator type before a template that names it is instantiated.
    void SetUp() override { engine::RegisterAnimator(registry, resources); }

    // The names and nesting of the children have to match the paths in the character controller,
    // because tracks find their objects by path.
    std::shared_ptr<GameObject> Character() {
        return instantiator.InstantiateJson(Json::parse(R"({
          "name": "Sleeper",
          "components": [{"type": "Animator", "controller": "Animators/Character"}],
          "children": [{"name": "Rig", "children": [
            {"name": "Body", "transform": {"position": [0, 0.55, 0]}},
            {"name": "Head", "transform": {"position": [0, 1.2, 0]}},
            {"name": "HandL", "transform": {"position": [-0.32, 0.6, 0]}},
            {"name": "HandR", "transform": {"position": [0.32, 0.6, 0]}}]}]})"));
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: one second at 0.05 gives 20.5, cut to 20.
        // Without it, a quotient slightly below 20 would lose a frame.
        for (int frames = static_cast<int>(seconds / runner.FrameSeconds() + 0.5); frames > 0; --frames)
            runner.Step();
    }
};

TEST_F(ContentAnimators, CharactersSleepWakeAndSleepInThePoseOfTheirPlace) {
    struct Case {
        int location;
        int characterType;
        const char* asleep;
        const char* awake;
    };
    // Location and character type choose the pose together: at location 1, the types 0, 1 and 2
    // give three different sleeping poses. The waking poses are fewer, so several rows share one.
    const Case cases[] = {
        {-1, -1, "Asleep", "Awake"},
        {2, 0, "AsleepOnBack", "AwakeSitting"},
        {0, 0, "AsleepSitting", "AwakeSitting"},
        {1, 0, "Asleep", "Awake"},
        {1, 2, "AsleepSitting", "AwakeSitting"},
        {1, 1, "AsleepOnBack", "AwakeSitting"},
        {4, 7, "AsleepSitting", "AwakeSitting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.location) + "/" + std::to_string(c.characterType));
        auto character = Character();
        auto& animator = *character->GetComponent<Animator>();
        EXPECT_TRUE(animator.MissingPaths().empty());
        // Both values are set before the first step, so the character does not show a default pose
        // for a frame.
        animator.SetInteger("Location", c.location);
        animator.SetInteger("CharacterType", c.characterType);
        runner.Step();
        EXPECT_EQ(animator.GetCurrentStateName(), c.asleep) << "the pose set is chosen in the first frame";
        // Gives a running fade time to finish before the next trigger is set.
        Run(1.0);
        animator.SetTrigger("WakeUp");
        Run(1.0);
        EXPECT_EQ(animator.GetCurrentStateName(), c.awake);
        animator.SetTrigger("Sleep");
        Run(1.0);
        EXPECT_EQ(animator.GetCurrentStateName(), c.asleep);
        EXPECT_FALSE(animator.IsInTransition());
        // Removes the character at once, so it is not animated alongside the one of the next row.
        GameObject::DestroyImmediate(*character);
    }
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
}

TEST_F(ContentAnimators, AWinningCharacterJumpsAndWavesUntilItFallsAsleep) {
    auto character = Character();
    auto& animator = *character->GetComponent<Animator>();
    engine::Transform& rig = character->Find("Rig")->GetTransform();
    runner.Step();
    // Roll is the angle about the z axis, so 90 degrees lays the upright rig on its side.
    EXPECT_NEAR(glm::degrees(glm::roll(rig.LocalRotation())), 90.0f, 0.1f) << "lying on its side";
    animator.SetTrigger("WakeUp");
    Run(1.0);
    int jumps = 0;
    auto counting = animator.OnAnimationEvent([&](std::string_view name) { jumps += name == "Jump"; });
    animator.SetTrigger("Win");
    float highest = 0;
    for (int frame = 0; frame < 33; ++frame) {  // 1.65 s: two full jumps after the fade
        runner.Step();
        // The peak is collected over the frames, because the rig may be back near the ground when
        // the loop ends.
        highest = std::max(highest, rig.LocalPosition().y);
    }
    EXPECT_EQ(animator.GetCurrentStateName(), "Celebrate");
    EXPECT_GT(highest, 0.4f);
    EXPECT_GE(jumps, 2);
    // The hand starts at 0.6 and the head at 1.2 in the template, so 1.4 is out of reach without
    // the wave.
    EXPECT_GT(character->Find("Rig/HandR")->GetTransform().LocalPosition().y, 1.4f)
        << "waving above the head";
    animator.SetTrigger("Sleep");
    // No location or type was set in this test, so the character returns to the default sleeping
    // pose.
    Run(1.0);
    EXPECT_EQ(animator.GetCurrentStateName(), "Asleep");
}

TEST_F(ContentAnimators, CloudsSlideInHoldAndSlideOutOnUnscaledTime) {
    auto clouds = instantiator.InstantiateJson(Json::parse(R"({
      "name": "CloudsTransition",
      "components": [{"type": "Animator", "controller": "Animators/CloudsTransition", "updateMode": "UnscaledTime"}],
      "children": [{"name": "CloudsLeft"}, {"name": "CloudsRight"}]})"));
    auto& animator = *clouds->GetComponent<Animator>();
    engine::Transform& left = clouds->Find("CloudsLeft")->GetTransform();
    engine::Transform& right = clouds->Find("CloudsRight")->GetTransform();
    engine.GetTime().SetTimeScale(0.0f);  // windows change while the game is paused too
    // With a time scale of 0, the slides below can move only because the template asks for
    // unscaled time.
    runner.Step();
    EXPECT_EQ(animator.GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(left.LocalPosition().x, -1100.0f);

    animator.SetBool("CloudTransitionFX", true);
    // Five frames are enough to be in the middle of the slide; the 0.75 seconds that follow take
    // it to the holding state.
    Run(0.25);
    EXPECT_EQ(animator.GetCurrentStateName(), "SlideIn");
    EXPECT_GT(left.LocalPosition().x, -1100.0f);
    Run(0.75);
    EXPECT_EQ(animator.GetCurrentStateName(), "Shown");
    EXPECT_NEAR(left.LocalPosition().x, -270.0f, 20.0f);
    EXPECT_NEAR(right.LocalPosition().x, 270.0f, 20.0f);

    animator.SetBool("CloudTransitionFX", false);
    Run(0.2);
    EXPECT_EQ(animator.GetCurrentStateName(), "SlideOut");
    Run(0.5);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hidden");
    // Once hidden, the clouds must be back at exactly their starting positions, mirrored left and
    // right, so that the next transition begins as the first one did.
    EXPECT_FLOAT_EQ(left.LocalPosition().x, -1100.0f);
    EXPECT_FLOAT_EQ(right.LocalPosition().x, 1100.0f);
}

TEST_F(ContentAnimators, BadAnimatorFieldsFailTheInstantiation) {
    struct Case {
        const char* component;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"type": "Animator", "controller": "Animators/Nope"})", "Animators/Nope"},
        {R"({"type": "Animator", "updateMode": "Sometimes"})", "unknown update mode"},
        {R"({"type": "Animator", "speed": -2})", "speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Parsed anew for each row, so that the components of earlier rows do not pile up in the
        // list.
        Json node = Json::parse(R"({"name": "Broken", "components": []})");
        node["components"].push_back(Json::parse(c.component));
        try {
            instantiator.InstantiateJson(node);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
