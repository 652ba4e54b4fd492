/*
 * Checks the text forms of the source type and location enumerations and how they are read from
 * JSON. A type is read from its exact text only. A location can also be read from an object whose
 * first key names it, and the kind of error tells which of the two readings failed.
 */
#include "VornCore/Sources/FlowSource.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::errorOf;

TEST(FlowSourceType, RawValuesAreTheJsonFormAndReadBack)
{
    // Each type has two texts: the raw value stored in JSON and a case name. The case name of
    // union_ has no underscore, which the enumerator needs because union is a C++ keyword.
    const std::vector<std::tuple<FlowSourceType, std::string, std::string>> table = {
        { FlowSourceType::local, "Local source", "local" },
        { FlowSourceType::athena, "Athena source", "athena" },
        { FlowSourceType::bigQuery, "BigQuery source", "bigQuery" },
        { FlowSourceType::clickhouse, "ClickHouse source", "clickhouse" },
        { FlowSourceType::motherduck, "MotherDuck source", "motherduck" },
        { FlowSourceType::snowflake, "Snowflake source", "snowflake" },
        { FlowSourceType::postgres, "Postgres source", "postgres" },
        { FlowSourceType::union_, "Union source", "union" },
        { FlowSourceType::join, "Join source", "join" },
        { FlowSourceType::userProvidedQuery, "User query", "userProvidedQuery" },
    };
    for (const auto& [type, raw, name] : table) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(rawValue(type), raw);
        EXPECT_EQ(caseName(type), name);
        EXPECT_EQ(toJson(type), Json(raw));
        EXPECT_EQ(flowSourceTypeFromJson(Json(raw)), type);
    }
}

TEST(FlowSourceType, UnknownOrMistypedTextFailsToRead)
{
    EXPECT_EQ(flowSourceTypeFromRawValue("local source"), std::nullopt);
    // A string that names no type is corrupt data, while a number is a type mismatch.
    EXPECT_EQ(errorOf<DecodingError>([] { (void)flowSourceTypeFromJson(Json("Excel source")); }).kind(),
        DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(errorOf<DecodingError>([] { (void)flowSourceTypeFromJson(Json(3)); }).kind(),
        DecodingError::Kind::typeMismatch);
}

TEST(FlowSourceLocation, IsWrittenAsItsRawText)
{
    EXPECT_EQ(toJson(FlowSourceLocation::postgres), Json("postgres"));
    EXPECT_EQ(toJson(FlowSourceLocation::mixedInformation), Json("mixedInformation"));
    EXPECT_EQ(rawValue(FlowSourceLocation::bigQuery), "bigQuery");
    EXPECT_EQ(flowSourceLocationFromRawValue("athena"), FlowSourceLocation::athena);
    EXPECT_EQ(flowSourceLocationFromRawValue("Athena"), std::nullopt);
}

TEST(FlowSourceLocation, ReadsTheRawTextOrAnObjectKeyedByIt)
{
    // Only the first key counts and its value is ignored, be it an object, 7 or null. With two
    // keys postgres wins because it is written first, so the parsed object has to keep document
    // order; sorted keys would give local.
    const std::vector<std::pair<const char*, FlowSourceLocation>> accepted = {
        { R"("postgres")", FlowSourceLocation::postgres },
        { R"({"postgres":{}})", FlowSourceLocation::postgres },
        { R"({"postgres":7})", FlowSourceLocation::postgres },
        { R"({"postgres":{},"local":{}})", FlowSourceLocation::postgres },
        { R"({"mixedLocation":null})", FlowSourceLocation::mixedLocation },
    };
    for (const auto& [text, expected] : accepted) {
        SCOPED_TRACE(text);
        EXPECT_EQ(flowSourceLocationFromJson(Json::parse(text)), expected);
    }
}

TEST(FlowSourceLocation, RejectsAnythingElseWithTheErrorOfTheTryThatFailed)
{
    // An unknown first key fails even when a valid one follows.
    for (const char* text : { R"({})", R"({"nowhere":{},"local":{}})" }) {
        SCOPED_TRACE(text);
        const DecodingError error = errorOf<DecodingError>([&] { (void)flowSourceLocationFromJson(Json::parse(text)); });
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_STREQ(error.what(), "Unknown FlowSourceLocation format");
    }
    // Not an object: the object reading's own type error.
    for (const char* text : { R"("nowhere")", R"(4)", R"(["local"])" }) {
        // A string that names no location ends here too: after the text fails to match, it is
        // tried as an object, and that attempt's error is the one reported.
        SCOPED_TRACE(text);
        EXPECT_EQ(errorOf<DecodingError>([&] { (void)flowSourceLocationFromJson(Json::parse(text)); }).kind(),
            DecodingError::Kind::typeMismatch);
    }
}
