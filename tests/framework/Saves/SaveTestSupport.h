#pragma once
// Sample values and comparison helpers shared by the save tests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/Saves/AdDisableSaveData.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/WalletSave.h"
#include "framework/Saves/detail/JsonText.h"
#include "framework/Saves/detail/SaveModel.h"

namespace saves_test {

using Clock = std::chrono::system_clock;

inline std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A JSON document read the way the save code reads one.
inline nlohmann::ordered_json Doc(std::string_view text) {
    return corvela::detail::ParseJsonText(text);
}

// A component type that is not in the component table.
struct UnlistedSave final : corvela::ISaveComponent {
    int value = 0;
};

inline corvela::WalletSave SampleWallet() {
    return corvela::WalletSave({{"coins", 125.5, 10.0}, {std::nullopt, 3.0, 0.0}, {"gems", 0.25, 1e6}});
}

// Type and value equality of two component lists, in order.
inline ::testing::AssertionResult SameComponents(
    const std::vector<std::shared_ptr<corvela::ISaveComponent>>& a,
    const std::vector<std::shared_ptr<corvela::ISaveComponent>>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ: " << a.size() << " vs " << b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        const auto* x = a[i].get();
        const auto* y = b[i].get();
        if (x == nullptr || y == nullptr || typeid(*x) != typeid(*y))
            return ::testing::AssertionFailure() << "component " << i << " differs in type";
        bool equal = false;
        if (auto* l = dynamic_cast<const corvela::LevelSave*>(x))
            equal = *l == dynamic_cast<const corvela::LevelSave&>(*y);
        if (auto* w = dynamic_cast<const corvela::WalletSave*>(x))
            equal = *w == dynamic_cast<const corvela::WalletSave&>(*y);
        if (auto* d = dynamic_cast<const corvela::AdDisableSaveData*>(x))
            equal = *d == dynamic_cast<const corvela::AdDisableSaveData&>(*y);
        if (!equal) return ::testing::AssertionFailure() << "component " << i << " differs in value";
    }
    return ::testing::AssertionSuccess();
}

// A fixed instant with a sub-millisecond part: 2024-05-01T10:20:30.123456789Z.
inline Clock::time_point SampleTime() {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1714558830123456789LL)));
}

}  // namespace saves_test
