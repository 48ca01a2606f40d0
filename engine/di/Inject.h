#pragma once
// How a class declares what it needs from the container: one static function per class listing its
// injected members, e.g.
//
//   class LevelProvider : public ILevelProvider {
//   public:
//       static auto Inject() { return engine::di::Members(&LevelProvider::saveables,
//                                                         engine::di::Id(&LevelProvider::config, "main")); }
//   private:
//       std::shared_ptr<ISaveablesRegistry> saveables;
//       std::shared_ptr<LevelConfig> config;
//   };
//
// Supported member types: std::shared_ptr<T> (required), Optional(member) (left empty when unbound),
// Lazy<T> (looked up on first use), std::vector<std::shared_ptr<T>> (every binding of T, in binding order)
// and plain values T (copied from an extra argument or from the bound instance).
// A class whose interfaces should be bound by BindInterfacesTo declares
//   using Interfaces = engine::di::TypeList<IFoo, IBar>;
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine::di {

template <class... T>
struct TypeList {};

template <class T>
class Lazy;

enum class MemberKind { Required, Optional, Lazy, All, Value };

/// One injected member: pointer to member, identifier, and whether it may stay empty.
template <class C, class M>
struct MemberDecl {
    M C::*member;
    std::string_view id;
    bool optional = false;
};

template <class C, class M>
constexpr MemberDecl<C, M> Id(M C::*member, std::string_view id) {
    return {member, id, false};
}

template <class C, class M>
constexpr MemberDecl<C, M> Optional(M C::*member, std::string_view id = {}) {
    return {member, id, true};
}

namespace detail {
template <class C, class M>
constexpr MemberDecl<C, M> ToDecl(M C::*member) {
    return {member, {}, false};
}
template <class C, class M>
constexpr MemberDecl<C, M> ToDecl(MemberDecl<C, M> decl) {
    return decl;
}
}  // namespace detail

/// Lists a class's injected members (pointers to members, or Id(...)/Optional(...) wrappers).
template <class... A>
constexpr auto Members(A... members) {
    return std::make_tuple(detail::ToDecl(members)...);
}

template <class T>
concept HasInject = requires {
    T::Inject();
};

template <class T>
concept HasInterfaces = requires {
    typename T::Interfaces;
};

/// Specialise to let an extra argument of type T also match members of T's base types
/// (run-time "equals or derives from" matching): template<> struct BasesOf<D> { using type = TypeList<B>; };
template <class T>
struct BasesOf {
    using type = TypeList<>;
};

template <class M>
struct MemberTraits {
    static constexpr MemberKind kind = MemberKind::Value;
    using Target = M;
};
template <class T>
struct MemberTraits<std::shared_ptr<T>> {
    static constexpr MemberKind kind = MemberKind::Required;
    using Target = T;
};
template <class T>
struct MemberTraits<Lazy<T>> {
    static constexpr MemberKind kind = MemberKind::Lazy;
    using Target = T;
};
template <class T>
struct MemberTraits<std::vector<std::shared_ptr<T>>> {
    static constexpr MemberKind kind = MemberKind::All;
    using Target = T;
};

}  // namespace engine::di
