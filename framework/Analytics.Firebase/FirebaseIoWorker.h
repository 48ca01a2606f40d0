#pragma once
// Looks for the Firebase configuration file among the app's resources.
#include <memory>

#include "engine/resources/Resources.h"

namespace corvela {

class FirebaseIoWorker {
public:
    explicit FirebaseIoWorker(std::shared_ptr<engine::Resources> resources)
        : resources(std::move(resources)) {}
    /// True when the text resource "google-services" can be loaded.
    bool ConfigurationFileExists() const;

private:
    std::shared_ptr<engine::Resources> resources;
};

}  // namespace corvela
