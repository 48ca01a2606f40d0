#pragma once
// The save file's bytes: the document as BSON, encrypted with AES-128-CBC, behind a random initialisation
// vector. Plain UTF-16 little-endian JSON text is accepted when reading.
#include <cstdint>
#include <span>
#include <vector>

#include "ISavePacker.h"

namespace corvela {

/// ISavePacker with the build's save key. Holds only its derived key, so Pack and Unpack need no lock and run
/// on any thread.
class SavePacker final : public ISavePacker {
public:
    /// AES key size in bits.
    static constexpr int encKeySize = 128;

    /// Derives the key from the build settings' key data and salt (1000 PBKDF2 iterations, once).
    SavePacker();
    /// Derives the key from other key material, e.g. a build whose saves must be read.
    SavePacker(std::span<const std::uint8_t> keyData, std::span<const std::uint8_t> salt);
    ~SavePacker() override;
    SavePacker(const SavePacker&) = delete;
    SavePacker& operator=(const SavePacker&) = delete;

    std::vector<std::uint8_t> Pack(const nlohmann::ordered_json& json) const override;
    /// Logs the warning "Can not decrypt save. May be, raw data is a text string" before trying the text
    /// form.
    std::optional<nlohmann::ordered_json> Unpack(std::span<const std::uint8_t> raw) const override;

private:
    std::vector<std::uint8_t> key;
};

}  // namespace corvela
