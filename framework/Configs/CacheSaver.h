#pragma once
// The cache file format: the stored form as indented JSON, encoded UTF-16 little-endian without a BOM.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "detail/CacheSave.h"
#include "detail/ICacheSaver.h"
#include "detail/IConfigCache.h"
#include "engine/di/Inject.h"
#include "framework/Configs/CacheIoWorker.h"

namespace corvela {

/// Saves and loads the config cache through a `CacheIoWorker`. Main thread.
class CacheSaver final : public ICacheSaver {
public:
    static auto Inject() { return engine::di::Members(&CacheSaver::configCache, &CacheSaver::ioWorker); }

    /// Its cache and file worker are injected.
    CacheSaver() = default;
    CacheSaver(std::shared_ptr<IConfigCache> configCache, std::shared_ptr<CacheIoWorker> ioWorker);

    void Save() override;
    void Load() override;

    /// The file bytes for `save`: {"configs":{key:{"meta":{...},"value":text}}}, two-space indents.
    static std::vector<std::uint8_t> Encode(const CacheSave& save);
    /// The stored form read from file bytes; throws when they are not a valid stored form.
    static CacheSave Decode(const std::vector<std::uint8_t>& bytes);

private:
    std::shared_ptr<IConfigCache> configCache;
    std::shared_ptr<CacheIoWorker> ioWorker;
};

}  // namespace corvela
