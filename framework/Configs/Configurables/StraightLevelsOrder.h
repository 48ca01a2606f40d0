#pragma once
// The configured order of levels: tutorials, main levels, then repetition (config "levels_order").
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/Configs/JsonField.h"

namespace game {

/// Level ids by position; what follows the last main level is chosen by the cycling and random switches.
struct StraightLevelsOrder {
    /// Past the main list, repeat from `CyclingStartNumber` (or pick at random) instead of the last level.
    bool CyclingEnabled = false;
    /// 1-based position in `MainLevelsOrder` where cycling restarts.
    int CyclingStartNumber = 1;
    /// Random picks instead of cycling; read only when cycling is enabled.
    bool RandomEnabled = false;
    /// 1-based position in `MainLevelsOrder` from which random picks are made.
    int RandomStartNumber = 1;
    /// Level ids played first, in order.
    std::vector<std::string> TutorialLevelsOrder;
    /// Level ids after the tutorials, in order.
    std::vector<std::string> MainLevelsOrder;
};

constexpr auto JsonFieldsOf(std::type_identity<StraightLevelsOrder>) {
    using corvela::JsonField;
    using O = StraightLevelsOrder;
    return std::tuple{JsonField{"CyclingEnabled", &O::CyclingEnabled},
                      JsonField{"CyclingStartNumber", &O::CyclingStartNumber},
                      JsonField{"RandomEnabled", &O::RandomEnabled},
                      JsonField{"RandomStartNumber", &O::RandomStartNumber},
                      JsonField{"TutorialLevelsOrder", &O::TutorialLevelsOrder},
                      JsonField{"MainLevelsOrder", &O::MainLevelsOrder}};
}

}  // namespace game
