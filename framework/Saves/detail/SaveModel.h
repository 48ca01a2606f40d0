#pragma once
// A save in memory: its header and one component per saving service.
#include <memory>
#include <utility>
#include <vector>

#include "ISaveComponent.h"
#include "SaveMeta.h"
#include "SerializationHeader.h"

namespace corvela {

/// The in-memory save. Copies share their components.
class SaveModel {
public:
    explicit SaveModel(SerializationHeader header,
                       std::vector<std::shared_ptr<ISaveComponent>> components = {},
                       std::shared_ptr<const SaveMeta> meta = nullptr)
        : Components(std::move(components)), Meta(std::move(meta)), header(header) {}

    /// When and with which version the save was made.
    const SerializationHeader& Header() const { return header; }

    /// One component per saving service, in the order they were collected or read.
    std::vector<std::shared_ptr<ISaveComponent>> Components;
    /// Optional description for conflict solving; never written to the document.
    std::shared_ptr<const SaveMeta> Meta;

private:
    SerializationHeader header;
};

}  // namespace corvela
