/*
 * Checks key derivation and AES-CBC encryption of save bytes against reference keys and a
 * decryption written directly on OpenSSL. Encrypt() runs the helper's stream from start to
 * Close(), and ReferenceDecrypt() reads the outcome without the helper, so an error shared by both
 * of the helper's directions would still show. Other tests cover writing in pieces and the
 * exceptions raised for bad input.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string_view>

#include "framework/Saves/detail/EncryptionHelper.h"
#include "tests/framework/Saves/SaveTestSupport.h"

using namespace corvela;
using saves_test::BytesOf;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes FromHex(std::string_view hex) {
    Bytes out;
    // Takes two digits at a time, so "6e88" gives 0x6E and 0x88; a single digit left at the end is
    // dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Plain OpenSSL decryption of IV || cipher text, independent of the helper.
Bytes ReferenceDecrypt(const Bytes& key, const Bytes& file) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // The first 16 bytes of the file serve as the vector, so the file must hold at least that
    // many, and the key must be 16 bytes.
    EXPECT_EQ(EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), file.data()), 1);
    // The cipher text is 16 bytes shorter than the file, which leaves the spare block that OpenSSL
    // may need for its output.
    Bytes plain(file.size());
    int n = 0, last = 0;
    EXPECT_EQ(
        EVP_DecryptUpdate(context, plain.data(), &n, file.data() + 16, static_cast<int>(file.size() - 16)),
        1);
    // Writes behind the n bytes already produced and strips the padding, so the true size is n +
    // last.
    EXPECT_EQ(EVP_DecryptFinal_ex(context, plain.data() + n, &last), 1);
    EVP_CIPHER_CTX_free(context);
    plain.resize(static_cast<size_t>(n) + static_cast<size_t>(last));
    return plain;
}

Bytes Encrypt(const Bytes& key, const Bytes& plain) {
    Bytes file;
    auto stream = EncryptionHelper::Encryptor(key, file, 128);
    stream.Write(plain);
    // The padding can be worked out only when the plain text has ended, so the file is complete
    // only after Close().
    stream.Close();
    return file;
}

}  // namespace

TEST(EncryptionHelper, KeyIsPbkdf2HmacSha1WithAThousandIterations) {
    // Reference values from an independent PBKDF2 implementation.
    EXPECT_EQ(EncryptionHelper::GenerateKey(BytesOf("password"), BytesOf("salt"), 16),
              FromHex("6e88be8bad7eae9d9e10aa061224034f"));
    EXPECT_EQ(
        EncryptionHelper::GenerateKey(BytesOf("0123456789abcdef0123456789abcdef"), BytesOf("saltsalt"), 16),
        FromHex("05f70dd61cb80ba4ab5cebd96812f381"));
}

TEST(EncryptionHelper, WritesTheVectorFirstThenPaddedCbcBlocks) {
    const Bytes key = FromHex("05f70dd61cb80ba4ab5cebd96812f381");
    // These sizes lie around the block boundary, where padding goes wrong most easily.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 100u}) {
        SCOPED_TRACE(size);
        Bytes plain(size);
        for (size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
        const Bytes file = Encrypt(key, plain);
        // Padding adds 1 to 16 bytes, so a full block gains another: 15 bytes give 16 + 16 = 32,
        // and 16 bytes give 16 + 32 = 48.
        EXPECT_EQ(file.size(), 16 + (size / 16 + 1) * 16);
        EXPECT_EQ(ReferenceDecrypt(key, file), plain);
        auto decryptor = EncryptionHelper::Decryptor(key, file, 128);
        EXPECT_EQ(decryptor.ReadToEnd(), plain);
    }
}

TEST(EncryptionHelper, WritesInPiecesGiveTheSamePlainText) {
    const Bytes key = FromHex("6e88be8bad7eae9d9e10aa061224034f");
    Bytes file;
    auto stream = EncryptionHelper::Encryptor(key, file, 128);
    // The first piece is 12 bytes long, so the second starts in the middle of a block.
    const Bytes a = BytesOf("first part, "), b = BytesOf("second part that crosses blocks");
    stream.Write(a);
    stream.Write(b);
    stream.Close();
    // A second Close() must add nothing, or the reference decryption below would no longer match.
    stream.Close();
    EXPECT_THROW(stream.Write(a), std::logic_error);
    EXPECT_EQ(ReferenceDecrypt(key, file), BytesOf("first part, second part that crosses blocks"));
}

TEST(EncryptionHelper, DamagedOrForeignCipherTextIsAnError) {
    const Bytes key = FromHex("6e88be8bad7eae9d9e10aa061224034f");
    const Bytes other = FromHex("05f70dd61cb80ba4ab5cebd96812f381");
    const Bytes file = Encrypt(key, BytesOf("a save document"));
    // One byte short of a whole vector, which the constructor itself refuses.
    EXPECT_THROW(EncryptionHelper::Decryptor(key, std::span(file).first(15), 128), std::runtime_error);
    // A vector alone is not an empty save, as even empty plain text produces one padded block.
    EXPECT_THROW(EncryptionHelper::Decryptor(key, std::span(file).first(16), 128).ReadToEnd(),
                 std::runtime_error);
    EXPECT_THROW(EncryptionHelper::Decryptor(key, std::span(file).first(20), 128).ReadToEnd(),
                 std::runtime_error);
    EXPECT_THROW(EncryptionHelper::Decryptor(other, file, 128).ReadToEnd(), std::runtime_error);
    // Key and file are good here, so the third argument is at fault; that is a caller's error and
    // has its own exception type.
    EXPECT_THROW(EncryptionHelper::Decryptor(key, file, 256), std::invalid_argument);
    EXPECT_THROW(EncryptionHelper::Decryptor(key, file, 100), std::invalid_argument);
}
