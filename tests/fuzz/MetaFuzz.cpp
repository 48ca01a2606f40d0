// Splitting the meta from a config text: any text gives a meta and a value or the extraction error.
#include <exception>
#include <string>

#include "framework/Configs/MetaExtractor.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto config = corvela::MetaExtractor().SplitConfig(text);
        if (config.value.size() > text.size()) fuzz::Broken("the value is longer than the text it came from");
    } catch (const std::exception&) {
    }
    return 0;
}
