// Each sheet's action over the real engine: the frame's rows afterwards are
// those of a hand-written query, and one undo restores the steps.

#include "TransformSheetsTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/TransformSheets/GroupBySheetModel.h"
#include "VornTrevani/TransformSheets/ImputeNullValuesSheetModel.h"
#include "VornTrevani/TransformSheets/MergeValuesSheetModel.h"
#include "VornTrevani/TransformSheets/SortBySheetModel.h"
#include "VornTrevani/TransformSheets/SplitColumnSheetModel.h"

#include <VornCore/Foundation/UndoManager.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::SheetFixture;

// Ids are collected in pipeline order, so comparing two results shows a step added, removed or
// moved. A step edited in place under the same id would compare equal.
std::vector<Uuid> stepIds(const DataFrame& frame)
{
    std::vector<Uuid> ids;
    for (const AnyTransform& step : frame.flowDataFrame()->transforms())
        ids.push_back(step.id());
    return ids;
}

// `before` must be taken ahead of the sheet's action. Exactly one undo is issued, so an action
// that registered two undo entries would leave a step behind and fail here. Reference frames made
// by `expected()` don't get in the way, being inserted without undo.
void expectOneUndoRestores(SheetFixture& fixture, const std::vector<Uuid>& before)
{
    fixture.pipeline.document->undoManager().undo();
    EXPECT_EQ(stepIds(*fixture.frame), before);
}

TEST(TransformSheetResults, SortByTwoLevels)
{
    SheetFixture fixture(test::salesRows());
    const auto before = stepIds(*fixture.frame);
    SortByItem item;
    item.frameId = fixture.frame->id();
    item.columns = {"qty", "id"};
    std::optional<SortBySheetModel> model = loadSortBySheet(*fixture.pipeline.document, item);
    ASSERT_TRUE(model);
    // Levels count from 0, so this reverses "id" and leaves "qty" at the order it was loaded with,
    // which the query below spells out as ascending with NULLs last.
    model->setOrder(1, SortOrder::reverse);
    ASSERT_TRUE(applySortBySheet(*fixture.pipeline.document, item, *model));
    const std::string expected = std::string("SELECT * FROM (") + test::salesRows() + ") ORDER BY qty ASC NULLS LAST, id DESC";
    // Compared without sorting, because the row order is the result. Quantities 3 and 7 come first
    // (ids 1 and 3), then the two NULL quantities by descending id, giving ids 1, 3, 4, 2.
    EXPECT_EQ(fixture.recomputed(), fixture.expected(expected));
    expectOneUndoRestores(fixture, before);
}

TEST(TransformSheetResults, GroupByWithTwoAggregates)
{
    SheetFixture fixture(test::salesRows());
    const auto before = stepIds(*fixture.frame);
    GroupByItem item;
    item.frameId = fixture.frame->id();
    item.columns = {"region"};
    std::optional<GroupBySheetModel> model = loadGroupBySheet(*fixture.pipeline.document, item);
    ASSERT_TRUE(model);
    // Finds a column's entry by name and returns a copy. An unknown name falls back to the first
    // entry, so the item list must not be empty.
    const auto column = [&](const std::string& name) {
        for (const auto& entry : model->items())
            if (entry.schemaItem.name == name)
                return entry;
        return model->items().front();
    };
    model->beginDrag(GroupBySourceType::Items);
    model->dropOnAggregations({column("amount")});
    // Each drop is preceded by its own beginDrag. The same column is dropped again to get a
    // second, separate aggregation of it.
    model->beginDrag(GroupBySourceType::Items);
    model->dropOnAggregations({column("amount")}); // Average, then GeoAverage…
    // The entry is addressed by its id, read after both drops. Index 1 is the second drop, so the
    // first keeps its average and the output order is avg, then sum.
    model->setAggregation(model->selectedAggregations()[1].id, AggregationType::Sum);
    ASSERT_TRUE(applyGroupBySheet(*fixture.pipeline.document, item, *model));
    // GROUP BY promises no row order, so both sides are sorted before comparing. For 'north, east'
    // the amounts 10.5 and 4.0 give an average of 7.25 and a sum of 14.5.
    EXPECT_EQ(test::sorted(fixture.recomputed()),
        test::sorted(fixture.expected(std::string("SELECT region, avg(amount), sum(amount) FROM (") + test::salesRows()
            + ") GROUP BY region")));
    const auto& events = fixture.pipeline.environment.events;
    EXPECT_NE(std::find(events.begin(), events.end(), "Group By Columns"), events.end());
    expectOneUndoRestores(fixture, before);
}

TEST(TransformSheetResults, SplitWithTrimAndItsPreview)
{
    SheetFixture fixture(test::salesRows());
    const auto before = stepIds(*fixture.frame);
    SplitColumnItem item;
    item.frameId = fixture.frame->id();
    item.column = "region";
    SplitColumnSheetModel model(*fixture.pipeline.document, item);
    model.refreshPreview();
    model.setSeparator(";");
    model.setSeparator(","); // each keystroke asks again; only the newest counts
    EXPECT_TRUE(model.isLoading());
    // The preview arrives through the event loop, so events have to be processed before it can be
    // read.
    ASSERT_TRUE(test::processEventsUntil([&] { return !model.isLoading(); }, 20000));
    ASSERT_TRUE(model.preview());
    EXPECT_EQ(model.preview()->columnNames(), (std::vector<std::string> {"region_split_1", "region_split_2"}));
    // Column 1, row 0 is the second part of 'north, east'. Splitting at the comma leaves " east",
    // and trimming removes the space. The test never switches trimming on, so this also pins it as
    // the initial setting.
    EXPECT_EQ(model.preview()->getStringAt(1, 0).second.value_or(""), "east") << "trimmed second part";

    ASSERT_TRUE(model.apply());
    // The new columns take the place of "region", between "id" and "amount". SQL list indexes
    // start at 1, matching the numbers in the column names.
    EXPECT_EQ(fixture.recomputed(),
        fixture.expected(std::string("SELECT id, region, trim(string_split(region, ',')[1]) AS region_split_1, "
                                     "trim(string_split(region, ',')[2]) AS region_split_2, amount, qty FROM (")
            + test::salesRows() + ")"));
    expectOneUndoRestores(fixture, before);
}

TEST(TransformSheetResults, ImputeBindsTheValueOfEachType)
{
    SheetFixture fixture(test::salesRows());
    const auto before = stepIds(*fixture.frame);
    ImputeNullValuesItem item;
    item.dataFrameId = fixture.frame->id();
    item.columnName = "region";
    item.columnType = CastableType::String();
    // The input is built from the item, so the column name and type have to be set first.
    TypedValueInput input = imputeValueInput(item);
    input.setText("it's -- 'unknown'"); // quotes reach the engine as a value, not as text of the query
    ASSERT_TRUE(applyImputeNullValues(*fixture.pipeline.document, item, input));
    EXPECT_EQ(fixture.recomputed(),
        fixture.expected(std::string("SELECT id, coalesce(region, 'it''s -- ''unknown''') AS region, amount, qty FROM (")
            + test::salesRows() + ")"));
    expectOneUndoRestores(fixture, before);

    // The undo above brought back the NULL region, so this second imputation starts from the
    // original steps.
    item.columnName = "amount";
    item.columnType = CastableType(CastableTypeId::Decimal); // what the VALUES list makes of 10.5
    TypedValueInput number = imputeValueInput(item);
    number.setText("0.25");
    ASSERT_TRUE(applyImputeNullValues(*fixture.pipeline.document, item, number));
    // DECIMAL(3, 1) keeps one digit after the point, so 0.25 can't be stored as typed. The cast in
    // the query applies the same rounding to the expected cell.
    EXPECT_EQ(fixture.recomputed(),
        fixture.expected(std::string("SELECT id, region, coalesce(amount, 0.25::DECIMAL(3, 1)) AS amount, qty FROM (")
            + test::salesRows() + ")"))
        << "the value takes the column's own type, as a typed cell edit does";
}

TEST(TransformSheetResults, ImputeTheLargestUnsignedValue)
{
    SheetFixture fixture("SELECT * FROM (VALUES (1::UBIGINT), (NULL::UBIGINT)) t(big)");
    ImputeNullValuesItem item;
    item.dataFrameId = fixture.frame->id();
    item.columnName = "big";
    item.columnType = CastableType(CastableTypeId::UBigInt);
    TypedValueInput input = imputeValueInput(item);
    // This is 2^64 - 1. It doesn't fit a signed 64-bit integer, and a double can't hold it
    // exactly, so a detour through either would change the digits.
    input.setText("18446744073709551615");
    ASSERT_TRUE(canImpute(input));
    ASSERT_TRUE(applyImputeNullValues(*fixture.pipeline.document, item, input));
    EXPECT_EQ(fixture.recomputed(), (test::Rows {{"1"}, {"18446744073709551615"}}));
}

TEST(TransformSheetResults, MergeValuesAndMergeIntoNull)
{
    SheetFixture fixture(test::salesRows());
    const auto before = stepIds(*fixture.frame);
    MergeValuesItem item;
    item.frameId = fixture.frame->id();
    item.columnName = "region";
    item.columnType = CastableType::String();
    // `std::nullopt` stands for NULL among the values to merge, next to an ordinary text value.
    item.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue("north, east"), std::nullopt};
    MergeValuesSheetModel model(item);
    model.setText("NULL");
    ASSERT_TRUE(model.apply(*fixture.pipeline.document)) << "typed NULL is the text NULL";
    // NULL needs its own IS NULL test, since `=` never matches it. Rows 1, 3 and 4 are merged, and
    // 'south,west' stays.
    EXPECT_EQ(fixture.recomputed(),
        fixture.expected(std::string("SELECT id, CASE WHEN region = 'north, east' OR region IS NULL THEN 'NULL' ELSE region END "
                                     "AS region, amount, qty FROM (")
            + test::salesRows() + ")"));
    expectOneUndoRestores(fixture, before);

    MergeValuesSheetModel toNull(item);
    // Rows follow the order of `item.values`, so index 1 is the `std::nullopt` entry.
    toNull.selectRow(1); // the "NULL" row
    ASSERT_TRUE(toNull.mergesIntoNull());
    ASSERT_TRUE(toNull.apply(*fixture.pipeline.document));
    // Only 'north, east' needs a branch here, because a NULL region is already the target value.
    EXPECT_EQ(fixture.recomputed(),
        fixture.expected(std::string("SELECT id, CASE WHEN region = 'north, east' THEN NULL ELSE region END AS region, amount, qty FROM (")
            + test::salesRows() + ")"));
}

TEST(TransformSheetResults, MergeARangeOfNumbers)
{
    SheetFixture fixture(test::salesRows());
    MergeValuesItem item;
    item.frameId = fixture.frame->id();
    item.columnName = "qty";
    item.columnType = CastableType(CastableTypeId::Integer);
    item.valueRange = ValueRange(AnyDatabaseValue(int32_t(3)), AnyDatabaseValue(int32_t(7)));
    MergeValuesSheetModel model(item);
    EXPECT_EQ(model.text(), "3") << "starts from the range's start";
    model.setText("5");
    ASSERT_TRUE(model.apply(*fixture.pipeline.document));
    // Both ends of the range belong to it, so 3 and 7 each become 5. A NULL quantity fails
    // BETWEEN, falls to ELSE and stays NULL.
    EXPECT_EQ(fixture.recomputed(),
        fixture.expected(std::string("SELECT id, region, amount, CASE WHEN qty BETWEEN 3 AND 7 THEN 5 ELSE qty END AS qty FROM (")
            + test::salesRows() + ")"));
}

TEST(TransformSheetResults, SheetsOfAFrameDeletedMeanwhileChangeNothing)
{
    SheetFixture fixture(test::salesRows());
    // The id is copied before the deletion, and the requests below refer to the frame by it alone.
    const Uuid id = fixture.frame->id();
    fixture.pipeline.document->itemsManager()->deleteItems({fixture.frame}, true);
    Document& document = *fixture.pipeline.document;
    SortByItem sort;
    sort.frameId = id;
    EXPECT_FALSE(loadSortBySheet(document, sort));
    // Loading gives no model for a missing frame, so one is built by hand to reach the check
    // inside the apply call itself.
    SortBySheetModel levels({"id"}, {"id"});
    EXPECT_FALSE(applySortBySheet(document, sort, levels));
    MergeValuesItem merge;
    merge.frameId = id;
    merge.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue("a")};
    EXPECT_FALSE(MergeValuesSheetModel(merge).apply(document));
    SplitColumnItem split;
    split.frameId = id;
    split.column = "region";
    SplitColumnSheetModel model(document, split);
    model.refreshPreview();
    // Checked without processing events: with the frame gone, the refresh must not leave the model
    // waiting for a result.
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.preview());
    EXPECT_FALSE(model.apply());
    const auto& events = fixture.pipeline.environment.events;
    EXPECT_NE(std::find(events.begin(), events.end(), "Split Columns"), events.end()) << "the event is reported all the same";
}

} // namespace
} // namespace vorn
