// The English texts the core ships for the engine's error codes.

#include "VornCore/Errors/ErrorTranslations.h"
#include "VornCore/Errors/VornError.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <gtest/gtest.h>

#include <string>

using namespace vorn;

// The texts are checked against cvorn::errorcode::all, so a code added to that list without a text
// fails here under its own name.
TEST(ErrorTexts, EveryCodeTheEngineProducesHasAnEnglishText)
{
    const ErrorTranslations::Texts texts = ErrorTranslations::englishTexts();
    for (const std::string_view code : cvorn::errorcode::all) {
        SCOPED_TRACE(std::string(code));
        const auto text = texts.find(code);
        // Has to be a fatal check: the lines below dereference text, which is not allowed for
        // end().
        ASSERT_NE(text, texts.end()) << "no text";
        EXPECT_FALSE(text->second.empty());
        // A text equal to its code counts as no translation, and the engine's message would be
        // shown instead.
        EXPECT_NE(text->second, code);
        // Every "{{" opens a placeholder that closes.
        for (size_t open = text->second.find("{{"); open != std::string::npos; open = text->second.find("{{", open + 2))
            EXPECT_NE(text->second.find("}}", open + 2), std::string::npos) << text->second;
    }
}

TEST(ErrorTexts, EngineErrorsShowTheirTextWithoutAnySetUp)
{
    struct Case {
        const char* name;
        // Holds code, domain, message, detail keys and detail values, in that order. The first
        // case pairs column with x to fill the text; the third has no code, so its message is the
        // whole description.
        cvorn::CError error;
        const char* description;
    };
    const Case cases[] = {
        { "details", { "error.query.column_not_found", "CVornCore", "There is no column named \"x\"", { "column" }, { "x" } },
            "There is no column named \"x\"." },
        { "engine message", { "error.type.conversion_failed", "CVornCore", "Conversion Error: Could not convert string 'a' to INT32", {}, {} },
            "A value could not be converted to the column's type. Conversion Error: Could not convert string 'a' to INT32" },
        { "no code", { "", "", "Could not fetch schema", {}, {} }, "Could not fetch schema" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VornError error(c.error);
        EXPECT_EQ(error.errorDescription(), c.description);
        EXPECT_STREQ(error.what(), c.description);
        EXPECT_EQ(error.message(), c.error.message) << "the engine's text stays the message";
    }
}
