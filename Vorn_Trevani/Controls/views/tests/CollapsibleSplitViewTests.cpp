/*
 * Drives a split view from outside, by toggle() and by a posted notification, and checks the pane
 * sizes, the divider's place and what onCollapse reports. Most cases build a Fixture, which shows
 * the view at 400 by 500 and records the reports. State and reports change at once while the
 * thickness follows in a slide, so a case reads the state straight after the call and runs
 * slideEnds() before it measures. The expected sizes are worked out from the height of 500.
 */
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/ReadingOrderFocus.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The callback holds this object's address and the destructor deletes the view, so a Fixture must
// be neither copied nor moved.
struct Fixture {
    std::vector<bool> collapses;
    CollapsibleSplitView* view = nullptr;

    explicit Fixture(CollapsibleSplitViewOptions options)
    {
        options.onCollapse = [this](bool collapsed) { collapses.push_back(collapsed); };
        view = new CollapsibleSplitView(std::move(options), new QWidget, new QWidget, new QWidget);
        view->resize(400, 500);
        view->show();
        test::drainEvents();
    }
    ~Fixture() { delete view; }
};

// Until a pane opened or closed by code has slid into place.
void slideEnds(const CollapsibleSplitView& view)
{
    ASSERT_TRUE(test::processEventsUntil([&] { return !view.isSliding(); }));
    test::drainEvents();
}

void post(const QVariantMap& userInfo)
{
    // The sender is null, so the pane is picked by the id in the map alone. Callers read
    // isCollapsed() on the next line without running events, so they rely on delivery before
    // post() returns.
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr, userInfo);
}

TEST(CollapsibleSplitView, ABottomPaneWithARatioTakesItsShareAtTheFirstLayoutOnly)
{
    CollapsibleSplitViewOptions options;
    options.id = QStringLiteral("frame-footer");
    options.defaultHeightRatio = 0.6;
    Fixture fixture(options);
    const QList<int> sizes = fixture.view->splitter()->sizes();
    // 0.6 of 500 is 300. The other 200 lose one point to the divider, which leaves 199 for the
    // main pane.
    EXPECT_NEAR(sizes[1], 300, 1);
    EXPECT_NEAR(sizes[0], 199, 1) << "the divider at 200 points from the top";
    // A ratio applied again at this height would give 0.6 of 800, or 480, so a bottom pane still
    // at 300 shows that it was used once.
    fixture.view->resize(400, 800);
    test::drainEvents();
    EXPECT_NEAR(fixture.view->splitter()->sizes()[1], 300, 1) << "later layouts do not move it again";
}

TEST(CollapsibleSplitView, APaneCreatedCollapsedTakesItsRatioWhenItFirstOpens)
{
    CollapsibleSplitViewOptions options;
    options.id = QStringLiteral("history-panel");
    options.defaultHeightRatio = 0.6;
    options.initiallyCollapsed = true;
    Fixture fixture(options);
    EXPECT_TRUE(fixture.view->isCollapsed());
    EXPECT_EQ(fixture.view->splitter()->sizes()[1], 0);
    EXPECT_FALSE(fixture.view->dividerView()->isVisible());

    post({{QStringLiteral("id"), QStringLiteral("history-panel")}, {QStringLiteral("isCollapsed"), false}});
    slideEnds(*fixture.view);
    EXPECT_NEAR(fixture.view->splitter()->sizes()[1], 300, 1) << "six tenths of the height";
}

TEST(CollapsibleSplitView, TheNotificationTogglesOnlyItsOwnPaneAndOnlyIntoAnotherState)
{
    CollapsibleSplitViewOptions options;
    options.id = QStringLiteral("frame-footer");
    Fixture fixture(options);
    // Three posts that must change nothing: one for another id, one whose state is a string and
    // not a bool, and one with no state at all. The last must not be read as a plain toggle.
    post({{QStringLiteral("id"), QStringLiteral("other")}, {QStringLiteral("isCollapsed"), true}});
    post({{QStringLiteral("id"), QStringLiteral("frame-footer")}, {QStringLiteral("isCollapsed"), QStringLiteral("yes")}});
    post({{QStringLiteral("id"), QStringLiteral("frame-footer")}});
    EXPECT_FALSE(fixture.view->isCollapsed());
    EXPECT_TRUE(fixture.collapses.empty());
    post({{QStringLiteral("id"), QStringLiteral("frame-footer")}, {QStringLiteral("isCollapsed"), true}});
    EXPECT_TRUE(fixture.view->isCollapsed());
    // Asks for the state the pane is already in, so it adds no second report: the list still holds
    // a single true.
    post({{QStringLiteral("id"), QStringLiteral("frame-footer")}, {QStringLiteral("isCollapsed"), true}});
    EXPECT_EQ(fixture.collapses, std::vector<bool>{true});
    fixture.view->toggle();
    EXPECT_FALSE(fixture.view->isCollapsed());
    EXPECT_EQ(fixture.collapses, (std::vector<bool>{true, false}));
}

TEST(CollapsibleSplitView, TheDividerBarStaysAtTheEdgeWhenAskedToOnCollapse)
{
    CollapsibleSplitViewOptions options;
    options.id = QStringLiteral("exploration-bottom");
    options.showDividerOnCollapse = true;
    options.dividerSize = 24;
    Fixture fixture(options);
    fixture.view->toggle();
    slideEnds(*fixture.view);
    EXPECT_TRUE(fixture.view->dividerView()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so for a height of 500 the bar has to
    // end at row 499. A bar 24 high then starts at row 476, and the splitter may reach row 475 at
    // most.
    EXPECT_EQ(fixture.view->dividerView()->geometry().bottom(), fixture.view->height() - 1);
    EXPECT_EQ(fixture.view->splitter()->handleWidth(), 24);
    EXPECT_LE(fixture.view->splitter()->geometry().bottom(), fixture.view->dividerView()->geometry().top() - 1)
        << "the bar does not cover the main pane";
}

// Closed and opened by code (a menu, a header's button), the pane slides; its
// state, and what it tells, change at once. Dragged, it follows the mouse.
TEST(CollapsibleSplitView, APaneClosedAndOpenedByCodeSlides)
{
    CollapsibleSplitViewOptions options;
    options.id = QStringLiteral("history-panel");
    options.defaultHeightRatio = 0.4;
    // The slide from 200 to 0 has to pass below this minimum, so the limit must be lifted while it
    // runs and be put back once the pane is open.
    options.minimumCollapsibleThickness = 120;
    Fixture fixture(options);
    CollapsibleSplitView& view = *fixture.view;
    const auto paneThickness = [&] { return view.splitter()->sizes()[1]; };
    const int open = paneThickness();
    ASSERT_NEAR(open, 200, 1);

    view.toggle();
    EXPECT_TRUE(view.isCollapsed());
    EXPECT_EQ(fixture.collapses, std::vector<bool>{true}) << "told at once";
    EXPECT_TRUE(view.isSliding());
    EXPECT_EQ(paneThickness(), open) << "the slide starts where the pane is";
    // Half way it is below its smallest thickness and still seen.
    ASSERT_TRUE(test::processEventsUntil([&] { return paneThickness() < 120 && paneThickness() > 0; }));
    EXPECT_TRUE(view.splitter()->widget(1)->isVisible());
    slideEnds(view);
    EXPECT_EQ(paneThickness(), 0);
    EXPECT_FALSE(view.splitter()->widget(1)->isVisible());

    view.toggle();
    EXPECT_FALSE(view.isCollapsed());
    EXPECT_TRUE(view.splitter()->widget(1)->isVisible()) << "the content is there as the slide begins";
    EXPECT_LT(paneThickness(), open);
    slideEnds(view);
    EXPECT_EQ(paneThickness(), open) << "back at the thickness it had";
    EXPECT_GE(view.splitter()->widget(1)->minimumHeight(), 120) << "its limits back";
    EXPECT_EQ(fixture.collapses, (std::vector<bool>{true, false}));

    // Turned round half way, it slides back from where it got to.
    view.toggle();
    // Waits just until the pane has begun to shrink, so that the next toggle meets a slide under
    // way. The thickness to go back to must still be the open one and not the size reached when it
    // was turned round.
    ASSERT_TRUE(test::processEventsUntil([&] { return paneThickness() < open; }));
    view.toggle();
    slideEnds(view);
    EXPECT_FALSE(view.isCollapsed());
    EXPECT_EQ(paneThickness(), open);
}

// A closed pane above the main one, as a table's insert-column pane.
CollapsibleSplitViewOptions closedTopPane(const QString& id)
{
    CollapsibleSplitViewOptions options;
    options.id = id;
    options.side = CollapsableSide::top;
    options.dividerSize = 28;
    options.minimumCollapsibleThickness = 100;
    options.initiallyCollapsed = true;
    return options;
}

TEST(CollapsibleSplitView, ATopPaneOpenedLaterHasItsBarOnTheHandleBetweenThePanes)
{
    Fixture fixture(closedTopPane(QStringLiteral("frame-insertColumn-Tab")));
    EXPECT_FALSE(fixture.view->dividerView()->isVisible());

    fixture.view->toggle();
    slideEnds(*fixture.view);
    // handle(1) lies between the first and the second pane; handle(0) is never shown. A handle's
    // geometry is in the splitter's coordinates and the bar's is in the view's, so the splitter's
    // position is added before the two are compared.
    const QRect handle = fixture.view->splitter()->handle(1)->geometry().translated(fixture.view->splitter()->pos());
    EXPECT_TRUE(fixture.view->dividerView()->isVisible());
    EXPECT_GE(handle.top(), 100) << "below the opened pane";
    EXPECT_EQ(fixture.view->dividerView()->geometry(), handle);
}

TEST(CollapsibleSplitView, APaneMadeOnItsFirstOpeningShowsWithItsBarHoweverItOpens)
{
    // By code, and by the notification a menu posts.
    for (const bool byNotification : {false, true}) {
        SCOPED_TRACE(byNotification ? "notification" : "toggle");
        CollapsibleSplitViewOptions options = closedTopPane(QStringLiteral("frame-insertColumn-Canvas"));
        CollapsibleSplitView* view = nullptr;
        QWidget* content = nullptr;
        int made = 0;
        // May run at more than one expansion, hence the guard that makes the content once. It
        // reads view through a reference when it is called, by which time the pointer has been
        // set.
        options.beforeExpanding = [&] {
            if (content)
                return;
            ++made;
            content = new QWidget;
            view->setCollapsibleView(content);
            view->setDividerView(new QWidget);
        };
        std::vector<bool> collapses;
        options.onCollapse = [&](bool collapsed) {
            collapses.push_back(collapsed);
            if (!collapsed) {
                EXPECT_TRUE(content && content->isVisible()) << "the pane's content is there when it is told it opened";
            }
        };
        view = new CollapsibleSplitView(std::move(options), new QWidget, nullptr, nullptr);
        view->resize(400, 500);
        view->show();
        test::drainEvents();
        EXPECT_FALSE(view->dividerView());

        if (byNotification)
            post({{QStringLiteral("id"), QStringLiteral("frame-insertColumn-Canvas")}, {QStringLiteral("isCollapsed"), false}});
        else
            view->toggle();
        slideEnds(*view);
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->isVisible());
        // The minimum of 100 may include the bar's 28, so the content is sure of 72.
        EXPECT_GE(content->height(), 100 - 28);
        ASSERT_TRUE(view->dividerView());
        EXPECT_TRUE(view->dividerView()->isVisible());
        EXPECT_EQ(view->dividerView()->geometry(), view->splitter()->handle(1)->geometry().translated(view->splitter()->pos()));

        view->toggle();
        view->toggle();
        EXPECT_EQ(made, 1) << "made once";
        EXPECT_EQ(collapses, (std::vector<bool> {false, true, false}));
        // The callbacks refer to this turn's locals and the next turn uses the same id, so a view
        // left alive could answer its notification through references that are gone.
        delete view;
    }
}

} // namespace
// The divider's bar lies over the splitter, between its panes: Tab reads
// it there, after the top pane's controls and before the bottom pane's.
TEST(CollapsibleSplitView, TheDividersBarIsReadBetweenThePanes)
{
    QWidget window;
    auto* top = new QWidget;
    auto* above = new QPushButton(QStringLiteral("Above"), top);
    auto* bottom = new QWidget;
    auto* below = new QPushButton(QStringLiteral("Below"), bottom);
    auto* bar = new QWidget;
    auto* onBar = new QPushButton(QStringLiteral("On the bar"), bar);
    new QVBoxLayout(bar);
    bar->layout()->addWidget(onBar);
    CollapsibleSplitViewOptions options;
    options.dividerSize = 28;
    auto* split = new CollapsibleSplitView(std::move(options), top, bottom, bar, &window);
    (new QVBoxLayout(&window))->addWidget(split);
    window.resize(400, 500);
    window.show();
    test::drainEvents();
    // The buttons have different parents, so mapTo() brings them to the window's coordinates. The
    // order on screen is settled first, since the reading order is judged against it.
    ASSERT_GT(onBar->mapTo(&window, QPoint()).y(), above->mapTo(&window, QPoint()).y());
    ASSERT_LT(onBar->mapTo(&window, QPoint()).y(), below->mapTo(&window, QPoint()).y());
    // The buttons were made in the order above, below, onBar, so a list in order of creation would
    // fail here.
    const QList<QWidget*> stops = tabStopsInReadingOrder(window);
    EXPECT_EQ(stops, (QList<QWidget*>{above, onBar, below}));
}

} // namespace vorn
