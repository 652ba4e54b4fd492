// Each chart body's whole specification, expanded, against a stored JSON
// text: any change in what the chart page receives shows as a diff. Run
// with VORN_UPDATE_GOLDEN=1 to rewrite the files after a deliberate change
// (and read the diff before committing it).

#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartSpec.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartSpec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn {
namespace {

std::filesystem::path goldenPath(const std::string& name)
{
    // The build may name sources relative to its own folder, so __FILE__
    // does not find them from where the tests run.
    return std::filesystem::path(VORN_DISTRIBUTION_GOLDEN) / (name + ".json");
}

void expectGolden(const std::string& name, const chart::Chart& chart)
{
    const std::string json = chart.jsonString();
    const auto path = goldenPath(name);
    if (std::getenv("VORN_UPDATE_GOLDEN")) {
        std::ofstream(path) << json << '\n';
        return;
    }
    std::ifstream file(path);
    ASSERT_TRUE(file) << path << " is missing";
    std::stringstream stored;
    stored << file.rdbuf();
    std::string expected = stored.str();
    if (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    EXPECT_EQ(json, expected) << name;
}

TEST(ChartSpecGolden, Histogram)
{
    BinnedDistributionChartModel model(CastableType::Double());
    model.update(test::chartData(test::binnedColumn({{0, 0, 10, 4}, {1, 20, 30, 6}}, 3, 0, 30)), {});
    model.setChartSize({110, 60});
    model.setGuidelineShown(DistributionChartGuidelineType::median, true);
    model.setHoveredOption(DistributionChartInfo::stddev);
    expectGolden("histogram", binnedDistributionChartSpec(model, {true, false, {}}));
}

TEST(ChartSpecGolden, TimeHistogram)
{
    TimeDistributionChartModel model(CastableType::Date(), [] { return Date {0}; });
    model.update(std::make_shared<const DistributionChartData>(test::timeColumn({10, 20, std::nullopt}, {2, 5, 1})), {});
    model.setChartSize({100, 40});
    model.setHoveredOption(DistributionChartTimeInfo::min);
    expectGolden("time-histogram", timeDistributionChartSpec(model, true, false).chart);
}

TEST(ChartSpecGolden, ValueCounts)
{
    StringDistributionChartModel model("city");
    auto data = std::make_shared<StringDistributionChartData>();
    data->values = {{"Oslo", 5}, {"Rome", 2}};
    data->nullsCount = 1;
    model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const StringDistributionChartData>(data)), {});
    expectGolden("value-counts", stringDistributionChartSpec(model, true, false).chart);
}

TEST(ChartSpecGolden, Boolean)
{
    BooleanDistributionChartModel model("paid");
    auto data = std::make_shared<BooleanDistributionChartData>();
    data->trueCount = 7;
    data->falseCount = 2;
    data->nullsCount = 4;
    model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const BooleanDistributionChartData>(data)), {});
    model.setMenuTarget(BooleanDistributionChartHoveredValueType::True);
    expectGolden("boolean", booleanDistributionChartSpec(model, true, false).chart);
}

} // namespace
} // namespace vorn
