// The items manager as the features see it: deleting a frame deletes the
// charts built on it and the connections of everything deleted, and an undo
// brings them back.

#include "ItemsManagerTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The features' charts and connections; tabs are the fixture's recording ones.
DocumentFeatures chartsAndConnections()
{
    // The first list names item kinds and the second document managers. Charts and connections
    // have to be registered here, since the tests below insert charts and reach the connections
    // through the document.
    return {{DataChart::itemKind()}, {CanvasConnections::managerType()}};
}

// Hands the features above to the fixture, whose document, manager(), names(), tabs and changes
// the tests then use.
class ItemsManagerTest : public ItemsManagerFixture {
protected:
    ItemsManagerTest()
        : ItemsManagerFixture(chartsAndConnections())
    {
    }
    // The frame's id, passed as the third argument, is what ties the chart to its data. The chart
    // is not inserted here; a test that wants it among the document's items passes it to
    // insertItem. Two charts on one frame get the same name, so names() can hold it twice.
    DataChartPtr chartOn(const DocumentItemPtr& frame)
    {
        return DataChart::make(document.get(), "Chart of " + frame->name(), frame->id());
    }
};

} // namespace

TEST_F(ItemsManagerTest, DeletingAFrameTakesItsChartsConnectionsAndTabsAndUndoBringsThemBack)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto orders = frame("orders");
    auto other = frame("other");
    auto chart1 = chartOn(orders);
    auto chart2 = chartOn(orders);
    auto unrelated = chartOn(other);
    manager().insertItem({orders, other, chart1, chart2, unrelated}, false);
    const CanvasConnection c1{Uuid::random(), orders->id(), chart1->id(), CanvasConnection::Mode::read, std::nullopt};
    const CanvasConnection c2{Uuid::random(), other->id(), unrelated->id(), CanvasConnection::Mode::readWrite, std::nullopt};
    canvasConnections(*document)->setConnections({c1, c2});
    // Makes the frame's controller now, so that the check after the deletion has one to miss.
    document->frameController(*orders);
    // Empties the undo stack after the setup, so the single undo below can meet nothing but the
    // deletion.
    document->undoManager().removeAllActions();

    // True deletes for good, false hides. Just the frame is given; its two charts follow through
    // their link to it, which takes five items down to two.
    manager().deleteItems({orders}, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "Chart of other"}));
    EXPECT_EQ(canvasConnections(*document)->connections(), std::vector<CanvasConnection>{c2});
    // The frame comes first and its charts follow in the order they were inserted; the change
    // reported below carries the same order.
    EXPECT_EQ(tabs.closed, (std::vector<Uuid>{orders->id(), chart1->id(), chart2->id()}));
    EXPECT_FALSE(document->existingFrameController(orders->id()));
    EXPECT_FALSE(canvas.elements.count(orders->id()));
    EXPECT_EQ(document->selectionManager().selection, SelectionData(CanvasItemsSelection{}));
    EXPECT_EQ(changes.back(), DocumentItemChange::itemsRemoved({orders->id(), chart1->id(), chart2->id()}));

    document->undoManager().undo();
    // Restored items go to the end and do not return to their old places: orders was inserted
    // first and now stands third.
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "Chart of other", "orders", "Chart of orders", "Chart of orders"}));
    // The restored connection is appended in the same way, so c1 comes back behind c2.
    EXPECT_EQ(canvasConnections(*document)->connections(), (std::vector<CanvasConnection>{c2, c1}));
    EXPECT_TRUE(document->existingFrameController(orders->id()));
    EXPECT_TRUE(canvas.elements.count(chart2->id()));

    document->undoManager().redo();
    EXPECT_EQ(document->items().size(), 2u);
    EXPECT_EQ(canvasConnections(*document)->connections(), std::vector<CanvasConnection>{c2});
}

TEST_F(ItemsManagerTest, HidingKeepsTheItemAndRedoHidesAgain)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto orders = frame("orders");
    auto chart = chartOn(orders);
    manager().insertItem({orders, chart}, false);
    const CanvasConnection connection{Uuid::random(), orders->id(), chart->id(), CanvasConnection::Mode::read, std::nullopt};
    canvasConnections(*document)->setConnections({connection});
    // Selects the frame so that hiding has a selection to clear.
    document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select({orders->id()}); });

    manager().deleteItems({orders}, false);
    EXPECT_EQ(document->items().size(), 2u);
    EXPECT_TRUE(orders->isHidden());
    EXPECT_FALSE(chart->isHidden()) << "hiding takes no linked charts";
    EXPECT_EQ(canvasConnections(*document)->connections().size(), 1u);
    // Unlike a deletion, hiding keeps the frame's controller; what goes is its canvas element, its
    // tab and its selection.
    EXPECT_TRUE(document->existingFrameController(orders->id()));
    EXPECT_FALSE(canvas.elements.count(orders->id()));
    EXPECT_EQ(tabs.closed, std::vector<Uuid>{orders->id()});
    EXPECT_TRUE(document->selectionManager().selectedItemIds().empty());

    document->undoManager().undo();
    EXPECT_FALSE(orders->isHidden());
    EXPECT_TRUE(canvas.elements.count(orders->id()));
    document->undoManager().redo();
    EXPECT_EQ(document->items().size(), 2u) << "a redone hide must not delete the frame and its chart";
    EXPECT_TRUE(orders->isHidden());
    EXPECT_EQ(canvasConnections(*document)->connections().size(), 1u);
}

// The charts are added when a frame is among the given items. A folder alone comes back unchanged,
// a frame with its chart already chosen gains no duplicate, and a frame alone gains its chart.
TEST_F(ItemsManagerTest, LinkedChartsNeedAFrameAmongTheItems)
{
    auto orders = frame("orders");
    auto chart = chartOn(orders);
    auto folder = DataFolder::make(document.get(), "F");
    const std::vector<DocumentItemPtr> all{orders, chart, folder};
    EXPECT_EQ(DocumentItemsManager::linkedCharts({folder}, all), std::vector<DocumentItemPtr>{folder});
    EXPECT_EQ(DocumentItemsManager::linkedCharts({orders, chart}, all), (std::vector<DocumentItemPtr>{orders, chart}));
    EXPECT_EQ(DocumentItemsManager::linkedCharts({orders}, all), (std::vector<DocumentItemPtr>{orders, chart}));
}

TEST_F(ItemsManagerTest, DeletingFramesAsksOnceAboutTheChartsBuiltOnThemThatWereNotChosen)
{
    auto sales = frame("sales");
    auto costs = frame("costs");
    auto salesChart = DataChart::make(document.get(), "Sales", sales->id());
    auto costsChart = DataChart::make(document.get(), "Costs", costs->id());
    auto secondCostsChart = DataChart::make(document.get(), "Costs", costs->id());
    manager().insertItem({sales, costs, salesChart, costsChart, secondCostsChart}, false);

    // One deletion to ask about, the button to press if an alert comes, and the result
    // confirmDeletingLinkedCharts must give. That result is also true where nothing had to be
    // asked.
    struct Case {
        const char* what;
        std::vector<DocumentItemPtr> deleted;
        const char* answer; // nullptr: no alert expected
        bool goesOn;
    };
    // In the first case the frame's chart is chosen with it, and in the second no frame is
    // deleted, so neither asks. The last two delete the same frames and differ in the answer
    // alone.
    const std::vector<Case> cases{
        {"a frame with the only chart built on it", {sales, salesChart}, nullptr, true},
        {"a chart alone", {costsChart}, nullptr, true},
        {"two frames feeding charts, confirmed", {sales, costs}, "Delete", true},
        {"two frames feeding charts, cancelled", {sales, costs}, "Cancel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Presented alerts add up over the cases, so each case compares with the count before it:
        // the third goes from 0 to 1, the fourth from 1 to 2.
        const qsizetype before = environment.alerts.presented().size();
        if (c.answer)
            environment.alerts.answer(QString::fromUtf8(c.answer));
        EXPECT_EQ(document->confirmDeletingLinkedCharts(c.deleted), c.goesOn);
        // Must stop the test on a mismatch, because back() below needs an alert to be there.
        ASSERT_EQ(environment.alerts.presented().size(), before + (c.answer ? 1 : 0));
        if (c.answer) {
            const Alert& alert = environment.alerts.presented().back();
            EXPECT_EQ(alert.message, QStringLiteral("Delete Linked Charts?"));
            EXPECT_EQ(alert.informativeText, QStringLiteral("Charts built on this data will also be deleted: Costs, Sales"))
                << "two charts of one name are listed once, names in ascending order";
            EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
        }
    }
    EXPECT_EQ(document->items().size(), 5u) << "asking deletes nothing";
}
