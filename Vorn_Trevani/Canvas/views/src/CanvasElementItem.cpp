#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

int picturesLeftThisPaint = CanvasElementItem::contentPicturesPerPaint;

// The band of `width` just inside `outer`, a rectangle with corners of
// `radius`, filled.
void fillRing(QPainter* painter, const QRectF& outer, double radius, double width, const QColor& color)
{
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRoundedRect(outer, radius, radius);
    const double inner = std::max(0.0, radius - width);
    ring.addRoundedRect(outer.adjusted(width, width, -width, -width), inner, inner);
    painter->fillPath(ring, color);
}

} // namespace

void CanvasElementItem::beginPaintPass()
{
    picturesLeftThisPaint = contentPicturesPerPaint;
}

CanvasElementItem::CanvasElementItem(const Uuid& id, bool isFrame, QString title)
    : m_id(id)
    , m_isFrame(isFrame)
    , m_title(std::move(title))
{
    setAcceptHoverEvents(true);
}

void CanvasElementItem::setFrame(const QRectF& frame)
{
    if (frame.size() != m_size) {
        prepareGeometryChange();
        m_contentPictureCurrent = false; // the content lays out anew
    }
    m_size = frame.size();
    setPos(frame.topLeft());
    if (m_proxy)
        m_proxy->resize(QSizeF(std::max(0.0, m_size.width() - 2 * contentInset),
            std::max(0.0, m_size.height() - 2 * contentInset)));
}

void CanvasElementItem::setContent(QWidget* content, double dragBandHeight)
{
    clearContent();
    if (!content)
        return;
    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setWidget(content);
    m_proxy->setPos(contentInset, contentInset);
    // Panning copies the content's last paint; only what the content
    // repaints itself is painted again.
    m_proxy->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    m_dragBandHeight = dragBandHeight;
    setFrame(frame());
    m_contentPicture = QPixmap();
    m_contentPictureCurrent = false;
    // The card draws the picture in its place: the proxy still takes input.
    m_proxy->setOpacity(m_contentCached ? 0 : 1);
    update();
}

void CanvasElementItem::setContentCached(bool cached)
{
    if (cached == m_contentCached)
        return;
    m_contentCached = cached;
    // Live, the content may change: the next cached draw takes a new picture
    // (the old one stands in until then).
    if (!cached)
        m_contentPictureCurrent = false;
    if (m_proxy) {
        m_proxy->setOpacity(cached ? 0 : 1);
        update();
    }
}

void CanvasElementItem::clearContent()
{
    delete std::exchange(m_proxy, nullptr);
    m_contentPicture = QPixmap();
    m_contentPictureCurrent = false;
    m_dragBandHeight = 0;
    update();
}

QWidget* CanvasElementItem::content() const
{
    return m_proxy ? m_proxy->widget() : nullptr;
}

bool CanvasElementItem::isContentPoint(QPointF scenePoint) const
{
    if (!m_proxy)
        return false;
    const QRectF body = QRectF(pos(), m_size).adjusted(
        contentInset, contentInset + m_dragBandHeight, -contentInset, -contentInset);
    return body.contains(scenePoint);
}

QRectF CanvasElementItem::headerBand() const
{
    const double band = m_proxy ? m_dragBandHeight : titleBandHeight;
    return QRectF(pos(), QSizeF(m_size.width(), std::min(m_size.height(), contentInset + band)));
}

void CanvasElementItem::setTitle(QString title)
{
    m_title = std::move(title);
    update();
}

QSizeF CanvasElementItem::pictureSize() const
{
    return QSizeF(std::max(0.0, m_size.width() - 2 * contentInset),
        std::max(0.0, m_size.height() - 2 * contentInset - titleBandHeight));
}

void CanvasElementItem::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    m_scaledPicture = QPixmap();
    update();
}

void CanvasElementItem::setShownSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
    QAccessible::State changed;
    changed.selected = true;
    announceAccessibleStateChange(this, changed);
}

void CanvasElementItem::setShownHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

QString CanvasElementItem::accessibleItemDescription() const
{
    return m_isFrame ? tr("Frame card") : tr("Chart card");
}

QAccessible::State CanvasElementItem::accessibleItemState() const
{
    QAccessible::State state;
    state.selectable = true;
    state.selected = m_selected;
    state.hotTracked = m_hovered;
    return state;
}

QObject* CanvasElementItem::accessibleItemContent() const { return content(); }

QRectF CanvasElementItem::boundingRect() const
{
    // The outline is drawn inside the card's edge.
    return QRectF(QPointF(0, 0), m_size);
}

void CanvasElementItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QPalette palette = QApplication::palette();
    const QRectF card(QPointF(0, 0), m_size);
    // Too small to read (a hundred cards on screen), the card draws without
    // smoothing: a rounded corner or a picture's filtering shows at no more
    // than a pixel or two there, and costs most of the frame.
    // Below the canvas's readable level.
    const bool small = !CanvasSurface::isReadableScale(painter->worldTransform().m11());
    painter->setRenderHint(QPainter::Antialiasing, !small);
    paintCardOutline(painter, palette, card, small);
    if (m_proxy && m_contentCached) {
        if (paintContentPicture(painter))
            return;
    } else if (m_proxy) {
        return; // the content shows the item's own name
    }
    painter->setPen(palette.color(QPalette::Text));
    QFont font = painter->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    if (m_picture.isNull()) {
        painter->setFont(font);
        painter->drawText(card.adjusted(16, 12, -16, -12), Qt::AlignLeft | Qt::AlignTop, m_title);
        return;
    }
    // The title on one line above the chart's picture.
    font.setBold(true);
    painter->setFont(font);
    const QRectF band(contentInset + 11, contentInset, m_size.width() - 2 * contentInset - 22, titleBandHeight);
    painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, band.width()));
    const QRectF body(QPointF(contentInset, contentInset + titleBandHeight), pictureSize());
    paintChartPicture(painter, body, small);
}

void CanvasElementItem::paintCardOutline(QPainter* painter, const QPalette& palette, const QRectF& card, bool small)
{
    // The separator's colour; the accent when hovered, or when selected
    // while the canvas has the keyboard in the active window (a selection
    // elsewhere in focus leaves the card plain).
    QColor border = palette.color(QPalette::Text);
    border.setAlphaF(0.25);
    const bool emphasized = scene() && scene()->hasFocus() && scene()->isActive();
    if (m_hovered || (m_selected && emphasized))
        border = palette.color(QPalette::Highlight);
    // The outlines are filled rings, not stroked: stroking a rounded
    // outline costs a blend per pixel of its length, and with a hundred
    // cards on screen that was most of a frame; a fill blends whole runs.
    // One screen pixel at every zoom.
    const double pixel = 1 / std::max(painter->worldTransform().m11(), 1e-6);
    const QRectF inside = card.adjusted(pixel, pixel, -pixel, -pixel);
    if (small) {
        // Its corners' rounding is a pixel or two there: plain rectangles,
        // which fill as whole rows.
        painter->fillRect(card, border);
        painter->fillRect(inside, palette.color(QPalette::Window));
    } else {
        painter->setPen(Qt::NoPen);
        fillRing(painter, card, cornerRadius, pixel, border);
        painter->setBrush(palette.color(QPalette::Window));
        const double inner = std::max(0.0, cornerRadius - pixel);
        painter->drawRoundedRect(inside, inner, inner);
    }
}

bool CanvasElementItem::paintContentPicture(QPainter* painter)
{
    // Taken here, so only the cards a zoom shows are photographed.
    if (!m_contentPictureCurrent) {
        if (picturesLeftThisPaint > 0) {
            --picturesLeftThisPaint;
            m_contentPicture = m_proxy->widget()->grab();
            m_contentPictureCurrent = true;
        } else if (!m_pictureRetryPending) {
            m_pictureRetryPending = true;
            QTimer::singleShot(0, this, [this] {
                m_pictureRetryPending = false;
                update();
            });
        }
    }
    if (!m_contentPicture.isNull()) {
        // Between the steps of a zoom, or too small to read: filtering
        // the picture costs more than the rest of the card and shows
        // only while it moves.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(QRectF(m_proxy->pos(), m_proxy->size()).toRect(), m_contentPicture);
        return true;
    }
    return false;
}

void CanvasElementItem::paintChartPicture(QPainter* painter, const QRectF& body, bool small)
{
    if (small || m_contentCached) {
        // Unreadable, or between the steps of a zoom: every step has a size
        // of its own, so a picture scaled for one would be thrown away, and
        // unfiltered, as the frames' pictures are.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(body, m_picture);
        return;
    }
    // Its size on screen, wherever it falls between pixels (a pan by part of
    // a pixel scales nothing again). Drawn at that size (the chart page draws
    // at the card's), it shows as it is; otherwise it is scaled once for that
    // size, so that panning only copies it.
    const QSizeF onScreen = painter->worldTransform().mapRect(body).size();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const QSize pixels = (onScreen * ratio).toSize();
    if (m_picture.size() == pixels) {
        m_scaledPicture = QPixmap();
        painter->drawImage(body, m_picture);
        return;
    }
    if (m_scaledPicture.size() != pixels && !pixels.isEmpty()) {
        m_scaledPicture = QPixmap::fromImage(m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaledPicture.setDevicePixelRatio(ratio);
    }
    painter->drawPixmap(body, m_scaledPicture, QRectF(QPointF(0, 0), QSizeF(m_scaledPicture.size())));
}

} // namespace vorn
