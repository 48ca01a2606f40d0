#pragma once
// The testers' pages of the debug panel (development builds): levels, configs, saves, ads, analytics and
// sounds. Each page is a small object that takes its members from the running application's container the
// first time it is drawn.
#include <filesystem>
#include <functional>

namespace engine {
class DebugPanelHost;
namespace di {
class Container;
}
}  // namespace engine

namespace app {

/// The pages on one panel, for as long as this object lives: it removes them again when destroyed, so the
/// services they hold go before the container that made them.
class DebugPages {
public:
    /// Adds the pages to `panel` (kept by reference; must outlive this). `container` answers the
    /// application's container, or null while start-up has not created it yet (the pages then say so).
    /// `dataFolder` holds the save file the saves page describes.
    DebugPages(engine::DebugPanelHost& panel, std::function<engine::di::Container*()> container,
               std::filesystem::path dataFolder);
    ~DebugPages();
    DebugPages(const DebugPages&) = delete;
    DebugPages& operator=(const DebugPages&) = delete;

private:
    engine::DebugPanelHost& panel;
};

}  // namespace app
