/*
 * Checks the conversion between ordered_json trees and BSON bytes in both directions: against
 * nlohmann's encoder, against bytes written by hand, and by round trips. PlainDocument() supplies
 * a tree with a spread of value kinds, while Append() and DocumentOf() help to lay out raw
 * documents byte by byte. The refusal tests feed FromBson() broken bytes and ToBson() unsuitable
 * trees, and expect std::runtime_error. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

#include "framework/Saves/detail/Bson.h"
#include "framework/Saves/detail/DateTime.h"
#include "framework/Saves/detail/JsonText.h"
#include "framework/Saves/detail/SaveParser.h"

using namespace corvela;
using nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A document without date-times, which nlohmann's own BSON writer can encode as a reference.
ordered_json PlainDocument() {
    // The integers lie on both sides of the 32-bit limit: -2147483648 is the smallest signed
    // 32-bit value, while 3000000000 and -9000000000 need 64 bits.
    return detail::ParseJsonText(
        R"({"small": 1, "negative": -2147483648, "large": 3000000000, "huge": -9000000000,
        "fraction": 1.5, "text": "caf\u00e9 \ud83d\ude00", "empty": "", "yes": true, "no": false, "nothing": null,
        "list": [7, "x", {"inner": [1.25]}], "object": {"Level": 7}})");
}

void Append(Bytes& out, std::initializer_list<int> bytes) {
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

// A document around already encoded elements.
Bytes DocumentOf(const Bytes& elements) {
    Bytes out;
    out.reserve(elements.size() + 5);
    // The length counts its own 4 bytes and the closing zero, hence 5 more than the elements; with
    // no elements it is 5.
    const auto length = static_cast<std::uint32_t>(elements.size() + 5);
    // BSON stores the length lowest byte first: 300 (0x012C) goes out as 2C 01 00 00.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
    out.insert(out.end(), elements.begin(), elements.end());
    out.push_back(0);
    return out;
}

}  // namespace

TEST(Bson, MatchesTheReferenceEncoderWhereItHasTheTypes) {
    const auto document = PlainDocument();
    const auto reference = ordered_json::to_bson(document);
    EXPECT_EQ(detail::ToBson(document), reference);
}

TEST(Bson, IntegersTakeThirtyTwoBitsWhenTheyFitAndDatesAreUtcDateTimes) {
    ordered_json document = ordered_json::object();
    document["v"] = 8;
    document["w"] = 4294967296LL;
    document["d"] = detail::MakeDateTimeMillis(1714558830123LL);
    Bytes expected;
    // Placeholder for the document length, filled in once the other bytes are there.
    Append(expected, {0, 0, 0, 0});
    Append(expected, {0x10, 'v', 0, 8, 0, 0, 0});
    // 4294967296 is 2^32, just past 32 bits, so it takes type 0x12 with eight bytes, and the 1
    // lands in the fifth of them.
    Append(expected, {0x12, 'w', 0, 0, 0, 0, 0, 1, 0, 0, 0});
    // 1714558830123 = 0x018F33AB862B
    Append(expected, {0x09, 'd', 0, 0x2B, 0x86, 0xAB, 0x33, 0x8F, 0x01, 0, 0});
    Append(expected, {0});
    // Setting one byte is enough while the document stays below 256 bytes; here it is 4 + 7 + 11 +
    // 11 + 1 = 34.
    expected[0] = static_cast<std::uint8_t>(expected.size());
    EXPECT_EQ(detail::ToBson(document), expected);
    EXPECT_EQ(detail::FromBson(expected), document);
}

TEST(Bson, RoundTripKeepsEveryValueAndTheMemberOrder) {
    auto document = PlainDocument();
    // One millisecond before the epoch, so the sign of a date-time has to survive too.
    document["when"] = detail::MakeDateTimeMillis(-1);
    document["bytes"] = ordered_json::binary({1, 2, 3}, 0x80);
    document["last"] = ordered_json::array();
    const auto back = detail::FromBson(detail::ToBson(document));
    EXPECT_EQ(back, document);
    // Equality alone would let 1 match 1.0; the dumped text tells them apart.
    EXPECT_EQ(back.dump(), document.dump());
    EXPECT_TRUE(back["large"].is_number_integer());
}

TEST(Bson, RepeatedMemberNamesSurviveSoTheReaderCanRefuseADuplicateHeader) {
    const ordered_json header = detail::ParseJsonText(R"({"serializationVersion": 8})");
    Bytes one = detail::ToBson(ordered_json{{"header", header}});
    // Splice a second copy of the "header" element into the document.
    Bytes elements(one.begin() + 4, one.end() - 1);
    // Both ranges leave out the 4 length bytes and the closing zero, so only the element itself is
    // doubled. DocumentOf() then wraps the pair with a length that fits.
    elements.insert(elements.end(), one.begin() + 4, one.end() - 1);
    const Bytes twice = DocumentOf(elements);

    const auto tree = detail::FromBson(twice);
    ASSERT_EQ(tree.size(), 2u);
    // Both members are reached by iterator, because a lookup by key could not show that there are
    // two.
    EXPECT_EQ(tree.begin().key(), "header");
    EXPECT_EQ(std::next(tree.begin()).key(), "header");
    try {
        SaveParser().FromJson(tree);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Duplicate header in save file");
    }
}

TEST(Bson, MalformedDocumentsAreRefused) {
    const Bytes valid = detail::ToBson(detail::ParseJsonText(R"({"s": "ab", "n": {"x": 1}})"));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Apart from the cases about length, the first byte equals the number of bytes given, so the
    // refusal has to come from the named defect. A string's length includes its closing zero: 0 is
    // therefore too small, and 2 with 'a', 'b' leaves no room for the zero. In "name without end"
    // the last zero cannot both end the name and close the document.
    std::vector<Case> cases = {
        {"empty", {}},
        {"too short", {5, 0, 0, 0}},
        {"length beyond input", {6, 0, 0, 0, 0}},
        {"length below minimum", {4, 0, 0, 0, 0}},
        {"not terminated", {5, 0, 0, 0, 1}},
        {"unsupported type", {8, 0, 0, 0, 0x07, 'a', 0, 0}},
        {"name without end", {7, 0, 0, 0, 0x0A, 'a', 0}},
        {"boolean out of range", {9, 0, 0, 0, 0x08, 'b', 0, 2, 0}},
        {"value past end", {10, 0, 0, 0, 0x10, 'i', 0, 1, 0, 0}},
        {"string length zero", {12, 0, 0, 0, 0x02, 's', 0, 0, 0, 0, 0, 0}},
        {"string length past end", {13, 0, 0, 0, 0x02, 's', 0, 9, 0, 0, 0, 'a', 0}},
        {"string not terminated", {14, 0, 0, 0, 0x02, 's', 0, 2, 0, 0, 0, 'a', 'b', 0}},
    };
    // The length prefix still gives the old size, so one byte is left over after the document.
    Bytes trailing = valid;
    trailing.push_back(0);
    cases.push_back({"trailing bytes", trailing});
    Bytes inner = valid;
    // This index holds only because "n" is the last member: its closing zero comes right before
    // that of the outer document.
    inner.at(valid.size() - 2) = 1;  // the inner document's terminator
    cases.push_back({"inner not terminated", inner});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(detail::FromBson(c.bytes), std::runtime_error);
    }
}

TEST(Bson, DeepNestingIsRefusedBothWays) {
    Bytes deep;
    const int depth = 150;
    // Each level: length, type 0x03, name "a", child..., terminator.
    std::vector<size_t> starts;
    for (int i = 0; i < depth; ++i) {
        starts.push_back(deep.size());
        Append(deep, {0, 0, 0, 0, 0x03, 'a', 0});
    }
    Append(deep, {5, 0, 0, 0, 0});
    // Closes the levels from the innermost outwards, since a level's length is known only once its
    // terminator is written. The innermost wrapper gets 7 + 5 + 1 = 13, the next one 21, and the
    // outermost 150 * 8 + 5 = 1205.
    for (int i = depth - 1; i >= 0; --i) {
        Append(deep, {0});
        const auto length = static_cast<std::uint32_t>(deep.size() - starts[static_cast<size_t>(i)]);
        for (int k = 0; k < 4; ++k)
            deep[starts[static_cast<size_t>(i)] + static_cast<size_t>(k)] = (length >> (8 * k)) & 0xFF;
    }
    EXPECT_THROW(detail::FromBson(deep), std::runtime_error);

    ordered_json tree = ordered_json::object();
    ordered_json* at = &tree;
    // The assignment returns the new child, so the pointer moves one level down on each turn.
    for (int i = 0; i < depth; ++i) at = &((*at)["a"] = ordered_json::object());
    EXPECT_THROW(detail::ToBson(tree), std::runtime_error);
    EXPECT_THROW(detail::ParseJsonText(tree.dump()), std::runtime_error);
}

TEST(Bson, EveryTruncationAndByteFlipIsReadSafely) {
    auto document = PlainDocument();
    document["when"] = detail::MakeDateTimeMillis(1714558830123LL);
    const Bytes valid = detail::ToBson(document);
    for (size_t length = 0; length < valid.size(); ++length)
        EXPECT_THROW(detail::FromBson(std::span(valid).first(length)), std::runtime_error) << length;
    // The fixed seed makes every run damage the bytes in the same way, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (size_t i = 0; i < valid.size(); ++i) {
        Bytes damaged = valid;
        // The mask lies between 1 and 255, never 0, so the byte really changes.
        damaged[i] ^= static_cast<std::uint8_t>(1 + random() % 255);
        // A flip inside a value can still leave a readable document, so both success and
        // std::runtime_error are accepted; another exception type would fail the test.
        try {
            detail::FromBson(damaged);
        } catch (const std::runtime_error&) {
        }
    }
}

TEST(Bson, UnwritableTreesAreRefused) {
    EXPECT_THROW(detail::ToBson(ordered_json::array({1})), std::runtime_error);
    // The explicit size 3 keeps the zero inside the name. BSON ends names at the first zero, so
    // this one cannot be written.
    EXPECT_THROW(detail::ToBson(ordered_json{{std::string("a\0b", 3), 1}}), std::runtime_error);
    // The largest unsigned 64-bit value does not fit the signed 64-bit integer type.
    EXPECT_THROW(detail::ToBson(ordered_json{{"u", std::numeric_limits<std::uint64_t>::max()}}),
                 std::runtime_error);
}
