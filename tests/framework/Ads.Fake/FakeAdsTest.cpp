/*
 * Runs the fake advertisement provider in a UI world with its installer and window content, and
 * presses the window's buttons by tapping them. A show hands back a result that completes when the
 * window is closed by a button or by force. SetUp registers the content, installs the bindings and
 * resolves the provider; starting it is left to the test, because shows also work on a provider
 * that was not started. The last test checks instead which provider is bound when two advertising
 * modules are installed into one container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "framework/Ads.Fake/FakeAdInstaller.h"
#include "framework/Ads.Fake/FakeAdProvider.h"
#include "framework/Ads.Fake/FakeAdWindow.h"
#include "framework/Ads.Fake/FakeAdsContent.h"
#include "framework/Ads.Fake/FakeBannerPanel.h"
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdProvider.h"
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdsInstaller.h"
#include "framework/Core/CoroutineProvider.h"
#include "tests/framework/Ui/UiTestWorld.h"

namespace {

using corvela::AdWatchResult;

class FakeAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        corvela::RegisterFakeAdsContent(world.registry);
        routinesObject = engine::GameObject::Create("Routines");
        auto routines = engine::SharedFrom(routinesObject->AddComponent<corvela::CoroutineProvider>());
        world.Start([&](engine::di::Container& c) {
            c.BindInstance(routines);
            corvela::FakeAdInstaller installer;
            // InstallBindings takes no container, so InjectMembers has to hand over what it needs
            // first.
            installer.InjectMembers(c);
            installer.InstallBindings();
        });
        // The cast gives null when a different provider is bound, which the first test asserts
        // against.
        provider = std::dynamic_pointer_cast<corvela::FakeAdProvider>(
            world.container->Resolve<corvela::IAdProvider>());
    }
    void TearDown() override { engine::Object::DestroyImmediate(*routinesObject); }

    // Looks below the window that is open now and gives null when there is none. The test that
    // dereferences the result asserts first that a window is open.
    engine::GameObject* Find(const std::string& path) {
        auto window = provider->CurrentWindow();
        return window ? window->GetGameObject().Find(path) : nullptr;
    }

    // Declared first, so the world outlives the provider and the routines object held below.
    ui_test::UiWorld world;
    std::shared_ptr<engine::GameObject> routinesObject;
    std::shared_ptr<corvela::FakeAdProvider> provider;
};

TEST_F(FakeAdsTest, ReportsNoAdvertisementsDuringItsFirstFourSecondsOfUnscaledTime) {
    ASSERT_NE(provider, nullptr);
    provider->Start();
    EXPECT_EQ(corvela::FakeAdProvider::EditorInstance, provider.get());
    // Stops the scaled clock, so the wait can end only if it counts unscaled time. 3.9 s stays
    // under the four seconds and 0.2 s more goes past them.
    world.engineInstance.GetTime().SetTimeScale(0.0f);
    world.RunSeconds(3.9);
    EXPECT_FALSE(provider->HasInterstitialVideos());
    EXPECT_FALSE(provider->HasRewardedVideoAndNotCapped("Revive"));
    world.RunSeconds(0.2);
    EXPECT_TRUE(provider->HasInterstitialVideos());
    EXPECT_TRUE(provider->HasRewardedVideos());
    EXPECT_TRUE(provider->HasInterstitialAndNotCapped("LevelCompleted"));
}

TEST_F(FakeAdsTest, TheWindowNamesItsPlacementAndAnswersWithTheButtonPressed) {
    struct Case {
        bool rewarded;
        const char* button;
        AdWatchResult result;
    };
    // Closing a rewarded window gives Closed and not Watched: the button decides the answer, not
    // the kind of show.
    for (const auto& c : {Case{false, "Panel/CloseButton", AdWatchResult::Closed},
                          Case{true, "Panel/WatchButton", AdWatchResult::Watched},
                          Case{true, "Panel/CloseButton", AdWatchResult::Closed}}) {
        auto shown =
            c.rewarded ? provider->ShowRewardedAd("Revive") : provider->ShowInterstitialAd("LevelCompleted");
        // The window gets half a second of frames before its contents are read.
        world.RunSeconds(0.5);
        ASSERT_NE(provider->CurrentWindow(), nullptr) << "shown also before the provider is ready";
        EXPECT_EQ(Find("Panel/Placement")->GetComponent<engine::Text>()->GetText(),
                  c.rewarded ? "Revive" : "LevelCompleted");
        EXPECT_EQ(Find("Panel/Reward")->ActiveSelf(), c.rewarded);
        world.Tap(*Find(c.button));
        ASSERT_TRUE(shown.IsCompleted()) << c.button;
        EXPECT_EQ(shown.Result(), c.result) << c.button;
        EXPECT_EQ(provider->CurrentWindow(), nullptr);
        world.RunSeconds(0.5);
    }
}

TEST_F(FakeAdsTest, AForcedCloseAnswersClosed) {
    auto shown = provider->ShowInterstitialAd("LevelFailed");
    world.RunSeconds(0.5);
    // No button is pressed, yet the caller holding the result must still get an answer, or it
    // would wait for good.
    provider->ForceCloseAd();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
}

TEST_F(FakeAdsTest, TheBannerPanelIsABannerAt163DpiInCanvasUnitsAndFollowsShowAndHide) {
    world.events->SetScreenSize({540, 960});  // half the reference width: one canvas unit is half a pixel
    auto object = engine::GameObject::Create("Banner", world.root->GetTransform());
    // Kept inactive while it is put together, so the panel's density and injected members are in
    // place before it becomes active.
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    auto& image = object->AddComponent<engine::UiImage>();
    auto& panel = object->AddComponent<corvela::FakeBannerPanel>();
    panel.dotsPerInch = 326;
    world.container->Inject(panel);
    object->SetActive(true);
    world.runner.RunFrames(1);
    EXPECT_FALSE(image.IsEnabled()) << "hidden until shown";
    // At 326 dots per inch the density is 326 / 163 = 2, so a 320 x 50 banner takes 640 x 100
    // pixels. At half a pixel to the canvas unit that is 1280 x 200.
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->SizeDelta(), glm::vec2(1280, 200));
    provider->ShowBanner();
    EXPECT_TRUE(image.IsEnabled());
    provider->HideBanner();
    EXPECT_FALSE(image.IsEnabled());
    engine::Object::DestroyImmediate(*object);
    provider->ShowBanner();  // the panel is gone: nothing to show, nothing to fail
}

TEST(FakeAdInstallerTest, BindsNothingWhenTheMediationModuleBoundAProvider) {
    testing_support::LogCapture log;
    engine::Engine engineInstance;
    engine::di::Container container;
    auto routinesObject = engine::GameObject::Create("Routines");
    // The UI world is not used here, so the coroutine provider and the resources are bound by
    // hand.
    container.BindInstance(engine::SharedFrom(routinesObject->AddComponent<corvela::CoroutineProvider>()));
    container.BindInstance(std::make_shared<engine::Resources>(testing_support::ResourcesDir()));
    corvela::ApplovinMaxAdsInstaller max;
    corvela::FakeAdInstaller fake;
    EXPECT_EQ(fake.SupportedBuildType(), corvela::BuildType::Debug);
    EXPECT_EQ(fake.Priority(), corvela::Priority::Low);
    EXPECT_EQ(max.SupportedPlatformType(), corvela::PlatformType::Mobile);
    EXPECT_TRUE(max.Verify().Verified()) << "the packaged stand-in settings are complete";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
    // Order matters: the mediation module binds its provider first, and the fake one then has to
    // find it and stand back. The casts give both entries one common type, which a braced list in
    // a range-based for needs.
    for (corvela::ModuleInstaller* module :
         {static_cast<corvela::ModuleInstaller*>(&max), static_cast<corvela::ModuleInstaller*>(&fake)}) {
        module->InjectMembers(container);
        module->InstallBindings();
    }
    // Completed after both modules have added their bindings and before a provider is resolved.
    container.Complete();
    EXPECT_NE(
        std::dynamic_pointer_cast<corvela::ApplovinMaxAdProvider>(container.Resolve<corvela::IAdProvider>()),
        nullptr);
    // Resolving one provider might not reveal a second binding beside it, so the bindings are
    // counted too.
    EXPECT_EQ(container.ResolveAll<corvela::IAdProvider>().size(), 1u);
    engine::Object::DestroyImmediate(*routinesObject);
}

}  // namespace
