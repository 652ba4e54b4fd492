#pragma once
// The window in which a user signs in or creates an account: the sign-in
// form (LoginView), titled "Account". Each time it becomes active it
// re-reads which kind of sign-in to offer (resolveOnboardingAction), and it
// takes the height the form asks for, keeping its top edge and horizontal
// centre.
//
// The window registry shows and closes it (ManagedWindow); when the user
// closes it, closedByUser() lets the shell route the windows (onboarding
// again while nobody is signed in).
//
// Main thread only. One for the life of the process; the form keeps its
// state while the window exists.

#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/SignIn/LoginForm.h"

#include <QPointer>
#include <QWidget>

class QSettings;
class QVariantAnimation;

namespace vorn {

class AuthController;
class CallableFunctions;
class LoginView;

class AccountWindow final : public QWidget, public ManagedWindow {
    Q_OBJECT

public:
    // `settings`: the stored "onboardingAction" and "EmailForSignIn" (the
    // application's when null). All outlive the window.
    AccountWindow(AuthController& auth, const CallableFunctions& backend, QSettings* settings = nullptr,
                  QWidget* parent = nullptr);

    void showWindow(bool activate) override;
    void close() override;
    [[nodiscard]] bool isVisible() const override { return QWidget::isVisible(); }

    [[nodiscard]] LoginView* loginView() const noexcept { return m_login; }
    void refreshOnboardingAction();
    // Resizes around the top edge and the horizontal centre; `animated`
    // moves there in 0.32 s (a later resize takes over from where it is).
    void resizeWindow(int width, int height, bool animated = false);

signals:
    void closedByUser();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AuthController& m_auth;
    QSettings* m_settings;
    LoginView* m_login;
    bool m_closingOnRequest = false;
    QPointer<QVariantAnimation> m_resizing;
};

} // namespace vorn
