/*
 * Runs search tokens and free text over one fixed list of six columns and compares the names that
 * remain, in schema order. Tokens alone go through filterColumnsBySearch, and a whole search
 * state, tokens plus text, goes through searchColumns. Tokens of one kind are alternatives, while
 * the type tokens, the name tokens and the text must each be satisfied. Type tokens are written
 * with the same group words that the last test expects from columnTypeGroup.
 */
#include "VornTrevani/Exploration/ColumnSearch.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Its options do not limit what a token may ask for: "Time" and "Boolean" are not listed here, yet
// tokens with those values match below.
const FilterOption typeOption{QStringLiteral("Type"), {QStringLiteral("String"), QStringLiteral("Integer")}};

// The option name decides how the token is read: "Type" in any case compares the column's type,
// another name such as "Kind" makes it a name token.
Filter typeToken(FilterType type, const char* value, const char* optionName = "Type")
{
    return Filter{Uuid::random(), FilterOption{QString::fromLatin1(optionName), typeOption.options}, type,
        QString::fromLatin1(value)};
}

Filter nameToken(FilterType type, const char* value)
{
    // Without an option the token applies to the column's name. The value is decoded as UTF-8
    // because one case searches for "üm", which Latin-1 decoding would garble.
    return Filter{Uuid::random(), std::nullopt, type, QString::fromUtf8(value)};
}

// The expected lists below follow this order. BigInt and Integer are both present so that one type
// word has two columns to find.
const std::vector<SchemaItem> columns{SchemaItem("order_id", CastableType::BigInt(), "BIGINT"),
    SchemaItem("Customer", CastableType::String(), "VARCHAR"), SchemaItem("paid", CastableType::Bool(), "BOOLEAN"),
    SchemaItem("amount", CastableType::Double(), "DOUBLE"), SchemaItem("placed", CastableType::Timestamp(), "TIMESTAMP"),
    SchemaItem("Ümlaut", CastableType::Integer(), "INTEGER")};

std::vector<std::string> kept(const std::vector<Filter>& filters)
{
    std::vector<std::string> names;
    for (const SchemaItem& column : filterColumnsBySearch(columns, filters))
        names.push_back(column.name);
    return names;
}

// The name also becomes the GoogleTest case name, so it must be unique within its suite and hold
// only letters, digits and underscores.
struct SearchCase {
    const char* name;
    std::vector<Filter> filters;
    std::vector<std::string> kept;
};

class ColumnSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ColumnSearch, KeepsTheColumnsTheTokensAllow)
{
    EXPECT_EQ(kept(GetParam().filters), GetParam().kept);
}

// Two name tokens show the "either holds" rule: Is "PAID" or IsNot "amount" keeps five columns,
// since only amount fails both. A type and a name token narrow each other: Integer gives order_id
// and Ümlaut, and "id" leaves order_id. Type tokens know only Is and IsNot here, so Contains on a
// type keeps nothing.
INSTANTIATE_TEST_SUITE_P(Tokens, ColumnSearch,
    ::testing::Values(SearchCase{"NoTokensKeepEverything", {}, {"order_id", "Customer", "paid", "amount", "placed", "Ümlaut"}},
        SearchCase{"TypeIs", {typeToken(FilterType::Is, "integer")}, {"order_id", "Ümlaut"}},
        SearchCase{"TypeIsNot", {typeToken(FilterType::IsNot, "Integer")}, {"Customer", "paid", "amount", "placed"}},
        SearchCase{"TwoTypeTokensEitherHolds", {typeToken(FilterType::Is, "String"), typeToken(FilterType::Is, "Time")},
            {"Customer", "placed"}},
        SearchCase{"ATypeTokenOfAnotherKindNeverHolds", {typeToken(FilterType::Contains, "Integer")}, {}},
        SearchCase{"TheOptionNameInAnyCase", {typeToken(FilterType::Is, "Boolean", "TYPE")}, {"paid"}},
        SearchCase{"AnotherOptionIsANameToken", {typeToken(FilterType::Is, "paid", "Kind")}, {"paid"}},
        SearchCase{"ContainsIgnoresCase", {nameToken(FilterType::Contains, "CUST")}, {"Customer"}},
        SearchCase{"DoesNotContain", {nameToken(FilterType::DoesNotContain, "a")}, {"order_id", "Customer"}},
        SearchCase{"BeginsWith", {nameToken(FilterType::BeginsWith, "p")}, {"paid", "placed"}},
        SearchCase{"EndsWith", {nameToken(FilterType::EndsWith, "ID")}, {"order_id", "paid"}},
        SearchCase{"NameIsAndIsNot", {nameToken(FilterType::Is, "PAID"), nameToken(FilterType::IsNot, "amount")},
            {"order_id", "Customer", "paid", "placed", "Ümlaut"}},
        SearchCase{"NonAsciiLowerCases", {nameToken(FilterType::BeginsWith, "üm")}, {"Ümlaut"}},
        SearchCase{"AnAsciiTokenFindsANonAsciiName", {nameToken(FilterType::Contains, "MLA")}, {"Ümlaut"}},
        SearchCase{"ATypeAndANameTokenMustBothHold",
            {typeToken(FilterType::Is, "Integer"), nameToken(FilterType::Contains, "id")}, {"order_id"}}),
    [](const ::testing::TestParamInfo<SearchCase>& testCase) { return std::string(testCase.param.name); });

// The state is written as its tokens first, then the free text.
struct StateCase {
    const char* name;
    FilterState state;
    std::vector<std::string> kept;
};

class ColumnSearchState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ColumnSearchState, TheFreeTextNarrowsWhatTheTokensKeep)
{
    std::vector<std::string> names;
    for (const SchemaItem& column : searchColumns(columns, GetParam().state))
        names.push_back(column.name);
    EXPECT_EQ(names, GetParam().kept);
}

// The text is applied on top of the tokens: "p" or "a" as beginnings keep paid, placed and amount,
// then "d" removes amount. Text that is blank after trimming filters nothing, rather than matching
// nothing.
INSTANTIATE_TEST_SUITE_P(Text, ColumnSearchState,
    ::testing::Values(StateCase{"TextIsTrimmedAndIgnoresCase", {{}, QStringLiteral("  Id\n")}, {"order_id", "paid"}},
        StateCase{"BlankTextKeepsAll", {{}, QStringLiteral(" \t")}, {"order_id", "Customer", "paid", "amount", "placed", "Ümlaut"}},
        StateCase{"TextNarrowsTypeTokens", {{typeToken(FilterType::Is, "Integer")}, QStringLiteral("order")}, {"order_id"}},
        StateCase{"TextNarrowsAlternativeNameTokens",
            {{nameToken(FilterType::BeginsWith, "p"), nameToken(FilterType::BeginsWith, "a")}, QStringLiteral("d")},
            {"paid", "placed"}}),
    [](const ::testing::TestParamInfo<StateCase>& testCase) { return std::string(testCase.param.name); });

TEST(ColumnTypeGroup, NamesTheGroupOfEveryTypeId)
{
    EXPECT_EQ(columnTypeGroup(CastableTypeId::Invalid), "Invalid");
    EXPECT_EQ(columnTypeGroup(CastableTypeId::Bool), "Boolean");
    // Width and sign make no difference to the group.
    for (CastableTypeId id : {CastableTypeId::TinyInt, CastableTypeId::SmallInt, CastableTypeId::Integer,
             CastableTypeId::BigInt, CastableTypeId::UTinyInt, CastableTypeId::USmallInt, CastableTypeId::UInteger,
             CastableTypeId::UBigInt})
        EXPECT_EQ(columnTypeGroup(id), "Integer");
    // Floating-point types share the word "Decimal" with the exact decimal type.
    for (CastableTypeId id : {CastableTypeId::Float, CastableTypeId::Double, CastableTypeId::Decimal})
        EXPECT_EQ(columnTypeGroup(id), "Decimal");
    EXPECT_EQ(columnTypeGroup(CastableTypeId::String), "String");
    // Dates and timestamps belong to "Time" too, which is why a Time token keeps the TIMESTAMP
    // column placed.
    for (CastableTypeId id : {CastableTypeId::Time, CastableTypeId::TimeTZ, CastableTypeId::Date, CastableTypeId::Timestamp,
             CastableTypeId::TimestampS, CastableTypeId::TimestampMS, CastableTypeId::TimestampNS, CastableTypeId::TimestampTZ})
        EXPECT_EQ(columnTypeGroup(id), "Time");
    EXPECT_EQ(columnTypeGroup(CastableTypeId::Array), "Array");
    EXPECT_EQ(columnTypeGroup(CastableTypeId::List), "Array");
}

} // namespace
} // namespace vorn
