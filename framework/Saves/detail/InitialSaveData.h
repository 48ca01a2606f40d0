#pragma once
// The decision to start fresh: no model, no errors.
#include "SaveData.h"

namespace corvela {

/// Start fresh: every saveable gets its first-run state.
class InitialSaveData final : public SaveData {
public:
    InitialSaveData() = default;

    bool IsInitial() const override { return true; }
};

}  // namespace corvela
