#pragma once
// An empty, persistent scene component on which services run their frame-stepped routines.
#include "engine/core/Component.h"

namespace corvela {

class CoroutineProvider : public engine::Component {};

}  // namespace corvela
