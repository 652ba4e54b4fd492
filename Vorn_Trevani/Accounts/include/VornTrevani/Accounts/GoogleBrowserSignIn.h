#pragma once
// One interactive Google sign-in in the system browser (OAuth 2.0 for
// installed applications): the authorization page is opened with a PKCE
// challenge (S256) and a random state, asking Google to send the browser
// back to a loopback address of this process (http://127.0.0.1:<port>/, a
// port chosen by the system, listening on the loopback interface only). The
// answer's state must match; its code is exchanged, with the verifier, at
// the token endpoint.
//
// It ends exactly once: with the tokens; refused (Google answered with an
// error, or granted no token); failed (it could not run: no client
// configured, no loopback port, no browser, the time ran out, Google could
// not be reached); or cancelled. Every ending but the first has a problem to
// show. The loopback listener closes when it ends.
//
// Main thread only; owned by its parent.

#include "VornTrevani/Accounts/AccountsEnvironment.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QTcpSocket;

namespace vorn {

class GoogleBrowserSignIn : public QObject {
    Q_OBJECT

public:
    struct Tokens {
        QString accessToken;
        QString refreshToken;
        QString idToken;
        qint64 expiresIn = 0;      // seconds; 0 when the answer did not say
        QStringList grantedScopes; // as the token answer lists them
    };
    enum class Ending { signedIn, refused, failed, cancelled };
    using Finished = std::function<void(Ending ending, const std::optional<Tokens>& tokens, const QString& problem)>;

    GoogleBrowserSignIn(GoogleOAuthSettings settings, QUrl tokenUrl, QStringList scopes,
        std::function<bool(const QUrl&)> openBrowser, QNetworkAccessManager& network, QObject* parent = nullptr);
    ~GoogleBrowserSignIn() override;

    void start(Finished finished);
    void cancel();
    // The page given to the browser (empty before start()).
    [[nodiscard]] const QUrl& authorizationPage() const noexcept { return m_page; }

private:
    void accept();
    void answer(QTcpSocket* socket);
    void exchange(const QString& code);
    void finish(Ending ending, const std::optional<Tokens>& tokens, const QString& problem);

    GoogleOAuthSettings m_settings;
    QUrl m_tokenUrl;
    QStringList m_scopes;
    std::function<bool(const QUrl&)> m_openBrowser;
    QNetworkAccessManager& m_network;
    QTcpServer m_server;
    QTimer m_timeout;
    QString m_state;
    QString m_verifier;
    QUrl m_redirect;
    QUrl m_page;
    Finished m_finished;
    bool m_ended = false;
    bool m_exchanging = false;
};

} // namespace vorn
