/*
 * Flies a picture of one widget to another place on the screen. animateTransition grabs the
 * source, lays a transparent overlay window over both places, hides the source if asked, and
 * animates the picture's geometry inside the overlay. When the animation ends, finish restores the
 * source, drops the overlay, emits didFinish and calls the completion. The members hold the state
 * of one flight at a time.
 */
#include "VornTrevani/ControlsViews/ViewTransitionAnimator.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

namespace vorn {

namespace {

// The flying picture: the snapshot stretched over the label on both axes.
class SnapshotLabel : public QLabel {
public:
    SnapshotLabel(QPixmap pixmap, QWidget* parent)
        : QLabel(parent)
        , m_pixmap(std::move(pixmap))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The target may have other proportions: a 50 by 50 snapshot over 200 by 100 is stretched
        // four times across and twice down.
        painter.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

bool isOnScreen(const QWidget* widget)
{
    return widget && widget->window() && widget->window()->isVisible() && widget->isVisible();
}

} // namespace

ViewTransitionAnimator::ViewTransitionAnimator(QObject* parent)
    : QObject(parent)
{
}

ViewTransitionAnimator::~ViewTransitionAnimator()
{
    // The overlay has no parent, so nobody else deletes it; the picture and the animation go with
    // it as its children.
    delete m_overlay.data();
}

QRect ViewTransitionAnimator::screenRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

void ViewTransitionAnimator::animateTransition(QWidget* source, QWidget* target, int durationMs,
    const QEasingCurve& timing, bool hideSource, std::function<void()> completion)
{
    // With nothing to fly to or from, the completion runs at once, before this returns, and
    // neither signal is emitted.
    if (!isOnScreen(target)) {
        if (completion)
            completion();
        return;
    }
    // The target's place is read once, here; the flight doesn't follow it if it moves.
    animateTransition(source, screenRect(*target), durationMs, timing, hideSource, std::move(completion));
}

void ViewTransitionAnimator::animateTransition(QWidget* source, const QRect& targetOnScreen, int durationMs,
    const QEasingCurve& timing, bool hideSource, std::function<void()> completion)
{
    if (!isOnScreen(source)) {
        if (completion)
            completion();
        return;
    }
    const QRect sourceRect = screenRect(*source);
    // Grabbed before the source is hidden below, or the picture would be transparent.
    QPixmap snapshot = source->grab();
    if (snapshot.isNull() || snapshot.size().isEmpty()) {
        snapshot = QPixmap(sourceRect.size().expandedTo(QSize(1, 1)));
        snapshot.fill(Qt::transparent);
    }
    emit didCaptureSnapshot(snapshot);

    // Covers start and end with a pixel to spare. A 50 by 50 source at (100, 100) and a 200 by 100
    // target at (300, 200) give an overlay at (99, 99), 402 by 202, in which the picture goes from
    // (1, 1) to (201, 101).
    const QRect overlayRect = sourceRect.united(targetOnScreen).adjusted(-1, -1, 1, 1);
    auto* overlay = new QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
            | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    overlay->setObjectName(QStringLiteral("ViewTransitionOverlay"));
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    overlay->setAttribute(Qt::WA_ShowWithoutActivating);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setGeometry(overlayRect);
    m_overlay = overlay;

    auto* picture = new SnapshotLabel(snapshot, overlay);
    picture->setGeometry(sourceRect.translated(-overlayRect.topLeft()));

    if (hideSource) {
        m_hiddenSource = source;
        // Zero opacity keeps the source's place in its layout, which hide() would give up. An
        // opacity effect it already has is reused and its value remembered, since setting a new
        // effect would delete the old one.
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(source->graphicsEffect())) {
            m_sourceOpacityBeforeFlight = effect->opacity();
            m_installedEffect = false;
            effect->setOpacity(0);
        } else {
            m_sourceOpacityBeforeFlight = 1.0;
            m_installedEffect = true;
            auto* hidden = new QGraphicsOpacityEffect(source);
            hidden->setOpacity(0);
            source->setGraphicsEffect(hidden);
        }
    }
    overlay->show();

    auto* flight = new QPropertyAnimation(picture, "geometry", overlay);
    flight->setDuration(durationMs);
    flight->setEasingCurve(timing);
    flight->setStartValue(picture->geometry());
    flight->setEndValue(targetOnScreen.translated(-overlayRect.topLeft()));
    // With this as context, finish isn't called once the animator is gone.
    connect(flight, &QPropertyAnimation::finished, this,
        [this, targetOnScreen, completion = std::move(completion)] { finish(targetOnScreen, completion); });
    flight->start();
}

void ViewTransitionAnimator::finish(const QRect& target, const std::function<void()>& completion)
{
    // The source may have been deleted during the flight, or never hidden; then there is nothing
    // to restore.
    if (QWidget* source = m_hiddenSource.data()) {
        if (m_installedEffect)
            source->setGraphicsEffect(nullptr);
        else if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(source->graphicsEffect()))
            effect->setOpacity(m_sourceOpacityBeforeFlight);
    }
    m_hiddenSource.clear();
    m_installedEffect = false;
    if (QWidget* overlay = m_overlay.data()) {
        overlay->hide();
        // Deleted later, because this runs inside the finished signal of an animation the overlay
        // owns.
        overlay->deleteLater();
    }
    m_overlay.clear();
    // The state is cleared by now, so a slot or the completion can start the next flight.
    emit didFinish(target);
    if (completion)
        completion();
}

} // namespace vorn
