#pragma once
// What a signal hands to the commands of its sequence. A signal type declares its public values once:
//
//   struct PrepareLevel {
//       std::shared_ptr<Level> level;
//       static auto Fields(const PrepareLevel& s) { return std::tuple{s.level}; }
//   };
//
// Signals without data declare nothing. Values are read once, when the signal fires.
#include <tuple>

#include "engine/di/ExtraArgs.h"

namespace corvela {

template <class S>
concept HasSignalFields = requires(const S& s) {
    S::Fields(s);
};

/// The signal's declared values, in declaration order, as extra arguments for command creation.
template <class S>
engine::di::ExtraArgs SignalParameters(const S& signal) {
    engine::di::ExtraArgs args;
    if constexpr (HasSignalFields<S>) {
        std::apply([&](const auto&... value) { (args.AddValue(value), ...); }, S::Fields(signal));
    } else {
        (void)signal;
    }
    return args;
}

}  // namespace corvela
