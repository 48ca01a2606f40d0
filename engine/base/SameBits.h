#pragma once
// Bit-for-bit equality of plain values such as vectors and quaternions: a setter that skips a write of
// exactly what it holds changes nothing, while -0 and +0 (and NaNs) still count as different values.
#include <cstring>
#include <type_traits>

namespace engine {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>, "SameBits compares object representations");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
