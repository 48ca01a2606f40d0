/*
 * Picks between a local and a remote save by falling through ordered checks: both corrupted, both
 * empty, one empty, missing metadata, then the metadata comparison. A solved result carries one of
 * the two given pointers, and the unsolved ones carry null.
 */
#include "framework/Saves/detail/AutoConflictSolver.h"

#include <stdexcept>

namespace corvela {

ConflictSolveResult AutoConflictSolver::Solve(const std::shared_ptr<SaveData>& local,
                                              const std::shared_ptr<SaveData>& remote) {
    if (!local || !remote)
        throw std::invalid_argument("Both save candidates are needed; pass an empty one instead");
    if (local->HasErrors() && remote->HasErrors()) return {ConflictSolveStatus::BothCorrupted, nullptr};
    if (local->IsEmpty() && remote->IsEmpty()) return {ConflictSolveStatus::BothEmpty, nullptr};
    if (local->IsEmpty()) return {ConflictSolveStatus::Solved, remote};
    if (remote->IsEmpty()) return {ConflictSolveStatus::Solved, local};

    const SaveMeta* localMeta = local->Result()->Meta.get();
    const SaveMeta* remoteMeta = remote->Result()->Meta.get();
    if (localMeta == nullptr) return {ConflictSolveStatus::Solved, remote};
    // Only the local save can be described; comparing with nothing would give no answer.
    if (remoteMeta == nullptr) return {ConflictSolveStatus::Solved, local};

    if (localMeta->IsEqualTo(remoteMeta)) {
        // Equal metadata leaves the choice to the timestamps, and a tie keeps the local save: 100
        // against 100 gives local, 100 against 101 gives remote.
        const bool localIsNewer =
            local->Result()->Header().SaveTimestamp() >= remote->Result()->Header().SaveTimestamp();
        return {ConflictSolveStatus::Solved, localIsNewer ? local : remote};
    }
    const auto comparison = localMeta->CompareTo(remoteMeta);
    // BestOne is matched by address, not by content. A comparison without an answer takes the
    // remote save.
    const bool takeLocal = comparison && (comparison->AreEqual || comparison->BestOne == localMeta);
    return {ConflictSolveStatus::Solved, takeLocal ? local : remote};
}

}  // namespace corvela
