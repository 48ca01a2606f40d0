#pragma once
// Chooses the save the game continues from.
#include <memory>

#include "ConflictSolveResult.h"

namespace corvela {

/// Chooses between the local and the remote candidate.
class IAutoConflictSolver {
public:
    virtual ~IAutoConflictSolver() = default;
    /// Both candidates must be non-null (a slot that held nothing is an empty candidate).
    virtual ConflictSolveResult Solve(const std::shared_ptr<SaveData>& local,
                                      const std::shared_ptr<SaveData>& remote) = 0;
};

}  // namespace corvela
