/*
 * Puts a document's canvas on screen and turns the person's input there into changes to the
 * document. CanvasView takes keys, menus, drags and edit commands, reads the selection from the
 * document's selection manager, and hands the work to the document's managers or to free functions
 * for pasting and creating frames. CanvasViewController registers itself as the document's canvas
 * and passes calls from that side on to the view: reconcile, reveal an element, animate a
 * transfer, find room for a new card. Keys and menu entries meet in perform(), which asks
 * canPerform() first, so a command is judged by one rule wherever it came from. View and
 * controller can each outlive what they point at, which is why the pointers are tested before use
 * and menu actions carry guards.
 */
#include "VornTrevani/CanvasViews/CanvasViewController.h"

#include "VornTrevani/Canvas/CanvasColumnDrag.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"
#include "VornTrevani/Canvas/CanvasPlacement.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasFooterHint.h"
#include "VornTrevani/CanvasViews/EmptyCanvasMessage.h"
#include "VornTrevani/CanvasViews/ResizeMenu.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/ChartPanels/ItemPlacement.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"
#include "VornTrevani/Distributions/ColumnsPasteboard.h"
#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

#include "VornCharts/Views/ChartWebEngine.h"

#include <VornCore/Preview/Schema.h>

namespace vorn {

// The empty-canvas message must exist before followZoomController() runs, because that ends in
// placeChrome(), which uses the message without a null test. The explicit call builds the first
// zoom controls; later ones come through managersReplaced.
CanvasView::CanvasView(Document& document, QWidget* parent)
    : CanvasSurface(document, vorn::zoomController(document), parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("CanvasView"));
    setAcceptDrops(true);
    m_emptyMessage = new EmptyCanvasMessage(document, this);
    m_footerHint = new CanvasFooterHint(document, *this, this);
    connect(&document, &Document::itemsChanged, this, &CanvasView::placeChrome);
    connect(&document, &Document::managersReplaced, this, &CanvasView::followZoomController);
    connect(this, &CanvasSurface::combineRequested, this, &CanvasView::openCombination);
    followZoomController();
    // Charts in use are drawn live wherever the web engine can run.
    setLiveChartsEnabled(charts::chartWebEngineCanRun());
}

// Runs once from the constructor and again whenever the document replaces its managers. The zoom
// controls are built on a reference to one zoom controller, so they are thrown away and rebuilt
// instead of being pointed at the new one.
void CanvasView::followZoomController()
{
    if (!m_document)
        return;
    CanvasZoomController* zoom = vorn::zoomController(*m_document);
    setZoomController(zoom);
    delete m_zoomControls;
    // Cleared at once because the document may have no zoom controller, and placeChrome() below
    // takes a non-null pointer to mean there are controls to place.
    m_zoomControls = nullptr;
    if (zoom) {
        m_zoomControls = new ZoomControls(*zoom, this);
        connect(m_zoomControls, &ZoomControls::fitRequested, this, &CanvasSurface::zoomToFit);
        // A child widget added after its parent is already showing stays hidden until shown
        // explicitly, as happens when the managers are replaced later on.
        m_zoomControls->show();
    }
    placeChrome();
}

// Repeated on each change of the items and each resize, since the message's size hint and the
// viewport's geometry are read afresh here and not remembered.
void CanvasView::placeChrome()
{
    // The empty canvas's card in the middle, as large as its content asks;
    // the zoom controls 12 points in from the bottom-left corner, over the
    // scroll bars' corner.
    const QRect area = viewport()->geometry();
    const QSize size = m_emptyMessage->sizeHint();
    // Half the leftover space goes on each side: in an 800 by 600 viewport at the origin, a 300 by
    // 200 message lands at x 250, y 200.
    m_emptyMessage->setGeometry(area.x() + (area.width() - size.width()) / 2,
        area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    if (m_zoomControls) {
        // Sized before it is moved, as its height decides the y position that keeps it above the
        // bottom edge.
        m_zoomControls->adjustSize();
        m_zoomControls->move(area.x() + 12, area.bottom() - m_zoomControls->height() - 12);
        m_zoomControls->raise();
    }
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    CanvasSurface::resizeEvent(event);
    placeChrome();
}

// Opens the union or the join sheet for two frames the surface reported as combined. Nothing in
// the document changes here; the sheet is only requested, with both frame ids filled in.
void CanvasView::openCombination(const FrameCombination& combination)
{
    if (!m_document)
        return;
    DocumentSheetsManager& sheets = *m_document->sheetsManager();
    // One body serves both sheet types: the item comes by value, so its plain type also serves as
    // the template argument of canPresent. A sheet already on screen refuses the request with a
    // beep, so it is not displaced.
    const auto request = [&](auto item) {
        if (!sheets.canPresent<decltype(item)>() || sheets.isPresentingSheet()) {
            QApplication::beep();
            return;
        }
        item.frameIdA = combination.frameIdA;
        item.frameIdB = combination.frameIdB;
        sheets.request(std::move(item));
    };
    if (combination.kind == FrameCombination::Kind::union_)
        request(UnionItem());
    else
        request(JoinItem());
}

// Gives the selected, visible items in the document's order, not in the order of the id set. It is
// empty when the selection is of another kind, such as columns inside a frame, so item commands
// then find nothing to act on.
std::vector<DocumentItemPtr> CanvasView::selectedItems() const
{
    std::vector<DocumentItemPtr> items;
    if (!m_document || !std::holds_alternative<CanvasItemsSelection>(m_document->selectionManager().selection))
        return items;
    const std::set<Uuid> ids = m_document->selectionManager().selectedItemIds();
    for (const DocumentItemPtr& item : m_document->items())
        if (ids.count(item->id()) && !item->isHidden())
            items.push_back(item);
    return items;
}

// Tells which commands this view handles at all, whatever the selection or clipboard. Whether one
// can run right now is canPerform()'s answer.
bool CanvasView::respondsTo(EditCommand command) const
{
    switch (command) {
    case EditCommand::cut:
    case EditCommand::copy:
    case EditCommand::paste:
    case EditCommand::delete_:
    case EditCommand::selectAll:
    case EditCommand::duplicate: return true;
    default: return false;
    }
}

// Takes explicit ids rather than the selection, because the frame menu passes its own set. When
// there are no contents to copy, the clipboard keeps what it had.
void CanvasView::copyItems(const std::set<Uuid>& ids)
{
    if (!m_document)
        return;
    // The clipboard takes ownership of the data in setMimeData, hence the release.
    if (std::unique_ptr<QMimeData> contents = canvasItemsMimeData(*m_document, ids))
        QGuiApplication::clipboard()->setMimeData(contents.release());
}

Alert CanvasView::unreadablePasteAlert()
{
    return unreadableCanvasItemsAlert();
}

// Pastes about the given canvas point; without one, the called paste functions choose the place.
void CanvasView::paste(std::optional<QPointF> canvasPoint)
{
    Document* document = m_document.data();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (!document || !clipboard)
        return;
    // Canvas items win when the clipboard offers both formats; columns are read only when they
    // come alone.
    if (!clipboard->hasFormat(PasteboardTypes::canvasItems()) && clipboard->hasFormat(PasteboardTypes::columns())) {
        pasteColumns(*clipboard, canvasPoint);
        return;
    }
    // Only an unreadable clipboard is reported to the person. Any other outcome, including one
    // that pasted nothing, passes silently.
    if (pasteCanvasItems(*document, *clipboard, canvasPoint) == CanvasItemsPaste::unreadable)
        (void)document->services().alert(unreadablePasteAlert());
}

// Expects a live document, which paste() has checked. The canvas point matters only for a new
// frame, as an existing frame already has its place.
void CanvasView::pasteColumns(const QMimeData& clipboard, std::optional<QPointF> canvasPoint)
{
    // Into the one selected frame (the insert-columns sheet), else as a new
    // frame of the copied columns.
    const std::optional<ColumnsObjectData> data = readColumnsPayload(clipboard.data(PasteboardTypes::columns()));
    // Unreadable data is both captured for diagnosis and shown to the person, and the document
    // stays untouched.
    if (!data) {
        m_document->services().capture(QStringLiteral("Paste columns: the clipboard's columns do not read"));
        (void)m_document->services().alert(unreadablePasteAlert());
        return;
    }
    const std::vector<DocumentItemPtr> selected = selectedItems();
    // Exactly one selected item counts, and it must be a frame. With a single chart or two frames
    // selected, the columns become a new frame instead.
    if (selected.size() == 1 && std::dynamic_pointer_cast<DataFrame>(selected.front())) {
        pasteColumnsIntoFrame(*m_document, selected.front()->id(), std::nullopt, clipboard);
        return;
    }
    createFrameFromColumns(*m_document, *data->dataFrame, data->columns, canvasPoint);
}

// Keys handled here are accepted and go no further; the rest fall through to the surface.
// Modifiers are compared for equality, so Shift+Delete, for one, is not taken as Delete.
void CanvasView::keyPressEvent(QKeyEvent* event)
{
    // A live frame view with the keyboard (its editor, a cell) keeps its keys.
    if (contentHasKeyboard() || !m_document) {
        CanvasSurface::keyPressEvent(event);
        return;
    }
    // The keypad flag is dropped because keys on the number pad carry it, and some platforms set
    // it on the arrow keys too; the exact comparisons below would otherwise miss them.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_V && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        // Ctrl+Shift+V pastes under the pointer, but only if the pointer is over the viewport;
        // elsewhere it pastes without a point, since the mapped position would lie outside what is
        // shown.
        paste(viewport()->rect().contains(pointer) ? std::optional<QPointF>(mapToScene(pointer)) : std::nullopt);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && modifiers == Qt::NoModifier) {
        descendIntoSelectedFrame();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && modifiers == Qt::NoModifier) {
        deleteAndMoveOn();
        event->accept();
        return;
    }
    CanvasSurface::keyPressEvent(event);
}

namespace {

// The local files of a drop; none when it carries no link or any link that
// is no local file (a drop is taken whole or not at all).
QStringList droppedLocalFiles(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        // Returning here also drops the paths gathered so far: a.csv followed by a web link gives
        // an empty list, not a list with a.csv alone.
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

// The verdict used while a drag moves and once more when it drops. It only inspects the data;
// dropOnCanvas() may still refuse, for example when the dragged frame cannot be found.
bool CanvasView::isCanvasDrop(const QDropEvent& event) const
{
    // Columns count only from this application's own drags: another
    // program's data never names our frames. Over a live frame view, the
    // view takes what it takes.
    if (!m_document || elementContentAt(event.position()))
        return false;
    // Qt gives a drop event a source object only if the drag began in this application, so a null
    // source rules the columns out.
    if (event.source() && offersCanvasColumnDrag(*event.mimeData()))
        return true;
    return !droppedLocalFiles(*event.mimeData()).isEmpty();
}

// True only over the content of a card. Its title band or the bare canvas belongs to the canvas's
// own drop handling, even though the band is part of an element.
bool CanvasView::elementContentAt(QPointF viewportPoint) const
{
    const QPointF scenePoint = mapToScene(viewportPoint.toPoint());
    const CanvasElementItem* element = elementAt(scenePoint);
    return element && element->isContentPoint(scenePoint);
}

// The test is deliberately looser than isCanvasDrop(): links of any sort are let in, also when the
// drag enters over a card. Qt sends no move events to a widget that refused the enter, so a strict
// test here would lose the drag before it reached a spot that takes it. dragMoveEvent() makes the
// finer choice.
void CanvasView::dragEnterEvent(QDragEnterEvent* event)
{
    CanvasSurface::dragEnterEvent(event);
    // Welcomed at once, so that the drag goes on over the background.
    const bool ownColumns = event->source() && offersCanvasColumnDrag(*event->mimeData());
    if (m_document && (ownColumns || event->mimeData()->hasUrls())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void CanvasView::dragMoveEvent(QDragMoveEvent* event)
{
    // The surface goes first so that the content under the pointer can answer. Over content its
    // answer stands; elsewhere the lines below replace it, either way.
    CanvasSurface::dragMoveEvent(event);
    if (elementContentAt(event->position()))
        return;
    if (isCanvasDrop(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Content gets the drop through the surface alone, and the canvas alone handles the rest, so one
// drop is never carried out twice.
void CanvasView::dropEvent(QDropEvent* event)
{
    if (elementContentAt(event->position())) {
        CanvasSurface::dropEvent(event);
        return;
    }
    const QPointF location = mapToScene(event->position().toPoint());
    // The data is acted on only after isCanvasDrop() agrees, and the event is accepted only if
    // something was created from it. A refused drop is ignored, so the drag's source does not take
    // it as done.
    if (isCanvasDrop(*event) && dropOnCanvas(*event->mimeData(), event->source() != nullptr, location)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Returns true once the drop has been handed on, false if it is refused with nothing changed.
// Columns are tried first, and a column drag that fails does not fall back to the files it might
// also carry.
bool CanvasView::dropOnCanvas(const QMimeData& data, bool fromThisApplication, QPointF location)
{
    if (!m_document)
        return false;
    if (fromThisApplication && offersCanvasColumnDrag(data)) {
        // The frame's record in the project the drag came from (another
        // open project's), else this project's frame; an id that does not
        // read or names no frame in either refuses the drop.
        const std::optional<CanvasColumnDrag> drag = readCanvasColumnDrag(data);
        if (!drag)
            return false;
        const DraggedProject dragged = readDraggedProject(data, drag->frameId);
        // An unreadable project is only noted. The drop goes on, as this document may hold the
        // frame itself.
        if (dragged.state == DraggedProject::State::unreadable)
            m_document->services().capture(QStringLiteral("Column drop: the dragged project does not read"));
        std::shared_ptr<DataFrame> frame;
        // The record carried by the drag is used only for another project. Within the same project
        // the document's own frame is the current one, so it is looked up below.
        if (dragged.state == DraggedProject::State::read && dragged.projectId != m_document->id())
            frame = dragged.frame;
        // Reached for a drag within this project, and also when the other project gave no frame.
        // An item with that id that is not a frame casts to null and refuses the drop.
        if (!frame)
            frame = std::dynamic_pointer_cast<DataFrame>(m_document->item(drag->frameId));
        if (!frame)
            return false;
        createFrameFromColumns(*m_document, *frame, drag->columns, location);
        return true;
    }
    const QStringList files = droppedLocalFiles(data);
    if (files.isEmpty())
        return false;
    addLocalFileSources(*m_document, files, location);
    return true;
}

// Moves from the card to its columns, on the Down key. Expects a live document, which
// keyPressEvent() has checked.
void CanvasView::descendIntoSelectedFrame()
{
    // The frame's remembered columns, else its first column, become the
    // selection, and its live view takes the keyboard.
    const std::set<Uuid> selected = m_document->selectionManager().selectedItemIds();
    // With several items selected, the first id in the set's order decides; if that item is not a
    // frame, the step ends in a beep even when another selected one is.
    const auto frame = selected.empty() ? nullptr : std::dynamic_pointer_cast<DataFrame>(m_document->item(*selected.begin()));
    const std::shared_ptr<const Schema> schema = frame ? frame->state()->schema : nullptr;
    if (!schema || schema->columns.empty()) {
        QApplication::beep();
        return;
    }
    const auto remembered = m_document->selectionManager().lastColumnsSelectionByFrame.find(frame->id());
    // The first column is safe to read because an empty schema has returned above. The names are
    // copied out before the selection manager is updated, as that update may change the very map
    // they are remembered in.
    std::set<std::string> columns {schema->columns.front().name};
    if (remembered != m_document->selectionManager().lastColumnsSelectionByFrame.end())
        columns = remembered->second;
    m_document->updateSelectionManager(
        [&](DocumentSelectionManager& manager) { manager.selectColumns(frame->id(), std::move(columns)); });
    // A card without live content keeps the new column selection, but the keyboard focus stays
    // where it was.
    if (const CanvasElementItem* card = element(frame->id()))
        if (QWidget* content = card->content())
            content->setFocus(Qt::OtherFocusReason);
}

// Behind the Delete and Backspace keys only; the Delete command in a menu goes straight to
// perform() and does not pick a next item.
void CanvasView::deleteAndMoveOn()
{
    // The first visible item that was not deleted takes the selection.
    const std::vector<DocumentItemPtr> deleted = selectedItems();
    if (deleted.empty())
        return;
    // The order is noted before the delete, since the document's own list changes with it. With A,
    // B, C visible and B deleted, A is selected afterwards; with A deleted, B is.
    std::vector<Uuid> visible;
    for (const DocumentItemPtr& item : m_document->items())
        if (!item->isHidden())
            visible.push_back(item->id());
    std::set<Uuid> old;
    for (const DocumentItemPtr& item : deleted)
        old.insert(item->id());
    perform(EditCommand::delete_);
    // Tested again because the delete may ask the person first, and the document can go away while
    // a question is open.
    if (!m_document)
        return;
    // The lookup in the document guards against items that went along with the deleted ones: an id
    // noted earlier need not exist any more.
    for (const Uuid& id : visible)
        if (!old.count(id) && m_document->item(id)) {
            m_document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({id}); });
            return;
        }
}

// Paste looks only at the formats on offer, not at whether the data reads; unreadable data is met
// with an alert in paste(). Select all needs at least one element on the canvas, and the remaining
// commands need a selected visible item.
bool CanvasView::canPerform(EditCommand command) const
{
    if (!m_document)
        return false;
    if (command == EditCommand::selectAll)
        return !elements().empty();
    if (command == EditCommand::paste) {
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        return clipboard
            && (clipboard->hasFormat(PasteboardTypes::canvasItems()) || clipboard->hasFormat(PasteboardTypes::columns()));
    }
    // Duplicate too: the document copies a chosen chart card as it copies
    // a frame.
    return !selectedItems().empty();
}

// The common way in for keys and menus. A command that cannot run beeps and changes nothing, so
// callers need not test first.
void CanvasView::perform(EditCommand command)
{
    Document* document = m_document.data();
    if (!document || !canPerform(command)) {
        QApplication::beep();
        return;
    }
    switch (command) {
    case EditCommand::selectAll: {
        // Collected from the elements on the canvas rather than the document's items, so an item
        // without a card is not selected.
        std::set<Uuid> all;
        for (const CanvasElementItem* element : elements())
            all.insert(element->id());
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(all); });
        break;
    }
    case EditCommand::copy:
    case EditCommand::cut: {
        const std::vector<DocumentItemPtr> items = selectedItems();
        std::set<Uuid> ids;
        for (const DocumentItemPtr& item : items)
            ids.insert(item->id());
        // Copied before the question about linked charts is asked, so declining the cut still
        // leaves the items on the clipboard and in the document.
        copyItems(ids);
        // Cut takes away everything it copied (charts too), as Delete does.
        if (command == EditCommand::cut && document->confirmDeletingLinkedCharts(items))
            document->itemsManager()->deleteItems(items, true);
        break;
    }
    case EditCommand::paste:
        // The right-click point is used up by this paste. Left in place, it would also steer the
        // next one, which may come from the keyboard.
        paste(std::exchange(m_rightClickLocation, std::nullopt));
        break;
    case EditCommand::duplicate: {
        std::set<Uuid> ids;
        for (const DocumentItemPtr& item : selectedItems())
            ids.insert(item->id());
        document->duplicateItems(ids, true);
        break;
    }
    case EditCommand::delete_: {
        // The same list is confirmed and deleted, so the answer applies to exactly the items the
        // question was about, whatever the selection does meanwhile.
        const std::vector<DocumentItemPtr> items = selectedItems();
        if (document->confirmDeletingLinkedCharts(items))
            document->itemsManager()->deleteItems(items, true);
        break;
    }
    default: break;
    }
}

// Returns a menu for the caller to show, or null when the document is gone.
QMenu* CanvasView::backgroundMenu(QPointF canvasPoint)
{
    Document* document = m_document.data();
    if (!document)
        return nullptr;
    // The Paste action goes through perform(), which takes no point, so the place of the click is
    // left here for it to pick up.
    m_rightClickLocation = canvasPoint;
    auto* menu = new QMenu(this);
    QPointer<Document> guard(document);
    // Whether the sheet can be presented is asked again when the action runs: the enabled state
    // below was right when the menu was built, and the menu may stay open for a while.
    QAction* newSource = menu->addAction(tr("New Source"), menu, [guard] {
        if (guard && guard->sheetsManager()->canPresent<SourceImportItem>())
            guard->sheetsManager()->request(SourceImportItem());
    });
    newSource->setEnabled(document->sheetsManager()->canPresent<SourceImportItem>());
    menu->addSeparator();
    QAction* paste = menu->addAction(tr("Paste"), menu, [view = QPointer<CanvasView>(this)] {
        if (view)
            view->perform(EditCommand::paste);
    });
    paste->setEnabled(canPerform(EditCommand::paste));
    return menu;
}

// Builds the menu for whatever lies at the point and may change the selection on the way.
// Connections are asked first, so a curve found there wins over a card at the same point. The
// result is null only when the document is gone.
QMenu* CanvasView::contextMenuAt(QPoint viewportPoint)
{
    Document* document = m_document.data();
    if (!document)
        return nullptr;
    if (const CanvasConnectionItem* curve = connectionAt(mapToScene(viewportPoint)))
        return connectionMenu(curve->connectionId(), curve->mode());
    CanvasElementItem* element = elementAt(mapToScene(viewportPoint));
    if (!element)
        return backgroundMenu(mapToScene(viewportPoint));
    // The right-clicked element joins the selection as a click would.
    std::set<Uuid> selected;
    if (std::holds_alternative<CanvasItemsSelection>(document->selectionManager().selection))
        selected = document->selectionManager().selectedItemIds();
    // A card already selected leaves the selection alone: with A and B selected, a right click on
    // B offers a menu for both, while one on C selects C only.
    if (!selected.count(element->id())) {
        selected = {element->id()};
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(selected); });
    }
    const DocumentItemPtr item = document->item(element->id());
    if (auto frame = std::dynamic_pointer_cast<DataFrame>(item)) {
        // Rename edits the name in the card's live header; the document is
        // the sender, so another copy of the project renames nothing.
        std::function<void()> rename;
        // Without live content there is no name field to edit, so the function stays empty.
        if (element->content())
            rename = [view = QPointer<CanvasView>(this), id = element->id()] {
                if (view)
                    view->requestRename(id);
            };
        // Its "Resize" submenu comes from the document's canvas, this one.
        auto* menu = new FrameContextMenu(*document, *frame, selected, std::move(rename), true, this);
        menu->setCopy([view = QPointer<CanvasView>(this)](const std::set<Uuid>& ids) {
            if (view)
                view->copyItems(ids);
        });
        return menu;
    }
    auto* menu = new QMenu(this);
    if (auto chart = std::dynamic_pointer_cast<DataChart>(item)) {
        // The header's Rename and Edit Chart too: the keyboard's menu (the
        // Menu key, Shift+F10) opens here, and the header's own menu has no key.
        menu->addAction(tr("Rename"), menu, [view = QPointer<CanvasView>(this), id = element->id()] {
            if (view)
                view->requestRename(id);
        });
        // The chart is captured as a shared pointer, so it still exists when the delayed call
        // runs, even if it was deleted in between.
        menu->addAction(tr("Edit Chart"), menu, [view = QPointer<CanvasView>(this), guard = QPointer<Document>(document), chart] {
            // After the menu has closed: the tab takes the window's focus.
            QTimer::singleShot(0, view, [guard, chart] {
                if (guard)
                    CanvasChartView::openExplorationTab(*guard, *chart);
            });
        });
        menu->addSeparator();
    }
    // Parented to the menu, so the submenu goes when the menu does.
    menu->addMenu(new ResizeMenu(*this, element->id(), menu));
    menu->addAction(tr("Copy"), menu, [this] { perform(EditCommand::copy); });
    menu->addAction(tr("Delete"), menu, [this] { perform(EditCommand::delete_); });
    return menu;
}

// The title follows the mode at the time of opening. The actions keep only the id and look the
// connections up when they run, so they reach the document's current set and do nothing if the
// document is gone.
QMenu* CanvasView::connectionMenu(const Uuid& connectionId, CanvasConnection::Mode mode)
{
    auto* menu = new QMenu(this);
    QPointer<Document> guard(m_document);
    const QString toggleTitle = mode == CanvasConnection::Mode::read ? tr("Switch to Read & Write") : tr("Switch to Read Only");
    menu->addAction(toggleTitle, menu, [guard, connectionId] {
        if (CanvasConnections* connections = guard ? canvasConnections(*guard) : nullptr)
            connections->toggleConnectionMode(connectionId);
    });
    menu->addSeparator();
    menu->addAction(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Remove Connection"), menu, [guard, connectionId] {
        if (CanvasConnections* connections = guard ? canvasConnections(*guard) : nullptr)
            connections->removeConnection(connectionId);
    });
    return menu;
}

// Finds where a menu opened from the keyboard should appear, in viewport coordinates. The selected
// elements are tried in the order of their ids and the first with some part in view wins; the
// answer is empty when none shows.
std::optional<QPoint> CanvasView::selectedElementMenuPoint() const
{
    const Document* document = m_document.data();
    if (!document || !std::holds_alternative<CanvasItemsSelection>(document->selectionManager().selection))
        return std::nullopt;
    for (const Uuid& id : document->selectionManager().selectedItemIds())
        if (const CanvasElementItem* selected = element(id)) {
            // Just inside the title band's bottom left: beside the element.
            const QRectF band = selected->headerBand();
            // The inset is in scene units and applied before mapping: a band with left 100 and
            // bottom 40 gives the scene point (108, 38).
            const QPoint point = mapFromScene(QPointF(band.left() + 8, band.bottom() - 2));
            if (viewport()->rect().contains(point))
                return point;
            // The band scrolled away: the top left of what shows of it.
            const QRect shown = mapFromScene(selected->sceneBoundingRect()).boundingRect() & viewport()->rect();
            // Halving keeps the point inside a thin remainder: where only 10 pixels of width show,
            // the offset is 5 rather than 8.
            if (!shown.isEmpty())
                return shown.topLeft() + QPoint(std::min(8, shown.width() / 2), std::min(8, shown.height() / 2));
        }
    return std::nullopt;
}

// Chooses the menu, then shows it without waiting. Over a card's content the plain graphics view
// passes the event to the item, and no canvas menu is built.
void CanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10): the selected element's
    // menu beside it; with none in view, the background's in the middle
    // (never the menu of a card that happens to stand there).
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    QPoint at = event->pos();
    QMenu* menu = nullptr;
    if (fromKeyboard) {
        const std::optional<QPoint> beside = selectedElementMenuPoint();
        at = beside.value_or(viewport()->rect().center());
        menu = beside ? contextMenuAt(at) : backgroundMenu(mapToScene(at));
    } else if (const CanvasElementItem* element = elementAt(mapToScene(at));
        element && element->isContentPoint(mapToScene(at))) {
        // A live frame view offers its own menus (a column's, a cell's).
        QGraphicsView::contextMenuEvent(event);
        return;
    } else {
        menu = contextMenuAt(at);
    }
    if (!menu)
        return;
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself on closing.
    // Otherwise each right click would leave another menu behind as a child of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A keyboard event's own position is not where the menu was placed above, so the chosen point
    // is mapped instead.
    menu->popup(fromKeyboard ? viewport()->mapToGlobal(at) : event->globalPos());
    event->accept();
}

// The view is made without a parent, and the controller tests its pointer before each use in case
// the view goes first.
CanvasViewController::CanvasViewController(Document& document, QObject* parent)
    : DocumentCanvas(parent)
    , m_document(&document)
    , m_view(new CanvasView(document))
{
    document.setCanvas(this);
}

// Unregisters only if this is still the document's canvas. Another controller may have taken the
// place since, and clearing it then would leave the document without the canvas that is in use.
CanvasViewController::~CanvasViewController()
{
    if (m_document && m_document->canvas() == this)
        m_document->setCanvas(nullptr);
}

void CanvasViewController::revealElement(const Uuid& itemId)
{
    if (m_view)
        m_view->revealElement(itemId);
}

// The centre is stored before the reconcile, so that what is kept is the middle as it stood before
// the elements changed.
void CanvasViewController::reloadCanvas()
{
    if (!m_view)
        return;
    m_view->storeCenter();
    m_view->reconcile();
}

QRectF CanvasViewController::visibleContentRect() const
{
    // The middle 60 % of what is on screen, at least 840 by 540, so that a
    // new card shows whole where the person looks, and kept on the surface.
    // A canvas not laid out yet (a tab shows) has nothing visible: the card
    // goes about the stored centre, where the canvas will open.
    QRectF area;
    if (m_view && m_view->isLaidOut()) {
        area = placementRect(m_view->visibleCanvasRect());
    } else {
        const CanvasZoomController* zoom = m_document ? zoomController(*m_document) : nullptr;
        area = placementRect(QRectF());
        area.moveCenter(zoom ? zoom->canvasCenter : CanvasZoomController::defaultCanvasCenter);
    }
    const double extent = CanvasSurface::surfaceExtent;
    // The upper bound is held at 0 or more because std::clamp requires that it not lie below the
    // lower one, which an area wider than the surface would cause. A left edge of -50 becomes 0;
    // one too far right moves back until the right edge meets the surface's.
    area.moveLeft(std::clamp(area.left(), 0.0, std::max(0.0, extent - area.width())));
    area.moveTop(std::clamp(area.top(), 0.0, std::max(0.0, extent - area.height())));
    // freeArea() reads the view without testing it, so it is called only when there is one.
    return m_view ? freeArea(area) : area;
}

// Needs a live view; both callers test for it. `placed` holds frames already given out in the same
// addition, which have no elements yet and would otherwise be handed out twice.
QRectF CanvasViewController::freeArea(const QRectF& area, const std::vector<QRectF>& placed) const
{
    // A new card never lands on the others: where what is shown is taken,
    // it goes to the first free place beside the card nearest the middle of
    // the screen (as a new chart goes beside its frame), kept 20 points
    // from every card; of cards as near, the first in the document's order,
    // then those of the same addition in their order.
    if (!m_document)
        return area;
    // Two lists with different uses: this one holds every taken place for the search, in whatever
    // order, while `cards` is in the document's order because that order settles ties.
    std::vector<QRectF> occupied;
    for (const CanvasElementItem* element : m_view->elements())
        occupied.push_back(element->frame());
    occupied.insert(occupied.end(), placed.begin(), placed.end());
    std::vector<QRectF> cards;
    for (const DocumentItemPtr& item : m_document->items())
        if (const CanvasElementItem* element = m_view->element(item->id()))
            cards.push_back(element->frame());
    cards.insert(cards.end(), placed.begin(), placed.end());
    // Growing the wanted area by the clearance makes a card that is merely too close count as a
    // hit: an area at (100, 100) of 840 by 540 is tested as (80, 80) of 880 by 580 with a
    // clearance of 20.
    const QRectF grown = area.adjusted(-freePlacementClearance, -freePlacementClearance, freePlacementClearance,
        freePlacementClearance);
    std::optional<QRectF> nearest;
    double nearestDistance = 0;
    for (const QRectF& frame : cards) {
        // An empty frame cannot serve as the card to go beside. Cards away from the wanted area
        // are skipped too, so that only real obstacles decide.
        if (frame.isEmpty() || !frame.intersects(grown))
            continue;
        const QPointF apart = frame.center() - area.center();
        // The squared distance orders the cards just as the true one would: (30, 40) apart gives
        // 2500 and beats (60, 0) with 3600.
        const double distance = apart.x() * apart.x() + apart.y() * apart.y();
        // Strictly less, so of two cards equally near the earlier one stays.
        if (!nearest || distance < nearestDistance) {
            nearest = frame;
            nearestDistance = distance;
        }
    }
    // Nothing stands in the way, so the wanted area is returned unmoved.
    if (!nearest)
        return area;
    const double extent = CanvasSurface::surfaceExtent;
    return findFreeFrame(occupied, area.size(), *nearest, QSizeF(extent, extent));
}

// For callers placing several cards in a row: each result should be added to `placed` before the
// next call. Without a view there is nothing to avoid, and the wanted rectangle comes back as it
// is.
QRectF CanvasViewController::clearRect(const QRectF& wanted, const std::vector<QRectF>& placed) const
{
    return m_view ? freeArea(wanted, placed) : wanted;
}

// Empty both when the view is gone and when the item has no element on the canvas.
std::optional<QRectF> CanvasViewController::elementRect(const Uuid& itemId) const
{
    if (m_view)
        if (const CanvasElementItem* element = m_view->element(itemId))
            return element->frame();
    return std::nullopt;
}

// The arguments are not used: the view reconciles as a whole, so the document must already hold
// the new items when this is called.
void CanvasViewController::addElements(const std::vector<DocumentItemPtr>&, bool)
{
    if (m_view)
        m_view->reconcile();
}

// As with adding, the ids are not used, and the items must have left the document before the call.
void CanvasViewController::removeElements(const std::vector<Uuid>&)
{
    if (m_view)
        m_view->reconcile();
}

void CanvasViewController::refreshConnections()
{
    if (m_view)
        m_view->reconcileConnections();
}

// Does nothing if the connection has no curve on the canvas, so a transfer may be announced
// whether or not it can be seen.
void CanvasViewController::animateConnectionTransfer(const Uuid& connectionId, TransferDirection direction)
{
    if (CanvasConnectionItem* curve = m_view ? m_view->connectionItem(connectionId) : nullptr)
        curve->startTransfer(direction == TransferDirection::chartToFrame ? CanvasConnectionItem::Transfer::chartToFrame
                                                                          : CanvasConnectionItem::Transfer::frameToChart);
}

void CanvasViewController::stopConnectionTransfer(const Uuid& connectionId)
{
    if (CanvasConnectionItem* curve = m_view ? m_view->connectionItem(connectionId) : nullptr)
        curve->stopTransfer();
}

// Null when the view is gone, so callers must test the result before adding it to a menu.
QMenu* CanvasViewController::makeResizeMenu(const Uuid& itemId, QWidget* parent)
{
    return m_view ? new ResizeMenu(*m_view, itemId, parent) : nullptr;
}

// Null when the document has no canvas, or one that is not a CanvasViewController.
CanvasViewController* canvasViewController(const Document& document)
{
    return qobject_cast<CanvasViewController*>(document.canvas());
}

} // namespace vorn
