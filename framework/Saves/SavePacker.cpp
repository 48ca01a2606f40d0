/*
 * Turns a save document into encrypted bytes and back. Pack writes the document as BSON and
 * encrypts that; Unpack reverses both steps and, if either fails, reads the same bytes as UTF-16
 * little-endian JSON text. The key is derived once in the constructor and wiped in the destructor.
 */
#include "framework/Saves/detail/SavePacker.h"

#include <nlohmann/json.hpp>

#include <openssl/crypto.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Utf16.h"
#include "framework/Saves/detail/Bson.h"
#include "framework/Saves/detail/EncryptionHelper.h"
#include "framework/Saves/detail/JsonText.h"
#include "framework/Saves/detail/SaveKeyMaterial.h"

namespace corvela {

SavePacker::SavePacker() : SavePacker(detail::SaveKeyData, detail::SaveSalt) {}

SavePacker::SavePacker(std::span<const std::uint8_t> keyData, std::span<const std::uint8_t> salt)
    : key(EncryptionHelper::GenerateKey(keyData, salt, encKeySize / 8)) {}

SavePacker::~SavePacker() {
    // An ordinary fill of memory that is about to be freed may be optimised away; OPENSSL_cleanse
    // is made not to be.
    OPENSSL_cleanse(key.data(), key.size());
}

std::vector<std::uint8_t> SavePacker::Pack(const nlohmann::ordered_json& json) const {
    std::vector<std::uint8_t> bson;
    bson.reserve(512);
    detail::WriteBson(json, bson);

    std::vector<std::uint8_t> raw;
    // An estimate that leaves room for two cipher blocks beyond the BSON; it sets no limit on the
    // output.
    raw.reserve(EncryptionHelper::BlockSize + bson.size() + EncryptionHelper::BlockSize);
    auto encryptor = EncryptionHelper::Encryptor(key, raw, encKeySize);
    encryptor.Write(bson);
    // Must come before raw is returned, so that the end of the encrypted data is in it.
    encryptor.Close();
    return raw;
}

std::optional<nlohmann::ordered_json> SavePacker::Unpack(std::span<const std::uint8_t> raw) const {
    // No bytes means no document, which is not treated as an error here.
    if (raw.empty()) return std::nullopt;
    try {
        auto decryptor = EncryptionHelper::Decryptor(key, raw, encKeySize);
        return detail::FromBson(decryptor.ReadToEnd());
    } catch (const std::exception&) {
        engine::Log::Warning("Can not decrypt save. May be, raw data is a text string");
    }
    auto json = detail::ParseJsonText(engine::Utf16LeToUtf8(raw, engine::MalformedText::Replace));
    // Errors from the text attempt are not caught in this method, so bytes that fit neither form
    // end in an exception for the caller.
    if (!json.is_object()) throw std::runtime_error("The save text is not a JSON object");
    return json;
}

}  // namespace corvela
