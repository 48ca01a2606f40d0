#pragma once
// Helpers shared by the tests: capturing the log and making temporary data folders.
#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace testing_support
