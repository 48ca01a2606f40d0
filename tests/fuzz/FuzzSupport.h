#pragma once
// What every fuzz target shares: the entry point's signature and a quiet log.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/// Turns the console log off once: the decoders log every refusal, which would drown the campaign.
void Quiet();

/// Ends the process with a message: a property that must hold for every input did not.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
