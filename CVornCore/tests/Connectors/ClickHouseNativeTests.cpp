// ClickHouse's Native format: type names, quoting, and blocks as the
// server sends them, complete, cut short or broken.

#include "Connectors/ClickHouse/ChTypes.h"
#include "Connectors/ClickHouse/NativeFormat.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <gtest/gtest.h>

namespace {

using namespace cvorn;

// `size` depends on the kind: the precision of a decimal or a `DateTime64`, the byte length of a
// `FixedString`, otherwise 0. `scale` is used by decimals alone, so `Decimal64(4)` gives 18 and 4.
struct TypeCase {
    const char* text;
    ChType::Kind kind;
    uint32_t size;
    uint32_t scale;
    const char* duckType; // as DuckDB spells it once selected
    bool decodable;
};

class ChTypeNames : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ChTypeNames, ReadAsTheirKindAndDuckDBType)
{
    const TypeCase& sample = GetParam();
    const ChType type = parseChType(sample.text);
    EXPECT_EQ(type.kind, sample.kind);
    EXPECT_EQ(type.size, sample.size);
    EXPECT_EQ(type.scale, sample.scale);
    EXPECT_EQ(isDecodable(type), sample.decodable);
    EXPECT_EQ(duckTypeText(duckTypeOf(type).handle()), sample.duckType);
}

// Types that can't be decoded map to VARCHAR, and an undecodable element makes the whole array so:
// `Array(UUID)` is VARCHAR, not VARCHAR[]. The broken name "Nullable(" must come back as `other`
// rather than throw. Tests are named by index because the type texts hold characters gtest names
// can't.
INSTANTIATE_TEST_SUITE_P(Names, ChTypeNames,
    ::testing::Values(TypeCase{"UInt64", ChType::Kind::uint64, 0, 0, "UBIGINT", true},
        TypeCase{"Bool", ChType::Kind::boolean, 0, 0, "BOOLEAN", true},
        TypeCase{"Decimal(38, 10)", ChType::Kind::decimal, 38, 10, "DECIMAL(38,10)", true},
        TypeCase{"Decimal64(4)", ChType::Kind::decimal, 18, 4, "DECIMAL(18,4)", true},
        TypeCase{"Decimal(76, 2)", ChType::Kind::other, 0, 0, "VARCHAR", false},
        TypeCase{"FixedString(16)", ChType::Kind::fixedString, 16, 0, "VARCHAR", true},
        TypeCase{"DateTime('Europe/Berlin')", ChType::Kind::dateTime, 0, 0, "TIMESTAMP WITH TIME ZONE", true},
        TypeCase{"DateTime64(3, 'UTC')", ChType::Kind::dateTime64, 3, 0, "TIMESTAMP WITH TIME ZONE", true},
        TypeCase{"Date32", ChType::Kind::date32, 0, 0, "DATE", true},
        TypeCase{"Nullable(String)", ChType::Kind::nullable, 0, 0, "VARCHAR", true},
        TypeCase{"Array(Nullable(Int32))", ChType::Kind::array, 0, 0, "INTEGER[]", true},
        TypeCase{"Array(UUID)", ChType::Kind::array, 0, 0, "VARCHAR", false},
        TypeCase{"LowCardinality(Nullable(String))", ChType::Kind::lowCardinality, 0, 0, "VARCHAR", false},
        TypeCase{"Enum8('a' = 1, 'b,c' = 2)", ChType::Kind::other, 0, 0, "VARCHAR", false},
        TypeCase{"Map(String, UInt64)", ChType::Kind::other, 0, 0, "VARCHAR", false},
        TypeCase{"Nullable(", ChType::Kind::other, 0, 0, "VARCHAR", false}),
    [](const ::testing::TestParamInfo<TypeCase>& row) { return "Case" + std::to_string(row.index); });

// The wrapper is cast away first and the type inside is converted after, so the last case nests
// `CAST` within `toString`. A type the decoder reads leaves the column's expression unchanged.
TEST(ChSelectExpression, ConvertsWhatTheDecoderCannotRead)
{
    EXPECT_EQ(chSelectExpression(parseChType("Int32"), "`x`"), "`x`");
    EXPECT_EQ(chSelectExpression(parseChType("UUID"), "`x`"), "toString(`x`)");
    EXPECT_EQ(chSelectExpression(parseChType("LowCardinality(String)"), "`x`"), "CAST(`x`, 'String')");
    EXPECT_EQ(chSelectExpression(parseChType("LowCardinality(Nullable(UUID))"), "`x`"),
        "toString(CAST(`x`, 'Nullable(UUID)'))");
}

TEST(ChQuoting, BackQuotesNamesAndEscapesBackslashes)
{
    EXPECT_EQ(chQuoteIdentifier("odd `name`; DROP"), "`odd \\`name\\`; DROP`");
    EXPECT_EQ(chQuoteIdentifier("a\\b"), "`a\\\\b`");
    EXPECT_EQ(chQuoteString("it's"), "'it\\'s'");
    // The explicit length 3 keeps the zero byte in the name; built from the bare literal, the
    // string would end at "a" and be accepted.
    EXPECT_THROW((void)chQuoteIdentifier(std::string("a\0b", 3)), EngineFailure);
}

// Two columns as the server sends them: UInt64 [0, 1, 2] and
// Array(Nullable(String)) [['x'], [], [NULL, 'é']].
std::string sampleBlock()
{
    // Column count 2, then row count 3. Names and types follow with a length byte before each. The
    // literals are split because a hex escape takes every hex digit after it: "\x01a" would be one
    // byte.
    std::string block = std::string("\x02\x03", 2);
    block += "\x01" "a" "\x06" "UInt64";
    for (uint64_t v : {0, 1, 2})
        block.append(reinterpret_cast<const char*>(&v), 8);
    // 0x17 is 23, the length of the type's name.
    block += "\x01" "b" "\x17" "Array(Nullable(String))";
    // Offsets are running ends, not lengths: the arrays cover elements 0 to 1, 1 to 1 (empty) and
    // 1 to 3.
    for (uint64_t end : {1, 1, 3})
        block.append(reinterpret_cast<const char*>(&end), 8);
    block += std::string("\x00\x01\x00", 3); // NULL map of the three elements
    // The NULL element still takes a place among the strings, as one of length 0; leaving it out
    // would shift 'é' into its position.
    block += "\x01" "x" + std::string("\x00", 1) + "\x02\xC3\xA9";
    return block;
}

TEST(NativeBlock, ParsesEveryColumnOfACompleteBlock)
{
    const std::string bytes = sampleBlock() + "trailing";
    size_t used = 0;
    const auto block = parseNativeBlock(bytes, used);
    ASSERT_TRUE(block.has_value());
    // `used` must stop at the block's end, so that the caller can keep the trailing bytes for the
    // next block.
    EXPECT_EQ(used, sampleBlock().size());
    EXPECT_EQ(block->rows, 3u);
    ASSERT_EQ(block->columns.size(), 2u);
    EXPECT_EQ(block->columns[1].name, "b");
    EXPECT_EQ(block->columns[1].data.offsets, (std::vector<uint64_t>{1, 1, 3}));
    // The first `inner` is the array's nullable element, the second its strings. The NULL shows as
    // an empty view; the views own no text, so `bytes` must stay alive.
    EXPECT_EQ(block->columns[1].data.inner->inner->strings, (std::vector<std::string_view>{"x", "", "\xC3\xA9"}));
}

TEST(NativeBlock, WaitsForTheRestOfABlockCutAnywhere)
{
    const std::string bytes = sampleBlock();
    // Every proper prefix is tried, the empty one included. Too few bytes give an empty optional,
    // not an exception, so a caller can tell "read more" from "broken".
    for (size_t length = 0; length < bytes.size(); ++length) {
        size_t used = 0;
        EXPECT_FALSE(parseNativeBlock(std::string_view(bytes).substr(0, length), used).has_value()) << length;
    }
}

TEST(NativeBlock, RefusesDataNoMoreBytesCouldMend)
{
    std::string descending = sampleBlock();
    // The array offsets 1, 1, 3 become 1, 0, 3.
    const size_t offsets = descending.find("Array(Nullable(String))") + 23;
    // Eight bytes on is the low byte of the second offset; its other bytes are already zero, so
    // the value falls from 1 to 0.
    descending[offsets + 8] = 0;
    size_t used = 0;
    EXPECT_THROW((void)parseNativeBlock(descending, used), ChDecodeError);

    // A row count no block has.
    const std::string huge = std::string("\x01", 1) + "\xff\xff\xff\xff\xff\xff\xff\xff\x7f";
    // The nine bytes are a variable-length integer of 63 one bits, 2^63 - 1 rows. Though nothing
    // follows it, the answer must be an error: treated as merely incomplete, the block would be
    // waited for without end.
    EXPECT_THROW((void)parseNativeBlock(huge, used), ChDecodeError);

    // One complete row with all 16 bytes present, so it is the type that is refused, not the
    // length. `chSelectExpression` has the server send such a column as text instead.
    const std::string unreadable = std::string("\x01\x01", 2) + "\x01" "u" "\x04" "UUID" + std::string(16, '\0');
    EXPECT_THROW((void)parseNativeBlock(unreadable, used), ChDecodeError);
}

// The versions tried put the change between 19.17 and 20.1. Text without a version number counts
// as a server that lacks the type.
TEST(ChServerVersion, TellsWhetherTimestampsKeepMicroseconds)
{
    EXPECT_FALSE(chVersionHasDateTime64("18.16.1"));
    EXPECT_FALSE(chVersionHasDateTime64("19.17.4.11"));
    EXPECT_TRUE(chVersionHasDateTime64("20.1.2.4"));
    EXPECT_TRUE(chVersionHasDateTime64("24.3.1.2672"));
    EXPECT_FALSE(chVersionHasDateTime64(""));
    EXPECT_FALSE(chVersionHasDateTime64("unknown"));
}

} // namespace
