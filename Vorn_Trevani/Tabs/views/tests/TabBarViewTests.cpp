/*
 * Drives a TabBarContainer on a document through clicks, drags and context menus, and checks both
 * what the tab bar manager holds and what the widgets show. The fixture builds document, manager
 * and bar; open adds a frame with its tab, and view finds the widget for it. Where a change is
 * animated, a test first checks the state just after the action, then processes events until the
 * movement has ended. Drags are played by emitting the tab view's own signals, so no real pointer
 * is needed.
 */
#include "TabsTestSupport.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include "VornTrevani/TabsViews/EditorTabBarLeadingAccessories.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TabsViews/EditorTabs.h"
#include "VornTrevani/TabsViews/SpringLoading.h"
#include "VornTrevani/TabsViews/TabBarContainer.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QScrollBar>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

using test::addFrame;
using test::processEventsUntil;
using test::RecordingEnvironment;
using test::tabbedDocument;

class TabBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        bar = std::make_unique<TabBarContainer>(*document, [this](const Uuid& id) { renamed.push_back(id); });
        // 29 is the tab row's 28 and the separator line's 1.
        bar->resize(900, 29);
        bar->show();
    }

    // Adds a new frame for each call and returns its tab item, whose id is the key to the view and
    // to the manager's isOpen. With temporary set, the tab is the one temporaryTab returns until
    // it is kept.
    DocumentTabBarItemPtr open(const char* name, bool temporary = false)
    {
        const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*addFrame(*document, name));
        tabs.openTab(tab, temporary);
        return tab;
    }

    // Looks the view up by id on each call. The pointer is not owning, so a test that watches a
    // tab disappear needs a QPointer.
    EditorTabView* view(const DocumentTabBarItemPtr& tab) { return bar->tabStrip()->tabView(tab->id()); }

    // The order of these members matters: document is built from environment, and tabs refers into
    // document. Destruction runs backwards, so the bar goes before the document it shows.
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = tabbedDocument(environment);
    DocumentTabBarManager& tabs = *tabBarManager(*document);
    std::unique_ptr<TabBarContainer> bar;
    std::vector<Uuid> renamed;
};

TEST_F(TabBarTest, TheStripShowsTheManagersTabsInOrderOverlappingByOnePoint)
{
    EXPECT_EQ(bar->tabStrip()->tabViews().size(), 0);
    EXPECT_EQ(bar->height(), TabBarContainer::tabBarHeight + 1);
    EXPECT_EQ(bar->leadingAccessories()->mapTo(bar.get(), QPoint(0, 0)).x(), -1)
        << "the row begins one point before the bar's leading edge";
    EXPECT_EQ(bar->tabStrip()->mapTo(bar.get(), QPoint(bar->tabStrip()->width(), 0)).x(), bar->width())
        << "and ends at its trailing edge";
    const auto a = open("orders");
    const auto b = open("customers");
    const QList<EditorTabView*> views = bar->tabStrip()->tabViews();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->item()->id(), a->id());
    // With the first tab at x 0 and 120 wide, the second begins at 119, so the two share one
    // column.
    EXPECT_EQ(views[1]->x(), views[0]->x() + views[0]->width() - 1);
    EXPECT_EQ(views[0]->height(), 28);
    tabs.renameTabs(a->id(), QStringLiteral("sales"));
    EXPECT_EQ(view(a)->item()->name(), QStringLiteral("sales"));
}

// The strip read and keyed as a person meets it, with tabs open: human
// names on what takes the keyboard, no key bound twice or kept by the
// desktop.
TEST_F(TabBarTest, TheStripIsWalkedWithTabsOpen)
{
    open("orders");
    open("customers", true);
    // Lets the pending layout and show events run, so that the walks below meet the tabs as they
    // stand on screen.
    test::processEventsFor(10);
    EXPECT_EQ(test::controlsWithoutHumanNames({bar.get()}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(bar.get()), QStringList());
    EXPECT_EQ(test::shortcutsTheDesktopKeeps(bar.get()), QStringList());
}

TEST_F(TabBarTest, ClickingATabSelectsItRecordsHistoryAndClickingTheSelectedOneDoesNothing)
{
    const auto a = open("orders");
    const auto b = open("customers");
    ASSERT_TRUE(isSameTab(tabs.selectedTab(), b));
    // Opening the two tabs may already have written to the history, so the test compares sizes
    // before and after instead of expecting a fixed number.
    const qsizetype historyBefore = tabs.history().size();
    QTest::mouseClick(view(a), Qt::LeftButton, {}, QPoint(60, 14));
    EXPECT_TRUE(isSameTab(tabs.selectedTab(), a));
    // The newest entry stands at index 0. value returns a null item for an empty history, where
    // indexing would be out of range.
    EXPECT_TRUE(isSameTab(tabs.history().value(0), a));
    const qsizetype historyAfter = tabs.history().size();
    EXPECT_EQ(historyAfter, historyBefore + 1);
    QTest::mouseClick(view(a), Qt::LeftButton, {}, QPoint(60, 14));
    EXPECT_EQ(tabs.history().size(), historyAfter);
}

// The entries of the menu that opens on `tab` when `open` runs, as it shows:
// each title with "(off)" when disabled; where it opened, and whether it was
// drawn at its full size.
struct ShownMenu {
    QStringList entries;
    QPoint topLeft;
    bool fullSize = false;
};

// Relies on open() blocking while the menu is up: the timer then fires inside the menu's own event
// loop, reads the menu and closes it, which lets open() return. The timer must therefore start
// before open() is called. If open() returns without having shown a menu, the result keeps its
// empty entries.
ShownMenu menuShownBy(const std::function<void()>& open)
{
    ShownMenu shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A popup that isn't on screen yet has no final geometry, so it is left for the next tick.
        if (!menu || !menu->isVisible())
            return;
        // Stopped before anything is read, so a later tick can't append the entries a second time.
        poll.stop();
        shown.topLeft = menu->geometry().topLeft();
        shown.fullSize = menu->isVisible() && menu->width() >= menu->sizeHint().width()
            && menu->height() >= menu->sizeHint().height();
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                shown.entries.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        menu->close();
    });
    poll.start();
    open();
    return shown;
}

// A dictionary's tab has its frame's menu: every entry enabled as on the
// frame's own tab, Duplicate included; the reveal named for this desktop.
TEST_F(TabBarTest, ADictionaryTabsMenuShowsTheFramesEntriesEnabled)
{
    PageMenuRegistry::application().addFrameTabKind(framePageKinds::dictionary);
    const auto orders = open("orders");
    const DocumentTabBarItemPtr dictionary = DocumentTabBarItem::dictionary(*document->frames().front());
    tabs.openTab(dictionary, false);
    EditorTabView* tab = view(dictionary);
    ASSERT_TRUE(tab && tab->isVisible());
    // The expected menu positions below are mapped from the tab, so it must have come to rest; a
    // tab still sliding in would give another point.
    ASSERT_TRUE(processEventsUntil([&] { return !bar->tabStrip()->isMoving(tab); }, 1000)) << "in its place";

    const auto contextMenu = [tab](QContextMenuEvent::Reason reason) {
        return [tab, reason] {
            QContextMenuEvent event(reason, QPoint(40, 14), tab->mapToGlobal(QPoint(40, 14)));
            QApplication::sendEvent(tab, &event);
        };
    };
    const ShownMenu byMouse = menuShownBy(contextMenu(QContextMenuEvent::Mouse));
    EXPECT_TRUE(byMouse.fullSize);
    // contains compares whole strings, so a disabled entry fails as well: it would be listed as
    // "Duplicate (off)", not "Duplicate".
    for (const char* title : {"Show in File Manager", "Duplicate", "Sort By...", "Group By...", "Export..."})
        EXPECT_TRUE(byMouse.entries.contains(QString::fromUtf8(title))) << title << " in " << byMouse.entries.join(u'|').toStdString();
    // Searches the joined titles, so the word is found inside a longer title too.
    EXPECT_FALSE(byMouse.entries.join(u'|').contains(QStringLiteral("Finder")));

    EXPECT_EQ(byMouse.topLeft, tab->mapToGlobal(QPoint(40, 14)));
    // From the keyboard (the Menu key, Shift+F10): under the tab.
    const ShownMenu byKeys = menuShownBy(contextMenu(QContextMenuEvent::Keyboard));
    EXPECT_EQ(byKeys.entries, byMouse.entries);
    // The keyboard event carries the same point (40, 14) as the mouse event, yet the menu must
    // ignore it and open at the tab's lower left corner.
    EXPECT_EQ(byKeys.topLeft, tab->mapToGlobal(QPoint(0, tab->height())));
}

TEST_F(TabBarTest, DoubleClickKeepsATemporaryTabOpen)
{
    const auto a = open("orders", true);
    ASSERT_TRUE(isSameTab(tabs.temporaryTab(), a));
    QTest::mouseDClick(view(a), Qt::LeftButton, {}, QPoint(60, 14));
    // The tab leaves the temporary slot but must remain open, so both are checked.
    EXPECT_FALSE(tabs.temporaryTab());
    EXPECT_TRUE(tabs.isOpen(a->id()));
}

// The point of release is in the mark's own coordinates; the press is the same in every case.
struct CloseCase {
    const char* name;
    QPoint release;
    bool closes;
};

class CloseMark : public TabBarTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseMark, ClosesOnlyWhenReleasedStrictlyInside)
{
    const auto a = open("orders");
    // Opening a second tab takes the selection away from the first, so the last check can tell
    // whether the press gave it back.
    open("customers");
    EditorTabCloseButton* mark = view(a)->closeButton();
    QTest::mousePress(mark, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(mark->isPressingClose());
    QTest::mouseRelease(mark, Qt::LeftButton, {}, GetParam().release);
    // Points on the edge count as outside: x 0 and x 16 leave the tab open, x 8 closes it.
    EXPECT_EQ(!tabs.isOpen(a->id()), GetParam().closes);
    EXPECT_FALSE(isSameTab(tabs.selectedTab(), a)) << "a press on the mark never selects the tab";
}

// GoogleTest builds the test names from these case names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CloseMark,
                         testing::Values(CloseCase{"inside", QPoint(8, 8), true},
                                         CloseCase{"onTheLeftEdge", QPoint(0, 8), false},
                                         CloseCase{"onTheRightEdge", QPoint(16, 8), false},
                                         CloseCase{"outside", QPoint(30, 8), false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The pointer comes onto a tab: its close mark fades in; it leaves: the mark
// fades out and is gone, and meanwhile takes no press.
TEST_F(TabBarTest, TheCloseMarkFadesInAndOutWithThePointer)
{
    const auto a = open("orders");
    EditorTabView* tab = view(a);
    EditorTabCloseButton* mark = tab->closeButton();
    ASSERT_FALSE(mark->isVisible());
    // The event takes the same point three times, in the coordinates of the tab, its window and
    // the screen.
    QEnterEvent enter(QPointF(30, 14), tab->mapTo(tab->window(), QPointF(30, 14)), tab->mapToGlobal(QPointF(30, 14)));
    QApplication::sendEvent(tab, &enter);
    EXPECT_TRUE(mark->isVisible());
    // No events have been processed since the pointer entered, so the fade can only just have
    // begun.
    EXPECT_LT(mark->opacity(), 0.5) << "it starts faint";
    ASSERT_TRUE(processEventsUntil([&] { return mark->opacity() == 1.0; }, 500));
    // Grabbed at full opacity, as the picture that the one without the mark must differ from.
    const QImage shown = tab->grab().toImage();

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tab, &leave);
    EXPECT_TRUE(mark->isVisible()) << "it fades before it goes";
    // During the fade the mark is still visible, so this attribute is what lets presses pass
    // through it.
    EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(processEventsUntil([&] { return !mark->isVisible(); }, 500));
    EXPECT_NE(tab->grab().toImage(), shown) << "the mark is no longer drawn";
}

TEST_F(TabBarTest, TheCanvasButtonIsActiveWhileTheCanvasShowsAndShowsIt)
{
    TabBarCanvasButton* canvas = bar->leadingAccessories()->canvasButton();
    // With no tab selected, either the empty tab page or the canvas shows; clearing the flag
    // brings up the canvas, and setting it again further down takes the canvas away.
    tabs.setShowsEmptyTabPage(false);
    EXPECT_TRUE(canvas->isCanvasActive());
    const auto a = open("orders");
    EXPECT_FALSE(canvas->isCanvasActive());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(tabs.selectedTab());
    EXPECT_TRUE(canvas->isCanvasActive());
    tabs.setShowsEmptyTabPage(true);
    EXPECT_FALSE(canvas->isCanvasActive());
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(10, 10));
    // x 400 lies far outside the button, so a handler that asked for a release inside it would
    // leave the empty tab page showing.
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(400, 10));
    EXPECT_FALSE(tabs.showsEmptyTabPage()) << "released off the button, the press still shows the canvas";
}

TEST_F(TabBarTest, HistoryButtonsFollowTheOffset)
{
    QToolButton* back = bar->leadingAccessories()->backButton();
    QToolButton* forward = bar->leadingAccessories()->forwardButton();
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    const auto a = open("orders");
    const auto b = open("customers");
    // Replaces whatever opening the tabs recorded with a known history, newest first. At offset 0
    // the current entry is b; one step back gives offset 1, which is a and the last entry, so back
    // is then disabled and forward enabled.
    tabs.setHistory({b, a});
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(tabs.historyOffset(), 1);
    EXPECT_TRUE(isSameTab(tabs.selectedTab(), a));
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FALSE(back->isEnabled());
}

// How strongly a button's chevron is drawn: its strongest pixel's distance
// from the button's background.
double chevronStrength(QToolButton* button)
{
    const QImage image = button->grab().toImage();
    // The corner pixel stands for the background, which holds as long as the chevron doesn't reach
    // it.
    const QColor background = image.pixelColor(1, 1);
    double strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Adds up the differences of the three channels, so the result runs from 0 for a blank
            // button to 3 for black on white.
            strongest = std::max<double>(strongest, std::abs(pixel.redF() - background.redF())
                                                + std::abs(pixel.greenF() - background.greenF())
                                                + std::abs(pixel.blueF() - background.blueF()));
        }
    return strongest;
}

TEST_F(TabBarTest, AChevronWithNowhereToGoIsDrawnAtHalfStrength)
{
    QToolButton* back = bar->leadingAccessories()->backButton();
    const auto a = open("orders");
    const auto b = open("customers");
    tabs.setHistory({b, a});
    ASSERT_TRUE(back->isEnabled());
    const double enabled = chevronStrength(back);
    // Makes sure that a chevron was drawn at all, and keeps the division below away from a value
    // near zero.
    ASSERT_GT(enabled, 0.1);
    tabs.setHistory({});
    ASSERT_FALSE(back->isEnabled());
    // Compares a ratio, so the test doesn't depend on the theme's colours: a strength of 0.6 when
    // enabled must become about 0.3, within 0.27 to 0.33.
    EXPECT_NEAR(chevronStrength(back) / enabled, 0.5, 0.05);
}

TEST_F(TabBarTest, SpringLoadingSelectsANonSelectedTabWithoutTouchingTheHistory)
{
    const auto a = open("orders");
    const auto b = open("customers");
    const qsizetype history = tabs.history().size();
    SpringLoading* selectedSpring = view(b)->springLoading();
    // The selected tab has nothing to open, so its callback answers noHover; entered passes that
    // on and starts neither blink nor timer.
    EXPECT_EQ(selectedSpring->entered(), SpringLoading::Options::noHover);
    EXPECT_FALSE(selectedSpring->isAnimating());

    SpringLoading* spring = view(a)->springLoading();
    EXPECT_EQ(spring->entered(), SpringLoading::Options::enabled);
    EXPECT_TRUE(spring->isAnimating());
    EXPECT_DOUBLE_EQ(spring->highlightOpacity(), 1.0);
    EXPECT_EQ(spring->entered(), SpringLoading::Options::none) << "a running highlight is kept";
    // The blink fades: from full through the values between to 20 %.
    double faintest = 1;
    bool between = false;
    // The condition never holds, so the loop runs to its time limit of one whole blink, down and
    // up again, and samples the opacity on the way. The lowest sample must come near 0.2 without
    // going below it.
    test::processEventsUntil([&] {
        const double opacity = spring->highlightOpacity();
        faintest = std::min(faintest, opacity);
        between = between || (opacity > 0.3 && opacity < 0.9);
        return false;
    }, 2 * SpringLoading::blinkHalfMs);
    EXPECT_TRUE(between) << "it fades, it does not jump";
    EXPECT_LT(faintest, 0.3);
    EXPECT_GE(faintest, 0.2);
    spring->exited();
    EXPECT_FALSE(spring->isAnimating());
    // exited stopped the timer, so this enter starts the whole delay anew; the 3000 ms below are
    // only an upper limit for the wait.
    spring->entered();
    ASSERT_TRUE(processEventsUntil([&] { return isSameTab(tabs.selectedTab(), a); }, 3000));
    EXPECT_FALSE(spring->isAnimating()) << "the blink stops before the tab opens";
    // Only the selection may change: a click on a tab adds a history entry, spring loading
    // doesn't.
    EXPECT_EQ(tabs.history().size(), history);
}

// A change-history node dropped on the strip opens its frame's copy, and
// Edit › Undo names the addition and takes the copy and its tab away.
TEST_F(TabBarTest, ADroppedNodesCopyIsOneNamedUndoThatClosesItsTab)
{
    const auto orders = open("orders");
    const std::shared_ptr<DataFrame> frame = document->frames().front();
    const size_t frames = document->frames().size();
    const auto data = ChangeHistoryNodeDrag::mimeData(Uuid::random(), *frame->flowDataFrame());
    // The copy is read back from the drag's data alone, as at a real drop, so this also covers
    // what mimeData wrote.
    const FlowDataFramePtr copy = ChangeHistoryNodeDrag::droppedCopy(*data);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(bar->tabStrip()->dropChangeHistoryNode(copy));
    ASSERT_EQ(document->frames().size(), frames + 1);
    EXPECT_EQ(document->frames().back()->flowDataFrame()->name(), "orders (Copy)");
    ASSERT_TRUE(tabs.isOpen(document->frames().back()->id()));
    // Kept now because the undo removes the copy, after which back() would give another frame.
    const Uuid copied = document->frames().back()->id();

    ASSERT_TRUE(document->undoManager().canUndo());
    EXPECT_EQ(document->undoManager().undoActionName(), "Add Frame");
    document->undoManager().undo();
    EXPECT_EQ(document->frames().size(), frames) << "the copy went";
    EXPECT_FALSE(tabs.isOpen(copied)) << "and its tab with it";
    // The undo must reach only the copy; the tab of the source frame stays.
    EXPECT_TRUE(tabs.isOpen(orders->id()));
}

TEST_F(TabBarTest, DraggingATabPastItsNeighbourReordersTheManagerAfterTheDragEnds)
{
    const auto a = open("orders");
    const auto b = open("customers");
    EditorTabView* dragged = view(b);
    const double start = dragged->mapToGlobal(QPoint(dragged->width() / 2, 14)).x();
    const double firstLeft = view(a)->mapToGlobal(QPoint(0, 0)).x();
    // Each signal carries the tab's id, the global x where the drag began and the pointer's
    // present x. The pointer goes left in steps and ends 20 points inside the first tab, far
    // enough for the two to change places.
    emit dragged->dragMoved(b->id(), start, start - 5);
    emit dragged->dragMoved(b->id(), start, start - 20);
    emit dragged->dragMoved(b->id(), start, firstLeft + 20);
    // During the drag the new order exists only in the strip's reorder state; the manager still
    // has the old one.
    EXPECT_EQ(bar->tabStrip()->reorder().openedTabs(), (QList<Uuid>{b->id(), a->id()}));
    EXPECT_EQ(tabs.tabs().first()->id(), a->id()) << "nothing is written during the drag";
    emit dragged->dragReleased(b->id());
    // Waited for, since the manager need not have the new order as soon as the release signal
    // returns.
    ASSERT_TRUE(processEventsUntil([&] { return tabs.tabs().first()->id() == b->id(); }));
}

TEST_F(TabBarTest, OverflowShadowsShowAtTheEdgesBeyondWhichTabsAreHidden)
{
    // Narrow enough that five tabs don't fit, which both shadow checks depend on.
    bar->resize(420, 29);
    test::processEventsFor(20);
    QList<DocumentTabBarItemPtr> opened;
    for (const char* name : {"orders_2021", "orders_2022", "orders_2023", "orders_2024", "orders_2025"})
        opened.append(open(name));
    tabs.setSelectedTab(opened.first());
    EditorTabs* strip = bar->tabStrip();
    ASSERT_GT(strip->viewport()->width(), 0);
    // The offset is 0 at the start of the row and negative once it has scrolled, the opposite sign
    // of a scroll bar's value.
    ASSERT_TRUE(processEventsUntil([&] { return strip->contentOffset() == 0; }))
        << strip->contentOffset() << " " << strip->viewport()->width();
    EXPECT_FALSE(strip->showsLeadingShadow());
    EXPECT_TRUE(strip->showsTrailingShadow());
    tabs.setSelectedTab(opened.last());
    ASSERT_TRUE(processEventsUntil([&] { return strip->contentOffset() < 0; }));
    EXPECT_TRUE(processEventsUntil([&] { return !strip->showsTrailingShadow(); }))
        << "the selected last tab is scrolled fully into view";
    EXPECT_TRUE(strip->showsLeadingShadow());
}

// Where a tab view is drawn and how opaque, as the user sees it move.
double opacityOf(const QWidget* view)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    // A view without an opacity effect is drawn fully opaque, hence 1.0 once no fade is applied.
    return effect ? effect->opacity() : 1.0;
}

// An opened tab slides in from 14 points to the left of its place while it
// fades in; the tab after it moves over. A closed tab fades out where it
// stood and is then gone.
// Scrolled to show the selected tab, the row stops with a whole tab at its
// leading edge, beside the canvas button, whichever tab is selected and
// however wide the strip; the canvas shown leaves the row as it was. A tab
// cut there read as covered by the button.
TEST_F(TabBarTest, NoTabIsCutBesideTheCanvasButtonWhenTheRowScrolls)
{
    bar->resize(520, 29);
    for (const char* name : {"orders", "Change History for \u201corders\u201d", "customers", "Payments and refunds of 2024",
             "Profile for \u201cPayments\u201d", "regions", "Dictionary for Payments"})
        open(name);
    EditorTabs& strip = *bar->tabStrip();
    // Waits a fixed time for scrolling and insertion to finish, because check compares final
    // positions.
    const auto settle = [] { test::processEventsFor(450); };
    settle();
    const auto check = [&](const std::string& when) {
        const int offset = strip.horizontalScrollBar()->value();
        const int visible = strip.viewport()->width();
        for (const EditorTabView* tab : strip.tabViews()) {
            const QRect place = strip.placeOf(tab->item()->id());
            // A tab is cut when the scroll offset falls strictly between its edges: one from 60 to
            // 180 is cut at 100. Both signs must be strict, since QRect::right is the last column
            // and neighbours share one: a tab at 0 and 101 wide ends at 100, the next begins at
            // 100, and an offset of 100 cuts neither.
            EXPECT_FALSE(place.left() < offset && offset < place.right())
                << when << ": " << tab->item()->name().toStdString() << " from " << place.left() << " to " << place.right()
                << " is cut at the leading edge, at " << offset;
        }
        // While the canvas shows, no tab is selected and only the check of the leading edge
        // applies.
        if (const DocumentTabBarItemPtr& selected = tabs.selectedTab()) {
            const QRect place = strip.placeOf(selected->id());
            EXPECT_GE(place.left(), offset) << when << ": the selected tab is whole";
            EXPECT_LE(place.right(), offset + visible) << when << ": the selected tab is whole";
        }
    };
    for (const DocumentTabBarItemPtr& tab : tabs.tabs()) {
        tabs.setSelectedTab(tab);
        settle();
        check("with " + tab->name().toStdString() + " selected");
    }
    // The loop ended with the last tab selected, so the row stands at its far end.
    EXPECT_TRUE(strip.showsLeadingShadow());
    EXPECT_FALSE(strip.showsTrailingShadow()) << "the last tab shown, nothing lies beyond";
    QTest::mouseClick(bar->leadingAccessories()->canvasButton(), Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    check("with the canvas shown");
    bar->resize(470, 29);
    settle();
    check("narrower");
    tabs.setSelectedTab(tabs.tabs().front());
    settle();
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 0);
    // QRect::right gives the last column inside the rectangle, so the width is one more.
    EXPECT_EQ(strip.widget()->width(), strip.placeOf(tabs.tabs().back()->id()).right() + 1)
        << "back at the start, the row is as wide as its tabs";
    EXPECT_TRUE(strip.showsTrailingShadow());
    // QPixmap::save doesn't create directories, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    tabs.setSelectedTab(tabs.tabs().back());
    settle();
    EXPECT_TRUE(bar->grab().save(QStringLiteral(VORN_SCREENSHOTS "/tab-strip-scrolled.png")));
}

TEST_F(TabBarTest, AnOpenedTabSlidesAndFadesInAndAClosedOneFadesOut)
{
    const auto a = open("orders");
    const auto c = open("customers");
    EditorTabs* strip = bar->tabStrip();
    // Both tabs must be at rest, or customersBefore would record a position in the middle of a
    // slide.
    ASSERT_TRUE(processEventsUntil([&] { return !strip->isMoving(view(a)) && !strip->isMoving(view(c)); }));
    tabs.setSelectedTab(a);
    const int customersBefore = view(c)->x();

    const auto b = open("invoices"); // after the selected tab
    EditorTabView* opened = view(b);
    ASSERT_TRUE(opened);
    // placeOf gives the tab's final place while the widget itself is still on its way there.
    const QRect place = strip->placeOf(b->id());
    EXPECT_TRUE(strip->isMoving(opened));
    EXPECT_LT(opened->x(), place.x()) << "it starts left of its place";
    EXPECT_GE(opened->x(), place.x() - EditorTabs::insertionDistance);
    EXPECT_LT(opacityOf(opened), 0.5) << "and nearly transparent";
    EXPECT_TRUE(processEventsUntil([&] { return opened->x() > place.x() - EditorTabs::insertionDistance; }, 1000));
    ASSERT_TRUE(processEventsUntil([&] { return !strip->isMoving(opened); }, 1000));
    EXPECT_EQ(opened->geometry(), place);
    EXPECT_EQ(opacityOf(opened), 1.0);
    // The shared column counts once: a new tab 130 wide moves the next one by 129.
    EXPECT_EQ(view(c)->x(), customersBefore + place.width() - 1) << "the next tab moved over";

    // Becomes null when the view is deleted, which is how the test sees that the closed tab is
    // gone.
    QPointer<EditorTabView> closing = opened;
    tabs.closeTab(b, false);
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->isVisible()) << "it fades where it stood";
    EXPECT_EQ(closing->geometry(), place);
    EXPECT_TRUE(closing->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(strip->isMoving(closing));
    // The null test comes first, because the view may be deleted between two polls and opacityOf
    // reads through the pointer.
    EXPECT_TRUE(processEventsUntil([&] { return closing.isNull() || opacityOf(closing) < 0.9; }, 1000));
    EXPECT_TRUE(processEventsUntil([&] { return closing.isNull(); }, 1000)) << "and is gone";
    EXPECT_EQ(strip->tabViews().size(), 2);
}

// A dragged tab stays under the pointer while the neighbour it passes moves
// over; released, it glides into its place.
TEST_F(TabBarTest, ThePassedNeighbourMovesOverAndTheReleasedTabGlidesIntoPlace)
{
    const auto a = open("orders");
    const auto b = open("customers");
    EditorTabs* strip = bar->tabStrip();
    ASSERT_TRUE(processEventsUntil([&] { return !strip->isMoving(view(a)) && !strip->isMoving(view(b)); }));
    EditorTabView* dragged = view(b);
    EditorTabView* neighbour = view(a);
    const double start = dragged->mapToGlobal(QPoint(dragged->width() / 2, 14)).x();
    const double firstLeft = neighbour->mapToGlobal(QPoint(0, 0)).x();
    emit dragged->dragMoved(b->id(), start, start - 5);
    emit dragged->dragMoved(b->id(), start, start - 20);
    // Read after the drag is under way, as the starting point for the exact distance checked
    // below.
    const int underPointer = dragged->x();
    const double passing = firstLeft + 20;
    emit dragged->dragMoved(b->id(), start, passing);
    ASSERT_EQ(strip->reorder().openedTabs(), (QList<Uuid>{b->id(), a->id()}));
    EXPECT_FALSE(strip->isMoving(dragged)) << "the dragged tab follows the pointer at once";
    // The tab moves just as far as the pointer. With start 200 and firstLeft 0, the pointer goes
    // from 180 to 20, so x falls by 160.
    EXPECT_EQ(dragged->x(), underPointer + qRound(passing - (start - 20)));
    EXPECT_TRUE(strip->isMoving(neighbour));
    // The neighbour makes room by moving right, so on its way it is still left of its new place.
    EXPECT_LT(neighbour->x(), strip->placeOf(a->id()).x()) << "the neighbour is on its way over";
    ASSERT_TRUE(processEventsUntil([&] { return !strip->isMoving(neighbour); }, 1000));
    EXPECT_EQ(neighbour->geometry(), strip->placeOf(a->id()));

    emit dragged->dragReleased(b->id());
    EXPECT_TRUE(strip->isMoving(dragged)) << "it glides back";
    // The tab was released where the pointer held it, not in its slot, so there is a distance left
    // to glide.
    EXPECT_NE(dragged->geometry(), strip->placeOf(b->id()));
    ASSERT_TRUE(processEventsUntil([&] { return !strip->isMoving(dragged); }, 1000));
    EXPECT_EQ(dragged->geometry(), strip->placeOf(b->id()));
}

// The selected tab is drawn above its neighbours (its edge over theirs), a
// dragged one above all.
TEST_F(TabBarTest, TheSelectedTabDrawsAboveItsNeighboursAndADraggedOneAboveAll)
{
    const auto a = open("orders");
    const auto b = open("customers");
    const auto c = open("invoices");
    tabs.setSelectedTab(b);
    QWidget* row = view(a)->parentWidget();
    // Qt keeps sibling widgets in stacking order in children(), and raising one moves it to the
    // end, so a higher index is drawn on top.
    const auto stackIndex = [row](QWidget* child) { return row->children().indexOf(child); };
    EXPECT_GT(stackIndex(view(b)), stackIndex(view(a)));
    // The right neighbour was opened later, so by creation order alone it would lie above the
    // selected tab.
    EXPECT_GT(stackIndex(view(b)), stackIndex(view(c))) << "the selected tab over its right neighbour too";
    EditorTabView* dragged = view(c);
    const double start = dragged->mapToGlobal(QPoint(dragged->width() / 2, 14)).x();
    emit dragged->dragMoved(c->id(), start, start - 4);
    EXPECT_GT(stackIndex(view(c)), stackIndex(view(b))) << "the dragged tab over the selected one";
    // Ends the drag, so that the fixture isn't torn down in the middle of one.
    emit dragged->dragReleased(c->id());
}

} // namespace
} // namespace vorn
