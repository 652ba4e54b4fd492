/*
 * Drives the inspector's widgets in a shown window and checks them against the document's steps,
 * its undo stack, its layout and the clipboard. The fixture builds a document with two frames; a
 * test picks a frame through its tab or posts a notification, works the buttons and keys, and
 * reads the result back. Schemas are put on the frames by hand, so a test that goes on after
 * deleting columns supplies the next schema itself. The last test needs no document and reads what
 * a single row paints.
 */
#include "TabsTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CustomPicker.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/DocumentViews/FrameTableFont.h"
#include "VornTrevani/Inspector/InspectorBodyState.h"
#include "VornTrevani/InspectorViews/ColumnInfoSection.h"
#include "VornTrevani/InspectorViews/ColumnInfoListCell.h"
#include "VornTrevani/InspectorViews/ColumnInfoSectionList.h"
#include "VornTrevani/InspectorViews/FilterButtonView.h"
#include "VornTrevani/InspectorViews/FrameSettingsSection.h"
#include "VornTrevani/InspectorViews/Inspector.h"
#include "VornTrevani/InspectorViews/PreviewContentSection.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QPainter>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QFontInfo>
#include <QTest>
#include <QVBoxLayout>

#include <set>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::addFrame;
using test::processEventsFor;
using test::processEventsUntil;

// Every column gets the same integer type, because the tests that use this tell columns apart by
// name and order only.
std::vector<SchemaItem> columnsNamed(std::initializer_list<const char*> names)
{
    std::vector<SchemaItem> columns;
    for (const char* name : names)
        columns.emplace_back(name, CastableType::Integer(), "INTEGER");
    return columns;
}

// The schema is a new shared const object, so whoever holds the earlier one keeps it unchanged.
// The edit is marked as a schema change, which lets an open column list follow it.
void giveSchema(DataFrame& frame, std::vector<SchemaItem> columns)
{
    test::editState(
        frame, [&](FrameState& s) { s.schema = std::make_shared<const Schema>(std::move(columns)); },
        FrameChange::schema);
}

// A project with two frames in an inspector in a shown window; the first
// frame's tab is selected.
class InspectorTest : public ::testing::Test {
protected:
    InspectorTest()
    {
        DocumentServices services = environment.services();
        // Only this copy of the services counts beeps. A document made straight from
        // environment.services(), as in the reopen test, does not add to the counter.
        services.beep = [this] { ++beeps; };
        DocumentFeatures features;
        // selectTab() works through the tab bar manager, so the document has to be created with
        // it.
        features.managers = {DocumentTabBarAdapter::managerType()};
        document = std::make_unique<Document>(services, features);
        orders = addFrame(*document, "orders");
        customers = addFrame(*document, "customers");
        // The tests rely on these sizes: six columns here give the "(6)" label and the six rows,
        // while the second frame has two columns with other names.
        giveSchema(*orders, columnsNamed({"c0", "c1", "c2", "c3", "c4", "c5"}));
        giveSchema(*customers, columnsNamed({"name", "city"}));
        makeWindow();
    }

    // Kept apart from the constructor so that a test can open a second window on another document.
    // The inspector is a child of the window, so the raw pointer is good only until the window is
    // replaced.
    void makeWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(320, 700);
        inspector = new Inspector(*document, window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(inspector);
        window->show();
        window->activateWindow();
        // The window must be active before a test goes on, because press() sends keys to the
        // window and Qt hands them to the widget with the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void selectTab(DataFrame& frame) { tabBarManager(*document)->openTab(DocumentTabBarItem::frame(frame), false); }
    InspectorBody& body() const { return *inspector->body(); }
    // Looked up on each call, because the body builds a new section when the frame or the tab
    // changes. A reference kept across such a change would point to the old section.
    ColumnInfoSection& composition() const
    {
        ColumnInfoSection* section = body().columnInfoSection();
        EXPECT_TRUE(section) << "the Frame composition tab shows";
        return *section;
    }
    ColumnInfoSectionList& list() const { return *composition().list(); }
    std::vector<std::string> listed() const { return list().columnModel().names(); }
    const std::vector<AnyTransform>& steps(const DataFrame& frame) const { return frame.flowDataFrame()->transforms(); }
    UndoManager& undo() const { return document->undoManager(); }
    // Goes through the window and not a chosen widget, so shortcuts and focus act as they do for a
    // user. The test has to put the focus in the right place first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window->windowHandle(), key, modifiers); }
    void saveScreenshot(const char* name)
    {
        // The wait runs in every build, also in those that save no image.
        processEventsFor(30);
#ifdef VORN_SCREENSHOTS
        window->grab().save(QStringLiteral(VORN_SCREENSHOTS "/%1.png").arg(QString::fromLatin1(name)));
#else
        (void)name;
#endif
    }

    // Members are destroyed from the last to the first: the window goes before the document it
    // shows, and the environment outlives both.
    test::RecordingEnvironment environment;
    int beeps = 0;
    std::unique_ptr<Document> document;
    DataFramePtr orders;
    DataFramePtr customers;
    std::unique_ptr<QWidget> window;
    Inspector* inspector = nullptr;
};

TEST_F(InspectorTest, ShowsNoSelectionThenTheSelectedFramesTabAndMultipleSelection)
{
    EXPECT_EQ(body().placeholderText(), QStringLiteral("No Selection")) << "a new window with nothing selected";
    EXPECT_TRUE(inspector->picker()->isShownSelected(0)) << "Frame composition first";
    selectTab(*orders);
    EXPECT_EQ(composition().countLabel()->text(), QStringLiteral("(6)"));
    EXPECT_EQ(listed().size(), 6u);
    // Six rows of 33 pixels make 198.
    EXPECT_EQ(list().height(), 6 * 33) << "exactly as tall as its rows";

    // Posted directly, with two frame ids, because opening a tab can only select one frame.
    NotificationCenter::shared().post(NotificationNames::selectedFramesChanged(), document.get(),
        {{NotificationKeys::selectedFrameIds(),
            QStringList{QString::fromStdString(orders->id().toString()), QString::fromStdString(customers->id().toString())}}});
    EXPECT_EQ(body().placeholderText(), QStringLiteral("Multiple Selection"));
    // The body has no frame here, so the tab change writes the placeholder again, from the
    // selection and not from the tab.
    inspector->picker()->button(2)->click();
    EXPECT_EQ(body().placeholderText(), QStringLiteral("Multiple Selection")) << "under any tab";
    NotificationCenter::shared().post(NotificationNames::selectedFramesChanged(), document.get(),
        {{NotificationKeys::selectedFrameIds(), QStringList{}}});
    EXPECT_EQ(body().placeholderText(), QStringLiteral("No Selection"));
}

TEST_F(InspectorTest, TheChosenTabIsSavedWithTheProjectAndShownOnReopen)
{
    selectTab(*orders);
    inspector->picker()->button(2)->click();
    EXPECT_EQ(document->layoutManager()->inspectorSection(), InspectorSectionType::settings);
    EXPECT_TRUE(body().frameSettingsSection());
    EXPECT_TRUE(inspector->picker()->isShownSelected(2));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.vornproj"));
    // The write is asserted, since the rest of the test reads this file.
    ASSERT_TRUE(document->writeToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json stored = Json::parse(file.readAll().toStdString());
    // The tab is stored by name and not by its number in the picker.
    EXPECT_EQ(stored["layoutManager"]["inspectorPanelSection"], "settings");

    // The window goes first, because its widgets refer to the document that is replaced below.
    window.reset();
    DocumentFeatures features;
    features.managers = {DocumentTabBarAdapter::managerType()};
    document = std::make_unique<Document>(environment.services(), features);
    document->readURL(path, fileTypes::vornProject);
    // The inspector is built after the read, so it has to pick up the stored tab and frame in its
    // constructors, without any change signal.
    makeWindow();
    EXPECT_TRUE(inspector->picker()->isShownSelected(2)) << "the reopened project shows Settings";
    EXPECT_TRUE(body().frameSettingsSection()) << "for the frame of its selected tab";
}

TEST_F(InspectorTest, EachFrameKeepsItsPendingSortAndFilterWhileTheUserMovesBetweenFrames)
{
    selectTab(*orders);
    QMenu* sorts = composition().sortButton()->filterMenu();
    ASSERT_EQ(sorts->actions().size(), 3);
    // The menu has three entries: the first is the default order and the third sorts from c5 down
    // to c0.
    sorts->actions()[2]->trigger();
    EXPECT_EQ(listed(), (std::vector<std::string>{"c5", "c4", "c3", "c2", "c1", "c0"}));
    EXPECT_TRUE(composition().sortButton()->isTinted());
    selectTab(*customers);
    EXPECT_EQ(listed(), (std::vector<std::string>{"name", "city"})) << "another frame starts unsorted";
    EXPECT_FALSE(composition().applyBar()->isVisible());
    // The section was rebuilt twice by now, so the sort can only come back if it is kept per frame
    // outside the section.
    selectTab(*orders);
    EXPECT_EQ(listed().front(), "c5") << "the first frame's sort again";
    // Leaving the tab and returning builds a new section for the same frame.
    inspector->picker()->button(1)->click();
    inspector->picker()->button(0)->click();
    EXPECT_EQ(listed().front(), "c5") << "and after switching tabs";
    // The menu is fetched again because the one in sorts belonged to a section that has been
    // replaced.
    composition().sortButton()->filterMenu()->actions()[0]->trigger();
    EXPECT_FALSE(composition().sortButton()->isTinted()) << "Default Order is neutral";
    EXPECT_EQ(listed().front(), "c0");
}

TEST_F(InspectorTest, AFilterTokenNarrowsTheListMarksItAndApplyMakesOneKeepColumnsStep)
{
    selectTab(*orders);
    FilterField* filter = composition().filterField();
    // The Return sent further down through the window reaches this field only because it has the
    // focus.
    filter->textField()->setFocus();
    QTest::keyClicks(filter->textField(), QStringLiteral("c"));
    EXPECT_FALSE(composition().applyBar()->isVisible()) << "typed text is not a token yet";
    EXPECT_FALSE(list().displaySortActive());
    // The field now holds "c3", which fits one column, while "c" alone would fit all six.
    QTest::keyClicks(filter->textField(), QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(listed(), std::vector<std::string>{"c3"});
    EXPECT_EQ(composition().countLabel()->text(), QStringLiteral("(6)")) << "the count is the frame's";
    EXPECT_LT(QFontInfo(composition().countLabel()->font()).pixelSize(), QFontInfo(composition().font()).pixelSize())
        << "the count is drawn a size below the heading";
    EXPECT_TRUE(composition().applyBar()->isVisible());
    EXPECT_TRUE(list().displaySortActive());
    EXPECT_TRUE(list().isBorderMarching());
    // The phase is read twice, 150 ms apart; two equal values would mean a border that stands
    // still.
    const double phase = list().dashPhase();
    QTest::qWait(150);
    EXPECT_NE(list().dashPhase(), phase) << "the dashed border marches";
    saveScreenshot("inspector-filtered");

    composition().applyButton()->click();
    ASSERT_EQ(steps(*orders).size(), 1u);
    // as() gives null for a step of another type, so the assert also checks the kind of step.
    const auto* keep = steps(*orders)[0].as<KeepColumnsTransform>();
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->columns, std::vector<std::string>{"c3"});
    EXPECT_FALSE(composition().applyBar()->isVisible()) << "Apply ends the pending edit";
    // The filter must leave the per-frame state too, or the next section built for this frame
    // would show it again.
    EXPECT_TRUE(body().state().filterState(orders->id()).filters.empty());
    EXPECT_FALSE(list().isBorderMarching());
    // A single undo takes the whole Apply back.
    undo().undo();
    EXPECT_TRUE(steps(*orders).empty());
}

TEST_F(InspectorTest, ApplyWithNoColumnDisplayedBeepsAndAddsNothing)
{
    selectTab(*orders);
    // The filter is put into the state directly, without typing. None of the six columns passes
    // it, which gives the empty list this test is about.
    FilterState none;
    Filter token = Filter::chosen(FilterOption{QStringLiteral("Type"), {QStringLiteral("Integer")}}, QStringLiteral("Integer"));
    token.type = FilterType::Contains;
    none.filters.push_back(token);
    body().state().setFilterState(orders->id(), none);
    EXPECT_TRUE(composition().noResultsLabel()->isVisible());
    EXPECT_EQ(composition().noResultsLabel()->text(), QStringLiteral("No Filter Results"));
    EXPECT_EQ(composition().countLabel()->text(), QStringLiteral("(6)"));
    EXPECT_TRUE(composition().applyButton()->isVisible()) << "Revert and Apply stay";
    composition().applyButton()->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(steps(*orders).empty()) << "no step the engine would refuse";
    // The refusal comes before anything is recorded, so there is no empty undo entry either.
    EXPECT_EQ(undo().undoCount(), 0u);
    // Revert drops the pending filter, and all six columns are listed again.
    composition().revertButton()->click();
    EXPECT_FALSE(composition().noResultsLabel()->isVisible());
    EXPECT_EQ(listed().size(), 6u);
}

TEST_F(InspectorTest, RenameInPlaceRecordsOneStepAndARefusedNameComesBackAtOnce)
{
    selectTab(*orders);
    // Watches the model during all the edits below and aborts the test if its signals and its
    // contents disagree.
    QAbstractItemModelTester tester(&list().columnModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The open editor (a closed one may wait for its deletion).
    const auto openEditor = [&]() -> QLineEdit* {
        for (auto* editor : list().findChildren<QLineEdit*>(QStringLiteral("ColumnNameEditor")))
            if (editor->isVisible())
                return editor;
        return nullptr;
    };
    // Renames as a user does: a double click in the middle of the row, new text over the old, then
    // Return. Both the opening and the closing of the editor are waited for, at most two seconds
    // each.
    const auto editRow = [&](int row, const QString& text) {
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, list().visualRect(list().columnModel().index(row)).center());
        processEventsUntil([&] { return openEditor() != nullptr; }, 2000);
        QLineEdit* editor = openEditor();
        EXPECT_TRUE(editor && editor->isVisible()) << "the name is edited in place";
        if (!editor)
            return;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The rename is handled once the editor has closed.
        processEventsUntil([&] { return openEditor() == nullptr; }, 2000);
        processEventsFor(30);
    };

    // Types the name that is already there.
    editRow(1, QStringLiteral("c1"));
    EXPECT_TRUE(steps(*orders).empty());
    EXPECT_EQ(undo().undoCount(), 0u) << "an edit without a change records nothing";

    editRow(1, QStringLiteral("total"));
    ASSERT_EQ(steps(*orders).size(), 1u);
    const auto* rename = steps(*orders)[0].as<RenameColumnTransform>();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->oldName, "c1");
    EXPECT_EQ(rename->newName, "total");
    EXPECT_EQ(listed()[1], "total") << "the list's copy takes the name at once";
    EXPECT_EQ(undo().undoCount(), 1u);
    EXPECT_TRUE(list().hasFocus()) << "the list has the keyboard again";

    // The answer is laid ready before the edit, because the alert comes up while editRow() is
    // still running.
    environment.alerts.answer(QStringLiteral("OK"));
    // c2 is the name of another column, so the frame refuses it. The list must drop the typed
    // text, and neither the steps nor the undo count may move from 1.
    editRow(0, QStringLiteral("c2"));
    EXPECT_EQ(environment.alerts.presented().size(), 1u) << "the frame's alert";
    EXPECT_EQ(listed()[0], "c0") << "the refused name is put back at once";
    EXPECT_EQ(steps(*orders).size(), 1u);
    EXPECT_EQ(undo().undoCount(), 1u) << "a refused rename records nothing";

    list().selectRows({3});
    press(Qt::Key_Return);
    processEventsUntil([&] { return openEditor() != nullptr; }, 2000);
    QLineEdit* editor = openEditor();
    ASSERT_TRUE(editor) << "Return renames the selected row";
    // Escape closes the editor, so no edit is left open when the fixture is torn down.
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(InspectorTest, DeleteSelectsTheNextRowAndUndoGivesBackTheSelection)
{
    selectTab(*orders);
    // The Delete and Backspace presses below go to the window and need the list to hold the focus.
    list().setFocus();
    list().selectRows({2});
    press(Qt::Key_Delete);
    EXPECT_EQ(listed(), (std::vector<std::string>{"c0", "c1", "c3", "c4", "c5"}));
    // Row 2 held c2 and now holds c3: the number stays, the column changes.
    EXPECT_EQ(list().selectedRows(), std::vector<int>{2}) << "the row that moved up";
    ASSERT_EQ(steps(*orders).size(), 1u);
    EXPECT_EQ(steps(*orders)[0].as<DeleteColumnsTransform>()->columns, std::vector<std::string>{"c2"});
    // The frame computes its new schema.
    giveSchema(*orders, columnsNamed({"c0", "c1", "c3", "c4", "c5"}));
    // Backspace works like Delete and takes c3, the row selected by the first deletion.
    press(Qt::Key_Backspace);
    EXPECT_EQ(listed(), (std::vector<std::string>{"c0", "c1", "c4", "c5"})) << "pressing again deletes the next";
    giveSchema(*orders, columnsNamed({"c0", "c1", "c4", "c5"}));

    // Rows 1 and 3 of c0, c1, c4, c5 are c1 and c5, so c0 and c4 remain.
    list().selectRows({1, 3});
    list().deleteTargetColumns();
    EXPECT_TRUE(list().selectedRows().empty()) << "several rows: no selection";
    giveSchema(*orders, columnsNamed({"c0", "c4"}));
    undo().undo();
    // Undo removes the step, but the columns return only with this schema; the selection is
    // checked after it, when rows 1 and 3 exist again.
    giveSchema(*orders, columnsNamed({"c0", "c1", "c4", "c5"}));
    EXPECT_EQ(list().selectedRows(), (std::vector<int>{1, 3})) << "undo: the selection from before";
    EXPECT_EQ(list().columnModel().names(list().selectedRows()), (std::vector<std::string>{"c1", "c5"}));
    undo().redo();
    EXPECT_TRUE(list().selectedRows().empty()) << "redo: the selection after it";
    // One step each for c2 and c3, and a single one for c1 and c5 together.
    EXPECT_EQ(steps(*orders).size(), 3u);

    list().selectRows({3});
    giveSchema(*orders, columnsNamed({"c0", "c1", "c4", "c5"}));
    // Row 3 is the last of four, so no row moves up into its place.
    list().deleteTargetColumns();
    EXPECT_TRUE(list().selectedRows().empty()) << "the last row: nothing selected";
}

TEST_F(InspectorTest, CopyAndPasteNamesGoThroughTheClipboard)
{
    selectTab(*orders);
    list().selectRows({0, 2});
    list().perform(EditCommand::copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("c0\nc2"));
    list().selectRows({});
    // The clipboard is overwritten even with no target, so the earlier "c0\nc2" does not linger.
    list().copyTargetColumnNames();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString()) << "no target: an empty text";

    QGuiApplication::clipboard()->setText(QStringLiteral("first\nthird"));
    // The rows are given in reverse on purpose. The names still go by row order: "first" to c0 and
    // "third" to c2.
    list().selectRows({2, 0});
    EXPECT_TRUE(list().canPerform(EditCommand::paste));
    list().perform(EditCommand::paste);
    // The steps are waited for, as the paste need not be finished when perform() returns.
    ASSERT_TRUE(processEventsUntil([&] { return steps(*orders).size() == 2; }, 2000));
    EXPECT_EQ(steps(*orders)[0].as<RenameColumnTransform>()->newName, "first");
    EXPECT_EQ(steps(*orders)[1].as<RenameColumnTransform>()->oldName, "c2");
}

TEST_F(InspectorTest, TheContextMenuActsOnTheClickedOrSelectedColumns)
{
    selectTab(*orders);
    list().selectRows({1, 2});
    // The press of a context click (the menu itself is opened below).
    const QPoint onRow4 = list().visualRect(list().columnModel().index(4)).center();
    // The event is made by hand and sent to the viewport, so only the press is tested and no menu
    // pops up to block the test.
    QMouseEvent rightPress(QEvent::MouseButtonPress, onRow4, list().viewport()->mapToGlobal(onRow4), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &rightPress);
    EXPECT_EQ(list().selectedRows(), (std::vector<int>{1, 2})) << "a context click leaves the selection";
    // The caller owns the menu it gets, here and for the second one below.
    std::unique_ptr<QMenu> menu(list().makeContextMenu(4));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Go to Column"), QStringLiteral("-"), QStringLiteral("Cast to"),
                          QStringLiteral("Clean"), QStringLiteral("-"), QStringLiteral("Rename"), QStringLiteral("Copy"),
                          QStringLiteral("Paste"), QStringLiteral("-"), QStringLiteral("Group By..."), QStringLiteral("-"),
                          QStringLiteral("Delete")}));
    // The cast in the last return gives both returns the same type, which the deduced return type
    // of a lambda requires.
    const auto item = [&](const char* title) {
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(title))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    // The null test comes first, so an entry without a submenu fails the check and does not crash
    // it.
    EXPECT_TRUE(item("Cast to")->menu() && !item("Cast to")->menu()->actions().isEmpty());
    EXPECT_TRUE(item("Clean")->menu() && !item("Clean")->menu()->actions().isEmpty());
    EXPECT_FALSE(item("Group By...")->isEnabled()) << "the window has no group-by sheet yet";
    EXPECT_EQ(list().targetColumnNames(4), std::vector<std::string>{"c4"}) << "an unselected clicked row alone";
    EXPECT_EQ(list().targetColumnNames(2), (std::vector<std::string>{"c1", "c2"})) << "a selected one: the selection";

    std::vector<Notification> goTo;
    // Declared after goTo and so destroyed before it: the observer's context ends before the
    // vector its callback writes to.
    QObject context;
    NotificationCenter::shared().addObserver(NotificationNames::goToColumn(), &context,
        [&](const Notification& notification) { goTo.push_back(notification); });
    item("Go to Column")->trigger();
    ASSERT_EQ(goTo.size(), 1u);
    EXPECT_EQ(goTo[0].userInfo.value(QStringLiteral("column")).toString(), QStringLiteral("c4"));
    EXPECT_EQ(goTo[0].userInfo.value(NotificationKeys::frameId()).toString(), QString::fromStdString(orders->id().toString()));

    // Group By is enabled only when the sheets manager can present its item, so a menu made after
    // this line has it enabled.
    document->sheetsManager()->setPresentableTypes({typeid(GroupByItem)});
    // With no clicked row the menu acts on the selection, c1 and c2.
    std::unique_ptr<QMenu> again(list().makeContextMenu(std::nullopt));
    for (QAction* action : again->actions())
        if (action->text() == QStringLiteral("Group By...")) {
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
        }
    const auto request = document->sheetsManager()->openRequest<GroupByItem>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->frameId, orders->id());
    EXPECT_EQ(request->columns, (std::vector<std::string>{"c1", "c2"})) << "the selected rows, not the clicked one";

    // The first menu still acts on the row it was made for: c4 goes, although c1 and c2 are
    // selected.
    item("Delete")->trigger();
    EXPECT_EQ(steps(*orders).back().as<DeleteColumnsTransform>()->columns, std::vector<std::string>{"c4"});
}

TEST_F(InspectorTest, DroppedRowsLandAboveTheIndicatorAsOneReorderStep)
{
    selectTab(*orders);
    list().selectRows({1, 5});
    // The 3 counts in the old order, above c3. Of the moved rows only c1 lies before that point,
    // so the two land at 3 - 1 = 2 and at 3, with c5 behind c1.
    ASSERT_TRUE(list().dropSelectedRows(3));
    EXPECT_EQ(listed(), (std::vector<std::string>{"c0", "c2", "c1", "c5", "c3", "c4"}));
    EXPECT_EQ(list().selectedRows(), (std::vector<int>{2, 3}));
    ASSERT_EQ(steps(*orders).size(), 1u);
    EXPECT_EQ(steps(*orders)[0].as<ReorderColumnsTransform>()->columns, listed());
    const std::vector<std::string> order = listed();
    const std::vector<std::string>& priority = frameRunner(*orders).columnsPriority();
    // Compared as sets: the test asks that the same columns are there, not that they come in this
    // order.
    EXPECT_EQ(std::set<std::string>(priority.begin(), priority.end()),
        std::set<std::string>(order.begin(), order.end()))
        << "the columns lead the next distribution work";

    // A drag of this list's rows reaches the model; one from another list of
    // the same frame (another window) is refused.
    std::unique_ptr<QMimeData> own(list().columnModel().mimeData({list().columnModel().index(0)}));
    ColumnListModel elsewhere;
    // The other model has the same frame id, so the refusal must rest on more than the frame.
    elsewhere.setFrameId(orders->id());
    elsewhere.setColumns(columnsNamed({"c0", "c1"}));
    std::unique_ptr<QMimeData> foreign(elsewhere.mimeData({elsewhere.index(0)}));
    // Two pixels below the upper edge of the first row, which puts the drop indicator above it.
    const QPoint top = list().visualRect(list().columnModel().index(0)).topLeft() + QPoint(5, 2);
    QDragEnterEvent refused(top, Qt::MoveAction, foreign.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    // Row 2 holds c1 after the first drop. The drag data was made from row 0, which is c0, yet c1
    // moves: the drop takes the selected rows.
    list().selectRows({2});
    QDragEnterEvent enter(top, Qt::MoveAction, own.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent accepted(top, Qt::MoveAction, own.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(listed().front(), "c1") << "the selected row, above the first";

    // A sorted display is not the frame's real order, so a drop position in it would have no clear
    // meaning. Both the direct call and the drag event have to be refused.
    composition().sortButton()->filterMenu()->actions()[1]->trigger();
    EXPECT_FALSE(list().dropSelectedRows(0)) << "no drop while the display is sorted";
    QDragEnterEvent whileSorted(top, Qt::MoveAction, own.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list().viewport(), &whileSorted);
    EXPECT_FALSE(whileSorted.isAccepted());
}

TEST_F(InspectorTest, ValueInformationShowsTheSelectedCellsWholeTextAndLength)
{
    selectTab(*orders);
    inspector->picker()->button(1)->click();
    // This pointer can be kept through the test, because frame and tab stay the same and a new
    // cell value does not rebuild the section.
    PreviewContentSection* preview = body().previewContentSection();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->statusLabel()->text(), QStringLiteral("Value is NULL"));
    EXPECT_TRUE(preview->statusLabel()->font().italic());
    EXPECT_EQ(preview->textArea()->height(), PreviewContentSection::minimumTextHeight);

    // An e followed by a combining accent is two code units but one visible character. The text
    // must come through unchanged while the length says 1.
    NotificationCenter::shared().post(NotificationNames::selectedCellChanged(), document.get(),
        {{NotificationKeys::cellValue(), QStringLiteral("e\u0301")}});
    EXPECT_EQ(preview->textArea()->toPlainText(), QStringLiteral("e\u0301"));
    EXPECT_EQ(preview->statusLabel()->text(), QStringLiteral("Length: 1 characters"));
    EXPECT_FALSE(preview->statusLabel()->font().italic());
    preview->textArea()->setFocus();
    QTest::keyClicks(preview->textArea(), QStringLiteral("typed"));
    EXPECT_EQ(preview->textArea()->toPlainText(), QStringLiteral("e\u0301")) << "typing changes nothing";

    QStringList lines;
    // With 200 lines, a line spacing of 2 pixels is already enough to pass the upper limit, so the
    // result does not depend on the font.
    for (int line = 0; line < 200; ++line)
        lines << QStringLiteral("line %1").arg(line);
    NotificationCenter::shared().post(NotificationNames::selectedCellChanged(), document.get(),
        {{NotificationKeys::cellValue(), lines.join(QLatin1Char('\n'))}});
    EXPECT_EQ(preview->textArea()->height(), PreviewContentSection::maximumTextHeight) << "it scrolls past 400";
    saveScreenshot("inspector-value");

    preview->disclosure()->click();
    EXPECT_FALSE(preview->textArea()->isVisible()) << "Content Preview closed";
    EXPECT_TRUE(preview->statusLabel()->isVisible());
    // An empty string sent as the cell value counts as a value of length 0; only the deselect
    // notification below brings back the missing value.
    NotificationCenter::shared().post(NotificationNames::selectedCellChanged(), document.get(),
        {{NotificationKeys::cellValue(), QString()}});
    EXPECT_EQ(preview->statusLabel()->text(), QStringLiteral("Length: 0 characters")) << "an empty value is not NULL";
    NotificationCenter::shared().post(NotificationNames::selectedCellDeselected(), document.get());
    EXPECT_EQ(preview->statusLabel()->text(), QStringLiteral("Value is NULL"));
}

TEST_F(InspectorTest, TheSlidersSnapAndChangeOnlyThatFramesStyle)
{
    selectTab(*orders);
    inspector->picker()->button(2)->click();
    FrameSettingsSection* settings = body().frameSettingsSection();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->fontPicker()->currentText(), monospacedFamilyName()) << "the family actually used";
    EXPECT_EQ(settings->fontPicker()->count(), 4);
    EXPECT_EQ(settings->fontSizeSlider()->value(), 2) << "12 points";
    EXPECT_EQ(settings->columnsWidthSlider()->value(), 2) << "100 points";
    EXPECT_EQ(settings->fontSizeSlider()->maximum(), 4);
    EXPECT_EQ(settings->columnsWidthSlider()->maximum(), 6);

    test::FrameChangeRecorder recorder(*document);
    std::vector<double> sizes;
    // The slider starts at 2, so setting 0 is a real change and all five positions write. The size
    // is 8 + 2 * position.
    for (int position = 0; position <= 4; ++position) {
        settings->fontSizeSlider()->setValue(position);
        sizes.push_back(orders->settings.fontSize);
    }
    EXPECT_EQ(sizes, (std::vector<double>{8, 10, 12, 14, 16})) << "every step passed is written";
    settings->columnsWidthSlider()->setValue(3);
    EXPECT_EQ(orders->settings.columnsWidth, 125);
    settings->fontPicker()->setCurrentIndex(2);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex(), so the test
    // emits it itself.
    emit settings->fontPicker()->activated(2);
    EXPECT_EQ(orders->settings.font, FontType::calibri) << "stored even where the family is missing";
    for (const auto& announcement : recorder.naming(FrameChange::settings))
        EXPECT_EQ(announcement.frameId, orders->id()) << "another frame's table is not affected";
    // Five font sizes, one column width and one font make seven.
    EXPECT_EQ(recorder.naming(FrameChange::settings).size(), 7u);
    // The second frame still has the settings of a new one.
    EXPECT_EQ(customers->settings, DataFrameSettings());
    saveScreenshot("inspector-settings");
}

TEST_F(InspectorTest, AnOverrideAndItsRemovalBringBackTheSameDefaultContent)
{
    // Made with new because the pane takes it as a child and deletes it.
    auto* content = new QLabel(QStringLiteral("default"));
    DocumentInspectorViewController pane(content);
    pane.show();
    EXPECT_EQ(pane.defaultContentView(), content);
    EXPECT_TRUE(content->isVisible());
    // The content is still in the layout, so it must not be added a second time.
    pane.setOverrideViewController(nullptr);
    EXPECT_TRUE(content->isVisible()) << "clearing with no override changes nothing";

    // Lives on the stack, so the pane may hold it only for a while. The clear below has to take it
    // out of the pane again.
    QLabel chart(QStringLiteral("chart inspector"));
    pane.setOverrideViewController(&chart);
    EXPECT_EQ(pane.overrideViewController(), &chart);
    EXPECT_TRUE(chart.isVisible());
    EXPECT_FALSE(content->isVisible());
    pane.setOverrideViewController(nullptr);
    EXPECT_FALSE(pane.overrideViewController());
    EXPECT_FALSE(chart.parentWidget()) << "handed back to its owner";
    EXPECT_EQ(pane.defaultContentView(), content) << "the same view, not a new one";
    EXPECT_TRUE(content->isVisible());
}

TEST_F(InspectorTest, EveryTabNamesItsControlsAndBindsNoKeyTwice)
{
    selectTab(*orders);
    // A pending filter is set first, so the composition tab is checked with its filter controls in
    // use.
    body().state().setFilterState(orders->id(), FilterState{{Filter::typed(QStringLiteral("c"))}, QString()});
    for (int tab = 0; tab < 3; ++tab) {
        inspector->picker()->button(tab)->click();
        processEventsFor(10);
        EXPECT_EQ(test::controlsWithoutHumanNames({window.get()}), QStringList()) << "tab " << tab;
        EXPECT_EQ(test::shortcutsBoundTwice(window.get()), QStringList()) << "tab " << tab;
    }
    inspector->picker()->button(0)->click();
    // Opens the name editor, which exists only during an edit and would otherwise escape the
    // check.
    list().renameRow(0);
    EXPECT_EQ(test::controlsWithoutHumanNames({window.get()}), QStringList()) << "while a name is edited";
    saveScreenshot("inspector-composition");
}


// A column's name in its row: shown whole where the row has its real width,
// cut with an ellipsis a pixel short of it, and then (only then) its whole
// text is the row's tooltip. Read from what the row paints.
TEST(ColumnInfoListCell, ANameIsCutOnlyWithoutItsRoomAndThenItsToolTipSaysItWhole)
{
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    model.setData(index, QStringLiteral("Int64"), ColumnListModel::typeTextRole);
    QWidget host;
    ColumnInfoListCell cell;
    // Paints the row into a device that collects the drawn strings, so the test compares text and
    // needs no pixels.
    const auto paintedRow = [&](const QStyleOptionViewItem& option) {
        test::TextRecorder recorder;
        QPainter painter(&recorder);
        cell.paint(&painter, option, index);
        painter.end();
        return recorder.texts();
    };
    // Collects the failures, so one run reports each name that is cut or shown wrongly and does
    // not stop at the first.
    QStringList wrong;
    for (const QString& name : {QStringLiteral("customer_id"), QStringLiteral("order_date"), QStringLiteral("Revenue"),
             QStringLiteral("ship_country"), QStringLiteral("discount %"), QStringLiteral("unit_price_eur")}) {
        model.setData(index, name, Qt::DisplayRole);
        QStyleOptionViewItem option;
        option.initFrom(&host);
        option.font = host.font();
        // The metrics are made from the same font that measures the name below; with another font
        // the one-pixel limit would not hold.
        option.fontMetrics = QFontMetrics(option.font);
        const int needed = textWidth(option.font, name);
        // The row's width that leaves the name `room` pixels.
        const auto rowFor = [&](int room) {
            for (int width = 40; width < 1000; ++width) {
                option.rect = QRect(0, 0, width, ColumnInfoListCell::rowHeight);
                if (ColumnInfoListCell::nameRect(option, index).width() == room)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(rowFor(needed)) << name.toStdString();
        QPoint inName = ColumnInfoListCell::nameRect(option, index).center();
        // At exactly the needed width the whole name is painted and the tooltip stays empty.
        if (!paintedRow(option).contains(name) || !ColumnInfoListCell::toolTipAt(inName, option, index).isEmpty())
            wrong << name + QStringLiteral(" in its own width");
        // One pixel less is the smallest shortage, so this catches a limit that is off by one.
        ASSERT_TRUE(rowFor(needed - 1)) << name.toStdString();
        inName = ColumnInfoListCell::nameRect(option, index).center();
        const QStringList painted = paintedRow(option);
        // The name is expected as the first text the row draws. It has to end in the ellipsis
        // character, and the tooltip has to give the full name.
        if (painted.isEmpty() || !painted.front().endsWith(QChar(0x2026))
            || ColumnInfoListCell::toolTipAt(inName, option, index) != name)
            wrong << name + QStringLiteral(" a pixel short: ") + painted.join(QStringLiteral(", ")) + QStringLiteral(" / ")
                    + ColumnInfoListCell::toolTipAt(inName, option, index);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
}
} // namespace
} // namespace vorn
