// The settings kept with a chart: stored changes mark the document edited,
// the same settings again do not, and an unreadable stored value is none.

#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

TEST(ChartExportSettingsStore, AChangeMarksTheDocumentEditedAndTheSameSettingsDoNot)
{
    RecordingEnvironment environment;
    Document document{environment.services(), {{DataChart::itemKind()}}};
    std::shared_ptr<DataChart> chart = DataChart::make(&document, "Revenue");
    document.setItems({chart});
    // Clears whatever inserting the chart did to the edited state, so the isEdited check below
    // answers for the settings update alone.
    document.updateChangeCount(Document::ChangeKind::cleared);
    EXPECT_FALSE(chart->chartExportSettings());

    ChartExportSettings settings;
    settings.format = ChartExportFormat::tiff;
    chart->updateChartExportSettings(settings);
    EXPECT_TRUE(document.isEdited());
    EXPECT_EQ(chart->chartExportSettings(), settings);
    EXPECT_EQ(chart->toJson()["chartExportSettings"]["format"], "tiff");

    document.updateChangeCount(Document::ChangeKind::cleared);
    // The state is cleared again first, so an edit seen after this call could come only from
    // storing a value equal to the one already held.
    chart->updateChartExportSettings(settings);
    EXPECT_FALSE(document.isEdited()) << "equal settings change nothing";

    // The width is text where the settings need a number. The chart still loads, reports no
    // settings, and gives the stored text back from toJson, so opening and saving a document does
    // not lose a value this code cannot read.
    auto read = DataChart::fromJson(Json::parse(
        R"({"schemaVersion":3,"id":"7F3C7B9E-2D0A-4C55-9A53-1E1D2B0C4A11","name":"x","chartExportSettings":{"width":"wide"}})"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->chartExportSettings());
    EXPECT_EQ(read->toJson()["chartExportSettings"]["width"], "wide") << "kept as it was";
}

} // namespace
} // namespace vorn
