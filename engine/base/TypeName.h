#pragma once
// Full type names as the system's logs spell them: "namespace::Type", templates included
// ("corvela::SignalWrapper<game::GameSceneLoaded>").
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    // GCC: "... RawTypeName() [with T = ns::Type; std::string_view = ...]"
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
// A variable, so the name is computed by the compiler and not at every call.
template <class T>
inline constexpr std::string_view typeNameValue = RawTypeName<T>();
}  // namespace detail

/// Compile-time full name of T.
template <class T>
constexpr std::string_view TypeName() {
    return detail::typeNameValue<T>;
}

/// Demangled name of a run-time type.
std::string Demangle(const std::type_info& type);

}  // namespace engine
