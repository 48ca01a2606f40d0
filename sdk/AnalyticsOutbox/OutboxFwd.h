#pragma once
// The outbox's names, for headers that hand an outbox or a batch shaper on without using either (the SDK
// stand-ins).
#include <functional>
#include <string>
#include <vector>

namespace sdk::analytics {

class Outbox;
struct OutboxRecord;
struct UploadRequest;

/// Turns consecutive records of one service into the requests its server-side API takes. Called on the
/// outbox's I/O thread; `installationId` names this app installation.
using BatchShaper = std::function<std::vector<UploadRequest>(const std::vector<OutboxRecord>& records,
                                                             const std::string& installationId)>;

}  // namespace sdk::analytics
