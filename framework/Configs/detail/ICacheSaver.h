#pragma once
// Moves the config cache between memory and "cache.dat".
namespace corvela {

/// Loads the cache at start-up and saves it once per run. Main thread.
class ICacheSaver {
public:
    virtual ~ICacheSaver() = default;
    /// Writes the cache to the file; failures are logged, never thrown.
    virtual void Save() = 0;
    /// Reads the file into the cache; a missing or unusable file leaves the cache empty.
    virtual void Load() = 0;
};

}  // namespace corvela
