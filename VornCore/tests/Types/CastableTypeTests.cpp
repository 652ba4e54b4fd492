/*
 * Checks CastableType against its neighbours: the persisted raw values and JSON, the engine's
 * record type CCastableType, and DuckDB's logical types. A type is a kind plus optional type
 * information, and much of what follows separates absent information, empty information and filled
 * information. Tables of expected results are walked against allCastableTypeIds, so kinds without
 * a row are checked too. Conversions are tested in both directions where both exist, along with
 * what happens to values that the target side cannot hold.
 */
#include "VornCore/Types/CastableType.h"

#include "VornCore/Foundation/Json.h"
#include "Foundation/DecodingMessage.h"
#include "Types/CastableTypeSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

using namespace vorn;
using cvorn::CCastableType;
using cvorn::CCastableTypeId;
using vorn::testing::arrayOf;
using vorn::testing::decimal;
using vorn::testing::listOf;

namespace {

// One row of expectations per kind. The two type texts are kept apart because they differ for some
// kinds: String is VARCHAR to DuckDB but STRING in the engine's spelling.
struct KindCase {
    CastableTypeId id;
    const char* rawValue;
    // Compared as a plain int and cast back to the engine's enum, so a renumbering on either side
    // shows up as a failure.
    int engineId;
    // DuckDB's spelling of the kind's logical type.
    const char* logicalType;
    const char* engineTypeText;
};

// The kind table as the rest of the system relies on it: persisted raw
// values, the engine's numbering and DuckDB's type of each kind.
const std::vector<KindCase> kindCases = {
    {CastableTypeId::Invalid, "INVALID", 0, "INVALID", "INVALID"},
    {CastableTypeId::Bool, "Bool", 13, "BOOLEAN", "BOOLEAN"},
    {CastableTypeId::TinyInt, "TinyInt", 1, "TINYINT", "TINYINT"},
    {CastableTypeId::SmallInt, "SmallInt", 2, "SMALLINT", "SMALLINT"},
    {CastableTypeId::Integer, "Integer", 3, "INTEGER", "INTEGER"},
    {CastableTypeId::BigInt, "BigInt", 4, "BIGINT", "BIGINT"},
    {CastableTypeId::UTinyInt, "UTinyInt", 5, "UTINYINT", "UTINYINT"},
    {CastableTypeId::USmallInt, "USmallInt", 6, "USMALLINT", "USMALLINT"},
    {CastableTypeId::UInteger, "UInteger", 7, "UINTEGER", "UINTEGER"},
    {CastableTypeId::UBigInt, "UBigInt", 8, "UBIGINT", "UBIGINT"},
    {CastableTypeId::Float, "Float", 9, "FLOAT", "FLOAT"},
    {CastableTypeId::Double, "Double", 10, "DOUBLE", "DOUBLE"},
    {CastableTypeId::String, "String", 12, "VARCHAR", "STRING"},
    {CastableTypeId::Decimal, "Decimal", 11, "DECIMAL(18,3)", "DECIMAL"},
    {CastableTypeId::Time, "Time", 14, "TIME", "TIME"},
    {CastableTypeId::TimeTZ, "Time (time zone)", 15, "TIME WITH TIME ZONE", "TIME_TZ"},
    {CastableTypeId::Date, "Date", 16, "DATE", "DATE"},
    {CastableTypeId::Timestamp, "Timestamp", 17, "TIMESTAMP", "TIMESTAMP"},
    {CastableTypeId::TimestampS, "Timestamp (s)", 18, "TIMESTAMP_S", "TIMESTAMP_S"},
    {CastableTypeId::TimestampMS, "Timestamp (ms)", 19, "TIMESTAMP_MS", "TIMESTAMP_MS"},
    {CastableTypeId::TimestampNS, "Timestamp (ns)", 20, "TIMESTAMP_NS", "TIMESTAMP_NS"},
    {CastableTypeId::TimestampTZ, "Timestamp (time zone)", 21, "TIMESTAMP WITH TIME ZONE", "TIMESTAMP_TZ"},
    {CastableTypeId::Array, "Array", 22, "INVALID", "[]"},
    {CastableTypeId::List, "List", 23, "INVALID", "[]"},
};

// Returns the error message when reading fails and "decoded" when it succeeds. Comparisons with
// "decoded" below therefore ask whether reading failed at all, without fixing the wording.
std::string decodingError(const std::string& text)
{
    return vorn::testing::decodingMessageOf([&] { (void)CastableType::fromJson(Json::parse(text)); }, "decoded");
}

} // namespace

TEST(CastableType, EveryKindHasItsRawValueEngineIdAndTypeTexts)
{
    // Must hold before the loop, which uses one index for both lists. A new kind added without a
    // row here stops the test at this line.
    ASSERT_EQ(kindCases.size(), allCastableTypeIds.size());
    for (size_t i = 0; i < kindCases.size(); ++i) {
        const KindCase& c = kindCases[i];
        SCOPED_TRACE(c.rawValue);
        // The table lists String before Decimal although their engine ids are 12 and 11, so
        // declaration order and engine numbering are separate things and both are checked.
        EXPECT_EQ(allCastableTypeIds[i], c.id) << "declaration order";
        const CastableType type(c.id);
        EXPECT_EQ(rawValue(c.id), c.rawValue);
        EXPECT_EQ(castableTypeIdFromRawValue(c.rawValue), c.id);
        EXPECT_EQ(static_cast<int>(toCCastableTypeId(c.id)), c.engineId);
        EXPECT_EQ(castableTypeIdFromCCastableTypeId(static_cast<CCastableTypeId>(c.engineId)), c.id);
        EXPECT_EQ(type.stringTypeRepresentation(), c.engineTypeText);
        // These three kinds need type information to be complete. A bare decimal describes itself
        // as "Decimal(18, 3)" and a bare list as "Unknown[]", not as their raw values, so later
        // tests cover them.
        if (c.id != CastableTypeId::Decimal && c.id != CastableTypeId::Array && c.id != CastableTypeId::List) {
            EXPECT_EQ(type.description(), c.rawValue);
            EXPECT_EQ(type.toLogicalType().text(), c.logicalType);
            EXPECT_EQ(static_cast<int>(type.toCCastableType().id()), c.engineId);
            EXPECT_EQ(type.toCCastableType().extraTypeInfo(), nullptr);
        }
    }
}

TEST(CastableType, FactoriesMakeTheSimpleKindsWithoutTypeInformation)
{
    // Invalid, Decimal, Array and List are left out: the first is not a simple type, and the
    // others take type information to be fully described.
    const std::vector<std::pair<CastableType, CastableTypeId>> made = {
        {CastableType::Bool(), CastableTypeId::Bool},
        {CastableType::TinyInt(), CastableTypeId::TinyInt},
        {CastableType::SmallInt(), CastableTypeId::SmallInt},
        {CastableType::Integer(), CastableTypeId::Integer},
        {CastableType::BigInt(), CastableTypeId::BigInt},
        {CastableType::UTinyInt(), CastableTypeId::UTinyInt},
        {CastableType::USmallInt(), CastableTypeId::USmallInt},
        {CastableType::UInteger(), CastableTypeId::UInteger},
        {CastableType::UBigInt(), CastableTypeId::UBigInt},
        {CastableType::Float(), CastableTypeId::Float},
        {CastableType::Double(), CastableTypeId::Double},
        {CastableType::String(), CastableTypeId::String},
        {CastableType::Time(), CastableTypeId::Time},
        {CastableType::TimeTZ(), CastableTypeId::TimeTZ},
        {CastableType::Date(), CastableTypeId::Date},
        {CastableType::Timestamp(), CastableTypeId::Timestamp},
        {CastableType::TimestampS(), CastableTypeId::TimestampS},
        {CastableType::TimestampMS(), CastableTypeId::TimestampMS},
        {CastableType::TimestampNS(), CastableTypeId::TimestampNS},
        {CastableType::TimestampTZ(), CastableTypeId::TimestampTZ},
    };
    for (const auto& [type, id] : made) {
        SCOPED_TRACE(rawValue(id));
        EXPECT_EQ(type.id, id);
        // A factory result carries no information object at all. An empty one would make it
        // unequal to the type built from the bare id.
        EXPECT_EQ(type.typeInfo, nullptr);
        EXPECT_EQ(type, CastableType(id));
    }
}

TEST(CastableType, RawValuesMatchExactlyWithCase)
{
    EXPECT_EQ(castableTypeIdFromRawValue("Time (time zone)"), CastableTypeId::TimeTZ);
    // The raw value of TimeTZ is "Time (time zone)", so its enumerator name is refused. Wrong case
    // and a trailing space are refused as well; nothing is trimmed or folded.
    for (const char* text : {"TimeTZ", "TimestampTZ", "bool", "timestamp", "Invalid", "String ", ""})
        EXPECT_EQ(castableTypeIdFromRawValue(text), std::nullopt) << text;
    // The table's engine ids run from 0 to 23. Numbers outside that range map to Invalid, whereas
    // an unknown raw value gives std::nullopt.
    for (int engineId : {-1, 24, 99})
        EXPECT_EQ(castableTypeIdFromCCastableTypeId(static_cast<CCastableTypeId>(engineId)), CastableTypeId::Invalid);
}

TEST(CastableType, CastTableOffersExactlyTheListedTargets)
{
    using Id = CastableTypeId;
    // Casting is not symmetric: Bool can go to TinyInt, but TinyInt and SmallInt do not offer
    // Bool, while Integer does. No kind lists itself, so a cast to the same kind is refused.
    const std::vector<std::pair<Id, std::set<Id>>> table = {
        {Id::Bool, {Id::TinyInt, Id::SmallInt, Id::Integer, Id::BigInt, Id::UTinyInt, Id::USmallInt, Id::UInteger,
                       Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::String}},
        {Id::TinyInt, {Id::SmallInt, Id::Integer, Id::BigInt, Id::Float, Id::Double, Id::Decimal, Id::String}},
        {Id::SmallInt, {Id::Integer, Id::BigInt, Id::Float, Id::Double, Id::Decimal, Id::String}},
        {Id::Integer, {Id::BigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::BigInt, {Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::UTinyInt,
            {Id::USmallInt, Id::UInteger, Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::USmallInt, {Id::UInteger, Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::UInteger, {Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::UBigInt, {Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::Float, {Id::Double, Id::Decimal, Id::Bool, Id::String}},
        {Id::Double, {Id::Float, Id::Decimal, Id::Bool, Id::String}},
        {Id::Decimal, {Id::Float, Id::Double, Id::Bool, Id::String}},
        {Id::String, {Id::Bool, Id::Double, Id::Float, Id::BigInt, Id::Integer, Id::SmallInt, Id::TinyInt, Id::UBigInt,
                         Id::UInteger, Id::USmallInt, Id::UTinyInt, Id::Decimal, Id::Date, Id::Time, Id::Timestamp}},
        {Id::Date, {Id::Timestamp, Id::String}},
        {Id::Time, {Id::String}},
        {Id::Timestamp, {Id::Date, Id::String}},
    };
    // Walks all pairs of kinds, so an extra target is caught as well as a missing one. A source
    // without a row, such as TimeTZ or List, keeps the empty set and must refuse everything.
    for (Id source : allCastableTypeIds) {
        std::set<Id> expected;
        for (const auto& [from, targets] : table)
            if (from == source)
                expected = targets;
        for (Id target : allCastableTypeIds) {
            SCOPED_TRACE(std::string(rawValue(source)) + " -> " + std::string(rawValue(target)));
            EXPECT_EQ(CastableType(source).canCast(CastableType(target)), expected.count(target) == 1);
        }
    }
}

TEST(CastableType, CastsIgnoreTypeInformationOnBothSides)
{
    EXPECT_TRUE(decimal(10, 2).canCast(CastableType::Double()));
    EXPECT_TRUE(CastableType::String().canCast(decimal(38, 10)));
    // Both sides are decimals, and since the lookup goes by kind and Decimal does not list itself,
    // differing precision does not make this a cast.
    EXPECT_FALSE(decimal(10, 2).canCast(decimal(12, 2)));
    EXPECT_FALSE(CastableType::Integer().canCast(CastableType::Integer()));
    EXPECT_FALSE(CastableType::TinyInt().canCast(CastableType::Bool()));
    EXPECT_FALSE(CastableType::TimestampTZ().canCast(CastableType::String()));
    EXPECT_TRUE(CastableType::String().canCast(CastableType::Timestamp()));
    // The plain Timestamp is a target of String, but its variants with another resolution or a
    // time zone are not.
    EXPECT_FALSE(CastableType::String().canCast(CastableType::TimestampNS()));
    EXPECT_FALSE(listOf(CastableType::String()).canCast(CastableType::String()));
}

TEST(CastableType, AllCanCastNeedsEverySourceToCast)
{
    // With no sources there is nothing that could fail, so the answer is true. Callers that need
    // at least one source have to check that themselves.
    const std::unordered_set<CastableType> none;
    EXPECT_TRUE(CastableType::allCanCast(CastableType::String(), none));
    // Integer can become String but TimeTZ cannot, and one refusal decides the result.
    const std::unordered_set<CastableType> mixed = {CastableType::Integer(), CastableType::TimeTZ()};
    EXPECT_FALSE(CastableType::allCanCast(CastableType::String(), mixed));
    const std::unordered_set<CastableType> numbers = {CastableType::Integer(), decimal(10, 2), CastableType::Bool()};
    EXPECT_TRUE(CastableType::allCanCast(CastableType::String(), numbers));
    // Fails on two of the three sources: Integer does not cast to itself, and Decimal does not
    // offer Integer.
    EXPECT_FALSE(CastableType::allCanCast(CastableType::Integer(), numbers));
}

TEST(CastableType, PredicatesLookAtTheKindAlone)
{
    using Id = CastableTypeId;
    // These sets are the expected answers for the loop below. Bool is in none of them, so it must
    // count as neither numeric nor whole, even though it casts to the number kinds.
    const std::set<Id> whole = {Id::TinyInt, Id::SmallInt, Id::Integer, Id::BigInt, Id::UTinyInt, Id::USmallInt,
        Id::UInteger, Id::UBigInt};
    const std::set<Id> unsignedKinds = {Id::UTinyInt, Id::USmallInt, Id::UInteger, Id::UBigInt};
    const std::set<Id> temporal = {Id::Time, Id::TimeTZ, Id::Date, Id::Timestamp, Id::TimestampS, Id::TimestampMS,
        Id::TimestampNS, Id::TimestampTZ};
    for (Id id : allCastableTypeIds) {
        SCOPED_TRACE(rawValue(id));
        const CastableType type(id);
        EXPECT_EQ(type.isWholeNumber(), whole.count(id) == 1);
        // Numeric is the whole numbers plus Float, Double and Decimal, built from the same set so
        // that the two predicates cannot drift apart here.
        EXPECT_EQ(type.isNumeric(), whole.count(id) == 1 || id == Id::Float || id == Id::Double || id == Id::Decimal);
        EXPECT_EQ(type.isUnsigned(), unsignedKinds.count(id) == 1);
        EXPECT_EQ(type.isDate(), temporal.count(id) == 1);
        EXPECT_EQ(type.isDecimal(), id == Id::Decimal);
        EXPECT_EQ(type.isArray(), id == Id::Array);
        EXPECT_EQ(type.isInvalid(), id == Id::Invalid);
    }
    // The loop uses bare kinds; this adds a decimal that carries precision and scale.
    EXPECT_TRUE(decimal(10, 2).isNumeric());
}

TEST(CastableType, IntegerKindsHaveTheirLimits)
{
    // The upper limit has two fields because the largest UBigInt does not fit an int64_t. Signed
    // kinds fill max, unsigned kinds fill maxUnsigned, and the other one stays absent.
    struct Limits {
        CastableType type;
        std::optional<int64_t> min, max;
        std::optional<uint64_t> maxUnsigned;
    };
    // For example, UTinyInt has minimum 0, no signed maximum and an unsigned maximum of 255. Kinds
    // that are not integers have no limits at all, which includes Decimal even when its precision
    // is known.
    const std::vector<Limits> cases = {
        {CastableType::TinyInt(), -128, 127, std::nullopt},
        {CastableType::SmallInt(), -32768, 32767, std::nullopt},
        {CastableType::Integer(), -2147483648LL, 2147483647, std::nullopt},
        {CastableType::BigInt(), INT64_MIN, INT64_MAX, std::nullopt},
        {CastableType::UTinyInt(), 0, std::nullopt, 255},
        {CastableType::USmallInt(), 0, std::nullopt, 65535},
        {CastableType::UInteger(), 0, std::nullopt, 4294967295ULL},
        {CastableType::UBigInt(), 0, std::nullopt, UINT64_MAX},
        {CastableType::Float(), std::nullopt, std::nullopt, std::nullopt},
        {decimal(10, 2), std::nullopt, std::nullopt, std::nullopt},
        {CastableType::Bool(), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Limits& c : cases) {
        SCOPED_TRACE(c.type.description());
        EXPECT_EQ(c.type.minValue(), c.min);
        EXPECT_EQ(c.type.maxValue(), c.max);
        EXPECT_EQ(c.type.maxValueUnsigned(), c.maxUnsigned);
    }
}

TEST(CastableType, TextsOfDecimalsListsAndArrays)
{
    struct Texts {
        CastableType type;
        const char* description;
        const char* engineText;
    };
    // A decimal uses its own digits in the text when both parts are present; precision 10 alone
    // still reads as "Decimal(18, 3)". Spacing differs and must be kept: "Decimal(10,2)" has no
    // space, while the default text and the engine's text have one. Array sizes show in the
    // description but not in the engine text. Suffixes build from the inside out: Decimal(5,1),
    // then [2] for the array, then [] for the list around it.
    const std::vector<Texts> cases = {
        {decimal(10, 2), "Decimal(10,2)", "DECIMAL(10, 2)"},
        {CastableType(CastableTypeId::Decimal), "Decimal(18, 3)", "DECIMAL"},
        {CastableType(CastableTypeId::Decimal, ExtraTypeInfo {.precision = 10}), "Decimal(18, 3)", "DECIMAL"},
        {listOf(CastableType::Integer()), "Integer[]", "INTEGER[]"},
        {CastableType(CastableTypeId::List), "Unknown[]", "[]"},
        {CastableType(CastableTypeId::List, ExtraTypeInfo {}), "Unknown[]", "[]"},
        {arrayOf(CastableType::Double(), 3), "Double[3]", "DOUBLE[]"},
        {arrayOf(CastableType::Double(), std::nullopt), "Double[0]", "DOUBLE[]"},
        {CastableType(CastableTypeId::Array), "Unknown[0]", "[]"},
        {listOf(arrayOf(decimal(5, 1), 2)), "Decimal(5,1)[2][]", "DECIMAL(5, 1)[][]"},
        {listOf(CastableType::TimestampTZ()), "Timestamp (time zone)[]", "TIMESTAMP_TZ[]"},
    };
    for (const Texts& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.type.description(), c.description);
        EXPECT_EQ(c.type.stringTypeRepresentation(), c.engineText);
        // Streaming a type must give its description, which is also what readable test failures
        // rely on.
        std::ostringstream printed;
        printed << c.type;
        EXPECT_EQ(printed.str(), c.description);
    }
}

TEST(CastableType, EqualityAndHashCompareKindAndTypeInformation)
{
    EXPECT_NE(decimal(10, 2), CastableType(CastableTypeId::Decimal));
    EXPECT_NE(decimal(10, 2), decimal(10, 3));
    EXPECT_EQ(decimal(10, 2), decimal(10, 2));
    EXPECT_EQ(listOf(decimal(10, 2)), listOf(decimal(10, 2)));
    EXPECT_NE(listOf(decimal(10, 2)), listOf(CastableType(CastableTypeId::Decimal)));
    // Same element, but a size of 3 on one side and none on the other.
    EXPECT_NE(arrayOf(CastableType::Double(), 3), arrayOf(CastableType::Double(), std::nullopt));
    EXPECT_NE(listOf(CastableType::Double()), arrayOf(CastableType::Double(), std::nullopt));
    // A missing information object and an empty one are different types, although both lists
    // describe themselves as "Unknown[]". Comparing descriptions is therefore no substitute for
    // equality.
    EXPECT_NE(CastableType(CastableTypeId::List), CastableType(CastableTypeId::List, ExtraTypeInfo {}));

    // Equal types made apart hash alike; each part of the type information counts.
    EXPECT_EQ(CastableType::fromJson(listOf(decimal(1, 0)).toJson()).hash(), listOf(decimal(1, 0)).hash());
    // Unequal hashes are not promised by hashing in general; these pairs are fixed samples that
    // show precision, scale, element and size each reaching the hash.
    EXPECT_NE(decimal(10, 2).hash(), decimal(10, 3).hash());
    EXPECT_NE(decimal(10, 2).hash(), decimal(11, 2).hash());
    EXPECT_NE(listOf(decimal(1, 0)).hash(), listOf(decimal(2, 0)).hash());
    EXPECT_NE(listOf(CastableType::Double()).hash(), listOf(CastableType::Float()).hash());
    EXPECT_NE(arrayOf(CastableType::Double(), 3).hash(), arrayOf(CastableType::Double(), 4).hash());
    // An absent size must not hash like a size of 0, so presence has to be mixed in along with the
    // number.
    EXPECT_NE(arrayOf(CastableType::Double(), 0).hash(), arrayOf(CastableType::Double(), std::nullopt).hash());
    EXPECT_NE(CastableType(CastableTypeId::List).hash(), CastableType(CastableTypeId::List, ExtraTypeInfo {}).hash());
    // Six entries go in and five remain, because decimal(10, 2) is given twice and the set merges
    // it through hash and equality. The two arrays, with size 0 and with no size, stay separate.
    const std::unordered_set<CastableType> set = {decimal(10, 2), decimal(10, 2), CastableType(CastableTypeId::Decimal),
        listOf(CastableType::Double()), arrayOf(CastableType::Double(), 0), arrayOf(CastableType::Double(), std::nullopt)};
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(set.count(decimal(10, 2)), 1u);
}

TEST(CastableType, JsonWritesIdAndTypeInformationOnlyWhenPresent)
{
    EXPECT_EQ(CastableType::Integer().toJson().dump(), R"({"id":"Integer"})");
    // The x delimiter is needed because the text itself contains a closing parenthesis followed by
    // a quote, which would end a plain raw string early.
    EXPECT_EQ(CastableType::TimestampTZ().toJson().dump(), R"x({"id":"Timestamp (time zone)"})x");
    EXPECT_EQ(decimal(10, 2).toJson().dump(), R"({"id":"Decimal","typeInfo":{"precision":10,"scale":2}})");
    EXPECT_EQ(arrayOf(listOf(CastableType::Bool()), 3).toJson().dump(),
        R"({"id":"Array","typeInfo":{"nestedType":{"id":"List","typeInfo":{"nestedType":{"id":"Bool"}}},"size":3}})");
    // Empty information is written as {} and absent information as no key, which keeps the two
    // apart when they are read back.
    EXPECT_EQ(CastableType(CastableTypeId::List, ExtraTypeInfo {}).toJson().dump(), R"({"id":"List","typeInfo":{}})");
}

TEST(CastableType, JsonReadsBackEveryShapeOfType)
{
    // The samples include the largest unsigned size, which has to survive the trip through text
    // exactly, and a negative precision. Reading accepts that precision; range checks happen when
    // a type is converted for the engine.
    const std::vector<CastableType> types = {
        CastableType(CastableTypeId::Invalid),
        CastableType::TimeTZ(),
        decimal(38, 0),
        CastableType(CastableTypeId::Decimal),
        listOf(arrayOf(decimal(5, 1), UINT64_MAX)),
        CastableType(CastableTypeId::List, ExtraTypeInfo {}),
        CastableType(CastableTypeId::Decimal, ExtraTypeInfo {.precision = -3}),
    };
    for (const CastableType& type : types) {
        SCOPED_TRACE(type.toJson().dump());
        // Dumps to text and parses again, rather than handing the Json value straight over, so
        // number formatting is part of the check.
        EXPECT_EQ(CastableType::fromJson(json::parse(type.toJson().dump())), type);
    }
    // Null parts are absent; keys in any order; unknown keys are ignored.
    EXPECT_EQ(CastableType::fromJson(Json::parse(R"({"typeInfo":null,"id":"Date","extra":1})")), CastableType::Date());
    EXPECT_EQ(CastableType::fromJson(Json::parse(
                  R"({"typeInfo":{"scale":2,"precision":10,"nestedType":null,"size":null},"id":"Decimal"})")),
        decimal(10, 2));
}

TEST(CastableType, JsonRejectsUnknownIdsAndMistypedParts)
{
    // The enumerator name is not the persisted value, which is "Timestamp (time zone)". The
    // message names both the rejected text and the key it stood under.
    EXPECT_EQ(decodingError(R"({"id":"TimestampTZ"})"),
        "Cannot initialize CastableTypeId from invalid String value TimestampTZ for key \"id\".");
    EXPECT_NE(decodingError(R"({"id":"bool"})"), "decoded");
    EXPECT_NE(decodingError(R"({"id":"timestamp"})"), "decoded");
    EXPECT_EQ(decodingError(R"({"typeInfo":{}})"), "No value associated with key \"id\".");
    EXPECT_NE(decodingError(R"({"id":3})"), "decoded");
    EXPECT_NE(decodingError(R"("Integer")"), "decoded");
    // The search checks that the message names the key at fault without fixing the rest of the
    // wording.
    EXPECT_NE(decodingError(R"({"id":"Decimal","typeInfo":{"precision":"10"}})").find("\"precision\""),
        std::string::npos);
    // The size is unsigned, so -1 is refused here, unlike a negative precision.
    EXPECT_NE(decodingError(R"({"id":"Array","typeInfo":{"size":-1}})").find("\"size\""), std::string::npos);
    EXPECT_NE(decodingError(R"({"id":"Decimal","typeInfo":{"scale":1.5}})"), "decoded");
    // An unknown id inside the element type makes the whole type unreadable; it does not fall back
    // to Invalid.
    EXPECT_NE(decodingError(R"({"id":"List","typeInfo":{"nestedType":{"id":"Nope"}}})"), "decoded");
    EXPECT_NE(decodingError(R"({"id":"List","typeInfo":[]})"), "decoded");
}

// Reading nested types naturally recurses, so input of this depth has to be turned away by a depth
// limit with an ordinary decoding error.
TEST(CastableType, DeeplyNestedJsonFailsInsteadOfExhaustingTheStack)
{
    std::string text;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += R"({"id":"List","typeInfo":{"nestedType":)";
    text += R"({"id":"Bool"})";
    // Each level opened two objects, the type and its typeInfo, so each one needs two closing
    // braces for the text to be well formed.
    for (int i = 0; i < depth; ++i)
        text += "}}";
    EXPECT_NE(decodingError(text).find("nested more than"), std::string::npos);
}

TEST(CastableType, ReadsTheEngineRecordByTheEngineTable)
{
    const CastableType wideDecimal(CCastableType::DECIMAL(38, 0));
    EXPECT_EQ(wideDecimal, decimal(38, 0));

    // Only decimals, arrays and lists keep the engine's extra information.
    const CCastableType decimalRecord = CCastableType::DECIMAL(4, 1);
    // Hands a STRING record the information that belongs to a decimal. The reader must drop it, or
    // the result would differ from the plain String type in equality and hash.
    const CastableType fromString(CCastableType(CCastableTypeId::STRING, decimalRecord.extraTypeInfo()));
    EXPECT_EQ(fromString, CastableType::String());
    EXPECT_EQ(fromString.typeInfo, nullptr);

    // An engine id outside the table becomes Invalid, with no type information attached.
    EXPECT_EQ(CastableType(CCastableType(static_cast<CCastableTypeId>(99))), CastableType(CastableTypeId::Invalid));
    EXPECT_EQ(CastableType(CCastableType(static_cast<CCastableTypeId>(99))).typeInfo, nullptr);

    EXPECT_EQ(CastableType(CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 3)),
        arrayOf(CastableType::Double(), 3));
    // The element is read recursively, so a list within a list keeps both levels.
    EXPECT_EQ(CastableType(CCastableType::LIST(CCastableType::LIST(CCastableType(CCastableTypeId::BOOL)))),
        listOf(listOf(CastableType::Bool())));
    // A list record without an element gives a bare list, not one with empty information; the two
    // are unequal.
    EXPECT_EQ(CastableType(CCastableType(CCastableTypeId::LIST)), CastableType(CastableTypeId::List));
}

TEST(CastableType, HashesAreFixedFromRunToRun)
{
    // The kind's raw value through the stable text hash, then each part of
    // the type information folded in with its presence marker.
    const struct {
        CastableType type;
        uint64_t hash;
    } cases[] = {
        {CastableType::String(), 0x9956538a2c5cf8f2ULL},
        {decimal(10, 2), 0xfb3c211ba6621322ULL},
        {listOf(CastableType::Double()), 0xc536b76221a862afULL},
        {arrayOf(CastableType::Double(), 3), 0xc38ee65f460a5ddeULL},
    };
    // Literal values are compared so that a change in raw values, in the text hash or in the order
    // of mixing fails here, even though equal types would still hash alike within one run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.description());
        // Prints the actual hash in hexadecimal on failure, in the same form as the expected
        // literals.
        EXPECT_EQ(c.type.hash(), c.hash) << "0x" << std::hex << c.type.hash();
    }
}

TEST(CastableType, EngineRecordCarriesTheTypeAndItsDefaults)
{
    EXPECT_EQ(CastableType(CastableTypeId::Invalid).toCCastableType(), CCastableType());
    EXPECT_EQ(CastableType(CastableTypeId::Decimal).toCCastableType(), CCastableType::DECIMAL());
    EXPECT_EQ(decimal(10, 2).toCCastableType(), CCastableType::DECIMAL(10, 2));
    // 255 is the largest precision and scale that the engine record takes here. One more, or a
    // negative number, gives an INVALID record instead of a wrapped value.
    EXPECT_EQ(decimal(255, 255).toCCastableType(), CCastableType::DECIMAL(255, 255));
    EXPECT_EQ(decimal(256, 2).toCCastableType(), CCastableType(CCastableTypeId::INVALID));
    EXPECT_EQ(decimal(10, -1).toCCastableType(), CCastableType(CCastableTypeId::INVALID));
    // Scale without precision is treated like a decimal with no information, so the scale of 2 is
    // dropped and the engine's default decimal results.
    EXPECT_EQ(CastableType(CastableTypeId::Decimal, ExtraTypeInfo {.scale = 2}).toCCastableType(),
        CCastableType::DECIMAL());

    EXPECT_EQ(listOf(CastableType::Integer()).toCCastableType(),
        CCastableType::LIST(CCastableType(CCastableTypeId::INTEGER)));
    // A list without an element and an array without a size have no defaults to fall back on,
    // unlike a bare decimal, so they become INVALID.
    EXPECT_EQ(CastableType(CastableTypeId::List).toCCastableType(), CCastableType(CCastableTypeId::INVALID));
    EXPECT_EQ(arrayOf(CastableType::Double(), 3).toCCastableType(),
        CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 3));
    EXPECT_EQ(arrayOf(CastableType::Double(), std::nullopt).toCCastableType(), CCastableType(CCastableTypeId::INVALID));
    EXPECT_EQ(arrayOf(CastableType::Double(), UINT64_MAX).toCCastableType(), CCastableType(CCastableTypeId::INVALID));

    // Types the record can express must come back unchanged, including nested information and the
    // time zone variant.
    for (const CastableType& type : {decimal(10, 2), listOf(arrayOf(decimal(5, 1), 7)), CastableType::TimeTZ()}) {
        SCOPED_TRACE(type.description());
        EXPECT_EQ(CastableType(type.toCCastableType()), type);
    }
}

TEST(CastableType, EngineLimitsConcernDecimalDigitsAndArraySizeOnly)
{
    using Limit = CastableType::EngineLimit;
    const struct {
        CastableType type;
        Limit limit;
    } cases[] = {
        {decimal(255, 255), Limit::none},
        {decimal(256, 2), Limit::decimalDigits},
        {decimal(10, -1), Limit::decimalDigits},
        {CastableType(CastableTypeId::Decimal, ExtraTypeInfo {.precision = 300}), Limit::decimalDigits},
        {CastableType(CastableTypeId::Decimal), Limit::none},
        {arrayOf(CastableType::Double(), uint64_t(INT64_MAX)), Limit::none},
        {arrayOf(CastableType::Double(), uint64_t(INT64_MAX) + 1), Limit::arraySize},
        {arrayOf(CastableType::Double(), std::nullopt), Limit::none},
        // Only the type's own information counts, never its element's.
        {listOf(decimal(256, 2)), Limit::none},
        {CastableType(CastableTypeId::Integer, ExtraTypeInfo {.precision = 300, .size = UINT64_MAX}), Limit::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toJson().dump());
        EXPECT_EQ(c.type.exceededEngineLimit(), c.limit);
    }
}

TEST(CastableType, LogicalTypeFollowsDuckDBAndIsInvalidWhereDuckDBHasNoType)
{
    // A decimal without information takes DuckDB's width 18 and scale 3, the same digits its
    // description shows.
    const cvorn::DuckLogicalType byDefault = CastableType(CastableTypeId::Decimal).toLogicalType();
    EXPECT_EQ(byDefault.text(), "DECIMAL(18,3)");
    EXPECT_EQ(byDefault.decimalWidth(), 18);
    EXPECT_EQ(byDefault.decimalScale(), 3);
    const cvorn::DuckLogicalType tenTwo = decimal(10, 2).toLogicalType();
    EXPECT_EQ(tenTwo.decimalWidth(), 10);
    EXPECT_EQ(tenTwo.decimalScale(), 2);

    const cvorn::DuckLogicalType list = listOf(CastableType::Integer()).toLogicalType();
    EXPECT_EQ(list.text(), "INTEGER[]");
    EXPECT_EQ(list.childType().text(), "INTEGER");
    // The text reads from the inside out: VARCHAR, then [] for the list, then [3] for the array
    // around it. Two steps through childType lead back to VARCHAR.
    const cvorn::DuckLogicalType array = arrayOf(listOf(CastableType::String()), 3).toLogicalType();
    EXPECT_EQ(array.text(), "VARCHAR[][3]");
    EXPECT_EQ(array.arraySize(), 3u);
    EXPECT_EQ(array.childType().childType().text(), "VARCHAR");

    // DuckDB aborts on a decimal wider than 38 digits; these must come back INVALID.
    const std::vector<CastableType> impossible = {
        decimal(39, 0),
        decimal(300, 2),
        decimal(0, 0),
        decimal(5, 6),
        decimal(10, -1),
        CastableType(CastableTypeId::List),
        CastableType(CastableTypeId::Array),
        arrayOf(CastableType::Double(), std::nullopt),
        arrayOf(CastableType::Double(), 0),
        arrayOf(CastableType::Double(), 100000),
        arrayOf(CastableType::Double(), UINT64_MAX),
    };
    // The bounds are tighter than those of the engine record, which accepts decimal(255, 255).
    // Also refused are a width of 0, a scale above the width as in decimal(5, 6), a negative
    // scale, and arrays whose size is absent, 0 or 100000 and up as sampled here.
    for (const CastableType& type : impossible) {
        SCOPED_TRACE(type.toJson().dump());
        EXPECT_EQ(type.toLogicalType().text(), "INVALID");
    }
}

// Every label names a type one way: its display name; the engine's text
// only for a type the application does not support.
TEST(CastableType, TheUserReadsEachTypeByItsOneDisplayName)
{
    // The second argument is the engine's own text, and a supported type ignores it.
    EXPECT_EQ(typeDisplayName(CastableType::String(), "VARCHAR"), "String") << "never the engine's VARCHAR or STRING";
    EXPECT_EQ(typeDisplayName(CastableType::Double(), "DOUBLE"), "Double");
    EXPECT_EQ(typeDisplayName(CastableType::TimestampTZ()), "Timestamp (time zone)");
    // A type read from an engine record shows the same name as one built directly, with its own
    // digits.
    EXPECT_EQ(typeDisplayName(CastableType(cvorn::CCastableType::DECIMAL(10, 2))), "Decimal(10,2)");
    // Here the engine's text is the best name available, since Invalid says nothing about the
    // actual type. Without that text, as in the next check, the name falls back to "INVALID".
    EXPECT_EQ(typeDisplayName(CastableType(CastableTypeId::Invalid), "INTERVAL"), "INTERVAL");
    EXPECT_EQ(typeDisplayName(CastableType(CastableTypeId::Invalid)), "INVALID");
}
