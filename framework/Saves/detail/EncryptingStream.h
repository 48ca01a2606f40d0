#pragma once
// The writing half of the save cipher (made by EncryptionHelper::Encryptor).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <openssl/types.h>

namespace corvela {

/// Encrypts what is written and appends the cipher text to its sink. Move-only; one thread at a time.
class EncryptingStream {
public:
    EncryptingStream(EncryptingStream&&) noexcept = default;
    EncryptingStream& operator=(EncryptingStream&&) noexcept = default;
    ~EncryptingStream() = default;

    /// Encrypts `bytes`; whole blocks reach the sink at once, the rest waits for more or for Close().
    void Write(std::span<const std::uint8_t> bytes);
    /// Writes the padded final block. Without it the sink holds an incomplete cipher text. Idempotent.
    void Close();

private:
    friend class EncryptionHelper;
    struct ContextDeleter {
        void operator()(EVP_CIPHER_CTX* context) const;
    };
    EncryptingStream(std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context,
                     std::vector<std::uint8_t>& sink);

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context;
    std::vector<std::uint8_t>* sink;
};

}  // namespace corvela
