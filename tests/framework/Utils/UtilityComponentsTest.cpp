// The wander motion, the pulse, the persistent switch, the version label and the small functions.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Utils/Bump.h"
#include "framework/Utils/EnableSwitcher.h"
#include "framework/Utils/PlayModeMarkers.h"
#include "framework/Utils/UtilityFunctions.h"
#include "framework/Utils/VersionIndicator.h"
#include "framework/Utils/WanderAround.h"
#include "tests/support/TestSupport.h"

namespace {

class UtilityComponentsTest : public ::testing::Test {
protected:
    // The order of declaration matters: the runner and the tween service are both made from the
    // engine, so it must come first and is destroyed last.
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance, 1.0 / 60.0};
    std::unique_ptr<engine::TweenService> tweens = engine::TweenService::Install(engineInstance);
};

TEST_F(UtilityComponentsTest, WanderingDriftsNearItsBaseAndTakesAnotherComponentsMoveAsTheNewBase) {
    auto object = engine::GameObject::Create("Balloon");
    object->GetTransform().SetLocalPosition({1, 2, 3});
    auto& wander = object->AddComponent<corvela::WanderAround>();
    wander.TimeScale = 1.0f;
    runner.RunFrames(120);
    const glm::vec3 drifted = object->GetTransform().LocalPosition();
    EXPECT_LE(glm::length(drifted - glm::vec3(1, 2, 3)), 2.0f * glm::length(wander.TranslateAmplitude));
    EXPECT_NE(drifted, glm::vec3(1, 2, 3));

    // Something else carries it 5 m along x: the next frame drifts around the new place.
    object->GetTransform().SetLocalPosition(drifted + glm::vec3(5, 0, 0));
    // One frame adds very little drift, hence the narrow 0.05. Had the component kept its old
    // base, it would have pulled the object back towards x = 1; the base must instead move by the
    // same 5, from 1 to 6.
    runner.RunFrames(1);
    const glm::vec3 after = object->GetTransform().LocalPosition();
    EXPECT_NEAR(after.x, drifted.x + 5.0f, 0.05f);
    EXPECT_NEAR(wander.OriginalPosition().x, 6.0f, 2.0f * wander.TranslateAmplitude.x);

    wander.StopWandering();
    runner.RunFrames(10);
    // An exact comparison: stopping leaves the object where the last frame put it and does not
    // send it back to its base.
    EXPECT_EQ(object->GetTransform().LocalPosition(), after);
}

TEST_F(UtilityComponentsTest, BumpPulsesUntilSwitchedOffAndThenRestsAtScaleOne) {
    auto object = engine::GameObject::Create("Pickable");
    // The object stays inactive while the component is added, so that manualSwitch is set before
    // the component first becomes active; otherwise the pulse could start by itself.
    object->SetActive(false);
    auto& bump = object->AddComponent<corvela::Bump>();
    bump.manualSwitch = true;
    object->SetActive(true);
    runner.RunFrames(20);
    EXPECT_FALSE(bump.IsPulsing()) << "a manual switch waits to be told";
    bump.Enabled(true);
    float largest = 1.0f;
    // The scale is sampled after every frame for two seconds, since a look at the end alone could
    // miss the peak. The largest value must come near 1.1 without passing it, apart from rounding.
    for (int i = 0; i < 120; ++i) {
        runner.RunFrames(1);
        largest = std::max(largest, object->GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_LE(largest, 1.1f + 1e-4f);
    bump.Enabled(false);
    // The scale is back at one within the call, before another frame runs. The ten frames after it
    // show that no leftover tween goes on writing the scale.
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(1.0f));
    runner.RunFrames(10);
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(UtilityComponentsTest, AStoredFalseHidesTheObjectsAndOneClickShowsThemAndStoresTrue) {
    testing_support::TempDir dir;
    auto store = std::make_shared<engine::Preferences>(engine::Preferences::FileIn(dir.Path()));
    store->Set("local:SwitcherFps", "False");
    auto shown = engine::GameObject::Create("FpsCounter");
    auto button = engine::GameObject::Create("Toggle");
    // The button stays inactive until the switcher has its id, its list and its injected store,
    // because it needs all three when it wakes. The entry it reads is "local:Switcher" followed by
    // the id, here "local:SwitcherFps".
    button->SetActive(false);
    auto& click = button->AddComponent<engine::Button>();
    auto& switcher = button->AddComponent<corvela::EnableSwitcher>();
    switcher.id = "Fps";
    switcher.listToSwitch = {shown.get()};
    engine::di::Container container;
    container.BindInstance(store);
    container.Inject(switcher);
    button->SetActive(true);
    runner.RunFrames(2);
    EXPECT_FALSE(shown->ActiveSelf());

    // The handler is called directly with a default event, so this test needs no canvas or
    // pointer.
    click.OnPointerClick({});
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(store->Get("local:SwitcherFps"), "True");
}

TEST_F(UtilityComponentsTest, ADebugOnlySwitcherHidesItsObjectsAndItselfAndStoresNothing) {
    testing_support::TempDir dir;
    auto store = std::make_shared<engine::Preferences>(engine::Preferences::FileIn(dir.Path()));
    auto panel = engine::GameObject::Create("DebugPanel");
    auto button = engine::GameObject::Create("Toggle");
    button->SetActive(false);
    auto& switcher = button->AddComponent<corvela::EnableSwitcher>();
    switcher.id = "Debug";
    switcher.onlyInDebug = true;
    switcher.listToSwitch = {panel.get()};
    engine::di::Container container;
    container.BindInstance(store);
    // The store is injected here as well, so the missing entry at the end shows that the switcher
    // chose not to write, not that it had nowhere to write to.
    container.Inject(switcher);
    button->SetActive(true);
    runner.RunFrames(2);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(store->Get("local:SwitcherDebug"));
}

TEST_F(UtilityComponentsTest, PlayModeMarkersHideAnAuthoringHelperAndKeepAnObjectAcrossScenes) {
    auto helper = engine::GameObject::Create("Gizmo");
    // The marker acts while it is being added to an active object: the check follows at once,
    // without a frame in between.
    helper->AddComponent<corvela::DisableOnPlayMode>();
    EXPECT_FALSE(helper->ActiveSelf());
    auto keeper = engine::GameObject::Create("Keeper");
    keeper->AddComponent<corvela::PersistentOnPlayMode>();
    EXPECT_EQ(keeper->GetScene(), &engineInstance.GetScenes().GetPersistentScene());
}

TEST_F(UtilityComponentsTest, TheVersionLabelIsThePrefixAndTheVersionText) {
    engineInstance.GetApplication().SetVersion("1.4.2");
    auto object = engine::GameObject::Create("Version");
    // The label and the version must both be in place before the indicator wakes, as the text is
    // checked right after activation with no frame run.
    object->SetActive(false);
    auto& label = object->AddComponent<engine::Text>();
    object->AddComponent<corvela::VersionIndicator>();
    object->SetActive(true);
    EXPECT_EQ(label.GetText(), "v1.4.2");
}

TEST(UtilityFunctionsTest, ToColorWritesTruncatedLowEightBitChannels) {
    struct Case {
        glm::vec3 rgb;
        const char* expected;
    };
    // A channel is multiplied by 255, truncated, and cut to its low eight bits. So 0.5 gives
    // 127.5, then 127, which is 7F; 1.5 gives 382, which is 17E in hexadecimal and leaves 7E, so
    // values above one wrap and are not clamped; 0.004 gives 1.02 and so 01.
    for (const Case c :
         {Case{{1, 0.5f, 0}, "<color=#FF7F00>hi</color>"}, Case{{0, 0, 0}, "<color=#000000>hi</color>"},
          Case{{1.5f, 0.999f, 0.004f}, "<color=#7EFE01>hi</color>"}}) {
        EXPECT_EQ(corvela::ToColor("hi", c.rgb), c.expected);
    }
    EXPECT_EQ(corvela::ToYellow("x"), "<color=#FFEA04>x</color>");
    EXPECT_EQ(corvela::ToCyan("x"), "<color=#00FFFF>x</color>");
}

TEST(UtilityFunctionsTest, ShuffleKeepsEveryElementAndProjectionDropsTheNormalPart) {
    // The fixed seed makes the shuffled order repeatable. A random one could now and then return
    // the items in their old order and fail the check that something moved.
    engine::SeededRandom random(3);
    const std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = corvela::Shuffle(items, random);
    EXPECT_NE(shuffled, items);
    // Sorting both proves that no element was lost or doubled, since the original list is already
    // in ascending order.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
    // The part along the normal is the dot product, 2, times (0, 1, 0); taking it away from (1, 2,
    // 3) leaves (1, 0, 3).
    EXPECT_EQ(corvela::ProjectOnContactPlane({1, 2, 3}, {0, 1, 0}), glm::vec3(1, 0, 3));
    // A display density of zero must give a scale of one, so that lengths stay usable when no
    // density is set.
    corvela::SetDisplayDpi(0.0f);
    EXPECT_EQ(corvela::GetScale(), 1.0f);
    corvela::SetDisplayDpi(400.0f);
    EXPECT_EQ(corvela::GetPositionWithOffset({0, 1, 0}, 2.0f), glm::vec3(0, 2, 0));
    // The density is global state, so it is put back to zero for whatever runs next.
    corvela::SetDisplayDpi(0.0f);
}

}  // namespace
