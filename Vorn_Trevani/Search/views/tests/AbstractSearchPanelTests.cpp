// The search panel every type-to-find prompt stands on, as a person uses
// it: what is searched when, how many rows show and how high the panel is,
// the keys and clicks that choose, and the delayed search that answers on a
// worker thread without ever showing a stale answer.

#include "SearchItemsTestSupport.h"

#include "VornTrevani/SearchViews/AbstractSearchPanel.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

using Word = TextItem;

// `count` results for any term, each "<term> <n>"; remembers who asked.
struct CountingSource : SearchPanelDataSource {
    // A panel set to search with a delay calls this on a worker thread, while the test reads the
    // records on the main thread, so both records are written under `mutex`. The match numbers
    // fall from `count`: with `count` 3 the rows "x 0", "x 1" and "x 2" carry 3, 2 and 1.
    std::vector<SearchResultItem> searchResults(const QString& term) override
    {
        {
            // The inner block ends the lock before the rows are built, so a reader waits for the
            // two pushes and no longer.
            QMutexLocker lock(&mutex);
            asked.push_back(term);
            threads.push_back(QThread::currentThread());
        }
        std::vector<SearchResultItem> results;
        for (int i = 0; i < count; ++i)
            results.push_back({std::make_shared<Word>(term + QLatin1Char(' ') + QString::number(i)), {double(count - i), {}}});
        return results;
    }
    // Hands out a copy made under the lock, so a test can compare it while a worker may still be
    // adding terms.
    std::vector<QString> askedTerms()
    {
        QMutexLocker lock(&mutex);
        return asked;
    }
    // How many rows the next answer has. A test sets it between searches, and 0 would give an
    // empty answer.
    int count = 3;
    QMutex mutex;
    std::vector<QString> asked;
    // Runs parallel to `asked`: entry i is the thread that asked for term i.
    std::vector<QThread*> threads;
};

// Turns the delegate's calls into strings in one list, so a single comparison checks which calls
// came, with what, and in which order.
struct Recorder : SearchPanelDelegate {
    void searchPanelDidSelect(AbstractSearchPanel&, const SearchableItem& item, int row) override
    {
        events.push_back("select " + item.identifier().toStdString() + " at " + std::to_string(row));
    }
    // A null `item` means the panel went away without a choice and is recorded as the bare "hide".
    // Otherwise the chosen row's identifier follows, as in "hide x 2".
    void searchPanelDidHide(AbstractSearchPanel&, const SearchableItem* item) override
    {
        events.push_back(item ? "hide " + item->identifier().toStdString() : "hide");
    }
    // The panel's question before a click counts as a choice. It is answered from `clicksChoose`,
    // so a test can refuse one click and allow the next.
    bool searchPanelShouldSelect(AbstractSearchPanel&, const SearchableItem&, int) override { return clicksChoose; }
    bool clicksChoose = true;
    std::vector<std::string> events;
};

// A visible window for the panels to stand over, with the source and the delegate they point to. A
// panel lives in the test body, so it is destroyed before these members and before its parent
// window, which then has no child left to delete.
class SearchPanelTest : public ::testing::Test {
protected:
    SearchPanelTest()
    {
        window.resize(900, 700);
        window.show();
    }

    // The source and the delegate are set before the panel shows, so no call is missed, and the
    // events of showing are drained so that a test starts from a settled panel.
    std::unique_ptr<AbstractSearchPanel> makePanel(SearchPanelConfiguration configuration = {})
    {
        auto panel = std::make_unique<AbstractSearchPanel>(configuration, &window);
        panel->setSearchDataSource(&source);
        panel->setSearchDelegate(&recorder);
        panel->showPanel();
        drainEvents();
        return panel;
    }

    QWidget window;
    CountingSource source;
    Recorder recorder;
};

// Follows one panel through growing lists. The height has two readings: `contentHeight()` is the
// goal and is there at once, while `height()` eases towards it and may be cut by the screen.
TEST_F(SearchPanelTest, ThePanelGrowsWithItsRowsUpToItsCap)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->height(), 50) << "the bar alone";
    const int top = panel->y();
    const int screenBottom = panel->screen()->availableGeometry().bottom();
    // A row takes 58, beside 30 + 20 + 16 that does not depend on the rows: one row gives 66 + 58
    // = 124 and six give 414. Seven would need 472, so the cap of 450 holds from there on.
    const std::vector<std::pair<int, int>> heights{{1, 124}, {6, 30 + 20 + 6 * 58 + 16}, {7, 450}, {80, 450}};
    for (const auto& [count, height] : heights) {
        source.count = count;
        // Each count gets a term of its own ("t1", "t6"), because the same rows for the same term
        // would be left as they are.
        panel->performSearch(QStringLiteral("t%1").arg(count));
        EXPECT_EQ(panel->contentHeight(), height) << count << " results";
        // The ease is checked on the first step, from 50 to 124. The last step, from 7 to 80 rows,
        // stays at 450 and so has no change of height to ease.
        if (count == 1) {
            EXPECT_TRUE(panel->isResizing()) << "the panel eases to its new height";
            EXPECT_LT(panel->height(), height);
        }
        ASSERT_TRUE(processEventsUntil([&] { return !panel->isResizing(); }));
        EXPECT_EQ(panel->y(), top) << "the top edge stays";
        // On a low screen the panel may not reach its goal, so the expected height is the smaller
        // of the goal and the room between the panel's top and the screen's bottom.
        EXPECT_EQ(panel->height(), std::min(height, screenBottom - top)) << "cut at the screen's bottom";
        if (count == 1) {
            // The row sits 8 inside the list, which begins 6 under the bar.
            QListView* list = panel->resultsList();
            // `visualRect` answers in the viewport's coordinates, so the corner is mapped to the
            // panel before it is compared. Across, 8 + 484 + 8 makes the panel's 500; down, the
            // row is 56 of the 58 it takes up.
            const QRect row = list->visualRect(panel->resultsModel().index(0));
            EXPECT_EQ(QRect(list->viewport()->mapTo(panel.get(), row.topLeft()), row.size()), QRect(8, 54, 484, 56));
        }
    }
    EXPECT_EQ(panel->resultsModel().rowCount(), 50) << "the first 50 of 80";
    EXPECT_EQ(panel->resultsModel().index(49).data().toString(), "t80 49");
    // An empty term takes the rows away at once, while the height eases back to the bar, hence the
    // second wait.
    panel->performSearch(QString());
    EXPECT_EQ(panel->resultsModel().rowCount(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->isResizing(); }));
    EXPECT_EQ(panel->height(), 50);
}

// The search is instant here, so every key is answered before `keyClicks` returns and the checks
// need no wait.
TEST_F(SearchPanelTest, ATermShorterThanTheMinimumClearsWithoutAsking)
{
    SearchPanelConfiguration configuration;
    configuration.minimumSearchLength = 3;
    auto panel = makePanel(configuration);
    QTest::keyClicks(panel->searchField(), QStringLiteral("ab"));
    EXPECT_TRUE(source.askedTerms().empty());
    QTest::keyClicks(panel->searchField(), QStringLiteral("c"));
    EXPECT_EQ(source.askedTerms(), (std::vector<QString>{"abc"})) << "exactly the minimum is searched";
    EXPECT_EQ(panel->resultsModel().rowCount(), 3);
    // Leaves "ab", two letters against a minimum of three. The rows go because the term is too
    // short, and the count of asked terms stays at 1.
    QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
    EXPECT_EQ(panel->resultsModel().rowCount(), 0);
    EXPECT_EQ(source.askedTerms().size(), 1u);
}

// Counts `resultsApplied` to tell a list that was replaced from one that was kept, since the two
// would look alike in the rows.
TEST_F(SearchPanelTest, TheSameRowsForTheSameTermChangeNothing)
{
    auto panel = makePanel();
    QSignalSpy applied(panel.get(), &AbstractSearchPanel::resultsApplied);
    panel->performSearch(QStringLiteral("co"));
    EXPECT_EQ(applied.count(), 1);
    // Moves the selection off row 0. A new list selects its first row, so a needless replacement
    // would show as a jump from 1 back to 0.
    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    EXPECT_EQ(panel->currentSelection(), 1);
    panel->performSearch(QStringLiteral("co"));
    EXPECT_EQ(applied.count(), 1) << "no new list";
    EXPECT_EQ(panel->currentSelection(), 1) << "the selection stays";
    panel->performSearch(QStringLiteral("cot"));
    EXPECT_EQ(applied.count(), 2);
    EXPECT_EQ(panel->currentSelection(), 0) << "a new list selects its first row";
}

// Starts with an empty list, where the keys have no row to act on, and goes on with the three rows
// for "x".
TEST_F(SearchPanelTest, TheKeysStopAtTheEndsAndEscapeHidesWithoutAChoice)
{
    auto panel = makePanel();
    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    EXPECT_FALSE(panel->currentSelection()) << "nothing to select";
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    EXPECT_TRUE(panel->isVisible()) << "Return without a row does nothing";
    QTest::keyClicks(panel->searchField(), QStringLiteral("x"));
    // Row 0 is already selected once results arrive, so Up has nowhere to go.
    QTest::keyClick(panel->searchField(), Qt::Key_Up);
    EXPECT_EQ(panel->currentSelection(), 0);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(panel->searchField(), Qt::Key_Down);
    EXPECT_EQ(panel->currentSelection(), 2);
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    // A bare "hide" with no "select" before it: the delegate hears that nothing was chosen,
    // although row 2 was selected when Escape came.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"hide"}));
}

// Clicks the same row twice, first refused by the delegate and then allowed, so the delegate's
// answer is the one thing that differs.
TEST_F(SearchPanelTest, AClickTheDelegateRefusesLeavesThePanelAsItWas)
{
    auto panel = makePanel();
    QTest::keyClicks(panel->searchField(), QStringLiteral("x"));
    QListView* list = panel->resultsList();
    // The point is in the viewport's coordinates, so the clicks below go to the viewport and not
    // to the list or the panel.
    const QPoint third = list->visualRect(panel->resultsModel().index(2)).center();
    recorder.clicksChoose = false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    EXPECT_TRUE(panel->isVisible());
    // The refusal comes before the selection moves: row 0 stays selected although row 2 was
    // clicked.
    EXPECT_EQ(panel->currentSelection(), 0);
    EXPECT_TRUE(recorder.events.empty());
    recorder.clicksChoose = true;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    EXPECT_FALSE(panel->isVisible());
    // The choice is told before the hiding, and both name the same item: "x 2" is the row with
    // index 2 for the term "x".
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"select x 2 at 2", "hide x 2"}));
}

// Three keys typed within the delay must end in one question to the source, not in three for "s",
// "sa" and "sal".
TEST_F(SearchPanelTest, ADelayedSearchAsksOnceOnTheWorkerForTheLastTerm)
{
    SearchPanelConfiguration configuration;
    configuration.instantSearch = false;
    configuration.searchDelay = 0.1;
    auto panel = makePanel(configuration);
    QTest::keyClicks(panel->searchField(), QStringLiteral("sal"));
    EXPECT_TRUE(source.askedTerms().empty()) << "nothing before the delay";
    // The answer is made on a worker but put into the model through the main thread's event loop,
    // so the loop has to run until the rows are there.
    ASSERT_TRUE(processEventsUntil([&] { return panel->resultsModel().rowCount() == 3; }));
    EXPECT_EQ(source.askedTerms(), (std::vector<QString>{"sal"})) << "one search, for the whole term";
    EXPECT_NE(source.threads.front(), QThread::currentThread()) << "off the main thread";
    EXPECT_EQ(panel->resultsModel().index(0).data().toString(), "sal 0");
    EXPECT_FALSE(panel->showsSpinner());
}

// A data source that holds its answer until let go: the spinner shows
// meanwhile, and a term typed over it makes that answer stale.
struct HeldSource : SearchPanelDataSource {
    // Blocks the calling thread until `held` turns false. It must run on a worker: on the main
    // thread it would wait for a change which that same thread has yet to make.
    std::vector<SearchResultItem> searchResults(const QString& term) override
    {
        while (held)
            QThread::msleep(2);
        return {{std::make_shared<Word>(term), {1, {}}}};
    }
    // Atomic because the test's thread writes it while a worker reads it in its loop.
    std::atomic<bool> held{true};
};

// Types a second letter while the search for the first is still running, then lets both finish.
// The answer for "a" must be dropped whenever it arrives.
TEST_F(SearchPanelTest, ASearchTypedOverIsNeverShown)
{
    SearchPanelConfiguration configuration;
    configuration.instantSearch = false;
    configuration.searchDelay = 0;
    auto panel = makePanel(configuration);
    HeldSource held;
    panel->setSearchDataSource(&held);
    QTest::keyClicks(panel->searchField(), QStringLiteral("a"));
    // Waits until the search for "a" has really begun. Typed sooner, "b" would merely change the
    // term before any search ran, and no stale answer would exist.
    ASSERT_TRUE(processEventsUntil([&] { return panel->isSearching(); }));
    EXPECT_TRUE(panel->showsSpinner()) << "the spinner stands in the glass's place";
    QTest::keyClicks(panel->searchField(), QStringLiteral("b"));
    held.held = false;
    ASSERT_TRUE(processEventsUntil([&] { return panel->resultsModel().rowCount() == 1 && !panel->isSearching(); }));
    // Keeps the loop running a little longer, so that a late answer for "a" would have the time to
    // replace "ab" and be caught.
    processEventsFor(50);
    EXPECT_EQ(panel->resultsModel().index(0).data().toString(), "ab") << "only the newest term's answer shows";
    EXPECT_FALSE(panel->showsSpinner());
    // `held` is declared after the panel and so is destroyed before it. Every worker must have
    // left `searchResults` by then, or it would read a dead object.
    panel->waitForSearches();
}

// A term is typed first, so that the list is visible when the controls are walked.
TEST_F(SearchPanelTest, ThePanelNamesItsFieldAndItsListAndBindsNoKeyTwice)
{
    auto panel = makePanel();
    QTest::keyClicks(panel->searchField(), QStringLiteral("sales"));
    EXPECT_TRUE(panel->resultsList()->isVisible());
    EXPECT_EQ(controlsWithoutHumanNames({panel.get()}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(panel.get()), QStringList());
}

} // namespace
} // namespace vorn
