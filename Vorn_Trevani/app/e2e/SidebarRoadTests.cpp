// The sidebar's road through the whole application, as a person walks it,
// on a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a
// project of three CSV frames; the toolbar's "Toggle Sidebar" hides and
// shows the sidebar; in the outline a frame is renamed in place (F2), a new
// folder is made from the add bar and named, a folder is made around a frame
// from its context menu, deleted (one question) and brought back with
// Ctrl+Z exactly where it was; a frame is dragged onto a folder and Edit ›
// Undo takes the move back; the warning indicator opens the advisory
// centre, whose row opens its sheet and the sheet's fix becomes one step of
// the frame; the dictionary section opens a frame's dictionary tab, whose
// frame and column descriptions are typed; the project is saved with Ctrl+S
// through its dialog, closed, opened again through File > Open, and the
// outline and the descriptions are as they were.
//
// Every gesture is an input event sent to the application's windows; the
// test reads the outline, the frames and the dictionary. At each stage the
// screen under the window is saved to VORN_SCREENSHOTS for a person to look
// at.

#include "PipelineTestSupport.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/DictionaryFramesModel.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Sidebar/ProjectOutlineModel.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/SidebarViews/SidebarView.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLineF>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int computeTimeoutMs = 120000;
constexpr int uiTimeoutMs = 60000;

class SidebarRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        // "n/a" in a text column: the engine warns of values that mean no value.
        QByteArray orders = "id,city,amount\n";
        for (int row = 1; row <= 200; ++row)
            orders += QByteArray::number(row) + (row % 10 == 0 ? ",n/a," : ",Oslo,") + QByteArray::number(row * 3) + "\n";
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), orders);
        customersPath = writeTestFile(home, QStringLiteral("customers.csv"), "id,name\n1,Ada\n2,Bo\n");
        productsPath = writeTestFile(home, QStringLiteral("products.csv"), "sku,price\n1,2.5\n2,3.5\n");
        projectPath = QDir(home.path()).filePath(QStringLiteral("shop.vornproj"));
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        // An alert the road expects is answered with its button; any other
        // fails the test with its text and is closed.
        QObject::connect(&alerts, &QTimer::timeout, [this] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!alert || !alert->isVisible())
                return;
            if (!expectedAlert.isEmpty() && alert->text() == expectedAlert) {
                screenshot("alert");
                for (QAbstractButton* button : alert->buttons())
                    if (button->text() == expectedAnswer) {
                        expectedAlert.clear();
                        button->click();
                        return;
                    }
            }
            ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString() << " "
                          << alert->informativeText().toStdString();
            alert->reject();
        });
        alerts.start(200);
    }

    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    // --- What the person sees.
    Document* document() const
    {
        const auto& documents = application->appController().documents();
        return documents.empty() ? nullptr : documents.front();
    }
    SidebarView* sidebar() const { return window ? window->findChild<SidebarView*>() : nullptr; }
    ProjectOutline& outline() const { return *sidebar()->navigator()->outline(); }
    ProjectOutlineView& outlineView() const { return *sidebar()->navigator()->outlineView(); }

    // The outline written as one line of names ("a F(b c) d").
    static QString describe(const std::vector<ProjectNavigationNodePtr>& level)
    {
        QStringList out;
        for (const ProjectNavigationNodePtr& each : level) {
            QString text = QString::fromStdString(each->item.base->name());
            if (each->isFolder())
                text += u'(' + describe(each->children()) + u')';
            out << text;
        }
        return out.join(u' ');
    }
    QString tree() const { return describe(outline().rootNodes()); }

    ProjectNavigationNode* row(const QString& name) const
    {
        for (ProjectNavigationNode* each : outline().displayedNodes())
            if (QString::fromStdString(each->item.base->name()) == name)
                return each;
        return nullptr;
    }
    QPoint rowPoint(const QString& name) const
    {
        const QModelIndex index = outline().model()->indexOf(row(name));
        outlineView().scrollTo(index);
        return outlineView().visualRect(index).center();
    }
    std::shared_ptr<DataFrame> frameNamed(const std::string& name) const
    {
        for (const auto& frame : document()->frames())
            if (frame->name() == name)
                return frame;
        return nullptr;
    }

    // Clicks a row of the outline; it is then the only selected one.
    void clickRow(const QString& name)
    {
        ASSERT_TRUE(row(name)) << name.toStdString() << " in " << tree().toStdString();
        click(outlineView().viewport(), rowPoint(name));
        ASSERT_TRUE(processEventsUntil(
            [&] { return outline().selectedNodes().size() == 1 && outline().selectedNodes().front() == row(name); },
            uiTimeoutMs))
            << "the click selected " << name.toStdString();
    }

    // The name editor open on the current row, focused.
    QLineEdit* nameEditor() const
    {
        QLineEdit* editor = nullptr;
        processEventsUntil(
            [&] {
                editor = outlineView().viewport()->findChild<QLineEdit*>();
                return editor && editor->isVisible() && editor->hasFocus();
            },
            uiTimeoutMs);
        return editor;
    }

    // Types a new name over the whole of the open editor, then Return.
    void typeName(const QString& name, const char* stage)
    {
        QLineEdit* editor = nameEditor();
        ASSERT_TRUE(editor) << "no name editor opened";
        press(editor, Qt::Key_A, Qt::ControlModifier);
        type(editor, name);
        screenshot(stage);
        press(editor, Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return row(name) != nullptr; }, uiTimeoutMs)) << name.toStdString();
    }

    QToolButton* toolbarButton(const QString& title) const
    {
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->isVisible() && (button->toolTip() == title || button->accessibleName() == title))
                return button;
        return nullptr;
    }

    // A file dialog that shows during `gesture` gets `path` typed and Return.
    void answerFileDialog(const QString& path, const std::function<void()>& gesture, const char* stage)
    {
        bool typed = false;
        const QDeadlineTimer deadline(uiTimeoutMs);
        QTimer answer;
        answer.setInterval(100);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (deadline.hasExpired()) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            if (!typed) {
                typed = true;
                name->setFocus();
                press(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, path);
                screenshot(stage);
            }
            press(name, Qt::Key_Return);
        });
        answer.start();
        gesture();
        ASSERT_TRUE(processEventsUntil([&] { return typed && !QApplication::activeModalWidget(); }, uiTimeoutMs))
            << "the file dialog did not show or did not take " << path.toStdString();
    }

    // The visible top-level widgets by class (a failure's context).
    static QString shownWindows()
    {
        QStringList shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shown.append(QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->windowTitle());
        return shown.join(QStringLiteral(", "));
    }

    // The document window, shown, sized and active.
    void takeWindow()
    {
        ASSERT_TRUE(processEventsUntil(
            [&] {
                window = visibleTopLevel<QMainWindow>();
                return window && sidebar();
            },
            uiTimeoutMs))
            << "no document window; " << application->appController().documents().size() << " documents, shown: "
            << shownWindows().toStdString();
        window->resize(1400, 860);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    }

    // The dictionary section, and a click on the frame's row: its tab.
    DictionaryPageView* openDictionaryOf(const QString& frameName)
    {
        click(sidebar()->sectionButton(SidebarSectionType::dictionary));
        DictionaryNavigatorView* list = sidebar()->dictionaryNavigator();
        if (!processEventsUntil([&] { return list->isVisible(); }, uiTimeoutMs))
            return nullptr;
        for (int each = 0; each < list->framesModel()->rowCount(); ++each) {
            const QModelIndex index = list->framesModel()->index(each, 0);
            if (index.data().toString() != frameName)
                continue;
            click(list->viewport(), list->visualRect(index).center());
            DictionaryPageView* page = nullptr;
            processEventsUntil(
                [&] {
                    for (DictionaryPageView* shown : window->findChildren<DictionaryPageView*>())
                        if (shown->isVisible())
                            page = shown;
                    return page != nullptr;
                },
                uiTimeoutMs);
            return page;
        }
        ADD_FAILURE() << "no dictionary row " << frameName.toStdString();
        return nullptr;
    }

    void screenshot(const char* stage)
    {
        const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        drainEvents();
        QWidget* shown = window ? static_cast<QWidget*>(window.data()) : QApplication::activeWindow();
        if (QWidget* modal = QApplication::activeModalWidget())
            shown = modal->window()->parentWidget() ? modal->window()->parentWidget()->window() : modal;
        if (!shown)
            return;
        QDir().mkpath(folder);
        const QRect area = shown->frameGeometry();
        const QPixmap picture = shown->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString path = folder + QStringLiteral("/sidebar-road-%1.png").arg(QString::fromUtf8(stage));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    QTemporaryDir home;
    QString ordersPath, customersPath, productsPath, projectPath;
    std::unique_ptr<ComposedApplication> application;
    QTimer alerts;
    QString expectedAlert, expectedAnswer;
    QPointer<QMainWindow> window;
};

TEST_F(SidebarRoad, OutlineAdvisoryFixAndDictionaryKeptAcrossSaveAndReopen)
{
    // --- A project of three frames.
    application->launch({});
    bool opened = false;
    application->appController().openDocument(ordersPath, true,
        [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
    ASSERT_TRUE(processEventsUntil([&] { return opened; }, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(takeWindow());
    addLocalFileSources(*document(), {customersPath, productsPath});
    ASSERT_TRUE(processEventsUntil([&] { return document()->frames().size() == 3; }, computeTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return row(QStringLiteral("Products")) && row(QStringLiteral("Customers")); },
        uiTimeoutMs))
        << tree().toStdString();

    // --- The toolbar's "Toggle Sidebar" hides the sidebar and shows it again.
    QToolButton* toggle = toolbarButton(QStringLiteral("Toggle Sidebar"));
    ASSERT_TRUE(toggle) << "no Toggle Sidebar button in the toolbar";
    CollapsiblePane* pane = document()->layoutManager()->sidebarPane();
    ASSERT_TRUE(pane);
    for (int each = 0; each < 2; ++each) {
        const bool collapsed = pane->isCollapsed();
        click(toggle);
        ASSERT_TRUE(processEventsUntil([&] { return pane->isCollapsed() != collapsed; }, uiTimeoutMs));
        processEventsFor(400); // the pane's animation ends
        screenshot(collapsed ? "0-sidebar-shown" : "0-sidebar-hidden");
    }
    if (pane->isCollapsed()) {
        click(toggle);
        ASSERT_TRUE(processEventsUntil([&] { return !pane->isCollapsed(); }, uiTimeoutMs));
        processEventsFor(400);
    }
    EXPECT_TRUE(sidebar()->isVisible() && sidebar()->width() > 100);
    EXPECT_EQ(sidebar()->currentSection(), sidebar()->navigator());
    screenshot("1-sidebar-shown");

    // --- Rename "Customers" in place: a click, F2, the name, Return.
    clickRow(QStringLiteral("Customers"));
    press(&outlineView(), Qt::Key_F2);
    ASSERT_NO_FATAL_FAILURE(typeName(QStringLiteral("Clients"), "2-renaming"));
    ASSERT_TRUE(frameNamed("Clients")) << "the frame itself is renamed";
    EXPECT_FALSE(frameNamed("Customers"));

    // --- A new folder from the add bar, named as it is made.
    // The button's menu runs its own loop inside the click: a timer picks
    // the entry once the menu shows.
    bool chosen = false;
    QTimer pick;
    pick.setInterval(100);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || chosen)
            return;
        chosen = true;
        screenshot("3-add-menu");
        EXPECT_TRUE(chooseWithKeys(menu, QStringLiteral("New Folder"), TitleMatch::exact));
    });
    pick.start();
    click(sidebar()->navigator()->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return chosen && !QApplication::activePopupWidget(); }, uiTimeoutMs))
        << "the add bar's menu did not open";
    pick.stop();
    ASSERT_NO_FATAL_FAILURE(typeName(QStringLiteral("Reports"), "4-naming-folder"));
    EXPECT_TRUE(row(QStringLiteral("Reports"))->isFolder());

    // --- A folder around "Products" from its context menu, then named.
    clickRow(QStringLiteral("Products"));
    click(outlineView().viewport(), rowPoint(QStringLiteral("Products")), Qt::RightButton);
    QMenu* context = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(context) << "no context menu on a frame";
    screenshot("5-context-menu");
    ASSERT_TRUE(chooseWithKeys(context, QStringLiteral("New Folder with Selection"), TitleMatch::prefix));
    ASSERT_NO_FATAL_FAILURE(typeName(QStringLiteral("Catalogue"), "6-naming-folder-with-selection"));
    const QString arranged = tree();
    EXPECT_TRUE(arranged.contains(QStringLiteral("Catalogue(Products)"))) << arranged.toStdString();
    EXPECT_TRUE(arranged.contains(QStringLiteral("Reports()"))) << arranged.toStdString();
    screenshot("7-arranged");

    // --- Delete the folder: its frame moves out; Ctrl+Z puts the folder
    // back exactly, with the frame in it.
    clickRow(QStringLiteral("Catalogue"));
    press(&outlineView(), Qt::Key_Delete);
    ASSERT_TRUE(processEventsUntil([&] { return !row(QStringLiteral("Catalogue")); }, uiTimeoutMs)) << tree().toStdString();
    EXPECT_TRUE(row(QStringLiteral("Products"))) << "the folder's frame stays, at the top level";
    EXPECT_EQ(document()->frames().size(), 3u);
    screenshot("8-folder-deleted");
    QMenuBar* bar = window->menuBar();
    QAction* editMenu = nullptr;
    for (QAction* action : bar->actions())
        if (menuText(action) == QStringLiteral("Edit"))
            editMenu = action;
    ASSERT_TRUE(editMenu);
    click(bar, bar->actionGeometry(editMenu).center());
    QMenu* edit = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(edit) << "the Edit menu did not open";
    QAction* undo = edit->actions().value(0);
    ASSERT_TRUE(undo);
    EXPECT_EQ(menuText(undo), QStringLiteral("Undo Delete"));
    screenshot("9-edit-menu");
    ASSERT_TRUE(chooseWithKeys(edit, undo->text()));
    ASSERT_TRUE(processEventsUntil([&] { return tree() == arranged; }, uiTimeoutMs))
        << tree().toStdString() << " instead of " << arranged.toStdString();
    screenshot("9-delete-undone");

    // --- Drag "Clients" onto the folder "Reports": the press, moves past
    // the drag distance, the release over the folder's row. The drag runs
    // its own loop from the first move on: a timer moves the pointer there
    // in steps and lets go. Edit › Undo puts the frame back at the top level.
    {
        QWidget* viewport = outlineView().viewport();
        const QPoint from = rowPoint(QStringLiteral("Clients"));
        const QPoint to = rowPoint(QStringLiteral("Reports"));
        int step = 0;
        bool released = false;
        QTimer hand;
        hand.setInterval(60);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            constexpr int steps = 8;
            if (++step <= steps) {
                QTest::mouseMove(windowOf(viewport), inWindow(viewport, from + (to - from) * step / steps));
                if (step == steps)
                    screenshot("9a-dragging");
                return;
            }
            if (!released) {
                released = true;
                QTest::mouseRelease(windowOf(viewport), Qt::LeftButton, {}, inWindow(viewport, to));
            }
        });
        QTest::mousePress(windowOf(viewport), Qt::LeftButton, {}, inWindow(viewport, from));
        hand.start();
        for (int each = 1; each <= 3 && !released; ++each)
            QTest::mouseMove(windowOf(viewport), inWindow(viewport, from + QPoint(0, 4 * each)));
        ASSERT_TRUE(processEventsUntil([&] { return released; }, uiTimeoutMs)) << "the drag did not end";
        hand.stop();
    }
    ASSERT_TRUE(processEventsUntil([&] { return tree().contains(QStringLiteral("Reports(Clients)")); }, uiTimeoutMs))
        << tree().toStdString();
    EXPECT_EQ(document()->frames().size(), 3u) << "a move, not a copy";
    screenshot("9b-dropped-into-folder");
    click(bar, bar->actionGeometry(editMenu).center());
    edit = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(edit) << "the Edit menu did not open";
    undo = edit->actions().value(0);
    ASSERT_TRUE(undo && undo->isEnabled());
    EXPECT_TRUE(menuText(undo).startsWith(QStringLiteral("Undo "))) << undo->text().toStdString();
    screenshot("9c-edit-menu-after-drop");
    ASSERT_TRUE(chooseWithKeys(edit, undo->text()));
    ASSERT_TRUE(processEventsUntil([&] { return tree() == arranged; }, uiTimeoutMs))
        << tree().toStdString() << " instead of " << arranged.toStdString() << " after undoing the drop";

    // --- The warning indicator opens the advisory centre.
    const std::shared_ptr<DataFrame> orders = frameNamed("Orders");
    ASSERT_TRUE(orders);
    AdvisoryIndicator* warnings = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (AdvisoryIndicator* each : window->findChildren<AdvisoryIndicator*>())
                if (each->category() == AdvisoryCategory::warning && each->isVisible() && each->count() > 0)
                    warnings = each;
            return warnings != nullptr;
        },
        computeTimeoutMs))
        << "no warning indicator showed";
    click(warnings->button());
    AdvisoryCenterView* centre = sidebar()->advisoryCenter();
    ASSERT_TRUE(processEventsUntil([&] { return centre->isVisible(); }, uiTimeoutMs));
    EXPECT_EQ(document()->layoutManager()->sidebarSection(), SidebarSectionType::advisory);

    // The warning's row (the tree shows every level open).
    QTreeView* list = centre->list();
    QModelIndex warning;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
                for (int each = 0; each < list->model()->rowCount(parent); ++each) {
                    const QModelIndex index = list->model()->index(each, 0, parent);
                    const QVariant category = index.data(AdvisoryListModel::CategoryRole);
                    if (category.isValid() && category.toInt() == int(AdvisoryCategory::warning)
                        && list->model()->rowCount(index) == 0)
                        return index;
                    if (const QModelIndex inside = find(index); inside.isValid())
                        return inside;
                }
                return {};
            };
            warning = find({});
            return warning.isValid();
        },
        uiTimeoutMs));
    for (QModelIndex parent = warning.parent(); parent.isValid(); parent = parent.parent())
        EXPECT_TRUE(list->isExpanded(parent)) << "the tree opens every group";
    list->scrollTo(warning);
    screenshot("10-advisory-centre");

    // A word typed into the filter with the warning selected: the rows it
    // drops go, the warning stays selected and its groups open; the word
    // deleted, every row comes back open and the selection stays.
    click(list->viewport(), list->visualRect(warning).center());
    const QPersistentModelIndex selected(warning);
    ASSERT_TRUE(processEventsUntil([&] { return list->selectionModel()->isSelected(selected); }, uiTimeoutMs));
    std::function<int(const QModelIndex&)> rowsUnder = [&](const QModelIndex& parent) {
        int rows = list->model()->rowCount(parent);
        for (int each = 0; each < list->model()->rowCount(parent); ++each)
            rows += rowsUnder(list->model()->index(each, 0, parent));
        return rows;
    };
    const int allRows = rowsUnder({});
    const auto keptSelectedAndOpen = [&](const char* when) {
        ASSERT_TRUE(selected.isValid()) << when;
        EXPECT_TRUE(list->selectionModel()->isSelected(selected)) << when;
        EXPECT_EQ(list->currentIndex(), QModelIndex(selected)) << when;
        for (QModelIndex parent = selected.parent(); parent.isValid(); parent = parent.parent())
            EXPECT_TRUE(list->isExpanded(parent)) << when;
        EXPECT_TRUE(list->visualRect(selected).isValid()) << when;
    };
    click(centre->filterField());
    type(centre->filterField(), QStringLiteral("city"));
    ASSERT_TRUE(processEventsUntil([&] { return rowsUnder({}) < allRows; }, uiTimeoutMs))
        << "the word drops no row of " << allRows;
    keptSelectedAndOpen("filtered");
    screenshot("10a-advisory-filtered");
    press(centre->filterField(), Qt::Key_A, Qt::ControlModifier);
    press(centre->filterField(), Qt::Key_Backspace);
    ASSERT_TRUE(processEventsUntil([&] { return rowsUnder({}) == allRows; }, uiTimeoutMs));
    keptSelectedAndOpen("the word deleted");
    std::function<void(const QModelIndex&)> expectOpen = [&](const QModelIndex& parent) {
        for (int each = 0; each < list->model()->rowCount(parent); ++each) {
            const QModelIndex index = list->model()->index(each, 0, parent);
            if (list->model()->rowCount(index) > 0) {
                EXPECT_TRUE(list->isExpanded(index)) << index.data().toString().toStdString() << " came back closed";
                expectOpen(index);
            }
        }
    };
    expectOpen({});
    screenshot("10b-advisory-filter-cleared");
    warning = selected;

    // Its sheet: a double-click; the fix is the default button (Return).
    const size_t stepsBefore = orders->flowDataFrame()->transforms().size();
    doubleClick(list->viewport(), list->visualRect(warning).center());
    QDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())) && sheet->isVisible(); },
        uiTimeoutMs))
        << "no advisory sheet opened";
    QPushButton* fix = nullptr;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        if (button->isDefault())
            fix = button;
    ASSERT_TRUE(fix) << "the sheet has its fix as the default button";
    screenshot("11-advisory-sheet");
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return orders->flowDataFrame()->transforms().size() == stepsBefore + 1; },
        uiTimeoutMs))
        << "the fix is one step of the frame";
    EXPECT_EQ(orders->flowDataFrame()->transforms().back().transformType(), TransformType::nullify);
    ASSERT_TRUE(processEventsUntil([] { return !QApplication::activeModalWidget(); }, uiTimeoutMs));
    // Without a window manager nobody gives the window the keyboard back
    // when the sheet goes.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    processEventsUntil([&] { return !orders->state()->isLoadingPreview; }, computeTimeoutMs);
    screenshot("12-advisory-fixed");

    // --- The dictionary of "Orders": the frame's description, a column's.
    DictionaryPageView* page = openDictionaryOf(QStringLiteral("Orders"));
    ASSERT_TRUE(page) << "no dictionary tab opened";
    screenshot("13-dictionary-tab");
    click(page->descriptionEditor()->viewport());
    ASSERT_TRUE(processEventsUntil([&] { return page->descriptionEditor()->hasFocus(); }, uiTimeoutMs));
    type(page->descriptionEditor(), QStringLiteral("Orders of the shop"));
    QTableView* columns = page->columnTable();
    auto* columnModel = qobject_cast<DictionaryColumnModel*>(columns->model());
    ASSERT_TRUE(columnModel);
    const QModelIndex city = columnModel->index(columnModel->rowOfColumn("city"), DictionaryColumnModel::DescriptionColumn);
    ASSERT_TRUE(city.isValid());
    doubleClick(columns->viewport(), columns->visualRect(city).center());
    QPointer<QPlainTextEdit> cell;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            cell = columns->viewport()->findChild<QPlainTextEdit*>(QStringLiteral("DescriptionEditor"));
            return cell && cell->isVisible() && cell->hasFocus();
        },
        uiTimeoutMs))
        << "the column's description did not open for typing";
    type(cell, QStringLiteral("Where it goes"));
    // The frame may compute again meanwhile (the fix's step): the edit stays open.
    ASSERT_TRUE(cell) << "the description being typed was closed";
    press(cell, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return city.data().toString() == QStringLiteral("Where it goes"); }, uiTimeoutMs));
    screenshot("14-dictionary-edited");

    // --- Save (Ctrl+S through its dialog), close, open again (File > Open).
    answerFileDialog(projectPath, [&] { press(columns, Qt::Key_S, Qt::ControlModifier); }, "15-save-dialog");
    ASSERT_TRUE(QFileInfo::exists(projectPath)) << "the project was written";
    ASSERT_TRUE(waitForDocumentTasks(*document(), computeTimeoutMs));
    ASSERT_TRUE(application->appController().closeDocument(*document()));
    ASSERT_TRUE(processEventsUntil([&] { return !document(); }, uiTimeoutMs));
    window.clear();
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));
    answerFileDialog(projectPath, [&] { press(welcome, Qt::Key_O, Qt::ControlModifier); }, "16-open-dialog");
    ASSERT_NO_FATAL_FAILURE(takeWindow());
    ASSERT_TRUE(processEventsUntil([&] { return document()->frames().size() == 3; }, computeTimeoutMs));

    // The outline as it was left, and the descriptions kept.
    click(sidebar()->sectionButton(SidebarSectionType::document));
    ASSERT_TRUE(processEventsUntil([&] { return tree() == arranged; }, uiTimeoutMs))
        << tree().toStdString() << " instead of " << arranged.toStdString();
    screenshot("17-reopened-outline");
    DictionaryPageView* reopened = openDictionaryOf(QStringLiteral("Orders"));
    ASSERT_TRUE(reopened) << "no dictionary tab after reopening";
    EXPECT_EQ(reopened->descriptionEditor()->toPlainText(), QStringLiteral("Orders of the shop"));
    auto* keptModel = qobject_cast<DictionaryColumnModel*>(reopened->columnTable()->model());
    ASSERT_TRUE(keptModel);
    // The columns are listed once the reopened frame has read its file.
    ASSERT_TRUE(processEventsUntil([&] { return keptModel->rowCount() == 3; }, computeTimeoutMs))
        << "the reopened frame's columns never showed in its dictionary";
    const QModelIndex keptCity = keptModel->index(keptModel->rowOfColumn("city"), DictionaryColumnModel::DescriptionColumn);
    EXPECT_EQ(keptCity.data().toString(), QStringLiteral("Where it goes"));
    screenshot("18-reopened-dictionary");

    // --- "Open in Canvas" from a frame's menu: the canvas comes forward and
    // brings that frame to the middle of its view, wherever the view was.
    click(sidebar()->sectionButton(SidebarSectionType::document));
    std::shared_ptr<DataFrame> clients = frameNamed("Clients");
    ASSERT_TRUE(clients);
    CanvasView* canvas = window->findChild<CanvasView*>();
    ASSERT_TRUE(canvas);
    const auto openInCanvas = [&](const QString& name) {
        clickRow(name);
        click(outlineView().viewport(), rowPoint(name), Qt::RightButton);
        QMenu* frameMenu = openedPopup(uiTimeoutMs);
        ASSERT_TRUE(frameMenu) << "no context menu on a frame";
        ASSERT_TRUE(chooseWithKeys(frameMenu, QStringLiteral("Open in Canvas"), TitleMatch::exact));
        ASSERT_TRUE(processEventsUntil([&] { return canvas->isVisible(); }, uiTimeoutMs)) << "the canvas did not come forward";
    };
    ASSERT_NO_FATAL_FAILURE(openInCanvas(QStringLiteral("Orders")));
    std::shared_ptr<DataFrame> shownFirst = frameNamed("Orders");
    ASSERT_TRUE(shownFirst);
    // Its frame brought into view, the scroll there over before the view moves.
    ASSERT_TRUE(processEventsUntil([&] {
        return !canvas->isAnimatingView() && QLineF(canvas->visibleCanvasRect().center(), shownFirst->rect().center()).length() < 4;
    }, uiTimeoutMs)) << "the first frame was not brought into view";
    const QPointF away = clients->rect().center() + QPointF(2500, 1800);
    canvas->centerOn(away);
    ASSERT_GT(QLineF(canvas->visibleCanvasRect().center(), clients->rect().center()).length(), 1000)
        << "the view did not move away";
    EXPECT_FALSE(canvas->visibleCanvasRect().intersects(clients->rect()));
    ASSERT_NO_FATAL_FAILURE(openInCanvas(QStringLiteral("Clients")));
    EXPECT_TRUE(processEventsUntil([&] {
        return !canvas->isAnimatingView()
            && QLineF(canvas->visibleCanvasRect().center(), clients->rect().center()).length() < 4;
    }, uiTimeoutMs)) << "the frame was not brought into the canvas's view";
    EXPECT_TRUE(canvas->visibleCanvasRect().intersects(clients->rect()));
    screenshot("19-open-in-canvas");
}

} // namespace
} // namespace vorn
