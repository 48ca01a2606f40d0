#pragma once
// One record of the analytics outbox as read back from its segments. Apart from Outbox.h, so that what only
// hands an outbox on does not parse the JSON library its body needs.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk::analytics {

/// One stored record.
struct OutboxRecord {
    /// "<installation id>-<sequence number>", unique across runs of this data folder.
    std::string id;
    std::uint64_t seq = 0;
    /// Which SDK wrote it ("firebase", "appsflyer", "facebook").
    std::string service;
    /// Microseconds since the Unix epoch when it was appended.
    std::int64_t timeMicros = 0;
    /// What the SDK recorded, in its own shape.
    nlohmann::ordered_json body;
};

}  // namespace sdk::analytics
