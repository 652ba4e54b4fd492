// The table of format cases the chart page's formatter also runs: the
// native formatter must write every case alike (dates in UTC, where the
// page draws calendar dates).

#include <ChartSpec/Values/TickFormat.h>

#include "ChartSpec/Codec/JsonCodec.h"
#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <fstream>
#include <memory>

namespace {

TEST(SharedFormatCases, TheNativeFormatterWritesEveryCaseAsThePageDoes)
{
    std::ifstream file(VORN_FORMAT_CASES);
    ASSERT_TRUE(file) << VORN_FORMAT_CASES;
    const auto cases = vorn::chart::Json::parse(file);
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    for (const auto& c : cases) {
        const auto format = vorn::chart::decodeValue<vorn::chart::TickFormat>(c.at("format"));
        EXPECT_EQ(format.format(c.at("value").get<double>(), "en_US"), c.at("text").get<std::string>()) << c.dump();
    }
    icu::TimeZone::setDefault(*saved);
}

} // namespace
