#pragma once
// A save from the local file, or one made for writing.
#include "SaveData.h"

namespace corvela {

/// The local slot's candidate, or a freshly collected save.
class LocalSaveData final : public SaveData {
public:
    explicit LocalSaveData(SaveModel model) : SaveData(std::move(model)) {}
    explicit LocalSaveData(const SaveParsingResult& parsed) : SaveData(parsed) {}

    bool IsLocalSave() const override { return true; }
};

}  // namespace corvela
