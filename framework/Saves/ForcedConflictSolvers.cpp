/*
 * Settles a conflict between two saves without comparing them: one solver hands back the local
 * pointer and the other the remote one, both with status Forced, even when that pointer is null.
 */
#include "framework/Saves/detail/ForcedLocalConflictSolver.h"
#include "framework/Saves/detail/ForcedRemoteConflictSolver.h"

namespace corvela {

ConflictSolveResult ForcedLocalConflictSolver::Solve(const std::shared_ptr<SaveData>& local,
                                                     const std::shared_ptr<SaveData>&) {
    return {ConflictSolveStatus::Forced, local};
}

ConflictSolveResult ForcedRemoteConflictSolver::Solve(const std::shared_ptr<SaveData>&,
                                                      const std::shared_ptr<SaveData>& remote) {
    return {ConflictSolveStatus::Forced, remote};
}

}  // namespace corvela
