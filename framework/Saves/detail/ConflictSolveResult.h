#pragma once
// The conflict solver's answer.
#include <memory>

#include "ConflictSolveStatus.h"
#include "SaveData.h"

namespace corvela {

/// The status and the chosen candidate (none for BothCorrupted and BothEmpty).
struct ConflictSolveResult {
    ConflictSolveStatus Status = ConflictSolveStatus::NotSolved;
    /// One of the two candidates passed to Solve, shared with the caller.
    std::shared_ptr<SaveData> Result;
};

}  // namespace corvela
