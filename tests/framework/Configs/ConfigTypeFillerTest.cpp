/*
 * Fills sample config objects from two in-memory sources and checks the values, logs, analytics
 * reports and post-processing that result. The fixture holds primary and secondary values; Fill
 * turns them into loaded fetchers, joins them in a BackedUpConfigApplier and runs ConfigTypeFiller
 * over the object. Values must be set before Fill, because the fetchers take their copy there. The
 * sample objects keep a journal that their post-processors write to, and the router keeps the
 * reports, so order can be compared as plain lists. Two tests at the end use the property table
 * and ConfigurableProvider directly, without the fixture.
 */
#include <gtest/gtest.h>

#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigClassBuilder.h"
#include "framework/Configs/ConfigTypeFiller.h"
#include "framework/Configs/ConfigurableProvider.h"
#include "framework/Configs/IPostProcessable.h"
#include "framework/Configs/Parser.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

namespace filler_test {

enum class Mode { Off = 0, Slow = 1, Fast = 2 };
// Declared beside Mode because argument-dependent lookup through std::type_identity<Mode> searches
// Mode's namespace; an unqualified call would not find it elsewhere.
constexpr auto JsonEnumNamesOf(std::type_identity<Mode>) {
    using corvela::JsonEnumName;
    return std::array{JsonEnumName{Mode::Off, "Off"}, JsonEnumName{Mode::Slow, "Slow"},
                      JsonEnumName{Mode::Fast, "Fast"}};
}

// No test stores a delay of 9, and Slow is not the zero value of Mode, so an untouched member can
// be told from one that was filled or merely zeroed.
struct Tuning {
    float delay = 9;
    Mode mode = Mode::Slow;
    bool operator==(const Tuning&) const = default;
};
constexpr auto JsonFieldsOf(std::type_identity<Tuning>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"delay", &Tuning::delay}, JsonField{"mode", &Tuning::mode}};
}

// Element of the multi-config property: each matching key holds an array of these, and the arrays
// are joined into one vector.
struct Level {
    std::string id;
    bool operator==(const Level&) const = default;
};
constexpr auto JsonFieldsOf(std::type_identity<Level>) {
    return std::tuple{corvela::JsonField{"id", &Level::id}};
}

// Post-processors are made fresh for every use, so they report into the object they process.
class Journal {
public:
    std::vector<std::string> events;
};

class RecordingPostProcessor final : public corvela::IConfigPostProcessor {
public:
    void Process(corvela::AutoConfigurable& container, const corvela::ConfigPropertyInfo& pi) override {
        // A cross cast from one base of the object to its sibling base Journal. It throws
        // std::bad_cast for a container that is not also a Journal, so this processor fits only
        // classes built like SampleConfigs.
        dynamic_cast<Journal&>(container).events.push_back("post " + pi.Name());
    }
};

class FailingPostProcessor final : public corvela::IConfigPostProcessor {
public:
    void Process(corvela::AutoConfigurable& container, const corvela::ConfigPropertyInfo& pi) override {
        // Written before the throw, so the journal proves that the processor ran even though it
        // failed.
        dynamic_cast<Journal&>(container).events.push_back("fail " + pi.Name());
        throw std::runtime_error("post-processing broke");
    }
};

// Each property stands for one case: a single key, a key prefix with a failing post-processor, a
// property without JSON, one without a key, and one declared last but with a raised priority.
class SampleConfigs : public corvela::AutoConfigurable, public corvela::IPostProcessable, public Journal {
public:
    Tuning Main;
    std::vector<Level> Levels;
    int Plain = 42;
    Tuning Unkeyed;
    Tuning Late;

    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        using corvela::PostProcessorType;
        // Built on the first call and shared by all instances. That works because the table refers
        // to properties by member pointer, not by the address of one object.
        static const auto table =
            corvela::ConfigClassBuilder<SampleConfigs>()
                .Json("Main", &SampleConfigs::Main,
                      {.Key = "main", .PostProcessor = PostProcessorType::Of<RecordingPostProcessor>()})
                .Json("Levels", &SampleConfigs::Levels,
                      {.Key = "level_",
                       .PostProcessor = PostProcessorType::Of<FailingPostProcessor>(),
                       .IsMultiConfig = true})
                .Property("Plain", &SampleConfigs::Plain,
                          std::make_shared<corvela::ConfigPropertyAttribute>())
                .Json("Unkeyed", &SampleConfigs::Unkeyed,
                      {.PostProcessor = PostProcessorType::Of<RecordingPostProcessor>()})
                .Json("Late", &SampleConfigs::Late,
                      {.Key = "late",
                       .Priority = 5,
                       .PostProcessor = PostProcessorType::Of<RecordingPostProcessor>()})
                .Build();
        return table;
    }
    void PostProcess() override {
        // Recorded first, so the entry is there whether or not the throw below follows.
        events.push_back("PostProcess");
        if (failPostProcess) throw std::runtime_error("object broke");
    }
    bool failPostProcess = false;
};

class DerivedConfigs final : public SampleConfigs {
public:
    Tuning Extra;
    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        // The base table is taken from a temporary SampleConfigs, and the reference stays valid
        // after the temporary is gone because the table is a function-local static. An unqualified
        // call on this object would dispatch back here and re-enter the initialisation of the same
        // static.
        static const auto table = corvela::ConfigClassBuilder<DerivedConfigs>()
                                      .Inherit(SampleConfigs().SampleConfigs::ConfigDescriptor())
                                      .Json("Extra", &DerivedConfigs::Extra, {.Key = "extra"})
                                      .Build();
        return table;
    }
};

class RecordingRouter final : public corvela::IConfigAnalyticsRouter {
public:
    void SendEventAboutAppliedConfig(std::string_view key, bool multi, std::string_view config) override {
        // Gives "main {...}" for a single key and "level_ mc [...]" for a multi-config one. The
        // entry is added before the throw below, so a failed report is listed too.
        sent.push_back(std::string(key) + (multi ? " mc " : " ") + std::string(config));
        if (failFor == key) {
            failFor.clear();  // only the first report fails
            throw std::runtime_error("report broke");
        }
    }
    std::vector<std::string> sent;
    // Key whose next report throws; the others pass.
    std::string failFor;
};

}  // namespace filler_test

using namespace corvela;
using namespace filler_test;
using engine::LogLevel;

namespace {

class ConfigTypeFillerTest : public ::testing::Test {
protected:
    // Builds new fetchers, applier and filler on each call. The fetchers have finished loading
    // before the filler runs, so a test needs no waiting of its own.
    void Fill(AutoConfigurable& obj) {
        auto applier =
            std::make_shared<BackedUpConfigApplier>(primary->Fetcher(), secondary->Fetcher(), router);
        auto fillers = std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>());
        ConfigTypeFiller(fillers, std::make_shared<PostProcessorsFactory>()).Fill(obj);
    }
    // With the key present in both sources, a property that still is not filled cannot be blamed
    // on a missing key.
    void GiveBoth(const std::string& key, const std::string& value) {
        primary->Set(key, value);
        secondary->Set(key, value);
    }
    // Looks only at entries of the Exception level; the messages about a failing primary or
    // secondary source are checked through the log itself.
    bool ExceptionContains(std::string_view text) {
        for (const auto& e : log->Texts(LogLevel::Exception))
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared first, so it is constructed before the sources and the router and destroyed after
    // them.
    testing_support::LogCapture log;
    std::shared_ptr<configs_test::ConfigValues> primary = std::make_shared<configs_test::ConfigValues>();
    std::shared_ptr<configs_test::ConfigValues> secondary = std::make_shared<configs_test::ConfigValues>();
    std::shared_ptr<RecordingRouter> router = std::make_shared<RecordingRouter>();
};

}  // namespace

TEST_F(ConfigTypeFillerTest, FillsFromThePrimaryAndReportsEachAppliedValue) {
    primary->Set("main", R"({"delay":1.5,"mode":"Fast"})");
    // Stored in lower case although the property's key is "Unkeyed"; the expected match therefore
    // does not depend on case.
    primary->Set("unkeyed", R"({"delay":2})");
    primary->Set("late", R"({"mode":null})");
    // level_b is stored before level_a, so the expected order b1, a1 cannot come from sorting the
    // keys.
    primary->Set("level_b", R"([{"id":"b1"}])");
    primary->Set("level_a", R"([{"id":"a1"}])");
    SampleConfigs configs;
    Fill(configs);
    EXPECT_EQ(configs.Main, (Tuning{1.5f, Mode::Fast}));
    EXPECT_EQ(configs.Unkeyed, (Tuning{2, Mode::Slow})) << "an empty key means the property's name";
    EXPECT_EQ(configs.Late, Tuning{}) << "a null member keeps the default";
    EXPECT_EQ(configs.Levels, (std::vector<Level>{{"b1"}, {"a1"}}))
        << "multi-config keys in first-stored order";
    // Reports follow declaration order, with Late last in spite of its priority of 5. The
    // multi-config property is reported once, under its prefix, with the arrays [{"id":"b1"}] and
    // [{"id":"a1"}] joined into one.
    EXPECT_EQ(router->sent, (std::vector<std::string>{R"(main {"delay":1.5,"mode":"Fast"})",
                                                      R"(level_ mc [{"id":"b1"},{"id":"a1"}])",
                                                      R"(Unkeyed {"delay":2})", R"(late {"mode":null})"}));
    // Plain cannot be filled here either, but that is logged at the Exception level and so does
    // not count.
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(ConfigTypeFillerTest, AKeyMissingFromThePrimaryComesFromTheSecondary) {
    secondary->Set("main", R"({"delay":3})");
    SampleConfigs configs;
    Fill(configs);
    EXPECT_EQ(configs.Main.delay, 3);
    const auto errors = log->Texts(LogLevel::Error);
    const std::string primaryError =
        "Exception while applying primary config values for key main, mc: False:\r\n";
    // The other properties are missing from the primary as well, so the count is taken over
    // messages that name main: one failed attempt, one message.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const std::string& e) { return e.starts_with(primaryError); }),
              1);
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& e) {
                               return e.find("Config of main wasn't found") != std::string::npos;
                           }),
              errors.end())
        << "the full error text follows the line break";
}

TEST_F(ConfigTypeFillerTest, AKeyMissingEverywhereKeepsTheConstructorValue) {
    SampleConfigs configs;
    // Differs from Tuning's own defaults, so a fill that reset the property to Tuning{} would be
    // noticed.
    configs.Main = Tuning{4, Mode::Off};
    Fill(configs);
    EXPECT_EQ(configs.Main, (Tuning{4, Mode::Off}));
    EXPECT_TRUE(log->Contains("Exception while applying primary config values for key main, mc: False:\r\n"));
    EXPECT_TRUE(
        log->Contains("Exception while applying secondary (!!!) config values for key main, mc: False:\r\n"));
    EXPECT_TRUE(ExceptionContains("No such key in ConfigFetcher: main. The property will be unassigned."));
    EXPECT_TRUE(ExceptionContains("Config of main wasn't found")) << "the cause is nested";
}

TEST_F(ConfigTypeFillerTest, AnUnparsableValueFallsBackAndOtherwiseLeavesThePropertyAlone) {
    primary->Set("main", R"(_meta:{"type":"every_time"}{"delay":1})");  // raw meta: only the cache strips it
    secondary->Set("main", R"({"delay":2})");
    primary->Set("late", R"({"delay":"soon"})");
    // Late fails in both sources for different reasons: "soon" is no number for delay, and
    // "Sideways" is not among the names listed for Mode.
    secondary->Set("late", R"({"mode":"Sideways"})");
    SampleConfigs configs;
    // Must survive both failed attempts, which shows that a value that cannot be parsed leaves
    // nothing half assigned.
    configs.Late.delay = 11;
    Fill(configs);
    EXPECT_EQ(configs.Main.delay, 2);
    EXPECT_EQ(configs.Late.delay, 11);
    EXPECT_TRUE(
        ExceptionContains("Failed to fill property with key \"late\". The property will be unassigned."));
    EXPECT_TRUE(
        log->Contains("Exception while applying secondary (!!!) config values for key late, mc: False:\r\n"));
}

TEST_F(ConfigTypeFillerTest, AFailedReportMakesTheSecondaryApplyAgain) {
    primary->Set("main", R"({"delay":1})");
    secondary->Set("main", R"({"delay":2})");
    // The report comes after the assignment, so its failure counts as a failure of the primary
    // although delay is already 1. The secondary then overwrites it with 2, and its own report
    // passes because failFor has been cleared.
    router->failFor = "main";
    SampleConfigs configs;
    Fill(configs);
    EXPECT_EQ(configs.Main.delay, 2);
    EXPECT_EQ(router->sent[0], R"(main {"delay":1})");
    EXPECT_EQ(router->sent[1], R"(main {"delay":2})");
}

TEST_F(ConfigTypeFillerTest, ThePrimaryAssignmentStaysWhenTheSecondaryFailsBeforeAssigning) {
    primary->Set("main", R"({"delay":1})");
    router->failFor = "main";
    SampleConfigs configs;
    Fill(configs);
    // Nothing is rolled back: the primary set 1 before its report failed, and the secondary has no
    // main key with which to replace it. The missing key is still logged although the property
    // holds a value.
    EXPECT_EQ(configs.Main.delay, 1);
    EXPECT_TRUE(ExceptionContains("No such key in ConfigFetcher: main."));
}

TEST_F(ConfigTypeFillerTest, PostProcessesByDescendingPriorityThenTellsTheObject) {
    // Neither source holds a value, so the post-processors run even for properties whose filling
    // failed. Plain has no post-processor and leaves no entry.
    SampleConfigs configs;
    Fill(configs);
    // Late has priority 5; the rest have the default 1 and keep declaration order. A failing post-processor
    // (Levels) and the plain property that could not be filled do not stop the others.
    EXPECT_EQ(configs.events, (std::vector<std::string>{"post Late", "post Main", "fail Levels",
                                                        "post Unkeyed", "PostProcess"}));
    EXPECT_TRUE(ExceptionContains("post-processing broke"));
}

TEST_F(ConfigTypeFillerTest, APlainPropertyCannotBeFilled) {
    // Both sources can answer for Plain, which leaves the kind of the property as the reason for
    // the failure.
    GiveBoth("Plain", "7");
    SampleConfigs configs;
    Fill(configs);
    EXPECT_EQ(configs.Plain, 42);
    EXPECT_TRUE(ExceptionContains("Property info is of unknown type"));
}

TEST_F(ConfigTypeFillerTest, ErrorsOfTheObjectsOwnPostProcessReachTheCaller) {
    SampleConfigs configs;
    configs.failPostProcess = true;
    // Unlike the error of a property's post-processor, which is only logged, an error from the
    // object's PostProcess leaves Fill.
    EXPECT_THROW(Fill(configs), std::runtime_error);
}

TEST_F(ConfigTypeFillerTest, InheritedPropertiesAreFilledToo) {
    // Main is declared in the base class and reaches the derived table through Inherit, while
    // Extra is the derived class's own entry.
    GiveBoth("main", R"({"delay":5})");
    GiveBoth("extra", R"({"mode":"Off"})");
    DerivedConfigs configs;
    Fill(configs);
    EXPECT_EQ(configs.Main.delay, 5);
    EXPECT_EQ(configs.Extra.mode, Mode::Off);
}

TEST(ConfigPropertyInfo, GivesTypedAccessToThePropertyValue) {
    SampleConfigs configs;
    configs.Main.delay = 3;
    const auto& properties = configs.ConfigDescriptor().Properties();
    // Guards the indexing below: the table keeps declaration order, so 0 is Main, 3 is Unkeyed and
    // 4 is Late.
    ASSERT_EQ(properties.size(), 5u);
    EXPECT_EQ(properties[0].ValueIn<Tuning>(configs), &configs.Main);
    // Asking for a type other than the property's own gives null rather than a reinterpreted
    // pointer.
    EXPECT_EQ(properties[0].ValueIn<int>(configs), nullptr);
    EXPECT_EQ(properties[3].Key(), "Unkeyed");
    EXPECT_EQ(properties[4].Descriptor().Priority, 5);
    EXPECT_EQ(properties[0].Descriptor().Priority, ConfigPropertyAttribute::DefaultPriority);
}

TEST(ConfigurableProvider, KeepsOneObjectPerRuntimeTypeInAddingOrder) {
    ConfigurableProvider provider;
    auto first = std::make_shared<SampleConfigs>();
    auto derived = std::make_shared<DerivedConfigs>();
    EXPECT_TRUE(provider.AddObjectToConfigure(first));
    EXPECT_TRUE(provider.AddObjectToConfigure(derived)) << "a derived class is another runtime type";
    // Refused because an object of exactly this type is already held; the first one stays in the
    // list.
    EXPECT_FALSE(provider.AddObjectToConfigure(std::make_shared<SampleConfigs>()));
    auto list = provider.Configurables();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], derived);
    // Empties only the returned copy; the provider still holds its two objects.
    list.clear();
    EXPECT_EQ(provider.Configurables().size(), 2u) << "a snapshot";
}
