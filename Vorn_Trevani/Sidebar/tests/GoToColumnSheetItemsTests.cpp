// What the Go to Column sheet lists and finds: every column of every frame
// in the document's order, and the names that contain the typed text in any
// letter case, the first one left selected after each keystroke.

#include "OutlineTestSupport.h"

#include "VornTrevani/Sidebar/GoToColumnSheetItems.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

QStringList names(const std::vector<ColumnListItem>& items)
{
    QStringList out;
    for (const ColumnListItem& item : items)
        out.append(item.frameName + QLatin1Char('.') + item.name);
    return out;
}

TEST(GoToColumnSheetItems, EveryColumnOfEveryFrameInTheDocumentsOrder)
{
    OutlineFixture fixture;
    giveSchema(*fixture.frame("orders"), {"id", "Amount"});
    fixture.frame("pending"); // no schema yet: no rows
    giveSchema(*fixture.frame("refunds"), {"id", "reason"});
    const std::vector<ColumnListItem> items = columnListItems(*fixture.document);
    EXPECT_EQ(names(items), (QStringList{"orders.id", "orders.Amount", "refunds.id", "refunds.reason"}));
    EXPECT_NE(items[0].id, items[2].id);
    EXPECT_NE(items[0], items[2]) << "same-named columns are two rows";
    EXPECT_EQ(items[2].frameId, fixture.byName["refunds"]->id());
    EXPECT_NE(columnListItems(*fixture.document)[0].id, items[0].id) << "every list has ids of its own";
}

TEST(GoToColumnSheetItems, TheFilterKeepsNamesContainingTheTextInAnyCase)
{
    OutlineFixture fixture;
    giveSchema(*fixture.frame("amounts"), {"Amount", "name", "discount_amount"});
    GoToColumnSheetModel model(columnListItems(*fixture.document));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 3) << "all for an empty text";
    EXPECT_EQ(model.selectedRow(), 0);
    model.setSelectedRow(2);
    model.setSearchText(QStringLiteral("AMOUNT"));
    EXPECT_EQ(names(model.filteredResults()), (QStringList{"amounts.Amount", "amounts.discount_amount"}))
        << "frame names are not searched";
    EXPECT_EQ(model.selectedRow(), 0) << "the first row left, whatever was selected";
    EXPECT_EQ(model.index(1).data().toString(), "discount_amount");
    EXPECT_EQ(model.index(1).data(GoToColumnSheetModel::FrameNameRole).toString(), "amounts");
    model.setSearchText(QStringLiteral("amounts"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.selectedValue());
    model.setSelectedRow(5);
    EXPECT_FALSE(model.selectedRow()) << "no row outside the list";
}

} // namespace
} // namespace vorn
