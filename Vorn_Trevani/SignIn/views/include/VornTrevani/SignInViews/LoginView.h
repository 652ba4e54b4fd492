#pragma once
// The two-step, passwordless sign-in form, the content of the account
// window. First the e-mail address (and a name when creating an account):
// Continue checks the address and asks the backend to mail a code. Then the
// code: typing or pasting six characters or more verifies it (the newest
// check wins: AuthController), as does Continue, enabled for exactly six; a
// code link opened while this step shows fills the field. " Resend" mails
// again and rests for 30 seconds; "Use another email" goes back.
//
// Progress and errors show in place; closing the window after a sign-in is
// the shell's work (it follows AuthController::userChanged). A sign-out
// takes the form back to an empty first step.
//
// Main thread only. The controller, the backend and the settings outlive the view.

#include "VornTrevani/SignIn/LoginForm.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QStackedWidget;

namespace vorn {

class AuthController;
class CallableFunctions;
class OnboardingMainButton;
class SpinnerView;

class LoginView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int resendRestMilliseconds = 30'000;

    // `settings`: where "EmailForSignIn" goes (the application's when null).
    LoginView(AuthController& auth, const CallableFunctions& backend, QSettings* settings = nullptr,
              QWidget* parent = nullptr);
    ~LoginView() override;

    void setOnboardingAction(OnboardingAction action);
    [[nodiscard]] OnboardingAction onboardingAction() const noexcept { return m_action; }
    [[nodiscard]] LoginStep step() const noexcept { return m_step; }
    [[nodiscard]] int preferredHeight() const { return loginPreferredHeight(m_step, m_action); }
    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }

    // The widgets a person uses (tests drive them).
    [[nodiscard]] QLineEdit* nameField() const noexcept { return m_name; }
    [[nodiscard]] QLineEdit* emailField() const noexcept { return m_email; }
    [[nodiscard]] QLineEdit* codeField() const noexcept { return m_code; }
    [[nodiscard]] OnboardingMainButton* sendButton() const noexcept { return m_send; }
    [[nodiscard]] OnboardingMainButton* verifyButton() const noexcept { return m_verify; }
    [[nodiscard]] QPushButton* resendButton() const noexcept { return m_resend; }
    [[nodiscard]] QPushButton* anotherEmailButton() const noexcept { return m_anotherEmail; }
    [[nodiscard]] QLabel* sentLine() const noexcept { return m_sentLine; }
    // The error under the current step's button; empty when none.
    [[nodiscard]] QString errorMessage() const;
    [[nodiscard]] QString loadingMessage() const;

signals:
    void preferredHeightChanged(int height);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's parts: each step's page, the layout, the controls'
    // connections and what the sign-in reports.
    QWidget* addressStep();
    QWidget* codeStep();
    void layOut();
    void connectControls();
    void followSignIn();
    void sendEmail();
    void reset();
    void verify();
    void resend();
    void useAnotherEmail();
    void setStep(LoginStep step);
    void setLoading(bool loading);
    void setError(const QString& message);
    void refreshSentLine();
    void refreshButtons();
    void codeArrivedByLink(const QString& code);

    AuthController& m_auth;
    const CallableFunctions& m_backend;
    QSettings* m_settings;
    OnboardingAction m_action = OnboardingAction::createAccount;
    LoginStep m_step = LoginStep::initial;
    bool m_loading = false;
    bool m_wasMailResent = false;
    // Someone was signed in at the last change of user: only going from
    // someone to no one is a sign-out that starts the form afresh.
    bool m_hadUser = false;
    QTimer m_resendRest;

    QStackedWidget* m_steps;
    QWidget* m_nameRow;
    QLineEdit* m_name;
    QLineEdit* m_email;
    OnboardingMainButton* m_send;
    QLabel* m_emailError;
    QLabel* m_sentLine;
    QLineEdit* m_code;
    QWidget* m_progressRow;
    SpinnerView* m_spinner;
    QLabel* m_loadingLabel;
    OnboardingMainButton* m_verify;
    QLabel* m_codeError;
    QPushButton* m_resend;
    QPushButton* m_anotherEmail;
};

} // namespace vorn
