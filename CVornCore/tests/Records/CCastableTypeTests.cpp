/*
 * Pins the type descriptions: what the factories store, when two types are equal, how they hash
 * and how they are spelled. A description is an id plus optional extra information, whose element
 * type makes it recursive, so equality, hash and text all have to descend into nested types. The
 * spelling is checked against a live DuckDB and not against a list kept here.
 */
#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Duck/DuckDB.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cvorn;

TEST(CCastableType, FactoriesFillTheExtraInformationTheirKindNeeds)
{
    const CCastableType plain(CCastableTypeId::STRING);
    EXPECT_EQ(plain.id(), CCastableTypeId::STRING);
    // A type without parameters has no extra information at all, so callers must test the pointer
    // before they look inside.
    EXPECT_EQ(plain.extraTypeInfo(), nullptr);
    EXPECT_EQ(CCastableType().id(), CCastableTypeId::INVALID);

    const CCastableType decimal = CCastableType::DECIMAL(10, 2);
    // Asserted, not expected, because the next lines dereference the pointer.
    ASSERT_NE(decimal.extraTypeInfo(), nullptr);
    EXPECT_EQ(*decimal.extraTypeInfo()->precision, 10);
    EXPECT_EQ(*decimal.extraTypeInfo()->scale, 2);
    // The parts are pointers too, and null marks one that this kind doesn't use.
    EXPECT_EQ(decimal.extraTypeInfo()->elementType, nullptr);
    EXPECT_EQ(decimal.extraTypeInfo()->size, nullptr);

    const CCastableType byDefault = CCastableType::DECIMAL();
    EXPECT_EQ(*byDefault.extraTypeInfo()->precision, 18);
    EXPECT_EQ(*byDefault.extraTypeInfo()->scale, 3);

    const CCastableType array = CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 3);
    EXPECT_EQ(array.id(), CCastableTypeId::ARRAY);
    EXPECT_EQ(array.extraTypeInfo()->elementType->id(), CCastableTypeId::DOUBLE);
    EXPECT_EQ(*array.extraTypeInfo()->size, 3);
    EXPECT_EQ(array.extraTypeInfo()->precision, nullptr);

    const CCastableType list = CCastableType::LIST(decimal);
    EXPECT_EQ(list.id(), CCastableTypeId::LIST);
    EXPECT_EQ(*list.extraTypeInfo()->elementType, decimal);
    // A missing size is what sets the extra information of a LIST apart from that of an ARRAY.
    EXPECT_EQ(list.extraTypeInfo()->size, nullptr);
}

TEST(CCastableType, EqualityComparesIdAndEveryPartOfTheExtraInformation)
{
    EXPECT_EQ(CCastableType::DECIMAL(10, 2), CCastableType::DECIMAL(10, 2));
    EXPECT_NE(CCastableType::DECIMAL(10, 2), CCastableType::DECIMAL(10, 3));
    // DECIMAL() stores 18 and 3 explicitly while the bare id stores nothing, so they differ even
    // though both are spelled DECIMAL(18,3).
    EXPECT_NE(CCastableType::DECIMAL(), CCastableType(CCastableTypeId::DECIMAL));
    EXPECT_NE(CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 3),
        CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 4));
    EXPECT_NE(CCastableType::LIST(CCastableType(CCastableTypeId::DOUBLE)),
        CCastableType::LIST(CCastableType(CCastableTypeId::FLOAT)));
    // A list with no element type isn't the same as a list whose element type is INVALID.
    EXPECT_NE(CCastableType(CCastableTypeId::LIST), CCastableType::LIST(CCastableType()));

    const CCastableType original = CCastableType::LIST(CCastableType::DECIMAL(5, 1));
    const CCastableType copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.extraTypeInfo(), original.extraTypeInfo()) << "copies share the immutable information";
}

// The hash enters the content hash of persisted frames: these values are fixed.
TEST(CCastableType, HashIsTheFixedCombinationOfIdAndExtraInformation)
{
    EXPECT_EQ(CCastableType().hash(), 0u);
    EXPECT_EQ(CCastableType(CCastableTypeId::INTEGER).hash(), 3u);
    // Precision is shifted by 1 and scale by 2 before they are xored onto the id: 11 ^ 20 ^ 8 =
    // 23.
    EXPECT_EQ(CCastableType::DECIMAL(10, 2).hash(), 11u ^ (10u << 1) ^ (2u << 2));
    // The hash of the element type is shifted by 4: 23 ^ 48 = 39.
    EXPECT_EQ(CCastableType::LIST(CCastableType(CCastableTypeId::INTEGER)).hash(), 23u ^ (3u << 4));
    // The size of an array is shifted by 3: 22 ^ 24 ^ 160 = 174.
    EXPECT_EQ(CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 3).hash(), 22u ^ (3u << 3) ^ (10u << 4));
    // The inner list enters with its complete hash, not just its id: 23 ^ 208 = 199 inside, then
    // 23 ^ 3184 = 3175 outside.
    EXPECT_EQ(CCastableType::LIST(CCastableType::LIST(CCastableType(CCastableTypeId::BOOL))).hash(),
        23u ^ ((23u ^ (13u << 4)) << 4));
    // An id is widened with its sign before it is reinterpreted.
    EXPECT_EQ(CCastableType(static_cast<CCastableTypeId>(-1)).hash(), ~uint64_t(0));
}

TEST(CCastableType, ToStringIsDuckDBsOwnSpellingOfTheType)
{
    const std::vector<CCastableType> types = {
        CCastableType(CCastableTypeId::BOOL),
        CCastableType(CCastableTypeId::TINYINT),
        CCastableType(CCastableTypeId::SMALLINT),
        CCastableType(CCastableTypeId::INTEGER),
        CCastableType(CCastableTypeId::BIGINT),
        CCastableType(CCastableTypeId::UTINYINT),
        CCastableType(CCastableTypeId::USMALLINT),
        CCastableType(CCastableTypeId::UINTEGER),
        CCastableType(CCastableTypeId::UBIGINT),
        CCastableType(CCastableTypeId::FLOAT),
        CCastableType(CCastableTypeId::DOUBLE),
        CCastableType(CCastableTypeId::STRING),
        CCastableType(CCastableTypeId::TIME),
        CCastableType(CCastableTypeId::TIME_TZ),
        CCastableType(CCastableTypeId::DATE),
        CCastableType(CCastableTypeId::TIMESTAMP),
        CCastableType(CCastableTypeId::TIMESTAMP_S),
        CCastableType(CCastableTypeId::TIMESTAMP_MS),
        CCastableType(CCastableTypeId::TIMESTAMP_NS),
        CCastableType(CCastableTypeId::TIMESTAMP_TZ),
        CCastableType::DECIMAL(),
        CCastableType::DECIMAL(38, 0),
        CCastableType::ARRAY(CCastableType(CCastableTypeId::DOUBLE), 3),
        CCastableType::LIST(CCastableType(CCastableTypeId::INTEGER)),
        CCastableType::LIST(CCastableType::ARRAY(CCastableType::DECIMAL(10, 2), 2)),
    };
    DuckDatabase db;
    DuckConnection conn(db);
    // A NULL casts to each of these types, so no sample values are needed. DuckDB must accept the
    // text and give back the same text, which rules out aliases: STRING would parse, but typeof
    // answers VARCHAR.
    for (const CCastableType& type : types) {
        const std::string text = type.ToString();
        SCOPED_TRACE(text);
        // For DECIMAL(38, 0) this asks for typeof(CAST(NULL AS DECIMAL(38,0))) and expects
        // DECIMAL(38,0) back.
        auto result = conn.query("SELECT typeof(CAST(NULL AS " + text + "))");
        EXPECT_EQ(result.text(0, 0), text);
    }
}

TEST(CCastableType, ToStringOfAnIncompleteOrUnknownTypeIsInvalid)
{
    EXPECT_EQ(CCastableType().ToString(), "INVALID");
    // 99 matches no enumerator; it has to fall through to the text for INVALID.
    EXPECT_EQ(CCastableType(static_cast<CCastableTypeId>(99)).ToString(), "INVALID");
    // LIST and ARRAY can't be spelled without an element type, so the bare ids give INVALID as
    // well.
    EXPECT_EQ(CCastableType(CCastableTypeId::LIST).ToString(), "INVALID");
    EXPECT_EQ(CCastableType(CCastableTypeId::ARRAY).ToString(), "INVALID");
    // A bare DECIMAL is still spelled out, with the same 18 and 3 that the factory uses by
    // default.
    EXPECT_EQ(CCastableType(CCastableTypeId::DECIMAL).ToString(), "DECIMAL(18,3)");
}
