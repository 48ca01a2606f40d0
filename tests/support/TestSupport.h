#pragma once
// Helpers shared by the tests: capturing the log, temporary data folders, running frames against real time.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Log.h"

namespace testing_support {

/// Captures every log record while alive; the console stays quiet unless DROWSEL_TEST_LOG is set.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    engine::CapturingSink& operator*() { return *sink; }
    engine::CapturingSink* operator->() { return sink.get(); }

private:
    std::shared_ptr<engine::CapturingSink> sink;
};

/// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::string operator/(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

/// The repository's resources folder.
std::filesystem::path ResourcesDir();

/// Steps `runner` (a frame each) until `done()`, for at most `seconds` of real time, yielding between frames
/// so worker threads get on; false when the time ran out.
template <class Runner>
bool StepUntilRealTime(Runner& runner, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runner.Step();
        std::this_thread::yield();
    }
    return true;
}

}  // namespace testing_support
