// A zoned timestamp reads alike in every view: the instant in the user's
// zone (here Asia/Tokyo) with the zone's offset, as the engine writes it.

#include "Preview/ValueInEveryView.h"

#include "VornCore/Values/HighPrecisionDate.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct ZonedCase {
    const char* name;
    const char* sql; // one value
    const char* text;
    std::optional<int64_t> micros; // the instant, for a zoned timestamp itself
};

void PrintTo(const ZonedCase& c, std::ostream* out) { *out << c.name; }

class ZonedTimestamps : public ::testing::TestWithParam<ZonedCase> {
protected:
    vorn::testing::ValueInEveryView views;
};

} // namespace

TEST_P(ZonedTimestamps, EveryViewShowsTheInstantInTheUsersZoneWithItsOffset)
{
    const ZonedCase& c = GetParam();
    const std::string query = std::string("SELECT ") + c.sql + " AS v";
    EXPECT_EQ(views.gridText(query), c.text) << "the grid";
    EXPECT_EQ(views.previewText(query), c.text) << "the preview";
    EXPECT_EQ(views.exportedText(query), c.text) << "the export";
    // The distributions' value lists hold the instant, shown in the user's zone.
    if (c.micros)
        EXPECT_EQ(HighPrecisionDate(DatePrecision::microseconds, *c.micros).zonedDisplayText(), c.text) << "a value list";
}

INSTANTIATE_TEST_SUITE_P(Instants, ZonedTimestamps,
    ::testing::Values(
        ZonedCase{"Now", "TIMESTAMPTZ '2024-03-01 04:55:03+00'", "2024-03-01 13:55:03+09", 1709268903000000},
        ZonedCase{"Fraction", "TIMESTAMPTZ '2024-03-01 04:55:03.25+00'", "2024-03-01 13:55:03.25+09", 1709268903250000},
        ZonedCase{"BeforeTheEpoch", "TIMESTAMPTZ '1969-12-31 23:59:59.999999+00'", "1970-01-01 08:59:59.999999+09", -1},
        // Japan kept summer time from 1948 to 1951.
        ZonedCase{"SummerTime", "TIMESTAMPTZ '1949-06-01 00:00:00+00'", "1949-06-01 10:00:00+10", -649641600000000},
        // Before 1888 Tokyo kept its mean solar time: the offset in whole minutes.
        ZonedCase{"LocalMeanTime", "TIMESTAMPTZ '1880-01-01 00:00:00+00'", "1880-01-01 09:18:59+09:18", -2840140800000000},
        ZonedCase{"Infinity", "'infinity'::TIMESTAMPTZ", "infinity", std::nullopt},
        ZonedCase{"InAList", "[TIMESTAMPTZ '2024-03-01 04:55:03+00', NULL]", "['2024-03-01 13:55:03+09', NULL]",
            std::nullopt},
        ZonedCase{"InAStruct", "{'at': TIMESTAMPTZ '2024-03-01 04:55:03+00'}", "{'at': '2024-03-01 13:55:03+09'}",
            std::nullopt},
        // Timestamps without a zone show as they are stored.
        ZonedCase{"WithoutAZone", "TIMESTAMP '2024-03-01 04:55:03'", "2024-03-01 04:55:03", std::nullopt}),
    [](const ::testing::TestParamInfo<ZonedCase>& param) { return std::string(param.param.name); });
