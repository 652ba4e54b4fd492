// The toolbar of a real document window, used as a person would: its items,
// the advisory indicators that appear with their first advisory, the frame
// buttons that follow the selection, the pane toggles, the activity pill and
// its popup, and customisation.

#include "TabsTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/PipelineViews/StatusBar.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/WindowViews/DocumentViewController.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"
#include "VornTrevani/WindowViews/Toolbar.h"
#include "VornTrevani/WindowViews/ToolbarButton.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>

#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::addFrame;
using test::processEventsUntil;
using test::RecordingEnvironment;

namespace Id = ToolbarItemIdentifier;

// Ties a compute error to the frame by its id. Calling it twice for one frame gives two separate
// advisories, which the count test relies on.
Advisory errorOf(const DataFrame& frame)
{
    return Advisory(frame.id(), frame.name(), FlowSourceType::local, AdvisoryType::errorCompute, std::nullopt);
}

// A document with a recording environment and a real window controller. The members are built from
// top to bottom, each from the ones above, and torn down the other way, so the controller goes
// before its document and the document before the environment.
class ToolbarTest : public testing::Test {
protected:
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = std::make_unique<Document>(
        environment.services(),
        DocumentFeatures{{DataChart::itemKind()},
                         {DocumentTabBarAdapter::managerType(), DocumentCoreEngineManager::managerType(),
                          DocumentActivityCenterManager::managerType(), DocumentAdvisoryCenterManager::managerType()}});
    std::unique_ptr<DocumentWindowController> controller = std::make_unique<DocumentWindowController>(*document);
    // This reference and the two below point into the controller and the document, so a test that
    // replaced either object would leave them dangling.
    Toolbar& toolbar = *controller->toolbar();
    // Dereferenced without a check: the manager exists because its type is in the feature list
    // above, and taking it off that list would break every test of this fixture.
    DocumentAdvisoryCenterManager& advisories = *document->manager<DocumentAdvisoryCenterManager>();
    DocumentActivityCenterManager& activities = *activityCenterManager(*document);

    // Gives null for an item that is not in the toolbar. Look the widget up again after changing
    // the item list, as an item added back may be a new widget.
    QWidget* item(const char* identifier) { return toolbar.itemWidget(QString::fromLatin1(identifier)); }
    // Qt reports a widget as visible only when its window is shown too, so this stays false until
    // the test calls showWindow().
    bool shown(const char* identifier)
    {
        QWidget* widget = item(identifier);
        return widget && widget->isVisible();
    }
    // A picture of the screen for a person to look at, kept in the folder
    // VORN_SCENARIO_SCREENSHOTS names (run under xvfb-run to see the window).
    void keepScreenshot(const char* name)
    {
        const QString folder = qEnvironmentVariable("VORN_SCENARIO_SCREENSHOTS");
        // An ordinary run leaves here, without the 300 ms wait below and without writing a file.
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Lets slides and repaints settle before the picture is taken.
        test::processEventsFor(300);
        const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        // Window 0 means the whole screen, so a popup that is a window of its own is in the
        // picture as well.
        EXPECT_TRUE(controller->window()->screen()->grabWindow(0).save(path)) << path.toStdString();
    }
    // Lists identifiers in toolbar order, leaving out items that are registered but hidden. That
    // is the difference from itemIdentifiers(), which still names an indicator with nothing to
    // show.
    QStringList shownItems()
    {
        QStringList out;
        for (const QString& identifier : toolbar.itemIdentifiers())
            if (QWidget* widget = toolbar.itemWidget(identifier); widget && widget->isVisible())
                out.append(identifier);
        return out;
    }
};

TEST_F(ToolbarTest, TheFeedbackItemOpensWhatItIsGivenOrSaysWhyItCannot)
{
    controller->showWindow();
    // An empty action disables the item, and the second argument becomes its tooltip, so the user
    // can read the reason.
    toolbar.setFeedbackAction({}, QStringLiteral("No feedback service."));
    EXPECT_FALSE(item(Id::feedback)->isEnabled());
    EXPECT_EQ(item(Id::feedback)->toolTip(), QStringLiteral("No feedback service."));
    // Starts as null, so the comparison below proves both that the action ran and that it was
    // handed the clicked widget.
    QWidget* anchor = nullptr;
    toolbar.setFeedbackAction([&](QWidget* at) { anchor = at; }, {});
    ASSERT_TRUE(item(Id::feedback)->isEnabled());
    QTest::mouseClick(item(Id::feedback), Qt::LeftButton);
    EXPECT_EQ(anchor, item(Id::feedback));
    // An item added again after a removal keeps the action.
    const QStringList shown = toolbar.itemIdentifiers();
    // Works on a copy, so the full list is still there to put the item back where it was.
    QStringList without = shown;
    without.removeAll(Id::feedback);
    toolbar.setItemIdentifiers(without);
    toolbar.setItemIdentifiers(shown);
    EXPECT_TRUE(item(Id::feedback)->isEnabled());
}

TEST_F(ToolbarTest, TheAssistantItemOpensThePanelAndShowsTheRunsIndicator)
{
    int opened = 0;
    toolbar.setAssistantAction([&] { ++opened; });
    auto* button = static_cast<ToolbarButton*>(item(Id::assistant));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(toolbar.assistantButton(), button);
    EXPECT_EQ(button->objectName(), QStringLiteral("lightningFilterButton"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Open Intelligence Panel..."));
    EXPECT_EQ(button->image(), QStringLiteral("wand.and.rays"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 2) << "every click shows the panel; it never toggles";

    // The image changes on the button already in the toolbar: the pointer taken earlier is still
    // the one checked.
    toolbar.setAssistantImage(QStringLiteral("questionmark.bubble.fill"), QColor(88, 86, 214));
    EXPECT_EQ(button->image(), QStringLiteral("questionmark.bubble.fill"));
    // A customised toolbar makes the item again, with the run's indicator.
    const QStringList shown = toolbar.itemIdentifiers();
    QStringList without = shown;
    without.removeAll(Id::assistant);
    toolbar.setItemIdentifiers(without);
    // There is no assistant button while the item is out of the toolbar, so code that anchors to
    // it must allow for null.
    EXPECT_EQ(toolbar.assistantButton(), nullptr);
    toolbar.setItemIdentifiers(shown);
    // The earlier pointer is not used again after the removal; the item is looked up afresh. Image
    // and enabled state must both come back without being set a second time.
    button = static_cast<ToolbarButton*>(item(Id::assistant));
    EXPECT_EQ(button->image(), QStringLiteral("questionmark.bubble.fill"));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ToolbarTest, ANewDocumentShowsItsItemsWithoutEmptyIndicators)
{
    controller->showWindow();
    EXPECT_EQ(controller->window()->findChild<Toolbar*>(QStringLiteral("MainToolbar")), &toolbar);
    // None of the four indicators is in this list, although they are counted as registered just
    // below: with no advisory, they take no room.
    EXPECT_EQ(shownItems(), (QStringList{Id::toggleSidebar, Id::feedback, Id::statusBar, Id::assistant, Id::exploreFrame,
                                         Id::profileFrame, Id::addSource, Id::toggleInspector}));
    EXPECT_EQ(toolbar.advisoryItems().size(), 4u) << "the hidden indicators are registered";
    EXPECT_EQ(item(Id::addSource)->toolTip(), QStringLiteral("Add Source"));
    EXPECT_FALSE(item(Id::feedback)->isEnabled()) << "nothing set up to send feedback to";
    EXPECT_FALSE(item(Id::assistant)->isEnabled()) << "no panel to open";
    EXPECT_EQ(toolbar.feedbackButton(), item(Id::feedback));
    EXPECT_EQ(static_cast<StatusBar*>(item(Id::statusBar))->statusText(), QStringLiteral("Up to date"));

    // The middle group sits in the middle of the window.
    QWidget* pill = item(Id::statusBar);
    // The pill's centre is mapped into window coordinates before comparing. The 60 pixels leave
    // room for side groups of unequal width: in a window 1200 wide, a centre from 540 to 660
    // passes.
    const int pillCentre = pill->mapTo(controller->window(), pill->rect().center()).x();
    EXPECT_NEAR(pillCentre, controller->window()->width() / 2, 60);
}

TEST_F(ToolbarTest, AnIndicatorAppearsWithTheFirstAdvisoryOfAVisibleFrame)
{
    controller->showWindow();
    const auto orders = addFrame(*document, "orders");
    const auto hidden = addFrame(*document, "hidden");
    // The frame leaves the document's items, but the local handle still gives its id and name for
    // building advisories.
    document->itemsManager()->removeItems({hidden}, false, false);

    advisories.setAdvisories({errorOf(*hidden)});
    EXPECT_FALSE(shown(Id::errorAdvisoryIndicator)) << "a hidden frame's advisory does not count";

    // Three advisories, one of them for the hidden frame, so the indicator must read 3 - 1 = 2.
    // The repeated error of one frame counts twice.
    advisories.setAdvisories({errorOf(*hidden), errorOf(*orders), errorOf(*orders)});
    ASSERT_TRUE(shown(Id::errorAdvisoryIndicator));
    auto* indicator = static_cast<AdvisoryIndicator*>(item(Id::errorAdvisoryIndicator));
    EXPECT_EQ(indicator->button()->text(), QStringLiteral("2"));
    EXPECT_EQ(indicator->count(), 2);
    // What the pointer shows on the button: the item's name, then what it lists.
    EXPECT_TRUE(indicator->button()->toolTip().startsWith(QStringLiteral("Show Errors")))
        << indicator->button()->toolTip().toStdString();
    EXPECT_FALSE(shown(Id::warningAdvisoryIndicator));
    EXPECT_FALSE(shown(Id::optimizationAdvisoryIndicator));
    // Both errors are passed again beside the new advisory, so that two indicators are up when the
    // picture is taken.
    advisories.setAdvisories({errorOf(*orders), errorOf(*orders),
                              Advisory(orders->id(), "orders", FlowSourceType::local,
                                       AdvisoryType::optimizationMissingDescriptions)});
    EXPECT_TRUE(shown(Id::optimizationAdvisoryIndicator));
    keepScreenshot("document-toolbar-indicators");

    // Clicking it opens the sidebar on its issues section.
    indicator->button()->click();
    EXPECT_EQ(document->layoutManager()->sidebarSection(), SidebarSectionType::advisory);
    auto* sidebar = controller->viewController()->sidebarItem();
    EXPECT_FALSE(sidebar->isCollapsed());
    // The collapsed state turns at once but the pane slides open over time, so its width has to be
    // waited for.
    EXPECT_TRUE(processEventsUntil([&] { return sidebar->pane()->width() >= DocumentViewController::paneMinimumWidth; }));

    // Hiding the frame takes its advisories out of the count.
    document->itemsManager()->removeItems({orders}, false, false);
    // The advisories are not set again after the removal: the indicator has to follow the
    // document's items by itself.
    EXPECT_FALSE(shown(Id::errorAdvisoryIndicator));
}

// New Chart opens the chart page of the one selected frame, Profile... its
// profile page.
TEST_F(ToolbarTest, TheChartAndProfileButtonsNeedOneFrame)
{
    controller->showWindow();
    EXPECT_FALSE(item(Id::exploreFrame)->isEnabled()) << "no frame selected";
    const auto orders = addFrame(*document, "orders");
    tabBarManager(*document)->openTab(DocumentTabBarItem::forItem(*orders), false);
    // Settles that the selected tab is a frame first, so a failure below points at the buttons and
    // not at the tab bar.
    ASSERT_EQ(tabBarManager(*document)->selectedTab()->itemType(), DocumentItemType::Frame);
    // The button may follow the selection a little later, so it is waited for; Profile depends on
    // the same selection and is read directly after.
    EXPECT_TRUE(processEventsUntil([&] { return item(Id::exploreFrame)->isEnabled(); }));
    EXPECT_TRUE(item(Id::profileFrame)->isEnabled());
}

TEST_F(ToolbarTest, ThePaneTogglesSlideThePanesAndRecordTheirEvents)
{
    controller->showWindow();
    SplitViewItem* sidebar = controller->viewController()->sidebarItem();
    SplitViewItem* inspector = controller->viewController()->inspectorItem();
    static_cast<QToolButton*>(item(Id::toggleSidebar))->click();
    static_cast<QToolButton*>(item(Id::toggleInspector))->click();
    EXPECT_FALSE(sidebar->isCollapsed()) << "the state turns at once";
    // Both panes slide at the same time, so one wait covers the two widths.
    EXPECT_TRUE(processEventsUntil([&] {
        return sidebar->pane()->width() >= DocumentViewController::paneMinimumWidth
            && inspector->pane()->width() >= DocumentViewController::paneMinimumWidth;
    }));
    // The kept layout is the one the slides ended at.
    QSplitter* splitter = controller->viewController()->splitter();
    const QString layoutKey = controller->viewController()->autosaveName();
    // The name is the settings key read below; if it were empty, the wait would run out without
    // saying why.
    ASSERT_FALSE(layoutKey.isEmpty());
    // Compares the stored bytes with the splitter's present state, so a layout saved halfway
    // through a slide would not match once the panes have stopped.
    EXPECT_TRUE(processEventsUntil([&] { return QSettings().value(layoutKey).toByteArray() == splitter->saveState(); }));
    static_cast<QToolButton*>(item(Id::toggleSidebar))->click();
    // The minimum width, lifted while the pane slides, is given back after.
    EXPECT_TRUE(processEventsUntil([&] {
        // Both conditions matter: the width can reach 0 while the minimum is still lifted, and a
        // pane left that way could later be dragged narrower than allowed.
        return controller->viewController()->splitter()->sizes().front() == 0
            && sidebar->pane()->minimumWidth() == DocumentViewController::paneMinimumWidth;
    }));
    EXPECT_TRUE(sidebar->isCollapsed());
    // Three clicks give three events in click order. Opening and closing the sidebar record the
    // same name, so the event does not tell the direction.
    EXPECT_EQ(environment.events, (std::vector<QString>{"Project Sidebar Toggled", "Project Inspector Toggled",
                                                        "Project Sidebar Toggled"}));
}

TEST_F(ToolbarTest, ThePillShowsRunningWorkAndItsPopupCancelsIt)
{
    controller->showWindow();
    auto* pill = static_cast<StatusBar*>(item(Id::statusBar));
    // The test keeps its own share of the task, so the status can still be read after the cancel,
    // whatever the activity centre does with its copy.
    auto task = std::make_shared<ActivityTask>("Exporting orders", 1, true);
    activities.addTask(task);
    EXPECT_EQ(pill->statusText(), QStringLiteral("Exporting orders"));
    pill->toggleDetail();
    QWidget* popup = pill->detailPopup();
    ASSERT_NE(popup, nullptr);
    // The popup exists before it is necessarily on screen, so its visibility is waited for before
    // the picture and the click.
    ASSERT_TRUE(processEventsUntil([&] { return popup->isVisible(); }));

    keepScreenshot("document-toolbar-activity");

    // One running task must give exactly one cancel button; with more, the click below could
    // cancel something else.
    const auto cancels = popup->findChildren<QToolButton*>(QStringLiteral("cancelButton"));
    ASSERT_EQ(cancels.size(), 1);
    cancels.front()->click();
    EXPECT_EQ(task->status(), ActivityTask::Status::cancelled);
    // Finished tasks are cleared by hand here so that the test need not wait for it. A cancelled
    // task counts as finished, and the pill falls back to its idle text.
    activities.pruneFinishedTasks();
    EXPECT_EQ(pill->statusText(), QStringLiteral("Up to date"));
}

TEST_F(ToolbarTest, CustomisingAddsItemsBackInTheirPlaceAndRegistersIndicators)
{
    controller->showWindow();
    // Made without a parent, so the unique_ptr is the sole owner and deletes the menu at the end
    // of the test.
    std::unique_ptr<QMenu> menu(toolbar.makeCustomizationMenu(nullptr));
    // Each action carries its toolbar identifier as object name. An unknown identifier gives null,
    // hence the assertion before the first use.
    auto action = [&](const char* identifier) { return menu->findChild<QAction*>(QString::fromLatin1(identifier)); };
    ASSERT_NE(action(Id::warningAdvisoryIndicator), nullptr);
    EXPECT_TRUE(action(Id::warningAdvisoryIndicator)->isChecked());

    // Triggering a checked action takes the item out, and the indicator must leave the registered
    // advisory items along with it.
    action(Id::warningAdvisoryIndicator)->trigger();
    EXPECT_FALSE(toolbar.itemIdentifiers().contains(Id::warningAdvisoryIndicator));
    EXPECT_EQ(toolbar.advisoryItems().count(AdvisoryCategory::warning), 0u);
    // Add Source is taken out as well and not added back by hand, which gives the restore at the
    // end something to bring back.
    action(Id::addSource)->trigger();
    EXPECT_EQ(item(Id::addSource), nullptr);

    action(Id::warningAdvisoryIndicator)->trigger();
    const QStringList identifiers = toolbar.itemIdentifiers();
    // The item returns to its default place directly after the error indicator; had it been
    // appended at the end, the two indexes would not be neighbours.
    EXPECT_EQ(identifiers.indexOf(Id::warningAdvisoryIndicator), identifiers.indexOf(Id::errorAdvisoryIndicator) + 1);
    EXPECT_EQ(toolbar.advisoryItems().count(AdvisoryCategory::warning), 1u);
    EXPECT_FALSE(shown(Id::warningAdvisoryIndicator)) << "still nothing to show";

    menu->findChild<QAction*>(QStringLiteral("restoreDefaultToolbar"))->trigger();
    EXPECT_EQ(toolbar.itemIdentifiers(), defaultToolbarItemIdentifiers());
    EXPECT_NE(item(Id::addSource), nullptr);
}

TEST(ToolbarButton, DrawsItsSymbolAtItsSizeAsInTheActiveWindowAndRunsItsAction)
{
    int clicks = 0;
    ToolbarButton button(QStringLiteral("inspector-toggle"), QStringLiteral("sidebar.right"), 20, [&] { ++clicks; });
    EXPECT_EQ(button.objectName(), QStringLiteral("inspector-toggle"));
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
    // An icon with nothing to draw gives a null pixmap, so this shows that the symbol's name led
    // to a picture.
    EXPECT_FALSE(button.icon().pixmap(QSize(20, 20)).isNull());
    // Equal colours in both groups keep the symbol from changing shade when the window loses
    // focus.
    EXPECT_EQ(button.palette().color(QPalette::Inactive, QPalette::ButtonText),
              button.palette().color(QPalette::Active, QPalette::ButtonText));
    button.click();
    EXPECT_EQ(clicks, 1);

    // Shares the counter with the first button, so the count staying at 1 shows that the disabled
    // one never ran its action.
    ToolbarButton disabled(QStringLiteral("off"), QStringLiteral("plus"), 16, [&] { ++clicks; }, false);
    disabled.click();
    EXPECT_EQ(clicks, 1) << "a disabled button does nothing";
}

} // namespace
} // namespace vorn
