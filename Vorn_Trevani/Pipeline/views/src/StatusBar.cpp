/*
 * Draws a rounded bar with a status text on the left and, on the right, either an idle "-/-" or a
 * cluster of step count and progress ring. The manager's signals lead to refresh, which rereads
 * the task state, stores the matching Cluster value in m_shown and compares it with the previous
 * one to decide what to show, hide or animate. The ring grows in and shrinks out through
 * m_ringPresence, whose finished handler completes the change to the idle text. Clicks and keys on
 * the cluster arrive through eventFilter, which opens or closes a popup with the task details.
 */
#include "VornTrevani/PipelineViews/StatusBar.h"

#include "VornTrevani/Pipeline/ActivityNotification.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ActivityCenterDetailView.h"
#include "VornTrevani/PipelineViews/ThinCircularProgressView.h"
#include "VornTrevani/PipelineViews/TransitionText.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace vorn {

namespace {

// The sub-step count moves on a spring of response 0.3 s, damping 0.8.
constexpr activityNotification::Spring counterSpring {0.3, 0.8};

QFont pillFont(const QFont& base, int pixelSize)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

StatusBar::StatusBar(DocumentActivityCenterManager& centre, QWidget* parent)
    : QFrame(parent)
    , m_centre(centre)
{
    setObjectName(QStringLiteral("statusBar"));
    setAccessibleName(tr("Activity"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    const QFont font = pillFont(this->font(), 12);

    m_status = new TransitionText(TransitionText::Motion::push, this);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setFont(font);
    // The text's own width is ignored, so a long task title is cut within the row instead of
    // asking for more room; the stretch of 1 gives it whatever the right side leaves.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(m_status, 1);
    m_idleCounter = new TransitionText(TransitionText::Motion::push, this);
    m_idleCounter->setObjectName(QStringLiteral("idleCounter"));
    m_idleCounter->setFont(font);
    row->addWidget(m_idleCounter);

    m_cluster = new QWidget(this);
    m_cluster->setObjectName(QStringLiteral("progressCluster"));
    m_cluster->setCursor(Qt::PointingHandCursor);
    // The keyboard reaches it too (Tab, then Space or Return), with a ring
    // drawn around it while it has the keyboard.
    m_cluster->setFocusPolicy(Qt::TabFocus);
    m_cluster->setAccessibleName(tr("Show Tasks"));
    auto* cluster = new QHBoxLayout(m_cluster);
    cluster->setContentsMargins(0, 0, 0, 0);
    cluster->setSpacing(8);
    m_counter = new TransitionText(TransitionText::Motion::fade, m_cluster);
    m_counter->setObjectName(QStringLiteral("stepCounter"));
    // Digits of one width, so the count does not shift as it changes.
    QFont counterFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    counterFont.setPixelSize(11);
    m_counter->setFont(counterFont);
    m_counter->setForegroundRole(QPalette::WindowText);
    // The duration is the spring's settling time, rounded up to a whole millisecond so that the
    // motion is not ended early. The duration is in milliseconds, while the curve takes seconds.
    m_counter->setTiming(int(std::ceil(counterSpring.settleSeconds() * 1000)),
        [](double seconds) { return counterSpring.position(seconds); });
    cluster->addWidget(m_counter);
    m_ring = new ThinCircularProgressView(m_cluster, 12, 2);
    cluster->addWidget(m_ring);
    m_cluster->installEventFilter(this);
    // The ring lies on top of the cluster and gets the mouse events there first. Consuming the
    // release at the ring also keeps it from going on to the cluster, where it would toggle the
    // popup a second time.
    m_ring->installEventFilter(this);
    row->addWidget(m_cluster);
    setFixedWidth(rowWidth + 20);

    m_ringPresence.setDuration(textMilliseconds);
    m_ringPresence.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_ringPresence, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_ring->setAppearance(value.toDouble()); });
    // Stopping the animation early does not emit finished, so this runs when the end is reached.
    // That happens after growing in as well as after shrinking out, hence the look at m_shown.
    connect(&m_ringPresence, &QVariantAnimation::finished, this, [this] {
        // Gone once it has shrunk out: the idle count takes its place.
        if (m_shown == Cluster::none) {
            m_cluster->hide();
            m_idleCounter->show();
            m_idleCounter->setText(QStringLiteral("-/-"));
        }
    });

    for (auto signal : {&DocumentActivityCenterManager::tasksChanged, &DocumentActivityCenterManager::countsChanged,
             &DocumentActivityCenterManager::fractionCompletedChanged})
        connect(&m_centre, signal, this, &StatusBar::refresh);
    m_cluster->hide();
    m_idleCounter->setText(QStringLiteral("-/-"));
    // Tasks may already be running when the bar is built, so the state is read once without
    // waiting for a signal. This comes last because refresh touches the child widgets made above.
    refresh();
}

StatusBar::~StatusBar() = default;

QSize StatusBar::sizeHint() const
{
    // The 20 is the row's left and right margins of 10 each, as in the fixed width set by the
    // constructor.
    return {rowWidth + 20, QFrame::sizeHint().height()};
}

QString StatusBar::statusText() const
{
    if (m_centre.tasks().empty())
        return tr("Up to date");
    if (m_centre.tasks().size() == 1)
        return QString::fromStdString(m_centre.tasks().front()->title());
    return tr("Calculating");
}

QString StatusBar::counterText() const
{
    // Asks for visibility relative to the bar, so the answer does not depend on the window being
    // shown, yet a hidden cluster still gives an empty text.
    return m_counter->isVisibleTo(this) ? m_counter->text() : QString();
}

// The steady turning of an indeterminate ring is not counted, so the bar can come to rest while a
// task is still running.
bool StatusBar::isMoving() const
{
    return m_status->isMoving() || m_counter->isMoving() || m_idleCounter->isMoving()
        || m_ringPresence.state() == QAbstractAnimation::Running;
}

void StatusBar::refresh()
{
    const auto& tasks = m_centre.tasks();
    m_status->setText(statusText());
    // The order of the tests decides: one determinate task with 5 sub-steps shows the counter, not
    // the plain determinate ring. Two tasks with at most one sub-step in total keep spinning, even
    // if both are determinate.
    Cluster next = Cluster::spinning;
    if (tasks.empty())
        next = Cluster::none;
    else if (m_centre.totalSubtaskCount() > 1)
        next = Cluster::counter;
    else if (tasks.size() == 1 && tasks.front()->isDeterminate())
        next = Cluster::determinate;
    const Cluster before = std::exchange(m_shown, next);

    // A further refresh without tasks finds the old state already none and does nothing here, so a
    // shrink under way runs on to its finished handler.
    if (next == Cluster::none) {
        // The spinning ring shrinks out first; any other content goes at once.
        if (before == Cluster::spinning && isVisible()) {
            setRingPresence(false);
        } else if (before != Cluster::none) {
            m_ringPresence.stop();
            m_cluster->hide();
            // Shown before its text is set, because a hidden TransitionText takes a new text
            // without moving.
            m_idleCounter->show();
            m_idleCounter->setText(QStringLiteral("-/-"));
        }
        return;
    }
    if (before == Cluster::none) {
        // Emptied so that the next "-/-" counts as a change; setText returns early on an equal
        // text and would show no motion.
        m_idleCounter->setText(QString());
        m_idleCounter->hide();
        m_cluster->show();
    }
    const bool counting = next == Cluster::counter;
    if (counting) {
        const auto total = m_centre.totalSubtaskCount();
        // Room for the count at its largest (its digits are of one width), so
        // neither a new digit nor the fade between two counts is cut.
        m_counter->setWidestText(QStringLiteral("%1 / %2").arg(total).arg(total));
        m_counter->setText(QStringLiteral("%1 / %2").arg(m_centre.completedSubtaskCount()).arg(total));
    }
    // Shown after its text is set, so the first count appears at once and later ones fade.
    m_counter->setVisible(counting);
    if (next == Cluster::spinning) {
        m_ring->setProgress(std::nullopt);
        if (before != Cluster::spinning)
            setRingPresence(true);
    } else {
        // A grow or shrink still running would overwrite the full size with its next value.
        m_ringPresence.stop();
        m_ring->setAppearance(1);
        m_ring->setProgress(m_centre.fractionCompleted());
    }
    m_ring->setTaskCount(int(tasks.size()));
}

void StatusBar::setRingPresence(bool present)
{
    // Read before the stop below, while the state still says Running. A ring caught at 0.6 while
    // shrinking therefore grows again from 0.6 rather than jumping to 0.
    const double now = m_ringPresence.state() == QAbstractAnimation::Running ? m_ringPresence.currentValue().toDouble()
                                                                               : (present ? 0.0 : 1.0);
    m_ringPresence.stop();
    if (!isVisible()) {
        m_ring->setAppearance(present ? 1 : 0);
        if (!present)
            m_cluster->hide();
        return;
    }
    m_ringPresence.setStartValue(now);
    m_ringPresence.setEndValue(present ? 1.0 : 0.0);
    // The ring may still be at full size from an earlier determinate task, and the cluster is
    // already shown; setting the start value now avoids a flash of the whole ring.
    m_ring->setAppearance(now);
    m_ringPresence.start();
}

void StatusBar::toggleDetail()
{
    if (m_popup) {
        m_popup->close();
        return;
    }
    // The popup deletes itself on closing, including when a click outside closes it, so each
    // opening builds a new one.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("activityDetailPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new ActivityCenterDetailView(m_centre, popup));
    // Sized before it is placed, since centring needs the final width: with the cluster's middle
    // at 500 and a width of 300, the left edge goes to 350.
    popup->adjustSize();
    // Below the cluster, centred on it, at the pill's bottom edge.
    const QPoint anchor = m_cluster->mapToGlobal(QPoint(m_cluster->width() / 2, m_cluster->height()));
    const QPoint pillBottom = mapToGlobal(QPoint(0, height()));
    popup->move(anchor.x() - popup->width() / 2, pillBottom.y() + 6);
    popup->show();
    m_popup = popup;
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cluster && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // While the ring shrinks out the cluster is still visible, but m_shown is already none, so it
    // no longer reacts.
    if (watched == m_cluster && event->type() == QEvent::KeyPress && m_shown != Cluster::none) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries the keypad modifier; without masking it out, that key would
        // count as modified and be ignored.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            toggleDetail();
            return true;
        }
    }
    // The cluster is the control: a click anywhere in its bounds.
    if ((watched == m_cluster || watched == m_ring) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_shown != Cluster::none) {
        toggleDetail();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A faint fill clipped to corners of 6, under a hairline border whose
    // corners are rounder (8).
    QColor fill = palette().color(QPalette::PlaceholderText);
    fill.setAlphaF(0.1);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(clip, fill);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.1);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the middle of the 1-pixel line at 0.5, so it covers exactly the
    // outermost pixel row and is not cut in half at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The progress ring with the keyboard: a ring of the highlight colour
    // around the cluster.
    if (m_cluster->isVisible() && m_cluster->hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The bar paints this itself, outside the cluster's bounds, which is why a focus change
        // repaints the bar. With its 2-pixel pen it reaches 4 pixels sideways and 3 up and down,
        // inside the row's margins of 10 and 5.
        painter.drawRoundedRect(QRectF(m_cluster->geometry()).adjusted(-3, -2, 3, 2), 4, 4);
    }
}

} // namespace vorn
