#pragma once
// A fixed policy: always the local save.
#include "IAutoConflictSolver.h"

namespace corvela {

/// Answers Forced with the local candidate, whatever either holds.
class ForcedLocalConflictSolver final : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const std::shared_ptr<SaveData>& local,
                              const std::shared_ptr<SaveData>& remote) override;
};

}  // namespace corvela
