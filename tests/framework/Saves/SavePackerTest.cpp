/*
 * Checks the byte form of a save: a 16-byte vector followed by the document's BSON, encrypted with
 * AES-128 in CBC mode. Unpack reverses this; when decryption fails it logs one warning and tries
 * the bytes as UTF-16 JSON text, and it throws when that fails too. The tests count the warnings
 * to see which of the two paths a call took. Empty input is neither form and gives no tree and no
 * warning.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <openssl/evp.h>

#include <random>
#include <thread>

#include "engine/base/Utf16.h"
#include "framework/Saves/detail/Bson.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "tests/framework/Saves/SaveTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using namespace saves_test;
using nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Compared with whole log texts in WarningCount, so it has to match the logged wording exactly.
constexpr std::string_view Warning = "Can not decrypt save. May be, raw data is a text string";

// Built once on first use, which C++ makes safe between threads, and then shared by the tests,
// including the one that packs from several threads.
const SavePacker& TestPacker() {
    static const SavePacker packer(BytesOf("0123456789abcdef0123456789abcdef"), BytesOf("saltsalt"));
    return packer;
}

ordered_json TypicalDocument() {
    SaveModel model(SerializationHeader(SampleTime(), 8),
                    {std::make_shared<LevelSave>(12), std::make_shared<WalletSave>(SampleWallet()),
                     std::make_shared<AdDisableSaveData>(false)});
    return SaveParser().ToJson(model);
}

// Low byte first and without a byte order mark: U+20AC becomes AC 20, and a character outside the
// basic plane takes two units, so four bytes.
Bytes Utf16(std::u16string_view text) {
    Bytes out;
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

size_t WarningCount(testing_support::LogCapture& log) {
    size_t n = 0;
    for (const auto& text : log->Texts(engine::LogLevel::Warning)) n += text == Warning;
    return n;
}

}  // namespace

TEST(SavePacker, PackingTwiceGivesDifferentBytesThatUnpackEqual) {
    testing_support::LogCapture log;
    const auto document = TypicalDocument();
    const Bytes first = TestPacker().Pack(document);
    const Bytes second = TestPacker().Pack(document);
    EXPECT_NE(first, second);
    // The first 16 bytes are the vector. A fresh one for each Pack is what makes equal documents
    // encrypt to different bytes.
    EXPECT_NE(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16));
    EXPECT_EQ(TestPacker().Unpack(first), document);
    EXPECT_EQ(TestPacker().Unpack(second), document);
    EXPECT_EQ(WarningCount(log), 0u);
}

TEST(SavePacker, FileIsVectorThenAesCbcOfTheBsonDocument) {
    const auto document = TypicalDocument();
    const Bytes file = TestPacker().Pack(document);
    // The smallest possible file is the vector plus one padded block, 16 + 16 bytes.
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ((file.size() - 16) % 16, 0u);

    // Decrypt with plain OpenSSL and the independently derived key of the test material.
    const std::uint8_t key[16] = {0x05, 0xf7, 0x0d, 0xd6, 0x1c, 0xb8, 0x0b, 0xa4,
                                  0xab, 0x5c, 0xeb, 0xd9, 0x68, 0x12, 0xf3, 0x81};
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // The start of the file is passed as the vector; OpenSSL reads 16 bytes from it for this
    // cipher.
    ASSERT_EQ(EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key, file.data()), 1);
    // The file is one block longer than its encrypted part, which gives EVP_DecryptUpdate the
    // spare block of output room it may need.
    Bytes plain(file.size());
    int n = 0, last = 0;
    ASSERT_EQ(
        EVP_DecryptUpdate(context, plain.data(), &n, file.data() + 16, static_cast<int>(file.size() - 16)),
        1);
    // Checks and strips the padding, writing the remaining bytes after the first n, so the true
    // length is n + last.
    ASSERT_EQ(EVP_DecryptFinal_ex(context, plain.data() + n, &last), 1);
    EVP_CIPHER_CTX_free(context);
    plain.resize(static_cast<size_t>(n) + static_cast<size_t>(last));

    EXPECT_EQ(plain, detail::ToBson(document));
    // The header is an embedded document whose "saveDate" is a UTC date-time and whose version is an int32.
    const std::string text(plain.begin(), plain.end());
    // The lengths are explicit because the literals contain zero bytes, where a plain C string
    // would end. Here 8 is the type byte, six letters and the closing zero; the last literal
    // counts 1 + 20 + 1 + 4 = 26, ending in 8 as a little-endian int32.
    EXPECT_NE(text.find(std::string("\x03header\0", 8)), std::string::npos);
    EXPECT_NE(text.find(std::string("\x09saveDate\0", 10)), std::string::npos);
    EXPECT_NE(text.find(std::string("\x10serializationVersion\0\x08\0\0\0", 26)), std::string::npos);
}

TEST(SavePacker, Utf16TextIsAcceptedAfterTheWarning) {
    testing_support::LogCapture log;
    // The currency holds one character of a single UTF-16 unit and one that needs a surrogate
    // pair, so the conversion has to join units correctly.
    const std::u16string text =
        u"{\"header\": {\"saveDate\": \"2024-05-01T10:20:30.123Z\", \"serializationVersion\": 8},"
        u" \"Wallet\": {\"accounts\": [{\"currency\": \"\u20ac \U0001F600\", \"amount\": 3, \"spent\": "
        u"0.5}]}}";
    const auto tree = TestPacker().Unpack(Utf16(text));
    EXPECT_EQ(WarningCount(log), 1u);
    ASSERT_TRUE(tree);
    const auto model = SaveParser().FromJson(tree);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Header().SaveTimestamp(), std::chrono::floor<std::chrono::milliseconds>(SampleTime()));
    EXPECT_TRUE(SameComponents(
        model->Components, {std::make_shared<WalletSave>(WalletSave({{"\u20ac \U0001F600", 3.0, 0.5}}))}));
}

TEST(SavePacker, TextOfAPackedTreeUnpacksToThatTree) {
    testing_support::LogCapture log;
    const auto document = TypicalDocument();
    // dump() writes the date as its "$date" marker, and the tree read from the text must equal the
    // original, marker included.
    EXPECT_EQ(TestPacker().Unpack(engine::Utf8ToUtf16Le(document.dump())), document);
    EXPECT_EQ(WarningCount(log), 1u);
}

TEST(SavePacker, BytesThatAreNeitherFormAreAnErrorAfterTheWarning) {
    // The fixed seed yields the same bytes on every run, so no run can stumble on a block whose
    // padding happens to look valid.
    std::mt19937 random(2024);
    auto randomBytes = [&](size_t n) {
        Bytes out(n);
        for (auto& b : out) b = static_cast<std::uint8_t>(random());
        return out;
    };
    const Bytes packed = TestPacker().Pack(TypicalDocument());
    Bytes flipped = packed;
    // Byte 20 lies in the first encrypted block. In CBC this garbles the first plain block and
    // flips one bit of the second, but leaves the padding at the end intact, so the damage has to
    // be noticed while reading the BSON.
    flipped[20] ^= 0x40;
    // Five bytes are shorter than the vector, and 16 are a vector with nothing after it. The last
    // case is valid JSON, but the text fallback expects UTF-16.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"a few random bytes", randomBytes(5)},
        {"one random block", randomBytes(16)},
        {"random blocks", randomBytes(64)},
        {"truncated save", Bytes(packed.begin(), packed.end() - 16)},
        {"damaged save", flipped},
        {"text that is not an object", engine::Utf8ToUtf16Le("[1, 2, 3]")},
        {"UTF-8 text", BytesOf(R"({"LevelSave": {"Level": 3}})")},
    };
    for (const auto& [name, raw] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case keeps the count at one instead of adding up over the loop.
        testing_support::LogCapture log;
        EXPECT_ANY_THROW(TestPacker().Unpack(raw));
        EXPECT_EQ(WarningCount(log), 1u);
    }
}

TEST(SavePacker, AnotherKeyCannotReadTheSave) {
    testing_support::LogCapture log;
    // Only the first argument differs from the test packer, so that alone must be enough to make
    // the file unreadable.
    const SavePacker other(BytesOf("fedcba9876543210fedcba9876543210"), BytesOf("saltsalt"));
    const Bytes file = TestPacker().Pack(TypicalDocument());
    EXPECT_ANY_THROW(other.Unpack(file));
    EXPECT_EQ(WarningCount(log), 1u);
}

TEST(SavePacker, NoBytesGiveNoTree) {
    testing_support::LogCapture log;
    EXPECT_EQ(TestPacker().Unpack({}), std::nullopt);
    EXPECT_EQ(WarningCount(log), 0u);
}

TEST(SavePacker, SaveDateIsKeptToTheMillisecondAsUtc) {
    // The last two values need a signed count and one wider than 32 bits: -1500 ms lies before
    // 1970, and 4102444800 s is above 2147483647.
    const Clock::time_point times[] = {
        SampleTime(), SampleTime() + std::chrono::microseconds(999),
        Clock::time_point(std::chrono::milliseconds(-1500)),
        Clock::time_point(std::chrono::seconds(4102444800)),  // 2100-01-01
    };
    for (const auto time : times) {
        SaveModel model(SerializationHeader(time, 8), {std::make_shared<LevelSave>(1)});
        const auto back =
            SaveParser().FromJson(TestPacker().Unpack(TestPacker().Pack(SaveParser().ToJson(model))));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Header().SaveTimestamp(), std::chrono::floor<std::chrono::milliseconds>(time));
    }
}

TEST(SavePacker, BuildKeyMaterialRoundTripsAndDiffersFromOtherMaterial) {
    testing_support::LogCapture log;
    const SavePacker packer;
    const auto document = TypicalDocument();
    const Bytes file = packer.Pack(document);
    EXPECT_EQ(packer.Unpack(file), document);
    // Packers built from different material must not read each other's files, even though each
    // reads its own.
    EXPECT_ANY_THROW(TestPacker().Unpack(file));
}

TEST(SavePacker, PacksFromSeveralThreadsWithoutALock) {
    const auto document = TypicalDocument();
    std::vector<Bytes> files(4);
    std::vector<std::thread> threads;
    threads.reserve(files.size());
    // Each thread writes only to its own element and the vector is not resized meanwhile, so the
    // packer and the document are the only things shared. The captured reference names the element
    // itself and stays valid after the loop step ends.
    for (auto& file : files)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) file = TestPacker().Pack(document);
        });
    for (auto& t : threads) t.join();
    for (const auto& file : files) EXPECT_EQ(TestPacker().Unpack(file), document);
}

TEST(SavePacker, OnlyAnObjectCanBePacked) {
    // The top level of BSON is a document, so an array or a bare number has no packed form.
    EXPECT_THROW(TestPacker().Pack(ordered_json::array()), std::runtime_error);
    EXPECT_THROW(TestPacker().Pack(ordered_json(5)), std::runtime_error);
}
