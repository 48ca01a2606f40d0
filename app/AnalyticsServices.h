#pragma once
// The outside analytics services of one run: the shared outbox in the data folder and the three SDK
// stand-ins recording into it, configured from the packaged settings and the command line.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
class Resources;
namespace di {
class Container;
}
}  // namespace engine

namespace sdk::analytics {
class Outbox;
}

namespace app {

class AnalyticsServices {
public:
    /// Reads "Settings/AnalyticsUploadSettings" and the services' own settings from `resources`; an
    /// `endpoint` given on the command line replaces the packaged one. Completions of the SDKs are posted to
    /// `engine`'s main-thread queue. `keepOnly`: record, but upload nothing.
    AnalyticsServices(engine::Engine& engine, engine::Resources& resources,
                      const std::filesystem::path& dataDir, const std::string& endpoint, bool keepOnly);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    /// Binds the outbox and the three SDKs into `container` as single instances.
    void BindInto(engine::di::Container& container) const;

private:
    struct Services;
    std::unique_ptr<Services> services;
};

}  // namespace app
