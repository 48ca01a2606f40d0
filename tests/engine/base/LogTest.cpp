/*
 * Checks three text helpers: turning rich-text tags into terminal codes, printing readable type
 * names, and logging an exception together with its cause.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "tests/support/TestSupport.h"

namespace demo {
struct Thing {};
template <class T>
struct Box {};
}  // namespace demo

TEST(RichText, TagsBecomeAnsiOrVanish) {
    // The italic tag is not among the translated ones and has to come through untouched in both
    // modes. Both closing tags become the same reset code.
    const std::string text = "<color=green>ok</color> <b>bold</b> <i>kept</i>";
    EXPECT_EQ(engine::RenderRichText(text, false), "ok bold <i>kept</i>");
    EXPECT_EQ(engine::RenderRichText(text, true), "\x1b[32mok\x1b[0m \x1b[1mbold\x1b[0m <i>kept</i>");
}

TEST(TypeName, FullNamesWithNamespacesAndTemplates) {
    EXPECT_EQ(engine::TypeName<demo::Thing>(), "demo::Thing");
    EXPECT_EQ(engine::TypeName<demo::Box<demo::Thing>>(), "demo::Box<demo::Thing>");
    EXPECT_EQ(engine::Demangle(typeid(demo::Thing)), "demo::Thing");
}

TEST(Log, ExceptionLogNamesTypeMessageAndCause) {
    testing_support::LogCapture log;
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            // Wraps the exception being handled inside the new one, so the logger has to follow
            // the chain to find "inner". Both must end up in a single log entry.
            std::throw_with_nested(std::logic_error("outer"));
        }
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
    auto texts = log->Texts(engine::LogLevel::Exception);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("logic_error"), std::string::npos);
    EXPECT_NE(texts[0].find("outer"), std::string::npos);
    EXPECT_NE(texts[0].find("inner"), std::string::npos);
}
