// The advisory centre and a frame's dictionary tab as a person uses them:
// the tree and its empty states, the filter from its fourth character and
// the category switches, a row shown as its sheet and resolved by its fix,
// and descriptions typed into the dictionary tab.

#include "AdvisoryTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/DictionaryViews/AdvisorySheetDialogs.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

using namespace vorn;
using namespace vorn::test;

namespace {

// Members are built in the order written and torn down in reverse, and each one leans on an
// earlier one: the document's lambda reads the environment through this, the centre is a reference
// into the document, and the frame is made for that document. Moving environment below document
// would hand the lambda an object that is not yet constructed. The two listed manager types give
// the document its engine and its advisory centre, so the lookup for centre has something to
// return.
struct CentreFixture {
    RecordingEnvironment environment;
    Document document{[this] {
        DocumentServices services = environment.services();
        services.makeFrameController = stubFrameControllers();
        return services;
    }(), DocumentFeatures{{}, {DocumentCoreEngineManager::managerType(), DocumentAdvisoryCenterManager::managerType()}}};
    DocumentAdvisoryCenterManager& centre = *document.manager<DocumentAdvisoryCenterManager>();
    std::shared_ptr<DataFrame> orders = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 300, 200));

    // The frame joins the document here, before a test makes its view, so the advisories raised
    // later belong to a frame the document holds. The two sheet item types are registered as
    // presentable in the same place; the row test later asks the sheets manager for an open
    // AdvisorySheetItem request.
    CentreFixture()
    {
        document.setItems({orders});
        document.sheetsManager()->setPresentableTypes(
            {typeid(AdvisorySheetItem), typeid(MissingDescriptionsSheetItem)});
    }

    // Gives the frame two columns with one advisory apiece: a warning on name and a suggestion on
    // total. Because the categories differ, a filter or a category switch can take away one
    // column's group and leave the other. The schema goes in first and the list is set after it,
    // as the list replaces what the schema change raised.
    void raise()
    {
        auto schema = std::make_shared<Schema>();
        schema->columns.emplace_back("name", CastableType::String(), "VARCHAR");
        schema->columns.emplace_back("total", CastableType::String(), "VARCHAR");
        editState(*orders, [&](FrameState& state) { state.schema = schema; }, FrameChange::schema);
        std::vector<Advisory> advisories{
            columnAdvisory(orders->id(), "orders", "name", AdvisoryType::warningTrailingCharacters, {"a "}, {2}),
            columnAdvisory(orders->id(), "orders", "total", AdvisoryType::suggestionPotentialNumber, {"1"}, {3}),
        };
        // The engine's findings, without the missing-descriptions advisory
        // the schema raised.
        centre.setAdvisories(std::move(advisories));
        // Runs the pending events, so a view that refreshes from the event loop shows the new
        // advisories by the time raise returns.
        QApplication::processEvents();
    }
};

// Flattens the tree into one list, a parent's title directly before those of its children, so the
// front entry is the first top-level row. Two lists compare equal when titles and order agree; the
// depth of a row is not part of the comparison. A model without rows gives an empty list.
QStringList rowTitles(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        titles << index.data().toString();
        titles << rowTitles(model, index);
    }
    return titles;
}

} // namespace

// Walks one view through its states in turn: empty without advisories, full, filtered, filtered to
// nothing, then with a category off and on. The two empty states carry different texts, so the
// label tells a project without advisories from a filter that matches none.
TEST(AdvisoryCenterView, ShowsTheTreeAndSaysWhyItIsEmpty)
{
    CentreFixture fixture;
    AdvisoryCenterView view(fixture.document);
    view.resize(280, 500);
    view.show();
    EXPECT_TRUE(view.emptyLabel()->isVisible());
    EXPECT_EQ(view.emptyLabel()->text(), QStringLiteral("No Advisories to Show"));

    fixture.raise();
    EXPECT_FALSE(view.emptyLabel()->isVisible());
    // Kept as the reference for the later steps: the tree has to equal this list both under a
    // filter that is too short and after the switch is back on.
    const QStringList all = rowTitles(*view.model());
    EXPECT_EQ(all.front(), QStringLiteral("All Frames"));
    EXPECT_TRUE(all.contains(QStringLiteral("orders")));
    EXPECT_TRUE(all.contains(QStringLiteral("total")) && all.contains(QStringLiteral("name")));

    // Typed where a person types: in the field.
    view.activateWindow();
    view.filterField()->setFocus();
    QTest::keyClicks(view.filterField(), QStringLiteral("tot"));
    EXPECT_EQ(rowTitles(*view.model()), all) << "three characters filter nothing";
    // The field now holds tota, its fourth character, and the filter takes effect: total contains
    // it, name does not.
    QTest::keyClicks(view.filterField(), QStringLiteral("a"));
    EXPECT_FALSE(rowTitles(*view.model()).contains(QStringLiteral("name")));
    // The keys add to what is there, so the filter is now totazzz, which no title contains.
    QTest::keyClicks(view.filterField(), QStringLiteral("zzz"));
    EXPECT_TRUE(view.emptyLabel()->isVisible()) << rowTitles(*view.model()).join(u',').toStdString() << " for "
                                                << view.filterField()->text().toStdString();
    EXPECT_EQ(view.emptyLabel()->text(), QStringLiteral("No Filter Results"));
    // The filter has to go before the switches are tried; with totazzz still in the field the tree
    // would stay empty whatever the switches do.
    view.filterField()->clear();

    // The warning is the sole advisory under name, so hiding its category takes the column's group
    // away too and leaves no empty group behind.
    QTest::mouseClick(view.categorySwitch(AdvisoryCategory::warning), Qt::LeftButton);
    EXPECT_FALSE(rowTitles(*view.model()).contains(QStringLiteral("name"))) << "warnings hidden";
    QTest::mouseClick(view.categorySwitch(AdvisoryCategory::warning), Qt::LeftButton);
    EXPECT_EQ(rowTitles(*view.model()), all) << "off and on again: the same tree";
}

// The filter bar as drawn: a plain field and the four switches on one
// rounded ground in the text background colour, 4 px from the pane's sides
// and 6 px from its bottom; a switch turned off is drawn grey.
TEST(AdvisoryCenterView, TheFilterBarIsOneRoundedGroundWithThePlainFieldAndSwitches)
{
    CentreFixture fixture;
    AdvisoryCenterView view(fixture.document);
    view.resize(280, 500);
    view.show();
    // Geometry and pixels are read below, so the window must have been laid out and exposed first.
    // The test stops here if that does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    fixture.raise();
    QApplication::processEvents();
    auto* ground = view.findChild<QWidget*>(QStringLiteral("AdvisoryFilterBar"));
    ASSERT_TRUE(ground && ground->isVisible());
    EXPECT_FALSE(view.filterField()->hasFrame());
    EXPECT_EQ(view.filterField()->parentWidget(), ground);
    EXPECT_EQ(view.categorySwitch(AdvisoryCategory::error)->parentWidget(), ground);
    const QRect bar = ground->geometry();
    EXPECT_EQ(bar.left(), 4);
    // QRect::right() is the last column inside the rectangle, hence the 1 taken off the width. In
    // a view 280 wide the last column is 279, so a bar ending at 275 leaves the 4 px asked for.
    // The bottom is measured the same way: 499 less 493 gives 6.
    EXPECT_EQ(view.width() - 1 - bar.right(), 4);
    EXPECT_EQ(view.height() - 1 - bar.bottom(), 6);
    EXPECT_GE(bar.height(), view.filterField()->sizeHint().height());

    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/advisory-centre.png")));
    const QImage shown = view.grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    // Takes a point in the widget's coordinates and reads the matching pixel of the grabbed image,
    // which is larger on a dense screen. At a ratio of 2 the point (10, 20) is read at (20, 40).
    const auto at = [&](int x, int y) { return shown.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };
    const QColor base = view.palette().color(QPalette::Base);
    // Three pixels in from the left edge and at half height, the sample lies inside the ground and
    // away from the rounded corners. The next check takes the very corner of the bar's rectangle,
    // which a rounded ground leaves unpainted.
    EXPECT_EQ(at(bar.left() + 3, bar.center().y()), base) << "the ground in the text background colour";
    EXPECT_NE(at(bar.left(), bar.top()), base) << "its corners rounded";

    // A switch's symbol: coloured when on, grey when off.
    QToolButton* errors = view.categorySwitch(AdvisoryCategory::error);
    // Grabs the button anew at each call and returns the strongest saturation of its pixels.
    // Taking the maximum lets a small symbol count although most of the button is plain ground.
    // Pure grey has saturation 0, so the wide gap between the limits 120 and 40 leaves room for
    // smoothed edges.
    const auto saturation = [&] {
        const QImage symbol = errors->grab().toImage();
        int most = 0;
        for (int x = 0; x < symbol.width(); ++x)
            for (int y = 0; y < symbol.height(); ++y)
                most = std::max(most, symbol.pixelColor(x, y).saturation());
        return most;
    };
    EXPECT_GT(saturation(), 120);
    QTest::mouseClick(errors, Qt::LeftButton);
    EXPECT_LT(saturation(), 40) << "off: grey";
}

// A read replaces the document's managers: the view follows the centre the
// file brought, not the one it was made with.
TEST(AdvisoryCenterView, FollowsTheCentreThatAReadBrings)
{
    // The fixture serves here as the source of the project data; the view under test belongs to
    // the second document.
    CentreFixture fixture;
    Document reopened{fixture.environment.services(),
        DocumentFeatures{{}, {DocumentCoreEngineManager::managerType(), DocumentAdvisoryCenterManager::managerType()}}};
    // Made before the read on purpose, so that the view starts out with the centre that the read
    // replaces.
    AdvisoryCenterView view(reopened);
    reopened.readProject(fixture.document.projectData());
    // The read's own refresh is done before the new centre changes.
    QApplication::processEvents();
    // Looked up after the read, since a pointer taken earlier would refer to the replaced manager.
    auto* centre = reopened.manager<DocumentAdvisoryCenterManager>();
    ASSERT_TRUE(centre);
    centre->setAdvisories(
        {columnAdvisory(fixture.orders->id(), "orders", "total", AdvisoryType::suggestionPotentialNumber, {"1"}, {3})});
    QApplication::processEvents();
    EXPECT_TRUE(rowTitles(*view.model()).contains(QStringLiteral("total"))) << rowTitles(*view.model()).join(u',').toStdString();
}

namespace {

// The first row titled `title`, depth first.
QModelIndex rowTitled(const QAbstractItemModel& model, const QString& title, const QModelIndex& parent = {})
{
    // Each row is compared before its children are searched, so a group wins over a row of the
    // same title beneath it. When nothing matches the result is an invalid index, which the tests
    // use as proof that a row is gone.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == title)
            return index;
        if (const QModelIndex found = rowTitled(model, title, index); found.isValid())
            return found;
    }
    return {};
}

} // namespace

// Narrowing and widening the filter: a group the filter brings back comes
// open, one the user closed and the filter kept stays closed, and a selected
// row the filter keeps stays selected.
TEST(AdvisoryCenterView, GroupsAFilterBringsBackComeOpenAndAClosedOneStaysClosed)
{
    CentreFixture fixture;
    AdvisoryCenterView view(fixture.document);
    view.resize(280, 500);
    view.show();
    fixture.raise();
    QTreeView& list = *view.list();
    // The suggestion's group is closed by hand while it is in the tree. All the filters below
    // match total, so the group stays in the model throughout and its closed state has to outlast
    // them.
    list.collapse(rowTitled(*view.model(), QStringLiteral("total")));
    // The selection is on a row every filter below keeps.
    const QPersistentModelIndex selected(rowTitled(*view.model(), QStringLiteral("orders")));
    list.selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);

    view.filterField()->setText(QStringLiteral("tota"));
    EXPECT_FALSE(rowTitled(*view.model(), QStringLiteral("name")).isValid());
    EXPECT_TRUE(list.selectionModel()->isSelected(selected)) << "a row the filter keeps stays selected";
    // One active filter is followed directly by a longer one and then by none, so the view goes
    // from narrow to narrower to full without the event loop running in between.
    view.filterField()->setText(QStringLiteral("total"));
    view.filterField()->setText(QString());
    EXPECT_TRUE(list.selectionModel()->isSelected(selected));
    EXPECT_EQ(list.currentIndex(), QModelIndex(selected));
    // The row was removed by the filter and has come back, so it is searched for again instead of
    // reusing an index from before.
    const QModelIndex name = rowTitled(*view.model(), QStringLiteral("name"));
    ASSERT_TRUE(name.isValid());
    EXPECT_TRUE(list.isExpanded(name)) << "a group that came back";
    EXPECT_TRUE(list.isExpanded(rowTitled(*view.model(), QStringLiteral("orders"))));
    EXPECT_FALSE(list.isExpanded(rowTitled(*view.model(), QStringLiteral("total")))) << "closed by the user, kept";
    // A row inside a collapsed group has no visual rectangle, so a valid one shows that the group
    // is open in the view and its child laid out.
    EXPECT_TRUE(list.visualRect(view.model()->index(0, 0, name)).isValid()) << "its advisory is shown";
}

// Compares the height of one advisory row in a pane 140 wide with its height at 900. The row must
// shrink when the pane widens, which shows that heights are worked out again on a resize and not
// kept from the first layout.
TEST(AdvisoryCenterView, ALongTitleWrapsInANarrowPaneInsteadOfBeingCutOff)
{
    CentreFixture fixture;
    AdvisoryCenterView view(fixture.document);
    view.resize(140, 500);
    view.show();
    fixture.raise();
    QApplication::processEvents();
    QTreeView* list = view.list();
    QModelIndex advisory;
    // A std::function because the lambda calls itself by name. It keeps the first row that carries
    // a category, which tells advisories from the group rows above them, and the check on advisory
    // stops later matches from replacing it.
    std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        for (int row = 0; row < view.model()->rowCount(parent); ++row) {
            const QModelIndex index = view.model()->index(row, 0, parent);
            if (index.data(AdvisoryListModel::CategoryRole).isValid() && !advisory.isValid())
                advisory = index;
            find(index);
        }
    };
    find({});
    ASSERT_TRUE(advisory.isValid());
    const int line = list->fontMetrics().height();
    const int narrow = list->visualRect(advisory).height();
    // With a line height of 16 the row must be taller than 32, so a title on one or two tightly
    // set lines does not pass.
    EXPECT_GT(narrow, line * 2) << "the title takes several lines: " << advisory.data().toString().toStdString();

    // Wider, the same title needs fewer lines.
    view.resize(900, 500);
    // Two rounds, so that layout work which the first one leaves for a later turn of the event
    // loop is also done before the height is read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_LT(list->visualRect(advisory).height(), narrow);
}

// In a sidebar narrower than a long column's name, the name breaks where
// the line ends, in its group's row and in its advisories' titles; no text
// runs to the pane's edge or under the floating scroller, and every row is
// as tall as its lines.
TEST(AdvisoryCenterView, ALongNameBreaksInsideTheWordAndNothingIsCutAtThePanesEdge)
{
    CentreFixture fixture;
    AdvisoryCenterView view(fixture.document);
    view.resize(230, 420);
    view.show();
    const std::string longName = "customer_primary_email_address";
    auto schema = std::make_shared<Schema>();
    schema->columns.emplace_back(longName, CastableType::String(), "VARCHAR");
    schema->columns.emplace_back("zip", CastableType::String(), "VARCHAR");
    editState(*fixture.orders, [&](FrameState& state) { state.schema = schema; }, FrameChange::schema);
    std::vector<Advisory> advisories;
    // The first four advisories go to the long name and the other four to zip. Together they
    // overfill a pane 420 high, which brings up the floating scroller that the check below relies
    // on.
    for (int i = 0; i < 8; ++i)
        advisories.push_back(columnAdvisory(fixture.orders->id(), "orders", i < 4 ? longName : "zip",
            AdvisoryType::warningPotentialNulls, {"n/a", "none"}, {2, 3}));
    fixture.centre.setAdvisories(std::move(advisories));
    QApplication::processEvents();
    QApplication::processEvents();
    QTreeView& list = *view.list();
    ASSERT_TRUE(list.findChild<FloatingScrollBar*>() && list.findChild<FloatingScrollBar*>()->isVisible())
        << "the rows scroll, and the scroller lies over their trailing edge";
    // No row current: its focus frame would be ink across the whole row.
    list.selectionModel()->clearCurrentIndex();
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/advisory-centre-narrow.png")));

    // The viewport alone is grabbed, so pixel positions in the image are in the same coordinates
    // as the rectangles from visualRect.
    const QImage shown = list.viewport()->grab().toImage();
    const int width = list.viewport()->width();
    int checked = 0;
    // Starts at the row under the viewport's top edge and steps down through the rows as
    // displayed, groups and advisories alike, until there is none below.
    for (QModelIndex index = list.indexAt(QPoint(width / 2, 1)); index.isValid(); index = list.indexBelow(index)) {
        // The row is clipped to the viewport. If the clipped height is less than the full one, the
        // row runs past the bottom and its last line cannot be judged, so the loop ends there.
        const QRect row = list.visualRect(index).intersected(QRect(0, 0, width, shown.height()));
        if (row.height() < list.visualRect(index).height())
            break; // the last row, partly shown
        // The title's ink: what differs from the row's ground, right of the
        // symbol.
        const QColor ground = shown.pixelColor(width - 1, row.center().y());
        // Advisory rows begin with a symbol, so their first 24 px are skipped; a group row is read
        // from its left edge.
        const int textLeft = row.left() + (index.data(AdvisoryListModel::CategoryRole).isValid() ? 24 : 0);
        // Both stay at -1 if no pixel differs from the ground, and the assertion on right then
        // reports a row without a visible title.
        int right = -1, bottom = -1;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = textLeft; x < width; ++x)
                if (shown.pixelColor(x, y) != ground) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        const std::string title = index.data().toString().toStdString();
        ASSERT_GE(right, 0) << title << " shows";
        // Keeps the last 8 px and a little more clear for the scroller. In a viewport 220 wide,
        // ink may reach column 211 at most.
        EXPECT_LT(right, width - 8) << title << ": its ink ends at " << right << ", at the pane's edge or under the scroller";
        // The last two pixel rows must be free of ink. Text that touches the bottom suggests a row
        // shorter than its lines.
        EXPECT_LT(bottom, row.bottom() - 1) << title << ": its last line is cut";
        ++checked;
    }
    // The loop can end early, even before its first check, so a minimum number of measured rows
    // keeps the test from passing on nothing.
    EXPECT_GE(checked, 5);
}

// Follows the whole path from a row to a change in the frame: the view files a request with the
// sheets manager, the dialog is built from that request, and its button adds a transform that one
// undo takes back.
TEST(AdvisoryCenterView, ARowOpensItsSheetWhoseFixIsOneUndoableStep)
{
    CentreFixture fixture;
    AdvisoryCenterView view(fixture.document);
    fixture.raise();
    // The warning's row: All Frames ▸ orders ▸ name ▸ the advisory.
    const QModelIndex root = view.model()->index(0, 0);
    const QModelIndex frame = view.model()->index(0, 0, root);
    QModelIndex warning;
    for (int row = 0; row < view.model()->rowCount(frame); ++row) {
        const QModelIndex column = view.model()->index(row, 0, frame);
        if (column.data().toString() == QStringLiteral("name"))
            warning = view.model()->index(0, 0, column);
    }
    ASSERT_TRUE(warning.isValid());
    // The caller owns the menu that makeContextMenu returns, so it is held in a unique_ptr and
    // deleted at the end of the test.
    std::unique_ptr<QMenu> menu(view.makeContextMenu(warning));
    ASSERT_TRUE(menu);

    view.showRow(warning);
    const auto request = fixture.document.sheetsManager()->openRequest<AdvisorySheetItem>();
    ASSERT_TRUE(request) << "a warning opens its advisory sheet";
    QWidget window;
    // The dialog is declared after its parent window and so is destroyed first, which detaches it
    // from the window. In the opposite order the window would delete its child and the unique_ptr
    // would delete it again.
    std::unique_ptr<QDialog> sheet(makeAdvisorySheet(*request, fixture.document, &window));
    auto* fix = sheet->findChild<QPushButton*>(QStringLiteral("AdvisoryFix"));
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->text(), QStringLiteral("Trim"));
    EXPECT_NE(sheet->findChild<QTableView*>(QStringLiteral("AdvisoryValues")), nullptr);
    fix->click();
    EXPECT_EQ(fixture.orders->flowDataFrame()->transforms().size(), 1u) << "the fix is the frame's new step";
    fixture.document.observableUndoManager()->undo();
    // A single undo must leave no transform at all, which shows that the fix was recorded as one
    // step.
    EXPECT_TRUE(fixture.orders->flowDataFrame()->transforms().empty());
}

// Covers both places for typing, the dataset's description and a column's cell. The second part
// also has the frame update in the middle of an edit, when a rebuilt table would close the editor.
TEST(DictionaryPageView, TypedDescriptionsAreStoredThroughAFrameUpdateAndTheGenerateButtonWaitsForTheAssistant)
{
    CentreFixture fixture;
    auto schema = std::make_shared<Schema>();
    schema->columns.emplace_back("name", CastableType::String(), "VARCHAR");
    editState(*fixture.orders, [&](FrameState& state) { state.schema = schema; }, FrameChange::schema);
    DictionaryPageView view(*fixture.orders);
    view.resize(800, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.generateButton()->isEnabled());

    view.descriptionEditor()->setFocus();
    QTest::keyClicks(view.descriptionEditor(), QStringLiteral("Orders of the shop "));
    view.columnTable()->setFocus(); // leaving the editor stores it
    // The text was typed with a space at its end and is stored without it.
    EXPECT_EQ(view.page()->datasetDescription(), QStringLiteral("Orders of the shop"));

    QTableView* table = view.columnTable();
    // The schema has one column, so row 0 is name.
    const QModelIndex cell = table->model()->index(0, DictionaryColumnModel::DescriptionColumn);
    table->setCurrentIndex(cell);
    QTest::keyClick(table, Qt::Key_F2);
    // A QPointer turns null when its widget is deleted. The check after the frame's update can
    // thus tell that the editor was destroyed, where a plain pointer would dangle.
    QPointer<QPlainTextEdit> editor = table->findChild<QPlainTextEdit*>(QStringLiteral("DescriptionEditor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Cust"));
    // The frame computed again, its columns the same: the edit stays open
    // with what was typed.
    editState(*fixture.orders, [&](FrameState& state) { state.schema = std::make_shared<Schema>(*schema); },
        FrameChangeSets::previewDidUpdate);
    QApplication::processEvents();
    ASSERT_TRUE(editor && editor->isVisible()) << "a frame's update closed the description being typed";
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Cust"));
    // Typing goes on in the same editor, so Cust and omer must join to Customer; a lost first half
    // or a moved cursor would show in the stored text.
    QTest::keyClicks(editor, QStringLiteral("omer"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // Read back from the frame and not from the view, which proves that the description was stored
    // there. Its source must be user, since it was typed by hand.
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(*fixture.orders);
    ASSERT_TRUE(dictionary && dictionary->entry("name"));
    EXPECT_EQ(dictionary->entry("name")->description, "Customer");
    EXPECT_EQ(dictionary->entry("name")->source, DescriptionSource::user);
}
