/*
 * Checks how a config text is split into its meta and the value that remains. A table of texts
 * runs through SplitConfig and both halves are compared, then a second test feeds texts whose
 * braces do not pair up or whose meta JSON does not fit its fields and expects an exception.
 */
#include <gtest/gtest.h>

#include "framework/Configs/MetaExtractor.h"

using namespace corvela;

namespace {

ConfigMeta Meta(std::optional<std::string> type, int priority) {
    ConfigMeta meta;
    meta.type = std::move(type);
    meta.priority = priority;
    return meta;
}

}  // namespace

TEST(MetaExtractor, SplitsMetaFromValue) {
    struct Case {
        const char* name;
        const char* text;
        ConfigMeta meta;
        const char* value;
    };
    ConfigMeta ab = Meta("forever", 0);
    // The variant ends in a brace on purpose. Counting braces inside quoted text would close the
    // meta right after b and leave "}[3] as the value instead of [3].
    ab.abTestName = "speed";
    ab.abVariant = "b}";
    ConfigMeta concrete = Meta("concrete_version", 1);
    concrete.appVersion = "1.2.3";
    const Case cases[] = {
        {"no meta", R"([1,2])", ConfigMeta{}, "[1,2]"},
        {"marker, colon, object, payload", R"(_meta:{"type":"every_time","priority":2}[1,2])",
         Meta("every_time", 2), "[1,2]"},
        {"member names ignore case, missing ones keep defaults", R"(_meta:{"PRIORITY":3}{"a":1})",
         Meta("forever", 3), R"({"a":1})"},
        {"nested objects inside the meta", R"(_meta:{"type":"forever","x":{"y":{}}}{"a":1})",
         Meta("forever", 0), R"({"a":1})"},
        {"braces inside meta texts do not count", R"(_meta:{"abTestName":"speed","abVariant":"b}"}[3])", ab,
         "[3]"},
        {"no colon after the marker: only the marker goes",
         R"(_meta {"priority":1,"type":"concrete_version","appVersion":"1.2.3"} [4])", concrete, "  [4]"},
        {"text before the marker stays", R"(x_meta:{"type":"every_time"}y)", Meta("every_time", 0), "xy"},
        {"null type becomes absent", R"(_meta:{"type":null}1)", Meta(std::nullopt, 0), "1"},
    };
    MetaExtractor extractor;
    for (const auto& c : cases) {
        Config config = extractor.SplitConfig(c.text);
        EXPECT_EQ(config.meta, c.meta) << c.name;
        // In the row without a colon both the marker and the object are cut out, but the space on
        // either side of the object survives, hence the two spaces before [4].
        EXPECT_EQ(config.value, c.value) << c.name;
    }
}

TEST(MetaExtractor, UnbalancedOrInvalidMetaFails) {
    MetaExtractor extractor;
    // The last text has a closing brace only inside quotes, so its object never ends and it must
    // fail like the others.
    const char* unbalanced[] = {R"(_meta:{"type":"forever"[1,2])", R"(_meta:{{"type":"forever"}[1])",
                                "_meta:", "_meta}:[1]", R"(_meta:{"abTestName":"}"[1])"};
    for (const char* text : unbalanced) {
        try {
            extractor.SplitConfig(text);
            ADD_FAILURE() << "expected a failure for " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Could not extract meta. \n") + text);
        }
    }
    // Braces balance here, so the failure has to come from reading the meta itself: an unquoted
    // name, a text or a fraction for the integer priority, a number for the type.
    const char* invalid[] = {R"(_meta:{type:forever}[1])", R"(_meta:{"priority":"high"}[1])",
                             R"(_meta:{"priority":1.5}[1])", R"(_meta:{"type":5}[1])"};
    for (const char* text : invalid) EXPECT_ANY_THROW(extractor.SplitConfig(text)) << text;
}
