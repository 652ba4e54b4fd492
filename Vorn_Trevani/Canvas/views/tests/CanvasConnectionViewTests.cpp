// Connections on the canvas as a person makes and works them: the hovered
// card shows its handles, a drag from a frame's handle onto a chart makes
// one read connection (saved), a click on its curve switches the mode, the
// curve's menu switches or removes it, and curves follow their cards.

#include "DocumentTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/ConnectionHandles.h"
#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <QApplication>
#include <QMenu>
#include <QImage>
#include <QMouseEvent>
#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// One document with two frames and a chart, laid out so that distances can be read off: the frame
// fills x 1000 to 1600 and y 1000 to 1500, the other frame lies 200 below it, and the chart starts
// 400 to its right at x 2000. Members are built in the order written and destroyed in reverse,
// which matters because the items take the document's address and the chart takes the frame's id.
struct Connecting {
    RecordingEnvironment environment;
    // Both manager types have to be listed here: the zoom controller and the connections are
    // dereferenced below without a check.
    Document document{environment.services(),
        DocumentFeatures{{DataChart::itemKind()}, {CanvasZoomController::managerType(), CanvasConnections::managerType()}}};
    std::shared_ptr<DataFrame> frame = DataFrame::make(&document, flowFrame("orders"), QRectF(1000, 1000, 600, 500));
    std::shared_ptr<DataFrame> other = DataFrame::make(&document, flowFrame("customers"), QRectF(1000, 1700, 600, 300));
    std::shared_ptr<DataChart> chart = DataChart::make(&document, "Revenue", frame->id());
    std::unique_ptr<CanvasViewController> controller;

    Connecting()
    {
        chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(2000, 1000, 600, 400), 3});
        document.setItems({frame, other, chart});
        // Forgets the edits of the setup itself, so that isEdited later speaks for what the test
        // did.
        document.updateChangeCount(Document::ChangeKind::cleared);
        // Set before the controller is made, so the centre is in place when the view is.
        zoomController(document)->canvasCenter = QPointF(1700, 1400);
        controller = std::make_unique<CanvasViewController>(document);
        view().resize(1600, 1100);
        view().show();
        QApplication::processEvents();
    }
    // The view goes first, while the controller and the document are still there.
    ~Connecting() { delete controller->canvasView(); }

    CanvasView& view() const { return *controller->canvasView(); }
    CanvasConnections& connections() const { return *canvasConnections(document); }
    // Takes canvas coordinates and hands the event straight to the viewport, so it arrives whether
    // or not the point is in sight. The buttons are those still held after the event, which is why
    // a release passes none; the button that changed follows from the type.
    void send(QEvent::Type type, QPointF canvasPoint, Qt::MouseButtons buttons)
    {
        const QPointF local = view().mapFromScene(canvasPoint);
        QMouseEvent event(type, local, view().viewport()->mapToGlobal(local),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view().viewport(), &event);
    }
    // Hovers the card, then drags from its handle on that edge to a point.
    void dragFromHandle(const QRectF& card, CanvasEdge edge, QPointF to)
    {
        // Handles show on the hovered card, so the pointer visits the card before it reaches for
        // the handle.
        send(QEvent::MouseMove, card.center(), Qt::NoButton);
        const QPointF handle = connectionHandleRect(card, edge).center();
        send(QEvent::MouseMove, handle, Qt::NoButton);
        send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
        // A stop half way gives the drag a move between its start and its end, as a hand would.
        send(QEvent::MouseMove, (handle + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

// Goes through the whole gesture once and checks each thing it leaves behind: the connection, the
// edited document, the curve, and the card that must not move. The drags at the end have to leave
// the count at one.
TEST(CanvasConnectionView, AHandleDragFromAFrameOntoAChartMakesOneReadConnection)
{
    Connecting f;
    f.send(QEvent::MouseMove, QPointF(1300, 1200), Qt::NoButton);
    EXPECT_EQ(f.view().elementWithHandles(), std::optional<Uuid>(f.frame->id())) << "the hovered card shows its handles";
    f.send(QEvent::MouseMove, connectionHandleRect(f.frame->rect(), CanvasEdge::trailing).center(), Qt::NoButton);
    EXPECT_EQ(f.view().elementWithHandles(), std::optional<Uuid>(f.frame->id())) << "reaching for a handle keeps them";

    f.dragFromHandle(f.frame->rect(), CanvasEdge::trailing, QPointF(2300, 1200));
    ASSERT_EQ(f.connections().connections().size(), 1u);
    // A copy, so the later checks do not depend on the list staying as it is.
    const CanvasConnection made = f.connections().connections().front();
    EXPECT_EQ(made.dataFrameId, f.frame->id());
    EXPECT_EQ(made.dataChartId, f.chart->id());
    EXPECT_EQ(made.mode, CanvasConnection::Mode::read);
    EXPECT_TRUE(f.document.isEdited()) << "closing asks to save the new connection";
    EXPECT_FALSE(made.dynamicFrameId);
    EXPECT_TRUE(f.document.dynamicFrames().empty()) << "a connection leaves no dynamic frame behind";
    ASSERT_EQ(f.view().connectionItems().size(), 1u);
    const CanvasConnectionItem* curve = f.view().connectionItem(made.id);
    ASSERT_TRUE(curve);
    // The curve ends 5 outside each card: the frame's right edge at 1600 gives 1605, the chart's
    // left edge at 2000 gives 1995.
    EXPECT_NEAR(curve->curve().pointAtPercent(0).x(), 1605, 1) << "leaves the frame on the side facing the chart";
    EXPECT_NEAR(curve->curve().pointAtPercent(1).x(), 1995, 1);
    EXPECT_EQ(f.frame->rect(), QRectF(1000, 1000, 600, 500)) << "the handle drag moved no card";

    // Again, from the chart's side, and from a frame to a frame: refused.
    f.dragFromHandle(f.chart->rect(), CanvasEdge::leading, QPointF(1300, 1200));
    // The drop point lies inside the first frame, so this drag does reach a card, only not one
    // that a frame can connect to.
    f.dragFromHandle(f.other->rect(), CanvasEdge::top, QPointF(1300, 1200));
    EXPECT_EQ(f.connections().connections().size(), 1u);
}

// Connects through the connections manager instead of a drag, so that only the click and the menu
// are at work here. The order matters: the menu's first entry depends on the mode the click has
// set.
TEST(CanvasConnectionView, AClickOnTheCurveSwitchesItsModeAndItsMenuRemovesIt)
{
    Connecting f;
    const auto made = f.connections().connectElements(f.frame->id(), f.chart->id());
    ASSERT_TRUE(made);
    const CanvasConnectionItem* curve = f.view().connectionItem(made->id);
    ASSERT_TRUE(curve);
    // The curve crosses the gap between the cards, x 1600 to 2000, so a press at its middle meets
    // the curve and no card.
    const QPointF middle = curve->curve().pointAtPercent(0.5);
    f.send(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    // Released where it was pressed, with no move between, which makes it a click and not a drag.
    f.send(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    EXPECT_EQ(f.connections().connection(made->id)->mode, CanvasConnection::Mode::readWrite);
    // The stored connection and the curve each have a mode; the click has to reach both.
    EXPECT_EQ(curve->mode(), CanvasConnection::Mode::readWrite);

    // The caller owns the menu that contextMenuAt returns. It is never opened: triggering the
    // action is enough.
    std::unique_ptr<QMenu> menu(f.view().contextMenuAt(f.view().mapFromScene(middle)));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), "Switch to Read Only");
    EXPECT_EQ(menu->actions()[2]->text(), "Remove Connection");
    menu->actions()[2]->trigger();
    EXPECT_TRUE(f.connections().connections().empty());
    EXPECT_TRUE(f.view().connectionItems().empty()) << "its curve goes with it";
}

// Follows one curve through a transfer, a drag of its chart, a deletion and an undo. The same
// curve pointer is used up to the release; after the deletion the items are counted afresh.
TEST(CanvasConnectionView, CurvesFollowTheirCardsAndTheTransferAnimates)
{
    Connecting f;
    const auto made = f.connections().connectElements(f.frame->id(), f.chart->id());
    ASSERT_TRUE(made);
    CanvasConnectionItem* curve = f.view().connectionItem(made->id);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(curve->isTransferring()) << "a new connection shows its first data flowing";
    // Stopped first, so that the next check shows animateConnectionTransfer starting a run and not
    // the first one still going.
    f.controller->stopConnectionTransfer(made->id);
    EXPECT_FALSE(curve->isTransferring());
    f.controller->animateConnectionTransfer(made->id);
    EXPECT_TRUE(curve->isTransferring());
    // qWaitFor keeps the event loop turning, which the animation needs to reach its end, and gives
    // up after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !curve->isTransferring(); }, 5000)) << "it ends by itself after a few runs";

    // Dragging the chart below the frame: the curve now enters from the top.
    f.send(QEvent::MouseButtonPress, QPointF(2300, 1200), Qt::LeftButton);
    // The press held the chart 300 right of and 200 below its corner. Moving on to (1600, 2400)
    // shifts it by -700 and +1200, towards a corner at (1300, 2200), well below the frame's bottom
    // at 1500.
    f.send(QEvent::MouseMove, QPointF(1900, 1800), Qt::LeftButton);
    f.send(QEvent::MouseMove, QPointF(1600, 2400), Qt::LeftButton);
    // Compared with the card as the canvas shows it, since the button is still down. The 5 is the
    // same distance between curve end and card as at the sides.
    EXPECT_NEAR(curve->curve().pointAtPercent(1).y(), f.view().element(f.chart->id())->frame().top() - 5, 1)
        << "follows the card while it is dragged";
    // Ends the drag before the chart is deleted.
    f.send(QEvent::MouseButtonRelease, QPointF(1600, 2400), Qt::NoButton);

    // Deleting the chart takes the connection; the undo brings both back.
    f.document.itemsManager()->deleteItems({f.chart}, true);
    EXPECT_TRUE(f.view().connectionItems().empty());
    // A single undo has to restore the chart together with its connection; the curve coming back
    // shows both.
    f.document.undoManager().undo();
    EXPECT_EQ(f.view().connectionItems().size(), 1u);
}

// A new curve's chevrons pop in from their tips; the frame's pops when the
// curve turns read & write. A filter written back runs the other way, and
// asking the other way starts over in it.
TEST(CanvasConnectionView, ChevronsPopInAndTheTransferRunsTheWayTheDataGoes)
{
    Connecting f;
    const auto made = f.connections().connectElements(f.frame->id(), f.chart->id());
    ASSERT_TRUE(made);
    CanvasConnectionItem* curve = f.view().connectionItem(made->id);
    ASSERT_TRUE(curve);
    // Read before the event loop runs again, while the growth has hardly begun.
    EXPECT_LT(curve->targetChevronScale(), 1) << "the chart's chevron is still growing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return curve->targetChevronScale() == 1; }, 3000)) << "and has grown";
    // A chevron at rest has scale 1 even when the curve does not draw it, so 1 means no animation,
    // not that it can be seen.
    EXPECT_EQ(curve->sourceChevronScale(), 1) << "a read curve shows no frame chevron to pop";
    // Set on the curve itself, not through the connections, to test the drawing side alone.
    curve->setMode(CanvasConnection::Mode::readWrite);
    EXPECT_LT(curve->sourceChevronScale(), 1) << "turned read & write, the frame's chevron pops";
    EXPECT_EQ(curve->targetChevronScale(), 1);

    using Direction = DocumentCanvas::TransferDirection;
    f.controller->animateConnectionTransfer(made->id, Direction::chartToFrame);
    EXPECT_EQ(curve->transferDirection(), std::optional(CanvasConnectionItem::Transfer::chartToFrame));
    // Asked for while the run to the frame is still on: the new direction replaces it at once
    // instead of waiting for its end.
    f.controller->animateConnectionTransfer(made->id, Direction::frameToChart);
    EXPECT_EQ(curve->transferDirection(), std::optional(CanvasConnectionItem::Transfer::frameToChart));
    f.controller->stopConnectionTransfer(made->id);
    EXPECT_EQ(curve->transferDirection(), std::nullopt);
}

// The edges a connection ends on keep their handles shown with nothing
// hovered, following the cards; a drag from one connects as from a hovered
// card's handle.
TEST(CanvasConnectionView, HandlesStayOnConnectedEdgesAndStartConnections)
{
    Connecting f;
    // Far from every card, as they all start at 1000 or beyond, so no handle shown from here on
    // comes from hovering.
    f.send(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton);
    EXPECT_TRUE(f.view().handleBars().isEmpty()) << "nothing hovered, nothing connected";
    const auto made = f.connections().connectElements(f.frame->id(), f.chart->id());
    ASSERT_TRUE(made);
    // The cards lie side by side, so the facing edges are the frame's right and the chart's left.
    // Comparing the whole set also rules out any further edge.
    const std::set<std::pair<Uuid, CanvasEdge>> expected {{f.frame->id(), CanvasEdge::trailing}, {f.chart->id(), CanvasEdge::leading}};
    EXPECT_EQ(f.view().connectedHandles(), expected);
    const QPainterPath bars = f.view().handleBars();
    EXPECT_TRUE(bars.contains(connectionHandleRect(f.frame->rect(), CanvasEdge::trailing).center()));
    EXPECT_TRUE(bars.contains(connectionHandleRect(f.chart->rect(), CanvasEdge::leading).center()));
    EXPECT_FALSE(bars.contains(connectionHandleRect(f.frame->rect(), CanvasEdge::top).center())) << "only connected edges";

    // The chart moved below the frame: its handle goes to its top edge.
    f.chart->setRect(QRectF(1000, 2200, 600, 400));
    // Giving the document its own items again has the canvas take up the new place. The chart is
    // now straight below the frame, 2200 against a bottom of 1500, so the frame's end moves as
    // well, from its right edge to its bottom.
    f.document.setItems(f.document.items());
    QApplication::processEvents();
    EXPECT_TRUE(f.view().connectedHandles().count({f.chart->id(), CanvasEdge::top}));
    EXPECT_TRUE(f.view().connectedHandles().count({f.frame->id(), CanvasEdge::bottom}));

    // From the frame's connected handle, not hovered, onto a second chart.
    auto second = DataChart::make(&f.document, "Orders by day", f.frame->id());
    // Covers x 2200 to 2700 and y 1000 to 1400, so the drop at (2400, 1200) lands inside it. Being
    // made from the frame's id does not connect it: the first chart was made the same way and
    // showed no handles before connectElements.
    second->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(2200, 1000, 500, 400), 4});
    f.document.itemsManager()->addItem({second}, false);
    QApplication::processEvents();
    const QPointF handle = connectionHandleRect(f.view().element(f.frame->id())->frame(), CanvasEdge::bottom).center();
    ASSERT_TRUE(f.view().element(second->id())) << "the second chart has its card";
    EXPECT_TRUE(f.view().connectedHandles().count({f.frame->id(), CanvasEdge::bottom}));
    // Pressed without a move to the card first, unlike dragFromHandle: the handle has to answer
    // because its edge is connected.
    f.send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    f.send(QEvent::MouseMove, QPointF(2400, 1200), Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, QPointF(2400, 1200), Qt::NoButton);
    EXPECT_EQ(f.connections().connections().size(), 2u);
}

// While a connection is dragged every card it may end on shows its four
// handles, and a release on one of them (just outside the card) connects.
// A curve passes behind a card laid over it.
TEST(CanvasConnectionView, ADragOffersTheHandlesOfItsTargetsAndCurvesPassBehindCards)
{
    Connecting f;
    const QRectF frameCard = f.frame->rect();
    const QRectF chartCard = f.chart->rect();
    f.send(QEvent::MouseMove, frameCard.center(), Qt::NoButton);
    const QPointF handle = connectionHandleRect(frameCard, CanvasEdge::trailing).center();
    f.send(QEvent::MouseMove, handle, Qt::NoButton);
    f.send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    // Stops between the cards, over none of them, so the handles offered below come from the drag
    // and not from a card under the pointer.
    f.send(QEvent::MouseMove, QPointF(1800, 1300), Qt::LeftButton);
    const QPainterPath preview = f.view().connectionPreview();
    // A path with one cubic curve has four elements: the start, two control points and the end.
    ASSERT_EQ(preview.elementCount(), 4) << "one curve";
    EXPECT_EQ(QPointF(preview.elementAt(0)), handle) << "out of the pressed handle's middle";
    EXPECT_EQ(QPointF(preview.elementAt(1)), handle + QPointF(80, 0)) << "leaving it away from the card";
    // The second control point lies 30% of the way back from the pointer to the handle: with a
    // handle 200 to the left it would be 60 to the left.
    EXPECT_EQ(QPointF(preview.elementAt(2)), QPointF(1800, 1300) + 0.3 * (handle - QPointF(1800, 1300)));
    const QPainterPath offered = f.view().handleBars();
    for (CanvasEdge edge : connectionHandleEdges)
        EXPECT_TRUE(offered.contains(connectionHandleRect(chartCard, edge).center())) << "the chart's handles";
    EXPECT_FALSE(offered.contains(connectionHandleRect(f.other->rect(), CanvasEdge::top).center()))
        << "a frame is no target of a frame";
    const QPointF onChartHandle = connectionHandleRect(chartCard, CanvasEdge::top).center();
    // Guards the premise: the release has to happen outside the card, or it would only repeat a
    // drop onto the card itself.
    ASSERT_FALSE(chartCard.contains(onChartHandle));
    f.send(QEvent::MouseMove, onChartHandle, Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, onChartHandle, Qt::NoButton);
    ASSERT_EQ(f.connections().connections().size(), 1u);
    EXPECT_EQ(f.connections().connections().front().dataChartId, f.chart->id());
    // Asks about the bottom edge because the edge the new connection ends on rightly keeps its
    // handle after the drag.
    EXPECT_FALSE(f.view().handleBars().contains(connectionHandleRect(chartCard, CanvasEdge::bottom).center()))
        << "the offered handles go with the drag";
    EXPECT_TRUE(f.view().connectionPreview().isEmpty());

    // The other frame laid over the curve's middle hides it there.
    CanvasConnectionItem* curve = f.view().connectionItem(f.connections().connections().front().id);
    ASSERT_TRUE(curve);
    const QPointF middle = curve->curve().pointAtPercent(0.5);
    // A square of 300 centred on the curve's middle, so the point sampled below is well inside the
    // card.
    f.other->setRect(QRectF(middle.x() - 150, middle.y() - 150, 300, 300));
    f.document.setItems(f.document.items());
    QApplication::processEvents();
    auto pixel = [&] {
        const QImage shot = f.view().viewport()->grab().toImage();
        // The view maps to logical pixels while the grabbed image has device pixels: at a ratio of
        // 2, (400, 300) is read at (800, 600).
        return shot.pixelColor((QPointF(f.view().mapFromScene(middle)) * shot.devicePixelRatio()).toPoint());
    };
    const QColor shown = pixel();
    // The same pixel is taken with the curve and without it. Were the curve drawn above the card,
    // hiding it would change the colour, so the test needs no knowledge of what the card looks
    // like.
    curve->setVisible(false);
    EXPECT_EQ(shown, pixel()) << "the card's own colour where the curve passes behind it";
}

// A run of the transfer: the piece grows at the start end, travels, and is
// gone for the run's last quarter (eased in and out, so the middle of the
// run is the middle of the travel).
TEST(CanvasConnectionView, TheTransferPieceTravelsAndRestsBeforeTheNextRun)
{
    using Transfer = CanvasConnectionItem::Transfer;
    // The phase is the place within one run, 0 to 1; from and to are the ends of the piece as
    // fractions of the curve, counted from the frame.
    struct Case {
        const char* name;
        Transfer direction;
        double phase, from, to;
    };
    // Comes to 0.46 / 0.6725, about 0.684. Half way to the chart the piece then runs from 0.629 to
    // 0.709, a length of 0.08; half way to the frame it is the mirror image, 0.291 to 0.371.
    const double travelled = (0.5 - 0.04) / (0.95 * 0.75 - 0.04);
    for (const Case& c : std::initializer_list<Case> {
             {"frame to chart, at its start", Transfer::frameToChart, 0, 0, 0},
             {"frame to chart, half way", Transfer::frameToChart, 0.5, 0.92 * travelled, 0.08 + 0.92 * travelled},
             {"frame to chart, resting", Transfer::frameToChart, 0.9, 1, 1},
             {"chart to frame, at its start", Transfer::chartToFrame, 0, 0.92, 1},
             {"chart to frame, half way", Transfer::chartToFrame, 0.5, 0.92 - 0.92 * travelled, 1 - 0.92 * travelled},
             {"chart to frame, resting", Transfer::chartToFrame, 0.9, 0, 0},
         }) {
        // At phase 0.9, in the last quarter, both ends are equal and the piece has no length: it
        // waits at 1 or 0, the end it travelled to. The starts are not mirrored: towards the chart
        // it grows from nothing, towards the frame it begins at its full 0.08.
        const auto [from, to] = CanvasConnectionItem::transferPiece(c.direction, c.phase);
        EXPECT_NEAR(from, c.from, 1e-6) << c.name;
        EXPECT_NEAR(to, c.to, 1e-6) << c.name;
    }
}

} // namespace
} // namespace vorn
