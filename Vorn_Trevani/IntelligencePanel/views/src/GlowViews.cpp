/*
 * Paints two decorative glows over a card, both transparent to the mouse. One moves a colour
 * gradient through a blurred ring without end; the other draws a coloured edge glow once, from a
 * starting point around the outline, and then keeps the finished image. In both, a clock decides
 * what a frame shows and a timer just asks for repaints, so late frames make the motion coarser
 * but not slower. The costly blur of the ring is cached by pixel size and ratio, as is the
 * finished edge glow by pixel size.
 */
#include "VornTrevani/IntelligencePanelViews/GlowViews.h"

#include "AlphaBlur.h"

#include <QEasingCurve>
#include <QHideEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// 30 frames a second at most: the glows are decoration and must leave the
// main thread to the cards.
constexpr int frameIntervalMs = 34;

QLinearGradient travellingGradient(qreal width, qreal phase)
{
    // Three widths wide, centred on the view, moved right by one width per
    // cycle: each palette cycle spans one width, so the loop has no seam.
    const qreal start = -width - phase * width;
    // With a width of 300 the gradient covers -300 to 600 at phase 0 and -450 to 450 at phase 0.5.
    // The view's 0 to 300 stays inside it throughout.
    QLinearGradient gradient(QPointF(start, 0), QPointF(start + 3 * width, 0));
    const auto colors = IntelligenceProcessingGlowView::gradientColors();
    const int n = static_cast<int>(colors.size());
    // The 16 colours lie 1/15 apart, five steps to a width. The max() avoids a division by zero
    // for a single colour.
    for (int i = 0; i < n; ++i)
        gradient.setColorAt(static_cast<qreal>(i) / std::max(n - 1, 1), colors[static_cast<size_t>(i)]);
    gradient.setSpread(QGradient::RepeatSpread);
    return gradient;
}

} // namespace

// ---- IntelligenceProcessingGlowView

IntelligenceProcessingGlowView::IntelligenceProcessingGlowView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_frames.setInterval(frameIntervalMs);
    m_frames.setTimerType(Qt::CoarseTimer);
    // QWidget::update has several overloads; qOverload<>() picks the one without arguments.
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    hide();
}

// The first and last colours are equal, which closes the cycle; gradientColors relies on that.
std::vector<QColor> IntelligenceProcessingGlowView::paletteColors()
{
    return {QColor::fromRgbF(0.85f, 0.27f, 0.57f), QColor::fromRgbF(0.91f, 0.55f, 0.73f),
            QColor::fromRgbF(0.62f, 0.51f, 0.83f), QColor::fromRgbF(0.29f, 0.44f, 0.77f),
            QColor::fromRgbF(0.27f, 0.66f, 0.71f), QColor::fromRgbF(0.85f, 0.27f, 0.57f)};
}

std::vector<QColor> IntelligenceProcessingGlowView::gradientColors()
{
    const auto palette = paletteColors();
    // The first two copies drop their last colour, because the next copy begins with the same one.
    // Keeping it would put two equal stops in a row and show as a flat band. The result is 5 + 5 +
    // 6 = 16 colours.
    std::vector<QColor> colors(palette.begin(), palette.end() - 1);
    colors.insert(colors.end(), palette.begin(), palette.end() - 1);
    colors.insert(colors.end(), palette.begin(), palette.end());
    return colors;
}

void IntelligenceProcessingGlowView::startAnimating()
{
    // A repeated call must not restart the clock, or the gradient would jump back to phase 0.
    if (m_started)
        return;
    m_started = true;
    m_clock.start();
    // show() precedes the timer check, which asks isVisible(). Under a hidden parent the timer
    // stays off until showEvent checks again.
    show();
    updateTimer();
}

void IntelligenceProcessingGlowView::updateTimer()
{
    // Frames only while someone can see them: a glow on a card deep in the
    // deck or in a hidden panel costs nothing.
    if (m_started && isVisible())
        m_frames.start();
    else
        m_frames.stop();
}

void IntelligenceProcessingGlowView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void IntelligenceProcessingGlowView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The widget already counts as hidden when an ordinary hide event arrives, so this stops the
    // timer. The clock runs on, and the phase after the next show is where it would have been.
    updateTimer();
}

QRectF IntelligenceProcessingGlowView::ringRect() const
{
    // A stroke is centred on its path, so half the border lies outside it. The extra 1 leaves a
    // pixel to spare at the widget's edge.
    const qreal inset = borderWidth / 2 + 1;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

qreal IntelligenceProcessingGlowView::ringRadius() const
{
    const QRectF r = ringRect();
    const qreal inset = borderWidth / 2 + 1;
    // Taking the inset off the corner radius keeps the ring parallel to the outer corner. Half the
    // shorter side is the upper bound, and 1 the lower one for tiny sizes.
    return std::max(std::min({r.height() / 2, r.width() / 2, cornerRadius - inset}), 1.0);
}

QRectF IntelligenceProcessingGlowView::innerRect() const
{
    return QRectF(rect()).adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
}

qreal IntelligenceProcessingGlowView::innerRadius() const
{
    const QRectF r = innerRect();
    return std::max(std::min({r.height() / 2, r.width() / 2, cornerRadius - borderWidth}), 1.0);
}

// Runs from 0 up to, but not including, 1. With a cycle of 4 seconds, 10 seconds elapsed leave a
// remainder of 2 and give 0.5. Before the clock starts it is 0.
qreal IntelligenceProcessingGlowView::phase() const
{
    if (!m_clock.isValid() || cycleDuration <= 0)
        return 0;
    const double seconds = static_cast<double>(m_clock.elapsed()) / 1000.0;
    return std::fmod(seconds, cycleDuration) / cycleDuration;
}

// Returns a reference to the cached member, whose content a later call replaces when the size or
// the ratio has changed.
const QImage& IntelligenceProcessingGlowView::ringMask()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_ringMask.size() == pixels && qFuzzyCompare(m_ringMaskRatio, ratio))
        return m_ringMask;
    // The ring is blurred once per size; the frames only move the gradient
    // through it.
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        // The image is measured in device pixels but drawn in logical ones: a 200 by 100 view at
        // ratio 2 has a 400 by 200 mask. The ratio is set on the image after drawing, as setting
        // it before would scale twice.
        painter.scale(ratio, ratio);
        painter.setPen(QPen(Qt::white, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ringRect(), ringRadius(), ringRadius());
    }
    blurAlpha(mask, static_cast<int>(std::round(borderBlur * ratio)));
    mask.setDevicePixelRatio(ratio);
    m_ringMask = mask;
    m_ringMaskRatio = ratio;
    return m_ringMask;
}

void IntelligenceProcessingGlowView::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const qreal offset = phase();
    const QLinearGradient gradient = travellingGradient(width(), offset);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wash: the gradient, faint, over the body.
    painter.setOpacity(innerOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(innerRect(), innerRadius(), innerRadius());

    // The ring: the gradient through the pre-blurred ring.
    const QImage& mask = ringMask();
    // The buffer is kept between frames and allocated anew just when the mask's size or ratio
    // differs.
    if (m_ring.size() != mask.size() || m_ring.devicePixelRatio() != mask.devicePixelRatio()) {
        m_ring = QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
        m_ring.setDevicePixelRatio(mask.devicePixelRatio());
    }
    {
        // The gradient replaces the whole buffer (Source), so no clearing
        // pass is needed before the mask cuts the ring out of it.
        QPainter ringPainter(&m_ring);
        ringPainter.setCompositionMode(QPainter::CompositionMode_Source);
        ringPainter.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), gradient);
        // Multiplies the gradient by the mask's alpha. The white of the mask has no effect, just
        // its coverage.
        ringPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ringPainter.drawImage(QPointF(0, 0), mask);
    }
    // A borderOpacity of 0.3 draws at 0.75; from 0.4 upwards the ring is fully opaque.
    painter.setOpacity(std::min(1.0, borderOpacity * 2.5));
    painter.drawImage(QPointF(0, 0), m_ring);
}

// ---- RouteGlowView

RouteGlowView::RouteGlowView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_frames.setInterval(frameIntervalMs);
    m_frames.setTimerType(Qt::CoarseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // The timer stops at the end, yet update() still runs: that last repaint draws the
        // complete outline and stores it in m_finished.
        if (drawnFraction() >= 1.0)
            m_frames.stop();
        update();
    });
}

QPointF RouteGlowView::pathStart(qreal inset) const
{
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::max(std::min(r.height() / 2, cornerRadius - inset), 1.0);
    const qreal low = r.left() + radius;
    // The start must lie on the straight part of the top edge, between the corner arcs. In a
    // narrow view the right limit could fall below the left one, which std::clamp does not allow,
    // so it is raised to match.
    const qreal high = std::max(r.right() - radius, low);
    return {std::clamp(m_startX, low, high), r.top()};
}

QPainterPath RouteGlowView::glowPath(qreal inset) const
{
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::max(std::min(r.height() / 2, cornerRadius - inset), 1.0);
    const QPointF start = pathStart(inset);
    const qreal d = 2 * radius;
    // Clockwise on screen from the start: right along the top, down the
    // right edge, left along the bottom, up the left edge, back to the start.
    QPainterPath path(start);
    path.lineTo(r.right() - radius, r.top());
    // arcTo measures angles counterclockwise from three o'clock, so the negative sweeps turn
    // clockwise: this one leads from the top of the corner circle to its right side.
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    path.lineTo(r.right(), r.bottom() - radius);
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    path.lineTo(r.left() + radius, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    path.lineTo(start);
    return path;
}

void RouteGlowView::animateIn(const QColor& color, qreal startX)
{
    m_color = color;
    m_startX = startX;
    m_shown = true;
    // The stored image has the previous colour and must go, or paintEvent could show it once the
    // new run ends.
    m_finished = QImage();
    m_clock.start();
    // If the view is hidden, the clock runs already and paintEvent starts the timer later; a view
    // shown after 450 ms appears with its outline complete.
    if (isVisible())
        m_frames.start();
    update();
}

qreal RouteGlowView::drawnFraction() const
{
    if (!m_shown)
        return 0;
    if (!m_clock.isValid())
        return 1;
    const qreal linear = std::min(1.0, static_cast<double>(m_clock.elapsed()) / 450.0);
    // The outline starts fast and slows down: after 225 of the 450 ms, linear is 0.5 and the
    // result 1 - 0.5³ = 0.875.
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(linear);
}

void RouteGlowView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frames.stop();
}

void RouteGlowView::paintEvent(QPaintEvent*)
{
    if (!m_shown || width() <= 0 || height() <= 0)
        return;
    const qreal fraction = drawnFraction();
    // The stored image is used just while its pixel size fits; after a resize the glow is drawn
    // and stored again.
    if (fraction >= 1.0 && !m_finished.isNull() && m_finished.size() == (QSizeF(size()) * devicePixelRatioF()).toSize()) {
        QPainter(this).drawImage(QPointF(0, 0), m_finished);
        return;
    }
    // hideEvent stops the timer, so a view shown again in mid-run picks its frames up here.
    if (fraction < 1.0 && !m_frames.isActive() && isVisible())
        m_frames.start();
    const qreal ratio = devicePixelRatioF();
    QImage glow((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter painter(&glow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        // The stroke lies outside the visible area; only its shadow, blurred
        // inwards, shows inside the edge.
        const QPainterPath path = glowPath(strokeInset - 4);
        QPainterPath drawn(path.pointAtPercent(0));
        const int steps = 160;
        // The outline is followed in 160 short straight pieces, equally spaced by path length. At
        // a fraction of 0.5, 80 of them are drawn.
        const int last = static_cast<int>(std::round(steps * fraction));
        for (int i = 1; i <= last; ++i)
            drawn.lineTo(path.pointAtPercent(static_cast<qreal>(i) / steps));
        painter.setPen(QPen(Qt::white, 4 + glowRadius / 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(drawn);
    }
    blurAlpha(glow, static_cast<int>(std::round(glowRadius / 2 * ratio)));
    {
        QPainter painter(&glow);
        // Swaps the white for the glow colour while keeping the blurred alpha as a factor. This
        // fill comes before scale(), since glow.rect() is in device pixels and the path further
        // down is in logical ones.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor shadow = m_color;
        shadow.setAlphaF(std::min(1.0, glowOpacity * 1.4));
        painter.fillRect(glow.rect(), shadow);
        // The mask: only the area from the inset inwards.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        QPainterPath inside;
        const QRectF r = QRectF(rect()).adjusted(strokeInset, strokeInset, -strokeInset, -strokeInset);
        const qreal radius = std::max(std::min(r.height() / 2, cornerRadius - strokeInset), 1.0);
        inside.addRoundedRect(r, radius, radius);
        painter.fillPath(inside, Qt::black);
    }
    glow.setDevicePixelRatio(ratio);
    if (fraction >= 1.0)
        m_finished = glow;
    QPainter(this).drawImage(QPointF(0, 0), glow);
}

} // namespace vorn
