/*
 * Stamps a save with time and version. The default constructor takes the current ones, which can
 * trigger the first read of the version asset.
 */
#include "framework/Saves/detail/SerializationHeader.h"

#include "framework/Saves/detail/Serialization.h"

namespace corvela {

SerializationHeader::SerializationHeader()
    : saveTimestamp(std::chrono::system_clock::now()), version(Serialization::CurrentVersion()) {}

SerializationHeader::SerializationHeader(std::chrono::system_clock::time_point saveTimestamp,
                                         std::int32_t version)
    : saveTimestamp(saveTimestamp), version(version) {}

}  // namespace corvela
