// Duplicating and deleting a selection of frames and charts from the
// document's commands: what is copied, where the copies go, one Undo each.

#include "DocumentTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <VornCore/Foundation/UndoManager.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Duplicating and deleting run against one document that holds a frame, a chart with a canvas link
// and a chart without one. The members are built in order: the environment supplies the document's
// services, the document is handed to each item, and both charts take the frame's id, so
// reordering them would break the set-up. The tests pass item ids to the document's commands, then
// compare the items, the recorded event names and the effect of a single undo.
struct SelectionDocument {
    RecordingEnvironment environment;
    Document document{environment.services(), {{DataChart::itemKind()}}};
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("Sales"), QRectF(10, 20, 400, 200));
    std::shared_ptr<DataChart> placed = DataChart::make(&document, "Revenue", sales->id());
    std::shared_ptr<DataChart> offCanvas = DataChart::make(&document, "Draft", sales->id());

    SelectionDocument()
    {
        // This link is what separates the two charts: offCanvas gets none, and the duplicate
        // command passes over it.
        placed->setCanvasLink(CanvasChartLink {Uuid::random(), QRectF(600, 0, 300, 200), 3});
        document.setItems({sales, placed, offCanvas});
    }
    // Item order is kept, so a chart added after the others comes back last.
    std::vector<std::shared_ptr<DataChart>> charts() const
    {
        std::vector<std::shared_ptr<DataChart>> out;
        for (const auto& item : document.items())
            if (auto chart = std::dynamic_pointer_cast<DataChart>(item))
                out.push_back(chart);
        return out;
    }
};

} // namespace

TEST(DuplicateItems, AFrameAndAPlacedChartAreCopiedBesideTheirOriginalsAndOneUndoRemovesBoth)
{
    SelectionDocument fixture;
    // Three ids go in but one copy comes back: the result lists frames, and the chart's copy has
    // to be looked up among the document's items.
    const auto copies = fixture.document.duplicateItems({fixture.sales->id(), fixture.placed->id(), fixture.offCanvas->id()}, false);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0]->id(), fixture.sales->id());
    EXPECT_NE(copies[0]->name(), "Sales") << "named by the items manager's uniqueness rule";

    const auto charts = fixture.charts();
    ASSERT_EQ(charts.size(), 3u) << "the chart that is not on the canvas is not copied";
    const auto& copy = charts.back();
    EXPECT_NE(copy->id(), fixture.placed->id());
    EXPECT_NE(copy->name(), "Revenue");
    ASSERT_TRUE(copy->canvasLink());
    EXPECT_NE(copy->canvasLink()->id, fixture.placed->canvasLink()->id) << "its own canvas link";
    // The link starts at (600, 0), so the copy lies at (650, 50) with the size 300 by 200
    // unchanged.
    EXPECT_EQ(copy->rect(), QRectF(650, 50, 300, 200)) << "the link's rectangle moved by (50, 50) without a canvas";
    EXPECT_EQ(copy->datasetFrameId(), fixture.sales->id()) << "it reads the same frame";
    EXPECT_GT(copy->zOrder(), copies[0]->zOrder()) << "charts stack above the copied frames";
    EXPECT_EQ(fixture.environment.events, std::vector<QString> {QStringLiteral("Duplicate Frame")});

    fixture.document.undoManager().undo();
    // Three originals and two copies make five items; one undo must bring that back to three.
    EXPECT_EQ(fixture.document.items().size(), 3u) << "one Undo removes every copy";
}

TEST(DuplicateItems, OnlyAChartOnTheCanvasIsStillADuplicate)
{
    SelectionDocument fixture;
    EXPECT_TRUE(fixture.document.duplicateItems({fixture.offCanvas->id()}, false).empty());
    EXPECT_EQ(fixture.document.items().size(), 3u);
    EXPECT_TRUE(fixture.environment.events.empty()) << "nothing copied, nothing recorded";

    // An empty answer does not mean that nothing was copied: the chart count still rises from two
    // to three.
    EXPECT_TRUE(fixture.document.duplicateItems({fixture.placed->id()}, false).empty()) << "answers frames only";
    EXPECT_EQ(fixture.charts().size(), 3u);
    // Comparing the whole list also shows that the earlier call, which copied nothing, left no
    // event behind.
    EXPECT_EQ(fixture.environment.events, std::vector<QString> {QStringLiteral("Duplicate Frame")});
}

TEST(DeleteFrames, ASetHoldingAChartAndAFrameDeletesOnlyTheFrame)
{
    SelectionDocument fixture;
    const auto lone = DataFrame::make(&fixture.document, flowFrame("Lone"), QRectF());
    fixture.document.itemsManager()->addItem({lone}, false);
    // The answer is true as soon as one frame was among the ids; the chart's id is passed over and
    // does not make the call fail.
    EXPECT_TRUE(fixture.document.deleteFrames({lone->id(), fixture.placed->id()}));
    EXPECT_EQ(fixture.document.item(lone->id()), nullptr);
    EXPECT_NE(fixture.document.item(fixture.placed->id()), nullptr);
    EXPECT_FALSE(fixture.document.deleteFrames({fixture.placed->id(), Uuid::random()})) << "no frame among them";
    // The refused call just before must not have added an undo step, or this undo would not bring
    // the frame back.
    fixture.document.undoManager().undo();
    EXPECT_NE(fixture.document.item(lone->id()), nullptr);
}
