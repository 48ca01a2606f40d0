#pragma once
// The BSON form of a save tree. nlohmann's own BSON support has no date-time, so the save keeps its own
// codec: integers that fit take 32 bits (0x10) and others 64 (0x12), fractions are doubles, and a date-time
// marker (DateTime.h) is BSON's UTC date-time (0x09). Reading checks every length against the input.
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace corvela::detail {

/// Appends the BSON document for `document` (an object) to `out`. Throws std::runtime_error for a non-object
/// root, a member name containing a NUL byte, an unsigned value above the signed 64-bit range, nesting deeper
/// than MaxSaveNesting or a document above 2 GiB.
void WriteBson(const nlohmann::ordered_json& document, std::vector<std::uint8_t>& out);

/// The BSON document for `document`, see WriteBson.
std::vector<std::uint8_t> ToBson(const nlohmann::ordered_json& document);

/// Reads one BSON document spanning exactly `bytes`. Repeated member names are kept in order; array element
/// names are not checked. Throws std::runtime_error for anything malformed or of an unsupported type.
nlohmann::ordered_json FromBson(std::span<const std::uint8_t> bytes);

}  // namespace corvela::detail
