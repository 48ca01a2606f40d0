#pragma once
// A frame-time trace without a profiler: one CSV row per frame with the wall time it started, what each
// engine phase took, the overlay, the buffer swap, the pacing wait and, when one was set, a mark. Runners
// fill it when asked
// (`--frame-stats FILE`); the frame-floor tool writes the same columns so the two can be compared.
// Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/PlayerLoop.h"

namespace engine {

/// What one frame took, in seconds of wall time.
struct FrameTimes {
    /// Seconds since the Unix epoch when the frame began (to line frames up with a process launch).
    double startedAt = 0.0;
    /// Each engine phase, indexed by LoopPhase (the render phase holds the scene's drawing).
    std::array<double, LoopPhaseCount> phases{};
    /// Drawing after the scene (the debug panel), before the swap.
    double overlay = 0.0;
    /// The buffer swap (where a GL driver usually finishes the frame's work).
    double swap = 0.0;
    /// Warming the renderer up after the frame was shown (WindowRunner::WarmUpAfterThisFrame): work for
    /// the frames to come, done while nothing moves on screen; like the wait, not part of the frame's cost.
    double warmUp = 0.0;
    /// Sleeping for the frame rate; not part of the frame's cost.
    double wait = 0.0;
};

/// Writes FrameTimes rows to a CSV file.
class FrameStats {
public:
    /// Opens (truncates) `file` and writes the header; throws std::runtime_error when it cannot be opened.
    explicit FrameStats(const std::filesystem::path& file);

    /// The current time as FrameTimes::startedAt wants it.
    static double Now();

    /// Appends one frame's row: its number, start, phases, overlay, swap, warm-up, wait and cost (all but the
    /// warm-up and the wait), times in milliseconds.
    void Record(const FrameTimes& times);
    /// Names a moment of start-up (the home screen's first frame, say) in the `mark` column of the next
    /// recorded row, so start-up can be measured from the trace like the first frame.
    void Mark(std::string label);

private:
    std::ofstream out;
    std::string pendingMark;
    std::uint64_t frames = 0;
};

}  // namespace engine
