/*
 * Puts the sign-in form in a window of fixed size and keeps the form's onboarding action and the
 * window's height up to date. A new action or step can make the form emit preferredHeightChanged,
 * which leads to resizeWindow(). Both a close() by the program and a close by the user end in
 * closeEvent(), where a flag that is up only during close() tells them apart.
 */
#include "VornTrevani/SignInViews/AccountWindow.h"

#include "VornTrevani/SignIn/AuthController.h"
#include "VornTrevani/SignInViews/LoginView.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vorn {

AccountWindow::AccountWindow(AuthController& auth, const CallableFunctions& backend, QSettings* settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_auth(auth)
    , m_settings(settings)
    , m_login(new LoginView(auth, backend, settings, this))
{
    setObjectName(QStringLiteral("account"));
    setWindowTitle(tr("Account"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_login);
    refreshOnboardingAction();
    // Sets the first size directly: the connection that follows height changes is made below, so
    // the refresh above has resized nothing.
    setFixedSize(loginFormWidth, m_login->preferredHeight());
    connect(m_login, &LoginView::preferredHeightChanged, this,
            [this](int height) { resizeWindow(loginFormWidth, height, QWidget::isVisible()); });
}

void AccountWindow::showWindow(bool activate)
{
    if (!QWidget::isVisible()) {
        refreshOnboardingAction();
        // Only a hidden window is centred; one that is already open stays where the user put it.
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    if (activate) {
        raise();
        activateWindow();
    }
}

void AccountWindow::close()
{
    // QWidget::close() delivers the close event before it returns, so the flag covers exactly that
    // event and is down again for a later close by the user.
    m_closingOnRequest = true;
    QWidget::close();
    m_closingOnRequest = false;
}

void AccountWindow::refreshOnboardingAction()
{
    QSettings defaults;
    const QVariant stored = (m_settings ? *m_settings : defaults).value(QLatin1String(onboardingActionSettingsKey));
    m_login->setOnboardingAction(resolveOnboardingAction(stored, m_auth.currentUser().has_value()));
}

void AccountWindow::resizeWindow(int width, int height, bool animated)
{
    // A slide still running would go on setting its own sizes over the new one.
    if (m_resizing)
        m_resizing->stop();
    const QRect frame = geometry();
    const int centre = frame.x() + frame.width() / 2;
    // The top edge stays; the window grows or shrinks downwards.
    const auto apply = [this, centre, top = frame.y()](QSize size) {
        setFixedSize(size);
        // move() places the frame, title bar included, while geometry() is the area inside it, so
        // the difference is taken off. With a title bar of 28 and the content's top at 128, the
        // frame goes to 100.
        move(QPoint(centre - size.width() / 2, top) - (geometry().topLeft() - pos()));
    };
    if (!animated || frame.size() == QSize(width, height)) {
        apply(QSize(width, height));
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(320);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(frame.size());
    animation->setEndValue(QSize(width, height));
    connect(animation, &QVariantAnimation::valueChanged, this, [apply](const QVariant& size) { apply(size.toSize()); });
    // The animation deletes itself when it stops. The QPointer turns null with it, so the next
    // resize does not touch a dead object.
    m_resizing = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AccountWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The same event comes when the window loses activation, hence the second condition.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshOnboardingAction();
}

void AccountWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_closingOnRequest)
        emit closedByUser();
}

} // namespace vorn
