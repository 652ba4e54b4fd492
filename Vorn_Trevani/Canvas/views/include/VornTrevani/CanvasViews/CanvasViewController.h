#pragma once
// The canvas of a document window, as far as this build goes: a surface that
// shows the document's visible items as cards at their canvas rectangles,
// and answers what the document model asks of a loaded canvas
// (DocumentCanvas: where new items go, redraws). Moving, selecting, zooming
// and connecting come with the canvas feature's views.
//
// Registered with its document (Document::setCanvas) for its whole life.
// Main thread only.

#include "VornTrevani/Document/DocumentCanvas.h"

#include <QPointer>
#include <QWidget>

namespace vorn {

class Document;
class EmptyCanvasMessage;

// The canvas surface; the layout manager recognises it by this class name.
// While nothing is on it, it shows the empty canvas's card in its middle.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasView(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] EmptyCanvasMessage* emptyMessage() const noexcept { return m_emptyMessage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeEmptyMessage();

    QPointer<Document> m_document;
    EmptyCanvasMessage* m_emptyMessage = nullptr;
};

class CanvasViewController : public DocumentCanvas {
    Q_OBJECT

public:
    // The canvas of `document`; its view is owned by the caller's widget tree.
    explicit CanvasViewController(Document& document, QObject* parent = nullptr);
    ~CanvasViewController() override;

    [[nodiscard]] CanvasView* canvasView() const noexcept { return m_view; }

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

} // namespace vorn
