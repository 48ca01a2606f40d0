#pragma once
// Reading one save slot at start-up: bytes → document → latest version → model; and the way back for a
// write. The documents stay inside SavePipeline.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ISaveConverter.h"
#include "ISaveIoReader.h"
#include "ISavePacker.h"
#include "ISaveParser.h"
#include "SaveParsingResult.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Turns a slot's bytes into a parsed save. Main thread.
class SavePipeline {
public:
    static auto Inject() {
        return engine::di::Members(&SavePipeline::savePacker, &SavePipeline::saveConverter,
                                   &SavePipeline::saveParser);
    }

    SavePipeline() = default;
    SavePipeline(std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveConverter> converter,
                 std::shared_ptr<ISaveParser> parser);

    /// The model read from `reader` under `cid`: Empty when the slot holds nothing, Corrupted (after the
    /// error log "Error while processing save by {reader type}: {error}") when it cannot be read. A reader
    /// that keeps a backup (ISaveBackupReader) is asked for it when its current content is damaged.
    engine::Task<SaveParsingResult> GetSaveModelAsync(ISaveIoReader& reader, std::optional<std::string> cid);

private:
    SaveParsingResult Process(const ISaveIoReader& reader, const std::vector<std::uint8_t>& raw) const;

    std::shared_ptr<ISavePacker> savePacker;
    std::shared_ptr<ISaveConverter> saveConverter;
    std::shared_ptr<ISaveParser> saveParser;
};

/// The bytes a slot stores for `model`: model → document → bytes. Any thread when the packer and the parser
/// allow it (the save's own are stateless).
std::vector<std::uint8_t> PackSaveModel(const ISavePacker& packer, const ISaveParser& parser,
                                        const SaveModel& model);

}  // namespace corvela
