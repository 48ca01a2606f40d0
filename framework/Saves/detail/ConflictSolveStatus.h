#pragma once
// How the choice between the local and the remote save was made.

namespace corvela {

/// Outcome kinds of conflict solving.
enum class ConflictSolveStatus {
    Solved = 0,         ///< a candidate was chosen by comparison
    Forced = 1,         ///< a candidate was chosen by a fixed policy
    NotSolved = 2,      ///< no candidate could be chosen (no solver here answers it)
    BothCorrupted = 3,  ///< both candidates failed to read
    BothEmpty = 4,      ///< neither candidate holds a component
};

}  // namespace corvela
