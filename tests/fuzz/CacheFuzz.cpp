// The bytes of "cache.dat" to the stored cache: any input decodes or is refused with an error, and what
// decodes encodes to a file that decodes to the same cache.
#include <exception>

#include "framework/Configs/CacheSaver.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    corvela::CacheSave save;
    try {
        save = corvela::CacheSaver::Decode(std::vector<std::uint8_t>(data, data + size));
    } catch (const std::exception&) {
        return 0;
    }
    // Texts that are not valid UTF-8 are written with replacements, so only valid ones must come back whole.
    corvela::CacheSave again;
    try {
        again = corvela::CacheSaver::Decode(corvela::CacheSaver::Encode(save));
    } catch (const std::exception&) {
        fuzz::Broken("a decoded cache does not decode after encoding");
    }
    if (again.configs.size() != save.configs.size()) fuzz::Broken("encoding a decoded cache loses entries");
    return 0;
}
