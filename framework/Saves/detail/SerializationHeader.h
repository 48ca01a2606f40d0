#pragma once
// The header of every save: when it was made and with which serialization version.
#include <chrono>
#include <cstdint>

namespace corvela {

class SaveModelConverter;

/// Written as "header": {"saveDate": UTC date-time, "serializationVersion": int}. Values are fixed at
/// construction; only the model reader fills them from a document.
class SerializationHeader {
public:
    /// Stamped now (UTC) with Serialization::CurrentVersion().
    SerializationHeader();
    /// A header with the given values, e.g. a save's stamp when it is rebuilt.
    SerializationHeader(std::chrono::system_clock::time_point saveTimestamp, std::int32_t version);

    /// When the save was made, UTC ("saveDate"); documents keep it to the millisecond.
    std::chrono::system_clock::time_point SaveTimestamp() const { return saveTimestamp; }
    /// The serialization version the save was written with ("serializationVersion").
    std::int32_t Version() const { return version; }

private:
    friend class SaveModelConverter;

    std::chrono::system_clock::time_point saveTimestamp;
    std::int32_t version;
};

}  // namespace corvela
