// The canvas through the whole application, as a person walks it, on a
// virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a project
// of ten CSV frames; View > Open in Canvas (Ctrl+B) leaves the frame's tab
// for the canvas; the zoom controls' Fit shows every frame, Ctrl+- steps the
// zoom out; a frame's card is dragged with the mouse; two frames are tiled
// to the left and right halves from their menus' Resize submenu; the
// background's menu offers New Source; the project is saved (Ctrl+S),
// closed and opened again: each frame's rectangle and stacking, the zoom and
// the centre come back.
//
// Every gesture is an input event sent to the application's windows; the
// test reads the document. At each stage the screen under the window is
// saved to VORN_SCREENSHOTS for a person to look at.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/ConnectionHandles.h"
#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasFooterHint.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"
#include "VornTrevani/Exploration/InitialChart.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/MergeFrames/JoinSheetModel.h"
#include "VornTrevani/MergeFrames/UnionSheetModel.h"
#include "VornTrevani/MergeFramesViews/JoinSheet.h"
#include "VornTrevani/MergeFramesViews/UnionSheet.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/LineMark.h>

#include <QLabel>
#include <QWebEngineView>

#include <ChartSpec/Themes/ChartThemes.h>

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int computeTimeoutMs = 120000;
constexpr int uiTimeoutMs = 60000;
constexpr int frameCount = 10;

struct Placed {
    QRectF rect;
    double zOrder = 0;
};

class CanvasRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        for (int i = 0; i < frameCount; ++i)
            paths << writeTestFile(home, QStringLiteral("table%1.csv").arg(i),
                QByteArray("id,city,amount\n1,Oslo,") + QByteArray::number(i) + "\n2,Rome,6\n3,Lima,9\n");
        projectPath = QDir(home.path()).filePath(QStringLiteral("canvas.vornproj"));
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        QObject::connect(&alerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString();
                alert->reject();
            }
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

    Document* document() const
    {
        const auto& documents = application->appController().documents();
        return documents.empty() ? nullptr : documents.front();
    }
    CanvasView* canvas() const { return window ? window->findChild<CanvasView*>() : nullptr; }
    // Zoom steps, Fit and reveals animate: what is measured after one waits
    // for its end.
    [[nodiscard]] bool canvasSettles() const
    {
        return processEventsUntil([&] { return !canvas()->isAnimatingView(); }, uiTimeoutMs);
    }
    void takeWindow()
    {
        ASSERT_TRUE(processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) && canvas(); }, uiTimeoutMs));
        window->resize(1400, 860);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    }
    // The application launched with the first table opened as a document.
    void openFirstTable()
    {
        application->launch({});
        bool opened = false;
        application->appController().openDocument(paths.first(), true,
            [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
        ASSERT_TRUE(processEventsUntil([&] { return opened; }, uiTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(takeWindow());
    }
    // The canvas in front: View › Open in Canvas (Ctrl+B) when a tab shows.
    void showCanvas()
    {
        DocumentTabBarManager* tabs = tabBarManager(*document());
        ASSERT_TRUE(tabs);
        if (tabs->selectedTab()) {
            press(window, Qt::Key_B, Qt::ControlModifier);
            ASSERT_TRUE(processEventsUntil([&] { return canvas()->isVisible() && !tabs->selectedTab(); }, uiTimeoutMs));
        }
    }
    std::map<Uuid, Placed> placements() const
    {
        std::map<Uuid, Placed> placed;
        for (const auto& frame : document()->frames())
            if (!frame->isHidden())
                placed[frame->id()] = {frame->rect(), frame->zOrder()};
        return placed;
    }
    QPoint onScreen(QPointF canvasPoint) const { return canvas()->mapFromScene(canvasPoint); }
    // A canvas point on screen where the frame's own card is the front one
    // (cards overlap); none when it is covered everywhere.
    std::optional<QPointF> uncoveredPointOf(const DataFrame& frame) const
    {
        const QRectF rect = frame.rect();
        const QRectF visible = canvas()->visibleCanvasRect();
        for (double y = rect.top() + 10; y < rect.bottom(); y += 20)
            for (double x = rect.left() + 10; x < rect.right(); x += 20)
                if (const CanvasElementItem* front = canvas()->elementAt(QPointF(x, y));
                    front && front->id() == frame.id() && visible.adjusted(20, 20, -20, -20).contains(QPointF(x, y)))
                    return QPointF(x, y);
        return std::nullopt;
    }

    // The frame's card pressed on its live header and carried so that its
    // top-left corner lands on `to` (canvas points); `during` runs before
    // the button is let go.
    void dragCardTo(const DataFrame& frame, QPointF to, const std::function<void()>& during)
    {
        const QRectF start = frame.rect();
        // Below the top border's resize zone (8 screen pixels), within the
        // live header (56 points).
        const double scale = canvas()->transform().m11();
        const QPointF grip(start.center().x(), start.top() + std::clamp(CanvasSurface::resizeGrip / scale + 8, 30.0, 50.0));
        const QPointF end = grip + (to - start.topLeft());
        QWindow* handle = windowOf(canvas());
        QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(canvas()->viewport(), onScreen(grip)));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(handle, inWindow(canvas()->viewport(), onScreen(grip + (end - grip) * step / 8)));
        drainEvents();
        during();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(canvas()->viewport(), onScreen(end)));
    }
    template <class Sheet>
    Sheet* shownSheet() const
    {
        Sheet* sheet = nullptr;
        processEventsUntil([&] { return (sheet = qobject_cast<Sheet*>(QApplication::activeModalWidget())) && sheet->isVisible(); },
            uiTimeoutMs);
        return sheet;
    }
    std::shared_ptr<DataFrame> frameNamedLike(const std::string& prefix) const
    {
        for (const auto& frame : document()->frames())
            if (!frame->isHidden() && frame->name().rfind(prefix, 0) == 0)
                return frame;
        return nullptr;
    }

    void answerFileDialog(const QString& path, const std::function<void()>& gesture, const char* stage)
    {
        bool typed = false;
        QTimer answer;
        answer.setInterval(100);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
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

    // The card's menu opened with a right-click at its middle; `entries`
    // chosen from it and its submenus with the keys.
    void chooseFromMenuAt(QPointF canvasPoint, const QStringList& entries, const char* stage)
    {
        click(canvas()->viewport(), onScreen(canvasPoint), Qt::RightButton);
        QMenu* menu = openedPopup(uiTimeoutMs);
        ASSERT_TRUE(menu) << "no context menu";
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (i + 1 == entries.size())
                screenshot(stage);
            ASSERT_TRUE(chooseWithKeys(menu, entries[i])) << entries[i].toStdString() << " missing or disabled";
            if (i + 1 < entries.size()) {
                QMenu* submenu = openedPopup(uiTimeoutMs, menu);
                ASSERT_TRUE(submenu) << entries[i].toStdString() << " opened no submenu";
                menu = submenu;
            }
        }
        drainEvents();
    }

    void screenshot(const char* stage)
    {
        if (!screenshotsWanted())
            return;
        drainEvents();
        QWidget* shown = window ? static_cast<QWidget*>(window.data()) : QApplication::activeWindow();
        if (shown)
            saveScreenshot(*shown, QStringLiteral("canvas-road"), stage);
    }

    QTemporaryDir home;
    QStringList paths;
    QString projectPath;
    std::unique_ptr<ComposedApplication> application;
    QTimer alerts;
    QPointer<QMainWindow> window;
};

TEST_F(CanvasRoad, TenFramesArrangedZoomedTiledSavedAndReopened)
{
    ASSERT_NO_FATAL_FAILURE(openFirstTable());
    addLocalFileSources(*document(), paths.mid(1));
    ASSERT_TRUE(processEventsUntil([&] { return document()->frames().size() == frameCount; }, computeTimeoutMs));
    // Files added together land side by side, none covering another.
    const auto added = document()->frames();
    for (size_t i = 0; i < added.size(); ++i)
        for (size_t j = i + 1; j < added.size(); ++j)
            EXPECT_FALSE(added[i]->rect().intersects(added[j]->rect())) << added[i]->name() << " covers " << added[j]->name();

    // --- View > Open in Canvas (Ctrl+B) from the frame's tab.
    DocumentTabBarManager* tabs = tabBarManager(*document());
    ASSERT_TRUE(tabs);
    if (!tabs->selectedTab())
        tabs->addTab(DocumentTabBarItem::frame(*document()->frames().front()));
    ASSERT_TRUE(processEventsUntil([&] { return !canvas()->isVisible(); }, uiTimeoutMs)) << "a tab shows";
    press(window, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->isVisible() && !tabs->selectedTab(); }, uiTimeoutMs))
        << "Open in Canvas did not show the canvas";
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->elements().size() == size_t(frameCount); }, uiTimeoutMs));
    const auto revealed = document()->selectionManager().selectedItemIds();
    EXPECT_EQ(revealed.size(), 1u) << "the tab's frame is revealed and selected";
    ASSERT_TRUE(canvasSettles());
    screenshot("0-open-in-canvas");

    // --- The zoom controls' Fit, then Ctrl+- one preset out.
    CanvasZoomController* zoom = zoomController(*document());
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(canvas()->zoomControls());
    click(canvas()->zoomControls()->fitButton());
    ASSERT_TRUE(canvasSettles());
    drainEvents();
    QRectF all;
    for (const auto& [id, placed] : placements())
        all = all.united(placed.rect);
    EXPECT_TRUE(canvas()->visibleCanvasRect().adjusted(-2, -2, 2, 2).contains(all)) << "Fit shows every frame";
    screenshot("1-fit");
    const int fitted = zoom->zoomLevel();
    press(canvas(), Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return zoom->zoomLevel() < fitted; }, uiTimeoutMs)) << "Ctrl+- did not zoom out";
    ASSERT_TRUE(canvasSettles());
    screenshot("2-zoomed-out");

    // --- The front card (the last added, at the far end of the row the new
    // frames make) dragged 300 points up and left with the mouse, by its
    // live header (the table below it takes presses of its own).
    const auto frames = document()->frames();
    std::shared_ptr<DataFrame> dragged = frames.front();
    for (const auto& frame : frames)
        if (!frame->isHidden() && frame->zOrder() > dragged->zOrder())
            dragged = frame;
    const QRectF before = dragged->rect();
    const QPointF grip(before.center().x(), before.top() + 45);
    const QPoint from = onScreen(grip);
    const QPoint to = onScreen(grip + QPointF(-300, -300));
    QWindow* handle = windowOf(canvas());
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(canvas()->viewport(), from));
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(handle, inWindow(canvas()->viewport(), from + (to - from) * step / 6));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(canvas()->viewport(), to));
    ASSERT_TRUE(processEventsUntil([&] { return dragged->rect() != before; }, uiTimeoutMs)) << "the drag moved nothing";
    // Within a screen pixel or two at this zoom.
    EXPECT_NEAR(dragged->rect().x() - before.x(), -300, 8);
    EXPECT_NEAR(dragged->rect().y() - before.y(), -300, 8);
    EXPECT_EQ(dragged->rect().size(), before.size());
    EXPECT_TRUE(document()->isEdited()) << "a finished drag is a change to save";
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close(); // a drop that met another frame asks to combine them
        windowOf(canvas())->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(windowOf(canvas()), uiTimeoutMs));
    }
    drainEvents();
    screenshot("3-dragged");

    // --- Two frames tiled from their menus' Resize submenu. Tiles fill what
    // is visible: when the canvas is out as far as it goes (new frames go to
    // free space, so the ten spread wide), the zoom's plus goes one step in
    // first, so that a step out afterwards has room around them.
    if (zoom->zoomLevel() == CanvasZoomController::minimumZoomLevel) {
        click(canvas()->zoomControls()->zoomInButton());
        ASSERT_TRUE(processEventsUntil([&] { return zoom->zoomLevel() > CanvasZoomController::minimumZoomLevel; }, uiTimeoutMs));
        ASSERT_TRUE(canvasSettles());
    }
    const int tiledAt = zoom->zoomLevel();
    canvas()->centerOn(dragged->rect().center());
    ASSERT_TRUE(canvasSettles());
    const std::shared_ptr<DataFrame> left = dragged;
    ASSERT_TRUE(uncoveredPointOf(*left));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(*uncoveredPointOf(*left),
        {QStringLiteral("Resize"), QStringLiteral("Tile to left")}, "4-resize-menu"));
    const QRectF visible = canvas()->visibleCanvasRect();
    EXPECT_LT(left->rect().center().x(), visible.center().x()) << "the left half";
    EXPECT_GT(left->rect().width(), visible.width() / 3);
    // The other one: the first frame that still shows right of the middle
    // once the left one has reached its tile.
    ASSERT_TRUE(canvasSettles());
    std::shared_ptr<DataFrame> right;
    QPointF rightPoint;
    const auto apart = [&](QPointF point) { return QLineF(point, visible.center()).length(); };
    for (const auto& frame : frames)
        if (const auto point = frame != left ? uncoveredPointOf(*frame) : std::nullopt;
            point && point->x() > visible.center().x() && (!right || apart(*point) < apart(rightPoint))) {
            right = frame;
            rightPoint = *point;
        }
    ASSERT_TRUE(right) << "no other frame shows right of the middle";
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(rightPoint,
        {QStringLiteral("Resize"), QStringLiteral("Tile to right")}, "5-resize-menu-right"));
    EXPECT_GT(right->rect().center().x(), visible.center().x()) << "the right half";
    EXPECT_GT(right->zOrder(), left->zOrder()) << "placed last, in front";
    screenshot("6-tiled");

    // --- The tiled frames show their live tables; Return edits the selected
    // one's name in its header, Escape leaves it as it was.
    auto* liveView = qobject_cast<DataFrameView*>(canvas()->element(right->id())->content());
    ASSERT_TRUE(liveView) << "a frame on screen shows its live view";
    ASSERT_EQ(document()->selectionManager().selectedItemIds(), std::set<Uuid>{right->id()});
    // The menu was opened wherever the card showed first, its table too, and
    // a press on a live table gives that table the keyboard: a click on the
    // card's header, as a person would make, hands it back to the canvas.
    {
        // The middle of the card's header, wherever the zoom puts it.
        const QRectF card = right->rect();
        const QWidget* band = liveView->header();
        const double bandMiddle = band->mapTo(liveView, band->rect().center()).y();
        const QPointF header(card.center().x(), card.top() + CanvasElementItem::contentInset + bandMiddle);
        QTest::mouseClick(windowOf(canvas()), Qt::LeftButton, {}, inWindow(canvas()->viewport(), onScreen(header)));
        drainEvents();
    }
    ASSERT_EQ(document()->selectionManager().selectedItemIds(), std::set<Uuid>{right->id()});
    canvas()->setFocus();
    press(canvas(), Qt::Key_Return);
    EditableLabel* name = liveView->header()->frameNameLabel();
    ASSERT_TRUE(processEventsUntil([&] { return name->isEditing(); }, uiTimeoutMs)) << "Return did not rename";
    screenshot("6b-renaming");
    const std::string oldName = right->name();
    press(name, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !name->isEditing(); }, uiTimeoutMs));
    EXPECT_EQ(right->name(), oldName);
    canvas()->setFocus();

    // --- One step out (Ctrl+-) shows background around the tiles; its menu
    // offers New Source, which opens the source picker.
    press(canvas(), Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return zoom->zoomLevel() < tiledAt; }, uiTimeoutMs));
    ASSERT_TRUE(canvasSettles());
    std::optional<QPointF> background;
    const QRectF wider = canvas()->visibleCanvasRect().adjusted(40, 40, -40, -40);
    for (double y = wider.top(); y < wider.bottom() && !background; y += 40)
        for (double x = wider.left(); x < wider.right() && !background; x += 40)
            if (!canvas()->elementAt(QPointF(x, y)))
                background = QPointF(x, y);
    ASSERT_TRUE(background) << "no background on screen";
    click(canvas()->viewport(), onScreen(*background), Qt::RightButton);
    QMenu* menu = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(menu) << "no background menu";
    screenshot("7-background-menu");
    ASSERT_TRUE(chooseWithKeys(menu, QStringLiteral("New Source")));
    QWidget* picker = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (picker = QApplication::activeModalWidget()) && picker->isVisible(); },
        uiTimeoutMs)) << "New Source showed no picker";
    screenshot("8-source-picker");
    press(picker, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !QApplication::activeModalWidget(); }, uiTimeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    canvas()->setFocus();

    // --- Save, close, open again: the arrangement comes back.
    const std::map<Uuid, Placed> arranged = placements();
    const QPointF center = canvas()->visibleCanvasRect().center();
    const int savedZoom = zoom->zoomLevel();
    answerFileDialog(projectPath, [&] { press(canvas(), Qt::Key_S, Qt::ControlModifier); }, "9-save-dialog");
    ASSERT_TRUE(QFileInfo::exists(projectPath)) << "the project was written";
    ASSERT_TRUE(waitForDocumentTasks(*document(), computeTimeoutMs));
    ASSERT_TRUE(application->appController().closeDocument(*document()));
    ASSERT_TRUE(processEventsUntil([&] { return !document(); }, uiTimeoutMs));
    window.clear();
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));
    answerFileDialog(projectPath, [&] { press(welcome, Qt::Key_O, Qt::ControlModifier); }, "10-open-dialog");
    ASSERT_NO_FATAL_FAILURE(takeWindow());
    ASSERT_TRUE(processEventsUntil([&] { return document()->frames().size() == frameCount; }, computeTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->isVisible(); }, uiTimeoutMs)) << "the canvas was left showing";
    const std::map<Uuid, Placed> reopened = placements();
    ASSERT_EQ(reopened.size(), arranged.size());
    for (const auto& [id, placed] : arranged) {
        ASSERT_TRUE(reopened.count(id));
        EXPECT_EQ(reopened.at(id).rect, placed.rect);
        EXPECT_EQ(reopened.at(id).zOrder, placed.zOrder);
        ASSERT_TRUE(canvas()->element(id));
    }
    EXPECT_EQ(zoomController(*document())->zoomLevel(), savedZoom);
    ASSERT_TRUE(processEventsUntil(
        [&] { return QLineF(canvas()->visibleCanvasRect().center(), center).length() < 40; }, uiTimeoutMs))
        << "the centre came back";
    screenshot("11-reopened");
}

// A frame and the project's chart on the canvas: the frame's card is copied
// (Ctrl+C) and pasted (Ctrl+V), the copy deleted with the Delete key; a drag
// from the frame's handle onto the chart connects them, a click on the curve
// makes it read & write; saved, closed and opened again, the connection
// comes back with its mode.
TEST_F(CanvasRoad, CopyPasteDeleteAndConnectAFrameToAChartThenReopen)
{
    ASSERT_NO_FATAL_FAILURE(openFirstTable());
    ASSERT_NO_FATAL_FAILURE(showCanvas());
    const std::shared_ptr<DataFrame> frame = document()->frames().front();
    // The project's chart, as a stored project brings it (making charts comes
    // with the chart editor).
    auto chart = DataChart::make(document(), "Amounts", frame->id());
    const auto drawn = makeInitialChart(ExplorationShelfKey::bottom, "city", chart::DataKind::categorical,
        ExplorationChartType::automatic, chart::ChartThemeRegistry::theme(""), "Amounts");
    ASSERT_TRUE(drawn);
    chart->setChartSpecJSON(drawn->jsonString());
    chart->setShelfLayout(layoutBindingColumn(chart->shelfLayout(), ExplorationShelfKey::bottom, std::string("city")));
    const QRectF frameRect = frame->rect();
    chart->setCanvasLink(CanvasChartLink{Uuid::random(),
        QRectF(frameRect.right() + 300, frameRect.top(), 500, 350), document()->nextZOrder()});
    document()->itemsManager()->addItem({chart}, false);
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->element(chart->id()); }, uiTimeoutMs));
    click(canvas()->zoomControls()->fitButton());
    ASSERT_TRUE(canvasSettles());
    drainEvents();

    // --- The chart's card shows the chart drawn with the frame's rows.
    const auto pictured = [&] {
        const CanvasElementItem* card = canvas()->element(chart->id());
        return card && !card->picture().isNull();
    };
    ASSERT_TRUE(processEventsUntil(pictured, computeTimeoutMs)) << "the chart's card shows no picture";
    const QImage picture = canvas()->element(chart->id())->picture();
    EXPECT_GE(picture.width(), 2 * 480) << "drawn at twice the card's size";
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 3u) << "the picture shows a chart, not an empty page";
    screenshot("20-frame-and-chart");

    // --- Copy and paste the frame's card with the keys, then delete the copy.
    click(canvas()->viewport(), onScreen(QPointF(frame->rect().center().x(), frame->rect().top() + 20)));
    ASSERT_EQ(document()->selectionManager().selectedItemIds(), std::set<Uuid>{frame->id()});
    // The Edit menu's keys work in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    canvas()->setFocus();
    press(canvas(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), frame->name());
    // The X server hands the clipboard to us in its own time.
    ASSERT_TRUE(processEventsUntil([] {
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        return held && held->hasFormat(QStringLiteral("com.vorn-trevani.canvas-items"));
    }, uiTimeoutMs)) << "the copied items never reached the clipboard";
    canvas()->setFocus();
    press(canvas(), Qt::Key_V, Qt::ControlModifier);
    std::shared_ptr<DataFrame> copy;
    ASSERT_TRUE(processEventsUntil([&] {
        for (const auto& candidate : document()->frames())
            if (candidate->name() == "Copy of " + frame->name())
                copy = candidate;
        return copy && canvas()->element(copy->id());
    }, uiTimeoutMs)) << "Ctrl+V pasted no copy";
    EXPECT_EQ(copy->rect().size(), frame->rect().size());
    screenshot("21-pasted");
    document()->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({copy->id()}); });
    canvas()->setFocus();
    press(canvas(), Qt::Key_Delete);
    ASSERT_TRUE(processEventsUntil([&] { return !document()->item(copy->id()); }, uiTimeoutMs)) << "Delete left the copy";
    click(canvas()->zoomControls()->fitButton());
    ASSERT_TRUE(canvasSettles());
    drainEvents();

    // --- Down hands the selected frame's table the keyboard with its first
    // column selected.
    document()->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({frame->id()}); });
    canvas()->setFocus();
    press(canvas(), Qt::Key_Down);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto* columns = std::get_if<ColumnsSelection>(&document()->selectionManager().selection);
        return columns && columns->frameId == frame->id() && columns->values == std::set<std::string>{"id"};
    }, uiTimeoutMs)) << "Down did not select the frame's first column";
    document()->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({}); });

    // --- A data file dropped on the background becomes a frame there.
    const QString dropped = writeTestFile(home, QStringLiteral("dropped.csv"), QByteArray("a,b\n1,2\n"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(dropped)});
    const QPointF dropPoint(chart->rect().left(), chart->rect().bottom() + 100);
    const QPoint dropAt = onScreen(dropPoint);
    QDragEnterEvent enter(dropAt, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas()->viewport(), &enter);
    QDropEvent drop(QPointF(dropAt), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    std::shared_ptr<DataFrame> fromFile;
    ASSERT_TRUE(processEventsUntil([&] {
        for (const auto& candidate : document()->frames())
            if (candidate->name() == "Dropped")
                fromFile = candidate;
        return fromFile != nullptr;
    }, computeTimeoutMs)) << "the dropped file made no frame";
    EXPECT_NEAR(fromFile->rect().x(), dropPoint.x(), 2);
    EXPECT_NEAR(fromFile->rect().y(), dropPoint.y(), 2);
    click(canvas()->zoomControls()->fitButton());
    ASSERT_TRUE(canvasSettles());
    drainEvents();
    screenshot("21b-file-dropped");

    // --- Hover the frame, drag from its handle facing the chart onto the chart.
    QWindow* handle = windowOf(canvas());
    const QRectF from = canvas()->element(frame->id())->frame();
    const QPointF grip = connectionHandleRect(from, CanvasEdge::trailing).center();
    QTest::mouseMove(handle, inWindow(canvas()->viewport(), onScreen(from.center())));
    QTest::mouseMove(handle, inWindow(canvas()->viewport(), onScreen(grip)));
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->elementWithHandles() == std::optional<Uuid>(frame->id()); },
        uiTimeoutMs)) << "the hovered frame shows no handles";
    screenshot("22-handles");
    const QPointF target = chart->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(canvas()->viewport(), onScreen(grip)));
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(handle, inWindow(canvas()->viewport(), onScreen(grip + (target - grip) * step / 6)));
    screenshot("23-connecting");
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(canvas()->viewport(), onScreen(target)));
    CanvasConnections* connections = canvasConnections(*document());
    ASSERT_TRUE(connections);
    ASSERT_TRUE(processEventsUntil([&] { return connections->connections().size() == 1; }, uiTimeoutMs))
        << "the handle drag made no connection";
    const Uuid connectionId = connections->connections().front().id;
    EXPECT_EQ(connections->connections().front().dataFrameId, frame->id());
    EXPECT_EQ(connections->connections().front().mode, CanvasConnection::Mode::read);
    const CanvasConnectionItem* curve = canvas()->connectionItem(connectionId);
    ASSERT_TRUE(curve);
    screenshot("24-connected");
    click(canvas()->viewport(), onScreen(curve->curve().pointAtPercent(0.5)));
    ASSERT_TRUE(processEventsUntil(
        [&] { return connections->connections().front().mode == CanvasConnection::Mode::readWrite; }, uiTimeoutMs))
        << "a click on the curve did not switch it";
    screenshot("25-read-write");

    // --- Save, close, open again.
    answerFileDialog(projectPath, [&] { press(canvas(), Qt::Key_S, Qt::ControlModifier); }, "26-save-dialog");
    ASSERT_TRUE(waitForDocumentTasks(*document(), computeTimeoutMs));
    ASSERT_TRUE(application->appController().closeDocument(*document()));
    ASSERT_TRUE(processEventsUntil([&] { return !document(); }, uiTimeoutMs));
    window.clear();
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));
    answerFileDialog(projectPath, [&] { press(welcome, Qt::Key_O, Qt::ControlModifier); }, "27-open-dialog");
    ASSERT_NO_FATAL_FAILURE(takeWindow());
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->isVisible() && canvas()->connectionItem(connectionId); },
        uiTimeoutMs)) << "the connection's curve did not come back";
    const CanvasConnection* back = canvasConnections(*document())->connection(connectionId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mode, CanvasConnection::Mode::readWrite);
    const Uuid chartId = chart->id();
    EXPECT_TRUE(processEventsUntil([&] {
        const CanvasElementItem* card = canvas()->element(chartId);
        return card && !card->picture().isNull();
    }, computeTimeoutMs)) << "the reopened chart's card shows no picture";
    screenshot("28-reopened");
}


// Two frames on the canvas: one carried beside the other shows the footer
// hint and, let go, opens Configure Join with the left frame first; Return
// joins them and Ctrl+Z brings both back. Carried below it, Configure Union
// opens with the carried frame first, and its Return unions them.
TEST_F(CanvasRoad, AFrameDroppedBesideAnotherJoinsThemAndBelowItUnionsThem)
{
    ASSERT_NO_FATAL_FAILURE(openFirstTable());
    addLocalFileSources(*document(), paths.mid(1, 1));
    ASSERT_TRUE(processEventsUntil([&] { return document()->frames().size() == 2; }, computeTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(showCanvas());
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->elements().size() == 2; }, uiTimeoutMs));
    std::shared_ptr<DataFrame> still = document()->frames()[0], carried = document()->frames()[1];
    const Uuid stillId = still->id(), carriedId = carried->id();
    const auto shown = [&](const Uuid& id) {
        const DocumentItemPtr item = document()->item(id);
        return item && !item->isHidden();
    };
    // Room on screen for both side by side and one below the other: out to
    // a third or less, the still frame's bottom-right corner in the middle.
    click(canvas()->zoomControls()->fitButton());
    ASSERT_TRUE(canvasSettles());
    drainEvents();
    CanvasZoomController* zoom = zoomController(*document());
    for (int i = 0; i < 6 && zoom->zoomLevel() > 34; ++i) {
        canvas()->setFocus();
        const int before = zoom->zoomLevel();
        press(canvas(), Qt::Key_Minus, Qt::ControlModifier);
        processEventsUntil([&] { return zoom->zoomLevel() < before; }, uiTimeoutMs);
        ASSERT_TRUE(canvasSettles());
    }
    ASSERT_LE(zoom->zoomLevel(), 34);
    canvas()->centerOn(still->rect().bottomRight());
    drainEvents();
    screenshot("30-two-frames");

    // --- Beside: the carried frame's left edge 6 points right of the other's right edge.
    const QRectF left = still->rect();
    dragCardTo(*carried, QPointF(left.right() + 6, left.top()), [&] {
        ASSERT_TRUE(canvas()->dragCollision()) << "the frames did not meet";
        EXPECT_TRUE(canvas()->footerHint()->isVisible());
        EXPECT_TRUE(canvas()->footerHint()->text().contains(QStringLiteral("Join")))
            << canvas()->footerHint()->text().toStdString();
        screenshot("31-join-hint");
    });
    JoinSheet* join = shownSheet<JoinSheet>();
    ASSERT_TRUE(join) << "dropping beside another frame opened no Configure Join";
    EXPECT_EQ(join->model().name1(), still->name()) << "a join names the left frame first";
    EXPECT_EQ(join->model().name2(), carried->name());
    EXPECT_FALSE(canvas()->footerHint()->isVisible());
    screenshot("32-join-sheet");
    press(join, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return frameNamedLike("Join") && !shown(stillId); }, computeTimeoutMs))
        << "Return in Configure Join made no join";
    screenshot("33-joined");
    window->activateWindow();
    canvas()->setFocus();
    press(canvas(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return !frameNamedLike("Join") && shown(stillId) && shown(carriedId); },
        uiTimeoutMs)) << "Ctrl+Z did not bring both frames back";
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->element(carriedId) && canvas()->element(stillId); }, uiTimeoutMs));
    still = std::dynamic_pointer_cast<DataFrame>(document()->item(stillId));
    carried = std::dynamic_pointer_cast<DataFrame>(document()->item(carriedId));
    ASSERT_TRUE(still && carried);
    // The join's frame was brought into view; the two frames back in the middle.
    canvas()->centerOn(still->rect().bottomRight());
    drainEvents();

    // --- Below: the carried frame's top 6 points under the other's bottom.
    const QRectF above = still->rect();
    dragCardTo(*carried, QPointF(above.left(), above.bottom() + 6), [&] {
        ASSERT_TRUE(canvas()->dragCollision()) << "the frames did not meet";
        EXPECT_TRUE(canvas()->footerHint()->text().contains(QStringLiteral("Union")))
            << canvas()->footerHint()->text().toStdString();
        screenshot("34-union-hint");
    });
    UnionSheet* sheet = shownSheet<UnionSheet>();
    ASSERT_TRUE(sheet) << "dropping below another frame opened no Configure Union";
    EXPECT_EQ(sheet->model().name1(), carried->name()) << "a union names the carried frame first";
    ASSERT_TRUE(processEventsUntil([&] { return sheet->model().isLoaded() && !sheet->model().isBusy(); }, computeTimeoutMs));
    screenshot("35-union-sheet");
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return frameNamedLike("Union") && !shown(stillId); }, computeTimeoutMs))
        << "Return in Configure Union made no union";
    screenshot("36-unioned");
}

// A chart on the canvas in use: connected read & write to its frame, the
// hovered card turns into the live chart; a range dragged across it shows
// its readout, and the range's menu's "Keep Only in Dataset" appends the
// filter step to the frame and zooms the chart to the range; Ctrl+Z takes
// the step back, and the chart left alone leaves its picture on the card.
TEST_F(CanvasRoad, AChartInUseFiltersItsReadWriteFrameFromARangeAndUndoes)
{
    ASSERT_NO_FATAL_FAILURE(openFirstTable());
    ASSERT_NO_FATAL_FAILURE(showCanvas());
    const std::shared_ptr<DataFrame> frame = document()->frames().front();
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, computeTimeoutMs));
    // The project's chart of amounts by id, as a stored project brings it.
    chart::Chart drawn;
    drawn.margin = {20, 44, 34, 20};
    drawn.items.push_back(chart::AxisItem("x-axis", chart::AxisEdge::bottom, chart::ScaleType::linear));
    drawn.items.push_back(chart::AxisItem("y-axis", chart::AxisEdge::left, chart::ScaleType::linear));
    drawn.items.push_back(chart::LineMark("line", chart::ChannelBinding::field("id"), chart::ChannelBinding::field("amount")));
    auto chart = DataChart::make(document(), "Amounts", frame->id());
    chart->setChartSpecJSON(drawn.jsonString());
    chart->setInteractionState({{ExplorationChartInteraction::rangeSelection}, std::nullopt});
    const QRectF frameRect = frame->rect();
    chart->setCanvasLink(CanvasChartLink{Uuid::random(),
        QRectF(frameRect.right() + 200, frameRect.top(), 560, 380), document()->nextZOrder()});
    document()->itemsManager()->addItem({chart}, false);
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->element(chart->id()); }, uiTimeoutMs));
    CanvasConnections* connections = canvasConnections(*document());
    const auto connection = connections->connectElements(frame->id(), chart->id());
    ASSERT_TRUE(connection);
    click(canvas()->zoomControls()->fitButton());
    ASSERT_TRUE(canvasSettles());
    drainEvents();

    // --- Read & write: a click on the curve switches it.
    const CanvasConnectionItem* curve = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (curve = canvas()->connectionItem(connection->id)); }, uiTimeoutMs));
    click(canvas()->viewport(), onScreen(curve->curve().pointAtPercent(0.5)));
    ASSERT_TRUE(processEventsUntil(
        [&] { return connections->connection(connection->id)->mode == CanvasConnection::Mode::readWrite; }, uiTimeoutMs));

    // --- The hovered chart goes live over its card and draws its rows.
    QWindow* handle = windowOf(canvas());
    const QPointF middle = chart->rect().center();
    QTest::mouseMove(handle, inWindow(canvas()->viewport(), onScreen(middle - QPointF(0, 40))));
    QTest::mouseMove(handle, inWindow(canvas()->viewport(), onScreen(middle)));
    ASSERT_TRUE(processEventsUntil([&] { return canvas()->liveChart() && canvas()->liveChart()->hasDrawnData(); },
        computeTimeoutMs)) << "the hovered chart did not draw live";
    CanvasChartView* live = canvas()->liveChart();
    EXPECT_EQ(live->chart()->id(), chart->id());
    EXPECT_DOUBLE_EQ(live->magnification(), canvas()->transform().m11());
    QTest::qWait(1000); // the page settles
    screenshot("40-live-chart");

    // --- A range dragged across the plot reads out, and its menu keeps it.
    QWebEngineView* web = live->chartView()->webView();
    QWidget* input = web->focusProxy() ? web->focusProxy() : web;
    const int y = input->height() / 2;
    const int from = int(input->width() * 0.3);
    const int to = int(input->width() * 0.85);
    QTest::mousePress(windowOf(input), Qt::LeftButton, {}, inWindow(input, QPoint(from, y)));
    for (int x = from; x <= to; x += 8) {
        QTest::mouseMove(windowOf(input), inWindow(input, QPoint(x, y)));
        QTest::qWait(20);
    }
    QTest::mouseRelease(windowOf(input), Qt::LeftButton, {}, inWindow(input, QPoint(to, y)));
    ASSERT_TRUE(processEventsUntil([&] { return !live->interactionGutter()->pills().empty(); }, uiTimeoutMs))
        << "no range readout";
    EXPECT_TRUE(live->interactionGutter()->isVisible());
    screenshot("41-range");
    QTest::mouseClick(windowOf(input), Qt::RightButton, {}, inWindow(input, QPoint((from + to) / 2, y)));
    QMenu* menu = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(menu) << "a right click in the range opens its menu";
    screenshot("42-range-menu");
    ASSERT_TRUE(chooseWithKeys(menu, QStringLiteral("Keep Only in Dataset")));
    const auto filterSteps = [&] {
        return std::count_if(frame->flowDataFrame()->transforms().begin(), frame->flowDataFrame()->transforms().end(),
            [](const AnyTransform& step) { return step.transformType() == TransformType::filter; });
    };
    ASSERT_TRUE(processEventsUntil([&] { return filterSteps() == 1; }, uiTimeoutMs)) << "no filter step on the frame";
    const auto zoomedAxis = [&]() -> std::optional<chart::DomainSpec> {
        if (!canvas()->liveChart() || !canvas()->liveChart()->currentChart())
            return std::nullopt;
        for (const chart::ChartItem& item : canvas()->liveChart()->currentChart()->items)
            if (const auto* axis = item.as<chart::AxisItem>(); axis && axis->axisEdge == chart::AxisEdge::bottom)
                return axis->domain;
        return std::nullopt;
    };
    EXPECT_TRUE(processEventsUntil([&] { return zoomedAxis() && !(*zoomedAxis() == chart::DomainSpec::automatic()); },
        uiTimeoutMs)) << "the chart did not zoom to the range";
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }, computeTimeoutMs));
    QTest::qWait(1000);
    screenshot("43-kept");

    // --- Ctrl+Z takes the step back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    canvas()->setFocus();
    press(canvas(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return filterSteps() == 0; }, uiTimeoutMs)) << "Ctrl+Z left the filter step";
    QTest::qWait(1000);
    screenshot("44-undone");

    // --- Left alone, the chart leaves its picture on the card.
    QTest::mouseMove(handle, inWindow(canvas()->viewport(), QPoint(10, 10)));
    ASSERT_TRUE(processEventsUntil([&] { return !canvas()->liveChart(); }, uiTimeoutMs)) << "the live view stayed";
    EXPECT_TRUE(processEventsUntil([&] { return !canvas()->element(chart->id())->picture().isNull(); }, computeTimeoutMs));
    QTest::qWait(3000); // pictures of the rows the filter and its undo brought
    screenshot("45-picture-again");

    // --- Revealed (selected alone), the chart stays a picture while the view
    // scrolls to it, and goes live where the scroll ends.
    canvas()->revealElement(chart->id());
    ASSERT_TRUE(canvas()->isAnimatingView());
    EXPECT_FALSE(canvas()->liveChart()) << "no web view moved and drawn for every frame";
    ASSERT_TRUE(canvasSettles());
    EXPECT_TRUE(processEventsUntil([&] { return canvas()->liveChart() != nullptr; }, uiTimeoutMs))
        << "the selected chart is not live where the reveal ended";
}

} // namespace
} // namespace vorn

// The chart cards' pictures are drawn by the chart page in the web engine,
// whose sandbox refuses to start as root unless turned off.
int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
