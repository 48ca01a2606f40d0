#pragma once
// The dependency-injection container: bindings keyed by contract type and optional identifier, created
// as single instances (lazy, or eager when the container completes), per request, from instances or
// from factories; member injection declared once per class (see Inject.h); extra arguments matched by
// type; lazy handles; initializable, ticked, late-ticked and disposable services. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/TypeName.h"
#include "engine/di/ExtraArgs.h"
#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/Registration.h"

namespace engine::di {

class Container;

/// A binding could not be resolved; the message names the type and the chain that asked for it.
class ResolutionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A binding was declared wrongly (e.g. contract not implemented, nothing to create from).
class BindingException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// One dependency of a class, as validation sees it.
struct Dependency {
    std::type_index type;
    std::string_view typeName;
    std::string_view id;
    MemberKind kind;
    bool optional;
};

/// Static facts about a concrete type: its name and its injected members.
struct TypeInfo {
    std::type_index type;
    std::string_view name;
    std::vector<Dependency> (*dependencies)();

    template <class T>
    static const TypeInfo& Of();
};

/// Everything validation found: one line per unresolvable dependency, with the chain that asked for it.
struct ValidationReport {
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

enum class Scope { Unset, Single, Transient, Instance };

namespace detail {

/// Small process-wide number per contract type, so typed lookups index an array instead of hashing.
size_t NextTypeNumber();
template <class T>
size_t TypeNumber() {
    static const size_t number = NextTypeNumber();
    return number;
}

struct ContractInfo {
    std::type_index type;
    size_t number;
    std::string_view name;
    /// Turns a pointer to the concrete object into a pointer to this contract (adjusted, type-erased).
    std::shared_ptr<void> (*fromConcrete)(std::shared_ptr<void>) = nullptr;
    /// The single instance seen as this contract, kept so repeated requests cost one reference count.
    std::shared_ptr<void> cached;
};

/// type_index hashing without hashing the type's name text: names of distinct types are distinct objects.
struct TypeIndexHash {
    size_t operator()(std::type_index t) const noexcept { return std::hash<const void*>{}(t.name()); }
};

/// One binding statement: its contracts, identifier, how to create the concrete object, and its cache.
struct Statement {
    std::vector<ContractInfo> contracts;
    std::string id;
    Scope scope = Scope::Unset;
    bool eager = false;
    bool withdrawn = false;
    int order = 0;
    const TypeInfo* concrete = nullptr;
    std::string_view concreteName;
    std::function<std::shared_ptr<void>(Container&)> create;
    std::shared_ptr<void> instance;
    IInitializable* (*asInitializable)(void*) = nullptr;
    ITickable* (*asTickable)(void*) = nullptr;
    ILateTickable* (*asLateTickable)(void*) = nullptr;
    IDisposable* (*asDisposable)(void*) = nullptr;
    bool initialized = false;
};

template <class T>
IInitializable* AsInitializable(void* p) {
    if constexpr (std::is_base_of_v<IInitializable, T>) return static_cast<T*>(p);
    return nullptr;
}
template <class T>
ITickable* AsTickable(void* p) {
    if constexpr (std::is_base_of_v<ITickable, T>) return static_cast<T*>(p);
    return nullptr;
}
template <class T>
ILateTickable* AsLateTickable(void* p) {
    if constexpr (std::is_base_of_v<ILateTickable, T>) return static_cast<T*>(p);
    return nullptr;
}
template <class T>
IDisposable* AsDisposable(void* p) {
    if constexpr (std::is_base_of_v<IDisposable, T>) return static_cast<T*>(p);
    return nullptr;
}

template <class T>
constexpr bool HasLifecycle = std::is_base_of_v<IInitializable, T> || std::is_base_of_v<ITickable, T> ||
                              std::is_base_of_v<ILateTickable, T> || std::is_base_of_v<IDisposable, T>;

}  // namespace detail

/// Fluent declaration of one binding statement, returned by Container::Bind and friends.
template <class... Contracts>
class Binder {
public:
    Binder(Container& container, std::shared_ptr<detail::Statement> statement)
        : container(container), statement(std::move(statement)) {}

    /// The concrete type created for the contracts (default: the single contract itself).
    template <class TConcrete>
    Binder& To();
    /// Binds a ready object (scope Instance; the container keeps a reference).
    template <class TConcrete>
    Binder& FromInstance(std::shared_ptr<TConcrete> instance);
    /// Creates the object with `factory` (called with the container); scope chosen by AsSingle/AsTransient.
    template <class TConcrete>
    Binder& FromMethod(std::function<std::shared_ptr<TConcrete>(Container&)> factory);
    Binder& WithId(std::string_view id) {
        statement->id = id;
        return *this;
    }
    /// One cached instance for every request of this statement's contracts.
    Binder& AsSingle() {
        statement->scope = Scope::Single;
        return *this;
    }
    /// A new instance for every request.
    Binder& AsTransient() {
        statement->scope = Scope::Transient;
        return *this;
    }
    /// Creates the single instance when the container completes instead of on first request.
    Binder& NonLazy() {
        statement->eager = true;
        return *this;
    }
    /// Takes the statement back before the container completes: it creates nothing and resolves nothing.
    void Withdraw() { statement->withdrawn = true; }
    /// A handle that can withdraw the statement later.
    Registration Handle() const { return Registration(statement); }

    const std::shared_ptr<detail::Statement>& Statement() const { return statement; }
    Container& GetContainer() const { return container; }

private:
    template <class TConcrete>
    void SetConcrete();

    Container& container;
    std::shared_ptr<detail::Statement> statement;
};

class Container {
public:
    Container() = default;
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    /// Declares a binding statement for one or more contracts.
    template <class... Contracts>
    Binder<Contracts...> Bind();
    /// Binds every type in T::Interfaces to T.
    template <class T>
    auto BindInterfacesTo();
    /// Binds every type in T::Interfaces, and T itself, to T (one shared statement).
    template <class T>
    auto BindInterfacesAndSelfTo();
    /// Shortcut: Bind<T>().FromInstance(instance).
    template <class T>
    void BindInstance(std::shared_ptr<T> instance, std::string_view id = {}) {
        Bind<T>().FromInstance(std::move(instance)).WithId(id);
    }

    /// The one binding of T (with `id`). Throws ResolutionException when none or several exist.
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view id = {});
    /// Like Resolve, but nullptr when T is not bound.
    template <class T>
    std::shared_ptr<T> TryResolve(std::string_view id = {});
    /// Every binding of T with `id`, in binding order.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {});
    template <class T>
    bool HasBinding(std::string_view id = {}) const {
        return CountBindings(typeid(T), id) > 0;
    }

    /// Creates a new T (default-constructed) and fills its injected members; `args` are offered first.
    template <class T>
    std::shared_ptr<T> Instantiate(const ExtraArgs* args = nullptr);
    /// Fills the injected members of an existing object; `args` are offered first.
    template <class T>
    void Inject(T& object, const ExtraArgs* args = nullptr);

    /// Creates the eager bindings in binding order, then initializes the initializable services in
    /// binding order. Call once.
    void Complete();
    bool IsCompleted() const { return completed; }
    /// Ticks every tickable single service, in binding order.
    void Tick();
    void LateTick();
    /// Disposes every created disposable service in reverse binding order; called by the destructor too.
    void Dispose();

    /// Adds a check that runs in Validate() (command sequences use it to check their commands).
    void AddValidator(std::function<void(Container&, ValidationReport&)> validator) {
        validators.push_back(std::move(validator));
    }
    /// Walks every binding's dependencies (and every added check) without creating anything.
    ValidationReport Validate();
    /// Checks one type's dependencies as if created with `args`; appends errors naming `chain`.
    void ValidateType(const TypeInfo& type, const ExtraArgs* args, const std::string& chain,
                      ValidationReport& report);

    // Implementation interface of Binder / Lazy.
    std::shared_ptr<detail::Statement> NewStatement(std::vector<detail::ContractInfo> contracts);
    std::shared_ptr<void> ResolveKey(std::type_index type, std::string_view typeName, std::string_view id,
                                     bool optional);
    /// ResolveKey for a statically known type: `number` is detail::TypeNumber<T>().
    std::shared_ptr<void> ResolveNumber(size_t number, std::type_index type, std::string_view typeName,
                                        std::string_view id, bool optional);
    std::vector<std::shared_ptr<void>> ResolveAllKey(std::type_index type, std::string_view id);

private:
    template <class T, class C, class M>
    void InjectMember(T& object, const MemberDecl<C, M>& decl, ArgMatcher& matcher);
    std::shared_ptr<void> Provide(detail::Statement& statement, detail::ContractInfo& contract);
    std::vector<std::pair<detail::Statement*, const detail::ContractInfo*>> Find(std::type_index type,
                                                                                 std::string_view id) const;
    /// The only matching binding, nullptr when none; `count` receives how many match.
    std::pair<detail::Statement*, detail::ContractInfo*> FindOne(std::type_index type, std::string_view id,
                                                                 size_t& count) const;
    size_t CountBindings(std::type_index type, std::string_view id) const;
    std::string Chain() const;
    void Enter(std::string_view name);
    void Leave();

    std::vector<std::shared_ptr<detail::Statement>> statements;
    std::unordered_map<std::type_index, std::vector<std::pair<detail::Statement*, size_t>>,
                       detail::TypeIndexHash>
        index;
    std::vector<std::vector<std::pair<detail::Statement*, size_t>>> byNumber;
    std::vector<std::string_view> resolving;
    std::vector<std::function<void(Container&, ValidationReport&)>> validators;
    bool completed = false;
    bool disposed = false;
};

// ---- implementation -------------------------------------------------------------------------------

namespace detail {

// Member pointer type helper: MemberDecl<C, M>::member is `M C::*`.
template <class Decl>
struct DeclMember;
template <class C, class M>
struct DeclMember<MemberDecl<C, M>> {
    using type = M;
};

template <class M>
Dependency DependencyOf(std::string_view id, bool optional) {
    using Traits = MemberTraits<M>;
    using Target = typename Traits::Target;
    return Dependency{typeid(Target), TypeName<Target>(), id, Traits::kind,
                      optional || Traits::kind == MemberKind::All};
}

template <class T>
std::vector<Dependency> DependenciesOf() {
    std::vector<Dependency> out;
    if constexpr (HasInject<T>) {
        std::apply(
            [&](const auto&... decl) {
                (out.push_back(DependencyOf<typename DeclMember<std::remove_cvref_t<decltype(decl)>>::type>(
                     decl.id, decl.optional)),
                 ...);
            },
            T::Inject());
    }
    return out;
}

}  // namespace detail

/// A lazy handle on the binding of T under `id` in `container`.
template <class T>
Lazy<T> MakeLazy(Container& container, std::string_view id = {}) {
    return Lazy<T>(&container, id, [](Container& c, std::string_view key) { return c.Resolve<T>(key); });
}

template <class T>
const TypeInfo& TypeInfo::Of() {
    static const TypeInfo info{typeid(T), TypeName<T>(), &detail::DependenciesOf<T>};
    return info;
}

template <class... Contracts>
template <class TConcrete>
void Binder<Contracts...>::SetConcrete() {
    static_assert((std::is_base_of_v<Contracts, TConcrete> && ...),
                  "the concrete type must implement every contract of the binding");
    auto& s = *statement;
    s.concrete = &TypeInfo::Of<TConcrete>();
    s.concreteName = TypeName<TConcrete>();
    s.asInitializable = &detail::AsInitializable<TConcrete>;
    s.asTickable = &detail::AsTickable<TConcrete>;
    s.asLateTickable = &detail::AsLateTickable<TConcrete>;
    s.asDisposable = &detail::AsDisposable<TConcrete>;
    if (detail::HasLifecycle<TConcrete>) s.eager = true;
    size_t i = 0;
    ((s.contracts[i++].fromConcrete =
          +[](std::shared_ptr<void> p) {
              return std::static_pointer_cast<void>(
                  std::static_pointer_cast<Contracts>(std::static_pointer_cast<TConcrete>(std::move(p))));
          }),
     ...);
}

template <class... Contracts>
template <class TConcrete>
Binder<Contracts...>& Binder<Contracts...>::To() {
    SetConcrete<TConcrete>();
    statement->create = [](Container& c) {
        return std::static_pointer_cast<void>(c.Instantiate<TConcrete>());
    };
    return *this;
}

template <class... Contracts>
template <class TConcrete>
Binder<Contracts...>& Binder<Contracts...>::FromInstance(std::shared_ptr<TConcrete> instance) {
    if (!instance)
        throw BindingException(std::string("FromInstance of '") + std::string(TypeName<TConcrete>()) +
                               "' with no object");
    SetConcrete<TConcrete>();
    statement->scope = Scope::Instance;
    statement->instance = std::static_pointer_cast<void>(instance);
    statement->create = nullptr;
    return *this;
}

template <class... Contracts>
template <class TConcrete>
Binder<Contracts...>& Binder<Contracts...>::FromMethod(
    std::function<std::shared_ptr<TConcrete>(Container&)> factory) {
    SetConcrete<TConcrete>();
    statement->create = [factory = std::move(factory)](Container& c) {
        return std::static_pointer_cast<void>(factory(c));
    };
    return *this;
}

template <class... Contracts>
Binder<Contracts...> Container::Bind() {
    std::vector<detail::ContractInfo> contracts{detail::ContractInfo{
        typeid(Contracts), detail::TypeNumber<Contracts>(), TypeName<Contracts>(), {}, {}}...};
    Binder<Contracts...> binder(*this, NewStatement(std::move(contracts)));
    if constexpr (sizeof...(Contracts) == 1) {
        using Only = std::tuple_element_t<0, std::tuple<Contracts...>>;
        if constexpr (std::is_class_v<Only> && !std::is_abstract_v<Only> &&
                      std::is_default_constructible_v<Only>)
            binder.template To<Only>();
    }
    return binder;
}

namespace detail {
template <class T, class... I>
auto BindList(Container& c, TypeList<I...>) {
    return c.Bind<I...>().template To<T>();
}
template <class T, class... I>
auto BindListAndSelf(Container& c, TypeList<I...>) {
    return c.Bind<I..., T>().template To<T>();
}
}  // namespace detail

template <class T>
auto Container::BindInterfacesTo() {
    static_assert(HasInterfaces<T>,
                  "BindInterfacesTo needs `using Interfaces = engine::di::TypeList<...>` in T");
    return detail::BindList<T>(*this, typename T::Interfaces{});
}

template <class T>
auto Container::BindInterfacesAndSelfTo() {
    if constexpr (HasInterfaces<T>) {
        return detail::BindListAndSelf<T>(*this, typename T::Interfaces{});
    } else {
        return Bind<T>().template To<T>();
    }
}

template <class T>
std::shared_ptr<T> Container::Resolve(std::string_view id) {
    return std::static_pointer_cast<T>(
        ResolveNumber(detail::TypeNumber<T>(), typeid(T), TypeName<T>(), id, false));
}

template <class T>
std::shared_ptr<T> Container::TryResolve(std::string_view id) {
    return std::static_pointer_cast<T>(
        ResolveNumber(detail::TypeNumber<T>(), typeid(T), TypeName<T>(), id, true));
}

template <class T>
std::vector<std::shared_ptr<T>> Container::ResolveAll(std::string_view id) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : ResolveAllKey(typeid(T), id)) out.push_back(std::static_pointer_cast<T>(p));
    return out;
}

template <class T>
std::shared_ptr<T> Container::Instantiate(const ExtraArgs* args) {
    static_assert(
        std::is_default_constructible_v<T>,
        "the container creates objects with their default constructor; declare dependencies in Inject()");
    Enter(TypeName<T>());
    struct Guard {
        Container* c;
        ~Guard() { c->Leave(); }
    } guard{this};
    auto object = std::make_shared<T>();
    Inject(*object, args);
    return object;
}

template <class T>
void Container::Inject(T& object, const ExtraArgs* args) {
    if constexpr (HasInject<T>) {
        ArgMatcher matcher(args);
        std::apply([&](const auto&... decl) { (InjectMember(object, decl, matcher), ...); }, T::Inject());
    } else {
        (void)object;
        (void)args;
    }
}

template <class T, class C, class M>
void Container::InjectMember(T& object, const MemberDecl<C, M>& decl, ArgMatcher& matcher) {
    static_assert(std::is_base_of_v<C, T>, "an injected member belongs to the class or one of its bases");
    using Traits = MemberTraits<M>;
    using Target = typename Traits::Target;
    auto& slot = object.*(decl.member);
    if constexpr (Traits::kind == MemberKind::Required) {
        if (auto arg = matcher.Take(typeid(Target))) {
            slot = std::static_pointer_cast<Target>(arg);
            return;
        }
        slot = std::static_pointer_cast<Target>(ResolveNumber(detail::TypeNumber<Target>(), typeid(Target),
                                                              TypeName<Target>(), decl.id, decl.optional));
    } else if constexpr (Traits::kind == MemberKind::Lazy) {
        slot = MakeLazy<Target>(*this, decl.id);
    } else if constexpr (Traits::kind == MemberKind::All) {
        slot = ResolveAll<Target>(decl.id);
    } else {
        if (auto arg = matcher.Take(typeid(Target))) {
            slot = *std::static_pointer_cast<Target>(arg);
            return;
        }
        auto bound = ResolveKey(typeid(Target), TypeName<Target>(), decl.id, decl.optional);
        if (bound) slot = *std::static_pointer_cast<Target>(bound);
    }
}

}  // namespace engine::di
