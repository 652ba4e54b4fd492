/*
 * Checks four hashing helpers: the text hash against a table of fixed values, and the fold, the
 * sign-widening and the hex text against values worked out by hand. The table drives one
 * parameterized test, so a new row becomes a named test with no other code. The remaining tests
 * cover what the table's literals cannot show, such as zero bytes inside a text.
 */
#include "CVornCore/Hashing/StableHash.h"

#include <gtest/gtest.h>

#include <string>

using namespace cvorn;

namespace {

// The name becomes the test's suffix, so it must be unique and hold only ASCII letters, digits and
// underscores. A text built from a plain literal ends at its first zero byte.
struct Golden {
    const char* name;
    std::string bytes;
    uint64_t hash;
};

// Values taken from the LLVM C++ library's std::hash<std::string> on x86-64;
// one case per length class of the algorithm, and each class's edges.
const Golden goldens[] = {
    {"empty_is_k2", "", 0x9ae16a3b2f90404fULL},
    {"one_byte", "a", 0x2420662cd003acfaULL},
    {"three_bytes", "abc", 0x3a912f483a4ece31ULL},
    {"two_byte_utf8", "\xc3\xa9", 0x963c88931be5e9f4ULL},
    {"four_bytes_shift_wraps_in_32_bits", "abcd", 0x7c9d3ea77898749fULL},
    {"four_high_bytes", "\xff\xff\xff\xff", 0xfbd9b98714adaeb5ULL},
    {"five_bytes", "hello", 0x034432ce1c0308a8ULL},
    {"eight_bytes", "abcdefgh", 0x87c69099911bab7eULL},
    {"ten_bytes", "order_date", 0x4fb7d404b8b36d95ULL},
    {"eleven_bytes", "hello world", 0xabe4036b6bb6a0a5ULL},
    {"sixteen_bytes", "abcdefghijklmnop", 0xb7c60922803552c1ULL},
    {"seventeen_bytes", "abcdefghijklmnopq", 0x034bb4fe133a33e6ULL},
    {"twenty_bytes", "abcdefghijklmnopqrst", 0x5b908404a85121a6ULL},
    {"thirty_two_bytes", "abcdefghijklmnopqrstuvwxyz012345", 0x3eca44918b3b7a1aULL},
    {"thirty_three_bytes", "abcdefghijklmnopqrstuvwxyz0123456", 0xa0af67b25a0aa17dULL},
    {"forty_bytes", "abcdefghijklmnopqrstuvwxyz0123456789ABCD", 0x0b73978c47b89eadULL},
    {"forty_three_bytes", "The quick brown fox jumps over the lazy dog", 0x26b33ea81c599455ULL},
    {"sixty_four_bytes", std::string(64, 'x'), 0xcf26fd0d81e1048eULL},
    {"sixty_five_bytes", std::string(65, 'x'), 0xfdf0f1abca453515ULL},
    {"one_hundred_bytes", std::string(100, 'x'), 0x733b2e45254c902dULL},
    {"hundred_thirty_bytes",
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "012345678901234567890123456789012345678901234567890123456789",
        0x46d90470455b2a0cULL},
};

class StableTextHash : public testing::TestWithParam<Golden> {};

TEST_P(StableTextHash, MatchesTheLlvmLibraryStringHash)
{
    const Golden& golden = GetParam();
    // The streamed value is in hex, to be compared with the table as written.
    EXPECT_EQ(stablehash::text(golden.bytes), golden.hash) << std::hex << stablehash::text(golden.bytes);
}

INSTANTIATE_TEST_SUITE_P(LengthClasses, StableTextHash, testing::ValuesIn(goldens),
    [](const testing::TestParamInfo<Golden>& row) { return std::string(row.param.name); });

TEST(StableHash, TextHashReadsEmbeddedZeroBytes)
{
    // The length must be given: without it the string would end at the zero byte and hold just
    // "ab".
    const std::string withZero("ab\0cd", 5);
    EXPECT_NE(stablehash::text(withZero), stablehash::text("ab"));
    // Equal lengths and a difference only after the zero, so hashing the length alone would not
    // pass.
    EXPECT_NE(stablehash::text(withZero), stablehash::text(std::string("ab\0ce", 5)));
}

TEST(StableHash, CombineFoldsWithTheGoldenRatioConstant)
{
    uint64_t h = 0;
    stablehash::combine(h, 5);
    EXPECT_EQ(h, 0x9e3779b9ULL + 5);

    // h ^= v + k + (h << 6) + (h >> 2), wrapping.
    uint64_t g = 0xffffffffffffffffULL;
    stablehash::combine(g, 1);
    const uint64_t all = 0xffffffffffffffffULL;
    // The sum wraps to 0x400000009e377979, which the XOR turns into 0xbfffffff61c88686.
    EXPECT_EQ(g, all ^ (1 + 0x9e3779b9ULL + (all << 6) + (all >> 2)));
}

TEST(StableHash, CombineIsOrderSensitive)
{
    uint64_t ab = 0, ba = 0;
    stablehash::combine(ab, 1);
    stablehash::combine(ab, 2);
    stablehash::combine(ba, 2);
    stablehash::combine(ba, 1);
    EXPECT_NE(ab, ba);
}

TEST(StableHash, NegativeCodesWidenWithTheirSign)
{
    // Widening without the sign would give 0x00000000ffffffff.
    EXPECT_EQ(stablehash::widen(-1), 0xffffffffffffffffULL);
    EXPECT_EQ(stablehash::widen(7), 7u);
    EXPECT_EQ(stablehash::widen(INT32_MIN), 0xffffffff80000000ULL);
}

TEST(StableHash, HexTextIsSixteenZeroPaddedLowerCaseDigits)
{
    EXPECT_EQ(stablehash::hex16(0), "0000000000000000");
    EXPECT_EQ(stablehash::hex16(0xabcULL), "0000000000000abc");
    // Holds each of the sixteen digits once, so both digit order and letter case are checked.
    EXPECT_EQ(stablehash::hex16(0xfedcba9876543210ULL), "fedcba9876543210");
}

} // namespace
