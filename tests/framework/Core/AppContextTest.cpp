/*
 * Checks how AppContext selects, orders, verifies and installs modules, and how their initializers
 * run afterwards. Tests register configurable TestModule factories under library names, let a
 * context work on a container, and then compare the active names, the captured log and a shared
 * journal in which modules note their steps. The last test goes further: it binds
 * StartModulesCommand to a signal and fires it, so that the initializers gathered during
 * installation are run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/UnhandledErrors.h"
#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Core/AppContext.h"
#include "framework/Core/ModuleInstaller.h"
#include "framework/Core/StartModulesCommand.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using engine::LogLevel;

namespace mods {

// Global because the modules are created inside registry factories and the tests hold no pointer
// to them. It outlives a single test, so the fixture clears it in SetUp.
std::vector<std::string> journal;

struct Marker {
    std::string by;
};

/// A configurable module: name, priority, filters, checks, initializer, and whether it throws.
class TestModule : public ModuleInstaller {
public:
    // An aggregate, so tests name just the settings they need. Designated initializers must follow
    // the order of declaration, which matters when members are moved or added.
    struct Desc {
        std::string name;
        // The type is qualified because the member function Priority() of the enclosing class
        // hides the name. In front of :: the lookup ignores functions, so the default value needs
        // no qualifier.
        corvela::Priority priority = Priority::Simple;
        BuildType build = BuildType::Any;
        PlatformType platform = PlatformType::Any;
        std::vector<std::string> errors;
        bool throwsOnInstall = false;
        bool hasInitializer = false;
        bool initializerThrows = false;
    };
    explicit TestModule(Desc d) : desc(std::move(d)) {}
    std::string Name() const override { return desc.name; }
    corvela::Priority Priority() const override { return desc.priority; }
    BuildType SupportedBuildType() const override { return desc.build; }
    PlatformType SupportedPlatformType() const override { return desc.platform; }
    void InstallBindings() override {
        // The binding comes before the possible throw and the journal entry after it. A failing
        // module thus leaves its Marker in the container but no install line, and the test of a
        // throwing installer relies on both.
        Container->BindInstance(std::make_shared<Marker>(Marker{desc.name}), desc.name);
        if (desc.throwsOnInstall) throw std::runtime_error("cannot bind " + desc.name);
        journal.push_back("install " + desc.name);
    }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override {
        // A null result stands for a module without an initializer; such a module is not counted
        // in the holder's list.
        if (!desc.hasInitializer) return nullptr;
        // Copies the name and the flag rather than pointing back to the module, so it does not
        // depend on the module's lifetime.
        struct Init : IModuleInitializer {
            std::string name;
            bool fails;
            void Prepare() override {
                // Written before the throw, so the journal shows that a failing initializer was
                // reached.
                journal.push_back("prepare " + name);
                if (fails) throw std::runtime_error("prepare failed in " + name);
            }
        };
        auto init = std::make_shared<Init>();
        init->name = desc.name;
        init->fails = desc.initializerThrows;
        return init;
    }

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override {
        // A result without an error always comes first, even for a broken module, so the tests
        // also prove that such results produce no log line.
        std::vector<ModuleVerificationResult> out{ModuleVerificationResult::NoErrors()};
        for (auto& e : desc.errors) out.push_back(ModuleVerificationResult::HasError(e));
        return out;
    }

private:
    Desc desc;
};

struct Boot {};

}  // namespace mods

class AppContextTest : public ::testing::Test {
protected:
    void SetUp() override { mods::journal.clear(); }
    void Add(const std::string& library, mods::TestModule::Desc desc) {
        // The lambda holds its own copy of desc and makes a new module on each call, so one
        // registry can serve several contexts, as the filter test needs.
        registry.RegisterFactory(library, desc.name,
                                 [desc] { return std::make_unique<mods::TestModule>(desc); });
    }
    std::vector<std::string> ActiveNames(const AppContext& ctx) {
        std::vector<std::string> out;
        for (auto* m : ctx.ActiveModules()) out.push_back(m->Name());
        return out;
    }

    testing_support::LogCapture log;
    ModuleRegistry registry;
    engine::di::Container container;
};

TEST_F(AppContextTest, OrdersByPriorityStablyAndLogsTheActiveModules) {
    Add("Corvela.A", {.name = "A", .priority = Priority::Simple});
    Add("Corvela.B", {.name = "B", .priority = Priority::High});
    Add("Game.C", {.name = "C", .priority = Priority::Simple});
    Add("Orvane.D", {.name = "D", .priority = Priority::Highest});
    Add("Game.E", {.name = "E", .priority = Priority::Low});
    Add("Vendor.F", {.name = "F", .priority = Priority::Highest});  // not one of our libraries
    AppContext ctx(container, registry, BuildType::Debug, PlatformType::Editor);
    ctx.InstallBindings();
    // A and C have equal priority and keep their registration order. F would come first with D by
    // priority, but its library name starts with Vendor, so it is missing altogether.
    EXPECT_EQ(ActiveNames(ctx), (std::vector<std::string>{"D", "B", "A", "C", "E"}));
    EXPECT_TRUE(
        log->Has(LogLevel::Info, "<color=green>Active modules ordered by priority: D, B, A, C, E</color>"));
    EXPECT_EQ(mods::journal,
              (std::vector<std::string>{"install D", "install B", "install A", "install C", "install E"}));
    // No test module binds a SignalBus, so the binding must come from the context itself.
    EXPECT_TRUE(container.HasBinding<engine::SignalBus>());
}

TEST_F(AppContextTest, BuildAndPlatformFilters) {
    struct Case {
        BuildType build;
        PlatformType platform;
        std::vector<std::string> active;
    };
    // A module left at Any passes every filter. Mobile matches both Android and IOS but not
    // Editor, so MobileOnly shows up in the last two rows, and DebugOnly drops out of both Release
    // rows.
    const std::vector<Case> cases = {
        {BuildType::Debug, PlatformType::Editor, {"All", "DebugOnly"}},
        {BuildType::Release, PlatformType::Editor, {"All"}},
        {BuildType::Release, PlatformType::Android, {"All", "MobileOnly"}},
        {BuildType::Debug, PlatformType::IOS, {"All", "DebugOnly", "MobileOnly"}},
    };
    Add("Corvela.All", {.name = "All"});
    Add("Corvela.DebugOnly", {.name = "DebugOnly", .build = BuildType::Debug});
    Add("Corvela.MobileOnly", {.name = "MobileOnly", .platform = PlatformType::Mobile});
    for (const auto& c : cases) {
        engine::di::Container fresh;
        AppContext ctx(fresh, registry, c.build, c.platform);
        // Selection alone is enough here; nothing is installed, so the journal plays no part.
        ctx.FindModules();
        EXPECT_EQ(ActiveNames(ctx), c.active) << ToString(c.build) << "/" << ToString(c.platform);
    }
}

TEST_F(AppContextTest, VerificationLogsOneHeaderAndOneLinePerErrorAndStillInstalls) {
    Add("Corvela.Ok", {.name = "Ok"});
    Add("Corvela.Bad", {.name = "Bad", .errors = {"first problem", "second problem"}});
    AppContext ctx(container, registry, BuildType::Debug, PlatformType::Editor);
    ctx.InstallBindings();
    // Comparing the whole list shows that the header is the only record at error level and appears
    // once, although there are two problems. The problems themselves are logged as Info.
    EXPECT_EQ(log->Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "<color=red>Some modules wasn't set up correctly, fix following errors:</color>"}));
    EXPECT_TRUE(log->Has(LogLevel::Info, "<color=red>first problem</color>"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "<color=red>second problem</color>"));
    EXPECT_EQ(mods::journal, (std::vector<std::string>{"install Ok", "install Bad"}));
}

TEST_F(AppContextTest, CleanModulesWriteNoVerificationLog) {
    Add("Corvela.Ok", {.name = "Ok"});
    AppContext ctx(container, registry, BuildType::Debug, PlatformType::Editor);
    ctx.InstallBindings();
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
    EXPECT_EQ(log->Records().size(), 1u);  // only the active-modules line
}

TEST_F(AppContextTest, ThrowingInstallerIsLoggedAndTheOthersStillInstall) {
    Add("Corvela.A", {.name = "A"});
    Add("Corvela.Broken", {.name = "Broken", .throwsOnInstall = true});
    Add("Corvela.C", {.name = "C"});
    AppContext ctx(container, registry, BuildType::Debug, PlatformType::Editor);
    ctx.InstallBindings();
    EXPECT_EQ(mods::journal, (std::vector<std::string>{"install A", "install C"}));
    auto errors = log->Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // A search from the back limited to position 0 yields 0 only if the message starts with this
    // text, so whatever follows the exception text is left open.
    EXPECT_EQ(
        errors[0].rfind(
            "Error installing Broken module. Exception details:\r\nstd::runtime_error: cannot bind Broken",
            0),
        0u)
        << errors[0];
    // What the failed module bound before it threw stays bound.
    EXPECT_EQ(container.Resolve<mods::Marker>("Broken")->by, "Broken");
}

TEST_F(AppContextTest, InitializersRunInModuleOrderAndAFailingOneAbortsTheSequence) {
    // Registered out of order on purpose. By priority the sequence is Early, NoInit, Fails, Late,
    // and three of the four have an initializer.
    Add("Corvela.Late", {.name = "Late", .priority = Priority::Low, .hasInitializer = true});
    Add("Corvela.NoInit", {.name = "NoInit"});
    Add("Corvela.Fails", {.name = "Fails", .hasInitializer = true, .initializerThrows = true});
    Add("Corvela.Early", {.name = "Early", .priority = Priority::High, .hasInitializer = true});
    AppContext ctx(container, registry, BuildType::Debug, PlatformType::Editor);
    ctx.InstallBindings();
    EXPECT_EQ(container.Resolve<ContextInstallersHolder>()->ModuleInitializers().size(), 3u);

    // Second command in the chain; it would add "after" to the journal if the chain went on past
    // the failed start command.
    struct After : corvela::Command {
        engine::Task<> Execute() override {
            mods::journal.push_back("after");
            co_return;
        }
    };
    // A handler that does nothing takes over while the signal is fired, because a module is meant
    // to fail. SetHandler returns the former one, which is put back right after Fire so that later
    // tests are not affected.
    auto previous = engine::UnhandledErrors::SetHandler([](std::exception_ptr) {});
    BindSignalToCommand<mods::Boot>(container).To<StartModulesCommand>().To<After>();
    container.Resolve<engine::SignalBus>()->DeclareSignal<mods::Boot>();
    container.Complete();
    // Drops the install lines, leaving only what the signal causes.
    mods::journal.clear();
    container.Resolve<engine::SignalBus>()->Fire<mods::Boot>();
    engine::UnhandledErrors::SetHandler(previous);
    // The sequence stops at the failure: neither Late nor the After command leaves an entry.
    // Nothing is awaited after Fire, so the commands must have run by the time it returns.
    EXPECT_EQ(mods::journal, (std::vector<std::string>{"prepare Early", "prepare Fails"}));
    auto errors = log->Texts(LogLevel::Error);
    // The two texts below are read by index, so the test stops here if they are missing; further
    // error records may follow them.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "<color=red>Error occured while starting game modules :( See the next error log for details</color>");
    EXPECT_EQ(
        errors[1],
        "Error occurred while processing command for signal: mods::Boot. See next log for more details");
}
