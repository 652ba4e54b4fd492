// A chart's title follows the chart's name: renamed, a chart whose title
// still reads its name is titled with the new one, in the stored chart and
// back again with the rename's undo; a title someone wrote stays.

#include "DocumentTestSupport.h"

#include "VornTrevani/Charts/ChartTitle.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Items/TextItem.h>
#include <VornCore/Foundation/UndoManager.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Checks that renaming a chart rewrites the title inside its specification only while that title
// still reads the old name. The table cases call chartFollowingRename directly on a chart built by
// titled. The later tests go through a whole document: the items manager renames the chart,
// titleOf reads the title from the stored text parsed again, and the undo manager takes the rename
// back. Both helpers rely on chartTitleItemId, the id that marks a text item as the title.
chart::Chart titled(const std::string& text, const std::string& id = std::string(chartTitleItemId))
{
    chart::Chart chart;
    chart.items.emplace_back(chart::TextItem(id, chart::ItemPosition::absolute(10, 10), text, chart::Font {}));
    return chart;
}

// Returns the text of the first text item that carries the title's id, or nothing when there is
// none, so other text in the chart is never mistaken for the title.
std::optional<std::string> titleOf(const chart::Chart& chart)
{
    for (const chart::ChartItem& item : chart.items)
        if (const auto* text = item.as<chart::TextItem>(); text && text->id() == chartTitleItemId)
            return text->text;
    return std::nullopt;
}

struct TitleCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string title;
    std::string titleId;
    std::string oldName;
    std::string newName;
    std::optional<std::string> renamed; // none: unchanged
};

class ChartTitleFollowsRename : public ::testing::TestWithParam<TitleCase> { };

TEST_P(ChartTitleFollowsRename, OnlyATitleThatReadTheOldName)
{
    const TitleCase& c = GetParam();
    const auto renamed = chartFollowingRename(titled(c.title, c.titleId), c.oldName, c.newName);
    // A rename that changes nothing is reported as an empty result, not as an equal chart. The
    // assertion stops the case here when the two sides disagree.
    ASSERT_EQ(renamed.has_value(), c.renamed.has_value());
    if (renamed) {
        EXPECT_EQ(titleOf(*renamed), c.renamed);
    }
}

// Names are trimmed before they are compared and written: "  Sales Chart\n" still matches the
// title, and " Revenue " is written as "Revenue". A blank name stands for "Title", both as the old
// name and as the new one. In the last case " Sales " trims to the title already there, so there
// is nothing to change.
INSTANTIATE_TEST_SUITE_P(Cases, ChartTitleFollowsRename,
    ::testing::Values(TitleCase {"TheNamesTitle", "Sales Chart", "chart-title", "Sales Chart", "Revenue", "Revenue"},
        TitleCase {"TrimmedAsTheTitleReadsIt", "Sales Chart", "chart-title", "  Sales Chart\n", " Revenue ", "Revenue"},
        TitleCase {"ABlankNameReadsTitle", "Title", "chart-title", "   ", "Revenue", "Revenue"},
        TitleCase {"ToABlankName", "Sales Chart", "chart-title", "Sales Chart", "", "Title"},
        TitleCase {"ATitleSomeoneWroteStays", "Quarterly revenue", "chart-title", "Sales Chart", "Revenue", std::nullopt},
        TitleCase {"AnotherTextItemStays", "Sales Chart", "text-1a2b3c4d", "Sales Chart", "Revenue", std::nullopt},
        TitleCase {"TheSameTitleTextChangesNothing", "Sales", "chart-title", "Sales", " Sales ", std::nullopt}),
    [](const ::testing::TestParamInfo<TitleCase>& param) { return std::string(param.param.name); });

// The chart starts without a specification, so a test that needs a title stores one first. The
// declaration order matters here too: the chart is made with the id of the sales frame.
struct ChartDocument {
    RecordingEnvironment environment;
    Document document {environment.services(), {{DataChart::itemKind()}}};
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("Sales"), QRectF(10, 20, 400, 200));
    DataChartPtr chart = DataChart::make(&document, "Sales Chart", sales->id());

    ChartDocument() { document.setItems({sales, chart}); }
    // Call this only once a specification is stored, since the optional text is dereferenced
    // without a check.
    [[nodiscard]] std::optional<std::string> storedTitle() const
    {
        return titleOf(chart::Chart::fromMigratingJson(*chart->chartSpecJSON()));
    }
    void rename(const std::string& name)
    {
        // A result that tests as false means the rename went through. A failed ASSERT leaves only
        // this helper, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(document.itemsManager()->renameItem(chart->id(), name, &document.undoManager()));
    }
};

} // namespace

TEST(ChartTitle, ARenamedChartIsTitledWithItsNewNameAndUndoGivesTheOldOneBack)
{
    ChartDocument fixture;
    fixture.chart->setChartSpecJSON(titled("Sales Chart").jsonString());
    int redraws = 0;
    // Connected after the specification was stored, so that storing it is not counted; the count
    // is read before the undo and covers the rename alone.
    QObject::connect(fixture.chart.get(), &DataChart::chartChanged, [&] { ++redraws; });
    ASSERT_NO_FATAL_FAILURE(fixture.rename("Revenue by Month"));
    EXPECT_EQ(fixture.chart->name(), "Revenue by Month");
    EXPECT_EQ(fixture.storedTitle(), "Revenue by Month") << "the title inside the chart follows";
    EXPECT_EQ(redraws, 1) << "what shows the stored chart draws it again";
    // One undo has to restore both the name and the title, so the two changes must belong to the
    // same undo step.
    fixture.document.undoManager().undo();
    EXPECT_EQ(fixture.chart->name(), "Sales Chart");
    EXPECT_EQ(fixture.storedTitle(), "Sales Chart") << "the rename's undo takes the title back with it";
}

TEST(ChartTitle, ATitleSomeoneWroteAndAChartWithoutOneAreLeftAsTheyAre)
{
    ChartDocument fixture;
    fixture.chart->setChartSpecJSON(titled("Q3 revenue, all stores").jsonString());
    // Compares the stored text exactly: reading the chart and writing it again in another layout
    // would already fail.
    const std::string written = *fixture.chart->chartSpecJSON();
    ASSERT_NO_FATAL_FAILURE(fixture.rename("Revenue"));
    EXPECT_EQ(*fixture.chart->chartSpecJSON(), written) << "a written title is the user's";

    ChartDocument empty;
    ASSERT_NO_FATAL_FAILURE(empty.rename("Revenue"));
    EXPECT_FALSE(empty.chart->chartSpecJSON()) << "a chart never drawn stays without a specification";

    ChartDocument unreadable;
    // A specification that cannot be parsed must not stop the rename: the name changes and the
    // text stays.
    unreadable.chart->setChartSpecJSON(std::string("{not a chart"));
    ASSERT_NO_FATAL_FAILURE(unreadable.rename("Revenue"));
    EXPECT_EQ(*unreadable.chart->chartSpecJSON(), "{not a chart") << "kept as stored";
    EXPECT_EQ(unreadable.chart->name(), "Revenue");
}
