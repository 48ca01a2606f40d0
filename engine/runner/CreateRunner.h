#pragma once
// The one call an application makes to get its runner.
#include <memory>
#include <string>

#include "detail/IRunner.h"
#include "detail/RunnerDesc.h"

namespace engine {

class Engine;

/// A runner, or why none could be made.
struct RunnerResult {
    std::unique_ptr<IRunner> runner;
    std::string error;

    explicit operator bool() const { return runner != nullptr; }
};

/// The runner `desc` asks for, driving `engine` (kept by reference; it must outlive the runner). A window
/// that cannot be opened is an error; an off-screen run without GL falls back to the headless runner with
/// a warning; a headless run never fails.
RunnerResult CreateRunner(Engine& engine, const RunnerDesc& desc);

}  // namespace engine
