// The code editors' road through the whole application on a virtual X
// display (xvfb-run, QT_QPA_PLATFORM=xcb): a generated CSV opens; Frame >
// Insert Column (Ctrl+I) opens the expression editor, where a column name is
// completed from the panel and the column applied with Ctrl+Shift+Return,
// then undone; the footer's SQL switch opens the frame's query editor, where
// a frame is completed into a pill, quick help is asked for from the context
// menu, a misspelt query gets its badge, and a query is run (Ctrl+Return),
// cleared and run again from the results bar, applied as the frame's source
// and undone.
//
// Input goes through the window system (keys and clicks as X delivers them);
// the screen under the window is saved at each stage to VORN_SCREENSHOTS
// (editor-road-*.png) for a person to look at.

#include "PipelineTestSupport.h"
#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornEditor/Views/AutocompletePanel.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/QuickHelpPopover.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

class EditorRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        csvPath = writeTestFile(home, QStringLiteral("sales.csv"), generatedCsv(200));
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        QObject::connect(&unexpectedAlerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString();
                alert->reject();
            }
        });
        unexpectedAlerts.start(200);
    }

    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    DataFrameView& frameView() const { return *window->findChild<DataFrameView*>(); }
    std::shared_ptr<DataFrame> currentFrame() const
    {
        return document ? std::dynamic_pointer_cast<DataFrame>(document->item(frameId)) : nullptr;
    }

    void screenshot(const char* stage)
    {
        if (!screenshotsWanted())
            return;
        drainEvents();
        saveScreenshot(*window, QStringLiteral("editor-road"), stage);
    }

    // Types `text` into the focused widget as key presses.
    void typeText(QWidget* target, const QString& text)
    {
        type(target, text);
        drainEvents();
    }

    QTemporaryDir home;
    QString csvPath;
    std::unique_ptr<ComposedApplication> application;
    QTimer unexpectedAlerts;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
    Uuid frameId;
};

TEST_F(EditorRoad, AComputedColumnAndAQueryWrittenRunAppliedAndUndone)
{
    application->launch({QUrl::fromLocalFile(csvPath)});
    ASSERT_TRUE(processEventsUntil([&] {
        window = visibleTopLevel<QMainWindow>();
        return window && window->findChild<DataFrameView*>() && window->findChild<TableGrid*>();
    }, timeoutMs));
    window->resize(1300, 860);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    document = application->appController().documents().front();
    std::shared_ptr<DataFrame> frame = document->frames().front();
    frameId = frame->id();
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape && !frame->state()->isLoadingPreview; }, timeoutMs));

    // --- A computed column: select a column, Ctrl+I, type with completion.
    TableGrid& grid = *window->findChild<TableGrid*>();
    TableGridHeaderView* header = grid.columnHeaderView();
    const QRectF firstColumn = grid.rectOfColumn(0);
    click(header, header->mapFrom(&grid, QPoint(int(firstColumn.center().x()), int(TableGrid::columnHeaderHeight / 2))));
    ASSERT_TRUE(processEventsUntil([&] { return grid.hasFocus() || grid.isAncestorOf(QApplication::focusWidget()); }, timeoutMs));
    press(&grid, Qt::Key_I, Qt::ControlModifier);
    DataFrameTable* table = window->findChild<DataFrameTable*>();
    ASSERT_TRUE(processEventsUntil([&] {
        return table->insertColumnEditor() && table->insertColumnEditor()->firstPillTextView()
            && table->insertColumnEditor()->firstPillTextView()->hasFocus();
    }, timeoutMs)) << "Ctrl+I opens the expression editor with the keyboard in it";
    editor::VornEditorView* expression = table->insertColumnEditor()->editor();
    typeText(expression->textView(), QStringLiteral("amou"));
    ASSERT_TRUE(processEventsUntil([&] { return expression->isCompletionPanelVisible(); }, timeoutMs));
    screenshot("1-expression-completion");
    press(expression->textView(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return expression->rawText() == u"\"amount\""; }, timeoutMs))
        << expression->rawText().toStdString();
    typeText(expression->textView(), QStringLiteral(" * 2"));
    ASSERT_TRUE(processEventsUntil([&] {
        return frame->state()->customColumnExpression == "\"amount\" * 2" && !frame->state()->customColumnResults.empty();
    }, timeoutMs));
    screenshot("2-expression-preview");
    press(expression->textView(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->flowDataFrame()->transforms().size() == 1; }, timeoutMs));
    const auto* step = frame->flowDataFrame()->transforms()[0].as<CustomColumnTransform>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->expression, "\"amount\" * 2") << "the completed name, quoted";
    ASSERT_TRUE(processEventsUntil([&] { return grid.numberOfColumns() == 6 && !frame->state()->isLoadingPreview; }, timeoutMs));
    screenshot("3-column-applied");
    click(grid.contentView(), grid.contentView()->mapFrom(&grid, grid.frameOfCell(0, 0).center().toPoint()));
    press(&grid, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->flowDataFrame()->transforms().empty(); }, timeoutMs))
        << "Ctrl+Z takes the column back";

    // --- The query editor: the footer's switch opens it.
    DataFrameView& view = frameView();
    click(view.footer()->editorSwitch()->button());
    DataFrameEditorBody* body = view.editorArea()->editorBody();
    ASSERT_TRUE(processEventsUntil([&] { return body->isVisible() && body->textView()->hasFocus(); }, timeoutMs))
        << "the switch opens the editor with the keyboard in it";
    editor::VornEditorView* query = body->editor();
    typeText(query->textView(), QStringLiteral("SELECT id, upper(name) AS loud FROM sal"));
    ASSERT_TRUE(processEventsUntil([&] { return query->isCompletionPanelVisible(); }, timeoutMs));
    screenshot("4-query-frame-completion");
    press(query->textView(), Qt::Key_Return);
    const QString reference = QStringLiteral("frame_reference('%1')").arg(QString::fromStdString(frameId.toString()));
    ASSERT_TRUE(processEventsUntil([&] { return query->rawText().endsWith(reference); }, timeoutMs))
        << query->rawText().toStdString();
    EXPECT_TRUE(query->textView()->toPlainText().contains(QChar(0xFFFC))) << "the frame is one pill";
    typeText(query->textView(), QStringLiteral(" WHERE id <= 10"));
    press(query->textView(), Qt::Key_Escape); // closes any completion left open
    screenshot("5-query-with-pill");

    // Quick help on "upper", from the context menu.
    const QString storage = query->textView()->toPlainText();
    QTextCursor onUpper(query->textView()->document());
    onUpper.setPosition(int(storage.indexOf(QStringLiteral("upper")) + 2));
    const QPoint upperPoint = query->textView()->cursorRect(onUpper).center();
    click(query->textView()->viewport(), upperPoint, Qt::RightButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    }, timeoutMs));
    QAction* help = nullptr;
    for (QAction* action : menu->actions())
        if (menuText(action) == QStringLiteral("Show Quick Help"))
            help = action;
    ASSERT_TRUE(help) << "the menu offers quick help on a function";
    screenshot("6-context-menu");
    menu->setActiveAction(help);
    press(menu, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        return query->textView()->quickHelpPopover() && query->textView()->quickHelpPopover()->isVisible();
    }, timeoutMs));
    screenshot("7-quick-help");
    press(query->textView(), Qt::Key_Escape);

    // Run (Ctrl+Return): the results bar shows the result's size.
    press(query->textView(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] {
        return frame->state()->previewType == PreviewType::Query && !frame->state()->isLoadingPreview;
    }, timeoutMs));
    PreviewResultsBar* bar = view.footer()->resultsBar();
    ASSERT_TRUE(processEventsUntil([&] { return bar->isVisible(); }, timeoutMs));
    EXPECT_EQ(bar->title()->text(), QStringLiteral("Query results: 10 rows, 2 columns"));
    screenshot("8-query-results");

    // Clear from the bar: the frame's own rows again; run again.
    click(bar->clearButton());
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::DataFrame; }, timeoutMs));
    EXPECT_EQ(frame->state()->schema->columns.size(), 5u);
    click(view.editorArea()->editorFooter()->runButton());
    ASSERT_TRUE(processEventsUntil([&] {
        return frame->state()->previewType == PreviewType::Query && !frame->state()->isLoadingPreview;
    }, timeoutMs));

    // Apply from the bar: the frame is now the query's.
    click(bar->applyButton());
    ASSERT_TRUE(processEventsUntil([&] { return currentFrame() && currentFrame() != frame; }, timeoutMs));
    const std::shared_ptr<DataFrame> applied = currentFrame();
    ASSERT_TRUE(applied->flowDataFrame()->source().as<UserProvidedQueryFlowSource>());
    ASSERT_TRUE(processEventsUntil([&] { return applied->state()->shape && !applied->state()->isLoadingPreview; }, timeoutMs));
    EXPECT_EQ(applied->state()->shape->nRows, 10u);
    screenshot("9-query-applied");

    // Undo brings the frame back.
    ASSERT_TRUE(processEventsUntil([&] { return window->findChild<TableGrid*>() != nullptr; }, timeoutMs));
    document->undoManager().undo();
    ASSERT_TRUE(processEventsUntil([&] { return currentFrame() == frame; }, timeoutMs));

    // A misspelt query gets its badge once typing pauses: the restored
    // frame's view opens its editor from the switch again.
    DataFrameView* restored = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        restored = nullptr;
        for (DataFrameView* candidate : window->findChildren<DataFrameView*>())
            if (candidate->isVisible() && &candidate->dataFrame() == frame.get())
                restored = candidate;
        return restored != nullptr;
    }, timeoutMs));
    if (!restored->editorArea() || !restored->editorArea()->editorBody()->isVisible())
        click(restored->footer()->editorSwitch()->button());
    editor::VornEditorView* again = restored->editorArea()->editorBody()->editor();
    // The editor slides open: a click before it stands lands where it is not yet.
    ASSERT_TRUE(processEventsUntil([&] { return again->textView()->isVisible() && !restored->splitView()->isSliding(); }, timeoutMs));
    click(again->textView()->viewport(), again->textView()->viewport()->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return again->textView()->hasFocus(); }, timeoutMs));
    EXPECT_TRUE(again->textView()->toPlainText().contains(QChar(0xFFFC))) << "the frame kept its query text";
    press(again->textView(), Qt::Key_A, Qt::ControlModifier);
    typeText(again->textView(), QStringLiteral("SELEC 1"));
    ASSERT_TRUE(processEventsUntil([&] { return !again->textView()->lineDiagnosticViews().empty(); }, timeoutMs));
    screenshot("10-diagnostic-badge");
}

} // namespace
} // namespace vorn
