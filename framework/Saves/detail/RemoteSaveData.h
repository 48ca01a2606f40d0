#pragma once
// A save from the remote slot.
#include "SaveData.h"

namespace corvela {

/// The remote slot's candidate.
class RemoteSaveData final : public SaveData {
public:
    explicit RemoteSaveData(SaveModel model) : SaveData(std::move(model)) {}
    explicit RemoteSaveData(const SaveParsingResult& parsed) : SaveData(parsed) {}
};

}  // namespace corvela
