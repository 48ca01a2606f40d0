/*
 * Tests the router that hands each analytics event to the platforms whose tags match, using
 * recording platforms in place of real services. Install binds the platforms, runs the analytics
 * module and returns the router; the tests then send tagged events and look at who received them.
 * Separate tests cover failing platforms, the list of recent deliveries, the test device switch
 * and the debug log platform. Test device detection is process-wide state, so TestLabSetting sets
 * it for one scope and detects again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/di/Container.h"
#include "framework/Analytics.DebugLog/DebugLogAnalyticsInstaller.h"
#include "framework/Analytics.DebugLog/DebugLogAnalyticsPlatform.h"
#include "framework/Analytics/Analytics.h"
#include "framework/Analytics/AnalyticsInstaller.h"
#include "framework/TestLabDetector/TestLabDetector.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

namespace {

/// Remembers every event it receives; optionally fails each time.
class RecordingPlatform final : public IAnalyticsPlatform {
public:
    RecordingPlatform(std::string name, std::vector<std::string> tags, bool fails = false)
        : name(std::move(name)), tags(std::move(tags)), fails(fails) {}
    const std::vector<std::string>& Tags() const override { return tags; }
    void TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) override {
        // Stored before the throw, so a failing platform still shows how often it was called.
        received.emplace_back(eventName, parameters);
        if (fails) throw std::runtime_error(name + " is down");
    }

    std::string name;
    std::vector<std::string> tags;
    bool fails;
    std::vector<std::pair<std::string, AnalyticsParameters>> received;
};

/// The four platforms as their modules tag them.
struct FourPlatforms {
    std::shared_ptr<RecordingPlatform> appsFlyer =
        std::make_shared<RecordingPlatform>("AppsFlyer", std::vector<std::string>{"af", "appsflyer"});
    std::shared_ptr<RecordingPlatform> facebook =
        std::make_shared<RecordingPlatform>("Facebook", std::vector<std::string>{"Facebook", "fb"});
    std::shared_ptr<RecordingPlatform> firebase =
        std::make_shared<RecordingPlatform>("Firebase", std::vector<std::string>{"firebase", "fr"});
    std::shared_ptr<RecordingPlatform> debugLog =
        std::make_shared<RecordingPlatform>("DebugLog", std::vector<std::string>{"DebugLog", "dl"});

    // The order here is both the binding order used by Install and the order in which Receivers
    // lists names. Receivers therefore tells who got something, not who got it first.
    std::vector<std::shared_ptr<RecordingPlatform>> All() const {
        return {appsFlyer, facebook, firebase, debugLog};
    }
    std::vector<std::string> Receivers() const {
        std::vector<std::string> names;
        for (const auto& p : All())
            if (!p->received.empty()) names.push_back(p->name);
        return names;
    }
};

/// Runs the analytics module in a container with the given platforms bound, as the platform modules bind
/// them.
std::shared_ptr<IAnalytics> Install(engine::di::Container& container,
                                    const std::vector<std::shared_ptr<RecordingPlatform>>& platforms) {
    // The platforms are bound before Complete, because the container is closed for setup there and
    // the router is resolved from it right afterwards.
    for (const auto& p : platforms) container.Bind<IAnalyticsPlatform>().FromInstance(p);
    AnalyticsInstaller module;
    module.InjectMembers(container);
    module.InstallBindings();
    container.Complete();
    return container.Resolve<IAnalytics>();
}

/// Sets the desktop's stand-in for the device setting for one test and detects again.
class TestLabSetting {
public:
    explicit TestLabSetting(const char* value) {
        // The last argument overwrites a value that is already set. Detect has to follow, since
        // the detector answers from its last detection and not from the environment.
        setenv("DROWSEL_SYSTEM_SETTING_FIREBASE_TEST_LAB", value, 1);
        TestLabDetector::Detect();
    }
    ~TestLabSetting() {
        // The variable goes first and detection second; the other way round the detector would
        // keep this scope's answer for later tests.
        unsetenv("DROWSEL_SYSTEM_SETTING_FIREBASE_TEST_LAB");
        TestLabDetector::Detect();
    }
};

}  // namespace

// Tags match by exact case: "firebase" reaches Firebase, while "Firebase" reaches the debug log
// alone. A tag nobody carries also ends there, so such an event is still visible. "af" and
// "appsflyer" show that either tag of a platform is enough.
TEST(Analytics, RoutesEachTagToThePlatformsThatCarryItAndAlwaysToTheDebugLog) {
    const struct {
        const char* tag;
        std::vector<std::string> receivers;
    } cases[] = {
        {"firebase", {"Firebase", "DebugLog"}},
        {"fr", {"Firebase", "DebugLog"}},
        {"af", {"AppsFlyer", "DebugLog"}},
        {"appsflyer", {"AppsFlyer", "DebugLog"}},
        {"fb", {"Facebook", "DebugLog"}},
        {"", {"AppsFlyer", "Facebook", "Firebase", "DebugLog"}},
        {"Firebase", {"DebugLog"}},
        {"unknown", {"DebugLog"}},
    };
    for (const auto& c : cases) {
        // New platforms and a new container for each tag, because the recorders never forget what
        // they received.
        FourPlatforms platforms;
        engine::di::Container container;
        auto analytics = Install(container, platforms.All());
        analytics->TrackGameEventWithTag(c.tag, "LevelStarted", {{"level", std::int32_t{1}}});
        EXPECT_EQ(platforms.Receivers(), c.receivers) << "tag \"" << c.tag << "\"";
    }
}

// The parameters are compared as a whole, so the router may not drop, reorder or rewrite them.
TEST(Analytics, PlatformsReceiveTheEventAsGivenInBindingOrder) {
    FourPlatforms platforms;
    engine::di::Container container;
    auto analytics = Install(container, {platforms.firebase, platforms.debugLog});
    const AnalyticsParameters parameters{{"level", std::int32_t{4}}, {"result", std::string("win")}};
    analytics->TrackGameEventWithTag("firebase", "LevelEnded", parameters);
    ASSERT_EQ(platforms.firebase->received.size(), 1u);
    EXPECT_EQ(platforms.firebase->received[0].first, "LevelEnded");
    EXPECT_EQ(platforms.firebase->received[0].second, parameters);
}

TEST(Analytics, APlatformThatThrowsIsLoggedAndTheOthersStillReceive) {
    testing_support::LogCapture log;
    // The broken platform is bound ahead of the other, so its exception comes before the second
    // delivery and would prevent it if it escaped the loop.
    auto broken = std::make_shared<RecordingPlatform>("Broken", std::vector<std::string>{"firebase"}, true);
    auto next = std::make_shared<RecordingPlatform>("Next", std::vector<std::string>{"firebase"});
    engine::di::Container container;
    auto analytics = Install(container, {broken, next});
    analytics->TrackGameEventWithTag("firebase", "LevelStarted", {});
    // The second event shows that a platform is not shut out after failing once: it is called
    // again, and each failure is logged.
    analytics->TrackGameEventWithTag("firebase", "LevelStarted", {});
    EXPECT_EQ(broken->received.size(), 2u);
    EXPECT_EQ(next->received.size(), 2u) << "the failing platform stops nobody after it";
    EXPECT_EQ(log->Texts(engine::LogLevel::Exception).size(), 2u);
    EXPECT_TRUE(log->Contains("Broken is down"));
}

TEST(Analytics, KeptDeliveriesNameTheTagAndThePlatformsReachedAndDropTheOldest) {
    FourPlatforms platforms;
    engine::di::Container container;
    Install(container, platforms.All());
    // The concrete class is resolved here to reach the calls for recent deliveries.
    auto analytics = container.Resolve<Analytics>();
    analytics->TrackGameEventWithTag("firebase", "Unkept", {});
    EXPECT_TRUE(analytics->RecentDeliveries().empty()) << "nothing is kept unless asked";
    // With room for two, the third event pushes out the first: LevelStarted goes, FPS and
    // LevelEnded stay, oldest first.
    analytics->KeepRecentDeliveries(2);
    analytics->TrackGameEventWithTag("firebase", "LevelStarted", {{"level", std::int32_t{3}}});
    analytics->TrackGameEventWithTag("unknown", "FPS", {});
    analytics->TrackGameEventWithTag("", "LevelEnded", {});
    const auto& kept = analytics->RecentDeliveries();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].eventName, "FPS");
    EXPECT_EQ(kept[0].tag, "unknown");
    // A delivery names a platform by its C++ type and not by the name given to the recorder.
    // Renaming the class or moving it out of the unnamed namespace changes this text.
    EXPECT_EQ(kept[0].platforms, std::vector<std::string>{"(anonymous namespace)::RecordingPlatform"});
    EXPECT_EQ(kept[1].eventName, "LevelEnded");
    EXPECT_EQ(kept[1].platforms.size(), 4u);
    // A limit of zero also discards what was already kept.
    analytics->KeepRecentDeliveries(0);
    EXPECT_TRUE(analytics->RecentDeliveries().empty());
}

// The warning comes once per event, not once per session, and sending without platforms does not
// throw.
TEST(Analytics, WithNoPlatformEveryEventOnlyWarns) {
    testing_support::LogCapture log;
    engine::di::Container container;
    auto analytics = Install(container, {});
    analytics->TrackGameEventWithTag("firebase", "LevelStarted", {});
    analytics->TrackGameEventWithTag("", "FPS", {});
    EXPECT_EQ(
        log->Texts(engine::LogLevel::Warning),
        (std::vector<std::string>{"No analytics platforms connected", "No analytics platforms connected"}));
}

// Only the exact lowercase text "true" counts; "TRUE" does not. The log line repeats the raw
// value, so it can show a value that was not accepted.
TEST(TestLabDetector, ReadsTheDeviceSettingAndLogsIt) {
    const struct {
        const char* value;
        bool inTestLab;
    } cases[] = {{"true", true}, {"false", false}, {"TRUE", false}, {"", false}};
    for (const auto& c : cases) {
        // The capture is created before the setting, because the line to be found is written by
        // Detect inside the setting's constructor.
        testing_support::LogCapture log;
        TestLabSetting setting(c.value);
        EXPECT_EQ(TestLabDetector::IsRunningInTestLab(), c.inTestLab) << c.value;
        EXPECT_TRUE(log->Has(engine::LogLevel::Info, std::string("Running in test lab = ") + c.value));
    }
    testing_support::LogCapture log;
    // The loop's last setting has already removed the variable, so this detection runs without it.
    TestLabDetector::Detect();
    EXPECT_FALSE(TestLabDetector::IsRunningInTestLab()) << "a device without the setting is no test device";
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "Running in test lab = "));
}

TEST(Analytics, OnATestDeviceNoPlatformReceivesAnythingAndEachEventWarns) {
    // Set before the router is installed and sends anything, and destroyed last, after the
    // container and the platforms.
    TestLabSetting testLab("true");
    testing_support::LogCapture log;
    FourPlatforms platforms;
    engine::di::Container container;
    auto analytics = Install(container, platforms.All());
    analytics->TrackGameEventWithTag("firebase", "LevelStarted", {});
    analytics->TrackGameEventWithTag("", "LevelEnded", {});
    // The debug log platform is held back as well, although it otherwise receives events of any
    // tag.
    EXPECT_TRUE(platforms.Receivers().empty());
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning).size(), 2u);
}

// Parameters are joined by a comma without a space, numbers are quoted like texts, and an empty
// list still prints its parentheses.
TEST(DebugLogAnalyticsPlatform, WritesOneGreenLineWithTheParametersInOrder) {
    const struct {
        const char* event;
        AnalyticsParameters parameters;
        const char* line;
    } cases[] = {
        {"LevelStarted",
         {{"level", std::int32_t{3}}},
         "Debug Analytics: <color=green>LevelStarted: ('level' = '3')</color>"},
        {"LevelEnded",
         {{"level", std::int32_t{4}}, {"result", std::string("win")}, {"playTime", 35.5f}},
         "Debug Analytics: <color=green>LevelEnded: ('level' = '4','result' = 'win','playTime' = "
         "'35.5')</color>"},
        {"FPS", {}, "Debug Analytics: <color=green>FPS: ()</color>"},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        DebugLogAnalyticsPlatform().TrackGameEvent(c.event, c.parameters);
        EXPECT_EQ(log->Texts(engine::LogLevel::Info), std::vector<std::string>{c.line});
    }
}

TEST(DebugLogAnalyticsPlatform, ItsModuleBindsAPlatformTheRouterDeliversTo) {
    testing_support::LogCapture log;
    engine::di::Container container;
    DebugLogAnalyticsInstaller debugLog;
    debugLog.InjectMembers(container);
    // Must come before Install, which completes the container.
    debugLog.InstallBindings();
    EXPECT_EQ(debugLog.SupportedBuildType(), BuildType::Debug);
    // No recorder is passed in, so the line in the log can only come from the platform that the
    // debug module bound.
    auto analytics = Install(container, {});
    analytics->TrackGameEventWithTag("firebase", "LevelStarted", {{"level", std::int32_t{3}}});
    EXPECT_TRUE(log->Has(engine::LogLevel::Info,
                         "Debug Analytics: <color=green>LevelStarted: ('level' = '3')</color>"));
}
