/*
 * Runs the tween shortcuts in a headless engine that steps in fixed frames, 1/60 second by
 * default, and compares what they write with values worked out by hand. The fixture holds the
 * engine, its runner, the installed tween service and the objects a test makes. A test starts a
 * shortcut, runs a number of frames and reads the result, so durations and frame counts belong
 * together: 0.25 seconds is 15 frames. Besides end values, the tests pin down when callbacks fire,
 * what a kill reaches, how destroyed objects end their tweens and when the service stops watching
 * an object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::Transform;
using engine::Tween;
using engine::TweenService;

namespace {

// Something with an alpha, as the UI's canvas groups and images have.
class Translucent : public engine::Component {
public:
    float Alpha() const { return alpha; }
    // Counting the writes lets a test see that a tween has stopped even where the value alone
    // would not show it.
    void SetAlpha(float value) {
        alpha = value;
        ++writes;
    }
    float alpha = 1.0f;
    int writes = 0;
};

// Checked while compiling: a component with Alpha() and SetAlpha() can be faded, a Transform
// cannot.
static_assert(engine::Fadable<Translucent>);
static_assert(!engine::Fadable<Transform>);

// The member order matters. Members are destroyed from the bottom up: the objects go while the
// service and engine still exist, the service and the runner go before the engine they were built
// on, and the log capture goes last.
class TweenShortcutsTest : public testing::Test {
protected:
    // The extra reference in objects keeps the memory valid until the fixture goes, even if the
    // caller drops the result or the engine destroys the object.
    std::shared_ptr<GameObject> NewObject(const char* name = "Box") {
        auto object = GameObject::Create(name);
        objects.push_back(object);
        return object;
    }

    bool LogIsQuiet() {
        return log->Texts(engine::LogLevel::Warning).empty() && log->Texts(engine::LogLevel::Error).empty();
    }

    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 1.0 / 60.0};
    std::unique_ptr<TweenService> service = TweenService::Install(engine);
    std::vector<std::shared_ptr<GameObject>> objects;
};

}  // namespace

// Under a parent that is moved, turned by 30 degrees and doubled in height, local and world values
// differ, so mixing them up would show in the result.
TEST_F(TweenShortcutsTest, TransformTweensEndExactlyOnTheirEndValueAndCompleteOnce) {
    using Start = std::function<Tween(Transform&)>;
    using Read = std::function<glm::vec3(const Transform&)>;
    const Read world = [](const Transform& t) { return t.WorldPosition(); };
    const Read local = [](const Transform& t) { return t.LocalPosition(); };
    const Read scale = [](const Transform& t) { return t.LocalScale(); };
    struct Case {
        const char* name;
        Start start;
        Read read;
        glm::vec3 expected;
    };
    // The object starts at local (1, 1, 1) with scale (2, 2, 2) under a moved, turned and scaled parent.
    const Case cases[] = {
        {"DOMove",
         [](Transform& t) {
             return engine::DOMove(t, {4, -2, 0.5f}, 0.25f);
         },
         world,
         {4, -2, 0.5f}},
        {"DOLocalMove",
         [](Transform& t) {
             return engine::DOLocalMove(t, {3, 0, -1}, 0.3f);
         },
         local,
         {3, 0, -1}},
        {"DOLocalMoveY", [](Transform& t) { return engine::DOLocalMoveY(t, -7, 0.3f); }, local, {1, -7, 1}},
        {"DOScale",
         [](Transform& t) {
             return engine::DOScale(t, {1, 0.5f, 3}, 0.2f);
         },
         scale,
         {1, 0.5f, 3}},
        {"DOScale uniform", [](Transform& t) { return engine::DOScale(t, 0.0f, 0.2f); }, scale, {0, 0, 0}},
        {"DOPunchScale",
         [](Transform& t) {
             // A punch swings around the starting scale and has to give it back, so the end is the
             // (2, 2, 2) it began with. The shake below follows the same rule.
             return engine::DOPunchScale(t, {0.5f, 0.5f, 0.5f}, 0.4f);
         },
         scale,
         {2, 2, 2}},
        {"DOShakeScale", [](Transform& t) { return engine::DOShakeScale(t, 0.8f, 0.35f); }, scale, {2, 2, 2}},
    };
    // A new parent and child for each case, so that none starts from what an earlier one left
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = NewObject("Parent");
        parent->GetTransform().SetWorldPosition({10, 0, -3});
        parent->GetTransform().SetLocalEulerAngles({0, 30, 0});
        parent->GetTransform().SetLocalScale({1, 2, 1});
        auto child = GameObject::Create("Child", parent->GetTransform());
        child->GetTransform().SetLocalPosition({1, 1, 1});
        child->GetTransform().SetLocalScale({2, 2, 2});

        int completed = 0;
        Tween tween = c.start(child->GetTransform());
        tween.OnComplete([&completed] { ++completed; });
        EXPECT_TRUE(engine::IsTweening(child->GetTransform()));
        runner.RunUntil([&] { return !tween.IsActive(); }, 120);
        // Three frames past the end, so that a second completion call or a late write would show
        // in the checks below.
        runner.RunFrames(3);
        // Compared as a std::string, because == on two char pointers compares addresses and not
        // text.
        if (c.name == std::string("DOMove")) {
            // World values go through the parent's matrix; the local ones the tween writes are exact.
            const glm::vec3 actual = c.read(child->GetTransform());
            for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], c.expected[axis], 1e-5f);
        } else {
            // Exact equality holds only if the last step lands on the end value without a rounding
            // error.
            EXPECT_EQ(c.read(child->GetTransform()), c.expected);
        }
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(engine::IsTweening(*child));
    }
}

TEST_F(TweenShortcutsTest, RootTweensLandExactly) {
    auto box = NewObject();
    box->GetTransform().SetWorldPosition({1, 1, 1});
    Transform& t = box->GetTransform();
    struct Case {
        const char* name;
        std::function<Tween()> start;
        glm::vec3 end;
    };
    // The order matters, because a case starts where the one before it ended. DOMoveY changes y
    // alone, so its expected (4, 6, 0.5) takes x and z from the DOMove above.
    const Case cases[] = {
        {"DOMove",
         [&] {
             return engine::DOMove(t, {4, -2, 0.5f}, 0.25f);
         },
         {4, -2, 0.5f}},
        {"DOMoveY", [&] { return engine::DOMoveY(t, 6, 0.25f); }, {4, 6, 0.5f}},
        {"DOPath",
         [&] {
             return engine::DOPath(t, {{0, 0, 0}, {2, 3, 1}, {-1, 0, 2}}, 0.5f);
         },
         {-1, 0, 2}},
        {"DOJump",
         [&] {
             return engine::DOJump(t, {3, 0, 0}, 1.5f, 2, 0.45f);
         },
         {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tween tween = c.start();
        runner.RunUntil([&] { return !tween.IsActive(); }, 120);
        const glm::vec3 actual = t.WorldPosition();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], c.end[axis], 1e-6f);
    }
}

// Two hops of height 2 over 4 units in one second: a hop takes 30 frames and covers 2 units. After
// 15 frames x is 1, a quarter of the way, so x advances evenly while y follows the arc.
TEST_F(TweenShortcutsTest, JumpsRiseAboveTheLineBetweenLandings) {
    auto frog = NewObject("Frog");
    float highest = 0.0f;
    Tween jump = engine::DOJump(frog->GetTransform(), {4, 0, 0}, 2.0f, 2, 1.0f);
    jump.OnUpdate([&] { highest = std::max(highest, frog->GetTransform().WorldPosition().y); });
    runner.RunFrames(15);  // a quarter: the top of the first hop
    EXPECT_NEAR(frog->GetTransform().WorldPosition().y, 2.0f, 0.01f);
    EXPECT_NEAR(frog->GetTransform().WorldPosition().x, 1.0f, 0.01f);
    runner.RunFrames(15);  // half way: the first landing
    EXPECT_NEAR(frog->GetTransform().WorldPosition().y, 0.0f, 0.01f);
    runner.RunUntil([&] { return !jump.IsActive(); }, 120);
    // The peak was gathered over both hops, so the second one climbs no higher than the first.
    EXPECT_NEAR(highest, 2.0f, 0.01f);
}

TEST_F(TweenShortcutsTest, LocalRotationTurnsToTheGivenAngles) {
    auto top = NewObject("Top");
    Tween spin = engine::DOLocalRotate(top->GetTransform(), {0, 90, 0}, 0.3f);
    runner.RunUntil([&] { return !spin.IsActive(); }, 120);
    const glm::quat expected = engine::EulerDegreesToQuat({0, 90, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 and not the components.
    EXPECT_NEAR(std::abs(glm::dot(top->GetTransform().LocalRotation(), expected)), 1.0f, 1e-6f);
    const glm::vec3 forward = top->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // 90 degrees about +Y turns forward to +X

    Tween twice = engine::DORotate(top->GetTransform(), {0, 720, 0}, 0.5f,
                                   engine::TweenManager::RotateMode::FastBeyond360);
    runner.RunFrames(8);
    // Eight frames into a 30-frame turn the object has to face elsewhere. One component that is
    // off by more than 0.05 is enough, since glm::all needs the three to be close. The final angle
    // is not checked.
    EXPECT_FALSE(glm::all(glm::epsilonEqual(top->GetTransform().Forward(), forward, 0.05f)));
    runner.RunUntil([&] { return !twice.IsActive(); }, 120);
}

// Three ways to lose a tween's target, with one outcome: its tweens are killed without completing,
// nothing is logged, and the tween of an unrelated object runs to its end.
TEST_F(TweenShortcutsTest, StopsSilentlyWhenItsObjectIsDestroyed) {
    struct Case {
        const char* name;
        std::function<void(GameObject& object, GameObject& parent)> destroy;
    };
    const Case cases[] = {
        {"Destroy", [](GameObject& o, GameObject&) { engine::Object::Destroy(o); }},
        {"DestroyImmediate", [](GameObject& o, GameObject&) { engine::Object::DestroyImmediate(o); }},
        {"parent destroyed", [](GameObject&, GameObject& p) { engine::Object::Destroy(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what earlier cases logged, so that LogIsQuiet() speaks for this case alone.
        log->Clear();
        auto parent = NewObject("Parent");
        auto doomed = GameObject::Create("Doomed", parent->GetTransform());
        auto bystander = NewObject("Bystander");
        int completed = 0, killed = 0, sequenceEnded = 0, bystanderDone = 0;
        Tween move = engine::DOMove(doomed->GetTransform(), {5, 0, 0}, 1.0f);
        move.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
        engine::Sequence pulse = service->CreateSequence();
        pulse.Append(engine::DOScale(doomed->GetTransform(), 2.0f, 0.5f))
            .Append(engine::DOScale(doomed->GetTransform(), 1.0f, 0.5f))
            .AppendCallback([&] { ++sequenceEnded; });
        engine::DOMove(bystander->GetTransform(), {0, 3, 0}, 0.5f).OnComplete([&] { ++bystanderDone; });

        // A sixth of a second: the one-second move and the first scale tween are still under way
        // when the target goes.
        runner.RunFrames(10);
        c.destroy(*doomed, *parent);
        runner.RunFrames(2);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(pulse.IsActive());
        EXPECT_EQ(killed, 1);
        // 92 frames in total, about 1.53 seconds. The move and the sequence would have ended at
        // one second, so a completion still pending would have fired by now.
        runner.RunFrames(80);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(sequenceEnded, 0);
        EXPECT_EQ(bystanderDone, 1);
        EXPECT_EQ(bystander->GetTransform().WorldPosition(), glm::vec3(0, 3, 0));
        EXPECT_EQ(service->Manager().ActiveCount(), 0u);
        EXPECT_TRUE(LogIsQuiet());
        // Removes the parent that the first two cases leave behind. In the third it is already
        // destroyed, and the shared pointer keeps the reference valid for the repeated call.
        engine::Object::DestroyImmediate(*parent);
    }
}

TEST_F(TweenShortcutsTest, ADestroyedObjectIsNeverWrittenAgain) {
    auto fading = NewObject("Fading");
    auto& glass = fading->AddComponent<Translucent>();
    engine::DOFade(glass, 0.0f, 1.0f);
    runner.RunFrames(5);
    const int writes = glass.writes;
    ASSERT_GT(writes, 0);
    // This reference also keeps the memory valid, so glass.writes can still be read after the
    // destruction.
    auto keep = engine::SharedFrom(glass);    // someone still holds it: only its destroyed flag tells
    engine::Object::DestroyImmediate(glass);  // in the middle of a frame's work, before the next update
    runner.RunFrames(5);
    EXPECT_EQ(glass.writes, writes);
    EXPECT_TRUE(LogIsQuiet());
}

// A target inside a sequence stands for the whole sequence: killing by it ends everything and
// counts as 1, although two tweens on that target sit inside. With complete set the sequence jumps
// to its end, giving position (10, 0, 0), scale 3 and one callback. Without it, the values stay
// where they were.
TEST_F(TweenShortcutsTest, DOKillByObjectStopsARunningSequence) {
    struct Case {
        const char* name;
        bool byTransform;
        bool complete;
    };
    for (const Case& c : {Case{"by object", false, false}, Case{"by transform", true, false},
                          Case{"completing", false, true}}) {
        SCOPED_TRACE(c.name);
        auto box = NewObject();
        Transform& t = box->GetTransform();
        int calls = 0;
        engine::Sequence sequence = service->CreateSequence();
        sequence.Append(engine::DOMove(t, {10, 0, 0}, 0.5f))
            .Append(engine::DOScale(t, 3.0f, 0.5f))
            .AppendCallback([&] { ++calls; });
        // 10 of the first tween's 30 frames, so the scale tween has not begun and the scale is
        // still 1.
        runner.RunFrames(10);
        ASSERT_TRUE(engine::IsTweening(*box));
        ASSERT_TRUE(engine::IsTweening(t));
        const glm::vec3 where = t.WorldPosition();

        // The cast passes the box as a plain Object, so the two branches cover killing by the
        // object and killing by its Transform.
        const int killed = c.byTransform ? engine::DOKill(t, c.complete)
                                         : engine::DOKill(static_cast<engine::Object&>(*box), c.complete);
        EXPECT_EQ(killed, 1);
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_FALSE(engine::IsTweening(*box));
        // The sequence takes 60 frames, so one that still ran would have finished by frame 70 and
        // changed the values below.
        runner.RunFrames(60);
        if (c.complete) {
            EXPECT_EQ(t.WorldPosition(), glm::vec3(10, 0, 0));
            EXPECT_EQ(t.LocalScale(), glm::vec3(3.0f));
            EXPECT_EQ(calls, 1);
        } else {
            EXPECT_EQ(t.WorldPosition(), where);
            EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
            EXPECT_EQ(calls, 0);
        }
    }
}

TEST_F(TweenShortcutsTest, FadesAnythingWithAnAlphaKeyedByThatComponent) {
    auto panel = NewObject("Panel");
    auto& glass = panel->AddComponent<Translucent>();
    int completed = 0;
    engine::DOFade(glass, 0.25f, 0.3f).OnComplete([&] { ++completed; });
    engine::DOMove(panel->GetTransform(), {0, 1, 0}, 0.3f);

    EXPECT_TRUE(engine::IsTweening(glass));
    EXPECT_EQ(engine::DOKill(panel->GetTransform()), 1);  // the move only: the fade belongs to the component
    EXPECT_TRUE(engine::IsTweening(glass));
    // Half a second, enough for the 0.3-second fade that outlived the kill to end on exactly 0.25.
    runner.RunFrames(30);
    EXPECT_EQ(glass.alpha, 0.25f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenShortcutsTest, FollowsScaledOrUnscaledTimeInTheUpdatePhase) {
    auto slow = NewObject("Slow");
    auto steady = NewObject("Steady");
    std::vector<std::string> phases;
    engine::DOMoveY(slow->GetTransform(), 1.0f, 1.0f).SetEase(engine::Ease::Linear).OnUpdate([&] {
        phases.push_back(engine::LoopPhaseName(engine.CurrentPhase()));
    });
    engine::DOMoveY(steady->GetTransform(), 1.0f, 1.0f).SetEase(engine::Ease::Linear).SetUpdate(true);

    runner.SetFrameSeconds(0.125);
    engine.GetTime().SetTimeScale(0.5f);
    runner.RunFrames(4);
    EXPECT_FLOAT_EQ(slow->GetTransform().WorldPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(steady->GetTransform().WorldPosition().y, 0.5f);
    // Four entries for four frames: one update a frame, in the Update phase.
    EXPECT_EQ(phases, std::vector<std::string>(4, "Update"));
}

// Starting a tween without a service throws an error that names the shortcut, while killing or
// asking simply finds nothing. A service can be installed again once the old one is gone, but not
// beside a live one.
TEST_F(TweenShortcutsTest, NeedsAServiceOnTheObjectsEngine) {
    auto box = NewObject();
    service.reset();
    try {
        engine::DOMove(box->GetTransform(), {1, 0, 0}, 1.0f);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("DOMove needs a TweenService"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine::DOKill(*box), 0);
    EXPECT_FALSE(engine::IsTweening(*box));
    service = TweenService::Install(engine);
    EXPECT_THROW(TweenService::Install(engine), std::logic_error);
}

// The tweens last 6 frames, but the count is read only after 61, since finished targets are
// dropped by a prune that comes now and then. The fixture still holds the objects, so the count
// falls because the tweens ended and not because their targets died.
TEST_F(TweenShortcutsTest, ForgetsObjectsThatStoppedTweening) {
    for (int i = 0; i < 200; ++i) engine::DOScale(NewObject()->GetTransform(), 2.0f, 0.1f);
    EXPECT_EQ(service->WatchedCount(), 200u);
    runner.RunFrames(61);
    EXPECT_EQ(service->WatchedCount(), 0u);
}

// The nested scale tween starts after 0.5 + 1.5 = 2 seconds, around frame 120, and the sequence
// ends at 2.5 seconds. At frame 61 the move is over and the scale has not begun, yet both objects
// must stay watched; dropping the second would leave its coming tween without a watch.
TEST_F(TweenShortcutsTest, KeepsWatchingObjectsTweenedDeepInsideARunningSequence) {
    auto first = NewObject();
    auto later = NewObject();
    engine::Sequence nested = service->CreateSequence();
    nested.AppendInterval(1.5f).Append(engine::DOScale(later->GetTransform(), 2.0f, 0.5f));
    engine::Sequence sequence = service->CreateSequence();
    sequence.Append(engine::DOMove(first->GetTransform(), {1, 0, 0}, 0.5f)).Append(nested);
    EXPECT_EQ(service->WatchedCount(), 2u);
    runner.RunFrames(61);  // a prune, while only the nested sequence's tween is still to come
    EXPECT_EQ(service->WatchedCount(), 2u);
    runner.RunFrames(120);  // the sequence has ended before the next prune
    EXPECT_FLOAT_EQ(later->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(service->WatchedCount(), 0u);
}

// The kill callbacks start a hundred new tweens while the destroyed targets are being dealt with,
// so the service's bookkeeping has to cope with growing at that moment. An heir whose tween got
// lost would not reach (0, 0, 2).
TEST_F(TweenShortcutsTest, KillCallbacksOfDestroyedObjectsMayStartNewTweens) {
    std::vector<std::shared_ptr<GameObject>> doomed;
    std::vector<std::shared_ptr<GameObject>> heirs;
    for (int i = 0; i < 100; ++i) {
        doomed.push_back(NewObject("Doomed"));
        heirs.push_back(NewObject("Heir"));
        Transform& heir = heirs.back()->GetTransform();
        // The capture refers to the Transform itself and not to the loop's local name, and heirs
        // keeps that Transform alive until the callback runs.
        engine::DOMove(doomed.back()->GetTransform(), {1, 0, 0}, 1.0f).OnKill([&heir] {
            engine::DOMove(heir, {0, 0, 2}, 0.1f);
        });
    }
    for (auto& object : doomed) engine::Object::Destroy(*object);
    runner.RunFrames(12);
    for (auto& heir : heirs) EXPECT_EQ(heir->GetTransform().WorldPosition(), glm::vec3(0, 0, 2));
    EXPECT_TRUE(LogIsQuiet());
}
