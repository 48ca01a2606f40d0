#include "framework/TestLabDetector/TestLabDetector.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/SystemSettings.h"

namespace corvela {

bool TestLabDetector::isRunningInTestLab = false;

bool TestLabDetector::IsRunningInTestLab() {
    return isRunningInTestLab;
}

void TestLabDetector::Detect() {
    // A device without the setting answers no text at all, which is not a test device.
    const std::string value = engine::SystemSettings::GetString("firebase.test.lab").value_or("");
    engine::Log::Info("Running in test lab = " + value);
    isRunningInTestLab = value == "true";
}

}  // namespace corvela
