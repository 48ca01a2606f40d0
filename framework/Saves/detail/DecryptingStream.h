#pragma once
// The reading half of the save cipher (made by EncryptionHelper::Decryptor).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <openssl/types.h>

namespace corvela {

/// Decrypts the cipher text that follows the initialisation vector. Move-only; one thread at a time.
class DecryptingStream {
public:
    DecryptingStream(DecryptingStream&&) noexcept = default;
    DecryptingStream& operator=(DecryptingStream&&) noexcept = default;
    ~DecryptingStream() = default;

    /// The whole plain text. Throws std::runtime_error when the cipher text is not whole blocks or its
    /// padding is wrong (a wrong key usually shows as wrong padding). Can be called once.
    std::vector<std::uint8_t> ReadToEnd();

private:
    friend class EncryptionHelper;
    struct ContextDeleter {
        void operator()(EVP_CIPHER_CTX* context) const;
    };
    DecryptingStream(std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context,
                     std::span<const std::uint8_t> source);

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context;
    std::span<const std::uint8_t> source;
};

}  // namespace corvela
