#pragma once
// Tells whether the app runs on an automated test device, so that such runs send no analytics.
namespace corvela {

/// Process-wide: detection runs once at start-up, before the analytics service is initialized.
class TestLabDetector {
public:
    /// False until Detect() has read the setting "true".
    static bool IsRunningInTestLab();
    /// Reads the system setting "firebase.test.lab" and logs "Running in test lab = " with its value.
    /// Main thread, once at start-up. A failing query raises, and the flag then stays false.
    static void Detect();

private:
    static bool isRunningInTestLab;
};

}  // namespace corvela
