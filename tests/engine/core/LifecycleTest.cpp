/*
 * Pins down when component callbacks run and in which order. Recorder components write entries
 * such as "A.Update" to a Journal, and the tests step frames through a HeadlessRunner and compare
 * the journal's text, whole or filtered. Awake and OnEnable run as soon as a component's object is
 * active, Start waits for a frame's start pass, and Update and LateUpdate follow. Destroy waits
 * for the end of the frame, while DestroyImmediate acts at once. Clearing the journal between
 * steps leaves only the entries of the step being checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using core_tests::Journal;
using core_tests::Recorder;
using engine::GameObject;
using engine::LoopPhase;
using engine::Object;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    // Declared before the engine and so destroyed after it: engine shutdown still calls OnDisable
    // and OnDestroy, and the recorders need a live journal to write to.
    Journal journal;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};

    // No fixed steps: the journals below show Start, Update and LateUpdate only.
    void SetUp() override { engine.GetTime().SetFixedDeltaTime(1000.0f); }

    // Returns the recorder so that a test can chain On to it and attach behaviour to a callback.
    Recorder& Add(GameObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(journal, label);
    }
};

TEST_F(Lifecycle, ActivationAwakesAndEnablesParentsBeforeChildrenThenStartsOnce) {
    auto root = GameObject::Create("Root");
    // Deactivated before any component is added, so the whole tree can be built before the first
    // callback runs.
    root->SetActive(false);
    auto child = GameObject::Create("Child", root->GetTransform());
    auto grandchild = GameObject::Create("Grandchild", child->GetTransform());
    auto second = GameObject::Create("Second", root->GetTransform());
    Add(*root, "A");
    Add(*child, "B");
    Add(*grandchild, "C");
    Add(*second, "D");
    EXPECT_EQ(journal.Text(), "") << "inactive objects get no calls";

    // The walk is depth first: B and its child C are finished before B's sibling D. Each component
    // gets Awake and OnEnable as a pair before the next one is touched.
    root->SetActive(true);
    EXPECT_EQ(journal.Text(), "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable D.Awake D.OnEnable");

    journal.Clear();
    runner.Step();
    // Text with an argument keeps only the entries that contain it, so "Start" selects by callback
    // and "A." by recorder.
    EXPECT_EQ(journal.Text("Start"), "A.Start B.Start C.Start D.Start");
    EXPECT_EQ(journal.Text("A."), "A.Start A.Update A.LateUpdate");

    journal.Clear();
    runner.RunFrames(3);
    EXPECT_EQ(journal.Text("Start"), "");
    EXPECT_EQ(journal.Text("A.Update"), "A.Update A.Update A.Update");
}

TEST_F(Lifecycle, AddComponentOnActiveObjectAwakesAtOnceAndDisabledComponentWaitsForEnable) {
    auto object = GameObject::Create("Object");
    // On an active object both calls happen inside AddComponent, before any frame runs.
    Recorder& enabled = Add(*object, "E");
    EXPECT_EQ(journal.Text(), "E.Awake E.OnEnable");

    journal.Clear();
    // A disabled component is still awoken, but gets neither OnEnable nor Start nor Update.
    auto& disabled = object->AddComponent<Recorder>(journal, "D");
    // AddComponent has already enabled D by the time this line can switch it off, hence the
    // OnEnable and OnDisable pair in the journal.
    disabled.SetEnabled(false);
    EXPECT_EQ(journal.Text(), "D.Awake D.OnEnable D.OnDisable");
    journal.Clear();
    runner.RunFrames(2);
    EXPECT_EQ(journal.Text("D."), "");
    EXPECT_EQ(journal.Text("E.Start"), "E.Start");

    journal.Clear();
    // OnEnable comes at once, but Start is still owed from the frames D sat out, so the next step
    // delivers it before D's first Update.
    disabled.SetEnabled(true);
    EXPECT_EQ(journal.Text(), "D.OnEnable");
    runner.Step();
    EXPECT_EQ(journal.Text("D."), "D.OnEnable D.Start D.Update D.LateUpdate");
    EXPECT_TRUE(enabled.IsActiveAndEnabled());
}

TEST_F(Lifecycle, ActivationTogglesCallEnableAndDisableButAwakeAndStartOnlyOnce) {
    auto parent = GameObject::Create("Parent");
    auto child = GameObject::Create("Child", parent->GetTransform());
    Add(*parent, "P");
    Add(*child, "C");
    // Gets Start out of the way, so that a second one after the toggles below would show.
    runner.Step();
    journal.Clear();

    // Only the parent's own flag changes. The child keeps ActiveSelf but is disabled through the
    // hierarchy, after its parent.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(journal.Text(), "P.OnDisable C.OnDisable");
    runner.RunFrames(2);
    EXPECT_EQ(journal.Text(), "P.OnDisable C.OnDisable") << "inactive objects get no frame calls";

    journal.Clear();
    child->SetActive(false);  // stays inactive in the hierarchy: nothing happens
    // The child's own flag is off by now, so waking the parent reaches P alone, and C waits for
    // its own SetActive.
    parent->SetActive(true);
    EXPECT_EQ(journal.Text(), "P.OnEnable");
    child->SetActive(true);
    EXPECT_EQ(journal.Text(), "P.OnEnable C.OnEnable");
    journal.Clear();
    runner.Step();
    EXPECT_EQ(journal.Text("Start"), "");
    EXPECT_EQ(journal.Text("Awake"), "");
    // The leading dot keeps LateUpdate out: "P.LateUpdate" contains "Update" but not ".Update".
    EXPECT_EQ(journal.Text(".Update"), "P.Update C.Update");
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    auto inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    auto object = GameObject::Create("Object");
    Add(*object, "O");
    journal.Clear();
    // The object's own flag is untouched; the new parent makes it inactive in the hierarchy.
    // Leaving that parent enables it again.
    object->GetTransform().SetParent(&inactive->GetTransform());
    EXPECT_EQ(journal.Text(), "O.OnDisable");
    object->GetTransform().SetParent(nullptr);
    EXPECT_EQ(journal.Text(), "O.OnDisable O.OnEnable");
}

// Where in a frame a component is added decides whether it starts in that frame or the next one.
TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsAtTheRightFrame) {
    // The phase is where the component gets added; startFrame is the FrameCount expected when its
    // Start runs. The first frame counts as 1.
    struct Case {
        LoopPhase phase;
        int64_t startFrame;
    };
    // These rows place the start pass after Input and before FixedUpdate. A component added in
    // Input of frame 1 still starts in frame 1; added in FixedUpdate it has missed the pass and
    // starts in frame 2.
    const Case cases[] = {
        {LoopPhase::Input, 1},    {LoopPhase::FixedUpdate, 2}, {LoopPhase::Update, 2},
        {LoopPhase::Routines, 2}, {LoopPhase::PostedWork, 2},  {LoopPhase::LateUpdate, 2},
        {LoopPhase::Render, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::LoopPhaseName(c.phase));
        Journal localJournal;
        // A new engine for each case starts its frame count afresh. Being the newest, it is also
        // the current one, so Create below uses it and not the fixture's engine.
        engine::Engine local;
        engine::HeadlessRunner localRunner(local, 0.05);  // every frame has a fixed step
        auto host = GameObject::Create("Host");
        int64_t startedAt = -1;
        bool added = false;
        auto sub = local.GetLoop().Add(c.phase, [&] {
            // The callback runs in each frame, but a second component would add another "N.Start"
            // and overwrite startedAt.
            if (added) return;
            added = true;
            host->AddComponent<Recorder>(localJournal, "N").On("Start", [&](Recorder&) {
                startedAt = local.GetTime().FrameCount();
            });
        });
        localRunner.RunFrames(3);
        EXPECT_EQ(startedAt, c.startFrame);
        EXPECT_EQ(localJournal.Text("Start"), "N.Start");
    }
}

TEST_F(Lifecycle, ComponentAddedInUpdateGetsNoUpdateThatFrame) {
    auto object = GameObject::Create("Object");
    Add(*object, "A").On("Update", [&](Recorder& self) {
        // B is awoken within frame 2 but starts only in frame 3. Three frames therefore give it a
        // single Update, and the LateUpdate of frame 2 passes it by as well.
        if (engine.GetTime().FrameCount() == 2) Add(self.GetGameObject(), "B");
    });
    runner.RunFrames(3);
    EXPECT_EQ(journal.Text("B."), "B.Awake B.OnEnable B.Start B.Update B.LateUpdate");
    EXPECT_EQ(journal.Text("B.Update"), "B.Update");
}

TEST_F(Lifecycle, DisablingInUpdateStopsTheRestOfTheFrame) {
    auto object = GameObject::Create("Object");
    // OnDisable runs inside SetEnabled, in the middle of Update, and the LateUpdate of the same
    // frame no longer reaches A.
    Add(*object, "A").On("Update", [](Recorder& self) { self.SetEnabled(false); });
    runner.Step();
    EXPECT_EQ(journal.Text(), "A.Awake A.OnEnable A.Start A.Update A.OnDisable");
    runner.RunFrames(2);
    EXPECT_EQ(journal.Text("Update"), "A.Update");
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameWithDisableParentFirstAndDestroyChildFirst) {
    auto parent = GameObject::Create("Parent");
    auto child = GameObject::Create("Child", parent->GetTransform());
    // The request comes during the Update of frame 2, the second step below; the first step gets
    // Awake and Start out of the way.
    Add(*parent, "P").On("Update", [&](Recorder&) {
        if (engine.GetTime().FrameCount() == 2) Object::Destroy(*parent);
    });
    Recorder& childRecorder = Add(*child, "C");
    // An owning handle to the component, used at the end to show that it keeps its destroyed
    // object readable.
    auto heldComponent = engine::SharedFrom(childRecorder);
    std::weak_ptr<GameObject> weakChild = child;
    runner.Step();
    journal.Clear();

    bool stillThereInLateUpdate = false;
    // Runs after the request but before the end of the frame: the object is marked for
    // destruction, yet still whole and with its components in place.
    auto late = engine.GetLoop().Add(LoopPhase::LateUpdate, [&] {
        stillThereInLateUpdate = !parent->IsDestroyed() && parent->IsDestroyRequested() &&
                                 parent->GetComponent<Recorder>() != nullptr;
    });
    runner.Step();
    EXPECT_TRUE(stillThereInLateUpdate);
    // Both objects finish their frame first. OnDisable then goes from parent to child and
    // OnDestroy from child to parent, so the child is torn down before the parent's own OnDestroy.
    EXPECT_EQ(journal.Text(),
              "P.Update C.Update P.LateUpdate C.LateUpdate P.OnDisable C.OnDisable C.OnDestroy P.OnDestroy");
    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(engine.GetScenes().SceneForNewObjects().RootCount(), 0u);

    // Handles held elsewhere stay readable.
    child.reset();
    ASSERT_FALSE(weakChild.expired()) << "the held component keeps its object readable";
    EXPECT_TRUE(heldComponent->IsDestroyed());
    // The name survives, but the links are cut both ways: the child has no parent, and the parent
    // has neither children nor components.
    EXPECT_EQ(heldComponent->GetGameObject().Name(), "Child");
    EXPECT_EQ(heldComponent->GetGameObject().Parent(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_EQ(parent->GetComponent<Recorder>(), nullptr);

    journal.Clear();
    runner.Step();
    EXPECT_EQ(journal.Text(), "");
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheOthers) {
    auto object = GameObject::Create("Object");
    Recorder& a = Add(*object, "A");
    Add(*object, "B");
    runner.Step();
    journal.Clear();
    // Although requested before the frame, the removal waits for its end, so A still gets this
    // frame's Update and LateUpdate. Both requests together lead to one OnDisable and one
    // OnDestroy.
    Object::Destroy(a);
    Object::Destroy(a);  // repeated requests do nothing
    runner.Step();
    EXPECT_EQ(journal.Text(), "A.Update B.Update A.LateUpdate B.LateUpdate A.OnDisable A.OnDestroy");
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(object->GetComponent<Recorder>()->Label(), "B");
    EXPECT_FALSE(object->IsDestroyed());
}

TEST_F(Lifecycle, NeverActiveObjectsGetNoOnDestroyAndDestroyImmediateActsAtOnce) {
    auto sleeping = GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    Add(*sleeping, "S");
    // OnDestroy is paired with Awake: S was never awoken, so it goes without a single call.
    Object::DestroyImmediate(*sleeping);
    EXPECT_TRUE(sleeping->IsDestroyed());
    EXPECT_EQ(journal.Text(), "");

    auto awake = GameObject::Create("Awake");
    Add(*awake, "W");
    Object::DestroyImmediate(*awake);
    EXPECT_EQ(journal.Text(), "W.Awake W.OnEnable W.OnDisable W.OnDestroy");
    // A destroyed object takes no new components, even while a handle keeps it readable.
    EXPECT_THROW(awake->AddComponent<Recorder>(journal, "X"), std::logic_error);
}

TEST_F(Lifecycle, DestroyRequestedFromOnDestroyRunsInTheSameFrame) {
    auto first = GameObject::Create("First");
    auto second = GameObject::Create("Second");
    // This request arrives while the end-of-frame destruction is already running. It has to be
    // taken up there too, since the test runs a single step and expects both objects gone.
    Add(*first, "F").On("OnDestroy", [&](Recorder&) { Object::Destroy(*second); });
    Add(*second, "S");
    Object::Destroy(*first);
    runner.Step();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(Lifecycle, CallbacksThatChangeTheWorldMidPassAreSafe) {
    // A destroys B's object immediately during Update: B, later in the same pass, gets no Update.
    auto first = GameObject::Create("First");
    auto second = GameObject::Create("Second");
    // First was created earlier, so A updates before B and can remove B before its turn. B has had
    // its Start by then, which is why the journal shows B.Start but no B.Update.
    Add(*first, "A").On("Update", [&](Recorder&) {
        if (!second->IsDestroyed()) Object::DestroyImmediate(*second);
    });
    Add(*second, "B");
    // C deactivates its own object in Awake: it never gets OnEnable, and D after it is not awoken either.
    auto third = GameObject::Create("Third");
    // Inactive while C is added, because Awake would otherwise run inside AddComponent, before On
    // could attach the handler.
    third->SetActive(false);
    Add(*third, "C").On("Awake", [](Recorder& self) { self.GetGameObject().SetActive(false); });
    Add(*third, "D");
    // Drops the Awake and OnEnable entries of A and B, so that only the activation of the third
    // object is compared next.
    journal.Clear();
    third->SetActive(true);
    EXPECT_EQ(journal.Text(), "C.Awake");
    EXPECT_FALSE(third->ActiveSelf());
    runner.Step();
    EXPECT_EQ(journal.Text("B."), "B.Start B.OnDisable B.OnDestroy");
    EXPECT_EQ(journal.Text("D."), "");
}

TEST_F(Lifecycle, TransformCannotBeDestroyedAlone) {
    auto object = GameObject::Create("Object");
    // An object cannot exist without its Transform, so both ways of destroying it alone are
    // refused.
    EXPECT_THROW(Object::Destroy(object->GetTransform()), std::invalid_argument);
    EXPECT_THROW(Object::DestroyImmediate(object->GetTransform()), std::invalid_argument);
}

TEST_F(Lifecycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    auto object = GameObject::Create("Object");
    Add(*object, "A").On("Update", [](Recorder&) { throw std::runtime_error("boom in update"); });
    Add(*object, "B");
    // A throws in both frames and is not switched off for it, which gives two log entries. B comes
    // after A in the same pass and still gets both its updates.
    runner.RunFrames(2);
    EXPECT_EQ(journal.Text("B.Update"), "B.Update B.Update");
    EXPECT_EQ(log->Texts(engine::LogLevel::Exception).size(), 2u);
    EXPECT_TRUE(log->Contains("boom in update"));
}

TEST_F(Lifecycle, ComponentsAreOnlyMadeByAddComponent) {
    // The check sits in construction itself: make_shared bypasses AddComponent, which would tie
    // the component to an object, and throws.
    EXPECT_THROW(std::make_shared<Recorder>(journal, "stray"), std::logic_error);
}

TEST_F(Lifecycle, EngineShutdownDisablesAndDestroysEverything) {
    // The journal and the handle live outside the inner block, so both can still be read once the
    // engine is gone.
    Journal shutdown;
    std::shared_ptr<GameObject> survivor;  // outlives its engine
    {
        engine::Engine local;
        survivor = GameObject::Create("Survivor");
        survivor->AddComponent<Recorder>(shutdown, "S");
        // Surviving a scene load does not mean surviving the engine: at the closing brace this
        // object is disabled and destroyed like any other, and only the handle stays readable.
        local.GetScenes().DontDestroyOnLoad(*survivor);
        shutdown.Clear();
    }
    EXPECT_EQ(shutdown.Text(), "S.OnDisable S.OnDestroy");
    EXPECT_TRUE(survivor->IsDestroyed());
}

}  // namespace
