#pragma once
// The start-up conflict solver: errors and emptiness first, then save metas, then the newer save.
#include "IAutoConflictSolver.h"

namespace corvela {

/// First matching rule decides: both corrupted → BothCorrupted; both empty → BothEmpty; one empty (a
/// corrupted candidate has no model, so it counts as empty) → the other; local without meta → remote; remote
/// without meta → local; equal metas → the newer save (local on a tie); else the meta comparison's best
/// (local when equal), remote when the metas cannot be compared. Stateless.
class AutoConflictSolver final : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const std::shared_ptr<SaveData>& local,
                              const std::shared_ptr<SaveData>& remote) override;
};

}  // namespace corvela
