// The canvas scene as a person uses it with the mouse: clicking and
// Shift-clicking select, a band on the background selects what it touches,
// dragging moves the selection and dropping a frame against another asks for
// the sheet that combines them, each border zone resizes, and every finished
// gesture is saved into the items in one change.

#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasFooterHint.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/CanvasViews/DotGridBackground.h"
#include "VornTrevani/CanvasViews/ResizeMenu.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vorn {
namespace {

using namespace vorn::test;

// Two frames side by side at 100 %, with the view centred on them.
struct Surface {
    RecordingEnvironment environment;
    Document document{environment.services()};
    std::shared_ptr<DataFrame> left = DataFrame::make(&document, flowFrame("orders"), QRectF(1000, 1000, 600, 500));
    std::shared_ptr<DataFrame> right = DataFrame::make(&document, flowFrame("customers"), QRectF(1800, 1000, 600, 500));
    CanvasZoomController zoom;
    std::unique_ptr<CanvasSurface> view;
    int listChanges = 0;

    Surface()
    {
        left->setZOrder(1);
        right->setZOrder(2);
        document.setItems({left, right});
        document.updateChangeCount(Document::ChangeKind::cleared);
        zoom.canvasCenter = QPointF(1700, 1250);
        view = std::make_unique<CanvasSurface>(document, &zoom);
        view->resize(1400, 800);
        view->show();
        view->centerOn(1700, 1250);
        QObject::connect(&document, &Document::itemsChanged, [this] { ++listChanges; });
    }

    // Zoom steps, Fit and reveals animate: whether this one ends in time.
    [[nodiscard]] bool animationEnds() const
    {
        return processEventsUntil([&] { return !view->isAnimatingView(); }, 2000);
    }

    // Mouse events at canvas points (the test's own: QTest's moves carry no buttons).
    void send(QEvent::Type type, QPointF canvasPoint, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF local = view->mapFromScene(canvasPoint);
        QMouseEvent event(type, local, view->viewport()->mapToGlobal(local),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void click(QPointF point, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, point, Qt::NoButton, modifiers);
    }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        send(QEvent::MouseMove, from + (to - from) / 2, Qt::LeftButton, modifiers);
        send(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }
    std::set<Uuid> selected() const { return document.selectionManager().selectedItemIds(); }
};

TEST(CanvasSurface, ShowsOneCardPerVisibleItemAtItsRectangle)
{
    Surface f;
    ASSERT_EQ(f.view->elements().size(), 2u);
    EXPECT_EQ(f.view->element(f.left->id())->frame(), QRectF(1000, 1000, 600, 500));
    f.right->setHidden(true);
    f.document.setItems(f.document.items());
    EXPECT_EQ(f.view->element(f.right->id()), nullptr);
    f.zoom.setZoomLevel(200);
    EXPECT_NEAR(f.view->visibleCanvasRect().width(), 700, 20) << "the view's scale is the zoom level";
}

TEST(CanvasSurface, ClicksSelectAndShiftClicksAddOrRemove)
{
    Surface f;
    f.click({1200, 1200});
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    EXPECT_TRUE(f.view->element(f.left->id())->isShownSelected());
    f.click({2000, 1200}, Qt::ShiftModifier);
    EXPECT_EQ(f.selected(), (std::set<Uuid>{f.left->id(), f.right->id()}));
    f.click({2000, 1200}, Qt::ShiftModifier);
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    // A click on the background clears the selection.
    f.click({3000, 1200});
    EXPECT_TRUE(f.selected().empty());
    EXPECT_FALSE(f.view->element(f.left->id())->isShownSelected());
}

TEST(CanvasSurface, ABandOnTheBackgroundSelectsWhatItTouches)
{
    Surface f;
    f.drag({900, 900}, {1100, 1100});
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    f.drag({2500, 1600}, {1700, 1400});
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.right->id()}) << "dragged up and left";
    f.drag({2500, 1600}, {1500, 1400}, Qt::ShiftModifier);
    EXPECT_EQ(f.selected(), (std::set<Uuid>{f.left->id(), f.right->id()}));
}

TEST(CanvasSurface, DraggingMovesTheSelectionAndSavesItAsOneChange)
{
    Surface f;
    f.drag({1200, 1200}, {1300, 1000});
    EXPECT_EQ(f.left->rect(), QRectF(1100, 800, 600, 500));
    EXPECT_GT(f.left->zOrder(), f.right->zOrder()) << "the element touched last is in front";
    EXPECT_EQ(f.right->rect(), QRectF(1800, 1000, 600, 500));
    EXPECT_EQ(f.listChanges, 1);
    EXPECT_TRUE(f.document.isEdited()) << "closing must ask to save the new layout";

    // With both selected, dragging one moves both.
    f.click({2000, 1200}, Qt::ShiftModifier);
    f.drag({2000, 1200}, {2000, 1400});
    EXPECT_EQ(f.left->rect(), QRectF(1100, 1000, 600, 500));
    EXPECT_EQ(f.right->rect(), QRectF(1800, 1200, 600, 500));
}

TEST(CanvasSurface, DroppingAFrameBesideAnotherAsksForTheJoin)
{
    Surface f;
    std::vector<FrameCombination> requests;
    QObject::connect(f.view.get(), &CanvasSurface::combineRequested,
        [&](const FrameCombination& combination) { requests.push_back(combination); });
    QSignalSpy hints(f.view.get(), &CanvasSurface::dragCollisionChanged);
    // The right frame's left edge ends 10 points from the left frame's right edge.
    f.send(QEvent::MouseButtonPress, {2000, 1200}, Qt::LeftButton);
    f.send(QEvent::MouseMove, {1810, 1200}, Qt::LeftButton);
    ASSERT_TRUE(f.view->dragCollision());
    EXPECT_EQ(f.view->dragCollision()->edge1, CanvasEdge::leading);
    f.send(QEvent::MouseButtonRelease, {1810, 1200}, Qt::NoButton);
    ASSERT_EQ(requests.size(), 1u);
    const FrameCombination combination = requests.front();
    EXPECT_EQ(combination.kind, FrameCombination::Kind::join);
    EXPECT_EQ(combination.frameIdA, f.left->id()) << "a join names the left frame first";
    EXPECT_EQ(combination.frameIdB, f.right->id());
    EXPECT_FALSE(f.view->dragCollision());
    EXPECT_EQ(hints.size(), 2) << "shown once, cleared once";

    // Far apart: no sheet.
    f.drag({1200, 1200}, {1200, 3200});
    EXPECT_EQ(requests.size(), 1u);
}

struct ZoneCase {
    const char* name;
    QPointF grab; // on the left frame (1000, 1000, 600, 500)
    QPointF delta;
    Qt::KeyboardModifiers modifiers;
    QRectF expected;
};

class ResizeZones : public testing::TestWithParam<ZoneCase> {};

TEST_P(ResizeZones, EachBorderResizesItsSides)
{
    Surface f;
    f.drag(GetParam().grab, GetParam().grab + GetParam().delta, GetParam().modifiers);
    EXPECT_EQ(f.left->rect(), GetParam().expected);
    EXPECT_EQ(f.right->rect(), QRectF(1800, 1000, 600, 500)) << "an unselected element alone is resized";
    EXPECT_TRUE(f.document.isEdited());
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeZones,
    testing::Values(ZoneCase{"Trailing", {1597, 1250}, {100, 0}, {}, {1000, 1000, 700, 500}},
        ZoneCase{"Leading", {1002, 1250}, {-100, 40}, {}, {900, 1000, 700, 500}},
        ZoneCase{"Top", {1300, 1002}, {0, -100}, {}, {1000, 900, 600, 600}},
        ZoneCase{"Bottom", {1300, 1497}, {0, 100}, {}, {1000, 1000, 600, 600}},
        ZoneCase{"BottomTrailing", {1597, 1497}, {50, 60}, {}, {1000, 1000, 650, 560}},
        ZoneCase{"TopLeading", {1002, 1002}, {-50, -50}, {}, {950, 950, 650, 550}},
        ZoneCase{"SymmetricWithCtrl", {1597, 1250}, {50, 0}, Qt::ControlModifier, {950, 1000, 700, 500}},
        ZoneCase{"NeverUnder500", {1597, 1250}, {-400, 0}, {}, {1000, 1000, 500, 500}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(CanvasSurface, TilingFitsAnElementIntoItsPartOfTheScreenAndSelectsItAlone)
{
    Surface f;
    f.click({2000, 1200});
    const QRectF visible = f.view->visibleCanvasRect();
    f.document.updateChangeCount(Document::ChangeKind::cleared);
    f.view->placeElement(f.left->id(), CopyMode::QuarterTopLeft);
    EXPECT_EQ(f.left->rect(), QRectF(visible.topLeft(), visible.size() / 2));
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    EXPECT_GT(f.left->zOrder(), f.right->zOrder());
    EXPECT_TRUE(f.document.isEdited());
    f.view->placeElement(Uuid::random(), CopyMode::Full);
}

// Ctrl+wheel and a pinch zoom about the pointer: the canvas point under it
// stays where it is on screen.
TEST(CanvasSurface, CtrlWheelAndPinchZoomAboutThePointerAndFitShowsEveryElement)
{
    Surface f;
    const QPointF pointer = f.view->viewport()->rect().center() + QPointF(-400, 150);
    const QPointF underPointer = f.view->mapToScene(pointer.toPoint());
    const auto wheel = [&](int eighths, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QWheelEvent event(pointer, f.view->viewport()->mapToGlobal(pointer), {}, {0, eighths}, Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view->viewport(), &event);
    };
    const auto pinch = [&](double change) {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, pointer, pointer,
            f.view->viewport()->mapToGlobal(pointer), change, {});
        QApplication::sendEvent(f.view->viewport(), &event);
    };
    const auto stillUnderPointer = [&] {
        return QLineF(f.view->mapFromScene(underPointer), pointer).length() <= 1.5;
    };
    // (scroll in eighths of a degree or pinch change, level after, whether
    // the canvas can scroll far enough to keep the point under the pointer:
    // at 25 % this one is nearer the canvas's top edge than the pointer is
    // to the view's)
    struct Step {
        int eighths;
        double pinchChange;
        int level;
        bool anchored = true;
    };
    for (const Step& step : {Step{120, 0, 110}, Step{-240, 0, 90}, Step{60, 0, 95}, Step{0, 0.5, 143},
             Step{0, -0.25, 107}, Step{0, 0.01, 108}, Step{0, 0.01, 109}, Step{12000, 0, 400},
             Step{-12000, 0, 25, false}}) {
        if (step.eighths != 0)
            wheel(step.eighths);
        else
            pinch(step.pinchChange);
        EXPECT_EQ(f.zoom.zoomLevel(), step.level) << step.eighths << " " << step.pinchChange;
        EXPECT_NEAR(f.view->transform().m11(), step.level / 100.0, 1e-9);
        if (step.anchored) {
            EXPECT_TRUE(stillUnderPointer()) << step.level;
        }
    }
    // Without Ctrl the wheel scrolls, and the zoom stays.
    const QRectF before = f.view->visibleCanvasRect();
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(f.zoom.zoomLevel(), 25);
    EXPECT_NE(f.view->visibleCanvasRect(), before);
    f.zoom.setZoomLevel(100);

    f.right->setRect(QRectF(3000, 2000, 600, 500));
    f.document.setItems(f.document.items());
    f.view->zoomToFit();
    ASSERT_TRUE(f.animationEnds());
    const QRectF visible = f.view->visibleCanvasRect();
    EXPECT_TRUE(visible.contains(QRectF(1000, 1000, 2600, 1500))) << "both elements are on screen";
    EXPECT_LT(f.zoom.zoomLevel(), 100);
    EXPECT_NEAR(f.view->transform().m11(), f.zoom.zoomLevel() / 100.0, 1e-9);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(CanvasSurface, DrawsTheCardsWhereTheirItemsAreAndOutlinesTheSelected)
{
    Surface f;
    f.view->activateWindow();
    f.view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.view.get()));
    f.click({1200, 1200});
    QApplication::processEvents();
    const QImage picture = f.view->viewport()->grab().toImage();
    if (const QByteArray folder = qgetenv("VORN_CANVAS_PICTURES"); !folder.isEmpty())
        picture.save(QString::fromUtf8(folder) + QStringLiteral("/canvas-surface.png"));
    const QColor card = QApplication::palette().color(QPalette::Window);
    const QPoint inLeft = f.view->mapFromScene(QPointF(1300, 1400));
    const QPoint between = f.view->mapFromScene(QPointF(1700, 1250));
    EXPECT_EQ(picture.pixelColor(inLeft), card);
    EXPECT_NE(picture.pixelColor(between), card) << "the background between the cards";
    // The selected card's outline crosses its top edge; the other card has none.
    const auto outlined = [&](QPointF onTopEdge) {
        const QPoint at = f.view->mapFromScene(onTopEdge);
        for (int dy = -3; dy <= 3; ++dy)
            if (picture.pixelColor(at.x(), at.y() + dy).rgb() == QApplication::palette().color(QPalette::Highlight).rgb())
                return true;
        return false;
    };
    EXPECT_TRUE(outlined({1300, 1000}));
    EXPECT_FALSE(outlined({2000, 1000}));
    // One screen pixel wide: just inside the edge the card's own colour.
    EXPECT_EQ(picture.pixelColor(f.view->mapFromScene(QPointF(1300, 1000)) + QPoint(0, 2)), card);

    // The keyboard elsewhere: the card stays selected, its outline plain.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QApplication::processEvents();
    EXPECT_TRUE(f.view->element(f.left->id())->isShownSelected());
    const QImage unfocused = f.view->viewport()->grab().toImage();
    const QPoint edge = f.view->mapFromScene(QPointF(1300, 1000));
    bool accent = false;
    for (int dy = -3; dy <= 3; ++dy)
        accent = accent || unfocused.pixelColor(edge.x(), edge.y() + dy).rgb() == QApplication::palette().color(QPalette::Highlight).rgb();
    EXPECT_FALSE(accent) << "the separator's colour while the canvas has no focus";
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(CanvasSurface, HoldingSpacePansInsteadOfMovingElements)
{
    Surface f;
    f.view->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(f.view.get(), &space);
    EXPECT_EQ(f.view->selectionTool(), SelectionTool::drag);
    const QPointF before = f.view->visibleCanvasRect().topLeft();
    // In screen pixels at 100 %: the canvas scrolls under the pointer.
    const QPoint from = f.view->mapFromScene(QPointF(1200, 1200));
    const auto sendAt = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), f.view->viewport()->mapToGlobal(QPointF(local)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(f.view->viewport(), &event);
    };
    sendAt(QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendAt(QEvent::MouseMove, from + QPoint(60, 20), Qt::LeftButton);
    sendAt(QEvent::MouseMove, from + QPoint(100, 50), Qt::LeftButton);
    sendAt(QEvent::MouseButtonRelease, from + QPoint(100, 50), Qt::NoButton);
    EXPECT_EQ(f.left->rect(), QRectF(1000, 1000, 600, 500)) << "the element stays";
    EXPECT_FALSE(f.document.isEdited());
    EXPECT_EQ(f.view->visibleCanvasRect().topLeft(), before - QPointF(100, 50)) << "the canvas follows the hand";
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(f.view.get(), &released);
    EXPECT_EQ(f.view->selectionTool(), SelectionTool::select);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(CanvasFooterHint, SaysWhatDroppingCreatesWhileAFrameMeetsAnother)
{
    Surface f;
    f.right->setName("<b>customers</b>");
    CanvasFooterHint hint(f.document, *f.view, f.view.get());
    EXPECT_FALSE(hint.isVisibleTo(f.view.get()));
    f.send(QEvent::MouseButtonPress, {2000, 1200}, Qt::LeftButton);
    f.send(QEvent::MouseMove, {1810, 1200}, Qt::LeftButton);
    EXPECT_TRUE(hint.isVisibleTo(f.view.get()));
    EXPECT_EQ(hint.text(), "Create <b>Join</b> between <b>&lt;b&gt;customers&lt;/b&gt;</b> and <b>orders</b>")
        << "the dragged frame first, names shown as written";
    EXPECT_EQ(hint.symbol(), "circlebadge.2.fill");
    EXPECT_GT(hint.y(), f.view->height() / 2) << "near the bottom edge";
    f.send(QEvent::MouseButtonRelease, {1810, 1200}, Qt::NoButton);
    EXPECT_FALSE(hint.isVisibleTo(f.view.get()));
}

TEST(CanvasFooterHint, TextNamesTheSheetByTheEdgeAndNeedsBothFrames)
{
    Surface f;
    DragCollision below{CollitionType::frameToFrame, f.left->id(), CanvasEdge::top, f.right->id(), CanvasEdge::bottom};
    EXPECT_EQ(footerHintText(below, f.document), "Create <b>Union</b> between <b>orders</b> and <b>customers</b>");
    DragCollision chart = below;
    chart.collitionType = CollitionType::frameToChart;
    EXPECT_EQ(footerHintText(chart, f.document), "");
    DragCollision gone = below;
    gone.elementId2 = Uuid::random();
    EXPECT_EQ(footerHintText(gone, f.document), "");
    EXPECT_EQ(footerHintText(std::nullopt, f.document), "");
    EXPECT_EQ(footerHintSymbol(below), "u.circle.fill");
    EXPECT_EQ(footerHintSymbol(chart), "");
    f.left->setName(std::string(60, 'x'));
    EXPECT_EQ(footerHintText(below, f.document),
        "Create <b>Union</b> between <b>" + QString(47, 'x') + QChar(0x2026) + "</b> and <b>customers</b>")
        << "a long name is cut so that the hint stays on one line";
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(ZoomControls, StepChooseAndFitWithTheEndsDisabled)
{
    CanvasZoomController zoom;
    ZoomControls controls(zoom);
    int fits = 0;
    QObject::connect(&controls, &ZoomControls::fitRequested, [&] { ++fits; });
    EXPECT_EQ(controls.levelButton()->text(), "100%");
    controls.zoomInButton()->click();
    EXPECT_EQ(zoom.zoomLevel(), 125);
    EXPECT_EQ(controls.levelButton()->text(), "125%");
    QStringList titles;
    for (QAction* action : controls.levelButton()->menu()->actions())
        titles << action->text();
    EXPECT_EQ(titles.join(' '), "25% 50% 75% 100% 125% 150% 200% 300% 400%");
    controls.levelButton()->menu()->actions().last()->trigger();
    EXPECT_EQ(zoom.zoomLevel(), 400);
    EXPECT_FALSE(controls.zoomInButton()->isEnabled());
    EXPECT_TRUE(controls.zoomOutButton()->isEnabled());
    zoom.setZoomLevel(30);
    EXPECT_TRUE(controls.zoomOutButton()->isEnabled()) << "30 % still steps out, to 25 %";
    controls.zoomOutButton()->click();
    EXPECT_EQ(zoom.zoomLevel(), 25);
    EXPECT_FALSE(controls.zoomOutButton()->isEnabled());
    controls.fitButton()->click();
    EXPECT_EQ(fits, 1);
    EXPECT_FALSE(controls.zoomInButton()->accessibleName().isEmpty());
}

// What the corner shows: minus, the level in a 120-pixel menu button and
// plus in one group, then the viewfinder of Zoom to Fit; symbols, no words.
TEST(ZoomControls, ShowSymbolsAndTheLevelInItsOwnWidth)
{
    CanvasZoomController zoom;
    ZoomControls controls(zoom);
    controls.adjustSize();
    controls.show();
    QApplication::processEvents();
    EXPECT_GE(controls.width(), controls.sizeHint().width());
    EXPECT_EQ(controls.levelButton()->width(), 120);
    EXPECT_EQ(controls.levelButton()->parentWidget(), controls.zoomInButton()->parentWidget());
    EXPECT_NE(controls.fitButton()->parentWidget(), controls.zoomInButton()->parentWidget())
        << "fit stands beside the group";
    for (QToolButton* symbol : {controls.zoomOutButton(), controls.zoomInButton(), controls.fitButton()}) {
        EXPECT_TRUE(symbol->text().isEmpty()) << symbol->accessibleName().toStdString();
        EXPECT_TRUE(symbol->isVisible());
        // Something is drawn on the button: not one colour all over.
        const QImage picture = symbol->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << symbol->accessibleName().toStdString();
    }
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(CanvasSurface, DraggingToTheEdgeScrollsAndCarriesTheSelection)
{
    Surface f;
    const QRectF visible = f.view->visibleCanvasRect();
    f.send(QEvent::MouseButtonPress, {1200, 1200}, Qt::LeftButton);
    // On the visible area's left edge: 30 points a step.
    f.send(QEvent::MouseMove, {visible.left(), 1200}, Qt::LeftButton);
    const QRectF scrolled = f.view->visibleCanvasRect();
    EXPECT_NEAR(scrolled.left(), visible.left() - 30, 1);
    f.send(QEvent::MouseButtonRelease, {scrolled.left() + 5, 1200}, Qt::NoButton);
    // Moved with the pointer, then on with the canvas.
    EXPECT_NEAR(f.left->rect().left(), 1000 + (visible.left() - 1200) - 30, 6);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(ResizeMenu, OffersEveryPlacementAndPlacesTheElement)
{
    Surface f;
    ResizeMenu menu(*f.view, f.right->id());
    EXPECT_EQ(menu.title(), "Resize");
    QStringList titles;
    QMenu* more = nullptr;
    for (QAction* action : menu.actions()) {
        titles << action->text();
        if (action->menu())
            more = action->menu();
    }
    EXPECT_EQ(titles.join('|'), "Maximize|Center|Tile to left|Tile to right|More Options");
    ASSERT_TRUE(more);
    QStringList nested;
    for (QAction* action : more->actions())
        nested << action->text();
    EXPECT_EQ(nested.join('|'),
        "Tile to top|Tile to bottom|Tile to top left|Tile to top right|Tile to bottom left|Tile to bottom right");
    EXPECT_EQ(ResizeMenu::placementOf(more->actions().at(2)), CopyMode::QuarterTopLeft);
    // Each placement shows its part of the screen filled: Tile to left's
    // picture is inked on the left inside the outline, not on the right.
    for (QAction* action : menu.actions())
        EXPECT_EQ(action->icon().isNull(), action->menu() != nullptr) << action->text().toStdString();
    const QImage left = menu.actions().at(2)->icon().pixmap(QSize(16, 16), 2.0).toImage();
    const auto inked = [&](QPoint at) { return left.pixelColor(at).alpha() > 128; };
    EXPECT_TRUE(inked({left.width() * 3 / 10, left.height() / 2}));
    EXPECT_FALSE(inked({left.width() * 7 / 10, left.height() / 2}));

    const QRectF visible = f.view->visibleCanvasRect();
    more->actions().at(2)->trigger();
    EXPECT_EQ(f.right->rect(), QRectF(visible.topLeft(), visible.size() / 2));
    EXPECT_EQ(f.left->rect(), QRectF(1000, 1000, 600, 500)) << "the others do not move";
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.right->id()});
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Many frames in a row, only the first few near the screen; each card's live
// content is a button standing in for a frame view, with a 40-point drag band.
TEST(CanvasSurface, FramesNearTheScreenGoLiveAFewPerTurnAndWorkTheirContent)
{
    Surface f;
    std::vector<DocumentItemPtr> items = f.document.items();
    for (int i = 0; i < 8; ++i)
        items.push_back(DataFrame::make(&f.document, flowFrame("far" + std::to_string(i)),
            QRectF(6000 + i * 700, 1000, 600, 500)));
    f.document.setItems(items);
    int made = 0, clicks = 0;
    f.view->setElementContentFactory([&](const Uuid&) {
        ++made;
        auto* button = new QPushButton(QStringLiteral("content"));
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        return ElementContent{button, 40};
    });
    EXPECT_EQ(f.view->element(f.left->id())->content(), nullptr) << "made on a later turn, never at once";
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_NE(f.view->element(f.left->id())->content(), nullptr);
    EXPECT_NE(f.view->element(f.right->id())->content(), nullptr);
    EXPECT_EQ(made, 2) << "cards far off screen stay plain";

    // A press in the content works it and selects the card; the drag band moves it.
    f.click({1300, 1300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    EXPECT_EQ(f.left->rect(), QRectF(1000, 1000, 600, 500));
    f.drag({1300, 1020}, {1350, 1020});
    EXPECT_EQ(f.left->rect(), QRectF(1050, 1000, 600, 500));
    EXPECT_EQ(clicks, 1);
    // Resized, the content follows the card, 5 points in.
    f.view->element(f.left->id())->setFrame(QRectF(1050, 1000, 700, 600));
    EXPECT_EQ(f.view->element(f.left->id())->content()->size(), QSize(690, 590));

    // Scrolled to the far frames: while the scroll goes on nothing is made
    // or dropped; once it rests they go live, at most a few per turn, and
    // the first two drop theirs, far behind.
    f.view->centerOn(8500, 1250);
    const auto liveCount = [&] {
        return std::count_if(items.begin(), items.end(),
            [&](const DocumentItemPtr& item) { return f.view->element(item->id())->content() != nullptr; });
    };
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    ASSERT_TRUE(f.view->isScrolling());
    EXPECT_EQ(made, 2);
    EXPECT_NE(f.view->element(f.left->id())->content(), nullptr) << "kept while the scroll goes on";
    // Two turns once it rests: the rest's own, and the first plan's.
    QThread::msleep(CanvasSurface::scrollRestMs + 30);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(f.view->isScrolling());
    EXPECT_EQ(f.view->element(f.left->id())->content(), nullptr);
    EXPECT_LE(liveCount(), 2 * long(CanvasSurface::liveContentPerTurn));
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_GT(liveCount(), long(CanvasSurface::liveContentPerTurn));
    EXPECT_EQ(f.view->element(items.back()->id())->content(), nullptr) << "still beyond half a screen";
}

// Live content that counts how often it paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

// Adds a frame named "far" at `rect`, gives every card a PaintCounter as its
// live content (kept by id in `contents`) and waits until the two cards on
// screen are live.
std::shared_ptr<DataFrame> addFarFrameAndCountPaints(Surface& f, const QRectF& rect, std::map<Uuid, PaintCounter*>& contents)
{
    std::vector<DocumentItemPtr> items = f.document.items();
    auto far = DataFrame::make(&f.document, flowFrame("far"), rect);
    items.push_back(far);
    f.document.setItems(items);
    f.view->setElementContentFactory([&contents](const Uuid& id) {
        auto* widget = new PaintCounter;
        contents[id] = widget;
        return ElementContent{widget, 40};
    });
    EXPECT_TRUE(processEventsUntil([&] { return contents.count(f.left->id()) && contents.count(f.right->id()); }, 2000));
    return far;
}

// While the zoom goes on, the live frames scale the picture they drew when
// it began instead of painting again for each frame; once it settles they
// are live again, and the cards the zoom brought near get their content.
TEST(CanvasSurface, ALiveFrameDrawsACachedPictureWhileTheZoomGoesOn)
{
    Surface f;
    std::map<Uuid, PaintCounter*> contents;
    const auto far = addFarFrameAndCountPaints(f, QRectF(3600, 1000, 600, 500), contents);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the cards on screen never went live";
    EXPECT_FALSE(contents.count(far->id())) << "off screen at 100 %";
    PaintCounter& left = *contents[f.left->id()];
    f.view->viewport()->repaint();
    EXPECT_GT(left.paints, 0);
    EXPECT_FALSE(f.view->isZooming());

    const int before = left.paints;
    int frames = 0;
    QElapsedTimer steps;
    steps.start();
    qint64 longestGap = 0;
    for (int level = 95; level >= 60; level -= 5, ++frames) {
        const qint64 at = steps.elapsed();
        f.zoom.setZoomLevel(level);
        QApplication::processEvents();
        f.view->viewport()->repaint();
        longestGap = std::max(longestGap, steps.elapsed() - at);
    }
    // A machine so loaded that one step outlasted the settling time has
    // ended the zoom between steps: what follows is then not this case.
    if (longestGap < CanvasSurface::zoomSettleMs / 2) {
        EXPECT_TRUE(f.view->isZooming());
        EXPECT_TRUE(f.view->element(f.left->id())->isContentCached());
        EXPECT_LE(left.paints - before, 1) << "one picture for " << frames << " frames";
        EXPECT_FALSE(contents.count(far->id())) << "near now, but made once the zoom settles";
    }

    ASSERT_TRUE(processEventsUntil([&] { return !f.view->isZooming(); }, 2000));
    EXPECT_FALSE(f.view->element(f.left->id())->isContentCached());
    ASSERT_TRUE(processEventsUntil([&] { return contents.count(far->id()) > 0; }, 2000)) << "the settled zoom shows it";
    // Live, the content's own repaints show (cached, they did not).
    const int settled = left.paints;
    left.update();
    QApplication::processEvents();
    f.view->viewport()->repaint();
    EXPECT_GT(left.paints, settled) << "live again";

    // Zoom to Fit is a zoom too; this one settles below the readable level,
    // so the pictures stay.
    f.view->zoomToFit();
    EXPECT_TRUE(f.view->isZooming());
    EXPECT_TRUE(f.view->element(far->id())->isContentCached());
    ASSERT_TRUE(processEventsUntil([&] { return !f.view->isZooming(); }, 2000));
    ASSERT_LT(f.zoom.zoomLevel(), CanvasSurface::readableZoomLevel);
    EXPECT_TRUE(f.view->element(far->id())->isContentCached());
}

// Too small to read, a live frame's card draws the picture its view left
// and the view itself paints nothing, however often the canvas pans; cards
// that come near at that zoom get no live view. Zoomed back in, the views are
// live again and the new ones are made.
TEST(CanvasSurface, BelowTheReadableZoomCardsDrawPicturesAndGoLiveWhenZoomedBackIn)
{
    Surface f;
    std::map<Uuid, PaintCounter*> contents;
    const auto far = addFarFrameAndCountPaints(f, QRectF(4200, 1000, 600, 500), contents);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the cards on screen never went live";
    ASSERT_FALSE(contents.count(far->id())) << "off screen at 100 %";
    f.view->viewport()->repaint();

    f.zoom.setZoomLevel(25);
    ASSERT_TRUE(processEventsUntil([&] { return !f.view->isZooming(); }, 2000));
    ASSERT_FALSE(f.view->isReadable());
    CanvasElementItem& left = *f.view->element(f.left->id());
    EXPECT_TRUE(left.isContentCached()) << "settled, but too small to read";
    f.view->viewport()->repaint();
    EXPECT_TRUE(left.hasContentPicture());
    const int painted = contents[f.left->id()]->paints;
    for (int step = 0; step < 5; ++step) {
        f.view->horizontalScrollBar()->setValue(f.view->horizontalScrollBar()->value() + 20);
        QApplication::processEvents();
        f.view->viewport()->repaint();
    }
    EXPECT_EQ(contents[f.left->id()]->paints, painted) << "panning reuses the picture";
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_FALSE(contents.count(far->id())) << "near at 25 %, but unreadable";
    EXPECT_NE(left.content(), nullptr) << "still there, taking input";

    f.zoom.setZoomLevel(100);
    f.view->centerOn(3600, 1250);
    ASSERT_TRUE(processEventsUntil([&] { return !f.view->isZooming() && contents.count(far->id()); }, 2000))
        << "back at a readable zoom, the cards near go live";
    EXPECT_FALSE(left.isContentCached());
    const int before = contents[far->id()]->paints;
    contents[far->id()]->update();
    QApplication::processEvents();
    f.view->viewport()->repaint();
    EXPECT_GT(contents[far->id()]->paints, before) << "drawn live";
}

// Cards spread wider than four views fit too: Fit goes below the 25 % the
// steps and gestures keep to, every card on screen. From there a step or
// a pinch zooms in, and a gesture never further out.
TEST(CanvasSurface, FitShowsCardsSpreadWiderThanTheSmallestStepAllows)
{
    Surface f;
    f.left->setRect(QRectF(200, 300, 600, 500));
    f.right->setRect(QRectF(9200, 9000, 600, 500));
    f.document.setItems(f.document.items());
    f.view->zoomToFit();
    ASSERT_TRUE(f.animationEnds());
    const QRectF visible = f.view->visibleCanvasRect();
    EXPECT_TRUE(visible.contains(QRectF(200, 300, 9600, 9200))) << "both cards on screen";
    EXPECT_LT(f.zoom.zoomLevel(), CanvasZoomController::minimumZoomLevel);
    EXPECT_GE(f.zoom.zoomLevel(), CanvasZoomController::minimumFitZoomLevel);
    EXPECT_NEAR(f.view->transform().m11(), f.zoom.zoomLevel() / 100.0, 1e-9);
    const int fitted = f.zoom.zoomLevel();
    EXPECT_FALSE(f.zoom.canZoomOut());
    const QPointF middle = f.view->viewport()->rect().center();
    QNativeGestureEvent pinchOut(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, middle, middle,
        f.view->viewport()->mapToGlobal(middle), -0.5, {});
    QApplication::sendEvent(f.view->viewport(), &pinchOut);
    EXPECT_EQ(f.zoom.zoomLevel(), fitted) << "a gesture out goes no further";
    f.zoom.zoomIn();
    EXPECT_EQ(f.zoom.zoomLevel(), 25);

    // The fitted level is stored, and read back.
    f.zoom.setFittedZoomLevel(fitted);
    const auto read = CanvasZoomController::fromJson(f.zoom.toJson());
    EXPECT_EQ(read->zoomLevel(), fitted);
}

// Zoomed out, the grid's dots stand further apart on the canvas, so that on
// screen they stay at least 12 pixels apart and a pixel wide: a 24-point
// tile scaled below half drew its dots only where a pixel fell on them. A
// new palette alone draws the grid again too.
TEST(CanvasSurface, TheDotGridFollowsTheZoomAndThePalette)
{
    for (const auto& [scale, spacing] : std::vector<std::pair<double, int>>{{4, 25}, {1, 25}, {0.5, 25}, {0.4, 50}, {0.25, 50}, {0.2, 100}, {0.01, 1600}})
        EXPECT_EQ(dotGridSpacing(scale), spacing) << "at " << scale;
    Surface f;
    EXPECT_EQ(f.view->backgroundBrush().texture().width(), 25);
    // A round dot four points wide in the middle of the tile, gray.
    const QImage tile = f.view->backgroundBrush().texture().toImage();
    const QColor ground = tile.pixelColor(0, 0);
    const QColor dot = tile.pixelColor(12, 12);
    EXPECT_NE(dot, ground);
    EXPECT_NEAR(dot.red(), dot.blue(), 8) << "gray";
    EXPECT_NE(tile.pixelColor(11, 12), ground) << "wider than two points";
    EXPECT_EQ(tile.pixelColor(15, 15), ground) << "round, not a square";
    f.zoom.setZoomLevel(30);
    EXPECT_EQ(f.view->backgroundBrush().texture().width(), 50);
    f.zoom.setZoomLevel(100);
    EXPECT_EQ(f.view->backgroundBrush().texture().width(), 25);

    // A palette of its own (the desktop turning dark), the scale unchanged.
    QPalette dark = f.view->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    f.view->setPalette(dark);
    EXPECT_EQ(f.view->backgroundBrush().texture().toImage().pixelColor(0, 0), QColor(30, 30, 30));
}

// Left and Right step through the items (Shift adds), Ctrl+arrows scroll,
// Return asks for the one selected item's rename; a live view with the
// keyboard keeps its keys.
TEST(CanvasSurface, ArrowKeysSelectNeighboursScrollAndReturnRenames)
{
    Surface f;
    f.click({1200, 1200});
    QTest::keyClick(f.view.get(), Qt::Key_Right);
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.right->id()});
    EXPECT_GT(f.right->zOrder(), f.left->zOrder()) << "the target is raised and saved";
    QTest::keyClick(f.view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(f.selected(), (std::set<Uuid>{f.left->id(), f.right->id()})) << "wraps to the first, added";

    const int before = f.view->horizontalScrollBar()->value();
    QTest::keyClick(f.view.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(f.view->horizontalScrollBar()->value(), before + int(CanvasSurface::keyScrollStep));
    EXPECT_EQ(f.selected(), (std::set<Uuid>{f.left->id(), f.right->id()})) << "Ctrl+arrow only scrolls";

    std::vector<std::pair<const QObject*, QString>> asked;
    QObject context;
    NotificationCenter::shared().addObserver(NotificationNames::renameCanvasElement(), &context,
        [&](const Notification& n) { asked.emplace_back(n.object.data(), n.string(QStringLiteral("id")).value_or(QString())); });
    QTest::keyClick(f.view.get(), Qt::Key_Return);
    EXPECT_TRUE(asked.empty()) << "two selected: nothing to rename";
    f.click({1200, 1200}, Qt::ShiftModifier); // the right one alone stays
    QTest::keyClick(f.view.get(), Qt::Key_Left);
    ASSERT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    QTest::keyClick(f.view.get(), Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, &f.document);
    EXPECT_EQ(asked[0].second, QString::fromStdString(f.left->id().toString()));

    // A live view that took the keyboard with a click keeps Right and Space.
    f.view->setElementContentFactory([](const Uuid&) { return ElementContent{new QPushButton(QStringLiteral("x")), 40}; });
    ASSERT_TRUE(processEventsUntil([&] { return f.view->element(f.left->id())->content() != nullptr; }, 2000));
    f.click({1300, 1300});
    ASSERT_TRUE(f.view->scene()->focusItem());
    QTest::keyClick(f.view.get(), Qt::Key_Right);
    QTest::keyPress(f.view.get(), Qt::Key_Space);
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.left->id()});
    EXPECT_EQ(f.view->selectionTool(), SelectionTool::select);
    QTest::keyRelease(f.view.get(), Qt::Key_Space);
    // A click on the background gives the keyboard back to the canvas.
    f.click({3000, 3000});
    EXPECT_FALSE(f.view->scene()->focusItem());
    QTest::keyClick(f.view.get(), Qt::Key_Right);
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.right->id()});
}

TEST(CanvasSurface, ThePointerOverACardMakesItTheHoveredElement)
{
    Surface f;
    f.send(QEvent::MouseMove, {1200, 1200}, Qt::NoButton);
    EXPECT_EQ(f.document.hoveredElement(), f.left->id());
    EXPECT_TRUE(f.view->element(f.left->id())->isShownHovered());
    f.send(QEvent::MouseMove, {2000, 1200}, Qt::NoButton);
    EXPECT_EQ(f.document.hoveredElement(), f.right->id());
    EXPECT_FALSE(f.view->element(f.left->id())->isShownHovered());
    f.send(QEvent::MouseMove, {3000, 3000}, Qt::NoButton);
    EXPECT_EQ(f.document.hoveredElement(), std::nullopt);
    EXPECT_FALSE(f.view->element(f.right->id())->isShownHovered());
    // A hovered id whose card has gone stays until another card is entered.
    const Uuid gone = Uuid::random();
    f.document.setHoveredElement(gone);
    f.send(QEvent::MouseMove, {3100, 3000}, Qt::NoButton);
    EXPECT_EQ(f.document.hoveredElement(), gone);
    f.send(QEvent::MouseMove, {1200, 1200}, Qt::NoButton);
    EXPECT_EQ(f.document.hoveredElement(), f.left->id());
}

TEST(CanvasSurface, ADoubleClickOnACardRevealsIt)
{
    Surface f;
    f.document.updateSelectionManager(
        [&](DocumentSelectionManager& manager) { manager.select({f.left->id(), f.right->id()}); });
    const QPointF middle(2100, 1250);
    f.send(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    f.send(QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    EXPECT_EQ(f.selected(), std::set<Uuid>{f.right->id()});
    ASSERT_TRUE(f.animationEnds());
    EXPECT_NEAR(f.view->visibleCanvasRect().center().x(), f.right->rect().center().x(), 2) << "centred on it";
    EXPECT_GT(f.right->zOrder(), f.left->zOrder());
    EXPECT_EQ(f.right->rect(), QRectF(1800, 1000, 600, 500)) << "not moved";
}

// The zoom controls' and the View menu's changes animate: the scale and the
// middle of the view move together, each frame between where it began and
// where it ends, for as long as each change lasts; the end is what the
// change showed at once before it animated (the scale, the middle, the
// stored level and the level menu's title).
TEST(CanvasSurface, ZoomFitAndRevealAnimateAndEndWhereTheImmediateChangeDid)
{
    struct Case {
        const char* name;
        std::function<void(Surface&)> change;
        double scale;   // at the end
        QPointF center; // at the end
        int scaleMs;    // 0: the scale stays
        int centerMs;   // 0: the middle stays
    };
    // The two cards span (1000, 1000)-(2400, 1500), shown centred on
    // (1700, 1250) in a 1400 by 800 view: with their 20-point margin they
    // fit at 95 % (the view's own fit, less its scroll bar).
    const std::vector<Case> cases{
        {"zoom in", [](Surface& f) { f.zoom.zoomIn(); }, 1.25, {1700, 1250}, CanvasSurface::zoomStepMs, 0},
        {"zoom out", [](Surface& f) { f.zoom.zoomOut(); }, 0.75, {1700, 1250}, CanvasSurface::zoomStepMs, 0},
        {"a level", [](Surface& f) { f.zoom.zoomTo(200); }, 2.0, {1700, 1250}, CanvasSurface::zoomStepMs, 0},
        {"fit", [](Surface& f) { f.view->zoomToFit(); }, 0.95, {1700, 1250}, CanvasSurface::fitScaleMs,
            CanvasSurface::centerMs},
        {"reveal", [](Surface& f) { f.view->revealElement(f.right->id()); }, 1.0, {2100, 1250}, 0,
            CanvasSurface::centerMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface f;
        ZoomControls controls(f.zoom);
        if (std::string(c.name) == "fit") { // both move: start away from the end
            f.zoom.setZoomLevel(200);
            f.view->centerOn(1500, 1100);
            Surface twin;
            twin.view->fitInView(QRectF(980, 980, 1440, 540), Qt::KeepAspectRatio);
            ASSERT_EQ(int(twin.view->transform().m11() * 100), 95) << "a plain view's fit";
        }
        const double startScale = f.view->transform().m11();
        const QPointF startCenter = f.view->visibleCanvasRect().center();

        c.change(f);
        ASSERT_TRUE(f.view->isAnimatingView());
        EXPECT_EQ(f.view->viewAnimationDurations().scaleMs, c.scaleMs);
        EXPECT_EQ(f.view->viewAnimationDurations().centerMs, c.centerMs);
        EXPECT_EQ(f.view->viewAnimation().duration(), std::max(c.scaleMs, c.centerMs));
        EXPECT_EQ(f.zoom.zoomLevel(), std::lround(c.scale * 100)) << "the level is the target at once";

        // Halfway, the view stands between its start and its end.
        f.view->viewAnimation().pause();
        f.view->viewAnimation().setCurrentTime(f.view->viewAnimation().duration() / 2);
        const double scale = f.view->transform().m11();
        const QPointF center = f.view->visibleCanvasRect().center();
        if (c.scaleMs > 0) {
            EXPECT_GT(std::abs(scale - startScale), 0.01) << "under way";
            EXPECT_GT(std::abs(c.scale - scale), 0.01) << "not there yet";
            EXPECT_LT(std::abs(scale - startScale), std::abs(c.scale - startScale)) << scale;
        } else {
            EXPECT_DOUBLE_EQ(scale, startScale);
        }
        if (c.centerMs > 0) {
            const double whole = QLineF(startCenter, c.center).length();
            EXPECT_GT(QLineF(startCenter, center).length(), 2) << "under way";
            EXPECT_GT(QLineF(center, c.center).length(), 2) << "not there yet";
            EXPECT_LT(QLineF(startCenter, center).length() + QLineF(center, c.center).length(), whole + 2)
                << "on the way";
        } else {
            EXPECT_LE(QLineF(center, startCenter).length(), 1.5 / scale) << "the middle stays put";
        }
        f.view->viewAnimation().resume();

        ASSERT_TRUE(f.animationEnds());
        EXPECT_DOUBLE_EQ(f.view->transform().m11(), c.scale);
        EXPECT_LE(QLineF(f.view->visibleCanvasRect().center(), c.center).length(), 1.5 / c.scale)
            << f.view->visibleCanvasRect().center().x() << "," << f.view->visibleCanvasRect().center().y();
        EXPECT_EQ(f.zoom.zoomLevel(), std::lround(c.scale * 100));
        EXPECT_EQ(controls.levelButton()->text(), QStringLiteral("%1%").arg(std::lround(c.scale * 100)));
        EXPECT_LE(QLineF(f.zoom.canvasCenter, c.center).length(), 1.5 / c.scale) << "the stored middle";
    }
}

// A request while an animation runs starts from the frame on screen and
// ends where it asks; a gesture or a press stops it where it is; hidden,
// every change is immediate; and a canvas closed mid-way leaves nothing
// running.
TEST(CanvasSurface, AZoomAskedMidAnimationGoesOnFromTheFrameOnScreen)
{
    Surface f;
    f.zoom.zoomTo(400);
    f.view->viewAnimation().pause();
    f.view->viewAnimation().setCurrentTime(CanvasSurface::zoomStepMs / 2);
    const double midway = f.view->transform().m11();
    ASSERT_GT(midway, 1.1);
    ASSERT_LT(midway, 3.9);
    f.zoom.zoomTo(50);
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), midway) << "no jump back to the start or on to the old end";
    f.view->viewAnimation().pause();
    f.view->viewAnimation().setCurrentTime(CanvasSurface::zoomStepMs / 2);
    EXPECT_LT(f.view->transform().m11(), midway);
    EXPECT_GT(f.view->transform().m11(), 0.5);
    f.view->viewAnimation().resume();
    ASSERT_TRUE(f.animationEnds());
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), 0.5);
    EXPECT_EQ(f.zoom.zoomLevel(), 50);
    EXPECT_LE(QLineF(f.view->visibleCanvasRect().center(), QPointF(1700, 1250)).length(), 2 / 0.5);

    // Fit, then a step while it runs: the step's level, about the middle
    // the fit had reached.
    f.view->centerOn(1500, 1100);
    f.view->zoomToFit();
    f.view->viewAnimation().pause();
    f.view->viewAnimation().setCurrentTime(CanvasSurface::centerMs / 2);
    const QPointF reached = f.view->visibleCanvasRect().center();
    f.zoom.zoomTo(100);
    ASSERT_TRUE(f.animationEnds());
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), 1.0);
    EXPECT_LE(QLineF(f.view->visibleCanvasRect().center(), reached).length(), 1.5);

    // A reveal during a zoom goes to the card and still ends at the level.
    f.zoom.zoomTo(200);
    f.view->viewAnimation().pause();
    f.view->viewAnimation().setCurrentTime(CanvasSurface::zoomStepMs / 2);
    f.view->revealElement(f.right->id());
    ASSERT_TRUE(f.animationEnds());
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), 2.0);
    EXPECT_LE(QLineF(f.view->visibleCanvasRect().center(), f.right->rect().center()).length(), 1);
    f.zoom.setZoomLevel(100);
    f.view->centerOn(1700, 1250);

    // A press stops it where it is: the level takes the scale on screen.
    f.zoom.zoomTo(200);
    f.view->viewAnimation().pause();
    f.view->viewAnimation().setCurrentTime(CanvasSurface::zoomStepMs / 2);
    const double stoppedAt = f.view->transform().m11();
    const QPointF stoppedAbout = f.view->visibleCanvasRect().center();
    f.send(QEvent::MouseButtonPress, QPointF(1500, 1600), Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, QPointF(1500, 1600), Qt::NoButton);
    EXPECT_FALSE(f.view->isAnimatingView());
    EXPECT_EQ(f.zoom.zoomLevel(), int(stoppedAt * 100));
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), f.zoom.zoomLevel() / 100.0) << "the view and the level agree";
    EXPECT_LE(QLineF(f.view->visibleCanvasRect().center(), stoppedAbout).length(), 2);
    QTest::qWait(CanvasSurface::zoomStepMs + 50);
    EXPECT_EQ(f.zoom.zoomLevel(), int(stoppedAt * 100)) << "and stays there";

    // Ctrl+wheel takes over where the animation is.
    f.zoom.zoomTo(200);
    QWheelEvent wheel(QPointF(700, 400), f.view->viewport()->mapToGlobal(QPointF(700, 400)), {}, {0, 120},
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view->viewport(), &wheel);
    EXPECT_FALSE(f.view->isAnimatingView());
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), f.zoom.zoomLevel() / 100.0) << "the wheel's level, at once";

    // Hidden (a tab in front), a change is immediate.
    f.view->hide();
    f.zoom.zoomTo(75);
    EXPECT_FALSE(f.view->isAnimatingView());
    EXPECT_DOUBLE_EQ(f.view->transform().m11(), 0.75);
    f.view->show();

    // Closed mid-way: nothing runs on into the gone canvas.
    f.view->zoomToFit();
    ASSERT_TRUE(f.view->isAnimatingView());
    f.view.reset();
    QTest::qWait(CanvasSurface::fitScaleMs + 100);
    f.zoom.zoomIn(); // no canvas follows now
    EXPECT_EQ(f.zoom.zoomLevel(), 100);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// A chart's picture fills the card's body, scaled when it was drawn at
// another size and as it is when drawn at the body's.
TEST(CanvasSurface, AChartsPictureFillsItsCardsBodyAtAnySize)
{
    Surface f;
    auto chart = DataChart::make(&f.document, "Sales", f.left->id());
    chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(1100, 1100, 500, 350), 3});
    f.document.setItems({f.left, f.right, chart});
    QApplication::processEvents();
    CanvasElementItem* card = f.view->element(chart->id());
    ASSERT_TRUE(card);
    const QRectF body(QPointF(CanvasElementItem::contentInset, CanvasElementItem::contentInset + CanvasElementItem::titleBandHeight),
        card->pictureSize());
    const auto shownAt = [&](QPointF inBody) {
        return f.view->viewport()->grab().toImage().pixelColor(f.view->mapFromScene(card->mapToScene(inBody)));
    };
    // Left half red, right half blue, at twice the body's size and at its size.
    for (const QSize size : {(card->pictureSize() * 2).toSize(), card->pictureSize().toSize()}) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
        card->setPicture(picture);
        EXPECT_EQ(shownAt(body.center() - QPointF(body.width() / 4, 0)), QColor(Qt::red)) << size.width();
        EXPECT_EQ(shownAt(body.center() + QPointF(body.width() / 4, 0)), QColor(Qt::blue)) << size.width();
        EXPECT_EQ(shownAt(body.bottomRight() - QPointF(3, 3)), QColor(Qt::blue)) << size.width();
    }
}

// A chart's card shows the picture the window's chart view draws: asked for
// when the card comes near the screen, at its body's size, and again only
// when the chart, its dataset's rows or the card's size change.
TEST(CanvasSurface, ChartCardsShowPicturesDrawnAgainOnlyWhenWhatTheyShowChanges)
{
    Surface f;
    auto nearChart = DataChart::make(&f.document, "Sales", f.left->id());
    nearChart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(1000, 1550, 500, 350), 3});
    auto farChart = DataChart::make(&f.document, "Far", f.left->id());
    farChart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(8000, 8000, 500, 350), 4});
    f.document.setItems({f.left, f.right, nearChart, farChart});
    struct Asked {
        Uuid id;
        QSizeF size;
        std::function<void(QImage)> done;
    };
    std::vector<Asked> asked;
    f.view->setChartPictureMaker([&](const Uuid& id, QSizeF size, std::function<void(QImage)> done) {
        asked.push_back({id, size, std::move(done)});
    });
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    settle();
    ASSERT_EQ(asked.size(), 1u) << "only the chart near the screen is drawn";
    EXPECT_EQ(asked[0].id, nearChart->id());
    const CanvasElementItem* card = f.view->element(nearChart->id());
    EXPECT_EQ(asked[0].size, card->pictureSize());
    EXPECT_EQ(card->pictureSize(), QSizeF(490, 340 - CanvasElementItem::titleBandHeight));
    QImage drawn(980, 616, QImage::Format_ARGB32);
    drawn.fill(Qt::red);
    asked[0].done(drawn);
    EXPECT_EQ(card->picture(), drawn);
    settle();
    EXPECT_EQ(asked.size(), 1u) << "a picture that still shows the chart is kept";

    // Moving the card, renaming the chart or restacking it draws nothing again.
    f.drag({1100, 1560}, {1150, 1580});
    ASSERT_EQ(nearChart->rect().topLeft(), QPointF(1050, 1570));
    nearChart->setName("Sales by city");
    settle();
    EXPECT_EQ(asked.size(), 1u);

    // A changed chart, new rows of its dataset and a new size each do.
    nearChart->setChartSpecJSON(std::string(R"({"version":2})"));
    settle();
    ASSERT_EQ(asked.size(), 2u);
    asked[1].done(drawn);
    emit f.document.frameStateChanged(f.left->id(), FrameChange::preview);
    emit f.document.frameStateChanged(f.right->id(), FrameChange::preview); // not its dataset
    settle();
    ASSERT_EQ(asked.size(), 3u);
    asked[2].done(QImage());
    EXPECT_EQ(card->picture(), drawn) << "a failed draw keeps the last picture";
    emit f.document.frameStateChanged(f.left->id(), FrameChange::flow);
    settle();
    EXPECT_EQ(asked.size(), 3u) << "a new step's rows come with its computation, not twice";
    f.drag({1050 + 497, 1700}, {1050 + 597, 1700}); // the trailing border
    ASSERT_EQ(nearChart->rect().width(), 600);
    settle();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[3].size, QSizeF(590, 340 - CanvasElementItem::titleBandHeight));

    // While one is drawn, changes wait for it; the newest state is drawn next.
    nearChart->setChartSpecJSON(std::string(R"({"version":2,"a":1})"));
    settle();
    EXPECT_EQ(asked.size(), 4u) << "one request per chart at a time";
    asked[3].done(drawn);
    settle();
    EXPECT_EQ(asked.size(), 5u);

    // Scrolling to the far chart draws it; a removed card's late answer is ignored.
    f.view->centerOn(8250, 8175);
    settle();
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[5].id, farChart->id());
    farChart->setHidden(true);
    f.document.setItems(f.document.items());
    asked[5].done(drawn);
    EXPECT_EQ(f.view->element(farChart->id()), nullptr);
}

TEST(CanvasSurface, AssistiveTechnologyReadsEachCardByItsNameAndSelection)
{
    Surface f;
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(f.view.get());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    EXPECT_EQ(canvas->text(QAccessible::Name), "Canvas");
    ASSERT_EQ(canvas->childCount(), 2) << "one element per card, in reading order";
    QAccessibleInterface* orders = canvas->child(0);
    QAccessibleInterface* customers = canvas->child(1);
    ASSERT_TRUE(orders && customers);
    EXPECT_EQ(orders->text(QAccessible::Name), QString::fromStdString(f.left->name()));
    EXPECT_EQ(customers->text(QAccessible::Name), QString::fromStdString(f.right->name()));
    EXPECT_EQ(orders->role(), QAccessible::Grouping);
    EXPECT_EQ(orders->text(QAccessible::Description), "Frame card");
    EXPECT_EQ(orders->parent(), canvas);
    EXPECT_EQ(canvas->indexOfChild(customers), 1);
    EXPECT_TRUE(orders->state().selectable);
    EXPECT_FALSE(orders->state().selected);

    f.click({2000, 1200});
    EXPECT_TRUE(customers->state().selected);
    EXPECT_FALSE(orders->state().selected);

    // Where a card is on the screen, and which card is under a point.
    const auto screenPoint = [&](QPointF canvasPoint) {
        return f.view->viewport()->mapToGlobal(f.view->mapFromScene(canvasPoint));
    };
    EXPECT_TRUE(orders->rect().contains(screenPoint({1200, 1200})));
    EXPECT_FALSE(orders->rect().contains(screenPoint({2000, 1200})));
    const QPoint overCustomers = screenPoint({2000, 1200});
    EXPECT_EQ(canvas->childAt(overCustomers.x(), overCustomers.y()), customers);

    // A card scrolled out of the view is offscreen; a hidden item is gone.
    f.view->centerOn(8000, 8000);
    EXPECT_TRUE(orders->state().offscreen);
    f.right->setHidden(true);
    f.document.setItems(f.document.items());
    EXPECT_EQ(canvas->childCount(), 1);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Zoomed out to a quarter, a card's header is a few pixels high: a press in
// it below the card's margin carries the card (as a join or union drop needs)
// rather than resizing its top; the margin above it and the corners still
// resize.
TEST(CanvasSurface, AtLowZoomTheHeaderCarriesTheCardBeforeItsTopBorder)
{
    struct Case {
        const char* name;
        QPointF grab;
        QRectF expected;
    };
    const Case cases[] = {
        {"header, 6 points down", {1300, 1006}, {1000, 900, 600, 500}},
        {"header, 30 points down", {1300, 1030}, {1000, 900, 600, 500}},
        {"the margin above it", {1300, 1002}, {1000, 900, 600, 600}},
        {"the top-left corner", {1003, 1006}, {1000, 900, 600, 600}},
    };
    for (const Case& c : cases) {
        Surface f;
        f.zoom.setZoomLevel(25);
        f.view->centerOn(1700, 1250);
        f.drag(c.grab, c.grab + QPointF(0, -100));
        EXPECT_EQ(f.left->rect(), c.expected) << c.name;
    }
}

} // namespace
} // namespace vorn
