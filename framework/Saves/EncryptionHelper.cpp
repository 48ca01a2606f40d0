/*
 * Derives AES keys and encrypts or decrypts save bytes in CBC mode through OpenSSL. Encryptor
 * appends a random initialisation vector to the output and returns a stream whose Write calls add
 * cipher text, until Close adds the padded last block. Decryptor takes that vector from the front
 * of its input, and ReadToEnd decrypts the rest in one go. Both streams refer to the caller's
 * bytes without owning them, and each signals that it is finished by giving up its cipher context.
 */
#include "framework/Saves/detail/EncryptionHelper.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace corvela {

namespace {

// Fetching an algorithm is a locked registry look-up in OpenSSL 3; the save cipher is fetched once per
// process. Fetched ciphers are immutable and safe to share between threads.
struct FetchedCiphers {
    // A failed fetch leaves a null pointer here, which CipherFor reports only when that key size
    // is asked for.
    FetchedCiphers()
        : aes128(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr)),
          aes192(EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr)),
          aes256(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr)) {}
    ~FetchedCiphers() {
        EVP_CIPHER_free(aes128);
        EVP_CIPHER_free(aes192);
        EVP_CIPHER_free(aes256);
    }
    FetchedCiphers(const FetchedCiphers&) = delete;
    FetchedCiphers& operator=(const FetchedCiphers&) = delete;

    EVP_CIPHER* aes128;
    EVP_CIPHER* aes192;
    EVP_CIPHER* aes256;
};

std::string OpenSslError(const char* what) {
    std::string text = what;
    // Takes the earliest queued error as the detail, then empties the queue so that a later
    // failure does not report stale entries.
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

const EVP_CIPHER* CipherFor(std::span<const std::uint8_t> key, int keySize) {
    if (keySize != 128 && keySize != 192 && keySize != 256)
        throw std::invalid_argument("AES key size must be 128, 192 or 256 bits, not " +
                                    std::to_string(keySize));
    // Key length is in bytes and keySize in bits: 16 bytes match 128, while 16 bytes with 256
    // throw.
    if (key.size() * 8 != static_cast<size_t>(keySize))
        throw std::invalid_argument("The AES key has " + std::to_string(key.size() * 8) + " bits, expected " +
                                    std::to_string(keySize));
    // Built on the first call that passes the checks above; C++ makes this initialisation happen
    // once even when threads race.
    static const FetchedCiphers ciphers;
    const EVP_CIPHER* cipher = keySize == 128   ? ciphers.aes128
                               : keySize == 192 ? ciphers.aes192
                                                : ciphers.aes256;
    if (cipher == nullptr) throw std::runtime_error(OpenSslError("AES-CBC is not available"));
    return cipher;
}

template <class Deleter>
std::unique_ptr<EVP_CIPHER_CTX, Deleter> NewContext() {
    std::unique_ptr<EVP_CIPHER_CTX, Deleter> context(EVP_CIPHER_CTX_new());
    if (!context) throw std::runtime_error(OpenSslError("Cannot create a cipher context"));
    return context;
}

int ToInt(size_t size) {
    // OpenSSL takes lengths as int. The margin of 32 leaves room for the extra block the output
    // may need.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max() - 32))
        throw std::length_error("Save data is too large to encrypt");
    return static_cast<int>(size);
}

}  // namespace

void EncryptingStream::ContextDeleter::operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
}
void DecryptingStream::ContextDeleter::operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
}

// The same key data, salt and size give the same key, so it can be derived again for reading. The
// size is in bytes here, unlike the bit sizes the stream factories take: 32 for a 256-bit key.
std::vector<std::uint8_t> EncryptionHelper::GenerateKey(std::span<const std::uint8_t> keyData,
                                                        std::span<const std::uint8_t> saltData,
                                                        size_t sizeBytes) {
    std::vector<std::uint8_t> key(sizeBytes);
    static const char empty = 0;
    // An empty span may hold a null pointer, so a real address is passed along with length 0.
    const char* password = keyData.empty() ? &empty : reinterpret_cast<const char*>(keyData.data());
    if (PKCS5_PBKDF2_HMAC(password, ToInt(keyData.size()), saltData.data(), ToInt(saltData.size()),
                          Iterations, EVP_sha1(), ToInt(sizeBytes), key.data()) != 1)
        throw std::runtime_error(OpenSslError("Key derivation failed"));
    return key;
}

EncryptingStream EncryptionHelper::Encryptor(std::span<const std::uint8_t> key,
                                             std::vector<std::uint8_t>& stream, int keySize) {
    const EVP_CIPHER* cipher = CipherFor(key, keySize);
    std::uint8_t iv[BlockSize];
    if (RAND_bytes(iv, sizeof iv) != 1)
        throw std::runtime_error(OpenSslError("No random initialisation vector"));
    auto context = NewContext<EncryptingStream::ContextDeleter>();
    if (EVP_EncryptInit_ex2(context.get(), cipher, key.data(), iv, nullptr) != 1)
        throw std::runtime_error(OpenSslError("Cannot start encryption"));
    // The vector is appended only after the cipher has started, so an earlier failure leaves the
    // output untouched. Bytes already in the output stay in front of it, and Decryptor must be
    // given a span that begins at the vector.
    stream.insert(stream.end(), iv, iv + sizeof iv);
    // The returned stream keeps a pointer to this vector, which must stay alive and in place until
    // Close.
    return EncryptingStream(std::move(context), stream);
}

DecryptingStream EncryptionHelper::Decryptor(std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> stream, int keySize) {
    const EVP_CIPHER* cipher = CipherFor(key, keySize);
    if (stream.size() < BlockSize)
        throw std::runtime_error("Save data is shorter than an initialisation vector");
    auto context = NewContext<DecryptingStream::ContextDeleter>();
    if (EVP_DecryptInit_ex2(context.get(), cipher, key.data(), stream.data(), nullptr) != 1)
        throw std::runtime_error(OpenSslError("Cannot start decryption"));
    // Only a view is kept, so the caller's bytes must outlive the read.
    return DecryptingStream(std::move(context), stream.subspan(BlockSize));
}

EncryptingStream::EncryptingStream(std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context,
                                   std::vector<std::uint8_t>& sink)
    : context(std::move(context)), sink(&sink) {}

void EncryptingStream::Write(std::span<const std::uint8_t> bytes) {
    if (!context) throw std::logic_error("Write after Close on an encrypting stream");
    if (bytes.empty()) return;
    const size_t at = sink->size();
    // CBC may release a block held back from an earlier call, so the output can exceed the input
    // by up to a block. The surplus is trimmed below: a first write of 20 bytes reserves 36 and
    // keeps 16, with 4 waiting in the context.
    sink->resize(at + bytes.size() + EncryptionHelper::BlockSize);
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), sink->data() + at, &written, bytes.data(), ToInt(bytes.size())) !=
        1) {
        sink->resize(at);
        throw std::runtime_error(OpenSslError("Encryption failed"));
    }
    sink->resize(at + static_cast<size_t>(written));
}

// Pads and writes the bytes Write has held back; after 20 bytes in total, the last 4 become a full
// 16-byte block. Input that fills its blocks exactly still gets a whole block of padding. A
// repeated call after success does nothing.
void EncryptingStream::Close() {
    if (!context) return;
    const size_t at = sink->size();
    sink->resize(at + EncryptionHelper::BlockSize);
    int written = 0;
    if (EVP_EncryptFinal_ex(context.get(), sink->data() + at, &written) != 1) {
        sink->resize(at);
        throw std::runtime_error(OpenSslError("Encryption failed"));
    }
    sink->resize(at + static_cast<size_t>(written));
    context.reset();
}

DecryptingStream::DecryptingStream(std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context,
                                   std::span<const std::uint8_t> source)
    : context(std::move(context)), source(source) {}

std::vector<std::uint8_t> DecryptingStream::ReadToEnd() {
    if (!context) throw std::logic_error("A decrypting stream can be read once");
    // Moving the context out frees it on every exit and marks the stream as used, so a failed read
    // cannot be retried either.
    auto done = std::move(context);
    // Padding makes even empty plain text one full block, so zero bytes cannot be a valid cipher
    // text.
    if (source.empty() || source.size() % EncryptionHelper::BlockSize != 0)
        throw std::runtime_error("Save cipher text is not a whole number of blocks");
    std::vector<std::uint8_t> plain(source.size() + EncryptionHelper::BlockSize);
    int written = 0;
    if (EVP_DecryptUpdate(done.get(), plain.data(), &written, source.data(), ToInt(source.size())) != 1)
        throw std::runtime_error(OpenSslError("Decryption failed"));
    int last = 0;
    // The update holds back the last block until its padding can be checked: 32 bytes of cipher
    // text may give 16 there and 4 here, 20 in total.
    if (EVP_DecryptFinal_ex(done.get(), plain.data() + written, &last) != 1) {
        // The message below is fixed, so the queued error is discarded to keep it out of a later
        // report.
        ERR_clear_error();
        throw std::runtime_error("Save cipher text has a wrong padding (wrong key or damaged data)");
    }
    plain.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return plain;
}

}  // namespace corvela
