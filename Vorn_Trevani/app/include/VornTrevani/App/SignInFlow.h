#pragma once
// The sign-in as the application runs it, when this build has a sign-in:
// "AUTH_BASE_URL" and "API_BASE_URL" both usable. Then it holds the network
// access, the backend and sign-in functions, the authentication controller
// (its session in the desktop keyring) and the onboarding and account
// windows it hands to the window registry. Without them there is none:
// make() answers nothing, the application opens on the welcome window and
// code links are refused.
//
// It answers incoming code links: one is accepted only while a code this
// application mailed is awaited and the account window shows.
//
// Main thread only. Made by the composition before the window registry.

#include "VornTrevani/Shell/IncomingLinks.h"

#include <QNetworkAccessManager>

#include <memory>

namespace vorn {

class AccountWindow;
class AuthController;
class BuildEnvironment;
class CallableFunctions;
class KeyringBackend;
class OnboardingWindow;

class SignInFlow final : public SignInRequests {
public:
    // None when either endpoint is missing or unusable.
    static std::unique_ptr<SignInFlow> make(const BuildEnvironment& environment, std::shared_ptr<KeyringBackend> keyring);
    ~SignInFlow() override;

    [[nodiscard]] AuthController& auth() const { return *m_auth; }
    [[nodiscard]] const CallableFunctions& backend() const { return *m_backend; }
    [[nodiscard]] QNetworkAccessManager& network() { return m_network; }

    // The windows, once each, for the registry (which owns them).
    [[nodiscard]] std::unique_ptr<OnboardingWindow> takeOnboardingWindow();
    [[nodiscard]] std::unique_ptr<AccountWindow> takeAccountWindow();
    [[nodiscard]] OnboardingWindow* onboardingWindow() const { return m_onboardingWindow; }
    [[nodiscard]] AccountWindow* accountWindow() const { return m_accountWindow; }

    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] bool isSignInPending() const override;

private:
    SignInFlow(QUrl backend, QUrl auth, std::shared_ptr<KeyringBackend> keyring);

    QNetworkAccessManager m_network;
    std::unique_ptr<CallableFunctions> m_backend;
    std::unique_ptr<CallableFunctions> m_authFunctions;
    std::unique_ptr<AuthController> m_auth;
    std::unique_ptr<OnboardingWindow> m_ownedOnboarding;
    std::unique_ptr<AccountWindow> m_ownedAccount;
    OnboardingWindow* m_onboardingWindow = nullptr;
    AccountWindow* m_accountWindow = nullptr;
};

} // namespace vorn
