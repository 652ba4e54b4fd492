/*
 * Checks the JSON helpers that readers share: member access, objects that name one case, limits on
 * nesting, coding paths in errors, and HeldJson, which owns a JSON value. Problems in the input
 * must surface as a DecodingError whose kind tells what went wrong, and kindOf extracts that kind
 * for the tests. HeldJson is tested by changing one object after a copy or move and looking at the
 * other.
 */
#include "VornCore/Foundation/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace vorn;

namespace {

// Runs the read and returns the kind of the DecodingError it throws. If nothing is thrown, the
// failure is recorded first and the value returned afterwards is only a filler, so even a test
// that expects dataCorrupted fails.
DecodingError::Kind kindOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const DecodingError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "expected a DecodingError";
    return DecodingError::Kind::dataCorrupted;
}

} // namespace

TEST(Json, MemberReadersReportTheKindOfProblem)
{
    const Json object = Json::parse(R"({"name":"a","count":3,"whole":2.0,"flag":true,"nothing":null})");
    EXPECT_EQ(json::string(object, "name"), "a");
    EXPECT_EQ(json::int64(object, "count"), 3);
    // A number written with a fraction point is accepted as an integer if it is whole: 2.0 reads
    // as 2, while 1.5 below is refused as corrupted data.
    EXPECT_EQ(json::int64(object, "whole"), 2);
    EXPECT_TRUE(json::boolean(object, "flag"));
    // The optional reader treats null and an absent key alike. The required reader below tells
    // them apart, as valueNotFound and keyNotFound.
    EXPECT_EQ(json::optionalString(object, "nothing"), std::nullopt);
    EXPECT_EQ(json::optionalString(object, "absent"), std::nullopt);

    EXPECT_EQ(kindOf([&] { json::string(object, "absent"); }), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(kindOf([&] { json::string(object, "nothing"); }), DecodingError::Kind::valueNotFound);
    EXPECT_EQ(kindOf([&] { json::string(object, "count"); }), DecodingError::Kind::typeMismatch);
    // The container is checked before the key, so an array gives a type mismatch and not a missing
    // key.
    EXPECT_EQ(kindOf([&] { json::boolean(Json::array(), "x"); }), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(kindOf([&] { json::int64(Json::parse(R"({"n":1.5})"), "n"); }), DecodingError::Kind::dataCorrupted);
    // This is 2^64 - 1, above the int64 maximum of 2^63 - 1. It must be refused, not wrapped to
    // -1.
    EXPECT_EQ(kindOf([&] { json::int64(Json::parse(R"({"n":18446744073709551615})"), "n"); }), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(kindOf([&] { json::uint64(Json::parse(R"({"n":-1})"), "n"); }), DecodingError::Kind::dataCorrupted);
}

TEST(Json, CaseObjectsNeedExactlyOneKey)
{
    EXPECT_EQ(json::caseObject("inner").dump(), R"({"inner":{}})");
    EXPECT_EQ(json::caseName(Json::parse(R"({"left":{}})")), "left");
    // An array and a plain string get the same message as an object with no key or two keys.
    for (const char* text : {"{}", R"({"a":{},"b":{}})", "[]", "\"inner\""}) {
        try {
            json::caseName(Json::parse(text));
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
        }
    }
}

TEST(Json, OnlyCaseFindsTheOneMemberNamingACaseAndIgnoresOthers)
{
    constexpr std::array<int, 3> cases {1, 2, 3};
    const auto nameOf = [](int value) { return std::string_view(value == 1 ? "one" : value == 2 ? "two" : "three"); };

    const Json value = Json::parse(R"({"note":5,"two":{"x":1}})");
    const auto [found, payload] = json::onlyCase(value, "a number", cases, nameOf);
    EXPECT_EQ(found, 2);
    // Compares addresses: the payload points into the parsed value and is no copy, so that value
    // has to outlive it.
    EXPECT_EQ(payload, &value["two"]);

    // "One" does not match the name "one", so the second text counts as having no case.
    for (const char* text : {"{}", R"({"One":{}})", R"({"one":{},"three":{}})"}) {
        SCOPED_TRACE(text);
        try {
            (void)json::onlyCase(Json::parse(text), "a number", cases, nameOf);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
        }
    }
    EXPECT_EQ(kindOf([&] { (void)json::onlyCase(Json::array(), "a number", cases, nameOf); }),
        DecodingError::Kind::typeMismatch);
}

TEST(Json, OnlyCaseChecksEveryCaseMemberBeforeCountingThem)
{
    constexpr std::array<int, 2> cases {1, 2};
    const auto nameOf = [](int value) { return std::string_view(value == 1 ? "one" : "two"); };
    std::vector<std::string> seen;
    // The callback sees each member that names a case, in the order of the document, and is not
    // called for "x". Both calls come before the error about the count.
    const auto record = [&](std::string_view name, const Json&) { seen.emplace_back(name); };
    EXPECT_THROW((void)json::onlyCase(Json::parse(R"({"two":1,"x":{},"one":2})"), "a number", cases, nameOf, record),
        DecodingError);
    EXPECT_EQ(seen, (std::vector<std::string> {"two", "one"}));
}

TEST(Json, ParseErrorsAndDeepNestingAreDecodingErrors)
{
    EXPECT_THROW(json::parse("{\"a\":"), DecodingError);

    // The recursion has no end of its own; it relies on the guard throwing. Each level keeps its
    // guard alive while the next one runs, which is what makes the depth add up.
    std::function<void(int)> nest = [&](int level) {
        json::DepthGuard guard("frame");
        nest(level + 1);
    };
    EXPECT_THROW(nest(0), DecodingError);
    // The guard unwinds: a shallow read afterwards succeeds.
    EXPECT_NO_THROW(json::DepthGuard("frame"));
}

TEST(Json, NumbersTooLargeForADoubleAreDecodingErrors)
{
    // The parser reports these as out_of_range, not as a syntax error.
    EXPECT_EQ(kindOf([] { (void)json::parse("[1e400]"); }), DecodingError::Kind::dataCorrupted);
    // The form with a depth limit must report the same kind as the one without.
    EXPECT_EQ(kindOf([] { (void)json::parse("[1e400]", 10); }), DecodingError::Kind::dataCorrupted);
}

TEST(Json, DepthLimitedParsingRefusesDeeperNesting)
{
    const auto nested = [](int levels) { return std::string(size_t(levels), '[') + std::string(size_t(levels), ']'); };
    EXPECT_EQ(json::parse(nested(8), 8).dump(), nested(8));
    // Objects and arrays each count as a level and the number inside does not, so this text is
    // exactly 3 deep and just fits.
    EXPECT_EQ(json::parse(R"({"a":{"b":[1]}})", 3).dump(), R"({"a":{"b":[1]}})");
    try {
        (void)json::parse(nested(9), 8);
        ADD_FAILURE() << "parsed";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_STREQ(error.what(), "The data is not valid JSON: it is nested more than 8 levels deep.");
    }
    EXPECT_EQ(kindOf([] { (void)json::parse("{\"a\":", 8); }), DecodingError::Kind::dataCorrupted);
}

TEST(Json, ErrorsCarryTheCodingPathTheirReadersAdd)
{
    // A path is built from the inside out: the innermost reader adds "fill", then its caller the
    // index 2, then the outer one "items", giving items[2].fill. The message itself stays free of
    // the path.
    DecodingError error(DecodingError::Kind::typeMismatch, "Expected a number.");
    EXPECT_TRUE(error.codingPath().empty());
    error.prependToCodingPath("fill");
    error.prependToCodingPath(size_t {2});
    error.prependToCodingPath("items");
    EXPECT_EQ(error.codingPath(), (CodingPath {"items", size_t {2}, "fill"}));
    EXPECT_EQ(describeCodingPath(error.codingPath()), "items[2].fill");
    EXPECT_STREQ(error.what(), "Expected a number.");
    EXPECT_EQ(describeCodingPath({}), "");
    // A dot is written only before a key that follows something, and an index goes in brackets
    // without one.
    EXPECT_EQ(describeCodingPath({size_t {0}, "a"}), "[0].a");

    // A path given at construction is already in order from outer to inner, and later additions
    // still go in front.
    EncodingError writing("A number that is not finite cannot be written.", {"margin", "top"});
    writing.prependToCodingPath("chart");
    EXPECT_EQ(describeCodingPath(writing.codingPath()), "chart.margin.top");
}

TEST(HeldJson, CopiesOwnTheirValueAndAMovedFromOneStaysReadable)
{
    HeldJson original(Json::parse(R"({"links":[1,2]})"));
    HeldJson copy(original);
    (*copy)["links"].push_back(3);
    EXPECT_EQ(original->at("links").size(), 2u) << "a copy shares nothing with what it copied";

    HeldJson assigned;
    EXPECT_TRUE(assigned->is_null());
    assigned = original;
    (*original)["links"] = Json::array();
    EXPECT_EQ(assigned->at("links").size(), 2u);

    // Moving into a new object leaves null behind, so the source can still be read.
    HeldJson moved(std::move(copy));
    EXPECT_EQ(moved->at("links").size(), 3u);
    EXPECT_TRUE(copy->is_null()); // NOLINT(bugprone-use-after-move): a moved-from value is still read

    HeldJson target(Json("old"));
    // Move assignment behaves differently from move construction: the two objects trade values, so
    // the source ends up with "old" and not null.
    target = std::move(moved);
    EXPECT_EQ(target->at("links").size(), 3u);
    EXPECT_EQ(*moved, Json("old")); // NOLINT(bugprone-use-after-move)
}
