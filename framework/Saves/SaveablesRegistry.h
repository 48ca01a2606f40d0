#pragma once
// The plain saveables registry.
#include "detail/ISaveablesRegistry.h"

namespace corvela {

/// ISaveablesRegistry as an ordered list.
class SaveablesRegistry final : public ISaveablesRegistry {
public:
    const std::vector<ISaveable<>*>& Saveables() const override { return saveables; }
    void Register(ISaveable<>& saveable) override;

private:
    std::vector<ISaveable<>*> saveables;
};

}  // namespace corvela
