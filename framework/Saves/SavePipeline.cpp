/*
 * Loads a save through a reader and turns its bytes into a checked model: unpack, convert to the
 * latest version, parse, check the values. If the bytes first read fail, the backup goes through
 * the same stages, provided the reader offers one. PackSaveModel goes the other way, from model to
 * bytes.
 */
#include "framework/Saves/detail/SavePipeline.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "framework/Saves/detail/ISaveBackupReader.h"

namespace corvela {

SavePipeline::SavePipeline(std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveConverter> converter,
                           std::shared_ptr<ISaveParser> parser)
    : savePacker(std::move(packer)), saveConverter(std::move(converter)), saveParser(std::move(parser)) {}

// Keeps all stages under one try, so a failure in any of them becomes a Corrupted result and not
// an exception. The reader serves only to name the source in the log.
SaveParsingResult SavePipeline::Process(const ISaveIoReader& reader,
                                        const std::vector<std::uint8_t>& raw) const {
    try {
        auto tree = savePacker->Unpack(raw);
        // Has to happen before parsing, which knows only the current form of the components.
        tree = saveConverter->ConvertToLatest(std::move(tree));
        auto model = saveParser->FromJson(tree);
        if (model) {
            // Checked inside the try, so a well-formed save with impossible content, such as a
            // LevelSave with Level 0, also counts as corrupted and leads to the backup.
            for (const auto& component : model->Components)
                if (component) component->CheckValues();
        }
        return SaveParsingResult{std::move(model), false};
    } catch (const std::exception& error) {
        engine::Log::ErrorF("Error while processing save by {}: {}", engine::Demangle(typeid(reader)),
                            error.what());
    } catch (...) {
        engine::Log::ErrorF("Error while processing save by {}: {}", engine::Demangle(typeid(reader)),
                            "unknown error");
    }
    return SaveParsingResult::Corrupted();
}

std::vector<std::uint8_t> PackSaveModel(const ISavePacker& packer, const ISaveParser& parser,
                                        const SaveModel& model) {
    return packer.Pack(parser.ToJson(model));
}

// The reader is held by reference and used again after each wait, so it must outlive the returned
// task.
engine::Task<SaveParsingResult> SavePipeline::GetSaveModelAsync(ISaveIoReader& reader,
                                                                std::optional<std::string> cid) {
    auto readTask = reader.Read(cid);
    const std::optional<std::vector<std::uint8_t>> raw = co_await readTask;
    // Nothing to read is a valid, empty outcome, and the backup is not asked for.
    if (!raw) co_return SaveParsingResult::Empty();
    // Null for a reader that keeps no backup; a damaged save is then reported as it is.
    auto* backups = dynamic_cast<ISaveBackupReader*>(&reader);
    // Nothing writes an empty save: zero bytes are a damaged file, not a new game.
    SaveParsingResult result = SaveParsingResult::Corrupted();
    if (raw->empty()) {
        engine::Log::ErrorF("Error while processing save by {}: {}", engine::Demangle(typeid(reader)),
                            "the save is empty");
    } else {
        result = Process(reader, *raw);
    }
    if (!result.HasErrors) {
        // LocalSaveWorker takes this as leave to replace its backup at the next write, so it must
        // wait until every stage has passed.
        if (backups) backups->ConfirmReadable();
        co_return result;
    }

    // A damaged file is not the end of the player's progress while its previous version is readable.
    if (!backups) co_return result;
    auto backupTask = backups->ReadBackup(cid);
    const std::optional<std::vector<std::uint8_t>> backup = co_await backupTask;
    if (!backup) co_return result;
    SaveParsingResult restored = Process(reader, *backup);
    // A backup that fails too changes nothing: the caller gets the result of the first read.
    if (restored.HasErrors) co_return result;
    engine::Log::Warning("<color=yellow>The save is damaged, continuing from its backup</color>");
    // ConfirmReadable is left out on this path, because the main file is still damaged and the
    // backup just used must survive the next write.
    co_return restored;
}

}  // namespace corvela
