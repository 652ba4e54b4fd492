/*
 * Tests DocumentTabBarManager: the tab-change rule, opening and closing, the temporary tab,
 * history navigation, renaming, reordering and the stored form. The TabBarTest fixture makes tabs
 * named by one letter and records each selection notification, so that a test can compare short
 * texts such as "A,B,D,C" with the state of the manager. History texts read from newest to oldest.
 * FakeDocument stands in for a document with unsaved edits, and since it is a Q_OBJECT class in a
 * source file, the .moc include at the end is required.
 */
#include "VornTrevani/TestSupport/TestSupport.h"

#include "ScriptedAlertPresenter.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/TabBarDocument.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QDebug>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace vorn;
using test::SignalRecorder;

namespace {

// A document whose change-history page may hold unsaved edits; it asks the
// user with the document model's "Unsaved Changes" alert, answered from a
// script.
class FakeDocument : public QObject, public TabBarDocument {
    Q_OBJECT
    Q_INTERFACES(vorn::TabBarDocument)

public:
    bool unsavedEdits = false;
    // Gives the scripted answers to the alert and keeps the alerts it was shown.
    ScriptedAlertPresenter presenter;
    std::function<void()> whileAsking; // runs while the alert is up

    bool pageHasUnsavedEdits() const override { return unsavedEdits; }
    bool confirmDiscardUnsavedChanges() override
    {
        const bool discard = vorn::confirmDiscardUnsavedChanges(&presenter);
        // A copy: the hook may destroy this document (and its members).
        if (const auto hook = whileAsking)
            hook();
        // discard is a local variable, so returning it does not touch this object, which the hook
        // may have destroyed.
        return discard;
    }
};

// Frame tabs named by one letter, with the notifications the manager posts.
class TabBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // posted and postedObjects grow together, so the same index in both belongs to one
        // notification. A failed assertion inside the lambda leaves just the lambda, and the test
        // itself goes on.
        center.addObserver(NotificationNames::selectedFramesChanged(), &observerContext,
                           [this](const Notification& notification) {
                               const auto ids = notification.stringList(NotificationKeys::selectedFrameIds());
                               ASSERT_TRUE(ids);
                               ASSERT_EQ(ids->size(), 1);
                               posted.append(nameOfId(ids->first()));
                               postedObjects.append(notification.object.data());
                           });
    }

    // Makes the tab on first use and returns the same instance from then on, so tests can compare
    // pointers. The ids are random, and names maps each back to its letter.
    DocumentTabBarItemPtr item(const QString& name)
    {
        auto& slot = items[name];
        if (!slot) {
            slot = DocumentTabBarItem::frame(Uuid::random(), name, FlowSourceLocation::local);
            names[QString::fromStdString(slot->id().toString())] = name;
        }
        return slot;
    }

    // A new instance of the same tab (same id), as a factory makes it again.
    DocumentTabBarItemPtr copyOf(const QString& name)
    {
        return DocumentTabBarItem::frame(item(name)->id(), name, FlowSourceLocation::local);
    }

    // An id that is not in names comes back as it is. A page tab therefore shows up as a UUID
    // unless the test adds a name for it.
    QString nameOfId(const QString& id) const
    {
        const auto it = names.find(id);
        return it == names.end() ? id : it->second;
    }

    static QString namesOf(const DocumentTabBarManager::TabList& list)
    {
        QStringList result;
        for (const auto& entry : list)
            result.append(entry->name());
        return result.join(',');
    }

    // Opens the named tabs in order (each selected and recorded), then
    // selects `selected` without recording it; clears what was posted.
    void openTabs(const QStringList& tabNames, const QString& selected = {})
    {
        for (const auto& name : tabNames)
            manager.openTab(item(name), false);
        if (!selected.isEmpty())
            manager.setSelectedTab(item(selected));
        // What was posted while setting up is dropped, so a test sees the notifications of its own
        // steps.
        posted.clear();
        postedObjects.clear();
    }

    QString tabs() const { return namesOf(manager.tabs()); }
    QString history() const { return namesOf(manager.history()); }
    // A dash stands for no tab, which keeps that case apart from a tab with an empty name.
    QString selected() const { return manager.selectedTab() ? manager.selectedTab()->name() : QString("-"); }
    QString temporary() const { return manager.temporaryTab() ? manager.temporaryTab()->name() : QString("-"); }

    // Must be declared before manager, which receives its address: members are built in this order
    // and destroyed in reverse, so the center outlives the manager.
    NotificationCenter center;
    QObject observerContext;
    QStringList posted;
    QList<QObject*> postedObjects;
    DocumentTabBarManager manager{DefaultPage::canvas, &center};
    std::map<QString, DocumentTabBarItemPtr> items;
    std::map<QString, QString> names;
};

} // namespace

// --- Construction and the empty tab page --------------------------------------

TEST(DocumentTabBarManagerDefaultPage, NewDocumentShowsTheEmptyTabPageUnlessTheUserChoseTheCanvas)
{
    // Written to a settings file and read back from it, as the next run reads it.
    test::StoredSettings settings;
    ASSERT_TRUE(settings.isValid());
    NotificationCenter center;

    // The one value that turns the empty tab page off is the exact lower-case text canvas. No
    // value, other capitals, a number and a list that contains the word all leave the page on.
    const std::vector<std::pair<QVariant, bool>> cases{
        {QVariant(), true}, {QStringLiteral("tab"), true}, {QStringLiteral("Canvas"), true},
        {5, true},          {QStringList{"canvas", "tab"}, true}, {QStringLiteral("canvas"), false}};
    for (const auto& [stored, shows] : cases) {
        QString shown;
        // The temporary QDebug writes its text into shown when it is destroyed at the end of this
        // statement, so shown is ready for the trace.
        QDebug(&shown) << stored;
        SCOPED_TRACE(shown.toStdString());
        // An invalid QVariant stands for a setting that was never made, so the key is removed;
        // otherwise the value of an earlier case would still be read.
        if (stored.isValid())
            settings.writer().setValue("Settings.DefaultPage", stored);
        else
            settings.writer().remove("Settings.DefaultPage");
        DocumentTabBarManager manager(readDefaultPage(*settings.read()), &center);
        EXPECT_EQ(manager.showsEmptyTabPage(), shows);
        EXPECT_TRUE(manager.tabs().isEmpty());
        EXPECT_EQ(manager.selectedTab(), nullptr);
        EXPECT_EQ(manager.historyOffset(), 0);
    }
    // Two managers built alike still get different ids.
    EXPECT_NE(DocumentTabBarManager(DefaultPage::tab, &center).id(), DocumentTabBarManager(DefaultPage::tab, &center).id());
}

TEST_F(TabBarTest, UpdateEmptyTabPageAnnouncesOnlyAChange)
{
    // DefaultPage::tab makes the manager start with the page showing, so the first update has a
    // change to announce.
    DocumentTabBarManager fresh(DefaultPage::tab, &center);
    SignalRecorder<> changes(&fresh, &DocumentTabBarManager::showsEmptyTabPageChanged);
    fresh.updateEmptyTabPage();
    EXPECT_FALSE(fresh.showsEmptyTabPage());
    EXPECT_EQ(changes.count(), 1);
    fresh.updateEmptyTabPage();
    EXPECT_EQ(changes.count(), 1) << "already hidden: nothing announced";
}

TEST_F(TabBarTest, UpdateEmptyTabPageFromAnotherThreadIsMadeOnTheMainThread)
{
    DocumentTabBarManager fresh(DefaultPage::tab, &center);
    std::thread worker([&fresh] { fresh.updateEmptyTabPage(); });
    // After the join the worker's call has returned, but this thread has not processed events yet.
    // The page must still show at this point, and it is hidden once the event loop below runs the
    // queued call.
    worker.join();
    EXPECT_TRUE(fresh.showsEmptyTabPage()) << "queued, not written from the worker";
    ASSERT_TRUE(test::processEventsUntil([&] { return !fresh.showsEmptyTabPage(); }));
}

// --- The tab-change rule -----------------------------------------------------------

TEST_F(TabBarTest, RemovingTheSelectedTabSelectsItsLeftNeighbourOrTheNewFirst)
{
    // One write of the whole tab list: the tabs and selection before, the list written, and the
    // selection and notifications expected after.
    struct Case {
        const char* label;
        QStringList before;
        QString selectedBefore;
        QStringList after;
        QString selectedAfter;
        QStringList expectedPosts;
    };
    // Removing C from A, B, C selects B on its left; removing A has no left neighbour, so the new
    // first tab B is selected. When two tabs go at once and the selected one is among them, the
    // selection is cleared and nothing is posted.
    const std::vector<Case> cases{
        {"last removed", {"A", "B", "C"}, "C", {"A", "B"}, "B", {"B"}},
        {"first removed", {"A", "B", "C"}, "A", {"B", "C"}, "B", {"B"}},
        {"other removed", {"A", "B", "C"}, "B", {"B", "C"}, "B", {}},
        {"two removed at once", {"A", "B", "C", "D"}, "D", {"A", "B"}, "-", {}},
        {"all removed", {"A", "B"}, "A", {}, "-", {}},
        {"reordered", {"A", "B", "C"}, "A", {"C", "A", "B"}, "A", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Closes the tabs of the previous case. Tabs still open would keep their old places, and
        // the case would not start from its own order.
        manager.setTabs({});
        openTabs(c.before, c.selectedBefore);
        DocumentTabBarManager::TabList after;
        for (const auto& name : c.after)
            after.append(item(name));
        manager.setTabs(after);
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(posted, c.expectedPosts);
    }
}

TEST_F(TabBarTest, AddingATabSelectsAndAnnouncesIt)
{
    openTabs({"A", "B", "C"}, "A");
    // D is the tab that is new in the list, so it is selected even though A was and still is open.
    manager.setTabs({item("A"), item("B"), item("C"), item("D")});
    EXPECT_EQ(selected(), "D");
    EXPECT_EQ(posted, QStringList{"D"});
}

TEST_F(TabBarTest, AKindOfTabWithoutAPageIsNeverOpened)
{
    openTabs({"A"}, "A");
    // Both ways of adding a tab are tried below, since each has to refuse the kind on its own
    // account.
    manager.setTypesWithoutPage({framePageKinds::profile});
    EXPECT_FALSE(manager.hasPage(framePageKinds::profile));
    EXPECT_TRUE(manager.hasPage(DocumentItemType::Frame));
    const auto profile = DocumentTabBarItem::profile(item("A")->id(), "A", FlowSourceLocation::local);
    manager.openTab(profile, false);
    manager.addTab(profile);
    EXPECT_FALSE(manager.isOpen(profile));
    EXPECT_EQ(selected(), "A");
}

TEST_F(TabBarTest, WritingTabsKeepsTheFirstOfEachId)
{
    manager.setTabs({item("A"), item("B"), copyOf("A")});
    EXPECT_EQ(tabs(), "A,B");
    // A pointer comparison: the instance that stays is the first one, not the copy with the same
    // id.
    EXPECT_EQ(manager.tabs().first(), item("A"));
}

TEST_F(TabBarTest, SelectionNotificationCarriesTheTabIdAndTheDocument)
{
    QObject document;
    manager.setDocument(&document);
    const auto profile = DocumentTabBarItem::profile(item("A")->id(), "A", FlowSourceLocation::local);
    // Gives the derived id a readable name; nameOfId would otherwise return the UUID.
    names[QString::fromStdString(profile->id().toString())] = "profile of A";
    manager.openTab(profile, false);
    EXPECT_EQ(posted, QStringList{"profile of A"}) << "the derived id, not the frame's";
    EXPECT_EQ(postedObjects, QList<QObject*>{&document});

    manager.setDocument(nullptr);
    // Posts directly, without a change of selection, to show that a manager without a document
    // sends a null object.
    manager.postSelectedFramesChanged(profile);
    EXPECT_EQ(postedObjects.last(), nullptr);
}

TEST_F(TabBarTest, PublishedPropertiesWorkThroughTheMetaObject)
{
    SignalRecorder<> selectedChanges(&manager, &DocumentTabBarManager::selectedTabChanged);
    // setProperty returns true only for a property the class declares, so the assertion also
    // catches a misspelt or removed one.
    ASSERT_TRUE(manager.setProperty("tabs", QVariant::fromValue(DocumentTabBarManager::TabList{item("A"), item("B")})));
    EXPECT_EQ(selected(), "A") << "a write through the property runs the tab-change rule";
    EXPECT_EQ(manager.property("selectedTab").value<DocumentTabBarItemPtr>(), item("A"));
    // At least one and not exactly one, so the test does not fix how often the signal is sent
    // during a single write.
    EXPECT_GE(selectedChanges.count(), 1);
    ASSERT_TRUE(manager.setProperty("showsEmptyTabPage", true));
    EXPECT_TRUE(manager.showsEmptyTabPage());
}

// --- Opening -------------------------------------------------------------------------------

TEST_F(TabBarTest, OpeningTheFirstTabSelectsRecordsAndAnnouncesIt)
{
    manager.openTab(item("A"), false);
    EXPECT_EQ(tabs(), "A");
    EXPECT_EQ(selected(), "A");
    EXPECT_EQ(history(), "A");
    EXPECT_EQ(posted, QStringList{"A"});
    EXPECT_FALSE(manager.showsEmptyTabPage()) << "opening never touches the empty tab page";
}

TEST_F(TabBarTest, OpeningInsertsAfterTheSelectedTabOrSelectsAnOpenOne)
{
    openTabs({"C", "B", "A"});
    // Opening C, B, A leaves the tabs in that order, because each goes in after the selected one.
    // This write puts them in order A, B, C, and the lines after it choose the selection and empty
    // the history.
    manager.setTabs({item("A"), item("B"), item("C")});
    manager.setSelectedTab(item("B"));
    manager.setHistory({});
    posted.clear();

    // B is selected, so D goes in right after it and not at the end.
    manager.openTab(item("D"), false);
    EXPECT_EQ(tabs(), "A,B,D,C");
    EXPECT_EQ(selected(), "D");

    posted.clear();
    // Another instance with the id of A, so finding the open tab has to go by id.
    manager.openTab(copyOf("A"), false);
    EXPECT_EQ(tabs(), "A,B,D,C") << "an open tab keeps its place";
    EXPECT_EQ(selected(), "A");
    EXPECT_EQ(posted, QStringList{"A"}) << "another tab is shown: it is announced";
    EXPECT_EQ(history(), "A,D");

    posted.clear();
    manager.openTab(item("A"), false);
    EXPECT_EQ(history(), "A,D") << "the same item twice in a row is recorded once";
    EXPECT_TRUE(posted.isEmpty()) << "the selection did not change";
}

// Every way an already-open tab comes to the front tells the observers of
// the selection, as opening a new tab does.
TEST_F(TabBarTest, SelectingAnOpenTabByOpeningOrAddingItAnnouncesIt)
{
    // One way of bringing an open tab to the front, with a name for the trace.
    struct Case {
        const char* what;
        std::function<void(DocumentTabBarManager&, const DocumentTabBarItemPtr&)> open;
    };
    const Case cases[] = {
        {"openTab", [](DocumentTabBarManager& m, const DocumentTabBarItemPtr& i) { m.openTab(i, false); }},
        {"openTab as temporary", [](DocumentTabBarManager& m, const DocumentTabBarItemPtr& i) { m.openTab(i, true); }},
        {"addTab", [](DocumentTabBarManager& m, const DocumentTabBarItemPtr& i) { m.addTab(i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, A, B and C are open already; this selects them again and ends
        // on C, so A is in the background when the case starts.
        openTabs({"A", "B", "C"}, "C");
        c.open(manager, copyOf("A"));
        EXPECT_EQ(selected(), "A");
        EXPECT_EQ(posted, QStringList{"A"});
        posted.clear();
        c.open(manager, item("A"));
        EXPECT_TRUE(posted.isEmpty()) << "A is shown already";
    }
}

TEST_F(TabBarTest, TemporaryTabIsReplacedInPlaceAndBecomesPermanentWhenOpenedAgain)
{
    openTabs({"A", "B"});
    manager.openTab(item("D"), true);
    EXPECT_EQ(tabs(), "A,B,D");
    EXPECT_EQ(selected(), "D");
    EXPECT_EQ(temporary(), "D");

    // Moves the selection away from the temporary tab. If E were placed after the selected tab the
    // result would be A,E,B and not A,B,E, so the step shows that E takes over the place of D.
    manager.setSelectedTab(item("A"));
    manager.openTab(item("E"), true);
    EXPECT_EQ(tabs(), "A,B,E") << "E takes D's place";
    EXPECT_EQ(selected(), "E");
    EXPECT_EQ(temporary(), "E");
    EXPECT_EQ(history().left(1), "E");

    const QString historyBefore = history();
    // Opening the temporary tab again, this time permanently, clears its mark. The history stays
    // the same because E is its newest entry already.
    manager.openTab(item("E"), false);
    EXPECT_EQ(temporary(), "-");
    EXPECT_EQ(tabs(), "A,B,E");
    EXPECT_EQ(history(), historyBefore);
}

TEST_F(TabBarTest, OpeningAnotherItemPermanentlyKeepsThePreviewTab)
{
    openTabs({"A"});
    manager.openTab(item("T"), true);
    // With A selected, F goes in right after A and so before T. T keeps its mark because a
    // permanent opening does not use the temporary tab's place.
    manager.setSelectedTab(item("A"));
    manager.openTab(item("F"), false);
    EXPECT_EQ(tabs(), "A,F,T");
    EXPECT_EQ(selected(), "F");
    EXPECT_EQ(temporary(), "T");
}

TEST_F(TabBarTest, OpeningAnOpenTabAsTemporaryOnlySelectsAndRecordsIt)
{
    openTabs({"A", "B"});
    ASSERT_EQ(history(), "B,A");
    manager.setHistoryOffset(1);
    ASSERT_EQ(selected(), "A");
    posted.clear();
    // A is open but not the newest history entry, which is B. It is therefore recorded once more,
    // while the tab stays permanent although it was opened as temporary.
    manager.openTab(item("A"), true);
    EXPECT_EQ(selected(), "A");
    EXPECT_EQ(temporary(), "-");
    EXPECT_EQ(history(), "A,B,A");
    EXPECT_EQ(manager.historyOffset(), 1) << "the offset is left alone";
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(TabBarTest, TemporaryOpeningWhileThePreviewTabIsClosedDoesNothing)
{
    openTabs({"A"});
    // X is marked as temporary without being open, so there is no place in the tab list that Y
    // could take over.
    manager.setTemporaryTab(item("X"));
    manager.openTab(item("Y"), true);
    EXPECT_EQ(tabs(), "A");
    EXPECT_EQ(selected(), "A");
}

TEST_F(TabBarTest, AddingDropsTheForwardHistory)
{
    openTabs({"A", "B", "C"});
    ASSERT_EQ(history(), "C,B,A");
    // Offset 1 makes B the current entry and leaves C ahead of it as forward history.
    manager.setHistoryOffset(1);
    EXPECT_EQ(selected(), "B");
    manager.addTab(item("D"));
    EXPECT_EQ(manager.historyOffset(), 0);
    EXPECT_EQ(selected(), "D");
    // C was ahead of the current entry and is dropped, then D goes in front and the offset returns
    // to 0. Just the history entry of C goes; its tab stays open.
    EXPECT_EQ(history(), "D,B,A");
    EXPECT_EQ(tabs(), "A,B,D,C");
}

TEST_F(TabBarTest, AddingAtAPositionIsClamped)
{
    openTabs({"A", "B"});
    // With two tabs open, 99 becomes the end and gives A,B,C; -4 then becomes 0 and puts D in
    // front.
    manager.addTab(item("C"), 99);
    manager.addTab(item("D"), -4);
    EXPECT_EQ(tabs(), "D,A,B,C");
}

// --- Closing and history navigation ------------------------------------------------

TEST_F(TabBarTest, ClosingTheSelectedTabRecordsTheNeighbourAndGoingBackReopensItAsPreview)
{
    openTabs({"A", "B", "C"});
    ASSERT_EQ(history(), "C,B,A");
    manager.closeTab(item("C"));
    EXPECT_EQ(tabs(), "A,B");
    EXPECT_EQ(selected(), "B");
    // Closing C selects B, and B is recorded in front of the C that was already there. C is thus
    // one step back although its tab is closed.
    EXPECT_EQ(history(), "B,C,B,A");
    EXPECT_EQ(posted, QStringList{"B"});

    posted.clear();
    // The entry at offset 1 is the closed C, so going there opens it again, as the temporary tab.
    manager.setHistoryOffset(1);
    EXPECT_EQ(tabs(), "A,B,C");
    EXPECT_EQ(selected(), "C");
    EXPECT_EQ(temporary(), "C");
    EXPECT_EQ(posted.last(), "C");
}

TEST_F(TabBarTest, ClosingABackgroundTabRecordsItThenTheSelectedOne)
{
    openTabs({"A", "B"}, "A");
    manager.setHistory({});
    manager.closeTab(item("B"));
    EXPECT_EQ(tabs(), "A");
    // B is recorded first and A after it, so the selected tab stays the newest entry and one step
    // back reaches the tab that was just closed.
    EXPECT_EQ(history(), "A,B");
    EXPECT_EQ(selected(), "A");
}

TEST_F(TabBarTest, ClosingTheTemporaryTabClearsIt)
{
    openTabs({"A"});
    manager.openTab(item("T"), true);
    // Closes through a copy, so clearing the temporary tab must compare ids and not instances.
    manager.closeTab(copyOf("T"));
    EXPECT_EQ(temporary(), "-");
    EXPECT_EQ(tabs(), "A");
}

TEST_F(TabBarTest, ClosingAFrameTabLeavesItsPageTabsOpen)
{
    // The page tabs have ids of their own, derived from that of the frame, so closing by the
    // frame's id does not match them.
    const auto profile = DocumentTabBarItem::profile(item("A")->id(), "A", FlowSourceLocation::local);
    const auto dictionary = DocumentTabBarItem::dictionary(item("A")->id(), "A", FlowSourceLocation::local);
    openTabs({"A"});
    manager.openTab(profile, false);
    manager.openTab(dictionary, false);
    manager.closeTab(DocumentTabBarItem::forItem(DocumentItemType::Frame, item("A")->id(), "A",
                                                 FlowSourceLocation::local));
    EXPECT_FALSE(manager.isOpen(item("A")));
    EXPECT_TRUE(manager.isOpen(profile));
    EXPECT_TRUE(manager.isOpen(dictionary));
}

TEST_F(TabBarTest, HistoryOffsetOutsideTheHistoryDoesNothing)
{
    openTabs({"A", "B"});
    SignalRecorder<> offsetChanges(&manager, &DocumentTabBarManager::historyOffsetChanged);
    // Two entries allow the offsets 0 and 1, so 2 is the first one past the end. Such a value is
    // ignored and not clamped, unlike an offset read from the stored form.
    manager.setHistoryOffset(2);
    manager.setHistoryOffset(-1);
    EXPECT_EQ(manager.historyOffset(), 0);
    EXPECT_EQ(offsetChanges.count(), 0);
    EXPECT_EQ(selected(), "B");
}

TEST_F(TabBarTest, ClosingTheSelectedTabWithUnsavedChangeHistoryEditsAsksFirst)
{
    FakeDocument document;
    manager.setDocument(&document);
    openTabs({"A", "B"});
    document.unsavedEdits = true;

    // The answer has to be set before closing, because the alert is answered during closeTab.
    document.presenter.answer("Cancel");
    manager.closeTab(item("B"));
    EXPECT_EQ(tabs(), "A,B") << "cancelled: nothing changes";
    EXPECT_EQ(history(), "B,A");

    // The edits are still unsaved here, but B is the selected tab. The count of two alerts further
    // down confirms that closing A showed none.
    manager.closeTab(item("A"));
    EXPECT_EQ(tabs(), "B") << "a tab that is not selected closes without asking";

    document.presenter.answer("Discard Changes");
    manager.closeTab(item("B"));
    EXPECT_EQ(tabs(), "");
    ASSERT_EQ(document.presenter.presented().size(), 2);
    const Alert& alert = document.presenter.presented().first();
    EXPECT_EQ(alert.message, "Unsaved Changes");
    EXPECT_EQ(alert.informativeText, "Are you sure you want to discard your changes? This action cannot be undone.");
    EXPECT_EQ(alert.buttons, QStringList({"Discard Changes", "Cancel"}));
}

TEST_F(TabBarTest, DocumentGoneWhileAskingLeavesTheTabOpen)
{
    // Held by a unique_ptr so that the hook can destroy the document in the middle of the
    // question.
    auto document = std::make_unique<FakeDocument>();
    manager.setDocument(document.get());
    openTabs({"A"});
    document->unsavedEdits = true;
    document->presenter.answer("Discard Changes");
    document->whileAsking = [&document] { document.reset(); };
    // The answer is to discard, yet the document is gone when the question returns. The manager
    // must notice that and leave the tab as it was.
    manager.closeTab(item("A"));
    EXPECT_EQ(manager.document(), nullptr);
    EXPECT_EQ(tabs(), "A");
}

TEST_F(TabBarTest, RemovingHistoryEntriesKeepsTheOffsetOnItsEntryWithoutNavigating)
{
    // offsetAnnouncements counts historyOffsetChanged signals: one when the offset's number
    // changes, none when it stays.
    struct Case {
        const char* label;
        QStringList history;
        int offset;
        QString removed;
        QString expectedHistory;
        int expectedOffset;
        int offsetAnnouncements;
    };
    // In C, B, A, B with offset 2 the current entry is A. Removing B takes away one entry before
    // it, so the offset drops to 1 and still means A. Removing A itself keeps offset 2, which is
    // now the entry that followed; when nothing followed, the offset falls back to the new last
    // entry, or to 0 in an empty history.
    const std::vector<Case> cases{
        {"entries before the current one", {"C", "B", "A", "B"}, 2, "B", "C,A", 1, 1},
        {"the current entry", {"C", "B", "A", "B"}, 2, "A", "C,B,B", 2, 0},
        {"the current entry at the end", {"C", "B", "A"}, 2, "A", "C,B", 1, 1},
        {"entries after the current one", {"C", "B", "A"}, 0, "A", "C,B", 0, 0},
        {"every entry", {"A", "A"}, 1, "A", "", 0, 1},
        {"no entry", {"C", "B"}, 1, "A", "C,B", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new manager for each case, sharing the fixture's center, so its notifications still
        // arrive in posted.
        DocumentTabBarManager fresh(DefaultPage::canvas, &center);
        for (const char* name : {"A", "B", "C"})
            fresh.openTab(item(name), false);
        DocumentTabBarManager::TabList history;
        for (const auto& name : c.history)
            history.append(item(name));
        fresh.setHistory(history);
        fresh.setHistoryOffset(c.offset);
        // Taken after setHistoryOffset, which itself navigates and may change the selection.
        // posted is cleared at this point for the same reason.
        const auto selectedBefore = fresh.selectedTab();
        posted.clear();
        SignalRecorder<> offsetChanges(&fresh, &DocumentTabBarManager::historyOffsetChanged);

        fresh.removeHistoryEntries(item(c.removed)->id());
        EXPECT_EQ(namesOf(fresh.history()), c.expectedHistory);
        EXPECT_EQ(fresh.historyOffset(), c.expectedOffset);
        EXPECT_EQ(offsetChanges.count(), c.offsetAnnouncements);
        EXPECT_EQ(fresh.selectedTab(), selectedBefore) << "nothing navigates";
        EXPECT_EQ(namesOf(fresh.tabs()), "A,B,C") << "nothing is reopened or closed";
        EXPECT_TRUE(posted.isEmpty());
    }
}

// --- Replacing, renaming and reordering ----------------------------------------------

TEST_F(TabBarTest, ReplacingWithTheSameIdSwapsTheInstanceEverywhere)
{
    openTabs({"A", "B", "C"}, "B");
    // Puts B into each place that can hold a tab: the list, the selection, the temporary tab and
    // the history.
    manager.setTemporaryTab(item("B"));
    const auto fresh = copyOf("B");
    manager.replaceTab(item("B")->id(), fresh);
    EXPECT_EQ(tabs(), "A,B,C");
    // Instances are compared here; equality by id would hold even if the old one had stayed.
    EXPECT_EQ(manager.tabs()[1], fresh);
    EXPECT_EQ(manager.selectedTab(), fresh);
    EXPECT_EQ(manager.temporaryTab(), fresh);
    for (const auto& entry : manager.history()) {
        if (entry->id() == fresh->id()) {
            EXPECT_EQ(entry, fresh);
        }
    }
}

TEST_F(TabBarTest, ReplacingWithAnotherItemTakesTheOldPlaceAndDropsTheOldTab)
{
    openTabs({"A", "B", "C"}, "B");
    manager.replaceTab(item("B")->id(), item("N"));
    EXPECT_EQ(tabs(), "A,N,C");
    EXPECT_EQ(selected(), "N");
    EXPECT_FALSE(history().split(',').contains("B"));
    EXPECT_EQ(history().split(',').first(), "N");

    // Z was made by item() but not opened, so its id matches no tab and Q must not appear.
    manager.replaceTab(item("Z")->id(), item("Q"));
    EXPECT_EQ(tabs(), "A,N,C") << "no open tab with that id: nothing happens";
}

TEST_F(TabBarTest, RenamingAFrameRenamesItsTabsButNotItsPageTabs)
{
    const auto profile = DocumentTabBarItem::profile(item("A")->id(), "A", FlowSourceLocation::local);
    openTabs({"A"});
    manager.openTab(profile, false);
    manager.openTab(copyOf("A"), false); // selected: another instance of A
    SignalRecorder<> tabsChanges(&manager, &DocumentTabBarManager::tabsChanged);

    // The tab list holds the first instance of A while the selection holds the copy. Renaming must
    // reach both and the history entries too, so it has to go by id.
    manager.renameTabs(item("A")->id(), "Sales");
    EXPECT_EQ(manager.tabs().first()->name(), "Sales");
    EXPECT_EQ(selected(), "Sales");
    for (const auto& entry : manager.history()) {
        if (entry->id() == item("A")->id()) {
            EXPECT_EQ(entry->name(), "Sales");
        }
    }
    EXPECT_EQ(profile->name(), QString::fromUtf8("Profile for \u201CA\u201D"));
    EXPECT_EQ(tabsChanges.count(), 1) << "the tab list is announced so that titles redraw";
}

TEST_F(TabBarTest, ReorderingKeepsTheSelectionAndAnnouncesNoOtherTab)
{
    openTabs({"A", "B", "C"}, "B");
    // The list names C twice; the second one has the same id and is dropped, as in any write of
    // the tabs.
    manager.reorderTabs({item("C"), item("A"), item("B"), copyOf("C")});
    EXPECT_EQ(tabs(), "C,A,B");
    EXPECT_EQ(selected(), "B");
    EXPECT_TRUE(posted.isEmpty()) << "B is still shown: the first tab was announced while B stayed selected";

    // B stood last and is missing from the new list, so the selection goes to the tab that is last
    // now, C.
    manager.reorderTabs({item("A"), item("C")});
    EXPECT_EQ(selected(), "C") << "a list without the selected tab moves the selection as a removal does";
    EXPECT_EQ(posted, QStringList{"C"});
}

// --- Stored form ------------------------------------------------------------------------

TEST_F(TabBarTest, EmptyManagerIsWrittenWithEveryKeyInOrder)
{
    // An absent tab is written as null and an empty list as an empty array, so no key is left out.
    EXPECT_EQ(manager.toJson().dump(),
              R"({"history":[],"selectedTab":null,"temporaryTab":null,"historyOffset":0,"tabs":[]})");
}

TEST_F(TabBarTest, StoredStateRoundTripsWithItsHistory)
{
    openTabs({"A", "B", "C"});
    manager.openTab(item("T"), true);
    // The history is T, C, B, A, so offset 2 selects B. The state that is stored has an offset
    // other than 0, a temporary tab and a selection that is not the last tab.
    manager.setHistoryOffset(2);
    const Json stored = manager.toJson();

    const auto read = DocumentTabBarManager::fromJson(stored, &center);
    EXPECT_EQ(read->toJson(), stored);
    EXPECT_EQ(namesOf(read->tabs()), tabs());
    EXPECT_EQ(namesOf(read->history()), history());
    EXPECT_EQ(read->historyOffset(), manager.historyOffset());
    ASSERT_NE(read->selectedTab(), nullptr);
    // The stored form holds the selected tab as a record of its own. Reading must resolve it to
    // the instance in the tab list, or a later change to one would miss the other.
    EXPECT_EQ(read->selectedTab(), read->openTabWithId(manager.selectedTab()->id()))
        << "the selected tab is the open instance";
    EXPECT_FALSE(read->showsEmptyTabPage());
    // The manager's own id is not part of the stored form, so reading makes a new one.
    EXPECT_NE(read->id(), manager.id());
}

TEST_F(TabBarTest, ReadingSelectsOnlyTheStoredSelectedTab)
{
    openTabs({"A", "B"});
    Json stored = manager.toJson();
    stored["selectedTab"] = item("B")->toJson();
    posted.clear();
    auto read = DocumentTabBarManager::fromJson(stored, &center);
    EXPECT_EQ(read->selectedTab()->name(), "B");

    // Without the key the selection must end up empty, even though filling the tab list selects
    // the first tab for a moment.
    stored.erase("selectedTab");
    posted.clear();
    postedObjects.clear();
    read = DocumentTabBarManager::fromJson(stored, &center);
    EXPECT_EQ(read->selectedTab(), nullptr);
    EXPECT_EQ(posted, QStringList{"A"}) << "the first stored tab was selected and announced on the way";
    EXPECT_EQ(postedObjects, QList<QObject*>{nullptr});

    // A record without any keys is accepted, and each missing part takes its empty value.
    read = DocumentTabBarManager::fromJson(Json::object(), &center);
    EXPECT_TRUE(read->tabs().isEmpty());
    EXPECT_TRUE(read->history().isEmpty());
    EXPECT_EQ(read->selectedTab(), nullptr);
    EXPECT_FALSE(read->showsEmptyTabPage());
}

TEST_F(TabBarTest, StoredOffsetsAndSlotsOutOfRangeAreClamped)
{
    const Json a = item("A")->toJson();
    const Json b = item("B")->toJson();
    // A well-formed tab that is in none of the tab lists below, for the slots that name a tab
    // which is not open.
    const Json closed = item("X")->toJson();
    struct Case {
        const char* label;
        Json stored;
        int offset;
        QString selected;
        QString temporary;
    };
    // With two history entries -3 becomes 0 and 7 becomes 1. The huge offset is beyond the range
    // of an int and must be clamped before it is narrowed. A selected or temporary tab that is not
    // in the tab list is dropped, and the rest is still read.
    const std::vector<Case> cases{
        {"negative offset", {{"history", {a, b}}, {"historyOffset", -3}, {"tabs", {a, b}}}, 0, "-", "-"},
        {"offset past the history", {{"history", {a, b}}, {"historyOffset", 7}, {"tabs", {a, b}}}, 1, "-", "-"},
        {"huge offset", {{"history", {a}}, {"historyOffset", 9007199254740993LL}, {"tabs", {a}}}, 0, "-", "-"},
        {"offset without history", {{"historyOffset", 5}, {"tabs", {a}}}, 0, "-", "-"},
        {"slots not open", {{"selectedTab", closed}, {"temporaryTab", closed}, {"tabs", {a, b}}}, 0, "-", "-"},
        {"slots open", {{"selectedTab", b}, {"temporaryTab", a}, {"tabs", {a, b}}}, 0, "B", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = DocumentTabBarManager::fromJson(c.stored, &center);
        EXPECT_EQ(read->historyOffset(), c.offset);
        EXPECT_EQ(read->selectedTab() ? read->selectedTab()->name() : QString("-"), c.selected);
        EXPECT_EQ(read->temporaryTab() ? read->temporaryTab()->name() : QString("-"), c.temporary);
        if (read->selectedTab()) {
            EXPECT_TRUE(read->isOpen(read->selectedTab()));
        }
    }
}

TEST_F(TabBarTest, BadStoredStateFailsToRead)
{
    const Json a = item("A")->toJson();
    Json missingName = a;
    missingName.erase("name");
    // A value out of range is clamped, but a wrong type or a missing key makes the whole read
    // fail. Duplicate ids fail here too, whereas setTabs quietly keeps the first of them.
    const std::vector<std::pair<const char*, Json>> cases{
        {"duplicate tab ids", {{"tabs", {a, copyOf("A")->toJson()}}}},
        {"tab item without a key", {{"tabs", {missingName}}}},
        {"history item without a key", {{"history", {missingName}}}},
        {"tabs not an array", {{"tabs", a}}},
        {"history offset as text", {{"historyOffset", "1"}}},
        {"fractional history offset", {{"historyOffset", 1.5}}},
        {"selected tab not an object", {{"selectedTab", "A"}}},
        {"not an object", Json::array()},
    };
    for (const auto& [label, stored] : cases) {
        SCOPED_TRACE(label);
        // The result is of no interest; the cast to void says so to the compiler.
        EXPECT_THROW((void)DocumentTabBarManager::fromJson(stored, &center), DecodingError);
    }
}

#include "DocumentTabBarManagerTests.moc"
