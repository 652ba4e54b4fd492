/*
 * Shows a message near the top of a host widget, fades it in and out and deletes itself at the
 * end. show() creates the notice and starts its single animation, which drives the opacity through
 * its whole life. The notice watches its host for resizes, so that place() can centre it again.
 */
#include "VornTrevani/ChangeHistoryViews/TransientNoticeView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

namespace vorn {

TransientNoticeView* TransientNoticeView::show(const QString& message, QWidget* host)
{
    auto* notice = new TransientNoticeView(message, host);
    notice->QWidget::show();
    notice->raise();
    notice->m_lifecycle->start();
    return notice;
}

TransientNoticeView::TransientNoticeView(const QString& message, QWidget* host)
    : QWidget(host)
    , m_label(new QLabel(message, this))
    , m_lifecycle(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ChangeHistoryNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The message in the small secondary text of status lines.
    QFont small = m_label->font();
    // Scales the inherited size: 13 points become 11.
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    m_label->setFont(small);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(m_label);

    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    // opacity() casts graphicsEffect() without a check, so this type of effect has to stay
    // installed.
    setGraphicsEffect(effect);
    // In over the first 6 % of its life, out over the last 15 %.
    m_lifecycle->setDuration(lifetimeMs);
    m_lifecycle->setKeyValueAt(0, 0.0);
    m_lifecycle->setKeyValueAt(0.06, 1.0);
    m_lifecycle->setKeyValueAt(0.85, 1.0);
    m_lifecycle->setKeyValueAt(1, 0.0);
    connect(m_lifecycle, &QVariantAnimation::valueChanged, effect, [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    connect(m_lifecycle, &QVariantAnimation::finished, this, &QObject::deleteLater);

    host->installEventFilter(this);
    // The size must be settled before place(), which centres by the current width.
    adjustSize();
    place();
}

double TransientNoticeView::opacity() const { return static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->opacity(); }

bool TransientNoticeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    // The host still gets the event itself, as the base class does not consume it.
    return QWidget::eventFilter(watched, event);
}

void TransientNoticeView::place()
{
    // Centred under the top edge, whatever the host's width becomes.
    const QWidget* host = parentWidget();
    // A notice 200 wide in a host of 600 starts at x = 200.
    move((host->width() - width()) / 2, 16);
}

void TransientNoticeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Base);
    fill.setAlphaF(0.95);
    painter.setBrush(fill);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace vorn
