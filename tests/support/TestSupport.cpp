/*
 * Attaches a log sink and creates a scratch folder in constructors, undoes both in the
 * destructors, and locates the resources folder, where an environment variable takes precedence
 * over the source tree.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <random>

namespace testing_support {

LogCapture::LogCapture() : sink(std::make_shared<engine::CapturingSink>()) {
    engine::Log::SetConsole(std::getenv("DROWSEL_TEST_LOG") != nullptr);
    engine::Log::AddSink(sink);
}

LogCapture::~LogCapture() {
    engine::Log::RemoveSink(sink);
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("drowsel-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With the error_code overload a failed removal is ignored rather than thrown out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path ResourcesDir() {
    if (const char* env = std::getenv("DROWSEL_RESOURCES")) return env;
    return std::filesystem::path(DROWSEL_SOURCE_DIR) / "resources";
}

}  // namespace testing_support
