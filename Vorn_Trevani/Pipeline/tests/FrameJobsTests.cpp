// The smaller jobs of a frame against the engine: custom-column pages and
// the filtered preview.

#include "PipelineTestSupport.h"

#include <VornCore/Filters/FilterRule.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

std::shared_ptr<DataFrame> settledFrame(PipelineDocument& fixture, int rows)
{
    auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(rows)));
    EXPECT_TRUE(settleFrame(fixture, *frame));
    return frame;
}

FilterRule rule(const std::string& column, ComparisonOperator op, int64_t value)
{
    return FilterRule{column, op, {AnyDatabaseValue(value)}};
}

// The text of a number or text cell.
std::string cellText(const AnyMaterializedColumn& column, int64_t row)
{
    const auto cell = column[row];
    if (!cell)
        return "null";
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_arithmetic_v<T>)
                return std::to_string(value);
            else
                return "?";
        },
        *cell);
}

struct PageCase {
    const char* name;
    int32_t recordLimit;
    int64_t page;
    int64_t expectedRows;
    int64_t expectedFirstValue; // id * 2 of the page's first row, or -1
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.name;
}

class CustomColumnPaging : public ::testing::TestWithParam<PageCase> { };

} // namespace

TEST_P(CustomColumnPaging, APageCoversItsRowsUpToTheRowLimit)
{
    const PageCase& c = GetParam();
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 25000);
    frame->recordLimit = c.recordLimit;
    frame->customColumnIndex = 5;
    frame->customColumnName = "double";
    frame->customColumnPage = c.page;
    frame->setCustomColumnExpression("id * 2"); // asks for the current page
    ASSERT_TRUE(processEventsUntil([&] { return frame->customColumnResults.count(c.page) > 0; }, 20000));
    const auto& column = frame->customColumnResults.at(c.page);
    EXPECT_EQ(column->count(), c.expectedRows);
    if (c.expectedFirstValue >= 0) {
        EXPECT_EQ(cellText(*column, 0), std::to_string(c.expectedFirstValue));
    }
    EXPECT_TRUE(frame->customColumnOutcome && frame->customColumnOutcome->isValid);
    EXPECT_FALSE(frame->customColumnError);
    EXPECT_TRUE(frame->customColumnPagesInProgress.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomColumnPaging,
    ::testing::Values(PageCase{"first", 50000, 0, 10000, 2}, PageCase{"second", 50000, 1, 10000, 20002},
        PageCase{"clippedByTheData", 50000, 2, 5000, 40002}, PageCase{"clippedByTheLimit", 15000, 1, 5000, 20002},
        PageCase{"pastTheLimit", 15000, 2, 0, -1}),
    [](const ::testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

TEST(CustomColumn, AnInvalidExpressionStoresItsOutcomeWithoutAnEngineCallAndAPageIsFetchedOnce)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 100);
    frame->customColumnIndex = 5;
    frame->customColumnName = "broken";
    fixture.environment.notifications.clear();
    frame->setCustomColumnExpression("id +* ");
    ASSERT_TRUE(processEventsUntil([&] { return frame->customColumnOutcome.has_value(); }));
    EXPECT_FALSE(frame->customColumnOutcome->isValid);
    EXPECT_TRUE(frame->customColumnOutcome->errorMessage);
    EXPECT_TRUE(frame->customColumnResults.empty());
    EXPECT_FALSE(frame->customColumnError);

    frame->setCustomColumnExpression("name || '!'");
    ASSERT_TRUE(processEventsUntil([&] { return frame->customColumnResults.count(0) > 0; }));
    const auto page = frame->customColumnResults.at(0);
    fixture.controller(*frame)->loadCustomColumnPage(0, DataFrame::customColumnPreviewPageSize);
    drainEvents();
    EXPECT_EQ(frame->customColumnResults.at(0), page) << "a page received is not fetched again";
    EXPECT_EQ(cellText(*frame->customColumnResults.at(0), 0), "name1!");
}

TEST(FilteredPreview, TheNewestFilterWinsAndTheLoadingFlagEnds)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 300);
    const auto controller = fixture.controller(*frame);
    controller->setShowFilters(true);
    fixture.environment.notifications.clear();

    frame->setFilters({rule("id", ComparisonOperator::LESS_THAN, 100)});
    frame->setFilters({rule("id", ComparisonOperator::LESS_THAN, 11)});
    ASSERT_TRUE(processEventsUntil([&] { return frame->previewType() == PreviewType::Filters && !frame->isLoadingPreview; }, 20000));
    drainEvents();
    processEventsFor(200);
    ASSERT_TRUE(frame->shape);
    EXPECT_EQ(frame->shape->nRows, 10u);
    ASSERT_TRUE(frame->preview);
    EXPECT_EQ(frame->arrowPreview, nullptr);
    ASSERT_TRUE(frame->originalArrowPreview) << "the frame's own preview is kept";
    EXPECT_EQ(frame->originalShape->nRows, 300u);
    for (const auto& notification : fixture.environment.posted(FrameControllerNotifications::dataFramePreviewDidUpdate())) {
        const auto shape = notification.userInfo.value(QStringLiteral("shape")).value<FrameShape>();
        EXPECT_EQ(shape.nRows, 10u) << "a stale filter result never reached the frame";
    }
    EXPECT_FALSE(frame->isLoadingPreview);
}

TEST(FilteredPreview, AFailingFilterBecomesTheFramesFilterErrorAndAClosedPanelDoesNothing)
{
    PipelineDocument fixture;
    const auto frame = settledFrame(fixture, 30);
    const auto controller = fixture.controller(*frame);
    frame->setFilters({rule("no such column", ComparisonOperator::EQUALS, 1)});
    drainEvents();
    EXPECT_EQ(frame->previewType(), PreviewType::DataFrame) << "the panel is closed";

    controller->setShowFilters(true);
    controller->computeFilteredPreview();
    ASSERT_TRUE(processEventsUntil([&] { return !fixture.advisories().advisories().empty(); }, 20000));
    EXPECT_EQ(fixture.advisories().advisories().front().type(), AdvisoryType::errorFilter);
    ASSERT_TRUE(processEventsUntil([&] { return !frame->isLoadingPreview; }));
    EXPECT_EQ(frame->previewType(), PreviewType::DataFrame) << "the previous preview stays";
}
