// The canvas as the document window holds it: the controller is the
// document's canvas while it lives and says where elements are and where new
// items go; the view follows the document's zoom state (a read project
// replaces it), offers its context menus (the background's New Source, a
// frame's own menu with the canvas's Resize submenu), answers the Edit
// commands on its selection, and turns a frame dropped against another into
// the Union or Join sheet's request.

#include "DocumentTestSupport.h"

#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/CanvasViews/EmptyCanvasMessage.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornCore/Preview/Schema.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <VornCore/Transforms/KeepColumnsTransform.h>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

QAction* actionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

std::string rectText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

struct Canvas {
    RecordingEnvironment environment;
    Document document{environment.services(), DocumentFeatures{{}, {CanvasZoomController::managerType()}}};
    std::shared_ptr<DataFrame> shown = DataFrame::make(&document, flowFrame("orders"), QRectF(4000, 4000, 600, 400));
    std::shared_ptr<DataFrame> beside = DataFrame::make(&document, flowFrame("customers"), QRectF(4800, 4000, 600, 400));
    std::shared_ptr<DataFrame> hidden = DataFrame::make(&document, flowFrame("draft"), QRectF(4000, 4600, 400, 200));
    std::unique_ptr<CanvasViewController> controller;

    Canvas()
    {
        hidden->setHidden(true);
        document.setItems({shown, beside, hidden});
        zoomController(document)->canvasCenter = QPointF(4700, 4200);
        controller = std::make_unique<CanvasViewController>(document);
        view().resize(1400, 900);
        view().show();
        QApplication::processEvents();
    }
    ~Canvas() { delete controller->canvasView(); }

    CanvasView& view() const { return *controller->canvasView(); }
    QPoint viewportPoint(QPointF canvasPoint) const { return view().mapFromScene(canvasPoint); }
    void select(std::set<Uuid> ids)
    {
        document.updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(ids); });
    }
};

TEST(CanvasView, TheControllerIsTheDocumentsCanvasForItsLifeOnly)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    {
        CanvasViewController controller(document);
        std::unique_ptr<CanvasView> view(controller.canvasView());
        EXPECT_EQ(document.canvas(), &controller);
        EXPECT_EQ(canvasViewController(document), &controller);
        EXPECT_EQ(view->objectName(), "CanvasView");
        EXPECT_TRUE(view->inherits("vorn::CanvasView")) << "the layout manager knows the canvas by its class";
        EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus) << "the canvas takes the keyboard";
        EXPECT_EQ(view->zoomControls(), nullptr) << "no zoom state, no zoom controls";
        EXPECT_EQ(controller.visibleContentRect(), QRectF(4580, 4730, 840, 540))
            << "never shown (a tab shows): new items go about the stored centre, small enough to show whole";
    }
    EXPECT_EQ(document.canvas(), nullptr);
}

TEST(CanvasView, ElementsAreTheVisibleItemsAtTheirRectanglesAndNewItemsGoOnScreen)
{
    Canvas f;
    EXPECT_EQ(f.controller->elementRect(f.shown->id()), std::optional<QRectF>(QRectF(4000, 4000, 600, 400)));
    EXPECT_EQ(f.controller->elementRect(f.hidden->id()), std::nullopt) << "a hidden item has no element";
    EXPECT_EQ(f.controller->elementRect(Uuid::random()), std::nullopt);
    // The stored centre applies at the first layout; new items go where the
    // person looks, in the middle 60 % of the screen and at least 840 by 540,
    // but never onto a card: both stand there, so they go to the first free
    // place beside the one nearest the middle.
    const QRectF area = f.controller->visibleContentRect();
    EXPECT_EQ(area.size(), QSizeF(840, 540)) << "60 % of a 1400 by 900 view is less than the least size";
    for (const auto& card : {f.shown, f.beside})
        EXPECT_FALSE(area.adjusted(-20, -20, 20, 20).intersects(card->rect())) << card->name();
    // Where the screen is free, they go in its middle part, whole on screen.
    f.view().centerOn(7000, 7000);
    const QRectF visible = f.view().visibleCanvasRect();
    EXPECT_TRUE(visible.contains(f.controller->visibleContentRect())) << rectText(visible);
    EXPECT_NEAR(f.controller->visibleContentRect().left(), visible.left() + 0.2 * visible.width(), 1);
    zoomController(f.document)->setZoomLevel(50);
    EXPECT_NEAR(f.controller->visibleContentRect().width(), f.view().visibleCanvasRect().width() * 0.6, 2)
        << "at 50 % the screen holds twice its width";
    zoomController(f.document)->setZoomLevel(100);
    f.view().centerOn(10000, 10000);
    EXPECT_LE(f.controller->visibleContentRect().right(), 10000) << "new items stay on the surface";
    EXPECT_LE(f.controller->visibleContentRect().bottom(), 10000);
}

// The frames of one addition: each next one wants 50 points right and down
// of the one before and is moved clear (20 points) of it, of the addition's
// frames not on the canvas yet, and of the cards there; a free place stays.
TEST(CanvasView, TheFramesOfOneAdditionAreEachPlacedClearOfTheOthers)
{
    Canvas f;
    const QRectF free(1000, 1000, 840, 540);
    EXPECT_EQ(f.controller->clearRect(free, {}), free);
    std::vector<QRectF> placed {free};
    for (int i = 0; i < 3; ++i) {
        const QRectF next = f.controller->clearRect(placed.back().translated(50, 50), placed);
        EXPECT_EQ(next.size(), free.size());
        for (const QRectF& before : placed)
            EXPECT_FALSE(next.adjusted(-20, -20, 20, 20).intersects(before)) << rectText(next) << " on " << rectText(before);
        placed.push_back(next);
    }
    const QRectF onCards = f.controller->clearRect(QRectF(4100, 4050, 840, 540), {});
    for (const auto& card : {f.shown, f.beside})
        EXPECT_FALSE(onCards.adjusted(-20, -20, 20, 20).intersects(card->rect())) << card->name();
}

// A new frame takes the whole of this rectangle: at 100 % on a laptop's
// screen its card's title band is on screen and the card as wide as it is
// whole, both when the canvas shows and when a tab does (the canvas opens
// at the stored centre).
TEST(CanvasView, ANewCardShowsItsTitleBandAtActualSize)
{
    const auto titleBandShows = [](const CanvasView& view, const QRectF& placed) {
        const QRect onScreen = view.mapFromScene(placed).boundingRect();
        const QRect band(onScreen.topLeft(), QSize(onScreen.width(), int(CanvasElementItem::titleBandHeight)));
        return view.viewport()->rect().contains(band);
    };
    Canvas f;
    f.view().resize(1350, 630);
    QApplication::processEvents();
    for (const QPointF at : {QPointF(7000, 7000), QPointF(2000, 8000)}) {
        f.view().centerOn(at);
        EXPECT_TRUE(titleBandShows(f.view(), f.controller->visibleContentRect()))
            << rectText(f.controller->visibleContentRect());
    }
    RecordingEnvironment environment;
    Document hiddenCanvas(environment.services(), DocumentFeatures{{}, {CanvasZoomController::managerType()}});
    CanvasViewController controller(hiddenCanvas);
    std::unique_ptr<CanvasView> view(controller.canvasView());
    const QRectF placed = controller.visibleContentRect();
    view->resize(1350, 630);
    view->show();
    QApplication::processEvents();
    EXPECT_TRUE(titleBandShows(*view, placed)) << rectText(placed);
}

TEST(CanvasView, FollowsTheZoomStateAReadProjectBrings)
{
    Canvas f;
    ASSERT_NE(f.view().zoomControls(), nullptr);
    EXPECT_FALSE(f.view().emptyMessage()->isVisible()) << "frames are on the canvas";
    zoomController(f.document)->setZoomLevel(200);
    EXPECT_DOUBLE_EQ(f.view().transform().m11(), 2.0);
    EXPECT_EQ(f.view().zoomControls()->levelButton()->text(), "200%");

    CanvasZoomController* before = zoomController(f.document);
    zoomController(f.document)->setZoomLevel(100);
    const QByteArray saved = f.document.projectData();
    zoomController(f.document)->setZoomLevel(200);
    f.document.readProject(saved);
    ASSERT_NE(zoomController(f.document), before) << "the test needs a replaced zoom state";
    ASSERT_NE(zoomController(f.document), nullptr);
    EXPECT_EQ(f.view().zoomController(), zoomController(f.document));
    EXPECT_DOUBLE_EQ(f.view().transform().m11(), 1.0) << "the new state's level";
    zoomController(f.document)->zoomOut();
    ASSERT_TRUE(processEventsUntil([&] { return !f.view().isAnimatingView(); }, 2000));
    EXPECT_DOUBLE_EQ(f.view().transform().m11(), 0.75) << "the preset below";
    EXPECT_EQ(f.view().zoomControls()->levelButton()->text(), "75%") << "the controls follow the new state";

    // Scrolling writes the centre that is saved with the project.
    f.view().centerOn(3000, 3500);
    EXPECT_NEAR(zoomController(f.document)->canvasCenter.x(), 3000, 2);
    EXPECT_NEAR(zoomController(f.document)->canvasCenter.y(), 3500, 2);
}

TEST(CanvasView, TheBackgroundMenuOpensTheSourcePickerAndPasteWaitsForCopiedItems)
{
    Canvas f;
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    std::unique_ptr<QMenu> menu(f.view().contextMenuAt(f.viewportPoint(QPointF(6000, 6000))));
    ASSERT_TRUE(menu);
    QAction* newSource = actionTitled(*menu, "New Source");
    ASSERT_TRUE(newSource);
    EXPECT_FALSE(newSource->isEnabled()) << "no window presents the picker";
    ASSERT_TRUE(actionTitled(*menu, "Paste"));
    EXPECT_FALSE(actionTitled(*menu, "Paste")->isEnabled());

    f.document.sheetsManager()->setPresentableTypes({typeid(SourceImportItem)});
    menu.reset(f.view().contextMenuAt(f.viewportPoint(QPointF(6000, 6000))));
    actionTitled(*menu, "New Source")->trigger();
    EXPECT_TRUE(f.document.sheetsManager()->openRequest<SourceImportItem>());
}

TEST(CanvasView, AFramesMenuSelectsItAndItsResizeSubmenuPlacesIt)
{
    Canvas f;
    std::unique_ptr<QMenu> menu(f.view().contextMenuAt(f.viewportPoint(QPointF(4300, 4200))));
    auto* frameMenu = dynamic_cast<FrameContextMenu*>(menu.get());
    ASSERT_TRUE(frameMenu) << "a frame's card offers the frame's menu";
    EXPECT_EQ(f.document.selectionManager().selectedItemIds(), std::set<Uuid>{f.shown->id()});
    ASSERT_TRUE(frameMenu->resizeAction());
    ASSERT_TRUE(frameMenu->resizeAction()->menu());
    EXPECT_TRUE(frameMenu->resizeAction()->isEnabled());
    QAction* maximize = actionTitled(*frameMenu->resizeAction()->menu(), "Maximize");
    ASSERT_TRUE(maximize);
    maximize->trigger();
    const QRectF visible = f.view().visibleCanvasRect();
    EXPECT_TRUE(visible.adjusted(-1, -1, 1, 1).contains(f.shown->rect())) << "fills what is on screen";
    EXPECT_GT(f.shown->rect().width(), 600);
    EXPECT_TRUE(f.document.isEdited());
}

// The canvas read and keyed as a person meets it: human names, no key bound
// twice or kept by the desktop; its menus, lettered as every menu of the
// application is before it shows, give each entry a letter of its own.
TEST(CanvasView, IsWalkedAndItsMenusHaveALetterPerEntry)
{
    Canvas f;
    EXPECT_EQ(controlsWithoutHumanNames({&f.view()}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(&f.view()), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(&f.view()), QStringList());
    for (const QPointF at : {QPointF(6000, 6000), QPointF(4300, 4200)}) {
        std::unique_ptr<QMenu> menu(f.view().contextMenuAt(f.viewportPoint(at)));
        ASSERT_TRUE(menu);
        keepAcceleratorLetters(*menu);
        EXPECT_EQ(entriesWithoutTheirOwnLetter(*menu), QStringList()) << menu->title().toStdString();
    }
}

// Rename edits the name in the card's live header: it waits for the live
// content, and asks with the document as sender so that another open copy of
// the project (same ids) renames nothing.
TEST(CanvasView, RenameInAFramesMenuAsksItsLiveHeaderThroughTheDocument)
{
    Canvas f;
    const auto renameAt = [&] {
        std::unique_ptr<QMenu> menu(f.view().contextMenuAt(f.viewportPoint(QPointF(4300, 4010))));
        auto* frameMenu = dynamic_cast<FrameContextMenu*>(menu.get());
        return std::make_pair(std::move(menu), frameMenu ? frameMenu->renameAction() : nullptr);
    };
    auto [plainMenu, plainRename] = renameAt();
    ASSERT_TRUE(plainRename);
    EXPECT_FALSE(plainRename->isEnabled()) << "a plain card has no header to edit";

    f.view().setElementContentFactory([](const Uuid&) { return ElementContent{new QLabel(QStringLiteral("live")), 56}; });
    ASSERT_TRUE(processEventsUntil([&] { return f.view().element(f.shown->id())->content() != nullptr; }, 2000));
    std::vector<std::pair<const QObject*, QString>> asked;
    QObject context;
    NotificationCenter::shared().addObserver(NotificationNames::renameCanvasElement(), &context,
        [&](const Notification& n) { asked.emplace_back(n.object.data(), n.string(QStringLiteral("id")).value_or(QString())); });
    auto [menu, rename] = renameAt();
    ASSERT_TRUE(rename);
    ASSERT_TRUE(rename->isEnabled());
    rename->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, &f.document);
    EXPECT_EQ(asked[0].second, QString::fromStdString(f.shown->id().toString()));
}

TEST(CanvasView, EditCommandsActOnTheCanvasSelection)
{
    Canvas f;
    EXPECT_FALSE(f.view().canPerform(EditCommand::delete_)) << "nothing selected";
    f.view().perform(EditCommand::selectAll);
    EXPECT_EQ(f.document.selectionManager().selectedItemIds(), (std::set<Uuid>{f.shown->id(), f.beside->id()}))
        << "the visible elements only";

    f.select({f.shown->id()});
    ASSERT_TRUE(f.view().canPerform(EditCommand::duplicate));
    f.view().perform(EditCommand::duplicate);
    EXPECT_EQ(f.document.items().size(), 4u);

    f.select({f.beside->id()});
    f.view().perform(EditCommand::delete_);
    EXPECT_EQ(f.document.item(f.beside->id()), nullptr);
    EXPECT_EQ(f.controller->elementRect(f.beside->id()), std::nullopt) << "its card leaves with it";
    f.document.undoManager().undo();
    EXPECT_NE(f.controller->elementRect(f.beside->id()), std::nullopt) << "and comes back with the undo";
}

TEST(CanvasView, CopyCutAndPasteCarryCanvasItemsThroughTheClipboard)
{
    Canvas f;
    f.select({f.shown->id()});
    ASSERT_TRUE(f.view().canPerform(EditCommand::copy));
    f.view().perform(EditCommand::copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "orders") << "other programs get the names";
    ASSERT_TRUE(f.view().canPerform(EditCommand::paste));

    // The background's Paste pastes where its menu was opened.
    std::unique_ptr<QMenu> menu(f.view().contextMenuAt(f.viewportPoint(QPointF(6000, 6100))));
    QAction* paste = actionTitled(*menu, "Paste");
    ASSERT_TRUE(paste && paste->isEnabled());
    paste->trigger();
    const auto named = [&](const std::string& name) -> DocumentItemPtr {
        for (const DocumentItemPtr& item : f.document.items())
            if (item->name() == name)
                return item;
        return nullptr;
    };
    const DocumentItemPtr copy = named("Copy of orders");
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->rect().x(), 6000, 1);
    EXPECT_NEAR(copy->rect().y(), 6100, 1);
    EXPECT_EQ(copy->rect().size(), QSizeF(600, 400));
    EXPECT_TRUE(f.controller->elementRect(copy->id())) << "the copy has its card";
    // The Edit menu's Paste then goes to the top-left of where new items go.
    const QPointF pasteAt = f.controller->visibleContentRect().topLeft();
    f.view().perform(EditCommand::paste);
    const DocumentItemPtr second = named("Copy of orders_1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rect().topLeft(), pasteAt);

    // A frame's own menu copies too.
    std::unique_ptr<QMenu> frameMenu(f.view().contextMenuAt(f.viewportPoint(QPointF(5100, 4200))));
    auto* frameContextMenu = dynamic_cast<FrameContextMenu*>(frameMenu.get());
    ASSERT_TRUE(frameContextMenu && frameContextMenu->copyAction()->isEnabled());
    frameContextMenu->copyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "customers");

    f.select({f.beside->id()});
    f.view().perform(EditCommand::cut);
    EXPECT_EQ(f.document.item(f.beside->id()), nullptr) << "cut removes the frame it copied";
    f.view().perform(EditCommand::paste);
    EXPECT_TRUE(named("Copy of customers"));
}

// A chart's card beside the frames, chosen alone.
std::shared_ptr<DataChart> chooseAChartCard(Canvas& f)
{
    auto chart = DataChart::make(&f.document, "Revenue", f.shown->id());
    chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(4000, 4500, 500, 300), 3});
    f.document.setItems({f.shown, f.beside, f.hidden, chart});
    QApplication::processEvents();
    f.select({chart->id()});
    return chart;
}

long chartsIn(const Document& document)
{
    return std::count_if(document.items().begin(), document.items().end(),
        [](const DocumentItemPtr& item) { return std::dynamic_pointer_cast<DataChart>(item) != nullptr; });
}

TEST(CanvasView, CutTakesAwayAChartItCopiedAndPasteBringsItBack)
{
    Canvas f;
    const std::shared_ptr<DataChart> chart = chooseAChartCard(f);
    ASSERT_TRUE(f.view().canPerform(EditCommand::cut));
    f.view().perform(EditCommand::cut);
    EXPECT_EQ(f.document.item(chart->id()), nullptr) << "cut removes the chart it copied";
    EXPECT_EQ(f.controller->elementRect(chart->id()), std::nullopt) << "and its card";
    f.view().perform(EditCommand::paste);
    EXPECT_EQ(chartsIn(f.document), 1) << "the paste brings the chart back";
    f.document.undoManager().undo();
    f.document.undoManager().undo();
    EXPECT_NE(f.document.item(chart->id()), nullptr) << "undoing the paste and the cut gives the chart back";
}

TEST(CanvasView, DuplicateCopiesAChartCardChosenAlone)
{
    Canvas f;
    const std::shared_ptr<DataChart> chart = chooseAChartCard(f);
    ASSERT_TRUE(f.view().canPerform(EditCommand::duplicate));
    f.view().perform(EditCommand::duplicate);
    EXPECT_EQ(chartsIn(f.document), 2) << "the chart and its copy";
}

TEST(CanvasView, ADamagedClipboardPastesNothingAndSaysSo)
{
    Canvas f;
    auto* damaged = new QMimeData;
    damaged->setData(PasteboardTypes::canvasItems(), QByteArray(R"({"documentId":"x","dataFrames":[{"id":1}]})"));
    QGuiApplication::clipboard()->setMimeData(damaged);
    f.environment.alerts.answer(Alert::okTitle());
    const size_t before = f.document.items().size();
    ASSERT_TRUE(f.view().canPerform(EditCommand::paste));
    f.view().perform(EditCommand::paste);
    EXPECT_EQ(f.document.items().size(), before);
    EXPECT_FALSE(f.document.isEdited());
    ASSERT_EQ(f.environment.alerts.presented().size(), 1);
    EXPECT_EQ(f.environment.alerts.presented().front().message, CanvasView::unreadablePasteAlert().message);
}

TEST(CanvasView, DeleteKeyDeletesAndSelectsTheNextItemDownNeedsAFrameWithColumns)
{
    Canvas f;
    f.view().setFocus();
    f.select({f.shown->id()});
    QTest::keyClick(&f.view(), Qt::Key_Down);
    EXPECT_TRUE(std::holds_alternative<CanvasItemsSelection>(f.document.selectionManager().selection))
        << "a frame without a schema has no columns to select";
    QTest::keyClick(&f.view(), Qt::Key_Delete);
    EXPECT_EQ(f.document.item(f.shown->id()), nullptr);
    EXPECT_EQ(f.document.selectionManager().selectedItemIds(), std::set<Uuid>{f.beside->id()})
        << "the next visible item takes the selection";
}

// Return on the selected card opens its name's field in the card; once the
// field closes (Escape, or Return taking the name), the canvas has the keys
// again: Delete and Backspace remove the selected card.
TEST(CanvasView, DeleteAndBackspaceRemoveTheCardAfterItsRenameFieldCloses)
{
    Canvas f;
    QPointer<EditableLabel> shownName;
    f.view().setElementContentFactory([&](const Uuid& id) {
        auto* content = new QWidget;
        auto* name = new EditableLabel(QStringLiteral("name"), content);
        name->setGeometry(0, 0, 200, 24);
        if (id == f.shown->id())
            shownName = name;
        NotificationCenter::shared().addObserver(NotificationNames::renameCanvasElement(), name, [name, id](const Notification& n) {
            if (n.string(QStringLiteral("id")) == QString::fromStdString(id.toString()))
                name->startEditing();
        });
        return ElementContent{content, 56};
    });
    ASSERT_TRUE(processEventsUntil([&] { return f.view().element(f.shown->id())->content() != nullptr && shownName; }, 2000));
    f.view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.view()));
    f.view().setFocus();
    const struct {
        const char* name;
        Qt::Key closes;
        Qt::Key removes;
    } cases[] = {{"Escape, then Delete", Qt::Key_Escape, Qt::Key_Delete}, {"Return, then Backspace", Qt::Key_Return, Qt::Key_Backspace}};
    for (const auto& c : cases) {
        const std::shared_ptr<DataFrame> card = f.document.item(f.shown->id()) ? f.shown : f.beside;
        // The card beside may be laid out after the first one went.
        ASSERT_TRUE(processEventsUntil(
            [&] { return f.view().element(card->id()) && f.view().element(card->id())->content(); }, 2000))
            << c.name;
        f.select({card->id()});
        QTest::keyClick(&f.view(), Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return f.view().scene()->focusItem() != nullptr; }, 2000))
            << c.name << ": the card's field has the keys";
        QTest::keyClick(&f.view(), c.closes);
        QTest::keyClick(&f.view(), c.removes);
        EXPECT_EQ(f.document.item(card->id()), nullptr) << c.name;
    }
}

TEST(CanvasView, ColumnsDroppedOnTheBackgroundMakeAFrameOnlyFromOurOwnDrags)
{
    Canvas f;
    QMimeData data;
    data.setData(PasteboardTypes::frameId(), QByteArray::fromStdString(f.shown->id().toString()));
    data.setData(PasteboardTypes::columns(), QByteArray(R"(["a","b"])"));
    const size_t before = f.document.items().size();

    // A synthetic drop has no source in this application: refused.
    const QPointF at = f.viewportPoint(QPointF(6000, 6000));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view().viewport(), &enter);
    QDropEvent foreign(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view().viewport(), &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    EXPECT_EQ(f.document.items().size(), before);

    QMimeData strange;
    strange.setData(PasteboardTypes::frameId(), QByteArray("not an id"));
    strange.setData(PasteboardTypes::columns(), QByteArray(R"(["a"])"));
    EXPECT_FALSE(f.view().dropOnCanvas(strange, true, QPointF(6000, 6000)));
    strange.setData(PasteboardTypes::frameId(), QByteArray::fromStdString(Uuid::random().toString()));
    EXPECT_FALSE(f.view().dropOnCanvas(strange, true, QPointF(6000, 6000))) << "no such frame here";
    strange.setData(PasteboardTypes::frameId(), QByteArray::fromStdString(f.shown->id().toString()));
    strange.setData(PasteboardTypes::columns(), QByteArray(R"(["a",3])"));
    EXPECT_FALSE(f.view().dropOnCanvas(strange, true, QPointF(6000, 6000)));
    EXPECT_EQ(f.document.items().size(), before);

    ASSERT_TRUE(f.view().dropOnCanvas(data, true, QPointF(6000, 6000)));
    ASSERT_EQ(f.document.items().size(), before + 1);
    const DocumentItemPtr made = f.document.items().back();
    EXPECT_EQ(made->name(), "Columns from orders");
    EXPECT_EQ(made->rect().topLeft(), QPointF(6000, 6000));
}

// Columns dragged from a table of another open project: the drag carries
// that project (its file's bytes, as the table's drag writes them) and the
// drop builds the new frame in this project from the dragged frame's record
// there. A project that does not read falls back to this project's frames
// and is reported; an id in neither refuses the drop.
TEST(CanvasView, ColumnsDraggedFromAnotherProjectMakeTheFrameHere)
{
    Canvas f;
    RecordingEnvironment otherEnvironment;
    Document other{otherEnvironment.services()};
    const auto remote = DataFrame::make(&other, flowFrame("remote", "/data/remote.csv"), QRectF(4000, 4000, 600, 400));
    other.setItems({remote});
    const auto dragOf = [](const DataFrame& frame, const QByteArray& project) {
        auto data = std::make_unique<QMimeData>();
        data->setData(PasteboardTypes::frameId(), QByteArray::fromStdString(frame.id().toString()));
        data->setData(PasteboardTypes::columns(), QByteArray(R"(["a","b"])"));
        data->setData(PasteboardTypes::document(), project);
        return data;
    };
    const auto keptColumns = [](const DocumentItemPtr& item) -> std::vector<std::string> {
        const auto frame = std::dynamic_pointer_cast<DataFrame>(item);
        const auto& steps = frame ? frame->flowDataFrame()->transforms() : std::vector<AnyTransform>{};
        const auto* keep = steps.empty() ? nullptr : steps.back().as<KeepColumnsTransform>();
        return keep ? keep->columns : std::vector<std::string>{};
    };
    const size_t before = f.document.items().size();

    // From the other project: made here, from its frame.
    ASSERT_TRUE(f.view().dropOnCanvas(*dragOf(*remote, other.projectDataForTransfer()), true, QPointF(6000, 6000)));
    ASSERT_EQ(f.document.items().size(), before + 1);
    const DocumentItemPtr made = f.document.items().back();
    EXPECT_EQ(made->name(), "Columns from remote");
    EXPECT_EQ(keptColumns(made), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(made->rect().topLeft(), QPointF(6000, 6000));
    EXPECT_EQ(other.items().size(), 1u) << "the other project is left as it was";

    // A project that does not read: this project's frame of that id.
    {
        CapturedMessages warnings;
        ASSERT_TRUE(f.view().dropOnCanvas(*dragOf(*f.shown, QByteArray("{not a project")), true, QPointF(6000, 7000)));
        EXPECT_EQ(warnings.messages().size(), 1) << "the canvas logs it";
    }
    ASSERT_EQ(f.document.items().size(), before + 2);
    EXPECT_EQ(f.document.items().back()->name(), "Columns from orders");
    EXPECT_EQ(keptColumns(f.document.items().back()), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(f.environment.capturedMessages.empty()) << "the unreadable project is reported";

    // The other project's bytes but a frame of this one (the drag's project
    // holds no such frame): this project's frame.
    ASSERT_TRUE(f.view().dropOnCanvas(*dragOf(*f.beside, other.projectDataForTransfer()), true, QPointF(6000, 8000)));
    EXPECT_EQ(f.document.items().back()->name(), "Columns from customers");

    // A frame in neither project: refused, nothing made.
    const auto stranger = DataFrame::make(nullptr, flowFrame("stranger"), QRectF(0, 0, 100, 100));
    EXPECT_FALSE(f.view().dropOnCanvas(*dragOf(*stranger, other.projectDataForTransfer()), true, QPointF(6000, 9000)));
    EXPECT_EQ(f.document.items().size(), before + 3);
}

TEST(CanvasView, AFrameDroppedBesideAnotherAsksForTheJoinSheet)
{
    Canvas f;
    f.document.sheetsManager()->setPresentableTypes({typeid(UnionItem), typeid(JoinItem)});
    const auto send = [&](QEvent::Type type, QPointF canvasPoint, Qt::MouseButtons buttons) {
        const QPointF local = f.view().mapFromScene(canvasPoint);
        QMouseEvent event(type, local, f.view().viewport()->mapToGlobal(local),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(f.view().viewport(), &event);
    };
    // The right frame is dragged to 10 points right of the left one.
    send(QEvent::MouseButtonPress, QPointF(5100, 4200), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(5000, 4200), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(4910, 4200), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(4910, 4200), Qt::NoButton);
    const auto join = f.document.sheetsManager()->openRequest<JoinItem>();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->frameIdA, f.shown->id()) << "the left frame is A";
    EXPECT_EQ(join->frameIdB, f.beside->id());
    EXPECT_FALSE(f.document.sheetsManager()->openRequest<UnionItem>());
}

} // namespace
} // namespace vorn
