#include "VornTrevani/Platform/CrashReporting.h"
#include "VornTrevani/Platform/PerformanceTracker.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct ScrubCase {
    const char* name;
    const char* message;
    const char* expected;
};

void PrintTo(const ScrubCase& c, std::ostream* out)
{
    *out << c.name;
}

class CrashReportScrubbing : public ::testing::TestWithParam<ScrubCase> { };

} // namespace

TEST_P(CrashReportScrubbing, TakesOutPathsConnectionStringsAndCredentials)
{
    EXPECT_EQ(scrubbedForCrashReport(QString::fromUtf8(GetParam().message)).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashReportScrubbing,
    ::testing::Values(ScrubCase{"plain", "Could not fetch schema", "Could not fetch schema"},
        ScrubCase{"absolutePath", "No such file: /home/ana/data/sales.csv", "No such file: <path>"},
        ScrubCase{"quotedPath", "IO Error: 'file /tmp/x/y.parquet' failed", "IO Error: 'file <path>' failed"},
        ScrubCase{"fileUrl", "at file:///home/ana/a.csv", "at <path>"},
        ScrubCase{"connectionString", "connect to postgresql://ana:s3cret@db.example.com:5432/sales failed",
            "connect to postgresql://<redacted>@db.example.com:5432/sales failed"},
        ScrubCase{"keyValues", "host=db user=ana password=s3cret sslmode=require",
            "host=db user=ana password=<redacted> sslmode=require"},
        ScrubCase{"tokens", "token: abc.def; api_key=\"xyz\"", "token: <redacted>; api_key=<redacted>"},
        ScrubCase{"webAddress", "see https://example.com/docs/errors", "see https://example.com/docs/errors"}),
    [](const ::testing::TestParamInfo<ScrubCase>& param) { return std::string(param.param.name); });

TEST(PerformanceTracker, TheIntervalNamesAreTheEighteenPointsInOrder)
{
    const char* expected[] = {"computeFrame", "computeSchema", "computePreview", "computeShape", "computeDistributions",
        "computeDistributionCharts", "createDistributionReader", "updateDistributionReader",
        "onchangeDistributionReader", "getValueCounts", "getBinnedDistribution", "getTimeDistribution", "deleteColumn",
        "renameColumn", "reorderColumns", "lightningFilterGenerate", "lightningFilterLLMCall",
        "lightningFilterToolCall"};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(signpostName(PointOfInterest(i)), expected[i]);
}

TEST(PerformanceTracker, AnIntervalEndsOnceWithItsOwnNameAndId)
{
    std::vector<std::tuple<bool, PointOfInterest, PerformanceTracker::SignpostId>> events;
    PerformanceTracker::setRecorder([&](bool begin, PointOfInterest point, PerformanceTracker::SignpostId id) {
        events.emplace_back(begin, point, id);
    });
    {
        SignpostInterval interval(PointOfInterest::computeSchema);
        interval.end();
    }
    PerformanceTracker::setRecorder({});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::get<0>(events[0]));
    EXPECT_FALSE(std::get<0>(events[1]));
    EXPECT_EQ(std::get<1>(events[1]), PointOfInterest::computeSchema);
    EXPECT_EQ(std::get<2>(events[0]), std::get<2>(events[1]));
}
