#pragma once
// Keeps the last seen app version in the preferences store ("_version") to tell an updated run apart.
#include <memory>
#include <string>

#include "engine/di/Lifecycle.h"
#include "framework/Configs/IPreferences.h"
#include "framework/Configs/IVersionProvider.h"

namespace corvela {

/// The version facts of this run; `Initialize()` must run once before they are read. Main thread.
class VersionProvider final : public IVersionProvider, public engine::di::IInitializable {
public:
    /// Preferences key of the last seen version text.
    static constexpr std::string_view VersionKey = "_version";

    /// `applicationVersion` is the running app's version text, as the platform supplies it.
    VersionProvider(std::shared_ptr<IPreferences> preferences, std::string applicationVersion);

    /// Reads and replaces the stored version; fixes `CurrentVersion` and `IsNewVersion` for the run.
    void Initialize() override;

    AppVersion CurrentVersion() const override { return currentVersion; }
    bool IsNewVersion() const override { return isNewVersion; }
    AppVersion ParseVersionString(std::string_view text) const override;

    /// The parsing rule on its own (no instance needed).
    static AppVersion Parse(std::string_view text);

private:
    std::shared_ptr<IPreferences> preferences;
    std::string applicationVersion;
    AppVersion currentVersion;
    bool isNewVersion = false;
};

}  // namespace corvela
