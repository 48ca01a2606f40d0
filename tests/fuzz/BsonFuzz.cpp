// The save file's BSON decoder: any bytes are decoded or refused with an error, and what decodes encodes
// to bytes that decode and encode to the same bytes again (bytes, not trees: NaN is not equal to itself).
#include <span>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "framework/Saves/detail/Bson.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    nlohmann::ordered_json tree;
    try {
        tree = corvela::detail::FromBson(std::span(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::vector<std::uint8_t> again;
    try {
        again = corvela::detail::ToBson(tree);
    } catch (const std::runtime_error&) {
        return 0;  // decodable but not writable (an unsigned value above the signed range, say)
    }
    if (corvela::detail::ToBson(corvela::detail::FromBson(again)) != again)
        fuzz::Broken("a decoded document does not survive a round trip");
    return 0;
}
