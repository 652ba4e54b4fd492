#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include "VornTrevani/IntelligencePanelViews/GlowViews.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QSet>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <deque>

namespace vorn {

namespace {
const char* const alphaProperty = "vornCardAlpha";

// The card's bare body over its content, while the card lies behind another.
class CardVeil final : public QWidget {
public:
    CardVeil(qreal radius, StackableView* card, std::function<void(QPainter&, const QRectF&)> paint)
        : QWidget(card)
        , m_radius(radius)
        , m_paint(std::move(paint))
    {
        setObjectName(QStringLiteral("IntelligenceCardVeil"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, QRectF(rect()));
    }

private:
    qreal m_radius;
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

} // namespace

StackableView::StackableView(qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

IntelligenceProcessingGlowView* StackableView::glow() const
{
    QWidget* host = const_cast<StackableView*>(this)->glowHost();
    return host->findChild<IntelligenceProcessingGlowView*>(QString(), Qt::FindDirectChildrenOnly);
}

bool StackableView::isBusy() const
{
    return glow() != nullptr;
}

void StackableView::setBusy(bool busy)
{
    if (busy == isBusy())
        return;
    QWidget* host = glowHost();
    if (busy) {
        auto* view = new IntelligenceProcessingGlowView(host);
        view->cornerRadius = glowCornerRadius();
        view->setGeometry(host->rect());
        view->lower();
        view->startAnimating();
    } else {
        const auto glows = host->findChildren<IntelligenceProcessingGlowView*>(QString(), Qt::FindDirectChildrenOnly);
        for (auto* view : glows)
            delete view;
    }
    applyBusy(busy);
    emit busyChanged(busy);
}

void StackableView::setCollapsed(bool collapsed, bool animated)
{
    m_collapsed = collapsed;
    applyCollapsed(collapsed, animated);
}

void StackableView::setStackAlpha(qreal alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    m_alpha = alpha;
    if (alpha <= 0.01) {
        setVisible(false);
        return;
    }
    if (alpha >= 0.999) {
        if (m_opacity) {
            setGraphicsEffect(nullptr); // deletes the effect
            m_opacity = nullptr;
        }
    } else {
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacity);
        }
        m_opacity->setOpacity(alpha);
    }
    setVisible(true);
}

void StackableView::paintEvent(QPaintEvent*)
{
    if (!paintsChrome())
        return;
    QPainter painter(this);
    paintBody(painter, QRectF(rect()), m_cornerRadius, resolveCardColor(CardColor::separator, palette()),
        resolveCardColor(CardColor::controlBackground, palette()));
}

namespace {

void drawBody(QPainter& painter, const QRectF& frame, qreal radius, const QColor& border, const QColor& fill)
{
    const QRectF inner = frame.adjusted(1, 1, -1, -1);
    const qreal innerRadius = std::max<qreal>(radius - 1, 0);
    QPainterPath ring; // odd-even: the band between the two outlines
    ring.addRoundedRect(frame, radius, radius);
    ring.addRoundedRect(inner, innerRadius, innerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(ring, border);
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, innerRadius, innerRadius);
    painter.restore();
}

// Whether `key` was drawn before (and notes that it now was): the last few
// hundred sizes and looks, painting being on the main thread only.
bool paintedOnce(const QString& key)
{
    static QSet<QString> seen;
    static std::deque<QString> order;
    if (seen.contains(key))
        return true;
    seen.insert(key);
    order.push_back(key);
    if (order.size() > 256) {
        seen.remove(order.front());
        order.pop_front();
    }
    return false;
}

} // namespace

void StackableView::paintBody(QPainter& painter, const QRectF& frame, qreal radius, const QColor& border, const QColor& fill)
{
    if (frame.width() < 2 || frame.height() < 2)
        return;
    radius = std::min({radius, frame.height() / 2, frame.width() / 2});
    // Every card of a size and look has the same body: drawn once, copied
    // after that (the panel's first show and each push paint it).
    paintCached(painter, frame,
        QStringLiteral("card-body:%1:%2:%3").arg(radius).arg(border.name(QColor::HexArgb), fill.name(QColor::HexArgb)),
        [&](QPainter& into, const QRectF& area) { drawBody(into, area, radius, border, fill); });
}

void StackableView::paintCached(QPainter& painter, const QRectF& frame, const QString& look,
    const std::function<void(QPainter&, const QRectF&)>& draw)
{
    // Rasterising antialiased outlines costs far more than copying their
    // pixels. Only where whole device pixels line up: a scaled or fractional
    // frame is drawn as it is.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF deviceSize = frame.size() * ratio;
    const bool aligned = painter.deviceTransform().type() <= QTransform::TxTranslate && frame == QRectF(frame.toRect()) &&
        qFuzzyCompare(deviceSize.width(), std::round(deviceSize.width())) &&
        qFuzzyCompare(deviceSize.height(), std::round(deviceSize.height()));
    if (!aligned || frame.isEmpty()) {
        draw(painter, frame);
        return;
    }
    const QString key =
        QStringLiteral("vorn-%1:%2x%3@%4").arg(look).arg(frame.width()).arg(frame.height()).arg(ratio);
    QPixmap pixels;
    if (!QPixmapCache::find(key, &pixels)) {
        // A size painted for the first time is drawn as it is: while a push
        // moves the cards every frame has a size of its own, and caching
        // each would allocate, insert and evict the shared bodies for
        // pixels never copied. The second card, or paint, of a size keeps it.
        if (!paintedOnce(key)) {
            draw(painter, frame);
            return;
        }
        pixels = QPixmap(deviceSize.toSize());
        pixels.setDevicePixelRatio(ratio);
        pixels.fill(Qt::transparent);
        QPainter into(&pixels);
        draw(into, QRectF(QPointF(0, 0), frame.size()));
        into.end();
        QPixmapCache::insert(key, pixels);
    }
    painter.drawPixmap(frame.topLeft(), pixels);
}

void StackableView::setVeiled(bool veiled)
{
    if (veiled == isVeiled())
        return;
    if (!m_veil)
        m_veil = new CardVeil(m_cornerRadius, this, [this](QPainter& painter, const QRectF& frame) {
            paintBody(painter, frame, m_cornerRadius, resolveCardColor(CardColor::separator, palette()),
                resolveCardColor(CardColor::controlBackground, palette()));
        });
    m_veil->setGeometry(rect());
    m_veil->setVisible(veiled);
    if (veiled)
        m_veil->raise();
}

bool StackableView::isVeiled() const
{
    return m_veil && !m_veil->isHidden();
}

void StackableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
    QWidget* host = glowHost();
    for (auto* view : host->findChildren<IntelligenceProcessingGlowView*>(QString(), Qt::FindDirectChildrenOnly))
        view->setGeometry(host->rect());
}

void StackableView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours are resolved at paint time under the current palette; a
    // palette change (light ↔ dark) only needs a repaint of the subtree.
    if (event->type() == QEvent::PaletteChange)
        update();
}

void StackableView::fadeWidget(QWidget* widget, qreal alpha, bool animated)
{
    if (!widget)
        return;
    const qreal from = widgetAlpha(widget);
    widget->setProperty(alphaProperty, alpha);
    auto apply = [](QWidget* target, qreal value) {
        if (value >= 0.999) {
            target->setGraphicsEffect(nullptr);
            target->setVisible(true);
            return;
        }
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(target->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(target);
            target->setGraphicsEffect(effect);
        }
        effect->setOpacity(value);
        target->setVisible(value > 0.01);
    };
    if (!animated || qFuzzyCompare(from, alpha) || (!widget->isVisible() && alpha < from)) {
        apply(widget, alpha);
        return;
    }
    auto* animation = new QVariantAnimation(widget);
    animation->setDuration(220);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(alpha);
    QPointer<QWidget> target(widget);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [target, apply](const QVariant& value) {
        if (target)
            apply(target, value.toReal());
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

qreal widgetAlpha(const QWidget* widget)
{
    const QVariant value = widget->property(alphaProperty);
    return value.isValid() ? value.toReal() : 1.0;
}

} // namespace vorn
