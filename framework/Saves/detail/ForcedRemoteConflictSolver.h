#pragma once
// A fixed policy: always the remote save.
#include "IAutoConflictSolver.h"

namespace corvela {

/// Answers Forced with the remote candidate, whatever either holds.
class ForcedRemoteConflictSolver final : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const std::shared_ptr<SaveData>& local,
                              const std::shared_ptr<SaveData>& remote) override;
};

}  // namespace corvela
