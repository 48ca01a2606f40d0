#pragma once
// A quantity of money: a double with a compact text form for large values ("1.23M"). Value type.
#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace corvela {

/// An amount of some currency. Comparison and equality treat not-a-number as equal to itself and below
/// every other value; `<=` and `>=` compare the doubles as they are.
class Amount {
public:
    /// The suffix of each thousand-step of the text form; index 0 is never printed.
    static constexpr std::array<std::string_view, 16> Postfixes{
        "", "k", "M", "B", "T", "P", "E", "Z", "Y", "Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg"};

    constexpr Amount() = default;
    constexpr Amount(int value) : value(value) {}
    constexpr Amount(double value) : value(value) {}
    constexpr operator double() const { return value; }

    /// The quantity.
    constexpr double Value() const { return value; }

    /// -1, 0 or 1; not-a-number sorts below everything and equals itself.
    int CompareTo(Amount other) const;
    /// As CompareTo(Amount) for an Amount; 1 for an empty value. Throws std::invalid_argument "Object must be
    /// of type Amount" for anything else.
    int CompareTo(const std::any& other) const;
    /// Exact equality of the doubles; not-a-number equals itself.
    bool Equals(Amount other) const;
    /// False for an empty value and for anything that is not an Amount.
    bool Equals(const std::any& other) const;
    /// Equal amounts hash alike (0 and -0, every not-a-number).
    std::size_t HashCode() const;

    /// Below 1000 the whole part ("999"); else two decimals and the suffix of its thousand-steps ("1.23M");
    /// "Infinity" past the last suffix.
    std::string ToString() const;

    friend Amount operator+(Amount a, Amount b) { return Amount(a.value + b.value); }
    friend Amount operator-(Amount a, Amount b) { return Amount(a.value - b.value); }
    friend bool operator<=(Amount a, Amount b) { return a.value <= b.value; }
    friend bool operator>=(Amount a, Amount b) { return a.value >= b.value; }
    friend bool operator==(Amount a, Amount b) { return a.Equals(b); }

    // Mixed with plain numbers the amount's own operators win over the built-in ones on the double.
    template <class N>
    requires std::is_arithmetic_v<N>
    friend Amount operator+(Amount a, N b) { return a + Amount(static_cast<double>(b)); }
    template <class N>
    requires std::is_arithmetic_v<N>
    friend Amount operator+(N a, Amount b) { return Amount(static_cast<double>(a)) + b; }
    template <class N>
    requires std::is_arithmetic_v<N>
    friend Amount operator-(Amount a, N b) { return a - Amount(static_cast<double>(b)); }
    template <class N>
    requires std::is_arithmetic_v<N>
    friend Amount operator-(N a, Amount b) { return Amount(static_cast<double>(a)) - b; }
    template <class N>
    requires std::is_arithmetic_v<N>
    friend bool operator<=(Amount a, N b) { return a <= Amount(static_cast<double>(b)); }
    template <class N>
    requires std::is_arithmetic_v<N>
    friend bool operator>=(Amount a, N b) { return a >= Amount(static_cast<double>(b)); }
    template <class N>
    requires std::is_arithmetic_v<N>
    friend bool operator==(Amount a, N b) { return a == Amount(static_cast<double>(b)); }

private:
    double value = 0.0;
};

}  // namespace corvela

template <>
struct std::hash<corvela::Amount> {
    std::size_t operator()(corvela::Amount amount) const { return amount.HashCode(); }
};
