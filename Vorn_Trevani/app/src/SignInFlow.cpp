/*
 * Builds and connects what signing in needs: two function clients over one network member, the
 * controller that uses both, and the two windows. The windows are made here but can be handed to
 * another owner, while plain handles stay behind for later questions about them.
 */
#include "VornTrevani/App/SignInFlow.h"

#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/SignIn/AuthController.h"
#include "VornTrevani/SignIn/CallableFunctions.h"
#include "VornTrevani/SignInViews/AccountWindow.h"
#include "VornTrevani/SignInViews/OnboardingWindow.h"

namespace vorn {

// Null when either address is not configured; callers must be ready for an application without
// sign-in.
std::unique_ptr<SignInFlow> SignInFlow::make(const BuildEnvironment& environment, std::shared_ptr<KeyringBackend> keyring)
{
    const std::optional<QUrl> backend = CallableFunctions::baseUrlFromEnvironment(environment, QStringLiteral("API_BASE_URL"));
    const std::optional<QUrl> auth = CallableFunctions::baseUrlFromEnvironment(environment, QStringLiteral("AUTH_BASE_URL"));
    if (!backend || !auth)
        return nullptr;
    return std::unique_ptr<SignInFlow>(new SignInFlow(*backend, *auth, std::move(keyring)));
}

// The controller takes raw pointers to both clients, and the account window refers to the
// controller and the backend, so each must be constructed before what uses it and outlive it.
SignInFlow::SignInFlow(QUrl backend, QUrl auth, std::shared_ptr<KeyringBackend> keyring)
    : m_backend(std::make_unique<CallableFunctions>(std::move(backend), m_network))
    , m_authFunctions(std::make_unique<CallableFunctions>(std::move(auth), m_network))
    , m_auth(std::make_unique<AuthController>(
          AuthController::Services{m_backend.get(), m_authFunctions.get(), std::move(keyring)}))
    , m_ownedOnboarding(std::make_unique<OnboardingWindow>())
    , m_ownedAccount(std::make_unique<AccountWindow>(*m_auth, *m_backend))
    , m_onboardingWindow(m_ownedOnboarding.get())
    , m_accountWindow(m_ownedAccount.get())
{
}

// The registry holds the windows; they go before the controller they show.
SignInFlow::~SignInFlow() = default;

// Gives the window away once; a second call returns null.
std::unique_ptr<OnboardingWindow> SignInFlow::takeOnboardingWindow()
{
    return std::move(m_ownedOnboarding);
}

// Whoever takes this window must destroy it before the flow, whose controller and backend it
// refers to.
std::unique_ptr<AccountWindow> SignInFlow::takeAccountWindow()
{
    return std::move(m_ownedAccount);
}

bool SignInFlow::isSignedIn() const
{
    return m_auth->currentUser().has_value();
}

// A started login counts as pending only while its window is visible: started with the window
// hidden gives false.
bool SignInFlow::isSignInPending() const
{
    return m_auth->loginFlowStatus() == AuthController::LoginFlowStatus::started && m_accountWindow
        && m_accountWindow->isVisible();
}

} // namespace vorn
