#include "VornTrevani/CanvasViews/CanvasViewController.h"

#include "VornTrevani/CanvasViews/EmptyCanvasMessage.h"
#include "VornTrevani/Document/Document.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace vorn {

CanvasView::CanvasView(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("CanvasView"));
    setAccessibleName(tr("Canvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    connect(&document, &Document::itemsChanged, this, qOverload<>(&QWidget::update));
    m_emptyMessage = new EmptyCanvasMessage(document, this);
    connect(&document, &Document::itemsChanged, this, &CanvasView::placeEmptyMessage);
}

void CanvasView::placeEmptyMessage()
{
    // Centred on the canvas, as large as its content asks.
    const QSize size = m_emptyMessage->sizeHint();
    m_emptyMessage->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEmptyMessage();
}

void CanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A faint dot grid, so that the empty canvas reads as a surface.
    QColor dot = palette().color(QPalette::Text);
    dot.setAlphaF(0.12);
    for (int y = 12; y < height(); y += 24)
        for (int x = 12; x < width(); x += 24)
            painter.fillRect(QRectF(x, y, 1.5, 1.5), dot);
    if (!m_document)
        return;
    QColor border = palette().color(QPalette::Text);
    border.setAlphaF(0.25);
    for (const DocumentItemPtr& item : m_document->items()) {
        if (item->isHidden())
            continue;
        const QRectF rect = item->rect();
        if (rect.isEmpty())
            continue;
        // Canvas coordinates are drawn at half scale from the top left.
        const QRectF card(rect.x() * 0.5 + 24, rect.y() * 0.5 + 24, qMax(120.0, rect.width() * 0.5),
                          qMax(60.0, rect.height() * 0.5));
        QPainterPath path;
        path.addRoundedRect(card, 6, 6);
        painter.fillPath(path, palette().color(QPalette::Window));
        painter.setPen(border);
        painter.drawPath(path);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(card.adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(item->name()));
    }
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

void CanvasViewController::reloadCanvas()
{
    if (m_view)
        m_view->update();
}

QRectF CanvasViewController::visibleContentRect() const
{
    const QSizeF size = m_view ? QSizeF(m_view->size()) * 2 : QSizeF();
    return QRectF(QPointF(0, 0), size.expandedTo(QSizeF(1400, 900)));
}

std::optional<QRectF> CanvasViewController::elementRect(const Uuid& itemId) const
{
    if (!m_document)
        return std::nullopt;
    if (const DocumentItemPtr item = m_document->item(itemId); item && !item->isHidden())
        return item->rect();
    return std::nullopt;
}

void CanvasViewController::addElements(const std::vector<DocumentItemPtr>&, bool)
{
    reloadCanvas();
}

void CanvasViewController::removeElements(const std::vector<Uuid>&)
{
    reloadCanvas();
}

void CanvasViewController::refreshConnections()
{
    reloadCanvas();
}

} // namespace vorn
