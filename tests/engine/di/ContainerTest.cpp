/*
 * Checks a dependency injection container against a small set of demo types. The demo classes with
 * dependencies name them in a static Inject() that returns member pointers, and a test binds some
 * of the types to a fresh Container, resolves or instantiates one, then compares pointers, counts
 * factory runs or reads the error text. Creation is observed through counters captured by the
 * factories, and lifecycle order through the global journal, which has to point at a live vector
 * while the container runs and be reset afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "tests/support/TestSupport.h"

using engine::di::Container;
using engine::di::ExtraArgs;

namespace demo {

// Not owned. While it is null, Note drops its text, so lifecycle objects can be used without a
// log.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) {
    if (journal) journal->push_back(s);
}

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
class IReset {
public:
    virtual ~IReset() = default;
    virtual void Reset() = 0;
};

// The two base subobjects are distinct, so an IClock pointer and an IReset pointer to one Clock
// need a proper conversion before they can be compared. The default reading of 42 marks an
// untouched clock in the tests below.
class Clock : public IClock, public IReset {
public:
    using Interfaces = engine::di::TypeList<IClock, IReset>;
    int Now() const override { return now; }
    void Reset() override { now = 0; }
    int now = 42;
};

class Repo {
public:
    static auto Inject() { return engine::di::Members(&Repo::clock); }
    std::shared_ptr<IClock> clock;
};

// One member for each form of injection. Inject() lists them in the order in which they are
// filled, which decides the dependency that fails first: repo is reached before the "blue" clock.
class Service {
public:
    static auto Inject() {
        return engine::di::Members(&Service::repo, engine::di::Id(&Service::named, "blue"),
                                   &Service::lazyClock, engine::di::Optional(&Service::missing),
                                   &Service::all);
    }
    std::shared_ptr<Repo> repo;
    std::shared_ptr<IClock> named;
    engine::di::Lazy<IClock> lazyClock;
    // Stays null when IReset has no binding, because Inject() wraps it in Optional.
    std::shared_ptr<IReset> missing;
    std::vector<std::shared_ptr<IClock>> all;
};

class Needy {
public:
    static auto Inject() { return engine::di::Members(&Needy::service); }
    std::shared_ptr<Service> service;
};

// Writes the phase and its name to the journal, so the order of calls across several objects can
// be read from one list.
struct Lifecycled : engine::di::IInitializable, engine::di::ITickable, engine::di::IDisposable {
    explicit Lifecycled(std::string n = "?") : name(std::move(n)) {}
    void Initialize() override { Note("init " + name); }
    void Tick() override { Note("tick " + name); }
    void Dispose() override { Note("dispose " + name); }
    std::string name;
};
// A type of its own rather than another name for Lifecycled, so that it can be bound as a separate
// contract and built without arguments.
struct FirstLife : Lifecycled {
    FirstLife() : Lifecycled("first") {}
};
struct SecondLife : Lifecycled {
    SecondLife() : Lifecycled("second") {}
};

struct Level {
    int number = 0;
};
struct Animal {
    virtual ~Animal() = default;
    virtual std::string Name() const { return "animal"; }
};
struct Cat : Animal {
    std::string Name() const override { return "cat"; }
};

// Three members compete for Level arguments in the order Inject() gives: first, second, then the
// plain value. The two Optional ones keep their defaults, a zero Level and a null animal, when
// neither an argument nor a binding fits.
class Command {
public:
    static auto Inject() {
        return engine::di::Members(&Command::first, &Command::second, engine::di::Optional(&Command::level),
                                   engine::di::Optional(&Command::animal), &Command::clock);
    }
    std::shared_ptr<Level> first;
    std::shared_ptr<Level> second;
    Level level;
    std::shared_ptr<Animal> animal;
    std::shared_ptr<IClock> clock;
};

// A and B need one another. The forward declaration is enough for B, since a shared_ptr member
// accepts an incomplete type.
struct A;
struct B {
    static auto Inject() { return engine::di::Members(&B::a); }
    std::shared_ptr<A> a;
};
struct A {
    static auto Inject() { return engine::di::Members(&A::b); }
    std::shared_ptr<B> b;
};

}  // namespace demo

// C++ has no way to list a class's bases here, so this tells the container that a Cat may serve
// where an Animal is wanted. It has to come before the first use of BasesOf with Cat, or the
// general template would already be in place.
template <>
struct engine::di::BasesOf<demo::Cat> {
    using type = engine::di::TypeList<demo::Animal>;
};

TEST(Container, SingleIsSharedAcrossContractsAndTransientIsNew) {
    Container c;
    c.BindInterfacesAndSelfTo<demo::Clock>().AsSingle();
    c.Bind<demo::Repo>().AsTransient();
    auto clock = c.Resolve<demo::IClock>();
    auto reset = c.Resolve<demo::IReset>();
    auto self = c.Resolve<demo::Clock>();
    // The concrete pointer is converted to the interface first; equality then means one shared
    // object behind all three contracts.
    EXPECT_EQ(clock.get(), static_cast<demo::IClock*>(self.get()));
    EXPECT_EQ(reset.get(), static_cast<demo::IReset*>(self.get()));
    auto r1 = c.Resolve<demo::Repo>();
    auto r2 = c.Resolve<demo::Repo>();
    EXPECT_NE(r1, r2);
    // The two repos differ, yet both got the same clock: the scope belongs to the binding, not to
    // the object that asks for it.
    EXPECT_EQ(r1->clock, r2->clock);
}

TEST(Container, IdentifiersLazyOptionalAndAllMembers) {
    Container c;
    auto plain = std::make_shared<demo::Clock>();
    auto blue = std::make_shared<demo::Clock>();
    // Sets this clock apart from the plain one, which still reads 42.
    blue->now = 7;
    c.Bind<demo::IClock>().FromInstance(plain);
    c.Bind<demo::IClock>().FromInstance(blue).WithId("blue");
    c.Bind<demo::Repo>().AsSingle();
    c.Bind<demo::Service>().AsSingle();
    auto s = c.Resolve<demo::Service>();
    EXPECT_EQ(s->repo->clock.get(), plain.get());
    EXPECT_EQ(s->named->Now(), 7);
    // Both bound objects are Clocks and so implement IReset, but they were bound as IClock alone.
    // Lookup goes by the bound contract, not by what the instance could also be.
    EXPECT_EQ(s->missing, nullptr);
    ASSERT_EQ(s->all.size(), 1u);  // the "blue" binding has another identifier
    EXPECT_EQ(s->lazyClock->Now(), 42);
    EXPECT_EQ(s->lazyClock.Get().get(), plain.get());
}

TEST(Container, LazyHandleResolvesOnFirstUseOnly) {
    Container c;
    int created = 0;
    c.Bind<demo::IClock>()
        .FromMethod<demo::Clock>([&](Container&) {
            ++created;
            return std::make_shared<demo::Clock>();
        })
        .AsSingle();
    c.Bind<demo::Service>().AsSingle();
    c.Bind<demo::Repo>().AsSingle();
    c.Bind<demo::IClock>().FromInstance(std::make_shared<demo::Clock>()).WithId("blue");
    // Service's "all" member resolves every IClock binding at once, so use a fresh lazy handle instead.
    auto lazy = engine::di::MakeLazy<demo::IClock>(c);
    // Making the handle must not run the factory; the two calls through it then share one
    // creation.
    EXPECT_EQ(created, 0);
    lazy->Now();
    lazy->Now();
    EXPECT_EQ(created, 1);
}

// The message lists the chain from the innermost type outwards. Needy asks for Service, whose
// first member asks for Repo, whose clock has no binding.
TEST(Container, MissingBindingNamesTypeAndChain) {
    Container c;
    c.Bind<demo::Repo>().AsSingle();
    c.Bind<demo::Service>().AsSingle();
    c.Bind<demo::Needy>().AsSingle();
    try {
        c.Resolve<demo::Needy>();
        FAIL() << "expected a resolution failure";
    } catch (const engine::di::ResolutionException& e) {
        EXPECT_STREQ(
            e.what(),
            "Unable to resolve 'demo::IClock' while building demo::Repo <- demo::Service <- demo::Needy");
    }
}

// Building A needs B, which needs A again; without detection the resolution would never end.
TEST(Container, CircularDependencyIsReported) {
    Container c;
    c.Bind<demo::A>().AsSingle();
    c.Bind<demo::B>().AsSingle();
    EXPECT_THROW(c.Resolve<demo::A>(), engine::di::ResolutionException);
}

TEST(Container, ValidateReportsEveryMissingDependencyWithoutCreating) {
    Container c;
    int created = 0;
    // Repo and IClock are left unbound. Service fails directly as well as through Needy, which is
    // why the chains expected below differ in length.
    c.Bind<demo::Service>().AsSingle();
    c.Bind<demo::Needy>().AsSingle();
    c.Bind<demo::IReset>().FromMethod<demo::Clock>([&](Container&) {
        // Would count a run of the factory. IReset is bound, so validation has a real factory it
        // could call by mistake.
        ++created;
        return std::make_shared<demo::Clock>();
    });
    auto report = c.Validate();
    EXPECT_EQ(created, 0);
    ASSERT_FALSE(report.Ok());
    std::string all;
    for (auto& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find("Unable to resolve 'demo::Repo' while building demo::Service"), std::string::npos)
        << all;
    EXPECT_NE(
        all.find(
            "Unable to resolve 'demo::IClock' with id 'blue' while building demo::Service <- demo::Needy"),
        std::string::npos)
        << all;
}

TEST(Container, InitializeInBindingOrderTickAndDisposeInReverse) {
    std::vector<std::string> log;
    demo::journal = &log;
    {
        // The inner scope ends the container's life while the log and journal are still there,
        // because the dispose entries are written during its destruction.
        Container c;
        c.Bind<demo::FirstLife>().AsSingle();
        c.Bind<demo::SecondLife>().AsSingle();
        // Binding alone must not initialise anything; that waits for Complete().
        EXPECT_TRUE(log.empty());
        c.Complete();
        c.Tick();
    }
    demo::journal = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"init first", "init second", "tick first", "tick second",
                                             "dispose second", "dispose first"}));
}

TEST(Container, NonLazySingleCreatedAtCompletionLazyOneOnRequest) {
    Container c;
    int eager = 0, lazy = 0;
    c.Bind<demo::IClock>()
        .FromMethod<demo::Clock>([&](Container&) {
            ++eager;
            return std::make_shared<demo::Clock>();
        })
        .AsSingle()
        .NonLazy();
    c.Bind<demo::IReset>()
        .FromMethod<demo::Clock>([&](Container&) {
            ++lazy;
            return std::make_shared<demo::Clock>();
        })
        .AsSingle();
    c.Complete();
    EXPECT_EQ(eager, 1);
    EXPECT_EQ(lazy, 0);
    c.Resolve<demo::IReset>();
    c.Resolve<demo::IReset>();
    EXPECT_EQ(lazy, 1);
}

// Withdrawing has to undo the NonLazy request too, or Complete() would still run the factory.
TEST(Container, WithdrawnBindingCreatesNothing) {
    Container c;
    int created = 0;
    auto binder = c.Bind<demo::IClock>().FromMethod<demo::Clock>([&](Container&) {
        ++created;
        return std::make_shared<demo::Clock>();
    });
    binder.AsSingle().NonLazy();
    binder.Withdraw();
    c.Complete();
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(c.HasBinding<demo::IClock>());
}

TEST(Container, ExtraArgumentsMatchFirstUnusedOfEqualOrDerivedType) {
    Container c;
    c.Bind<demo::IClock>().To<demo::Clock>().AsSingle();
    ExtraArgs args;
    // Arguments are taken in the order added: Level 3 goes to first, Level 4 to second.
    args.AddValue(demo::Level{3});
    args.AddValue(demo::Level{4});
    args.Add(std::make_shared<demo::Cat>());
    // Command has no binding; Instantiate builds it from its Inject() list, and the clock comes
    // from the container.
    auto cmd = c.Instantiate<demo::Command>(&args);
    EXPECT_EQ(cmd->first->number, 3);
    EXPECT_EQ(cmd->second->number, 4);
    // Both Level arguments are used up, so the value member falls back to the container, which has no Level.
    EXPECT_EQ(cmd->level.number, 0);
    ASSERT_TRUE(cmd->animal);
    EXPECT_EQ(cmd->animal->Name(), "cat");
    EXPECT_EQ(cmd->clock->Now(), 42);
}

TEST(Container, ExtraArgumentsAreOfferedAgainToEachCreation) {
    Container c;
    c.Bind<demo::IClock>().To<demo::Clock>().AsSingle();
    c.Bind<demo::Level>().FromInstance(std::make_shared<demo::Level>(demo::Level{9}));
    ExtraArgs args;
    args.AddValue(demo::Level{5});
    for (int i = 0; i < 2; ++i) {
        // The same args object serves both rounds. Which arguments are used up is counted per
        // creation, so Level 5 reaches first again in the second round.
        auto cmd = c.Instantiate<demo::Command>(&args);
        EXPECT_EQ(cmd->first->number, 5);
        EXPECT_EQ(cmd->second->number, 9);  // from the container: the single argument was used up
        EXPECT_EQ(cmd->level.number, 9);
        EXPECT_EQ(cmd->animal, nullptr);
    }
}

TEST(Container, AmbiguousResolveFails) {
    Container c;
    c.Bind<demo::IClock>().To<demo::Clock>().AsSingle();
    // A second binding for the same contract is accepted here; the conflict shows when a single
    // object is asked for, while ResolveAll returns both.
    c.Bind<demo::IClock>().To<demo::Clock>().AsSingle();
    EXPECT_THROW(c.Resolve<demo::IClock>(), engine::di::ResolutionException);
    EXPECT_EQ(c.ResolveAll<demo::IClock>().size(), 2u);
}
