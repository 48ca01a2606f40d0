/*
 * Exercises ParseJson on a set of small types that describe themselves through overloads of
 * JsonFieldsOf, JsonEnumNamesOf and JsonSubtypesOf. Most tests go through the Parse helper into
 * Record, which has one member for each kind of value under test, and then compare members with
 * their defaults or with the given JSON. The rest cover polymorphic members chosen by $type, texts
 * that must raise ConfigParseError, the path in the error message, and roots that are not objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "framework/Configs/Parser.h"
#include "framework/Configs/detail/ConfigParseError.h"

namespace parser_test {

// The numbers have a gap, which lets the enum test tell a named number from an unnamed one: 5 is
// DarkBlue, while 3 lies within the range but has no name and must be rejected.
enum class Color { Red = 0, Green = 1, DarkBlue = 5 };
// The parameter carries no data and only selects the overload. Because Color is its template
// argument, parser_test becomes an associated namespace, so an unqualified call made from a
// template in another namespace can find this function.
constexpr auto JsonEnumNamesOf(std::type_identity<Color>) {
    using corvela::JsonEnumName;
    return std::array{JsonEnumName{Color::Red, "Red"}, JsonEnumName{Color::Green, "Green"},
                      JsonEnumName{Color::DarkBlue, "DarkBlue"}};
}

// Both defaults differ from zero and empty, so a member that kept its default can be told from one
// that was reset.
struct Inner {
    int count = 7;
    std::string label = "default";
    bool operator==(const Inner&) const = default;
};
constexpr auto JsonFieldsOf(std::type_identity<Inner>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"count", &Inner::count}, JsonField{"label", &Inner::label}};
}

// The virtual destructor makes the type polymorphic, which the dynamic_cast and typeid checks
// below depend on, and lets a derived object be destroyed through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
    float size = 1;
};
struct Circle : Shape {
    float radius = 0;
};
struct Square : Shape {
    float side = 0;
};
constexpr auto JsonFieldsOf(std::type_identity<Shape>) {
    return std::tuple{corvela::JsonField{"size", &Shape::size}};
}
// The fields of the base are joined in explicitly. Without the tuple_cat, size would not be among
// the fields listed for Circle.
constexpr auto JsonFieldsOf(std::type_identity<Circle>) {
    return std::tuple_cat(JsonFieldsOf(std::type_identity<Shape>{}),
                          std::tuple{corvela::JsonField{"radius", &Circle::radius}});
}
constexpr auto JsonFieldsOf(std::type_identity<Square>) {
    return std::tuple_cat(JsonFieldsOf(std::type_identity<Shape>{}),
                          std::tuple{corvela::JsonField{"side", &Square::side}});
}
// Lists the types that a $type may select where a Shape is declared. Bird is not among them, so
// naming it for a shape is an error even though it is described for Animal.
constexpr auto JsonSubtypesOf(std::type_identity<Shape>) {
    return std::tuple<std::type_identity<Circle>, std::type_identity<Square>>{};
}

// Legs is pure virtual, so no plain Animal can be created. An animal without $type therefore has
// to fail, whereas a shape without it becomes a plain Shape.
struct Animal {
    virtual ~Animal() = default;
    virtual int Legs() const = 0;
};
struct Bird : Animal {
    int Legs() const override { return 2; }
    bool flies = true;
};
constexpr auto JsonFieldsOf(std::type_identity<Bird>) {
    return std::tuple{corvela::JsonField{"flies", &Bird::flies}};
}
constexpr auto JsonSubtypesOf(std::type_identity<Animal>) {
    return std::tuple<std::type_identity<Bird>>{};
}

struct Record {
    float speed = 1.5f;
    int lives = 3;
    bool enabled = true;
    std::string name = "n";
    Color color = Color::Green;
    // Starts with one element so that the tests can see whether a parsed array replaces the
    // default list or is appended to it.
    std::vector<Inner> items{Inner{}};
    std::map<std::string, int> amounts;
    std::optional<int> maybe;
    Inner inner;
    std::shared_ptr<Shape> shape;
    std::shared_ptr<Animal> animal;
};
constexpr auto JsonFieldsOf(std::type_identity<Record>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"speed", &Record::speed},     JsonField{"lives", &Record::lives},
                      JsonField{"enabled", &Record::enabled}, JsonField{"name", &Record::name},
                      JsonField{"color", &Record::color},     JsonField{"items", &Record::items},
                      JsonField{"amounts", &Record::amounts}, JsonField{"maybe", &Record::maybe},
                      JsonField{"inner", &Record::inner},     JsonField{"shape", &Record::shape},
                      JsonField{"animal", &Record::animal}};
}

}  // namespace parser_test

using namespace parser_test;
using corvela::ConfigParseError;

namespace {
Record Parse(std::string_view text) {
    return corvela::Parser().ParseJson<Record>(text);
}
}  // namespace

TEST(Parser, SilentAndNullMembersKeepTheirDefaults) {
    Record r =
        Parse(R"({"speed":null,"lives":null,"name":null,"color":null,"items":null,"inner":{"count":null},
                         "unknown":{"deep":[1,2]}})");
    EXPECT_FLOAT_EQ(r.speed, 1.5f);
    EXPECT_EQ(r.lives, 3);
    EXPECT_EQ(r.name, "n");
    EXPECT_EQ(r.color, Color::Green);
    EXPECT_EQ(r.items, std::vector<Inner>{Inner{}});
    // The object for inner is present but its count is null, so the rule also holds one level
    // down: count stays 7.
    EXPECT_EQ(r.inner, Inner{});
    EXPECT_FALSE(r.maybe.has_value());
    EXPECT_EQ(r.shape, nullptr);
}

TEST(Parser, NullElementsAndMapValuesAreDropped) {
    Record r = Parse(R"({"items":[null,{"count":1},null],"amounts":{"gold":5,"gems":null}})");
    // Of three elements the two nulls vanish. The single default element is gone as well, since
    // the remaining one has count 1 and not 7.
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].count, 1);
    EXPECT_EQ(r.items[0].label, "default");
    EXPECT_EQ(r.amounts, (std::map<std::string, int>{{"gold", 5}}));
}

TEST(Parser, ReadsEveryKindOfMember) {
    Record r = Parse(R"(// authored by hand
        {"speed":2,"lives":4.0,"enabled":false,"name":"caf\u00e9","color":"DarkBlue","maybe":0,
         "items":[{"count":1,"label":"a"},{"count":2}],"inner":{"label":"x"},"amounts":{"b":2,"a":1}})");
    EXPECT_FLOAT_EQ(r.speed, 2.0f);
    EXPECT_EQ(r.lives, 4);
    EXPECT_FALSE(r.enabled);
    EXPECT_EQ(r.name, "caf\xC3\xA9");
    EXPECT_EQ(r.color, Color::DarkBlue);
    // A present zero must not be taken for absence: an empty optional would not compare equal to
    // 0.
    EXPECT_EQ(r.maybe, 0);
    // Members missing from an object inside an array fall back to the defaults of that element
    // type, so the second label is "default". In the same way inner keeps count 7 next to its new
    // label.
    EXPECT_EQ(r.items, (std::vector<Inner>{{1, "a"}, {2, "default"}}));
    EXPECT_EQ(r.inner, (Inner{7, "x"}));
    EXPECT_EQ(r.amounts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST(Parser, ReadsEnumerationsByName) {
    struct Case {
        const char* json;
        Color expected;
    };
    const Case cases[] = {{R"({"color":"Red"})", Color::Red},
                          {R"({"color":"darkblue"})", Color::DarkBlue},
                          {R"({"color":"GREEN"})", Color::Green},
                          {R"({"color":5})", Color::DarkBlue}};
    for (const auto& c : cases) EXPECT_EQ(Parse(c.json).color, c.expected) << c.json;
    for (const char* bad :
         {R"({"color":"Purple"})", R"({"color":3})", R"({"color":true})", R"({"color":""})"})
        EXPECT_THROW(Parse(bad), ConfigParseError) << bad;
}

TEST(Parser, MemberNamesMatchExactlyFirstThenWithoutCase) {
    EXPECT_EQ(Parse(R"({"LIVES":9})").lives, 9);
    // Both spellings could lead to lives; the value under the exact one, 9, has to be the result.
    EXPECT_EQ(Parse(R"({"Lives":8,"lives":9})").lives, 9);
}

TEST(Parser, TypeMemberSelectsADerivedType) {
    // The part after the comma plays no role in the choice of type, and the next case shows that
    // :: works as a separator as well as a dot.
    Record r = Parse(R"({"shape":{"$type":"parser_test.Circle, Game","size":2,"radius":3}})");
    auto* circle = dynamic_cast<Circle*>(r.shape.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->size, 2);
    EXPECT_FLOAT_EQ(circle->radius, 3);

    // The temporary Record owns the shape and lives until the whole comparison has ended, so the
    // raw pointer is still valid while it is tested for null.
    EXPECT_NE(
        dynamic_cast<Square*>(Parse(R"({"shape":{"$type":"parser_test::Square","side":1}})").shape.get()),
        nullptr);
    Record plain = Parse(R"({"shape":{"size":4}})");
    ASSERT_NE(plain.shape, nullptr);
    // For a polymorphic object typeid gives the dynamic type, so this demands exactly Shape, which
    // a dynamic_cast to Shape could not prove.
    EXPECT_EQ(typeid(*plain.shape), typeid(Shape)) << "without $type the declared type is made";
    EXPECT_EQ(plain.shape->size, 4);

    Record bird = Parse(R"({"animal":{"$type":"parser_test.Bird","flies":false}})");
    ASSERT_NE(bird.animal, nullptr);
    EXPECT_EQ(bird.animal->Legs(), 2);
    EXPECT_EQ(Parse(R"({"inner":{"$type":"parser_test.Inner","count":1}})").inner.count, 1)
        << "a $type naming the record itself is fine";
}

TEST(Parser, RejectsTypeMembersThatDoNotFit) {
    // In order: an unknown name, a known type outside the declared hierarchy, an abstract type
    // with no $type, a foreign type for a plain struct, a $type that is no text, and a wrong name
    // at the root.
    const char* cases[] = {
        R"({"shape":{"$type":"parser_test.Triangle"}})",
        R"({"shape":{"$type":"parser_test.Bird"}})",
        R"({"animal":{"flies":true}})",
        R"({"inner":{"$type":"parser_test.Circle"}})",
        R"({"shape":{"$type":7}})",
        R"({"$type":"other.Record"})",
    };
    for (const char* text : cases) EXPECT_THROW(Parse(text), ConfigParseError) << text;
}

TEST(Parser, RejectsTextsThatDoNotFitTheType) {
    // Values are not converted between kinds: "3" is no int and 1 is no bool. Numbers must also
    // fit the target, so 3000000000 fails for an int whose maximum is 2147483647, and 1e300 is
    // beyond what a float can hold. A valid object followed by more text is refused too.
    const char* cases[] = {
        "",
        "null",
        "{",
        "[1]",
        "42",
        R"("text")",
        R"({"lives":1.5})",
        R"({"lives":"3"})",
        R"({"lives":3000000000})",
        R"({"speed":"fast"})",
        R"({"speed":1e300})",
        R"({"enabled":1})",
        R"({"name":5})",
        R"({"items":{}})",
        R"({"items":[1]})",
        R"({"amounts":[]})",
        R"({"amounts":{"a":"x"}})",
        R"({"inner":[]})",
        "{} trailing",
    };
    for (const char* text : cases) EXPECT_THROW(Parse(text), ConfigParseError) << text;
}

TEST(Parser, ErrorsNameThePathOfTheBadValue) {
    try {
        Parse(R"({"items":[{"count":1},{"count":"x"}]})");
        FAIL();
    } catch (const ConfigParseError& error) {
        // The path starts at $ for the root and counts elements from zero, so the second item is
        // [1]. Searching for the path leaves the rest of the message free to change.
        EXPECT_NE(std::string(error.what()).find("$.items[1].count"), std::string::npos) << error.what();
    }
}

TEST(Parser, ParsesTopLevelArraysAndScalars) {
    corvela::Parser parser;
    EXPECT_EQ(parser.ParseJson<std::vector<Inner>>(R"([{"count":1},{"count":2}])").size(), 2u);
    EXPECT_EQ(parser.ParseJson<int>(" 5 "), 5);
    EXPECT_EQ(parser.ParseJson<std::string>(R"("a")"), "a");
}
