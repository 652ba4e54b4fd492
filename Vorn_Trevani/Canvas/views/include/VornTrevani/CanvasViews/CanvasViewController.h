#pragma once
// The canvas of a document window: the zoomable surface with the document's
// visible items as cards, the zoom controls in its bottom-left corner, the
// footer hint of a drag that would combine two frames, and the empty
// canvas's card while nothing is on it. It answers what the document model
// asks of a loaded canvas (DocumentCanvas: where new items go, where an
// element is, redraws) and the Edit commands that reach the canvas (Cut,
// Copy, Paste, Delete, Select All, Duplicate).
//
// Registered with its document (Document::setCanvas) for its whole life.
// Follows the document's zoom state, which a read project replaces.
// Main thread only.

#include "VornTrevani/Canvas/CanvasConnection.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/ColumnOpsViews/CanvasResizeMenus.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QPointer>

#include <optional>

class QMenu;
class QMimeData;

namespace vorn {

class CanvasFooterHint;
class Document;
class EmptyCanvasMessage;
class ZoomControls;

// The canvas surface with its chrome; the layout manager recognises it by
// this class name when it has the keyboard.
class CanvasView : public CanvasSurface, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    explicit CanvasView(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] EmptyCanvasMessage* emptyMessage() const noexcept { return m_emptyMessage; }
    [[nodiscard]] ZoomControls* zoomControls() const noexcept { return m_zoomControls; }
    [[nodiscard]] CanvasFooterHint* footerHint() const noexcept { return m_footerHint; }

    // The context menu a right-click at this viewport point opens: on a
    // connection's curve, switching its mode and removing it; the frame's
    // own menu (with its Resize submenu) on a frame's card, a chart's
    // Resize, Copy and Delete on a chart's, else the background's ("New
    // Source", "Paste"). The caller owns it.
    [[nodiscard]] QMenu* contextMenuAt(QPoint viewportPoint);

    // Puts copies of these items on the clipboard (frames, folders, charts).
    void copyItems(const std::set<Uuid>& ids);
    // Pastes the clipboard's canvas items at a canvas point (none: at the
    // top-left of what is visible), or copied columns: into the one selected
    // frame, else as a new frame there. Copied items or columns that do not
    // read paste nothing and the user is told.
    void paste(std::optional<QPointF> canvasPoint);
    // A drop on the background at a canvas point: columns dragged from a
    // frame (only drags of this application count) become a new frame of
    // those columns there, built from the frame's record in the project the
    // drag carries when that is another project, else from this project's
    // frame; local files become frames there.
    // False when the drop is refused (nothing changed).
    bool dropOnCanvas(const QMimeData& data, bool fromThisApplication, QPointF location);
    // The title and text of the alert a damaged clipboard payload shows.
    [[nodiscard]] static Alert unreadablePasteAlert();

    // EditCommandResponder: Cut, Copy, Paste, Delete, Select All and
    // Duplicate on the canvas's selection. Cut removes the frames among the
    // copied items (the others stay, as the copy's source). Paste from the
    // background's menu pastes where it was opened.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Ctrl+Shift+V pastes the clipboard's items under the pointer; Down
    // hands the keyboard to the selected frame's table with its columns
    // selected; Delete deletes the selection and selects the next item.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Where a menu asked for from the keyboard opens: by the first selected
    // element in view (viewport coordinates); none without one.
    [[nodiscard]] std::optional<QPoint> selectedElementMenuPoint() const;

private:
    void placeChrome();
    void followZoomController();
    void openCombination(const FrameCombination& combination);
    [[nodiscard]] QMenu* connectionMenu(const Uuid& connectionId, CanvasConnection::Mode mode);
    // The background's menu ("New Source", "Paste" there).
    [[nodiscard]] QMenu* backgroundMenu(QPointF canvasPoint);
    void descendIntoSelectedFrame();
    void pasteColumns(const QMimeData& clipboard, std::optional<QPointF> canvasPoint);
    [[nodiscard]] bool isCanvasDrop(const QDropEvent& event) const;
    // Whether a live frame view is under this viewport point (it takes drops).
    [[nodiscard]] bool elementContentAt(QPointF viewportPoint) const;
    void deleteAndMoveOn();
    [[nodiscard]] std::vector<DocumentItemPtr> selectedItems() const;

    QPointer<Document> m_document;
    // Where the background's menu was last opened, in canvas points; its
    // Paste consumes it.
    std::optional<QPointF> m_rightClickLocation;
    EmptyCanvasMessage* m_emptyMessage = nullptr;
    ZoomControls* m_zoomControls = nullptr;
    CanvasFooterHint* m_footerHint = nullptr;
};

class CanvasViewController : public DocumentCanvas, public CanvasResizeMenus {
    Q_OBJECT

public:
    // The canvas of `document`; its view is owned by the caller's widget tree.
    explicit CanvasViewController(Document& document, QObject* parent = nullptr);
    ~CanvasViewController() override;

    [[nodiscard]] CanvasView* canvasView() const noexcept { return m_view; }

    // Scrolls to, selects and raises the element of an item (Open in Canvas).
    void revealElement(const Uuid& itemId) override;

    // DocumentCanvas
    void reloadCanvas() override;
    // Where new items go: the middle 60 % of what is on screen, at least 840
    // by 540 (placementRect), on the surface; when a card stands there, the first free place beside the
    // card nearest the screen's middle (findFreeFrame), so that a new card
    // never covers another.
    [[nodiscard]] QRectF visibleContentRect() const override;
    [[nodiscard]] QRectF clearRect(const QRectF& wanted, const std::vector<QRectF>& placed) const override;
    [[nodiscard]] std::optional<QRectF> elementRect(const Uuid& itemId) const override;
    void addElements(const std::vector<DocumentItemPtr>& items, bool autoFocus) override;
    void removeElements(const std::vector<Uuid>& ids) override;
    void refreshConnections() override;
    // The data-transfer animation of a connection's curve.
    using DocumentCanvas::animateConnectionTransfer;
    void animateConnectionTransfer(const Uuid& connectionId, TransferDirection direction) override;
    void stopConnectionTransfer(const Uuid& connectionId) override;

    // CanvasResizeMenus: the element's "Resize" submenu, for a frame's menu
    // opened from its header.
    [[nodiscard]] QMenu* makeResizeMenu(const Uuid& itemId, QWidget* parent) override;

private:
    QPointer<Document> m_document;
    [[nodiscard]] QRectF freeArea(const QRectF& area, const std::vector<QRectF>& placed = {}) const;
    static constexpr double freePlacementClearance = 20;
    QPointer<CanvasView> m_view;
};

// The canvas of the document's window, if one is loaded.
[[nodiscard]] CanvasViewController* canvasViewController(const Document& document);

} // namespace vorn
