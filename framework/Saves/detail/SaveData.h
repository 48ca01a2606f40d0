#pragma once
// A candidate save together with where it came from (local file, remote slot, or a fresh start).
#include <optional>

#include "SaveModel.h"
#include "SaveParsingResult.h"

namespace corvela {

/// Abstract wrapper of a candidate save; see LocalSaveData, RemoteSaveData and InitialSaveData.
class SaveData {
public:
    virtual ~SaveData() = default;

    /// True for a LocalSaveData.
    virtual bool IsLocalSave() const { return false; }
    /// True for an InitialSaveData: start fresh.
    virtual bool IsInitial() const { return false; }
    /// The parsed save, or none.
    const std::optional<SaveModel>& Result() const { return result; }
    /// True when reading or parsing failed.
    bool HasErrors() const { return hasErrors; }
    /// True when there is no model or the model has no components.
    bool IsEmpty() const { return !result || result->Components.empty(); }

protected:
    SaveData() = default;
    explicit SaveData(SaveModel model) : result(std::move(model)) {}
    explicit SaveData(const SaveParsingResult& parsed)
        : result(parsed.SaveModel), hasErrors(parsed.HasErrors) {}

private:
    std::optional<SaveModel> result;
    bool hasErrors = false;
};

}  // namespace corvela
