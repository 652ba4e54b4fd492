// The core's language value: built from the catalogue for each language
// type, and its JSON form with the failures a reader must report.

#include "VornCore/Language/VornEditorLanguage.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::errorOf;
using vorn::testing::keysOf;

TEST(VornEditorLanguage, EachTypeBuildsItsLanguageFromTheCatalogue)
{
    const VornEditorLanguage expressions(LanguageType::VornExpressions);
    EXPECT_EQ(expressions.id, "vorn-expressions");
    EXPECT_EQ(expressions.type, LanguageType::VornExpressions);
    // The size is asserted first because the next line steps three places into the list, which a
    // shorter list would not allow.
    ASSERT_EQ(expressions.keywords.size(), 20u);
    // The first entries are pinned as well as the count, so a change in the order of the keywords
    // shows up too.
    EXPECT_EQ(std::vector<std::string>(expressions.keywords.begin(), expressions.keywords.begin() + 3),
        (std::vector<std::string>{"AND", "OR", "NOT"}));

    const VornEditorLanguage sql(LanguageType::VornSQL);
    EXPECT_EQ(sql.id, "vorn-sql");
    EXPECT_EQ(sql.type, LanguageType::VornSQL);
    ASSERT_EQ(sql.keywords.size(), 47u);
    EXPECT_EQ(std::vector<std::string>(sql.keywords.begin(), sql.keywords.begin() + 3),
        (std::vector<std::string>{"SELECT", "FROM", "WHERE"}));

    // Both languages carry the same functions, variables and data types; what sets them apart is
    // the id, the type and the keywords. An entry added for one language alone would break these
    // comparisons.
    EXPECT_EQ(sql.functions, expressions.functions);
    EXPECT_EQ(sql.variables, expressions.variables);
    EXPECT_EQ(sql.dataTypes, expressions.dataTypes);
    EXPECT_EQ(sql.functions.size(), 88u);
    EXPECT_EQ(sql.variables.size(), 3u);
    EXPECT_EQ(sql.dataTypes.size(), 24u);
}

TEST(VornEditorLanguage, FunctionsKeepTheirKindParametersAndEmptyDocumentation)
{
    const VornEditorLanguage sql(LanguageType::VornSQL);
    // Taken by position: unnest has to stay the last function, as concat_with_separator has to
    // stay the first one further down.
    const LanguageFunction& unnest = sql.functions.back();
    EXPECT_EQ(unnest.name, "unnest");
    EXPECT_EQ(unnest.type, LanguageFunctionType::expand);
    EXPECT_EQ(unnest.parameters, (std::vector<LanguageFunctionParameter>{{"list", "ANY[]"}}));
    EXPECT_EQ(unnest.returnType, "ROWS");
    EXPECT_EQ(unnest.documentation, "");

    // The search result is checked against end() before it is used, since dereferencing end()
    // would be undefined.
    const auto count = std::find_if(sql.functions.begin(), sql.functions.end(), [](const auto& f) { return f.name == "count"; });
    ASSERT_NE(count, sql.functions.end());
    EXPECT_EQ(count->type, LanguageFunctionType::aggregate);
    EXPECT_EQ(sql.functions.front().name, "concat_with_separator");
    // This entry has no example, which is held as empty text and not as a missing value; the JSON
    // reader relies on the key being there.
    EXPECT_EQ(sql.dataTypes[20].name, "TIMESTAMP WITH TIME ZONE");
    EXPECT_EQ(sql.dataTypes[20].example, "");
    EXPECT_EQ(sql.variables[0].name, "CURRENT_DATE");

    // The initializer stops before the last member, type, so the kind comes from the member's
    // default, scalar.
    const LanguageFunction defaulted{"f", {}, "INTEGER", "d", ""};
    EXPECT_EQ(defaulted.type, LanguageFunctionType::scalar);
}

TEST(VornEditorLanguage, EncodesKeysInDeclarationOrderAndReadsBackEqual)
{
    for (const LanguageType type : {LanguageType::VornSQL, LanguageType::VornExpressions}) {
        const VornEditorLanguage language(type);
        const Json json = toJson(language);
        // The order of the keys matters, not just their presence: an object that sorted its keys
        // would begin with dataTypes instead of id.
        EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "type", "keywords", "functions", "variables", "dataTypes"}));
        EXPECT_EQ(json["type"], std::string(rawValue(type)));
        EXPECT_EQ(vornEditorLanguageFromJson(json), language);
        // The second reading goes through text, so it also covers what is lost or changed when the
        // value is written out and parsed again.
        EXPECT_EQ(vornEditorLanguageFromJson(json::parse(json.dump())), language);
    }
    const VornEditorLanguage sql(LanguageType::VornSQL);
    // Found by its index, so a function added before count in the catalogue shifts this line onto
    // another entry.
    const Json count = toJson(sql.functions[67]);
    // The kind is written as an object with one key and an empty object under it,
    // {"aggregate":{}}, and not as plain text. The empty documentation is written out too.
    EXPECT_EQ(count.dump(), R"({"name":"count","parameters":[{"name":"arg","type":"DOUBLE"}],"returnType":"BIGINT",)"
                            R"("description":"Returns the number of non-null values in arg.","documentation":"","type":{"aggregate":{}}})");
    EXPECT_EQ(keysOf(toJson(sql.dataTypes[0])), (std::vector<std::string>{"name", "description", "documentation", "example"}));
    EXPECT_EQ(keysOf(toJson(sql.variables[0])), (std::vector<std::string>{"name", "description"}));
}

TEST(VornEditorLanguage, FunctionKindsReadFromExactlyOneCaseKey)
{
    // Keys that name no kind are not counted, so "other" does no harm, and in the next line the
    // content of the kind's object is ignored.
    EXPECT_EQ(languageFunctionTypeFromJson(Json::parse(R"({"aggregate":{},"other":1})")), LanguageFunctionType::aggregate);
    EXPECT_EQ(languageFunctionTypeFromJson(Json::parse(R"({"expand":{"ignored":true}})")), LanguageFunctionType::expand);
    // Two known kinds, no key at all, and a key in the wrong case end in the same error, because
    // in none of them is exactly one known key found.
    for (const char* bad : {R"({"scalar":{},"expand":{}})", "{}", R"({"Scalar":{}})"}) {
        const DecodingError error = errorOf<DecodingError>([&] { (void)languageFunctionTypeFromJson(Json::parse(bad)); });
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << bad;
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.") << bad;
    }
    // The key is right but its value is an array; an object is required there even though its
    // content is not looked at.
    EXPECT_EQ(errorOf<DecodingError>([] { (void)languageFunctionTypeFromJson(Json::parse(R"({"scalar":[]})")); }).kind(),
        DecodingError::Kind::typeMismatch);
}

TEST(VornEditorLanguage, ReadingFailsForAMissingKeyAWrongTypeOrAnUnknownLanguage)
{
    // A valid document is the base. Each case below copies it and breaks one thing, so the error
    // kind can be traced to that single change.
    const Json good = toJson(VornEditorLanguage(LanguageType::VornExpressions));
    struct Case {
        const char* name;
        Json json;
        DecodingError::Kind kind;
    };
    Json unknownType = good;
    // Still a text, but one that names no language: this is reported as corrupted data, whereas a
    // value of the wrong JSON type gives typeMismatch.
    unknownType["type"] = "SQL";
    Json noKeywords = good;
    noKeywords.erase("keywords");
    Json keywordNumber = good;
    keywordNumber["keywords"][0] = 7;
    Json functionWithoutKind = good;
    functionWithoutKind["functions"][0].erase("type");
    Json dataTypeWithoutExample = good;
    // An example may be empty but not absent, so removing the key fails even though some entries
    // have nothing to say there.
    dataTypeWithoutExample["dataTypes"][3].erase("example");
    Json idNumber = good;
    idNumber["id"] = 1;
    const std::vector<Case> cases = {
        {"UnknownLanguageType", unknownType, DecodingError::Kind::dataCorrupted},
        {"NoKeywords", noKeywords, DecodingError::Kind::keyNotFound},
        {"KeywordNotText", keywordNumber, DecodingError::Kind::typeMismatch},
        {"FunctionWithoutKind", functionWithoutKind, DecodingError::Kind::keyNotFound},
        {"DataTypeWithoutExample", dataTypeWithoutExample, DecodingError::Kind::keyNotFound},
        {"IdNotText", idNumber, DecodingError::Kind::typeMismatch},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(errorOf<DecodingError>([&] { (void)vornEditorLanguageFromJson(testCase.json); }).kind(), testCase.kind);
    }
    // Unknown keys are ignored both at the top and inside a function, so a document with
    // additional fields still reads as the same language.
    Json extra = good;
    extra["unknown"] = true;
    extra["functions"][0]["unknown"] = 1;
    EXPECT_EQ(vornEditorLanguageFromJson(extra), VornEditorLanguage(LanguageType::VornExpressions));
}

TEST(VornEditorLanguage, TheLanguageTypeConvertsToAndFromItsRawText)
{
    EXPECT_EQ(rawValue(LanguageType::VornSQL), "VornSQL");
    EXPECT_EQ(rawValue(LanguageType::VornExpressions), "VornExpressions");
    EXPECT_EQ(languageTypeFromRawValue("VornSQL"), LanguageType::VornSQL);
    EXPECT_EQ(languageTypeFromRawValue("VornExpressions"), LanguageType::VornExpressions);
    // The raw text has to match exactly, case included. An unknown text gives no value instead of
    // falling back to one of the languages.
    EXPECT_EQ(languageTypeFromRawValue("vornsql"), std::nullopt);
    EXPECT_EQ(languageTypeFromRawValue(""), std::nullopt);
}

TEST(VornEditorLanguage, CopiesAreIndependent)
{
    VornEditorLanguage original(LanguageType::VornSQL);
    VornEditorLanguage copy = original;
    // The change is made two vectors deep, in a parameter of a function, so storage shared at
    // either level would show in the original.
    copy.functions[0].parameters[0].name = "changed";
    copy.keywords.clear();
    EXPECT_EQ(original.functions[0].parameters[0].name, "separator");
    EXPECT_EQ(original.keywords.size(), 47u);
}
