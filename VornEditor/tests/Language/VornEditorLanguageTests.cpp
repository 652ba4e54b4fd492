/*
 * Checks how an editor language is written as JSON and read back, and which malformed inputs the
 * readers refuse. The tests on whole languages mostly start from the example language, change one
 * thing in the value or in its JSON, and read the result, so a failure points at that change.
 * Comparisons through dump() pin the spelling and order of the members as well as their values.
 * Refusals are expected as DecodingError, with the kind checked where a caller could tell the
 * cases apart.
 */
#include "VornEditor/Language/VornEditorLanguage.h"

#include "VornCore/Foundation/Json.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

Json parsed(const char* text)
{
    return json::parse(text);
}

TEST(VornEditorLanguage, ExampleLanguageHasTheApplicationsKeywordsAndFourFunctions)
{
    const VornEditorLanguage language = VornEditorLanguage::exampleVornSQL();
    EXPECT_EQ(language.id, u"test");
    EXPECT_EQ(language.type, LanguageType::VornSQL);
    // The size checks that use ASSERT end the test at once, because front() and back() on an empty
    // list are undefined.
    ASSERT_EQ(language.keywords.size(), 47u);
    EXPECT_EQ(language.keywords.front().name, u"SELECT");
    EXPECT_EQ(language.keywords.back().name, u"TRUE");
    ASSERT_EQ(language.functions.size(), 4u);
    EXPECT_EQ(language.variables.size(), 1u);
    ASSERT_EQ(language.dataTypes.size(), 14u);
    EXPECT_EQ(language.dataTypes.back().name, u"TIMESTAMP");
    // Two calls give equal, independent values.
    EXPECT_EQ(toJson(language), toJson(VornEditorLanguage::exampleVornSQL()));
}

TEST(VornEditorLanguage, AFunctionOfTheExampleLanguageHasItsDocumentedJsonForm)
{
    const VornEditorLanguage language = VornEditorLanguage::exampleVornSQL();
    // The text is compared character by character. The type is an object with one member named
    // after the case, here "expand", whose own value is an empty object.
    EXPECT_EQ(toJson(language.functions.back()).dump(),
        R"({"name":"unnest","parameters":[{"name":"list","dataType":"ANY[]","description":"The array whose elements will each be emitted as their own row."}],"returnType":"ROWS","description":"Unnests arrays into rows","documentation":"","type":{"expand":{}}})");
}

TEST(VornEditorLanguage, EncodesAndReadsBackFieldByField)
{
    VornEditorLanguage language = VornEditorLanguage::exampleVornSQL();
    language.type = LanguageType::VornExpressions;
    // The example has 47 keywords, so the 48 counted after reading show that no entry was merged
    // or dropped.
    language.keywords.emplace_back("AND"); // repeated names are kept
    // The emoji takes two UTF-16 units in a QString, so this also covers surrogate pairs on the
    // way through JSON.
    language.functions.front().description = QStringLiteral("Ünïcode ✓ 😀");
    const VornEditorLanguage read = languageFromJson(toJson(language));
    EXPECT_EQ(read.type, LanguageType::VornExpressions);
    EXPECT_EQ(read.keywords.size(), 48u);
    EXPECT_EQ(read.keywords.back().name, u"AND");
    EXPECT_EQ(read.functions.front().description, QStringLiteral("Ünïcode ✓ 😀"));
    // Comparing the two JSON forms covers the fields that are not checked one by one above.
    EXPECT_EQ(toJson(read), toJson(language));
}

TEST(VornEditorLanguage, AnEmptyLanguageWritesEmptyArraysAndReadsBack)
{
    const VornEditorLanguage empty {QStringLiteral("empty"), LanguageType::VornSQL, {}, {}, {}, {}};
    const Json json = toJson(empty);
    // Empty lists are written as [] and not left out. Reading depends on that, since a missing
    // list is refused.
    EXPECT_EQ(json.dump(), R"({"id":"empty","type":"VornSQL","keywords":[],"functions":[],"variables":[],"dataTypes":[]})");
    const VornEditorLanguage read = languageFromJson(json);
    EXPECT_TRUE(read.keywords.empty() && read.functions.empty() && read.variables.empty() && read.dataTypes.empty());
}

TEST(VornEditorLanguage, AReturnTypeIsLeftOutWhenAbsentAndOnlyAMissingOrNullOneReadsAsAbsent)
{
    const LanguageFunction noResult(QStringLiteral("f"), {}, std::nullopt, QString(), QString(), LanguageFunctionType::scalar);
    EXPECT_FALSE(toJson(noResult).contains("returnType"));

    // The closing brace is left off so that each case can add its own returnType member before
    // ending the object.
    const char* base = R"({"name":"f","parameters":[],"description":"","documentation":"","type":{"scalar":{}})";
    EXPECT_FALSE(functionFromJson(parsed((std::string(base) + "}").c_str())).returnType);
    EXPECT_FALSE(functionFromJson(parsed((std::string(base) + R"(,"returnType":null})").c_str())).returnType);
    // An empty text is a value of its own: no member and null both read as absent, while "" reads
    // as present and empty.
    const auto empty = functionFromJson(parsed((std::string(base) + R"(,"returnType":""})").c_str())).returnType;
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

// A row with an expected value must read as that value; a row without one must fail. The error is
// the exact message, or "" when only the kind of failure is checked. It is dereferenced, so it
// must not be null.
struct FunctionTypeCase {
    const char* name;
    const char* json;
    std::optional<LanguageFunctionType> expected; // none: reading fails
    const char* error;
};

// GoogleTest finds this overload through the type's namespace and shows the row's name in place of
// its raw bytes.
void PrintTo(const FunctionTypeCase& row, std::ostream* out)
{
    *out << row.name;
}

class FunctionTypeJson : public testing::TestWithParam<FunctionTypeCase> { };

TEST_P(FunctionTypeJson, ReadsExactlyOneKnownCase)
{
    const FunctionTypeCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(functionTypeFromJson(parsed(c.json)), *c.expected);
        return;
    }
    try {
        (void)functionTypeFromJson(parsed(c.json));
        // FAIL() records the failure and returns from the test. It throws nothing, so the handler
        // below does not see it.
        FAIL() << "read " << c.json;
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        // Looks at the first character, so an empty message skips the comparison.
        if (*c.error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

const char* const kKeysError = "Invalid number of keys found, expected one.";

// Only keys that name a known case are counted. {"aggregate":{},"other":1} has one and reads as
// aggregate; {} has none and {"scalar":{},"expand":{}} has two, and both fail with the same
// message. The payload has to be an object, but what it holds is ignored. The row names become
// part of the test names, so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(Cases, FunctionTypeJson,
    testing::Values(FunctionTypeCase {"Scalar", R"({"scalar":{}})", LanguageFunctionType::scalar, ""},
        FunctionTypeCase {"AggregateWithUnknownKey", R"({"aggregate":{},"other":1})", LanguageFunctionType::aggregate, ""},
        FunctionTypeCase {"ScalarWithComment", R"({"scalar":{},"comment":1})", LanguageFunctionType::scalar, ""},
        FunctionTypeCase {"Expand", R"({"expand":{"ignored":true}})", LanguageFunctionType::expand, ""},
        FunctionTypeCase {"NoKey", R"({})", std::nullopt, kKeysError},
        FunctionTypeCase {"TwoKeys", R"({"scalar":{},"expand":{}})", std::nullopt, kKeysError},
        FunctionTypeCase {"PayloadNotAnObject", R"({"scalar":true})", std::nullopt, ""},
        FunctionTypeCase {"NotAnObject", R"("scalar")", std::nullopt, ""}),
    [](const testing::TestParamInfo<FunctionTypeCase>& row) { return std::string(row.param.name); });

TEST(VornEditorLanguage, ReadingFailsOnAnUnknownTypeOrAMissingList)
{
    // Each step below encodes the example afresh, so that the damage done by one step does not
    // reach the next.
    Json json = toJson(VornEditorLanguage::exampleVornSQL());
    // Differs from the valid value in letter case only. A value that is present but unknown counts
    // as corrupted data, a missing member as a key not found.
    json["type"] = "vornsql";
    try {
        (void)languageFromJson(json);
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }

    json = toJson(VornEditorLanguage::exampleVornSQL());
    json.erase("variables");
    try {
        (void)languageFromJson(json);
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
    }

    json = toJson(VornEditorLanguage::exampleVornSQL());
    // The wrong type sits one level down, in a single keyword, and still makes the whole language
    // unreadable.
    json["keywords"][0]["name"] = 3;
    EXPECT_THROW((void)languageFromJson(json), DecodingError);

    json = toJson(VornEditorLanguage::exampleVornSQL());
    // A function has no default type, unlike its return type, which may be missing.
    json["functions"][0].erase("type");
    EXPECT_THROW((void)languageFromJson(json), DecodingError);
}

TEST(VornEditorLanguage, LanguageTypeRawValuesAreExact)
{
    EXPECT_EQ(languageType(QStringLiteral("VornSQL")), LanguageType::VornSQL);
    EXPECT_EQ(languageType(QStringLiteral("VornExpressions")), LanguageType::VornExpressions);
    // The match is exact in letter case, and a null string gives no type.
    EXPECT_FALSE(languageType(QStringLiteral("vornsql")));
    EXPECT_FALSE(languageType(QString()));
    EXPECT_EQ(rawValue(LanguageType::VornExpressions), u"VornExpressions");
}

} // namespace
} // namespace vorn::editor
