/*
 * Writes a CSV trace of frame times. The constructor lays down the header, Mark gathers labels,
 * and Record turns seconds into one row of milliseconds and uses the labels up. Both loops run in
 * LoopPhase order, so header and rows must change together.
 */
#include "engine/core/FrameStats.h"

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

FrameStats::FrameStats(const std::filesystem::path& file) : out(file, std::ios::trunc) {
    // Opening an ofstream reports failure through its state, not by throwing.
    if (!out) throw std::runtime_error("Frame stats: cannot write " + file.string());
    out << "frame,started_at_s";
    for (size_t i = 0; i < LoopPhaseCount; ++i)
        out << ',' << LoopPhaseName(static_cast<LoopPhase>(i)) << "_ms";
    out << ",overlay_ms,swap_ms,warmup_ms,wait_ms,cost_ms,mark\n";
}

double FrameStats::Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void FrameStats::Record(const FrameTimes& times) {
    double cost = times.overlay + times.swap;
    for (double phase : times.phases) cost += phase;
    std::string row = fmt::format("{},{:.6f}", frames++, times.startedAt);
    for (double phase : times.phases) row += fmt::format(",{:.4f}", phase * 1000.0);
    row +=
        fmt::format(",{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{}\n", times.overlay * 1000.0, times.swap * 1000.0,
                    times.warmUp * 1000.0, times.wait * 1000.0, cost * 1000.0, pendingMark);
    // Cleared so that a mark names one row only.
    pendingMark.clear();
    out << row;
}

void FrameStats::Mark(std::string label) {
    // A comma or line break would shift every later column of the row.
    std::erase_if(label, [](char c) { return c == ',' || c == '\n' || c == '\r'; });
    // Marks set before the same row share its last column: "a" then "b" gives "a b".
    if (!pendingMark.empty()) pendingMark += ' ';
    pendingMark += label;
}

}  // namespace engine
