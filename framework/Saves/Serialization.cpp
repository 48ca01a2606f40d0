/*
 * Holds the process-wide save versions behind one mutex. The asset path can be set until the first
 * version query, which loads the file and caches the result; from then on the path is closed to
 * change.
 */
#include "framework/Saves/detail/Serialization.h"

#include <mutex>
#include <optional>
#include <stdexcept>

#include "framework/Saves/detail/SerializationVersion.h"

namespace corvela {

namespace {

// The versions are process-wide by design: every header and converter must agree on them for the run.
struct VersionState {
    std::mutex mutex;
    std::filesystem::path file;
    std::optional<SerializationVersion> versions;
};

// Built on first use, so callers running during static initialization find it ready.
VersionState& State() {
    static VersionState state;
    return state;
}

SerializationVersion Versions() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An empty path or a missing file caches the default versions for the run. If Load throws,
    // nothing is cached and the next query tries again.
    if (!state.versions) {
        std::optional<SerializationVersion> loaded;
        if (!state.file.empty()) loaded = SerializationVersion::Load(state.file);
        state.versions = loaded.value_or(SerializationVersion{});
    }
    return *state.versions;
}

}  // namespace

void Serialization::SetAssetPath(std::filesystem::path file) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.versions)
        throw std::logic_error(
            "Serialization versions were already read; set the asset path before the first save "
            "is made or read");
    state.file = std::move(file);
}

bool Serialization::TrySetAssetPath(std::filesystem::path file) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Refuses quietly where SetAssetPath throws, for callers that may come second.
    if (state.versions) return false;
    state.file = std::move(file);
    return true;
}

std::int32_t Serialization::CurrentVersion() {
    return Versions().currentVersion;
}

std::int32_t Serialization::MinimumVersion() {
    return Versions().minimumVersion;
}

}  // namespace corvela
