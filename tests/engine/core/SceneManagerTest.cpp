/*
 * Exercises scene loading and unloading through the scene manager, with a content loader that
 * gives each scene one object carrying a Recorder labelled with the scene's name. Requests return
 * an AsyncOperation and normally wait in order until a later frame carries them out, so the tests
 * make a request, step the runner and then look at the operation, the scene list and the journal.
 * One mode lets additive loads finish inside the call. Further cases cover persistent objects,
 * routines that await a load, failures and notifications.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using core_tests::Journal;
using core_tests::Recorder;
using engine::AsyncOperation;
using engine::GameObject;
using engine::Scene;

namespace {

class Scenes : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    Journal journal;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    engine::SceneManager& scenes = engine.GetScenes();

    void SetUp() override {
        // Every scene gets one object named after it, with a recorder.
        scenes.SetContentLoader([this](Scene& scene) {
            // Thrown before an object is made. The text later turns up in the operation's error
            // and in the log.
            if (scene.Name() == "Broken") throw std::runtime_error("broken content");
            auto object = GameObject::Create(scene.Name() + "Object", scene);
            object->AddComponent<Recorder>(journal, scene.Name());
        });
    }
    // Joins the names in index order, so comparisons check the order of the scenes as well as
    // which ones are loaded. The persistent scene does not appear.
    std::string Names() const {
        std::string out;
        for (size_t i = 0; i < scenes.SceneCount(); ++i)
            out += (out.empty() ? "" : " ") + scenes.GetSceneAt(i).Name();
        return out;
    }
};

TEST_F(Scenes, LoadFinishesOnTheNextFrameAndCallsBackThere) {
    runner.Step();
    AsyncOperation op = scenes.LoadSceneAsync("Menu");
    // Stays -1 if the callback is never called, and so cannot pass for a frame number.
    int64_t completedAt = -1;
    op.OnCompleted([&](const AsyncOperation& done) {
        EXPECT_TRUE(done.IsDone());
        completedAt = engine.GetTime().FrameCount();
    });
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(op.Progress(), 0.0f);
    // Until a frame carries out the request, the scene cannot be found by name.
    EXPECT_EQ(scenes.GetSceneByName("Menu"), nullptr);

    runner.Step();
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(op.Succeeded());
    EXPECT_EQ(op.Progress(), 1.0f);
    // The request was made after frame 1, so the load and its callback happen in frame 2.
    EXPECT_EQ(completedAt, 2);
    ASSERT_NE(scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Menu");
    EXPECT_EQ(journal.Text("Menu.Awake"), "Menu.Awake");
    EXPECT_NE(scenes.GetActiveScene()->Find("MenuObject"), nullptr);

    bool lateCallback = false;
    op.OnCompleted([&](const AsyncOperation&) { lateCallback = true; });
    EXPECT_TRUE(lateCallback) << "a callback added after completion runs at once";
}

TEST_F(Scenes, LoadRequestedDuringAFrameIsNotDoneInThatFrame) {
    auto trigger = GameObject::Create("Trigger");
    AsyncOperation op;
    // Starts as true so that the check also fails if the Render callback never writes it.
    bool doneInRequestFrame = true;
    trigger->AddComponent<Recorder>(journal, "T").On("Update", [&](Recorder&) {
        // The frame check limits this to one request, as Update runs again in the second frame.
        if (engine.GetTime().FrameCount() == 1) op = scenes.LoadSceneAsync("Level", true);
    });
    // Render comes after Update in the same frame, so it sees the operation as it stands late in
    // the requesting frame.
    auto late = engine.GetLoop().Add(engine::LoopPhase::Render, [&] {
        if (engine.GetTime().FrameCount() == 1) doneInRequestFrame = op.IsDone();
    });
    runner.Step();
    EXPECT_FALSE(doneInRequestFrame);
    runner.Step();
    EXPECT_TRUE(op.IsDone());
}

TEST_F(Scenes, AdditiveLoadsInTheCallAreDoneWhenTheCallReturnsAndKeepTheRequestOrder) {
    std::vector<std::string> events;
    auto onLoaded = scenes.OnSceneLoaded([&](Scene& s) { events.push_back("loaded " + s.Name()); });
    auto onUnloaded =
        scenes.OnSceneUnloaded([&](const std::string& name) { events.push_back("unloaded " + name); });
    // From here on an additive load finishes inside its call, provided no earlier request is
    // waiting.
    scenes.SetAdditiveLoadsInCall(true);
    scenes.LoadSceneAsync("Loader", true);
    EXPECT_EQ(Names(), "Loader") << "loaded before any frame ran";
    runner.Step();

    // Inside a frame, as the start-up's routines ask.
    AsyncOperation additive;
    auto trigger = GameObject::Create("Trigger");
    trigger->AddComponent<Recorder>(journal, "T").On("Update", [&](Recorder&) {
        // The trigger is made after frame 1, so its first Update is in frame 2. The check keeps
        // the later frame from loading "Game" again.
        if (engine.GetTime().FrameCount() != 2) return;
        additive = scenes.LoadSceneAsync("Game", true);
        EXPECT_TRUE(additive.IsDone());
        EXPECT_TRUE(additive.Succeeded());
        EXPECT_EQ(journal.Text("Game.Awake"), "Game.Awake") << "its objects awoke inside the call";
        EXPECT_EQ(events.back(), "loaded Game");
    });
    runner.Step();
    EXPECT_TRUE(additive.IsDone());
    EXPECT_EQ(Names(), "Loader Game");
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Loader") << "additive loads keep the active scene";

    // A load behind a waiting request waits with it, so the requests keep their order; a single load
    // always waits for the next frame.
    events.clear();
    AsyncOperation unload = scenes.UnloadSceneAsync("Game");
    // If this load ran at once it would overtake the unload of the same name, so it waits even
    // though the in-call mode is on.
    AsyncOperation again = scenes.LoadSceneAsync("Game", true);
    AsyncOperation single = scenes.LoadSceneAsync("Menu");
    EXPECT_FALSE(again.IsDone());
    EXPECT_FALSE(single.IsDone());
    runner.Step();
    EXPECT_TRUE(unload.Succeeded() && again.Succeeded() && single.Succeeded());
    // The first two events are the queued unload and reload. The single load then unloads what is
    // left, "Loader" and "Game" in list order, before it loads "Menu".
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Game", "loaded Game", "unloaded Loader",
                                                "unloaded Game", "loaded Menu"}));
    EXPECT_EQ(Names(), "Menu");

    // A broken scene fails inside the call and leaves nothing behind.
    AsyncOperation broken = scenes.LoadSceneAsync("Broken", true);
    EXPECT_TRUE(broken.IsDone());
    // IsDone just means that the operation has ended; Succeeded tells a failed load from a good
    // one.
    EXPECT_FALSE(broken.Succeeded());
    EXPECT_NE(broken.Error().find("broken content"), std::string::npos);
    EXPECT_EQ(Names(), "Menu");
}

TEST_F(Scenes, AdditiveLoadsKeepScenesSingleLoadReplacesThemAndUnloadDestroysObjects) {
    scenes.LoadSceneAsync("Loader", true);
    scenes.LoadSceneAsync("Splash", true);
    // One frame carries out both waiting requests, and the first scene loaded becomes the active
    // one.
    runner.Step();
    EXPECT_EQ(Names(), "Loader Splash");
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Loader") << "additive loads keep the active scene";
    // Makes "Splash" active so that the unload below removes the active scene and another one has
    // to take its place.
    ASSERT_TRUE(scenes.SetActiveScene(*scenes.GetSceneByName("Splash")));

    AsyncOperation unload = scenes.UnloadSceneAsync("Splash");
    // The request alone changes nothing; the scene stays listed until the next frame.
    EXPECT_EQ(Names(), "Loader Splash");
    // Removes the entries from loading, so the filtered text holds just the teardown: OnDisable,
    // then OnDestroy.
    journal.Clear();
    runner.Step();
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(Names(), "Loader");
    EXPECT_EQ(journal.Text("Splash"), "Splash.OnDisable Splash.OnDestroy");
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Loader") << "the first remaining scene becomes active";

    // Without the additive flag the load replaces the scenes already loaded.
    scenes.LoadSceneAsync("Game");
    journal.Clear();
    runner.Step();
    EXPECT_EQ(Names(), "Game");
    EXPECT_EQ(journal.Text("Loader"), "Loader.OnDisable Loader.OnDestroy");
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Game");
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesUnloadAndSingleLoads) {
    scenes.LoadSceneAsync("Loader", true);
    runner.Step();
    auto root = GameObject::Create("AppRoot");
    auto child = GameObject::Create("Child", root->GetTransform());
    root->AddComponent<Recorder>(journal, "Root");
    // An object created without naming a scene goes into the active one, so this root would be
    // destroyed with "Loader" if it were not made persistent.
    EXPECT_EQ(root->GetScene()->Name(), "Loader");

    scenes.DontDestroyOnLoad(*child);  // only roots persist
    EXPECT_TRUE(log->Contains("DontDestroyOnLoad only works for root objects"));
    scenes.DontDestroyOnLoad(*root);
    EXPECT_TRUE(root->GetScene()->IsPersistent());
    // The child was refused on its own but moves along with its root.
    EXPECT_EQ(child->GetScene(), root->GetScene());

    // Tests both ways of losing a scene: an explicit unload and then a single load.
    scenes.UnloadSceneAsync("Loader");
    scenes.LoadSceneAsync("Game");
    runner.RunFrames(2);
    EXPECT_FALSE(root->IsDestroyed());
    EXPECT_FALSE(child->IsDestroyed());
    EXPECT_EQ(journal.Text("Root.OnDestroy"), "");
    EXPECT_EQ(Names(), "Game") << "the persistent scene is not counted";
    // Two recorders exist now, the root's and the one in "Game", and the search returns the one in
    // "Game".
    EXPECT_EQ(scenes.FindObjectOfType<Recorder>()->Label(), "Game");
}

TEST_F(Scenes, RoutineAwaitingALoadResumesOnceItIsDone) {
    auto host = GameObject::Create("Host");
    auto& recorder = host->AddComponent<Recorder>(journal, "H");
    int64_t resumedAt = -1;
    auto body = [&]() -> engine::Routine {
        co_await scenes.LoadSceneAsync("Level", true);
        resumedAt = engine.GetTime().FrameCount();
    };
    // The host goes into the persistent scene before the routine starts, so the routine does not
    // depend on any loaded scene.
    scenes.DontDestroyOnLoad(*host);
    recorder.StartRoutine(body());
    runner.RunFrames(3);
    // The load finishes in frame 1 and the routine resumes in that same frame, with no extra frame
    // of delay.
    EXPECT_EQ(resumedAt, 1);
}

TEST_F(Scenes, FailedLoadsAreReportedAndLeaveNoScene) {
    scenes.LoadSceneAsync("Base", true);
    runner.Step();
    AsyncOperation op = scenes.LoadSceneAsync("Broken");
    runner.Step();
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Succeeded());
    EXPECT_NE(op.Error().find("broken content"), std::string::npos);
    // The error names the scene in quotes as well as giving the loader's message.
    EXPECT_NE(op.Error().find("\"Broken\""), std::string::npos);
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
    // A single load unloads the old scenes before the new content is built, so a failure there
    // leaves no active scene at all. A failed additive load, by contrast, leaves the other scenes
    // in place.
    EXPECT_EQ(scenes.GetActiveScene(), nullptr) << "the single load had already unloaded Base";
    EXPECT_TRUE(log->Contains("broken content"));
}

TEST_F(Scenes, BadRequestsFailLoudly) {
    // An unknown name throws at the call instead of returning an operation that fails later.
    EXPECT_THROW(scenes.UnloadSceneAsync("Nothing"), std::invalid_argument);
    EXPECT_THROW(scenes.UnloadSceneAsync("DontDestroyOnLoad"), std::invalid_argument);
    // No scene is loaded yet, so even index 0 is out of range.
    EXPECT_THROW(scenes.GetSceneAt(0), std::out_of_range);
    // A scene being loaded may be unloaded; the requests run in order.
    scenes.LoadSceneAsync("Soon", true);
    // "Soon" is not loaded yet, but a waiting load is enough for the name to be accepted, unlike
    // "Nothing" above.
    AsyncOperation unload = scenes.UnloadSceneAsync("Soon");
    runner.Step();
    EXPECT_TRUE(unload.Succeeded());
    EXPECT_EQ(scenes.SceneCount(), 0u);
    // The persistent scene cannot be made active; this is reported by the return value and not by
    // an exception.
    EXPECT_FALSE(scenes.SetActiveScene(scenes.GetPersistentScene()));
}

TEST_F(Scenes, SceneLoadedAndUnloadedNotificationsFollowTheObjects) {
    std::vector<std::string> events;
    auto onLoaded = scenes.OnSceneLoaded(
        [&](Scene& s) { events.push_back("loaded " + s.Name() + " " + std::to_string(s.RootCount())); });
    // Listeners for unloading get only the name, not a Scene.
    auto onUnloaded =
        scenes.OnSceneUnloaded([&](const std::string& name) { events.push_back("unloaded " + name); });
    scenes.LoadSceneAsync("A", true);
    runner.Step();
    scenes.UnloadSceneAsync("A");
    runner.Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "loaded A 1");
    EXPECT_EQ(events[1], "unloaded A");
}

}  // namespace
