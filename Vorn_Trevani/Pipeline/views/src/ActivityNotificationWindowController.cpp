#include "VornTrevani/PipelineViews/ActivityNotificationWindowController.h"

#include "VornTrevani/PipelineViews/ActivityNotificationView.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

namespace vorn {

namespace {

std::optional<QRect> anchorOnScreen(const QWidget* anchor)
{
    if (!anchor || !anchor->isVisible())
        return std::nullopt;
    return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
}

QRect screenFor(const QWidget* anchor)
{
    QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

std::unique_ptr<ActivityNotificationWindowController> ActivityNotificationWindowController::show(
    const ActivityNotificationContent& content, std::function<void()> onCancel, QWidget* anchor, QWidget* iconView,
    AnimationConfig animation)
{
    std::unique_ptr<ActivityNotificationWindowController> controller(new ActivityNotificationWindowController);
    // A floating panel that does not take the focus from the document window;
    // the card draws its own rounded edge, so the window has no frame.
    controller->m_window = std::make_unique<QWidget>(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    QWidget* window = controller->m_window.get();
    window->setObjectName(QStringLiteral("ActivityNotificationWindow"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFixedSize(activityNotification::panelWidth, activityNotification::cardHeight);
    // Without a compositing window manager the transparent corners would
    // show black; the window's shape follows the card's rounded edge.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(window->rect()), 10, 10);
    window->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    controller->m_notificationView = new ActivityNotificationView(content, std::move(onCancel), iconView, window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller->m_notificationView);

    window->move(activityNotification::panelOrigin(anchorOnScreen(anchor), screenFor(anchor)));
    window->setWindowOpacity(0);
    window->show();
    controller->animateOpacity(1, animation, {});
    return controller;
}

// A fade still running goes on without the window, so a dismissal's
// completion runs even when the controller is gone first.
ActivityNotificationWindowController::~ActivityNotificationWindowController() = default;

void ActivityNotificationWindowController::update(const std::optional<QString>& title, const std::optional<QString>& description)
{
    if (m_notificationView)
        m_notificationView->update(title, description);
}

void ActivityNotificationWindowController::dismiss(AnimationConfig animation, std::function<void()> completion)
{
    if (!m_window) {
        if (completion)
            completion();
        return;
    }
    QPointer<ActivityNotificationWindowController> self = this;
    animateOpacity(0, animation, [self, completion = std::move(completion)] {
        // A controller gone by now took its window with it.
        if (self)
            self->closeWindow();
        if (completion)
            completion();
    });
}

void ActivityNotificationWindowController::animateOpacity(double to, AnimationConfig animation, std::function<void()> whenDone)
{
    if (m_fade)
        m_fade->stop();
    // Not a child of the window: the completion still runs when the
    // controller and its window are gone before the fade ends.
    auto* fade = new QVariantAnimation;
    fade->setStartValue(m_window->windowOpacity());
    fade->setEndValue(to);
    fade->setDuration(animation.durationMs);
    fade->setEasingCurve(animation.easing);
    QPointer<QWidget> window = m_window.get();
    connect(fade, &QVariantAnimation::valueChanged, fade, [window](const QVariant& value) {
        if (window)
            window->setWindowOpacity(value.toDouble());
    });
    if (whenDone)
        connect(fade, &QVariantAnimation::finished, fade, std::move(whenDone));
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ActivityNotificationWindowController::closeWindow()
{
    if (!m_window)
        return;
    m_window->close();
    m_notificationView = nullptr;
    // The fade that called this is not the window's, so the window can go now.
    m_window.reset();
}

} // namespace vorn
