// Text from a remote server made valid UTF-8: each ill-formed sequence
// (its maximal subpart) becomes one U+FFFD, and valid text is left alone.

#include "Support/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace cvorn;

struct RepairCase {
    const char* name;
    std::string bytes;
    std::string repaired;
};

const std::string replacement = "\xEF\xBF\xBD";

class Utf8Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Utf8Repair, ReplacesEachMaximalSubpartOnce)
{
    const RepairCase& sample = GetParam();
    EXPECT_EQ(utf8::repaired(sample.bytes), sample.repaired);
    EXPECT_EQ(utf8::isValid(sample.bytes), sample.bytes == sample.repaired);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Repair,
    ::testing::Values(RepairCase{"Ascii", "plain text", "plain text"},
        RepairCase{"MultiByte", "Zo\xC3\xAB \xE2\x98\x83 \xF0\x9D\x84\x9E", "Zo\xC3\xAB \xE2\x98\x83 \xF0\x9D\x84\x9E"},
        RepairCase{"Empty", "", ""},
        RepairCase{"NulIsValid", std::string("a\0b", 3), std::string("a\0b", 3)},
        RepairCase{"LoneContinuation", "a\x80z", "a" + replacement + "z"},
        RepairCase{"OverlongTwoBytes", "\xC0\x80", replacement + replacement},
        RepairCase{"Surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        RepairCase{"TruncatedAtTheEnd", "ok\xE2\x82", "ok" + replacement},
        RepairCase{"TruncatedBeforeAscii", "\xF0\x9D\x84z", replacement + "z"},
        RepairCase{"AboveTheLastScalar", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        RepairCase{"Latin1", "caf\xE9!", "caf" + replacement + "!"}),
    [](const ::testing::TestParamInfo<RepairCase>& row) { return std::string(row.param.name); });

} // namespace
