#pragma once
// How config record types describe themselves to the config parser. A record type R declares, in its own
// namespace (found by argument-dependent lookup):
//
//   constexpr auto JsonFieldsOf(std::type_identity<R>) { return std::tuple{JsonField{"Name", &R::Name}, ...};
//   }
//
// an enumeration E readable by name declares
//
//   constexpr auto JsonEnumNamesOf(std::type_identity<E>) { return std::array{JsonEnumName{E::A, "A"}, ...};
//   }
//
// and a base B whose `std::shared_ptr<B>` members may hold derived types chosen by a "$type" member declares
//
//   constexpr auto JsonSubtypesOf(std::type_identity<B>) { return std::tuple<std::type_identity<D1>, ...>{};
//   }
//
// Fields of a base record are listed again (or `std::tuple_cat`-ed) in the derived record's table.
#include <string_view>

namespace corvela {

/// One JSON member of a record: the member name as written in JSON and the C++ member it fills.
template <class C, class M>
struct JsonField {
    std::string_view name;
    M C::*member;
};
template <class C, class M>
JsonField(std::string_view, M C::*) -> JsonField<C, M>;

/// One enumerator and the name it is written with.
template <class E>
struct JsonEnumName {
    E value;
    std::string_view name;
};
template <class E>
JsonEnumName(E, std::string_view) -> JsonEnumName<E>;

}  // namespace corvela
