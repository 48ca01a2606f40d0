// Bytes of "save.dat" to a save model, as start-up reads them: unpacked (decrypted BSON, else UTF-16 JSON
// text), upgraded, parsed and checked; the same bytes are also taken as plain BSON, past the cipher. Any
// input gives a model or an error, never a crash.
#include <exception>

#include <nlohmann/json.hpp>

#include <span>

#include "framework/Saves/detail/Bson.h"
#include "framework/Saves/detail/DropOlderSavesConverter.h"
#include "framework/Saves/detail/SaveConverter.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void Read(const std::optional<nlohmann::ordered_json>& tree) {
    static const auto converter = [] {
        auto made = std::make_shared<corvela::SaveConverter>();
        made->AddConverter(std::make_shared<corvela::DropOlderSavesConverter>(8));
        return made;
    }();
    const auto model = corvela::SaveParser().FromJson(converter->ConvertToLatest(tree));
    if (!model) return;
    for (const auto& component : model->Components)
        if (component) component->CheckValues();
    // A model that reads must write.
    (void)corvela::SaveParser().ToJson(*model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    // The key is derived once: deriving it per input would be all the campaign measured.
    static const corvela::SavePacker packer;
    const std::span bytes(data, size);
    try {
        Read(packer.Unpack(bytes));
    } catch (const std::exception&) {
    }
    try {
        Read(corvela::detail::FromBson(bytes));
    } catch (const std::exception&) {
    }
    return 0;
}
