#pragma once
// The save cipher: PBKDF2-HMAC-SHA1 key derivation and AES-CBC with PKCS7 padding, whose initialisation
// vector (random per stream) precedes the cipher text.
#include <cstdint>
#include <span>
#include <vector>

#include "DecryptingStream.h"
#include "EncryptingStream.h"

namespace corvela {

/// Key derivation and cipher streams for the save file. Stateless; any thread.
class EncryptionHelper {
public:
    /// PBKDF2 iterations of GenerateKey.
    static constexpr int Iterations = 1000;
    /// AES block and initialisation-vector size in bytes.
    static constexpr size_t BlockSize = 16;

    /// `sizeBytes` bytes of PBKDF2 (RFC 2898, HMAC-SHA1, 1000 iterations) over the key data and salt.
    static std::vector<std::uint8_t> GenerateKey(std::span<const std::uint8_t> keyData,
                                                 std::span<const std::uint8_t> saltData, size_t sizeBytes);

    /// Writes a fresh random initialisation vector to `stream` and returns a stream that encrypts into it.
    /// `keySize` is in bits (128, 192 or 256) and must match the key's length. `stream` must outlive it.
    static EncryptingStream Encryptor(std::span<const std::uint8_t> key, std::vector<std::uint8_t>& stream,
                                      int keySize);

    /// Takes the first block of `stream` as the initialisation vector and returns a stream that decrypts the
    /// rest. Throws std::runtime_error when `stream` is shorter than a block. `stream` must outlive it.
    static DecryptingStream Decryptor(std::span<const std::uint8_t> key, std::span<const std::uint8_t> stream,
                                      int keySize);
};

}  // namespace corvela
