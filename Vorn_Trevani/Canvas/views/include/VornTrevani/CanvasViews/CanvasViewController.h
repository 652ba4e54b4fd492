#pragma once
// The canvas of a document window: the zoomable surface with the document's
// visible items as cards, the zoom controls in its bottom-left corner, the
// footer hint of a drag that would combine two frames, and the empty
// canvas's card while nothing is on it. It answers what the document model
// asks of a loaded canvas (DocumentCanvas: where new items go, where an
// element is, redraws) and the Edit commands that reach the canvas (Delete,
// Select All, Duplicate).
//
// Registered with its document (Document::setCanvas) for its whole life.
// Follows the document's zoom state, which a read project replaces.
// Main thread only.

#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QPointer>

class QMenu;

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

    // The context menu a right-click at this viewport point opens: the
    // frame's own menu (with its Resize submenu) on a frame's card, a chart's
    // Resize and Delete on a chart's, else the background's ("New Source",
    // "Paste"). The caller owns it.
    [[nodiscard]] QMenu* contextMenuAt(QPoint viewportPoint);

    // EditCommandResponder: Delete, Select All and Duplicate on the canvas's
    // selection.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeChrome();
    void followZoomController();
    void openCombination(const FrameCombination& combination);
    [[nodiscard]] std::vector<DocumentItemPtr> selectedItems() const;

    QPointer<Document> m_document;
    EmptyCanvasMessage* m_emptyMessage = nullptr;
    ZoomControls* m_zoomControls = nullptr;
    CanvasFooterHint* m_footerHint = nullptr;
};

class CanvasViewController : public DocumentCanvas {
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
    [[nodiscard]] QRectF visibleContentRect() const override;
    [[nodiscard]] std::optional<QRectF> elementRect(const Uuid& itemId) const override;
    void addElements(const std::vector<DocumentItemPtr>& items, bool autoFocus) override;
    void removeElements(const std::vector<Uuid>& ids) override;
    void refreshConnections() override;

private:
    QPointer<Document> m_document;
    QPointer<CanvasView> m_view;
};

// The canvas of the document's window, if one is loaded.
[[nodiscard]] CanvasViewController* canvasViewController(const Document& document);

} // namespace vorn
