#pragma once
// The one owner of the signed-in state. At start it reads the stored session
// from the keyring (off the main thread) and trusts it offline; a sign-in
// exchanges the address and the mailed code for a link ("loginWithCode"),
// then the link for a session at the sign-in service:
//   POST <AUTH_BASE_URL>/signInWithEmailLink {"data": {"email", "link"}}
//   → {"result": {"user": {"id", "email", "displayName"}, "idToken", "refreshToken"}}
// and keeps that session in one keyring item. Without a keyring the session
// lasts the run and keyringProblem() says why; it is never written in clear.
//
// Codes overlap (the code field checks as the user types): only the newest
// completeLogin() reports; an older one's answer is dropped.
//
// The tokens reach no log, message or signal argument.
//
// Main thread. Windows follow the signals (the shell routes them).

#include "VornTrevani/SignIn/SignInSession.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vorn {

class CallableFunctions;
class KeyringBackend;

class AuthController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* keyringService = "com.vorntrevani.signin";
    static constexpr const char* keyringAccount = "session";

    enum class LoginFlowStatus { none, started, completed };

    struct Services {
        const CallableFunctions* backend = nullptr;  // "API_BASE_URL"; not owned
        const CallableFunctions* auth = nullptr;     // "AUTH_BASE_URL"; not owned
        std::shared_ptr<KeyringBackend> keyring;     // any thread
    };

    explicit AuthController(Services services, QObject* parent = nullptr);
    ~AuthController() override;

    // Reads the stored session; userChanged follows once it is known.
    void start();
    [[nodiscard]] bool hasStarted() const { return m_appStarted; }

    [[nodiscard]] std::optional<SignInUser> currentUser() const;
    // The signed-in user's token, for calls that need it; empty when none.
    [[nodiscard]] QString idToken() const;

    [[nodiscard]] LoginFlowStatus loginFlowStatus() const { return m_flow; }
    // The sign-in view sets `started` once a code has been mailed.
    void setLoginFlowStatus(LoginFlowStatus status) { m_flow = status; }

    // Verifies a code; the newest call wins.
    void completeLogin(const QString& email, const QString& code);
    // Forgets the session here and in the keyring. The caller asks the quit's
    // questions first (a cancelled save keeps the sign-in).
    void signOut();

    // Why the session is not kept across runs; empty when it is.
    [[nodiscard]] QString keyringProblem() const { return m_keyringProblem; }

signals:
    void completeLoginStarted();
    void completeLoginSucceeded();
    void completeLoginFailed(const QString& error);
    // The user signed in (`viaSignIn` true when through the sign-in view),
    // was found at start, or signed out (no user).
    void userChanged(bool viaSignIn);

private:
    void applySession(std::optional<SignInSession> session, bool viaSignIn);
    void storeSession(const std::optional<SignInSession>& session);

    Services m_services;
    std::optional<SignInSession> m_session;
    LoginFlowStatus m_flow = LoginFlowStatus::none;
    bool m_appStarted = false;
    quint64 m_attempt = 0;     // the newest completeLogin
    quint64 m_generation = 0;  // bumps on every change of the session (a late keyring read loses)
    QString m_keyringProblem;
};

} // namespace vorn
