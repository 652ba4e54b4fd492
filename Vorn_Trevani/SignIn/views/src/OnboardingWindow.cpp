/*
 * Shows a fixed-size welcome window whose one button, or Return, emits continueRequested. A close
 * through this class's own close() stays silent, while one that arrives by way of QWidget finds
 * m_closingOnRequest unset in closeEvent and emits closedByUser.
 */
#include "VornTrevani/SignInViews/OnboardingWindow.h"

#include "VornTrevani/SignInViews/OnboardingMainButton.h"
#include "VornTrevani/SignInViews/SignInHeader.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace vorn {

OnboardingWindow::OnboardingWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_continue(new OnboardingMainButton(tr("Continue"), true, this))
{
    setObjectName(QStringLiteral("onboarding"));
    setWindowTitle(tr("Welcome to Vorn Trevani"));
    setFixedSize(380, 450);
    m_continue->setObjectName(QStringLiteral("OnboardingMainSignInButton"));
    m_continue->setAccessibleName(tr("Continue to sign in"));
    m_continue->setMaximumWidth(300);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(25);
    layout->addStretch(1);
    layout->addWidget(new SignInHeader(this));
    layout->addStretch(1);
    layout->addWidget(m_continue, 0, Qt::AlignHCenter);
    m_continue->setMinimumWidth(300);
    layout->addStretch(1);

    connect(m_continue, &QPushButton::clicked, this, &OnboardingWindow::continueRequested);
    // The button takes no focus; Return anywhere in the window presses it.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, m_continue, &QPushButton::click);
    }
}

void OnboardingWindow::installMenuBar(QMenuBar* menuBar)
{
    layout()->setMenuBar(menuBar);
    // The menu bar takes its height from the window, so the window grows by as much: a bar 22 high
    // gives 472.
    setFixedSize(380, 450 + menuBar->sizeHint().height());
}

void OnboardingWindow::showWindow(bool activate)
{
    // A window already on screen keeps the place the user gave it.
    if (!QWidget::isVisible()) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    if (activate) {
        raise();
        activateWindow();
    }
}

// QWidget::close is not virtual, so this runs just for calls made through OnboardingWindow.
void OnboardingWindow::close()
{
    m_closingOnRequest = true;
    // closeEvent runs inside this call, so the flag can be cleared right after it.
    QWidget::close();
    m_closingOnRequest = false;
}

void OnboardingWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_closingOnRequest)
        emit closedByUser();
}

} // namespace vorn
