/*
 * Tests for the configuration by actually loading it; a missing resource service or a
 * std::exception from the load counts as absent.
 */
#include "framework/Analytics.Firebase/FirebaseIoWorker.h"

namespace corvela {

bool FirebaseIoWorker::ConfigurationFileExists() const {
    if (!resources) return false;
    try {
        resources->LoadText("google-services");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace corvela
