/*
 * Checks how the JSON tree of a save becomes a SaveModel and how a model is written back. A table
 * ties member names to component types: reading looks members up in it, and writing puts the
 * header first and then the listed components in their order. Reading tolerates unknown members,
 * missing fields and numbers given as text, but a value of the wrong shape throws an error that
 * says where it was found. Header values absent from the document come from the current time and
 * version.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "framework/Saves/SaveModelConverter.h"
#include "framework/Saves/detail/DateTime.h"
#include "framework/Saves/detail/JsonText.h"
#include "framework/Saves/detail/JsonValues.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/SaveParser.h"
#include "framework/Saves/detail/Serialization.h"
#include "tests/framework/Saves/SaveTestSupport.h"

using namespace corvela;
using namespace saves_test;
using nlohmann::ordered_json;
using std::chrono::milliseconds;

namespace {

// A missing model becomes a logic_error, which the tests expecting a runtime_error for a bad
// document do not catch, so the two cases cannot be confused.
SaveModel Read(std::string_view text) {
    auto model = SaveParser().FromJson(Doc(text));
    if (!model) throw std::logic_error("no model");
    return *model;
}

// Gives the first component of that type, or null. The pointer does not own anything, so the model
// has to outlive its use.
template <class C>
const C* Find(const SaveModel& model) {
    for (const auto& c : model.Components)
        if (auto* typed = dynamic_cast<const C*>(c.get())) return typed;
    return nullptr;
}

// An ordered_json object iterates in insertion order, so the result also shows the order in which
// members were written.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace

TEST(SaveComponentTable, HoldsExactlyTheThreeComponentsUnderTheirNames) {
    const auto& table = SaveModelConverter::SaveTypes();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(SaveModelConverter::FindByName("LevelSave")->Type, std::type_index(typeid(LevelSave)));
    EXPECT_EQ(SaveModelConverter::FindByName("Wallet")->Type, std::type_index(typeid(WalletSave)));
    EXPECT_EQ(SaveModelConverter::FindByName("Ads")->Type, std::type_index(typeid(AdDisableSaveData)));
    // Names are matched with case, so a differently cased member in a save counts as unknown.
    EXPECT_EQ(SaveModelConverter::FindByName("levelsave"), nullptr);
    EXPECT_EQ(SaveModelConverter::FindByType(typeid(UnlistedSave)), nullptr);
}

TEST(SaveParser, HeaderOnlyDocumentIsAnEmptySave) {
    const auto model =
        Read(R"({"header": {"saveDate": "2024-05-01T10:20:30.123Z", "serializationVersion": 8}})");
    EXPECT_TRUE(model.Components.empty());
    EXPECT_EQ(model.Header().SaveTimestamp(), std::chrono::floor<milliseconds>(SampleTime()));
    EXPECT_EQ(model.Header().Version(), 8);
    // A header alone does not make a save non-empty; the next test shows that a single component
    // does.
    EXPECT_TRUE(LocalSaveData(model).IsEmpty());
}

TEST(SaveParser, DocumentWithoutHeaderIsStampedNowAtTheCurrentVersion) {
    // The stamp is taken inside the parser, so it is checked against clock readings before and
    // after the call.
    const auto before = Clock::now();
    const auto model = Read(R"({"LevelSave": {"Level": 3}})");
    const auto after = Clock::now();
    EXPECT_GE(model.Header().SaveTimestamp(), before);
    EXPECT_LE(model.Header().SaveTimestamp(), after);
    // The first check ties the header to the program's constant and the second pins the number, so
    // raising the version makes this test fail until it is updated.
    EXPECT_EQ(model.Header().Version(), Serialization::CurrentVersion());
    EXPECT_EQ(model.Header().Version(), 8);
    ASSERT_NE(Find<LevelSave>(model), nullptr);
    EXPECT_FALSE(LocalSaveData(model).IsEmpty());
}

TEST(SaveParser, HeaderMembersMissingFromTheDocumentKeepFreshValues) {
    const auto before = Clock::now();
    // The header is filled member by member: the version given as text is read as 5, while the
    // absent date keeps the time of reading.
    const auto model = Read(R"({"header": {"serializationVersion": "5"}})");
    EXPECT_EQ(model.Header().Version(), 5);
    EXPECT_GE(model.Header().SaveTimestamp(), before);
}

TEST(SaveParser, MembersInAnyOrderReadTheSame) {
    // The second document puts the header last and the third puts it in the middle, so components
    // must be readable before the header has been seen. The account's fields change order too.
    const char* documents[] = {
        R"({"header": {"saveDate": "2024-05-01T10:20:30.123Z", "serializationVersion": 8},
            "LevelSave": {"Level": 4}, "Wallet": {"accounts": [{"currency": "coins", "amount": 2, "spent": 1}]},
            "Ads": {"ShouldDisable": true}})",
        R"({"Ads": {"ShouldDisable": true}, "Wallet": {"accounts": [{"spent": 1, "amount": 2, "currency": "coins"}]},
            "LevelSave": {"Level": 4}, "header": {"serializationVersion": 8, "saveDate": "2024-05-01T10:20:30.123Z"}})",
        R"({"Wallet": {"accounts": [{"amount": 2, "currency": "coins", "spent": 1}]},
            "header": {"saveDate": "2024-05-01T10:20:30.123Z", "serializationVersion": 8},
            "Ads": {"ShouldDisable": true}, "LevelSave": {"Level": 4}})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const auto model = Read(text);
        EXPECT_EQ(model.Header().SaveTimestamp(), std::chrono::floor<milliseconds>(SampleTime()));
        EXPECT_EQ(model.Header().Version(), 8);
        ASSERT_EQ(model.Components.size(), 3u);
        EXPECT_EQ(*Find<LevelSave>(model), LevelSave(4));
        EXPECT_EQ(*Find<WalletSave>(model), WalletSave({{"coins", 2.0, 1.0}}));
        EXPECT_EQ(*Find<AdDisableSaveData>(model), AdDisableSaveData(true));
    }
}

TEST(SaveParser, LevelSaveReadsLevelFromNumbersAndNumberText) {
    // Whole values pass in each form, including 7.0 and text with spaces around the digits. A real
    // fraction such as 7.5 is refused in the next test.
    for (const char* value : {"7", "\"7\"", "7.0", "\" 7 \""}) {
        SCOPED_TRACE(value);
        const auto model = Read(std::string(R"({"LevelSave": {"Level": )") + value + "}}");
        ASSERT_EQ(model.Components.size(), 1u);
        EXPECT_EQ(*Find<LevelSave>(model), LevelSave(7));
    }
}

// Each document breaks one rule, and the error must contain a fragment that points to the place or
// the reason. Only part of the message is compared, so the rest of the wording may change.
TEST(SaveParser, MisshapenMembersAreErrors) {
    struct Case {
        const char* document;
        const char* fragment;
    };
    // Some values look right but cannot be held: 3000000000 exceeds the int32 maximum of
    // 2147483647, 30 February does not exist, and the year 9999 is a proper date beyond the
    // supported range. The last document is not even complete JSON.
    const Case cases[] = {
        {R"({"LevelSave": 5})", "LevelSave: expected an object"},
        {R"({"LevelSave": {"Level": 7.5}})", "LevelSave.Level"},
        {R"({"LevelSave": {"Level": "seven"}})", "LevelSave.Level"},
        {R"({"LevelSave": {"Level": 3000000000}})", "not a 32-bit integer"},
        {R"({"LevelSave": {"Level": null}})", "LevelSave.Level"},
        {R"({"Wallet": {"accounts": 5}})", "Wallet.accounts"},
        {R"({"Wallet": {"accounts": [null]}})", "entry 0"},
        {R"({"Wallet": {"accounts": [{"amount": "lots"}]}})", "AccountSave.amount"},
        {R"({"Wallet": {"accounts": [{"currency": 5}]}})", "AccountSave.currency"},
        {R"({"Ads": {"ShouldDisable": "maybe"}})", "Ads.ShouldDisable"},
        {R"({"header": 5})", "header: expected an object"},
        {R"({"header": null})", "header"},
        {R"({"header": {"saveDate": "yesterday"}})", "header.saveDate"},
        {R"({"header": {"saveDate": "2024-02-30T00:00:00Z"}})", "header.saveDate"},
        {R"({"header": {"saveDate": "9999-01-01T00:00:00Z"}})", "out of the supported range"},
        {R"({"header": {"serializationVersion": "eight"}})", "header.serializationVersion"},
        {R"([1, 2])", "must be a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        try {
            // The model is thrown away, since reaching the next line already means the bad
            // document was accepted.
            Read(c.document);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

// A repeated component replaces the earlier one, but a second header is an error even when it
// equals the first.
TEST(SaveParser, DuplicateHeaderIsRefused) {
    try {
        Read(
            R"({"header": {"serializationVersion": 8}, "LevelSave": {"Level": 1}, "header": {"serializationVersion": 8}})");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Duplicate header in save file");
    }
}

// Null in place of a whole component is refused, unlike a null account list inside the wallet,
// which reads as an empty one.
TEST(SaveParser, NullComponentMemberIsNotAComponent) {
    try {
        Read(R"({"LevelSave": null})");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Type corvela::LevelSave is not ISaveComponent!");
    }
}

TEST(SaveParser, LaterMemberOfATypeReplacesTheEarlierInItsPlace) {
    const auto model =
        Read(R"({"LevelSave": {"Level": 1}, "Ads": {"ShouldDisable": true}, "LevelSave": {"Level": 2}})");
    ASSERT_EQ(model.Components.size(), 2u);
    // The surviving component has the position of the first "LevelSave" member and the value of
    // the last, so level 2 stands before the ads entry.
    EXPECT_EQ(dynamic_cast<const LevelSave&>(*model.Components[0]), LevelSave(2));
    EXPECT_EQ(dynamic_cast<const AdDisableSaveData&>(*model.Components[1]), AdDisableSaveData(true));
}

TEST(SaveParser, UnknownMembersAndMissingFieldsAreTolerated) {
    // The lower-case "levelsave" is skipped as unknown, so its 9 must not reach the level. The
    // real member lacks "Level" and therefore keeps the default 0.
    const auto model = Read(R"({"Shop": {"items": [1]}, "levelsave": {"Level": 9}, "LevelSave": {"extra": 1},
                                "Wallet": {"accounts": null}, "header": {"saveDate": "2024-05-01T10:20:30.123Z",
                                "build": "1.2"}})");
    ASSERT_EQ(model.Components.size(), 2u);
    EXPECT_EQ(*Find<LevelSave>(model), LevelSave(0));
    EXPECT_EQ(*Find<WalletSave>(model), WalletSave());
}

// Both forms of "nothing" answer without an error. The first is what SavePacker returns for empty
// input, so a missing save can go through both steps.
TEST(SaveParser, AbsentOrNullTreeGivesNoModel) {
    EXPECT_FALSE(SaveParser().FromJson(std::nullopt));
    EXPECT_FALSE(SaveParser().FromJson(ordered_json(nullptr)));
}

TEST(SaveParser, WritesHeaderThenComponentsInListOrderWithJsonNames) {
    SaveModel model(SerializationHeader(SampleTime(), 8),
                    {std::make_shared<AdDisableSaveData>(true), std::make_shared<LevelSave>(7),
                     std::make_shared<WalletSave>(WalletSave({{"coins", 2.5, 1.0}}))});
    const auto json = SaveParser().ToJson(model);
    // The whole text is compared because member order matters: "Ads" comes first as in the model's
    // list, not in an order fixed by the parser. The date is written as milliseconds since 1970,
    // and 1714558830123 is 2024-05-01T10:20:30.123Z.
    EXPECT_EQ(json.dump(), R"({"header":{"saveDate":{"$date":1714558830123},"serializationVersion":8},)"
                           R"("Ads":{"ShouldDisable":true},"LevelSave":{"Level":7},)"
                           R"("Wallet":{"accounts":[{"currency":"coins","amount":2.5,"spent":1.0}]}})");
}

TEST(SaveParser, AccountWithoutCurrencyIsWrittenWithoutTheMember) {
    SaveModel model(SerializationHeader(SampleTime(), 8),
                    {std::make_shared<WalletSave>(WalletSave({{std::nullopt, 5.0, 1.0}}))});
    const auto json = SaveParser().ToJson(model);
    const auto& account = json["Wallet"]["accounts"][0];
    // An absent currency is left out instead of being written as null, and the read below turns
    // the missing member back into an absent value.
    EXPECT_EQ(Keys(account), (std::vector<std::string>{"amount", "spent"}));
    EXPECT_EQ(json.dump().find("null"), std::string::npos);
    const auto back = SaveParser().FromJson(json);
    EXPECT_EQ(Find<WalletSave>(*back)->Accounts.at(0).Type, std::nullopt);
}

// A component whose type is not in the table has no member name to be written under. It is dropped
// without an error, as is a null entry, and the components after them are still written.
TEST(SaveParser, ComponentsOutsideTheTableAndNullEntriesAreLeftOut) {
    SaveModel model(SerializationHeader(SampleTime(), 8),
                    {std::make_shared<UnlistedSave>(), nullptr, std::make_shared<LevelSave>(2)});
    EXPECT_EQ(Keys(SaveParser().ToJson(model)), (std::vector<std::string>{"header", "LevelSave"}));
}

TEST(SaveParser, RoundTripKeepsComponentTypesValuesAndOrder) {
    // Covers a full save, one in another order with a negative level, a wallet without accounts
    // and a model with no components at all.
    const std::vector<std::vector<std::shared_ptr<ISaveComponent>>> lists = {
        {std::make_shared<LevelSave>(12), std::make_shared<WalletSave>(SampleWallet()),
         std::make_shared<AdDisableSaveData>(true)},
        {std::make_shared<AdDisableSaveData>(false), std::make_shared<LevelSave>(-3)},
        {std::make_shared<WalletSave>()},
        {},
    };
    for (const auto& components : lists) {
        SaveModel model(SerializationHeader(SampleTime(), 8), components);
        const auto json = SaveParser().ToJson(model);
        SCOPED_TRACE(json.dump());
        const auto back = SaveParser().FromJson(json);
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameComponents(back->Components, components));
        // The date is written in whole milliseconds, so the original has to be rounded down before
        // it can match.
        EXPECT_EQ(back->Header().SaveTimestamp(), std::chrono::floor<milliseconds>(SampleTime()));
        EXPECT_EQ(back->Header().Version(), 8);
        // Text form too: the same document written out and parsed again.
        const auto again = SaveParser().FromJson(Doc(json.dump()));
        EXPECT_TRUE(SameComponents(again->Components, components));
    }
}

TEST(SaveParser, SaveDateAcceptsMarkerAndIsoForms) {
    const auto expected = std::chrono::floor<milliseconds>(SampleTime());
    struct Case {
        const char* value;
        Clock::time_point time;
    };
    // An offset is subtracted to reach UTC: 12:20:30 at +02:00 and 09:50:30 at -0030 are both
    // 10:20:30. A date without a zone counts as UTC. Digits beyond the millisecond are kept, so
    // .1234567 is 123 ms plus 456700 ns, and a date before 1970 gives a negative time.
    const Case cases[] = {
        {R"({"$date": 1714558830123})", expected},
        {R"("2024-05-01T10:20:30.123Z")", expected},
        {R"("2024-05-01T10:20:30.123")", expected},
        {R"("2024-05-01T12:20:30.123+02:00")", expected},
        {R"("2024-05-01T09:50:30.123-0030")", expected},
        {R"("2024-05-01 10:20:30.1234567Z")", expected + std::chrono::nanoseconds(456700)},
        {R"("1969-12-31T23:59:59Z")", Clock::time_point(std::chrono::seconds(-1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto model = Read(std::string(R"({"header": {"saveDate": )") + c.value + "}}");
        EXPECT_EQ(model.Header().SaveTimestamp(), c.time);
    }
    EXPECT_EQ(detail::FormatIsoUtc(SampleTime()), "2024-05-01T10:20:30.123Z");
}

namespace {
// The gap between 1 and 5 leaves values such as 3 that the type can hold but that have no name.
enum class Tier { Bronze = 0, Silver = 1, Gold = 5 };
}  // namespace

// Stands outside the unnamed namespace because a template can only be specialised from a namespace
// that encloses its own. It must also come before the first use of the names for Tier, in the test
// below.
template <>
struct corvela::detail::EnumNames<Tier> {
    static constexpr std::array<std::pair<Tier, std::string_view>, 3> Values{
        {{Tier::Bronze, "Bronze"}, {Tier::Silver, "Silver"}, {Tier::Gold, "Gold"}}};
};

TEST(SaveJsonValues, EnumerationsAreWrittenByNameAndReadByNameOrNumber) {
    EXPECT_EQ(detail::WriteEnum(Tier::Gold), ordered_json("Gold"));
    // A value without a name is written as its number, but reading that number is refused below,
    // so such a value does not survive a round trip.
    EXPECT_EQ(detail::WriteEnum(static_cast<Tier>(3)), ordered_json(3));
    EXPECT_EQ(detail::ReadEnum<Tier>(ordered_json("Silver")), Tier::Silver);
    // Enumeration names are matched without regard to case, unlike the component names in the
    // table.
    EXPECT_EQ(detail::ReadEnum<Tier>(ordered_json("gold")), Tier::Gold);
    EXPECT_EQ(detail::ReadEnum<Tier>(ordered_json(5)), Tier::Gold);
    EXPECT_THROW(detail::ReadEnum<Tier>(ordered_json("Platinum")), std::runtime_error);
    EXPECT_THROW(detail::ReadEnum<Tier>(ordered_json(3)), std::runtime_error);
    // A boolean is refused, not taken as the number 1, which would have meant Silver.
    EXPECT_THROW(detail::ReadEnum<Tier>(ordered_json(true)), std::runtime_error);
}
