#include "VornTrevani/CanvasViews/CanvasViewController.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasFooterHint.h"
#include "VornTrevani/CanvasViews/EmptyCanvasMessage.h"
#include "VornTrevani/CanvasViews/ResizeMenu.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

namespace vorn {

CanvasView::CanvasView(Document& document, QWidget* parent)
    : CanvasSurface(document, vorn::zoomController(document), parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("CanvasView"));
    m_emptyMessage = new EmptyCanvasMessage(document, this);
    m_footerHint = new CanvasFooterHint(document, *this, this);
    connect(&document, &Document::itemsChanged, this, &CanvasView::placeChrome);
    connect(&document, &Document::managersReplaced, this, &CanvasView::followZoomController);
    connect(this, &CanvasSurface::combineRequested, this, &CanvasView::openCombination);
    followZoomController();
}

void CanvasView::followZoomController()
{
    if (!m_document)
        return;
    CanvasZoomController* zoom = vorn::zoomController(*m_document);
    setZoomController(zoom);
    delete m_zoomControls;
    m_zoomControls = nullptr;
    if (zoom) {
        m_zoomControls = new ZoomControls(*zoom, this);
        connect(m_zoomControls, &ZoomControls::fitRequested, this, &CanvasSurface::zoomToFit);
        m_zoomControls->show();
    }
    placeChrome();
}

void CanvasView::placeChrome()
{
    // The empty canvas's card in the middle, as large as its content asks;
    // the zoom controls 12 points in from the bottom-left corner, over the
    // scroll bars' corner.
    const QRect area = viewport()->geometry();
    const QSize size = m_emptyMessage->sizeHint();
    m_emptyMessage->setGeometry(area.x() + (area.width() - size.width()) / 2,
        area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    if (m_zoomControls) {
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

void CanvasView::openCombination(const FrameCombination& combination)
{
    if (!m_document)
        return;
    DocumentSheetsManager& sheets = *m_document->sheetsManager();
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

bool CanvasView::respondsTo(EditCommand command) const
{
    return command == EditCommand::delete_ || command == EditCommand::selectAll || command == EditCommand::duplicate;
}

bool CanvasView::canPerform(EditCommand command) const
{
    if (!m_document)
        return false;
    if (command == EditCommand::selectAll)
        return !elements().empty();
    if (command == EditCommand::duplicate) {
        const std::vector<DocumentItemPtr> items = selectedItems();
        return std::any_of(items.begin(), items.end(), [](const DocumentItemPtr& item) {
            return item->type() == DocumentItemType::Frame;
        });
    }
    return !selectedItems().empty();
}

void CanvasView::perform(EditCommand command)
{
    Document* document = m_document.data();
    if (!document || !canPerform(command)) {
        QApplication::beep();
        return;
    }
    switch (command) {
    case EditCommand::selectAll: {
        std::set<Uuid> all;
        for (const CanvasElementItem* element : elements())
            all.insert(element->id());
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(all); });
        break;
    }
    case EditCommand::duplicate: {
        std::set<Uuid> ids;
        for (const DocumentItemPtr& item : selectedItems())
            ids.insert(item->id());
        document->duplicateItems(ids, true);
        break;
    }
    case EditCommand::delete_: {
        const std::vector<DocumentItemPtr> items = selectedItems();
        if (document->confirmDeletingLinkedCharts(items))
            document->itemsManager()->deleteItems(items, true);
        break;
    }
    default: break;
    }
}

QMenu* CanvasView::contextMenuAt(QPoint viewportPoint)
{
    Document* document = m_document.data();
    if (!document)
        return nullptr;
    CanvasElementItem* element = elementAt(mapToScene(viewportPoint));
    if (!element) {
        auto* menu = new QMenu(this);
        QPointer<Document> guard(document);
        QAction* newSource = menu->addAction(tr("New Source"), menu, [guard] {
            if (guard && guard->sheetsManager()->canPresent<SourceImportItem>())
                guard->sheetsManager()->request(SourceImportItem());
        });
        newSource->setEnabled(document->sheetsManager()->canPresent<SourceImportItem>());
        menu->addSeparator();
        // Pasting copied canvas items comes with the canvas's pasteboard.
        menu->addAction(tr("Paste"))->setEnabled(false);
        return menu;
    }
    // The right-clicked element joins the selection as a click would.
    std::set<Uuid> selected;
    if (std::holds_alternative<CanvasItemsSelection>(document->selectionManager().selection))
        selected = document->selectionManager().selectedItemIds();
    if (!selected.count(element->id())) {
        selected = {element->id()};
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(selected); });
    }
    const DocumentItemPtr item = document->item(element->id());
    if (auto frame = std::dynamic_pointer_cast<DataFrame>(item)) {
        // Rename edits the name in the card's live header; the document is
        // the sender, so another copy of the project renames nothing.
        std::function<void()> rename;
        if (element->content())
            rename = [view = QPointer<CanvasView>(this), id = element->id()] {
                if (view)
                    view->requestRename(id);
            };
        auto* menu = new FrameContextMenu(*document, *frame, selected, std::move(rename), true, this);
        menu->setResizeMenu(new ResizeMenu(*this, element->id(), menu));
        return menu;
    }
    auto* menu = new QMenu(this);
    menu->addMenu(new ResizeMenu(*this, element->id(), menu));
    menu->addAction(tr("Delete"), menu, [this] { perform(EditCommand::delete_); });
    return menu;
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    // A live frame view offers its own menus (a column's, a cell's).
    if (const CanvasElementItem* element = elementAt(mapToScene(event->pos()));
        element && element->isContentPoint(mapToScene(event->pos()))) {
        QGraphicsView::contextMenuEvent(event);
        return;
    }
    QMenu* menu = contextMenuAt(event->pos());
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

CanvasViewController::CanvasViewController(Document& document, QObject* parent)
    : DocumentCanvas(parent)
    , m_document(&document)
    , m_view(new CanvasView(document))
{
    document.setCanvas(this);
}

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

void CanvasViewController::reloadCanvas()
{
    if (!m_view)
        return;
    m_view->storeCenter();
    m_view->reconcile();
}

QRectF CanvasViewController::visibleContentRect() const
{
    // What is on screen, grown about its middle to at least 1400 by 900 and
    // kept on the surface. A canvas not laid out yet (a tab shows) stands
    // for the stored centre.
    const CanvasZoomController* zoom = m_document ? zoomController(*m_document) : nullptr;
    QRectF visible;
    if (m_view && m_view->isLaidOut())
        visible = m_view->visibleCanvasRect();
    else
        visible = QRectF(zoom ? zoom->canvasCenter : CanvasZoomController::defaultCanvasCenter, QSizeF(0, 0));
    const QSizeF size = visible.size().expandedTo(QSizeF(1400, 900));
    QRectF area(visible.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const double extent = CanvasSurface::surfaceExtent;
    area.moveLeft(std::clamp(area.left(), 0.0, std::max(0.0, extent - area.width())));
    area.moveTop(std::clamp(area.top(), 0.0, std::max(0.0, extent - area.height())));
    return area;
}

std::optional<QRectF> CanvasViewController::elementRect(const Uuid& itemId) const
{
    if (m_view)
        if (const CanvasElementItem* element = m_view->element(itemId))
            return element->frame();
    return std::nullopt;
}

void CanvasViewController::addElements(const std::vector<DocumentItemPtr>&, bool)
{
    if (m_view)
        m_view->reconcile();
}

void CanvasViewController::removeElements(const std::vector<Uuid>&)
{
    if (m_view)
        m_view->reconcile();
}

void CanvasViewController::refreshConnections()
{
    if (m_view)
        m_view->viewport()->update();
}

CanvasViewController* canvasViewController(const Document& document)
{
    return qobject_cast<CanvasViewController*>(document.canvas());
}

} // namespace vorn
