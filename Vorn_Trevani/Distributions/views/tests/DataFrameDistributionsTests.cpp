// A frame's distributions as a person uses them: "being computed" until the
// value counts arrive, then one card per column with its chart and value
// table; the value table's menu and the charts' menus add one undoable step
// each; only the cards near the view hold a chart view; and the columns in
// view are the ones the pipeline computes first.

#include "PipelineTestSupport.h"

#include "VornTrevani/ControlsViews/StatusSpinner.h"

#include <VornEditor/Views/DateInputField.h>
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ControlsViews/WindowPlacement.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/ColumnContextMenu.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionsViews/BooleanDistributionChartHeader.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"
#include "VornTrevani/Distributions/ColumnDrag.h"
#include "VornTrevani/Distributions/DistributionFocusRing.h"
#include "VornTrevani/Distributions/DistributionValueActions.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnFooterChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/DistributionsViews/PercentileDialog.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// City: Paris three times, Rome twice, Oslo and Lima once; a unit that is
// the same on every row.
const QByteArray trips = "city,unit\nParis,km\nRome,km\nParis,km\nOslo,km\nParis,km\nRome,km\nLima,km\n";

// One column of each chart kind, and an array column that has no chart.
const char* kinds = "SELECT * FROM (VALUES (1.5, DATE '2024-01-01', true, 'a', [1]), (2.5, DATE '2024-01-02', false, 'b', [2]), "
                    "(7.0, DATE '2024-01-09', true, 'a', [3]), (NULL, NULL, NULL, NULL, NULL)) AS t(amount, day, paid, code, tags)";

// Reads the display text of one model column from top to bottom, in the order the model currently
// holds its rows. The texts are what a person sees, so a NULL row comes back as "NULL" and counts
// come back as strings.
QStringList column(const DistributionColumnItem& card, int column)
{
    QStringList texts;
    for (int row = 0; row < card.valueModel()->rowCount(); ++row)
        texts.append(card.valueModel()->index(row, column).data().toString());
    return texts;
}

// A card counts once its value model has a reader, which is how the tests tell that a column's
// value counts have reached it. Charts are not considered, so a test that needs one has to wait
// for it separately.
int cardsWithValues(const DataFrameDistributions& view)
{
    int count = 0;
    for (const DistributionColumnItem* card : view.items())
        count += card->valueModel()->reader() != nullptr;
    return count;
}

// Searches the whole tree under the root, hidden labels included. A text found here proves that
// the label exists, not that it can be seen, so visibility needs its own check.
QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// Returns the first box with exactly this title, or null. Several tests rely on the null to prove
// that an option is not offered, so a renamed option would make such a check pass without testing
// anything.
QCheckBox* checkBoxTitled(const QWidget& root, const QString& title)
{
    for (QCheckBox* box : root.findChildren<QCheckBox*>())
        if (box->text() == title)
            return box;
    return nullptr;
}

// The dialog is opened from inside the options popover and no pointer to it reaches the test, so
// it is looked for among the top-level widgets. Hidden dialogs are skipped because a closed one
// may still be waiting for its deferred deletion.
PercentileDialog* visiblePercentileDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<PercentileDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Looks only at the menu's own entries and does not descend into submenus. "Trim" therefore has to
// be looked up in the menu of the Clean entry. The text must match exactly, and null means the
// entry is not there.
QAction* actionNamed(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A click on the card's compact chart expands it; answers once its footer acts.
bool expand(DistributionColumnItem& item)
{
    DistributionColumnChart& chart = *item.chart();
    // A hidden button means that the chart is already expanded or has nothing drawn yet. Answering
    // false without a click keeps the helper from waiting five seconds for a change that nothing
    // started; callers that accept an expanded chart check isExpanded() themselves.
    if (!chart.expandButton()->isVisible())
        return false;
    QTest::mouseClick(chart.expandButton(), Qt::LeftButton);
    // The flag alone is not enough, since the height moves towards its final value over time and
    // the footer's buttons come alive separately. Waiting for all three means a test can click in
    // the footer right after this returns.
    const bool expanded = processEventsUntil([&] {
        return chart.isExpanded() && chart.height() == DistributionColumnChart::expandedHeight
            && chart.footerBar()->openInWindowButton()->isEnabled();
    }, 5000);
    EXPECT_TRUE(expanded) << "expanded " << chart.isExpanded() << " height " << chart.height() << " enabled "
                          << chart.footerBar()->openInWindowButton()->isEnabled();
    return expanded;
}

// Gives each test its own document and remembers the frames made in it, so that the destructor can
// wait for their work. Views are locals of the tests and are gone before the destructor runs,
// which therefore waits with no card left to update.
class Distributions : public ::testing::Test {
protected:
    // Nothing the test started is still running when the application goes.
    ~Distributions() override
    {
        // The order matters: first the frames' own computations, then the jobs left in the shared
        // pool, and last the events those jobs have posted. Draining events first would leave the
        // later ones to arrive while the document is being taken apart.
        for (const auto& frame : frames)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // Writes the seven sample rows to a CSV file and adds a frame reading it. The frame is also
    // stored in the fixture, so it outlives the test body and the destructor can wait for it.
    std::shared_ptr<DataFrame> tripsFrame()
    {
        return frames.emplace_back(fixture.addFileFrame(fixture.writeFile("trips.csv", trips), "trips"));
    }
    // Meant for columns whose types or NULLs have to be exact, which the SQL text states directly.
    // Like the file frame it is kept in the fixture, and the returned pointer is a second owner.
    std::shared_ptr<DataFrame> queryFrame(const std::string& query)
    {
        return frames.emplace_back(fixture.addQueryFrame(query, "query"));
    }

    // The frame computed, its distributions asked for, and a view whose
    // `columns` cards show their values; none when they do not come.
    std::unique_ptr<DataFrameDistributions> computedView(DataFrame& frame, int columns, QSize size = {700, 420},
        ContainerType container = ContainerType::Tab)
    {
        // The frame settles first, so the view is built over a known schema. The number of columns
        // is compared for equality: passing 3 for a frame of two columns waits the full thirty
        // seconds and returns null, which callers assert on.
        if (!settleFrame(fixture, frame))
            return nullptr;
        auto view = std::make_unique<DataFrameDistributions>(frame, container);
        view->resize(size);
        view->show();
        // Showing the widget is not enough to get value counts. This call switches the frame to
        // its distributions, and the wait below depends on it.
        fixture.controller(frame)->setView(FrameView::distributions);
        if (!processEventsUntil([&] { return cardsWithValues(*view) == columns; }, 30000))
            return nullptr;
        return view;
    }

    // The frame's steps once its computation after a change has settled.
    size_t stepsOf(const DataFrame& frame) { return frame.flowDataFrame()->transforms().size(); }

    // Declared before the frames, so it is destroyed after them: members go in reverse order, and
    // the frames drop their references while the document still exists.
    PipelineDocument fixture;
    std::vector<std::shared_ptr<DataFrame>> frames;
};

// The frame is neither settled nor switched to its distributions, so no value counts can have
// reached the view when the checks run. They are made straight after show(), with no event loop
// turn in between that could change the picture.
TEST_F(Distributions, SayTheyAreBeingComputedUntilTheValueCountsArrive)
{
    const auto frame = tripsFrame();
    DataFrameDistributions view(*frame, ContainerType::Tab);
    view.show();
    EXPECT_EQ(view.placeholder()->text(), "Computing distributions…");
    EXPECT_TRUE(view.placeholder()->isVisible());
    EXPECT_FALSE(view.scrollArea()->isVisible());
}

TEST_F(Distributions, ShowOneCardPerColumnWithItsValuesMostFrequentFirst)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->items().size(), 2u);
    EXPECT_EQ(view->items()[0]->column(), "city") << "the frame's columns, in order";
    EXPECT_EQ(view->items()[1]->column(), "unit");
    const DistributionColumnItem& city = *view->items()[0];
    QAbstractItemModelTester tester(city.valueModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Only the first two names are compared. Oslo and Lima both occur once, so their order among
    // themselves is not something the test may rely on; the counts below can be compared in full
    // because the two ones look the same.
    EXPECT_EQ(column(city, 0).mid(0, 2), (QStringList{"Paris", "Rome"}));
    EXPECT_EQ(column(city, 1), (QStringList{"3", "2", "1", "1"}));
    // Under the bold name, the engine's type and the distinct values.
    EXPECT_EQ(city.descriptionLabel()->text(), "String - 4 unique values");
    EXPECT_EQ(view->items()[1]->descriptionLabel()->text(), "String - 1 unique values");
    EXPECT_TRUE(city.descriptionLabel()->isVisibleTo(view.get()));
    EXPECT_GE(city.descriptionLabel()->y(), city.nameLabel()->geometry().bottom()) << "one line under the other";
    EXPECT_LE(city.descriptionLabel()->geometry().bottom(), city.chart()->y()) << "both in the header band";
    // Values and their row counts; the counts' column 80 wide, kept within
    // 60 … 120 when dragged.
    QHeaderView& columns = *city.valueTable()->horizontalHeader();
    EXPECT_EQ(city.valueModel()->headerData(1, Qt::Horizontal).toString(), "nRows");
    EXPECT_EQ(columns.sectionSize(1), 80);
    // Asks for far more than the column may take: 300 is cut to the upper limit of 120. The call
    // goes through the header itself, so it exercises the same limit as a drag by hand.
    columns.resizeSection(1, 300);
    EXPECT_EQ(columns.sectionSize(1), 120);
    EXPECT_GE(city.valueTable()->rowHeight(0), 20);
    EXPECT_TRUE(city.valueTable()->alternatingRowColors());
    EXPECT_EQ(column(*view->items()[1], 0), (QStringList{"km"}));

    // Sorting by value goes through the reader, and the table follows: a
    // first click on Value sorts the values up, on nRows the counts down.
    const auto clickHeader = [&](int section) {
        // Clicks the middle of the section, away from its edges, where a press would start a
        // resize instead of a sort. The position comes from the header's current layout, so the
        // width changed above does not matter.
        QTest::mouseClick(columns.viewport(), Qt::LeftButton, {},
            QPoint(columns.sectionViewportPosition(section) + columns.sectionSize(section) / 2, columns.height() / 2));
    };
    // The three clicks trace the sort rule. Value sorts upwards, giving Lima, Oslo, Paris, Rome;
    // nRows then sorts downwards, giving 3, 2, 1, 1; and Value again starts upwards, since coming
    // back from another column is a first click and not a reversal.
    clickHeader(DistributionValueTableModel::valueColumn);
    EXPECT_EQ(column(city, 0), (QStringList{"Lima", "Oslo", "Paris", "Rome"}));
    clickHeader(DistributionValueTableModel::countColumn);
    EXPECT_EQ(column(city, 1), (QStringList{"3", "2", "1", "1"}));
    EXPECT_EQ(columns.sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(DistributionValueTableModel::valueColumn);
    EXPECT_EQ(column(city, 0), (QStringList{"Lima", "Oslo", "Paris", "Rome"}));
    EXPECT_FALSE(view->placeholder()->isVisible());
}

TEST_F(Distributions, AssistiveTechnologyReadsEachColumnCardByNameTypeAndSelection)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& city = *view->item("city");
    // The interface is fetched once and asked again after the selection has changed. Its state
    // must therefore be worked out when it is read; a state stored at creation would still say
    // "not selected" further down.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(&city);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role(), QAccessible::ListItem);
    EXPECT_EQ(card->text(QAccessible::Name), "Distribution of city");
    EXPECT_EQ(card->text(QAccessible::Description), QString::fromStdString(city.type().description()));
    EXPECT_TRUE(card->state().selectable);
    EXPECT_FALSE(card->state().selected);
    EXPECT_GT(card->childCount(), 0) << "its name, chart and values stay readable inside it";

    // Selects through the document and not by clicking the card. The card learns of it from the
    // document's change, which is why the test waits for isSelected() before it reads the
    // accessible state.
    fixture.document->updateSelectionManager([&](DocumentSelectionManager& m) { m.selectColumns(frame->id(), {"city"}); });
    ASSERT_TRUE(processEventsUntil([&] { return city.isSelected(); }, 5000));
    EXPECT_TRUE(card->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(view->item("unit"))->state().selected);
}

TEST_F(Distributions, TheColumnsInViewAreWhatThePipelineComputesFirstWhileTheViewLives)
{
    const auto frame = tripsFrame();
    {
        const auto view = computedView(*frame, 2);
        ASSERT_TRUE(view);
        // The runner holds a callable that the view installs, so there are two things to check:
        // that one is installed at all, and what it answers when called. Both cards fit into 700
        // pixels, hence both names.
        ASSERT_TRUE(frameRunner(*frame).visibleDistributionColumns());
        EXPECT_EQ(frameRunner(*frame).visibleDistributionColumns()(), (std::vector<std::string>{"city", "unit"}));
    }
    EXPECT_FALSE(frameRunner(*frame).visibleDistributionColumns()) << "a closed view answers nothing";

    // Two views of one frame: closing either leaves the other answering,
    // whichever was made first.
    for (const bool closeNewest : {true, false}) {
        SCOPED_TRACE(closeNewest ? "the newest closes" : "the first closes");
        // The second view cannot come from computedView alone without hiding the point of the
        // test: both have to be alive on one frame before either closes. Each round then closes
        // one, asks the other, and closes that too, so the next round starts with nothing
        // installed.
        auto first = computedView(*frame, 2);
        ASSERT_TRUE(first);
        auto second = std::make_unique<DataFrameDistributions>(*frame, ContainerType::Tab);
        second->resize(700, 420);
        second->show();
        ASSERT_TRUE(processEventsUntil([&] { return cardsWithValues(*second) == 2; }, 30000));
        (closeNewest ? second : first).reset();
        DataFrameDistributions& open = closeNewest ? *first : *second;
        ASSERT_TRUE(frameRunner(*frame).visibleDistributionColumns()) << "the open view still answers";
        // Compares with the surviving view's own answer and not with fixed names. This shows that
        // the callable left behind belongs to the open view and not to the one just destroyed.
        EXPECT_EQ(frameRunner(*frame).visibleDistributionColumns()(), open.visibleColumns());
        (closeNewest ? first : second).reset();
        EXPECT_FALSE(frameRunner(*frame).visibleDistributionColumns());
    }
}

// Each choice of the value table's menu is one step, and one Undo removes it.
TEST_F(Distributions, TheValueMenuAddsOneUndoableStepPerChoice)
{
    const struct {
        const char* entry;
        QStringList remainingCities;
    } cases[] = {
        {"Keep Only", {"Paris"}},
        {"Exclude", {"Rome", "Oslo", "Lima"}},
        {"Convert to NULL", {"Rome", "NULL", "Oslo", "Lima"}},
    };
    for (const auto& c : cases) {
        const auto frame = tripsFrame();
        const auto view = computedView(*frame, 2);
        ASSERT_TRUE(view) << c.entry;
        DistributionColumnItem& city = *view->item("city");
        // Paris occurs three times and so stands in the first row, which makes it the value the
        // three entries act on. Keep Only leaves Paris alone, Exclude leaves the other three, and
        // Convert to NULL leaves four rows with NULL in place of Paris.
        city.valueTable()->selectRow(0);
        QMenu* menu = city.openValueMenu();
        ASSERT_TRUE(menu);
        QAction* action = actionNamed(*menu, QString::fromUtf8(c.entry));
        ASSERT_TRUE(action) << c.entry;
        action->trigger();
        EXPECT_EQ(stepsOf(*frame), 1u) << c.entry;
        // The row count alone would be satisfied too early for Convert to NULL, which has four
        // rows before and after. The first row tells the two apart: it must still read Paris for
        // Keep Only, and must no longer do so for the other two.
        ASSERT_TRUE(processEventsUntil([&] {
            return view->item("city") && view->item("city")->valueModel()->reader()
                && view->item("city")->valueModel()->rowCount() == c.remainingCities.size()
                && !view->item("city")->valueModel()->index(0, 0).data().toString().startsWith("Paris")
                    == (std::string(c.entry) != "Keep Only");
        }, 30000)) << c.entry;
        // Both lists are sorted before they are compared, because Oslo and Lima are tied and the
        // table may show them either way round. The test is about which values remain, not about
        // their order.
        QStringList shown = column(*view->item("city"), 0);
        shown.sort();
        QStringList expected = c.remainingCities;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.entry;
        // The undo is checked at once, without waiting for the recomputation it starts. The
        // fixture's destructor waits for that work when the test ends.
        fixture.document->undoManager().undo();
        EXPECT_EQ(stepsOf(*frame), 0u) << c.entry << ": one Undo removes the step";
        delete menu;
    }
}

// Rome starts in the second row. Once Paris is gone the second row holds Oslo or Lima, so a
// selection restored by row number would silently move to another city; the last check would catch
// that.
TEST_F(Distributions, TheSelectedValuesStaySelectedByValueAfterARecompute)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& city = *view->item("city");
    city.valueTable()->selectRow(1);
    ASSERT_EQ(city.valueModel()->values({1}).front()->toString(), "Rome");
    // Paris (the first row) excluded: Rome moves up to the first row.
    ASSERT_TRUE(excludeValues(*frame, "city", {AnyDatabaseValue(std::string("Paris"))}));
    // Three rows show that the new counts have arrived, and the loading flag shows that the run is
    // over. Without the second condition the selection might be read while the table is still
    // being refilled.
    ASSERT_TRUE(processEventsUntil([&] {
        return view->item("city")->valueModel()->rowCount() == 3 && !frame->state()->isLoadingDistributions;
    }, 30000));
    const QModelIndexList selected = view->item("city")->valueTable()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), "Rome");
}

TEST_F(Distributions, AValueEditedInTheTableIsOneReplaceStep)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& city = *view->item("city");
    // Row 0 is Paris with three rows. After the edit Lyon takes over those three, stays first, and
    // the table keeps its four rows, which is exactly what the wait below looks for.
    const QModelIndex paris = city.valueModel()->index(0, DistributionValueTableModel::valueColumn);
    ASSERT_TRUE(city.valueModel()->flags(paris) & Qt::ItemIsEditable);
    EXPECT_FALSE(city.valueModel()->flags(city.valueModel()->index(0, 1)) & Qt::ItemIsEditable) << "counts are not values";
    // Committing an editor without having changed its text must not add a step. The false result
    // and the unchanged step count are checked separately, since either could go wrong alone.
    EXPECT_FALSE(city.valueModel()->setData(paris, "Paris")) << "the same text changes nothing";
    EXPECT_EQ(stepsOf(*frame), 0u);
    city.valueModel()->setData(paris, "Lyon");
    EXPECT_EQ(stepsOf(*frame), 1u);
    ASSERT_TRUE(processEventsUntil([&] {
        return view->item("city")->valueModel()->rowCount() == 4
            && view->item("city")->valueModel()->index(0, 0).data().toString() == "Lyon";
    }, 30000));
    fixture.document->undoManager().undo();
    EXPECT_EQ(stepsOf(*frame), 0u);
}

TEST_F(Distributions, ConvertingOnlyTheNullRowToNullAddsNoStep)
{
    const auto frame = queryFrame("SELECT * FROM (VALUES ('a'), (NULL), (NULL)) AS t(code)");
    const auto view = computedView(*frame, 1);
    ASSERT_TRUE(view);
    DistributionColumnItem& code = *view->item("code");
    const QStringList values = column(code, 0);
    // The row is found by its text, not assumed from the counts. indexOf gives -1 when no such row
    // exists, and the assertion after it stops the test before that could be used as a row.
    const int nullRow = int(values.indexOf("NULL"));
    ASSERT_GE(nullRow, 0);
    code.valueTable()->selectRow(nullRow);
    // The menu is a child of the card, so whichever goes first matters. The pointer is declared
    // after the view and is therefore destroyed before it, which takes the menu out of the card in
    // time and avoids a second deletion.
    std::unique_ptr<QMenu> menu(code.openValueMenu());
    ASSERT_TRUE(menu);
    actionNamed(*menu, "Convert to NULL")->trigger();
    EXPECT_EQ(stepsOf(*frame), 0u) << "only the NULL row is already NULL: no step";
}

TEST_F(Distributions, ADroppedCardMovesTheSelectedColumnsAsOneStep)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    QWidget* strip = view->strip();
    // Builds what a dragged card carries: the frame's id, a line break, and the column name. The
    // frame id is what lets a strip tell its own cards from those of another frame, as the refused
    // move further down shows.
    const auto cardMime = [](const std::string& frameId, const std::string& column) {
        auto* mime = new QMimeData;
        mime->setData(columnDragMimeType, QByteArray::fromStdString(frameId + "\n" + column));
        return mime;
    };
    fixture.document->updateSelectionManager([&](DocumentSelectionManager& m) { m.selectColumns(frame->id(), {"unit"}); });
    // The drag events only point at this data and do not own it. It has to outlive the enter, move
    // and both drop events sent below.
    std::unique_ptr<QMimeData> mime(cardMime(frame->id().toString(), "unit"));
    // Over the left half of the first card: the bar stands before it.
    const QPoint overFirst(view->item("city")->x() + 20, 40);
    // A real drag would run its own event loop, so its events are sent to the strip by hand in the
    // order Qt delivers them: enter, move, drop. A point 20 pixels into the card lies in its left
    // half, which means "before this card".
    QDragEnterEvent enter(overFirst, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &enter);
    QDragMoveEvent move(overFirst, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_TRUE(view->dropIndicator()->isVisible());
    EXPECT_LT(view->dropIndicator()->x(), view->item("city")->x());
    // Another frame's card is refused.
    std::unique_ptr<QMimeData> foreign(cardMime(Uuid::random().toString(), "unit"));
    QDragMoveEvent refused(overFirst, Qt::MoveAction, foreign.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // The move refused above came last, yet the drop still counts, since it carries the frame's
    // own data. The indicator has to be gone once the drop is handled, and the whole reorder is
    // one step however many columns are selected.
    QDropEvent drop(QPointF(overFirst), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &drop);
    EXPECT_FALSE(view->dropIndicator()->isVisible());
    ASSERT_EQ(stepsOf(*frame), 1u) << "one reorder step";
    ASSERT_TRUE(processEventsUntil([&] { return view->items().size() == 2 && view->items()[0]->column() == "unit"; }, 30000));
    fixture.document->undoManager().undo();
    EXPECT_EQ(stepsOf(*frame), 0u);
    // A drop where the column already stands adds nothing.
    ASSERT_TRUE(processEventsUntil([&] { return view->items().size() == 2 && view->items()[0]->column() == "city"; }, 30000));
    // Dropping unit on its own left half asks for the place it already has. An empty reorder would
    // otherwise leave an entry in the undo history that changes nothing.
    QDropEvent inPlace(QPointF(view->item("unit")->x() + 20, 40), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &inPlace);
    EXPECT_EQ(stepsOf(*frame), 0u);
}

TEST_F(Distributions, CopiedValuesPasteBackAsOneReplaceStepAndTheHeaderOpensTheColumnMenu)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& city = *view->item("city");
    city.valueTable()->selectRow(0);
    std::unique_ptr<QMenu> menu(city.openValueMenu());
    ASSERT_TRUE(menu);
    actionNamed(*menu, "Copy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Paris");

    // A line with a tab pairs an old value with its new one, so this asks for Paris to become
    // Lyon. The clipboard is set after Copy has been checked, because Copy replaces its contents.
    QApplication::clipboard()->setText("Paris\tLyon");
    menu.reset(city.openValueMenu());
    QAction* paste = actionNamed(*menu, "Paste");
    ASSERT_TRUE(paste && paste->isEnabled());
    paste->trigger();
    // Unlike the other entries, Paste has not added its step when trigger() returns. The first
    // wait is for the step itself, the second for the recomputed values.
    ASSERT_TRUE(processEventsUntil([&] { return stepsOf(*frame) == 1; }, 5000)) << "the paste runs on a later turn";
    ASSERT_TRUE(processEventsUntil([&] {
        return view->item("city") && view->item("city")->valueModel()->rowCount() == 4
            && view->item("city")->valueModel()->index(0, 0).data().toString() == "Lyon";
    }, 30000));
    fixture.document->undoManager().undo();
    EXPECT_EQ(stepsOf(*frame), 0u);

    // Undo starts another computation, and the cards get new values from it. The column menu is
    // opened only when both cards have theirs back, so the rename field is not looked for on a
    // card that is still changing.
    ASSERT_TRUE(processEventsUntil([&] { return cardsWithValues(*view) == 2; }, 30000));
    std::unique_ptr<QMenu> columnMenu(view->item("city")->openColumnMenu());
    ASSERT_TRUE(columnMenu);
    QAction* rename = actionNamed(*columnMenu, "Rename");
    ASSERT_TRUE(rename);
    rename->trigger();
    EXPECT_TRUE(view->item("city")->renameField()->isVisible()) << "Rename starts the card's own rename";
}

// From the keyboard: with a column selected in the strip, the Menu key and
// Shift+F10 open that column's menu under its title (as a right click on
// its header does); in a value table Shift+F10 opens the values' menu, as
// the Menu key does. With nothing selected the keys open nothing.
TEST_F(Distributions, TheMenuKeyAndShiftF10OpenTheSelectedColumnsAndValuesMenus)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    view->activateWindow();
    // Keyboard focus and popups depend on the window really being active. Without this wait the
    // key presses below could be sent before the strip is able to hold the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const auto openedMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    // The menus delete themselves on closing, and that deletion waits for the event loop. The
    // short run of events lets it happen, so the next check cannot come across the menu just
    // closed.
    const auto closeMenu = [&] {
        if (QMenu* menu = openedMenu())
            menu->close();
        processEventsFor(10);
    };

    // The strip's keyboard (the view hands its focus on to it). Taking it
    // with no column chosen, the strip chooses the first: the keys always
    // have a card, whose menu they open.
    QWidget* strip = view->focusProxy();
    ASSERT_TRUE(strip);
    // No column is selected at this point. Taking the focus is itself what selects city, and the
    // checks that follow rely on it: the key press after them has a card only because of that.
    strip->setFocus();
    EXPECT_TRUE(view->item("city")->isSelected() && view->item("city")->hasKeyboardFocus()) << "the first card has the keyboard";
    EXPECT_FALSE(view->item("unit")->hasKeyboardFocus());
    QTest::keyClick(strip, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(openedMenu()) << "the first column's menu";
    EXPECT_TRUE(view->item("city")->showsFocusRing());
    closeMenu();
    // The window system sends the Menu key's context-menu event to the
    // strip: the card's menu, never what holds the strip.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, strip->rect().center(), strip->mapToGlobal(strip->rect().center()));
    QApplication::sendEvent(strip, &menuKey);
    ASSERT_TRUE(openedMenu());
    EXPECT_TRUE(dynamic_cast<ColumnContextMenu*>(openedMenu()));
    closeMenu();

    fixture.document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.selectColumns(frame->id(), {"unit"}); });
    // Both keys must lead to the same menu. Focus is set again in each round since the previous
    // menu took it, and the selected column is unit, so a menu opened for the first card would be
    // noticed by the ring check.
    for (const auto& [key, modifiers] : {std::pair {Qt::Key_F10, Qt::ShiftModifier}, std::pair {Qt::Key_Menu, Qt::NoModifier}}) {
        strip->setFocus();
        QTest::keyClick(strip, key, modifiers);
        QMenu* menu = openedMenu();
        ASSERT_TRUE(menu) << "the column's menu opens";
        EXPECT_TRUE(dynamic_cast<ColumnContextMenu*>(menu));
        EXPECT_TRUE(view->item("unit")->showsFocusRing()) << "for the selected column";
        const QPoint title = view->item("unit")->nameLabel()->mapToGlobal(QPoint(0, 0));
        // Forty pixels of tolerance leave room for the frame and margins of the menu. The check
        // still tells unit from city, because a card is several hundred pixels wide.
        EXPECT_LT(std::abs(menu->pos().x() - title.x()), 40) << "under its title";
        closeMenu();
    }

    DistributionColumnItem& city = *view->item("city");
    city.valueTable()->setFocus();
    city.valueTable()->selectRow(0);
    // The key goes to the table, not to the strip. The object name tells the values' menu apart
    // from the column menu that the same key opened a moment ago.
    QTest::keyClick(city.valueTable(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(openedMenu()) << "the values' menu opens";
    EXPECT_EQ(openedMenu()->objectName(), QStringLiteral("DistributionValueMenu"));
    closeMenu();
}

TEST_F(Distributions, AColumnMenuRingsTheHeadersOfTheColumnsItActsOnWhileItIsOpen)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& city = *view->item("city");
    DistributionColumnItem& unit = *view->item("unit");
    // Taken before any menu opens and compared twice: it has to differ while the ring is shown and
    // be identical again afterwards. A ring that left a single pixel behind would fail the second
    // comparison.
    const QImage plain = city.grab().toImage();

    std::unique_ptr<QMenu> menu(city.openColumnMenu());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(city.showsFocusRing());
    EXPECT_NE(city.grab().toImage(), plain) << "the ring is drawn";
    EXPECT_FALSE(unit.showsFocusRing()) << "the menu acts on its own column alone";
    // There is one ring for the whole application, and showing it for another frame moves it
    // there. The column is also called city, so this proves that the frame id is compared and not
    // just the name.
    DistributionFocusRing::application().show(Uuid::random(), {"city"});
    EXPECT_FALSE(city.showsFocusRing()) << "a menu over another frame's cards takes the ring";
    // The menu was built without a position and has not been on screen yet. It has to be shown
    // first, since a menu that was never visible does not announce that it is about to hide.
    menu->show();
    menu->hide();
    EXPECT_FALSE(city.showsFocusRing()) << "closing the menu drops the ring";
    EXPECT_EQ(city.grab().toImage(), plain);
    menu.reset();

    fixture.document->updateSelectionManager(
        [&](DocumentSelectionManager& manager) { manager.selectColumns(frame->id(), {"city", "unit"}); });
    // With both columns selected, the menu opened on unit must ring city too. The menu is then
    // destroyed without ever being shown, so only its destruction is left to drop the ring.
    menu.reset(unit.openColumnMenu());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(city.showsFocusRing() && unit.showsFocusRing()) << "the menu acts on the selected columns";
    menu.reset();
    EXPECT_FALSE(city.showsFocusRing() || unit.showsFocusRing()) << "a menu gone unshown drops the ring too";
}

TEST_F(Distributions, RenamingInTheCardIsOneStepAndARefusedNameChangesNothing)
{
    const auto frame = tripsFrame();
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& city = *view->item("city");
    city.beginRename();
    ASSERT_TRUE(city.renameField()->isVisible());
    // The name unit is already taken by the other column, so committing it is refused. The answer
    // to the alert is registered first, because the alert comes up during returnPressed.
    city.renameField()->setText("unit");
    fixture.environment.alerts.answer("OK");
    emit city.renameField()->returnPressed();
    EXPECT_EQ(stepsOf(*frame), 0u) << "a name another column has is refused";
    // Gives an empty set when something other than columns of this frame is selected. The
    // comparisons below then fail with a readable difference instead of reading a selection that
    // is not there.
    const auto selectedColumns = [&] {
        const auto* columns = std::get_if<ColumnsSelection>(&fixture.document->selectionManager().selection);
        return columns && columns->frameId == frame->id() ? columns->values : std::set<std::string> {};
    };
    ASSERT_TRUE(processEventsUntil([&] { return selectedColumns() == std::set<std::string> {"unit"}; }, 2000))
        << "the column of the committed name is selected";
    city.beginRename();
    city.renameField()->setText("town");
    emit city.renameField()->returnPressed();
    EXPECT_EQ(stepsOf(*frame), 1u);
    // Both conditions are needed: the card appears under its new name as soon as the schema
    // changes, while its values come later. The position is checked afterwards, since a rename
    // must not move the column.
    ASSERT_TRUE(processEventsUntil([&] { return view->item("town") != nullptr && cardsWithValues(*view) == 2; }, 30000));
    EXPECT_EQ(view->items()[0]->column(), "town");
    EXPECT_EQ(selectedColumns(), (std::set<std::string> {"town"})) << "the renamed column is selected";
}

// The pipeline announces each column's counts as they come: a counted card
// draws while the other columns are still counted.
TEST_F(Distributions, ACountedCardDrawsWhileTheOtherColumnsAreStillCounted)
{
    const auto frame = queryFrame(kinds);
    const auto view = computedView(*frame, 5, {1700, 420});
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitForComputation(*frame));
    // As a recomputation stands when "code" and "tags" are in and "amount"
    // is being counted and charted.
    editState(*frame, [](FrameState& state) {
        state.isLoadingDistributions = true;
        FrameDistributions& distributions = state.distributions.edit();
        std::vector<ValueCountsColumnPtr> counted;
        // Keeps the counts of code and tags and drops those of amount, day and paid. In addition
        // amount loses its chart and is marked as being charted, which gives the test three kinds
        // of card: finished, in progress, and not begun.
        for (const ValueCountsColumnPtr& column : *distributions.columns)
            if (column->name() == "code" || column->name() == "tags")
                counted.push_back(column);
        distributions.columns = counted;
        distributions.charts.erase("amount");
        distributions.isLoadingChart["amount"] = true;
    }, FrameChange::distributions);

    const DistributionColumnItem& code = *view->item("code");
    EXPECT_TRUE(code.valueModel()->reader());
    EXPECT_TRUE(code.chart()->model());
    EXPECT_TRUE(code.chart()->statusLabel()->isHidden());
    EXPECT_TRUE(code.chart()->spinner()->isHidden());
    // The three are a, b and NULL: the four rows hold a, b, a and NULL, and the NULL group is
    // counted as a value of its own.
    EXPECT_TRUE(code.descriptionLabel()->text().endsWith(" - 3 unique values")) << code.descriptionLabel()->text().toStdString();
    EXPECT_EQ(view->item("tags")->chart()->statusLabel()->text(), "Distribution chart not available") << "counted: it has none";
    const DistributionColumnItem& amount = *view->item("amount");
    EXPECT_FALSE(amount.valueModel()->reader());
    EXPECT_FALSE(amount.descriptionLabel()->text().contains("unique")) << "the type alone until counted";
    // Being computed: the spinner turns where the chart will be, no message.
    EXPECT_TRUE(amount.chart()->spinner()->isVisibleTo(view.get()));
    // The spinner is required to turn only while the view is on screen. Where the platform does
    // not show the window, standing still is accepted.
    EXPECT_TRUE(amount.chart()->spinner()->isSpinning() || !view->isVisible());
    EXPECT_TRUE(amount.chart()->statusLabel()->isHidden());
    EXPECT_FALSE(view->item("paid")->valueModel()->reader()) << "not counted in this run yet";
    // No computation runs to end the stage staged here.
    editState(*frame, [](FrameState& state) { state.isLoadingDistributions = false; }, FrameChange::loading);
}

// Each column's counts are announced to the whole view: only that column's
// card takes them, so a recompute refreshes each card a few times (cleared,
// counted, its chart's turn, its chart), however wide the frame.
TEST_F(Distributions, ARecomputeRefreshesEachCardOnlyWhenItsOwnColumnChanges)
{
    constexpr int width = 24;
    std::string select;
    // Even columns are numbers and odd ones texts. Column 0 is range % 2 and column 1 is 'v'
    // joined to range % 3, so each column has a different number of values and both kinds of chart
    // are in play.
    for (int i = 0; i < width; ++i)
        select += (i ? ", " : "") + (i % 2 ? "'v' || (range % " + std::to_string(i + 2) + ")" : "range % " + std::to_string(i + 2))
            + " AS c" + std::to_string(i);
    const auto frame = queryFrame("SELECT " + select + " FROM range(200)");
    const auto view = computedView(*frame, width, {800, 420});
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    // The counters only grow, so the test works with differences. All earlier work has been waited
    // for and its events drained; a late announcement from the first run would otherwise be
    // counted towards the second.
    std::map<std::string, int> before;
    for (const DistributionColumnItem* card : view->items())
        before[card->column()] = card->refreshCount();
    const size_t announced = fixture.changes->naming(FrameChange::distributions).size();

    fixture.controller(*frame)->computeFrame(true);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    ASSERT_GE(fixture.changes->naming(FrameChange::distributions).size() - announced, size_t(width))
        << "one announcement per column at least";
    for (const DistributionColumnItem* card : view->items()) {
        // The upper limit of four does not depend on the width. If each announcement refreshed all
        // cards, the 24 columns would give at least 24 refreshes per card, far beyond it.
        const int refreshes = card->refreshCount() - before[card->column()];
        EXPECT_GE(refreshes, 1) << card->column() << ": its new counts";
        EXPECT_LE(refreshes, 4) << card->column();
    }
    EXPECT_EQ(cardsWithValues(*view), width);
    // A reload with nothing new refreshes no card.
    const int total = [&] {
        int sum = 0;
        for (const DistributionColumnItem* card : view->items())
            sum += card->refreshCount();
        return sum;
    }();
    // Called with an unchanged state, so the sum over all cards must stay exactly the same.
    // Comparing one sum is enough because no counter can go down and hide a rise elsewhere.
    view->reload();
    int after = 0;
    for (const DistributionColumnItem* card : view->items())
        after += card->refreshCount();
    EXPECT_EQ(after, total);
}

// One column's counts or chart announced reach that column's card alone:
// the strip asks no other card (a wide frame's announcements are not a
// walk over every card each).
TEST_F(Distributions, AnnouncingOneColumnOfManyGivesTheSnapshotToThatCardAlone)
{
    constexpr int width = 30;
    std::string select;
    for (int i = 0; i < width; ++i)
        select += (i ? ", " : "") + (i % 2 ? "'v' || (range % " + std::to_string(i + 2) + ")" : "range % " + std::to_string(i + 2))
            + " AS c" + std::to_string(i);
    const auto frame = queryFrame("SELECT " + select + " FROM range(100)");
    const auto view = computedView(*frame, width, {800, 420});
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    const auto controller = fixture.controller(*frame);
    // Holds on to the finished snapshot. The edits below copy their charts and counts out of it,
    // so they stay available after the frame has moved on to newer states.
    const FrameStatePtr computed = frame->state();
    // Returns an empty pointer for a column without counts. The assertion on c9 below makes sure
    // that the edit which dereferences this result has something to copy.
    const auto countsOf = [&](const std::string& name) {
        for (const ValueCountsColumnPtr& column : *computed->distributions->columns)
            if (column->name() == name)
                return column;
        return ValueCountsColumnPtr();
    };
    ASSERT_TRUE(computed->distributions->charts.contains("c4"));
    ASSERT_TRUE(countsOf("c9"));

    // Each case changes one column in one way and names that column. The edits build on one
    // another, since nothing resets the state in between; that is why the checks after the loop
    // can still find c6 in progress.
    const struct {
        const char* what;
        std::string column;
        std::function<void(FrameDistributions&)> edit;
    } cases[] = {
        {"a chart arriving", "c4",
            [&](FrameDistributions& d) {
                // The copy has the same contents but is a new object. The card has to refresh all
                // the same, so this checks that a new snapshot is noticed by identity and not
                // skipped because its numbers are equal.
                d.charts["c4"] = std::make_shared<const DistributionChartData>(*computed->distributions->charts.at("c4"));
            }},
        {"a chart being computed again", "c6",
            [](FrameDistributions& d) {
                d.charts.erase("c6");
                d.isLoadingChart["c6"] = true;
            }},
        {"counts arriving", "c9",
            [&](FrameDistributions& d) {
                auto counts = std::make_shared<const ValueCountsColumn>(*countsOf("c9"));
                d.columns->push_back(counts);
                d.readers.at("c9")->updateData(counts);
            }},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::pair<int, int>> before;
        for (const DistributionColumnItem* card : view->items())
            before[card->column()] = {card->updateCount(), card->refreshCount()};
        // No events are processed between this call and the checks, so the announcement must reach
        // the card directly. With 30 columns, one card must show a difference of exactly 1 and the
        // other 29 must show 0.
        controller->update(FrameChange::distributions, [&](FrameState& state) { c.edit(state.distributions.edit()); });
        for (const DistributionColumnItem* card : view->items()) {
            const bool announced = card->column() == c.column;
            EXPECT_EQ(card->updateCount() - before[card->column()].first, int(announced)) << c.what << ": " << card->column();
            EXPECT_EQ(card->refreshCount() - before[card->column()].second, int(announced)) << c.what << ": " << card->column();
        }
    }
    EXPECT_TRUE(view->item("c6")->chart()->spinner()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->item("c6")->chart()->statusLabel()->isVisibleTo(view.get()));
}

// The user picks a time unit while the column's chart is being computed
// again (its model then holds no data): the unit is still kept for the
// column, and the chart computed again comes in it.
TEST_F(Distributions, ATimeUnitChosenWhileTheChartIsComputedAgainIsKeptForTheColumn)
{
    const auto frame = queryFrame(kinds);
    const auto view = computedView(*frame, 5, {1700, 420});
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    DistributionColumnChart& day = *view->item("day")->chart();
    // Guards the casts below: the chart's model is treated as a time model without a further
    // check, which holds only for a column of this kind.
    ASSERT_EQ(day.kind(), DistributionColumnType::Time);
    // The chart being computed again, as the pipeline shows it: dropped, and
    // flagged as coming.
    fixture.controller(*frame)->update(FrameChange::distributions, [](FrameState& state) {
        FrameDistributions& distributions = state.distributions.edit();
        distributions.charts.erase("day");
        distributions.isLoadingChart["day"] = true;
    });
    ASSERT_TRUE(day.spinner()->isVisibleTo(view.get()));
    // The starting point the test needs: the chart still has its model, but the model has lost its
    // data. A unit picked now cannot be read back from the chart and has to be stored with the
    // frame.
    ASSERT_FALSE(static_cast<TimeDistributionChartModel&>(*day.model()).data());
    ASSERT_FALSE(frame->distributionChartsGranularity.contains("day"));

    // Goes through the chart as the options do. The unit must be recorded on the frame before any
    // data arrives, which the next check reads without waiting.
    day.chooseTimeUnit(TimeBucketGranularity::month);
    ASSERT_TRUE(frame->distributionChartsGranularity.contains("day")) << "the unit is kept for the column";
    EXPECT_EQ(frame->distributionChartsGranularity.at("day"), TimeBucketGranularity::month);
    // Computed again: the chart comes back, in months (the dates of January
    // make one bucket).
    ASSERT_TRUE(processEventsUntil([&] {
        // Three things have to come together: the run has ended, the state holds a chart for day
        // again, and the card's model has received it. The model is fetched anew in each pass
        // because the card may have replaced it.
        const auto chart = frame->state()->distributions->charts.find("day");
        return !frame->state()->isLoadingDistributions && chart != frame->state()->distributions->charts.end()
            && day.model() && static_cast<TimeDistributionChartModel&>(*day.model()).data();
    }, 30000)) << "the distributions are computed again";
    const auto& time = static_cast<TimeDistributionChartModel&>(*day.model());
    EXPECT_EQ(time.granularity(), TimeBucketGranularity::month);
    // The dates are the 1st, 2nd and 9th of January 2024, so by month they fall into a single
    // bucket. By day they would give several, which makes this proof that the stored unit was
    // used.
    EXPECT_TRUE(time.isSingleBucket());
}

TEST_F(Distributions, EachColumnTypeGetsItsChartAndTheHistogramsMenuFilters)
{
    const auto frame = queryFrame(kinds);
    const auto view = computedView(*frame, 5, {1700, 420});
    ASSERT_TRUE(view);
    const struct {
        const char* column;
        std::optional<DistributionColumnType> kind;
    } cases[] = {{"amount", DistributionColumnType::Binned}, {"day", DistributionColumnType::Time},
        {"paid", DistributionColumnType::Boolean}, {"code", DistributionColumnType::String}, {"tags", std::nullopt}};
    // The charts arrive one after another, so the wait covers all five kinds as well as the end of
    // the run. The array column is expected to have no kind at all and must not gain one.
    ASSERT_TRUE(processEventsUntil([&] {
        for (const auto& c : cases)
            if (view->item(c.column)->chart()->kind() != c.kind)
                return false;
        return !frame->state()->isLoadingDistributions;
    }, 30000));
    for (const auto& c : cases) {
        const DistributionColumnChart& chart = *view->item(c.column)->chart();
        EXPECT_EQ(chart.kind(), c.kind) << c.column;
        if (c.kind) {
            EXPECT_FALSE(chart.spec().items.empty()) << c.column;
        }
    }
    EXPECT_EQ(view->item("tags")->chart()->statusLabel()->text(), "Distribution chart not available");

    // The pointer over the first bin reads it out; its menu keeps only it.
    DistributionColumnChart& amount = *view->item("amount")->chart();
    auto& model = static_cast<BinnedDistributionChartModel&>(*amount.model());
    // Two pixels to the right of the plot's origin lies inside the first bar. The origin is taken
    // from the model, since the space in front of it depends on the axis.
    const double x = model.chartOrigin().x + 2;
    amount.pointerMoved(x, std::nullopt, std::nullopt);
    processEventsUntil([&] { return !amount.primaryLabel()->text().isEmpty(); }, 2000);
    EXPECT_FALSE(amount.primaryLabel()->text().isEmpty());
    EXPECT_TRUE(amount.secondaryLabel()->text().contains("%")) << amount.secondaryLabel()->text().toStdString();
    // A range stays while other columns' charts arrive, and goes with new data.
    amount.rangeDragged(model.chartOrigin().x + 1, model.chartOrigin().x + model.chartSize().width / 2);
    // Dragging only marks the range; committing makes it the one the menu acts on. It reaches from
    // the first pixel of the plot to its middle.
    amount.rangeCommitted();
    ASSERT_TRUE(model.rangeBounds());
    view->reload();
    EXPECT_TRUE(model.rangeBounds()) << "the same data keeps the range";
    // The range's menu keeps the range highlighted while it is open.
    {
        // A position is passed, so this menu is really shown and deletes itself later. The guarded
        // pointer turns null when that happens, where a plain one would be left pointing at freed
        // memory.
        QPointer<QMenu> rangeMenu = amount.openMenu(x, amount.mapToGlobal(QPoint(int(x), 10)));
        ASSERT_TRUE(rangeMenu);
        EXPECT_TRUE(rangeMenu->isVisible());
        EXPECT_EQ(amount.highlightedInteraction(), std::optional<QString>(QStringLiteral("binned-range")));
        rangeMenu->hide();
        EXPECT_FALSE(amount.highlightedInteraction()) << "the highlight goes with the menu";
        drainEvents();
        EXPECT_TRUE(model.rangeBounds()) << "closing the menu keeps the range";
    }
    amount.rangeCleared();
    // Cleared here so that the list compared below holds just the one event of opening the menu.
    // No position is passed this time, so the menu never closes by itself and is deleted by hand
    // further down.
    fixture.environment.events.clear();
    QMenu* menu = amount.openMenu(x);
    ASSERT_TRUE(menu);
    EXPECT_EQ(fixture.environment.events, std::vector<QString>{QStringLiteral("Distribution Chart Menu Opened")});
    QAction* keep = actionNamed(*menu, "Keep Only");
    ASSERT_TRUE(keep);
    keep->trigger();
    ASSERT_EQ(stepsOf(*frame), 1u);
    delete menu;
    fixture.document->undoManager().undo();
    EXPECT_EQ(stepsOf(*frame), 0u);


    // A value-count chart: a one-pixel rule over the hovered bar while
    // expanded, gone when the pointer leaves; none on the compact chart.
    {
        DistributionColumnItem& codeItem = *view->item("code");
        DistributionColumnChart& code = *codeItem.chart();
        // The compact chart must not show a rule even when the pointer is over a bar. The same
        // call is repeated once the chart is expanded, and there 30.4 puts the rule at pixel 30.
        code.pointerMoved(30, 0, 30.4);
        EXPECT_FALSE(code.hoverRule()->isVisible()) << "the compact chart shows no rule";
        // Expanding opens the read-out over a quarter of a second, and the
        // plot follows the body as it shrinks.
        QTest::mouseClick(code.expandButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return code.isExpanded(); }, 5000));
        // Read directly after the chart reports itself expanded, while the header is still
        // growing. A header that had its full height at once would fail here, which is how the
        // test tells an animation from a jump.
        EXPECT_LT(code.header()->height(), code.header()->sizeHint().height()) << "the read-out opens, not appears";
        ASSERT_TRUE(processEventsUntil([&] { return code.header()->height() == code.header()->sizeHint().height(); }, 5000));
        // The chart was expanded above, so the helper normally answers false without clicking. The
        // second half of the condition accepts that.
        ASSERT_TRUE(expand(codeItem) || code.isExpanded());
        drainEvents();
        EXPECT_GT(code.header()->height(), 0);
        code.pointerMoved(30, 0, 30.4);
        drainEvents();
        ASSERT_TRUE(code.hoverRule()->isVisible());
        EXPECT_EQ(code.hoverRule()->width(), 1);
        EXPECT_EQ(code.hoverRule()->x(), 30);
        EXPECT_EQ(code.hoverRule()->y(), 4);
        // The rule starts at 4 and is 8 shorter than its parent, which leaves 4 pixels free at the
        // top and 4 at the bottom.
        EXPECT_EQ(code.hoverRule()->height(), code.hoverRule()->parentWidget()->height() - 8);
        const QImage rule = code.hoverRule()->grab().toImage();
        EXPECT_EQ(rule.pixelColor(0, 0).rgb(), code.palette().color(QPalette::Text).rgb()) << "drawn in the text colour";
        code.pointerLeft();
        EXPECT_FALSE(code.hoverRule()->isVisible());
    }

    // The options popover: a guide line ticked on shows in the spec; nulls
    // hide; the torn-off window shows and changes the same model.
    DistributionColumnItem& amountItem = *view->item("amount");
    EXPECT_FALSE(amountItem.optionsButton()->isEnabled()) << "the compact chart's options wait for it to expand";
    ASSERT_TRUE(expand(amountItem));
    ASSERT_TRUE(amountItem.optionsButton()->isEnabled());
    QTest::mouseClick(amountItem.optionsButton(), Qt::LeftButton);
    Popover& popover = *amountItem.optionsPopover();
    ASSERT_TRUE(popover.isPopoverShown());
    QWidget* content = popover.popoverContent();
    ASSERT_TRUE(content);
    EXPECT_TRUE(labelTexts(*content).contains("Chart options"));
    EXPECT_TRUE(labelTexts(*content).contains("Std Dev"));
    QCheckBox* median = checkBoxTitled(*content, "Median");
    QCheckBox* nulls = content->findChild<QCheckBox*>("DistributionOptionShowNulls");
    ASSERT_TRUE(median && nulls);
    EXPECT_FALSE(median->isChecked());
    // The number of drawn items before the guide line is added. The wait after the click looks for
    // a larger number, so it does not depend on how many items a histogram consists of.
    const size_t itemsBefore = amount.spec().items.size();
    median->click();
    EXPECT_TRUE(model.isGuidelineShown(DistributionChartGuidelineType::median));
    ASSERT_TRUE(processEventsUntil([&] { return amount.spec().items.size() > itemsBefore; }, 2000)) << "the line is drawn";
    // A guide line is drawn at once; new domains ease in over a quarter of a second.
    EXPECT_FALSE(amount.specAnimation()) << "a guide line does not animate";
    // New limits for the axis change the scale of the whole chart, and this kind of change is
    // animated. The limits are taken back at the end so that the checks further down see the
    // chart's own range again.
    model.setDomainOverrides(ClosedRange<double>(0, 10), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return amount.specAnimation().has_value(); }, 2000));
    EXPECT_EQ(*amount.specAnimation(), chart::ChartAnimation::milliseconds(250, chart::ChartAnimation::Easing::easeInOut));
    model.setDomainOverrides(std::nullopt, std::nullopt);
    drainEvents();
    // A dark appearance draws the tick texts in white.
    const auto tickText = [&] {
        for (const chart::ChartItem& item : amount.spec().items)
            if (const auto* axis = item.as<chart::AxisItem>(); axis && item.id() == "y-axis")
                return axis->style.textColor;
        return chart::Color();
    };
    EXPECT_EQ(tickText(), chart::Color::srgb(0, 0, 0, 0.6));
    // The chart judges by the window colour of its own palette, so changing that one role is
    // enough to make it dark. An empty palette puts the inherited colours back afterwards.
    QPalette dark = amount.palette();
    dark.setColor(QPalette::Window, Qt::black);
    amount.setPalette(dark);
    ASSERT_TRUE(processEventsUntil([&] { return tickText() == chart::Color::srgb(1, 1, 1, 0.6); }, 2000));
    amount.setPalette(QPalette());
    drainEvents();
    // Hovering the Median row previews it on the chart.
    QWidget* medianRow = median->parentWidget();
    // The pointer is not really moved; the enter and leave events are sent straight to the row.
    // The row is the parent of the check box, so the preview belongs to the whole line and not
    // just to the box.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), medianRow->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(medianRow, &enter);
    EXPECT_EQ(model.hoveredOption(), std::optional<DistributionOptionItem>(DistributionChartGuidelineType::median));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(medianRow, &leave);
    EXPECT_FALSE(model.hoveredOption());
    ASSERT_TRUE(nulls->isChecked());

    // Add Percentile… adds a line at the engine's value, once per percentile.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The rows are rebuilt when a line is added: the button is looked up each time.
        auto* add = popover.popoverContent()->findChild<QPushButton*>("DistributionOptionAddPercentile");
        ASSERT_TRUE(add && add->isEnabled());
        add->click();
        PercentileDialog* dialog = visiblePercentileDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->selectedPercentile(), 99) << "99 at first";
        // The picker holds the numbers 1 to 99, so the entry is found by its text and not by
        // counting. Both rounds choose 50, which makes the second one the duplicate that must be
        // ignored.
        dialog->picker()->setCurrentIndex(dialog->picker()->findText("50"));
        ASSERT_TRUE(clickButton(dialog, "Add"));
        // The second round searches for a visible dialog again. If the first were still on screen,
        // that search could return it instead of the new one.
        processEventsUntil([&] { return !visiblePercentileDialog(); }, 2000);
    }
    ASSERT_EQ(model.percentiles().size(), 1u) << "the same percentile is not added twice";
    const PercentilOptionPtr p50 = model.percentiles().front();
    EXPECT_EQ(p50->label(), "P50");
    // The line exists before its value does, as the number is computed by the engine in the
    // background. The pointer keeps the option alive while the test waits for it.
    ASSERT_TRUE(processEventsUntil([&] { return p50->value().has_value(); }, 30000)) << "the engine's value";
    // The column has four rows, but the NULL is left out. Of the remaining 1.5, 2.5 and 7.0 the
    // middle one is 2.5.
    EXPECT_DOUBLE_EQ(*p50->value(), 2.5) << "the median of 1.5, 2.5 and 7";
    ASSERT_TRUE(processEventsUntil([&] {
        for (const chart::ChartItem& item : amount.spec().items)
            if (item.id().rfind("percentile-", 0) == 0)
                return true;
        return false;
    }, 5000)) << "the line is drawn";
    QCheckBox* p50Row = checkBoxTitled(*popover.popoverContent(), "P50");
    ASSERT_TRUE(p50Row) << "the popover lists the line";
    EXPECT_TRUE(p50Row->isChecked());
    p50Row->click();
    EXPECT_FALSE(p50->showInChart());
    // The popover may have been closed by what happened since, such as the dialog taking over the
    // window. It has to be open before it is detached, and toggling blindly would close it if it
    // is still shown.
    if (!popover.isPopoverShown())
        popover.togglePopover();

    QWidget* window = popover.detach();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "amount chart options");
    EXPECT_FALSE(labelTexts(*window).contains("Chart options")) << "the window has its own title";
    QCheckBox* windowNulls = window->findChild<QCheckBox*>("DistributionOptionShowNulls");
    ASSERT_TRUE(windowNulls);
    EXPECT_TRUE(checkBoxTitled(*window, "Median")->isChecked());
    // Unticks the box in the detached window and then looks at the box in the popover. The two are
    // separate widgets, so they can only agree through the model they share.
    windowNulls->click();
    EXPECT_FALSE(model.showNulls());
    ASSERT_TRUE(processEventsUntil([&] {
        return !popover.popoverContent()->findChild<QCheckBox*>("DistributionOptionShowNulls")->isChecked();
    }, 2000)) << "the popover follows the model";
    window->close();

    // The time histogram's options choose its buckets.
    DistributionColumnItem& dayItem = *view->item("day");
    dayItem.optionsPopover()->togglePopover();
    auto* units = dayItem.optionsPopover()->popoverContent()->findChild<QComboBox*>("DistributionOptionTimeUnit");
    ASSERT_TRUE(units);
    EXPECT_EQ(units->findText("Hour"), -1) << "a date has no hours";
    const int month = units->findText("Month");
    ASSERT_GE(month, 0);
    // Setting the index from code does not make a combo box emit activated, which is reserved for
    // choices by the user. The signal is therefore emitted by hand, and the options react to that.
    units->setCurrentIndex(month);
    emit units->activated(month);
    auto& time = static_cast<TimeDistributionChartModel&>(*dayItem.chart()->model());
    EXPECT_EQ(time.granularity(), TimeBucketGranularity::month);
    // The recomputed buckets arrive with the unit kept: one bucket, a month wide.
    ASSERT_TRUE(processEventsUntil([&] {
        // The model is looked up anew in each pass, because the recomputation may have given the
        // chart a different one. The reference taken earlier is not used past this point for that
        // reason.
        return !frame->state()->isLoadingDistributions && view->item("day")->chart()->model()
            && static_cast<TimeDistributionChartModel&>(*view->item("day")->chart()->model()).isSingleBucket();
    }, 30000));
    EXPECT_EQ(static_cast<TimeDistributionChartModel&>(*view->item("day")->chart()->model()).granularity(),
        TimeBucketGranularity::month);
    EXPECT_EQ(units->currentText(), "Month");
    dayItem.optionsPopover()->togglePopover();

    // A true/false chart's options: its nulls.
    DistributionColumnItem& paidItem = *view->item("paid");
    paidItem.optionsPopover()->togglePopover();
    EXPECT_TRUE(labelTexts(*paidItem.optionsPopover()->popoverContent()).contains("Nulls"));
    EXPECT_FALSE(checkBoxTitled(*paidItem.optionsPopover()->popoverContent(), "Median"));
    // Its title stands 20 lower than the others' (here, the time chart's).
    const auto titleY = [](QWidget& content) {
        for (QLabel* label : content.findChildren<QLabel*>())
            if (label->text() == "Chart options")
                return label->mapTo(&content, QPoint(0, 0)).y();
        return -1;
    };
    const int booleanTitle = titleY(*paidItem.optionsPopover()->popoverContent());
    const int timeTitle = titleY(*dayItem.optionsPopover()->popoverContent());
    ASSERT_GE(timeTitle, 0);
    EXPECT_EQ(booleanTitle - timeTitle, 20);
    paidItem.optionsPopover()->togglePopover();
}

TEST_F(Distributions, ACompactChartExpandsInPlaceAndItsFooterCollapsesItAgain)
{
    // Two hundred rows give three kinds of column: amount with 200 different numbers, label with
    // 40 texts and few with 3. Label passes the limit of 30 drawn values and few stays under it,
    // which is what the warning depends on.
    const auto frame = queryFrame("SELECT i AS amount, 'value ' || (i % 40) AS label, 'few ' || (i % 3) AS few FROM range(200) t(i)");
    const auto view = computedView(*frame, 3, {1200, 520});
    ASSERT_TRUE(view);
    DistributionColumnItem& amount = *view->item("amount");
    DistributionColumnChart& chart = *amount.chart();
    ASSERT_TRUE(processEventsUntil([&] { return chart.expandButton()->isVisible(); }, 30000)) << "drawn once its data came";
    EXPECT_FALSE(chart.isExpanded());
    EXPECT_EQ(chart.height(), DistributionColumnChart::collapsedHeight);
    EXPECT_FALSE(chart.primaryLabel()->isVisibleTo(&chart)) << "the compact chart reads nothing out";
    // The button may count as visible while the footer is folded to no height, so the two are
    // checked together: what must not happen is a visible button in a footer that takes up space.
    EXPECT_FALSE(chart.footerBar()->closeButton()->isVisibleTo(&chart) && chart.footerBar()->height() > 0);

    fixture.environment.events.clear();
    ASSERT_TRUE(expand(amount));
    EXPECT_TRUE(chart.footerBar()->closeButton()->isVisibleTo(&chart));
    EXPECT_EQ(chart.footerBar()->height(), DistributionColumnFooterChart::expandedHeight);
    EXPECT_FALSE(chart.expandButton()->isVisible()) << "the expanded chart takes the pointer itself";
    EXPECT_EQ(fixture.environment.events, std::vector<QString>{QStringLiteral("Expand Distribution Chart")});
    // The event carries the column's database type. The values come from range(), whose numbers
    // are BIGINT.
    EXPECT_EQ(fixture.environment.eventProperties.back().value(QStringLiteral("chart_type")), QStringLiteral("BIGINT"));
    EXPECT_FALSE(chart.footerBar()->warningText()) << "a number column has no value warning";

    QTest::mouseClick(chart.footerBar()->closeButton(), Qt::LeftButton);
    // Collapsing moves the height back gradually, so both the flag and the final height are
    // awaited before the buttons and the recorded event are checked.
    ASSERT_TRUE(processEventsUntil([&] { return !chart.isExpanded() && chart.height() == DistributionColumnChart::collapsedHeight; }, 5000));
    EXPECT_FALSE(amount.optionsButton()->isEnabled()) << "collapsed, the footer's buttons rest";
    EXPECT_EQ(fixture.environment.events.back(), QStringLiteral("Collapse Distribution Chart"));

    // A text column of 40 values draws its first 30 and says so.
    DistributionColumnItem& label = *view->item("label");
    ASSERT_TRUE(processEventsUntil([&] { return label.chart()->expandButton()->isVisible(); }, 30000));
    ASSERT_TRUE(label.chart()->footerBar()->warningText());
    EXPECT_EQ(label.chart()->footerBar()->warningText()->text(), QStringLiteral("Showing only first 30 values."));
    ASSERT_TRUE(expand(label));
    EXPECT_TRUE(label.chart()->footerBar()->warningText()->isVisible());

    // With or without the warning, the close button keeps to the trailing edge.
    DistributionColumnItem& few = *view->item("few");
    ASSERT_TRUE(processEventsUntil([&] { return few.chart()->expandButton()->isVisible(); }, 30000));
    // amount was collapsed above and is expanded again here, label is still open, and few has not
    // been expanded yet. The condition copes with all three.
    for (DistributionColumnItem* card : {&amount, &label, &few}) {
        ASSERT_TRUE(card->chart()->isExpanded() || expand(*card));
        DistributionColumnFooterChart& footer = *card->chart()->footerBar();
        const QRect close(footer.closeButton()->mapTo(&footer, QPoint(0, 0)), footer.closeButton()->size());
        // The right edge of a QRect is its last pixel, so the free space is width minus 1 minus
        // that edge. In a footer 300 wide a button ending at pixel 291 leaves 299 - 291 = 8.
        EXPECT_EQ(footer.width() - 1 - close.right(), 8) << card->column();
    }
}

TEST_F(Distributions, OnlyCardsNearTheViewHoldAChart)
{
    std::string query = "SELECT ";
    // Twelve columns with one constant each. At 300 pixels a card they need about 3600, while the
    // view is 700 wide, so most of them lie outside it.
    for (int i = 0; i < 12; ++i)
        query += (i ? ", " : "") + std::to_string(i) + " AS c" + std::to_string(i);
    const auto frame = queryFrame(query);
    const auto view = computedView(*frame, 12, {700, 420});
    ASSERT_TRUE(view);
    const auto attached = [&] {
        std::vector<std::string> names;
        for (DistributionColumnItem* card : view->items())
            if (card->chart()->isAttached())
                names.push_back(card->column());
        return names;
    };
    ASSERT_TRUE(processEventsUntil([&] { return !attached().empty(); }, 5000));
    EXPECT_EQ(attached().front(), "c0");
    // About three cards fit into the view, and one more may be prepared beyond its edge. Fewer
    // than six leaves some room for layout while still failing if all twelve held a chart.
    EXPECT_LT(attached().size(), 6u) << "the view, plus a card's width either side";
    view->scrollArea()->horizontalScrollBar()->setValue(view->scrollArea()->horizontalScrollBar()->maximum());
    // The result is not checked here, since the comparison that follows fails with the actual name
    // and says more than a wait that ran out.
    processEventsUntil([&] { return attached().back() == "c11"; }, 5000);
    EXPECT_EQ(attached().back(), "c11");
    EXPECT_NE(attached().front(), "c0") << "scrolled away, the first cards give their charts back";
    // The order of computation must follow the scrolling too: after moving to the end, the last
    // column the pipeline is told about is c11.
    EXPECT_EQ(frameRunner(*frame).visibleDistributionColumns()().back(), "c11");
}

TEST_F(Distributions, ACardOpensItsColumnInAWindowOnlyWhereTheApplicationMakesThem)
{
    const auto frame = tripsFrame();
    {
        const auto view = computedView(*frame, 2);
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->item("city")->openInWindowButton()->isVisibleTo(view.get())) << "no door to nowhere";
    }
    std::vector<std::string> opened;
    // The opener is shared by all views and not tied to one, so it is set before the second view
    // is built. The first view was built without any and therefore hides its button.
    DataFrameDistributions::setColumnWindowOpener([&](DataFrame&, const std::string& column) { opened.push_back(column); });
    {
        const auto view = computedView(*frame, 2);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->item("unit")->openInWindowButton()->isVisibleTo(view.get()));
        ASSERT_TRUE(expand(*view->item("unit")));
        view->item("unit")->openInWindowButton()->click();
        EXPECT_EQ(opened, (std::vector<std::string>{"unit"}));
    }
    // Must be taken back before the test ends. It refers to the local list of opened names, and as
    // a shared setting it would otherwise reach into other tests.
    DataFrameDistributions::setColumnWindowOpener({});

    ColumnDistributionWindow window(*frame, "city", CastableType::String());
    window.show();
    ASSERT_TRUE(processEventsUntil([&] { return window.item()->valueModel()->rowCount() == 4; }, 30000));
    EXPECT_EQ(window.windowTitle(), "Distribution Chart");
    EXPECT_EQ(window.titleLabel()->text(), "city");
    EXPECT_EQ(column(*window.item(), 0).first(), "Paris");
    EXPECT_FALSE(window.item()->openInWindowButton()->isVisible()) << "the window is the column's own";
    EXPECT_FALSE(window.item()->nameLabel()->isVisible()) << "the window names the column above its chart";
    EXPECT_EQ(window.item()->chart()->parentWidget()->objectName(), "ColumnDistributionBody");
    EXPECT_FALSE(window.optionsView()) << "a text column's chart has no options";
    EXPECT_GE(window.minimumWidth(), 400);
    EXPECT_GE(window.minimumHeight(), 200);

    // The toolbar's button folds the inspector away and brings it back at its width.
    const int inspectorWidth = window.inspector()->width();
    EXPECT_GE(inspectorWidth, ColumnDistributionWindow::inspectorMinimumWidth);
    EXPECT_LE(inspectorWidth, ColumnDistributionWindow::inspectorMaximumWidth);
    // Folding and unfolding are animated, so each is awaited. The width is compared with the one
    // measured at the start, which shows that the inspector returns to its own size and not to a
    // default.
    window.toggleInspectorAction()->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return window.inspector()->isHidden(); }, 5000));
    window.toggleInspectorAction()->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return window.inspector()->width() == inspectorWidth; }, 5000))
        << window.inspector()->width();
    window.toggleInspectorAction()->trigger();
    window.toggleInspectorAction()->trigger(); // a second press while it moves turns it back
    EXPECT_TRUE(processEventsUntil([&] { return window.inspector()->width() == inspectorWidth; }, 5000));
    EXPECT_FALSE(window.isInspectorCollapsed());
    window.item()->beginRename();
    window.item()->renameField()->setText("town");
    emit window.item()->renameField()->returnPressed();
    // The window belongs to the column called city. Once that name is gone from the frame there is
    // nothing left for it to show, and it says so instead of turning to the new name.
    EXPECT_TRUE(processEventsUntil([&] { return window.goneLabel()->isVisible(); }, 30000))
        << "a renamed column leaves its window, which says so";
}

// A percentile is typed or chosen from a list a dozen rows high, and the
// list never outlives its dialog.
TEST(PercentileDialogTest, APercentileIsTypedOrPickedAndTheListClosesWithTheDialog)
{
    std::vector<double> confirmed;
    QWidget owner;
    owner.show();
    auto* dialog = new PercentileDialog([&](double percentile) { confirmed.push_back(percentile); }, &owner);
    // The dialog deletes itself when it closes. The guarded pointer lets the test ask at the end
    // whether that has happened.
    const QPointer<PercentileDialog> guard(dialog);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QComboBox* picker = dialog->picker();
    EXPECT_EQ(dialog->selectedPercentile(), 99) << "99 at first";

    picker->setFocus();
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker, "25");
    EXPECT_EQ(dialog->selectedPercentile(), 25) << "typed";
    picker->lineEdit()->selectAll();
    // The validator lets 0 stand as unfinished input, so it does appear in the field. What keeps
    // it from being added is the button, which is enabled only for numbers from 1 to 99.
    QTest::keyClicks(picker, "0");
    QPushButton* add = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == u"Add")
            add = button;
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isEnabled()) << "0 is no percentile";
    picker->lineEdit()->selectAll();
    // The digits arrive one at a time: 1 and 12 are accepted, and 125 is above 99, so the last key
    // is refused and the field keeps 12.
    QTest::keyClicks(picker, "125");
    EXPECT_EQ(picker->currentText(), "12") << "no more than two digits";

    picker->showPopup();
    QWidget* list = picker->view()->window();
    ASSERT_TRUE(list->isVisible());
    // Twelve rows may be shown at once. The limit allows the height of one further row plus 8
    // pixels for the frame, which is still far from a list of all 99.
    EXPECT_LE(list->height(), 13 * picker->view()->sizeHintForRow(0) + 8) << "a dozen rows, not the whole screen";
    // Closes the dialog while its list is open. Rejecting must take the list down as well, and it
    // must not call the confirm function, which the empty result shows.
    dialog->reject();
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible()) << "the list went with its dialog";
    EXPECT_TRUE(confirmed.empty());
    // Deferred deletions are not carried out by processEvents() when called like this, so they are
    // delivered explicitly. Without this line the guard would still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard) << "closed, the dialog is gone";

    auto* second = new PercentileDialog([&](double percentile) { confirmed.push_back(percentile); }, &owner);
    second->show();
    second->picker()->setFocus();
    second->picker()->lineEdit()->selectAll();
    QTest::keyClicks(second->picker(), "90");
    // Return in the picker reaches the default button, Add, so the typed number is confirmed
    // without a click. The list held nothing until now, which is why exactly one 90 is expected.
    QTest::keyClick(second->picker(), Qt::Key_Return);
    EXPECT_EQ(confirmed, std::vector<double>{90}) << "Return adds the typed percentile";
}

// The column's window opens with its frame inside the screen's available
// area, and Escape (from its value table too) and Ctrl+W close it.
TEST_F(Distributions, TheColumnWindowFitsTheScreenAndEscapeOrCtrlWClosesIt)
{
    const auto frame = tripsFrame();
    ColumnDistributionWindow window(*frame, "city", CastableType::String());
    const QRect area = window.screen()->availableGeometry();
    // The window's geometry does not include the title bar and borders, so they are added before
    // comparing. The check is made before the window is first shown, so the position must be right
    // from the start.
    EXPECT_TRUE(area.contains(window.geometry().marginsAdded(windowFrameMargins(window))))
        << "the title bar and frame lie on the screen";
    for (const bool escape : {true, false}) {
        // The window is a local object and closing only hides it, so the same one is shown again
        // for Ctrl+W. That also checks that the keyboard is back in the value table after
        // reopening.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(processEventsUntil([&] { return window.item()->valueModel()->rowCount() == 4; }, 30000));
        EXPECT_EQ(QApplication::focusWidget(), window.item()->valueTable()) << "the keyboard starts in the value table";
        if (escape) {
            EXPECT_EQ(test::escapeLeavesOpen(&window), QString()) << "Escape in the value table closes the window";
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
            EXPECT_FALSE(window.isVisible()) << "Ctrl+W closes it";
        }
    }
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Four text columns; c0 holds "a" twice and "b" once.
const char* fourColumns = "SELECT * FROM (VALUES ('a', 'x', 'k', 'p'), ('b', 'y', 'k', 'q'), ('a', 'z', 'm', 'r')) AS t(c0, c1, c2, c3)";

// Adds what keyboard tests need to the shared fixture: a view whose window is active, and short
// ways of reading the document's selection. The selection is read from the document and not from
// the cards, so the tests see what other parts of the program would see.
class DistributionKeys : public Distributions {
protected:
    std::unique_ptr<DataFrameDistributions> activeView(DataFrame& frame, int columns, ContainerType container = ContainerType::Tab)
    {
        // At 1400 pixels four cards of 300 fit side by side. The tests can click any of them
        // without scrolling first.
        auto view = computedView(frame, columns, {1400, 420}, container);
        if (!view)
            return nullptr;
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view.get()))
            return nullptr;
        return view;
    }
    std::set<std::string> selectedColumns(const DataFrame& frame)
    {
        const auto* columns = std::get_if<ColumnsSelection>(&fixture.document->selectionManager().selection);
        // Answers with a set holding an explanatory text instead of an empty one. A failed
        // comparison then says in its output that no columns were selected, and an expected empty
        // set cannot match by accident.
        if (!columns || columns->frameId != frame.id())
            return {{"(no column selection)"}};
        return columns->values;
    }
    std::optional<DistributionValuesSelection> selectedValues()
    {
        if (const auto* values = std::get_if<DistributionValuesSelection>(&fixture.document->selectionManager().selection))
            return *values;
        return std::nullopt;
    }
    // A press on the card's top edge, clear of its name, chart and table.
    static void clickCard(DistributionColumnItem& card, Qt::KeyboardModifiers modifiers = {})
    {
        // Two pixels below the top edge there is neither a title nor a chart nor a table to take
        // the press. The point in the middle also stays clear of the resize handle at the right
        // edge.
        QTest::mouseClick(&card, Qt::LeftButton, modifiers, QPoint(card.width() / 2, 2));
    }
};

TEST_F(DistributionKeys, ClicksAndArrowsMoveTheColumnSelectionWhichTheCardsShow)
{
    const auto frame = queryFrame(fourColumns);
    const auto view = activeView(*frame, 4);
    ASSERT_TRUE(view);
    QWidget* strip = view->scrollArea();

    clickCard(*view->item("c1"));
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c1"}));
    EXPECT_TRUE(strip->hasFocus()) << "a click hands the keyboard to the strip";
    EXPECT_TRUE(view->item("c1")->isSelected());
    EXPECT_FALSE(view->item("c0")->isSelected());
    EXPECT_EQ(view->item("c1")->cardColor(), view->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(view->item("c0")->cardColor(), view->palette().color(QPalette::Window));
    // The plain click on c1 is the starting point from which Shift extends, so c2 in between is
    // taken along. The Ctrl click then removes c2 alone and leaves a selection with a gap.
    clickCard(*view->item("c3"), Qt::ShiftModifier);
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c1", "c2", "c3"}));
    clickCard(*view->item("c2"), Qt::ControlModifier);
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c1", "c3"}));

    // Each move starts from the selection the previous one left, so their order cannot be changed.
    // From c1 and c3, Right gives c3, Left gives c2, and Shift+Left adds c1. Alt jumps to the
    // ends, and the repeated Alt+Right shows that the last column is a stop and not a way round to
    // the first.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::set<std::string> selection;
    } moves[] = {
        {Qt::Key_Right, Qt::NoModifier, {"c3"}},
        {Qt::Key_Left, Qt::NoModifier, {"c2"}},
        {Qt::Key_Left, Qt::ShiftModifier, {"c1", "c2"}},
        {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, {"c0", "c1"}},
        {Qt::Key_Right, Qt::AltModifier, {"c3"}},
        {Qt::Key_Right, Qt::AltModifier, {"c3"}},
        {Qt::Key_Left, Qt::AltModifier, {"c0"}},
    };
    for (const auto& move : moves) {
        QTest::keyClick(strip, move.key, move.modifiers);
        EXPECT_EQ(selectedColumns(*frame), move.selection) << move.key << " " << int(move.modifiers);
    }

    // Selected while the keyboard is elsewhere: grey.
    DistributionColumnItem& first = *view->item("c0");
    // Sets the card's look directly: selected, but without the keyboard. The document is not
    // involved, since only the colour is being checked. Equal red and green are enough to tell a
    // grey from the highlight colour.
    first.setSelected(true, false);
    const QColor grey = first.cardColor();
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_NE(grey, view->palette().color(QPalette::Active, QPalette::Highlight));

    // Up leaves the strip: the frame itself is selected.
    QTest::keyClick(strip, Qt::Key_Up);
    // The selection changes its kind here, from columns of a frame to the frame as an item on the
    // canvas. The card must give up its selected look although no other column was chosen.
    EXPECT_EQ(fixture.document->selectionManager().selection, SelectionData(CanvasItemsSelection {{frame->id()}}));
    EXPECT_FALSE(first.isSelected());
}

// Up leaves the strip with the frame selected, the keyboard going to what
// lists the frame: in a tab the project sidebar's outline, on the canvas the
// canvas, either only while it shows (else the window); in a change
// history's detail and a timeline edit it stays in the strip.
TEST_F(DistributionKeys, UpSelectsTheFrameAndMovesTheKeyboardByWhereTheFrameIsShown)
{
    const auto frame = queryFrame(fourColumns);
    enum class Next { outline, canvas, strip, window };
    // The table pairs each kind of container with where the keyboard should go. The flag says
    // whether the outline and canvas are made known to the layout manager; for the last two
    // containers they are known and must be ignored all the same.
    const struct {
        const char* name;
        ContainerType container;
        bool registered;
        Next keyboard;
    } cases[] = {
        {"a tab", ContainerType::Tab, true, Next::outline},
        {"a tab, no sidebar", ContainerType::Tab, false, Next::window},
        {"the canvas", ContainerType::Canvas, true, Next::canvas},
        {"the canvas, gone", ContainerType::Canvas, false, Next::window},
        {"a change-history detail", ContainerType::ChangeHistoryDetail, true, Next::strip},
        {"a timeline edit", ContainerType::TimelineEdit, true, Next::strip},
    };
    for (const auto& c : cases) {
        const auto view = activeView(*frame, 4, c.container);
        ASSERT_TRUE(view) << c.name;
        // What the window holds beside the strip: the outline and the canvas.
        auto* outline = new QTreeView(view.get());
        auto* canvas = new QWidget(view.get());
        canvas->setFocusPolicy(Qt::StrongFocus);
        outline->setGeometry(0, 0, 10, 10);
        canvas->setGeometry(10, 0, 10, 10);
        outline->show();
        canvas->show();
        DocumentLayoutManager* layout = fixture.document->layoutManager();
        layout->sidebarNavigationView = c.registered ? outline : nullptr;
        layout->canvasView = c.registered ? canvas : nullptr;
        clickCard(*view->item("c2"));
        ASSERT_TRUE(view->scrollArea()->hasFocus()) << c.name;
        // The key is sent to whatever has the focus, as the keyboard would. The focus may move on
        // a later turn of the event loop, so events are drained before it is checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        drainEvents();
        EXPECT_EQ(fixture.document->selectionManager().selection, SelectionData(CanvasItemsSelection {{frame->id()}})) << c.name;
        // No widget is expected where the focus goes to the window. In that case the test checks
        // that none of the three candidates has it, because which widget the window itself picks
        // is not fixed.
        QWidget* expected = c.keyboard == Next::outline ? static_cast<QWidget*>(outline)
            : c.keyboard == Next::canvas               ? canvas
            : c.keyboard == Next::strip                ? static_cast<QWidget*>(view->scrollArea())
                                                       : nullptr;
        if (expected)
            EXPECT_EQ(QApplication::focusWidget(), expected) << c.name;
        else
            EXPECT_FALSE(view->scrollArea()->hasFocus() || outline->hasFocus() || canvas->hasFocus()) << c.name << ": the window";
        EXPECT_FALSE(view->item("c0")->isSelected()) << c.name << ": no column chosen again";
        // The layout manager belongs to the document and outlives this round, while the two
        // widgets go with the view at the end of it. Its pointers are cleared before that, so none
        // is left dangling.
        layout->sidebarNavigationView = nullptr;
        layout->canvasView = nullptr;
    }
}

// The keyboard Tabbed back into the strip lands on the card chosen last
// (the one Up left), scrolled into view and drawn focused, not on the
// first; a frame never chosen starts on its first column.
TEST_F(DistributionKeys, TabIntoTheStripLandsOnTheCardChosenLast)
{
    const auto frame = queryFrame(fourColumns);
    // Narrow on purpose: two cards of 300 fill most of the 640 pixels, so c3 lies outside until
    // the strip scrolls to it. In a wide view the scrolling check would prove nothing.
    const auto view = computedView(*frame, 4, {640, 420});
    ASSERT_TRUE(view);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto* outline = new QTreeView(view.get());
    outline->setGeometry(0, 0, 10, 10);
    outline->show();
    fixture.document->layoutManager()->sidebarNavigationView = outline;
    // True only when the whole card lies inside the viewport. A card that shows just its edge
    // counts as out of view, so a strip that scrolled only part of the way would fail.
    const auto inView = [&](const std::string& column) {
        const DistributionColumnItem* card = view->item(column);
        const QRect shown(card->mapTo(view->scrollArea()->viewport(), QPoint(0, 0)), card->size());
        return view->scrollArea()->viewport()->rect().contains(shown);
    };

    // Never chosen: the first column.
    view->scrollArea()->setFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c0"}));
    // c3 chosen by the arrows, then Up: the outline has the keyboard.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    drainEvents();
    ASSERT_EQ(selectedColumns(*frame), (std::set<std::string> {"c3"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), outline);
    // Scrolled back to the start meanwhile, as the strip may be.
    view->scrollArea()->horizontalScrollBar()->setValue(0);
    // Makes sure that c3 really is out of sight before the focus returns. Without this the later
    // check could pass although nothing had scrolled.
    ASSERT_FALSE(inView("c3"));
    // Tab back in: c3, in view, drawn focused.
    view->scrollArea()->setFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c3"})) << "the card chosen last";
    EXPECT_TRUE(view->item("c3")->hasKeyboardFocus());
    EXPECT_FALSE(view->item("c0")->hasKeyboardFocus());
    EXPECT_TRUE(inView("c3")) << "scrolled into view";
    // The outline is a child of the view and goes with it. The pointer is cleared first, because
    // the document lives on until the fixture is destroyed.
    fixture.document->layoutManager()->sidebarNavigationView = nullptr;
}

TEST_F(DistributionKeys, DownEntersAValueTableAndArrowsCarryTheFocusAcrossTheTables)
{
    const auto frame = queryFrame(fourColumns);
    const auto view = activeView(*frame, 4);
    ASSERT_TRUE(view);
    QWidget* strip = view->scrollArea();
    clickCard(*view->item("c1"));

    QTest::keyClick(strip, Qt::Key_Down);
    ASSERT_TRUE(selectedValues());
    EXPECT_EQ(selectedValues()->column, "c1");
    // Entering a table from the strip starts on its first row. The document holds either columns
    // or values as its selection, so picking the value also ends the column selection, which is
    // checked on the card below.
    EXPECT_EQ(selectedValues()->indexes, IndexSet {0});
    QTableView* c1 = view->item("c1")->valueTable();
    EXPECT_TRUE(c1->hasFocus());
    EXPECT_EQ(c1->selectionModel()->selectedRows().size(), 1) << "the table follows the document";
    EXPECT_FALSE(view->item("c1")->isSelected()) << "a value selection is no column selection";

    // Up on the first row goes back to the column.
    QTest::keyClick(c1, Qt::Key_Up);
    // Up means two different things: within the rows it moves the selection, and on the first row
    // it leaves the table for the column. Here it is the second, and the table must be left
    // without selected rows.
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c1"}));
    EXPECT_TRUE(strip->hasFocus());
    EXPECT_TRUE(c1->selectionModel()->selectedRows().isEmpty());

    // Alt+Shift+Down selects every row; a row picked by hand is remembered.
    QTest::keyClick(strip, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    // The upper end of the range is not included: c1 holds x, y and z, so the rows are 0, 1 and 2.
    EXPECT_EQ(selectedValues()->indexes, IndexSet::fromRange(0, 3));
    // The inspector hears of the one value picked.
    QObject listener;
    QStringList heard;
    NotificationCenter::shared().addObserver(NotificationNames::selectedCellChanged(), &listener,
        [&](const Notification& note) { heard.append(note.userInfo.value(QStringLiteral("cell_value")).toString()); });
    // A real click on the third row, so that the change starts in the table and has to travel to
    // the document. The notification is checked first and must have come exactly once.
    QTest::mouseClick(c1->viewport(), Qt::LeftButton, {}, c1->visualRect(c1->model()->index(2, 0)).center());
    EXPECT_EQ(heard, QStringList {c1->model()->index(2, 0).data().toString()});
    EXPECT_EQ(selectedValues()->indexes, IndexSet {2}) << "the table writes the document's selection";
    QTest::keyClick(c1, Qt::Key_Up);
    EXPECT_EQ(selectedValues()->indexes, IndexSet {1}) << "Up off the first row is the table's own move";
    QTest::keyClick(c1, Qt::Key_Right);
    EXPECT_EQ(selectedValues()->column, "c2");
    // c2 has not been visited, so its first row is chosen and not the row number that was selected
    // in c1. Going back to c1 finds row 1 again, since the rows are remembered for each column.
    EXPECT_EQ(selectedValues()->indexes, IndexSet {0}) << "a first visit starts on the first row";
    EXPECT_TRUE(view->item("c2")->valueTable()->hasFocus());
    QTest::keyClick(view->item("c2")->valueTable(), Qt::Key_Left);
    EXPECT_EQ(selectedValues()->column, "c1");
    EXPECT_EQ(selectedValues()->indexes, IndexSet {1}) << "the rows last selected there";
    QTest::keyClick(c1, Qt::Key_Left);
    // The press before this one moved from c1 to c0. From there Left has nowhere to go, and the
    // selection stays in c0 instead of wrapping round to the last column.
    QTest::keyClick(view->item("c0")->valueTable(), Qt::Key_Left);
    EXPECT_EQ(selectedValues()->column, "c0") << "nothing before the first column";
}

TEST_F(DistributionKeys, DeleteReturnAndCtrlFActOnTheSelectedColumns)
{
    const auto frame = queryFrame(fourColumns);
    const auto view = activeView(*frame, 4);
    ASSERT_TRUE(view);
    QWidget* strip = view->scrollArea();
    clickCard(*view->item("c1"));
    clickCard(*view->item("c2"), Qt::ShiftModifier);
    QTest::keyClick(strip, Qt::Key_Backspace);
    EXPECT_EQ(stepsOf(*frame), 1u) << "one step deletes both";
    // The columns were c0, c1, c2 and c3. With c1 and c2 deleted, c3 moves to the second place,
    // where the first deleted one stood, and is selected so that the keyboard still has a column
    // to act on.
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c3"})) << "the column now where the first stood";
    ASSERT_TRUE(processEventsUntil([&] { return view->items().size() == 2; }, 30000));
    fixture.document->undoManager().undo();
    // Undo brings the two columns back, and the clicks below need their cards. Waiting for values
    // on all four makes sure that they have been rebuilt.
    ASSERT_TRUE(processEventsUntil([&] { return cardsWithValues(*view) == 4; }, 30000));

    clickCard(*view->item("c0"));
    QTest::keyClick(strip, Qt::Key_Return);
    EXPECT_TRUE(view->item("c0")->renameField()->isVisible());
    QTest::keyClick(view->item("c0")->renameField(), Qt::Key_Escape);

    // Adds c1 to the c0 that is already selected, so Ctrl+F has two columns to act on. The search
    // opens in both and must stay closed in c2.
    clickCard(*view->item("c1"), Qt::ControlModifier);
    QTest::keyClick(strip, Qt::Key_F, Qt::ControlModifier);
    DistributionColumnItem& c0 = *view->item("c0");
    EXPECT_TRUE(c0.isSearchShown());
    EXPECT_TRUE(view->item("c1")->isSearchShown());
    EXPECT_FALSE(view->item("c2")->isSearchShown());
    QHeaderView* header = c0.valueTable()->horizontalHeader();
    ASSERT_TRUE(header->isSortIndicatorShown());
    QTest::keyClicks(c0.searchField(), "a");
    // The column holds a and b, and typing "a" leaves one of them. The sort arrow goes away
    // meanwhile, because the found rows are ordered by the search and not by a column.
    EXPECT_EQ(c0.valueModel()->rowCount(), 1) << "the reader filters the values";
    EXPECT_FALSE(header->isSortIndicatorShown()) << "filtered rows are in no sort";
    QTest::keyClick(c0.searchField(), Qt::Key_Escape);
    EXPECT_FALSE(c0.isSearchShown());
    EXPECT_EQ(c0.valueModel()->rowCount(), 2) << "closing clears the filter";
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), DistributionValueTableModel::countColumn);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << "the reader's sort, shown again";
    // Escape does more than close the field: the selection shrinks from two columns to the one
    // whose search was closed, and the keyboard returns to the strip.
    EXPECT_EQ(selectedColumns(*frame), (std::set<std::string> {"c0"}));
    EXPECT_TRUE(strip->hasFocus());
}

TEST_F(DistributionKeys, TheValueTableConvertsToNullAndAsksToMergeFromTheKeyboard)
{
    const auto frame = tripsFrame();
    const auto view = activeView(*frame, 2);
    ASSERT_TRUE(view);
    QTableView* city = view->item("city")->valueTable();
    city->setFocus();
    // Return with one row is the table's; with two it asks for Merge Values.
    fixture.document->sheetsManager()->setPresentableTypes({typeid(MergeValuesItem)});
    // Asks with one row first, to show that no request is made. The request is only possible at
    // all because the type was declared presentable above.
    city->selectRow(0);
    QTest::keyClick(city, Qt::Key_Return);
    EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<MergeValuesItem>());
    city->selectionModel()->select(city->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(city, Qt::Key_Return);
    const auto merge = fixture.document->sheetsManager()->openRequest<MergeValuesItem>();
    ASSERT_TRUE(merge);
    EXPECT_EQ(merge->columnName, "city");
    // Rows 0 and 1, written as a range whose end is not included. The values travel along with the
    // row numbers, so the receiver does not have to look them up in a table that may have changed.
    EXPECT_EQ(merge->indexSet, IndexSet::fromRange(0, 2));
    ASSERT_TRUE(merge->values);
    EXPECT_EQ(merge->values->size(), 2u);

    // Delete turns Paris (3 rows) into NULL; afterwards the row now first is selected.
    city->selectRow(0);
    QTest::keyClick(city, Qt::Key_Delete);
    EXPECT_EQ(stepsOf(*frame), 1u);
    // Waits until NULL has appeared and the table again has one selected row. Checking the values
    // alone could come too early, as the selection is restored after the new rows are in.
    ASSERT_TRUE(processEventsUntil([&] {
        const DistributionColumnItem* card = view->item("city");
        return card && card->valueModel()->reader() && column(*card, 0).contains("NULL")
            && card->valueTable()->selectionModel()->selectedRows().size() == 1;
    }, 30000));
    ASSERT_TRUE(selectedValues());
    EXPECT_EQ(selectedValues()->indexes, IndexSet {0});
}

TEST_F(DistributionKeys, ACardsRightEdgeDragsItsWidthWhichTheFrameKeeps)
{
    const auto frame = tripsFrame();
    {
        const auto view = activeView(*frame, 2);
        ASSERT_TRUE(view);
        DistributionColumnItem& city = *view->item("city");
        EXPECT_EQ(city.width(), 300);
        QWidget* edge = city.resizeHandle();
        ASSERT_TRUE(edge->isVisible());
        EXPECT_EQ(edge->geometry().right(), city.width() - 1);
        EXPECT_EQ(edge->cursor().shape(), Qt::SizeHorCursor);
        // The pointer's way in screen coordinates (the edge moves with the card).
        const QPointF origin = edge->mapToGlobal(QPointF(edge->width() / 2.0, 60));
        // Takes the distance from the point where the press began. The handle moves along with the
        // card's edge, so a position inside it has to be worked out anew for each event from the
        // fixed point on the screen.
        const auto send = [&](QEvent::Type type, int dx, Qt::MouseButtons buttons) {
            const QPointF global = origin + QPointF(dx, 0);
            QMouseEvent event(type, edge->mapFromGlobal(global), global, Qt::LeftButton, buttons, {});
            QApplication::sendEvent(edge, &event);
        };
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        // Both moves are measured from the start and do not add up: 300 + 140 gives 440, not 540.
        // The second view below finds the same width because it is stored with the frame.
        send(QEvent::MouseMove, 100, Qt::LeftButton);
        send(QEvent::MouseMove, 140, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 140, Qt::NoButton);
        EXPECT_EQ(city.width(), 440);
        EXPECT_EQ(view->columnWidth("city"), 440);
        EXPECT_EQ(view->columnWidth("unit"), 300);

        // The width is kept between 300 and 2000: 120 is raised to 300, 2500 is cut to 2000, and
        // 640 is taken as it is. The last one is what unit has when the view closes.
        const struct {
            double asked;
            int width;
        } widths[] = {{120, 300}, {2500, 2000}, {640, 640}};
        for (const auto& w : widths) {
            view->setColumnWidth(w.asked, "unit");
            EXPECT_EQ(view->item("unit")->width(), w.width) << w.asked;
        }
    }
    // Another view of the frame (the document reopened) keeps the widths.
    DataFrameDistributions again(*frame, ContainerType::Tab);
    again.resize(1400, 420);
    again.show();
    ASSERT_TRUE(processEventsUntil([&] { return cardsWithValues(again) == 2; }, 30000));
    // The first view no longer exists at this point, so the widths can only have come from the
    // frame. Both ways of setting one are covered: dragging for city, the direct call for unit.
    EXPECT_EQ(again.item("city")->width(), 440);
    EXPECT_EQ(again.item("unit")->width(), 640);
}

TEST_F(Distributions, ATrueFalseChartReadsOutTheHoveredBarCentredOverIt)
{
    const auto frame = queryFrame("SELECT * FROM (VALUES (true), (true), (true), (false)) AS t(paid)");
    const auto view = computedView(*frame, 1);
    ASSERT_TRUE(view);
    DistributionColumnChart& chart = *view->item("paid")->chart();
    // Looks the model up at each call, because a chart may not have one yet or may be given
    // another. The cast gives null for any other kind, and the wait uses that.
    const auto model_ = [&] { return dynamic_cast<BooleanDistributionChartModel*>(chart.model()); };
    ASSERT_TRUE(processEventsUntil([&] { return chart.booleanHeader() && model_() && model_()->data(); }, 30000));
    BooleanDistributionChartHeader& header = *chart.booleanHeader();
    EXPECT_EQ(chart.primaryLabel(), header.primaryLabel());
    EXPECT_TRUE(header.primaryLabel()->text().isEmpty()) << "nothing hovered";
    BooleanDistributionChartModel& model = *model_();
    model.setHoveredValue(BooleanDistributionChartHoveredValueType::True);
    model.setHoveredPixelX(header.width() / 2.0);
    EXPECT_EQ(header.primaryLabel()->text(), "True");
    // Three of the four rows are true, which makes 75.00 percent. The hovered value is set on the
    // model directly, so the result does not depend on where the bar is drawn.
    EXPECT_EQ(header.secondaryLabel()->text(), "3 (75.00%)");
    EXPECT_NEAR(header.primaryLabel()->geometry().center().x(), header.width() / 2.0, 1.5);
    EXPECT_LT(header.primaryLabel()->y(), header.secondaryLabel()->y()) << "the name above the count";
    // At the edges the lines stay inside the header.
    model.setHoveredPixelX(header.width() - 1.0);
    // Centred over a pointer at the last pixel, half of the line would lie outside. It is pushed
    // back until it ends exactly at the header's edge, and at the other end it starts at 0.
    EXPECT_EQ(header.secondaryLabel()->geometry().right(), header.width() - 1);
    model.setHoveredPixelX(0.0);
    EXPECT_EQ(header.secondaryLabel()->x(), 0);
    model.setHoveredValue(std::nullopt);
    EXPECT_TRUE(header.primaryLabel()->text().isEmpty());
    EXPECT_TRUE(header.secondaryLabel()->text().isEmpty());
}

// The value menu: copy, paste and merge; NULL and the text cleanings; the
// filters. Cleaning is for text columns only, and a trim is one step.
TEST_F(Distributions, TheValueMenuOffersItsEntriesInOrderAndCleansTexts)
{
    const auto frame = queryFrame("SELECT * FROM (VALUES (' a ', 1), ('b', 2)) AS t(word, n)");
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    DistributionColumnItem& word = *view->item("word");
    DistributionColumnItem& n = *view->item("n");
    ASSERT_TRUE(processEventsUntil([&] { return word.valueModel()->rowCount() == 2 && n.valueModel()->rowCount() == 2; }, 30000));
    // Turns the menu into a list with a dash for each separator. One comparison then covers the
    // entries, their order and their grouping.
    const auto titles = [](QMenu& menu) {
        QStringList shown;
        for (QAction* action : menu.actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    };
    // Looks one level down, at the entries inside submenus. Clean itself stays enabled for numbers
    // too; what must be switched off are the three entries in it.
    const auto cleaningEnabled = [](QMenu& menu) {
        QStringList enabled;
        for (QAction* action : menu.actions())
            if (action->menu())
                for (QAction* cleaning : action->menu()->actions())
                    if (cleaning->isEnabled())
                        enabled << cleaning->text();
        return enabled;
    };
    n.valueTable()->selectRow(0);
    std::unique_ptr<QMenu> numbers(n.openValueMenu());
    ASSERT_TRUE(numbers);
    EXPECT_EQ(titles(*numbers), (QStringList {"Copy", "Paste", "Merge...", "-", "Convert to NULL", "Clean",
                                    "Impute Null Values...", "-", "Keep Only", "Exclude"}));
    EXPECT_EQ(actionNamed(*numbers, "Convert to NULL")->shortcut(), QKeySequence(Qt::Key_Backspace));
    EXPECT_TRUE(cleaningEnabled(*numbers).isEmpty()) << "a number has no text to clean";

    const QStringList before = column(word, 0);
    // The row is found by the text with its two spaces. Both words occur once, so their order in
    // the table is not certain.
    word.valueTable()->selectRow(int(before.indexOf(" a ")));
    std::unique_ptr<QMenu> texts(word.openValueMenu());
    ASSERT_TRUE(texts);
    EXPECT_EQ(cleaningEnabled(*texts), (QStringList {"Trim", "Uppercase", "Lowercase"}));
    QAction* trim = nullptr;
    // The lookup by name does not enter submenus, so the loop first finds the entry that has one
    // and then searches inside it.
    for (QAction* action : texts->actions())
        if (action->menu())
            trim = actionNamed(*action->menu(), "Trim");
    ASSERT_TRUE(trim);
    trim->trigger();
    EXPECT_EQ(stepsOf(*frame), 1u);
    // The trimmed text is what shows that the step has been computed: "a" without spaces was not
    // in the column before. The number of rows stays at two and would say nothing.
    ASSERT_TRUE(processEventsUntil([&] {
        DistributionColumnItem* again = view->item("word");
        return again && again->valueModel()->reader() && column(*again, 0).contains("a");
    }, 30000));
    fixture.document->undoManager().undo();
    EXPECT_EQ(stepsOf(*frame), 0u);
}

// "Go to column" from elsewhere brings this frame's card into view and
// selects it alone; another frame's request, or an unknown column, nothing.
TEST_F(Distributions, GoToColumnBringsTheCardIntoTheMiddleAndSelectsIt)
{
    const auto frame = queryFrame("SELECT 1 AS c0, 2 AS c1, 3 AS c2, 4 AS c3, 5 AS c4, 6 AS c5, 7 AS c6, 8 AS c7");
    const auto view = computedView(*frame, 8, {700, 420});
    ASSERT_TRUE(view);
    QScrollBar& bar = *view->scrollArea()->horizontalScrollBar();
    ASSERT_EQ(bar.value(), 0);
    // The scroll position is read straight after each request, so the view must react at once. The
    // first two requests have a wrong frame or a wrong column and must leave the position at 0.
    postGoToColumn(Uuid::random(), QStringLiteral("c6"));
    EXPECT_EQ(bar.value(), 0) << "another frame's column";
    postGoToColumn(frame->id(), QStringLiteral("nope"));
    EXPECT_EQ(bar.value(), 0);
    postGoToColumn(frame->id(), QStringLiteral("c6"));
    const DistributionColumnItem& card = *view->item("c6");
    const QRect shown(card.mapTo(view->scrollArea()->viewport(), QPoint(0, 0)), card.size());
    EXPECT_TRUE(view->scrollArea()->viewport()->rect().contains(shown.center())) << "in view";
    // The middle of the card may be 2 pixels away from the middle of the view, which covers
    // rounding. c6 can be centred because another card follows it; the last one would be held back
    // by the end of the strip.
    EXPECT_NEAR(shown.center().x(), view->scrollArea()->viewport()->width() / 2, 2) << "in the middle";
    const auto* columns = std::get_if<ColumnsSelection>(&fixture.document->selectionManager().selection);
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->values, (std::set<std::string> {"c6"}));
}

// An empty text is not a blank row: it reads EMPTY, as in the grid, and
// NULL reads NULL.
TEST_F(Distributions, AnEmptyTextAndANullAreShownAsTokensInTheValueTable)
{
    const auto frame = queryFrame("SELECT * FROM (VALUES (''), (''), ('a'), (NULL)) AS t(s)");
    const auto view = computedView(*frame, 1);
    ASSERT_TRUE(view);
    DistributionColumnItem& card = *view->item("s");
    QTableView& table = *card.valueTable();
    ASSERT_TRUE(processEventsUntil([&] { return card.valueModel()->rowCount() == 3; }, 30000));
    drainEvents();
    const QImage shown = table.viewport()->grab().toImage();
    const auto inked = [&](int row) {
        // Counts the pixels in the cell that differ from its background. The background is sampled
        // afresh for each row, near the right end where no text reaches, because the rows
        // alternate in colour.
        const QRect cell = table.visualRect(card.valueModel()->index(row, DistributionValueTableModel::valueColumn));
        const QColor background = shown.pixelColor(cell.right() - 2, cell.center().y());
        int differing = 0;
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y)
                differing += shown.pixelColor(x, y) != background;
        return differing;
    };
    for (int row = 0; row < 3; ++row) {
        const QVariant value = card.valueModel()->index(row, 0).data(DistributionValueTableModel::valueRole);
        // More than 20 differing pixels is much less than a word takes up, but more than a stray
        // line or dot. The texts themselves are not compared, only that no row looks blank.
        EXPECT_GT(inked(row), 20) << "row " << row << " (" << value.toString().toStdString() << ") shows something";
    }
}

// The counts are read whole beside the floating scroller: its knob lies over
// the rows' trailing edge, and no count's ink may reach under it.
TEST_F(Distributions, EveryCountIsPaintedWholeClearOfTheScroller)
{
    // Forty values once each and one on nearly a million rows: the list
    // scrolls, and its first count is the widest.
    const auto frame = queryFrame("SELECT CASE WHEN i < 40 THEN 'v' || i ELSE 'most' END AS word FROM range(1000000) t(i)");
    // The column has 41 values: v0 to v39 once each, and most on the remaining 1,000,000 - 40 =
    // 999,960 rows.
    const auto view = computedView(*frame, 1);
    ASSERT_TRUE(view);
    DistributionColumnItem& card = *view->item("word");
    QTableView& table = *card.valueTable();
    ASSERT_TRUE(processEventsUntil([&] { return card.valueModel()->rowCount() == 41; }, 30000));
    drainEvents();
    const auto* scroller = table.findChild<FloatingScrollBar*>();
    ASSERT_TRUE(scroller);
    ASSERT_TRUE(scroller->isVisible()) << "41 rows in a card " << table.height() << " high scroll";
    // Where the knob lies, in the viewport's coordinates.
    const int knobLeft = table.viewport()->mapFrom(&table, scroller->geometry().topLeft()).x();
    const QImage shown = table.viewport()->grab().toImage();
    const QFontMetrics metrics(table.font());
    // Row 0 has the widest count and row 1 a single digit. The first would be the one to be cut
    // off or elided, the second shows that short counts keep clear of the scroller too.
    for (const int row : {0, 1}) {
        const QModelIndex count = card.valueModel()->index(row, DistributionValueTableModel::countColumn);
        const QString text = count.data().toString();
        const QRect cell = table.visualRect(count);
        const QColor background = shown.pixelColor(cell.left() + 1, cell.center().y());
        // Remembers the first and the last column of pixels that holds ink. Both start at -1, so a
        // cell without any ink is still recognisable and is caught by the assertion after the
        // loop.
        int left = -1, right = -1;
        for (int x = cell.left(); x <= std::min(cell.right(), shown.width() - 1); ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                if (shown.pixelColor(x, y) != background) {
                    left = left < 0 ? x : left;
                    right = x;
                }
        ASSERT_GE(right, 0) << "row " << row << " shows its count " << text.toStdString();
        EXPECT_LT(right, knobLeft) << "row " << row << ": the count " << text.toStdString() << " ends at " << right
                                   << ", under the scroller from " << knobLeft;
        // All of it, not elided: its ink as wide as the text, give or take a
        // glyph's side bearings.
        EXPECT_GE(right - left + 1, metrics.horizontalAdvance(text) - 3) << text.toStdString();
    }
    EXPECT_EQ(card.valueModel()->index(0, DistributionValueTableModel::countColumn).data().toString(), "999,960");
}

// A date is edited in the date field that suggests dates; a text in a
// plain field.
TEST_F(Distributions, ADateValueIsEditedWithDateSuggestions)
{
    const auto frame = queryFrame("SELECT * FROM (VALUES (DATE '2024-01-02', 'a')) AS t(day, word)");
    const auto view = computedView(*frame, 2);
    ASSERT_TRUE(view);
    // The same steps for both columns, so the type alone decides about the editor. Only day may
    // get the date field; word must get an ordinary one.
    for (const char* column : {"day", "word"}) {
        DistributionColumnItem& card = *view->item(column);
        ASSERT_TRUE(processEventsUntil([&] { return card.valueModel()->rowCount() == 1; }, 30000));
        QTableView& table = *card.valueTable();
        table.edit(card.valueModel()->index(0, DistributionValueTableModel::valueColumn));
        drainEvents();
        // An editor opened by edit() is not always registered as the cell's widget. If it is not,
        // the line edit is looked for inside the viewport.
        QWidget* editor = table.indexWidget(table.currentIndex());
        if (!editor)
            editor = table.viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << column;
        EXPECT_TRUE(editor->isVisible()) << column;
        EXPECT_EQ(bool(qobject_cast<editor::DateInputField*>(editor)), std::string(column) == "day") << column;
        table.closePersistentEditor(table.currentIndex());
        // Leaves the editor without committing, so that no step is added and no editor stays open
        // over the next card.
        QTest::keyClick(editor, Qt::Key_Escape);
        drainEvents();
    }
}

// Expanded, a true/false chart draws a thin rule over the hovered bar, and a
// histogram's read-out follows the pointer along the plot.
TEST_F(Distributions, AnExpandedChartsReadOutAndRuleFollowThePointer)
{
    const auto frame = queryFrame("SELECT * FROM (VALUES (true, 1), (true, 2), (false, 50), (false, 100)) AS t(paid, amount)");
    const auto view = computedView(*frame, 2, {1400, 520});
    ASSERT_TRUE(view);
    DistributionColumnChart& paid = *view->item("paid")->chart();
    DistributionColumnChart& amount = *view->item("amount")->chart();
    // Looks at the spinners as well as the models, because a model may exist before its data has
    // come. Expanding a chart that is still empty would leave nothing to hover over.
    ASSERT_TRUE(processEventsUntil([&] {
        return paid.booleanHeader() && paid.model() && amount.model() && paid.spinner()->isHidden() && amount.spinner()->isHidden();
    }, 30000));
    for (DistributionColumnChart* chart : {&paid, &amount})
        chart->setExpanded(true);
    ASSERT_TRUE(processEventsUntil([&] {
        return paid.isExpanded() && amount.isExpanded() && paid.height() == DistributionColumnChart::expandedHeight
            && amount.height() == DistributionColumnChart::expandedHeight;
    }, 3000));
    drainEvents();

    QWidget& rule = *paid.hoverRule();
    EXPECT_FALSE(rule.isVisibleTo(&paid));
    // The second argument is the row of the bar. There are two, 0 for the first and 1 for the
    // second; row 7 further down has no bar, so the rule must go away although the pointer is
    // still inside the plot.
    paid.pointerMoved(60, 0, 60.0);
    ASSERT_TRUE(rule.isVisibleTo(&paid)) << "the hovered bar is marked";
    EXPECT_EQ(rule.width(), 1);
    EXPECT_EQ(rule.geometry().center().x(), 60);
    EXPECT_GT(rule.height(), 0);
    // Grabs the whole chart and not just the rule, so that something drawn on top of it would be
    // noticed at its centre.
    const QImage grab = paid.grab().toImage();
    EXPECT_EQ(grab.pixelColor(rule.geometry().center()), paid.palette().color(QPalette::Text)) << "drawn in the text colour";
    paid.pointerMoved(60, 7, 60.0);
    EXPECT_FALSE(rule.isVisibleTo(&paid)) << "no bar at that row";
    paid.pointerMoved(60, 1, 60.0);
    paid.pointerLeft();
    EXPECT_FALSE(rule.isVisibleTo(&paid));

    // The histogram's lines, in the charts' monospaced header fonts, stand
    // over the bin under the pointer: left at the left, right at the right.
    auto& model = static_cast<BinnedDistributionChartModel&>(*amount.model());
    QLabel& primary = *amount.primaryLabel();
    EXPECT_EQ(primary.font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(primary.font().pointSize(), 12);
    EXPECT_EQ(amount.secondaryLabel()->font().pointSize(), 10);
    // Two pixels inside the plot at either end, first left and then right. The limits of a third
    // and two thirds of the width are wide enough for any font and still show that the text has
    // moved.
    amount.pointerMoved(model.chartOrigin().x + 2, std::nullopt, std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !primary.text().isEmpty(); }, 2000));
    ASSERT_TRUE(primary.isVisibleTo(&amount));
    EXPECT_GE(primary.parentWidget()->height(), 28) << "the header strip of an expanded chart";
    EXPECT_LE(primary.geometry().bottom(), amount.secondaryLabel()->y()) << "the title over the count, apart";
    EXPECT_EQ(amount.secondaryLabel()->geometry().bottom(), primary.parentWidget()->height() - 1);
    // The position is kept so that the wait below can tell when the label has moved. Its text may
    // change earlier than its place does.
    const int atLeft = primary.geometry().center().x();
    EXPECT_LT(atLeft, amount.width() / 3) << primary.text().toStdString();
    amount.pointerMoved(model.chartOrigin().x + model.chartSize().width - 2, std::nullopt, std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return primary.geometry().center().x() != atLeft; }, 2000));
    EXPECT_GT(primary.geometry().center().x(), amount.width() * 2 / 3) << primary.text().toStdString();
    // At the right end a centred text would stick out beyond the last bar. It has to stop at the
    // width of the plot, rounded to whole pixels.
    EXPECT_LE(primary.geometry().right(), qRound(model.chartSize().width)) << "kept within the plot";
}

} // namespace
} // namespace vorn
