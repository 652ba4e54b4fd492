/*
 * Brings one card in and out over its parent on a spring, as the centre's tasks begin and stop
 * yielding content for it. setTasks() sets the goal in m_showsCard, startTransition() swaps the
 * live card for a picture, and settle() brings the card back or deletes it. The animation writes
 * m_position, 0 for gone and 1 for in place, and paintEvent() draws the picture from it.
 */
#include "VornTrevani/PipelineViews/ActivityNotificationOverlay.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Pipeline/ActivityNotification.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

namespace an = activityNotification;

namespace {

// Room around the card for its shadow.
constexpr int shadowMargin = 10;
// The state at position 0: the card is drawn at 95 % of its size and 8 pixels above its place,
// then settles down into it.
constexpr double enteringScale = 0.95;
constexpr double enteringRise = 8;

} // namespace

ActivityNotificationOverlay::ActivityNotificationOverlay(Document& document, QWidget* host)
    : DocumentWidget(document, host)
    , m_centre(activityCenterManager(document))
{
    setObjectName(QStringLiteral("ActivityNotificationOverlay"));
    // The card only informs: the table under it stays usable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    // Rounded up, so the animation does not end before the spring has settled.
    m_transition.setDuration(static_cast<int>(std::ceil(an::springSettleSeconds() * 1000)));
    // The animation serves only as a clock; the spring turns its time into the position. Leaving
    // from 0.6, a spring value of 0.5 gives 0.6 + (0 - 0.6) × 0.5 = 0.3.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] {
        const double target = m_showsCard ? 1 : 0;
        m_position = m_startPosition + (target - m_startPosition) * an::springPosition(m_transition.currentTime() / 1000.0);
        update();
    });
    connect(&m_transition, &QVariantAnimation::finished, this, &ActivityNotificationOverlay::settle);
    if (host)
        host->installEventFilter(this);
    // Before follow(), which may start a transition at once and takes the picture at the current
    // size.
    place();
    follow();
}

void ActivityNotificationOverlay::follow()
{
    if (!m_centre)
        return;
    connect(m_centre, &DocumentActivityCenterManager::tasksChanged, this,
        [this] { setTasks(m_centre->tasks(), m_centre->fractionCompleted()); });
    connect(m_centre, &DocumentActivityCenterManager::fractionCompletedChanged, this,
        [this] { m_fractionCompleted = m_centre->fractionCompleted(); });
    // Work already listed when the frame view opens shows at once.
    setTasks(m_centre->tasks(), m_centre->fractionCompleted());
}

void ActivityNotificationOverlay::setTasks(const std::vector<std::shared_ptr<ActivityTask>>& tasks, double fractionCompleted)
{
    m_fractionCompleted = fractionCompleted;
    // Only content appearing or vanishing starts a transition; while it stays, the card keeps the
    // texts it was made with.
    const auto content = an::frameOverlayContent(tasks);
    if (content.has_value() == m_showsCard)
        return;
    m_showsCard = content.has_value();
    // Content that returns during the fade-out finds the old card still there and reuses it.
    if (m_showsCard && !m_card) {
        auto* icon = new ScanningIconView(content->symbol, palette().color(QPalette::PlaceholderText), QColor(255, 204, 0));
        m_card = new ActivityNotificationView(*content, {}, icon, this);
        m_card->setGeometry(shadowMargin, shadowMargin, an::overlayWidth, an::cardHeight);
        m_card->hide();
    }
    startTransition(m_showsCard);
}

void ActivityNotificationOverlay::startTransition(bool in)
{
    if (!m_card)
        return;
    // The moving card is a picture of the card (with its shadow), drawn
    // scaled, moved and faded; the live card returns when the spring is still.
    if (m_snapshot.isNull()) {
        // render() skips hidden children, so the card has to be visible while its picture is
        // taken. A reversal finds the picture already made.
        m_card->show();
        m_snapshot = QPixmap(size() * devicePixelRatioF());
        m_snapshot.setDevicePixelRatio(devicePixelRatioF());
        m_snapshot.fill(Qt::transparent);
        render(&m_snapshot, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    m_card->hide();
    // A reversal mid-way starts from where the card is.
    m_startPosition = m_position;
    if (in) {
        show();
        raise();
    }
    // start() does nothing on a running animation, hence the stop first; stopped before its end,
    // it does not emit finished, so settle() is not run early.
    m_transition.stop();
    m_transition.start();
}

void ActivityNotificationOverlay::settle()
{
    m_position = m_showsCard ? 1 : 0;
    // Dropped, so that the next transition takes a fresh picture.
    m_snapshot = QPixmap();
    if (m_showsCard) {
        m_card->show();
    } else {
        // Gone rather than hidden: its scanning icon would sweep on unseen.
        delete m_card;
        m_card = nullptr;
    }
    setVisible(m_showsCard);
    update();
}

void ActivityNotificationOverlay::place()
{
    if (!parentWidget())
        return;
    // Grown by the margin on each side, which the card's own offset inside the overlay makes up
    // for: the card lands exactly on overlayCardRect().
    setGeometry(an::overlayCardRect(parentWidget()->size()).adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin));
}

bool ActivityNotificationOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ActivityNotificationOverlay::paintEvent(QPaintEvent*)
{
    if (m_snapshot.isNull() || m_transition.state() != QAbstractAnimation::Running)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The spring may overshoot, which opacity must not: at 1.04 the card is fully opaque but drawn
    // at a scale of 1.002.
    painter.setOpacity(std::clamp(m_position, 0.0, 1.0));
    const QPointF centre = QRectF(rect()).center();
    const double scale = enteringScale + (1 - enteringScale) * m_position;
    painter.translate(centre.x(), centre.y() - enteringRise * (1 - m_position));
    painter.scale(scale, scale);
    // Undoes the first shift, so the scaling is about the centre and not the top left corner.
    painter.translate(-centre);
    painter.drawPixmap(0, 0, m_snapshot);
}

} // namespace vorn
