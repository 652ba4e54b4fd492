/*
 * Runs one OAuth sign-in through the system's browser and a small HTTP server on the loopback
 * address. start() listens, builds the authorization page's URL and opens it; the browser's
 * redirect arrives through accept() and answer(), and exchange() trades the code it carries for
 * tokens. Success, refusal, cancel and timeout all end in finish(), which reports once. m_state
 * ties the redirect to this attempt, and m_verifier ties the token request to the page that was
 * opened. m_ended and m_exchanging are never cleared, so each sign-in needs a new object.
 */
#include "VornTrevani/Accounts/GoogleBrowserSignIn.h"

#include "AccountsLogging.h"
#include "GoogleHttp.h"

#include <VornCore/Foundation/Json.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUrlQuery>

namespace vorn {

namespace {

// Random bytes as Base64url without padding.
QString randomText(int bytes)
{
    // The buffer starts uninitialized and is filled in whole 32-bit words, so `bytes` must be a
    // multiple of 4 or the tail stays unset. 24 bytes become 32 characters, 48 become 64.
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), bytes / 4);
    return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The most a browser's request may hold unread before its connection is dropped.
constexpr qsizetype requestLimit = 16 * 1024;

QByteArray page(int status, const QString& title, const QString& text)
{
    // Encoded to UTF-8 before its size is taken, because Content-Length counts bytes, not
    // characters. Both texts are escaped since they land in HTML.
    const QByteArray body = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                           "<body><p>%2</p></body></html>")
                                .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
                                .toUtf8();
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found")
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

GoogleBrowserSignIn::GoogleBrowserSignIn(GoogleOAuthSettings settings, QUrl tokenUrl, QStringList scopes,
    std::function<bool(const QUrl&)> openBrowser, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_tokenUrl(std::move(tokenUrl))
    , m_scopes(std::move(scopes))
    , m_openBrowser(std::move(openBrowser))
    , m_network(network)
{
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, this, [this] {
        finish(Ending::failed, std::nullopt, tr("The sign-in in the browser took too long; try again."));
    });
    QObject::connect(&m_server, &QTcpServer::newConnection, this, &GoogleBrowserSignIn::accept);
}

// Destruction does not go through finish(), so a sign-in still running ends without its handler
// being called.
GoogleBrowserSignIn::~GoogleBrowserSignIn() = default;

void GoogleBrowserSignIn::start(Finished finished)
{
    // Stored before anything can fail, because the failures below report through it, possibly
    // before start() returns.
    m_finished = std::move(finished);
    if (m_settings.clientId.isEmpty() || !m_settings.authorizeUrl.isValid()) {
        finish(Ending::failed, std::nullopt,
            tr("Google sign-in is not set up in this build: no OAuth client is configured (GOOGLE_OAUTH_CLIENT_ID)."));
        return;
    }
    // Port 0 lets the system pick a free port. Listening must come before the redirect address is
    // built, as that needs the port.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        finish(Ending::failed, std::nullopt, tr("The sign-in cannot listen for Google's answer: %1").arg(m_server.errorString()));
        return;
    }
    m_state = randomText(24);
    m_verifier = randomText(48);
    // Only the hash of the verifier goes through the browser; the verifier itself is sent later,
    // in exchange(). The server can then check that both requests come from the same client.
    const QByteArray challenge = QCryptographicHash::hash(m_verifier.toLatin1(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    m_redirect = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
    // Starts from the configured URL's own query, so parameters already in it are kept.
    QUrlQuery query(m_settings.authorizeUrl);
    query.addQueryItem(QStringLiteral("client_id"), m_settings.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_redirect.toString());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), m_scopes.join(u' '));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), m_state);
    // A refresh token every time, so the session outlives the access token.
    query.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("consent"));
    query.addQueryItem(QStringLiteral("include_granted_scopes"), QStringLiteral("true"));
    m_page = m_settings.authorizeUrl;
    m_page.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // Started before the browser opens and left running through the token exchange, so the limit
    // covers the whole sign-in. finish() stops it.
    m_timeout.start(m_settings.signInTimeoutMs);
    if (!m_openBrowser || !m_openBrowser(m_page))
        finish(Ending::failed, std::nullopt, tr("The browser could not be opened for the sign-in."));
}

void GoogleBrowserSignIn::cancel()
{
    finish(Ending::cancelled, std::nullopt, tr("The sign-in was cancelled."));
}

void GoogleBrowserSignIn::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket would otherwise belong to the server; it deletes itself once disconnected.
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        // Data may have arrived before readyRead was connected, and no further signal need follow,
        // so look once right away.
        answer(socket);
    }
}

// May run several times for one socket, until the whole request head has arrived.
void GoogleBrowserSignIn::answer(QTcpSocket* socket)
{
    if (socket->bytesAvailable() > requestLimit) {
        socket->abort();
        return;
    }
    // Peeking leaves a partial head in the buffer, so the next call sees it again from its start.
    const QByteArray head = socket->peek(requestLimit);
    if (!head.contains("\r\n\r\n"))
        return;
    socket->readAll();
    // "GET /?code=…&state=… HTTP/1.1"
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    // Anything but a three-word GET line leaves an empty URL, whose path is not "/", and so gets
    // the 404 below. So does "GET /favicon.ico HTTP/1.1", and the server goes on listening.
    const QUrl target = words.size() == 3 && words[0] == "GET"
        ? QUrl(QString::fromLatin1(words[1]), QUrl::StrictMode)
        : QUrl();
    const QUrlQuery query(target);
    if (m_ended || m_exchanging || target.path() != u"/" || query.queryItemValue(QStringLiteral("state")) != m_state) {
        // Not the answer of this sign-in (a stray request, a favicon).
        socket->write(page(404, tr("Not found"), tr("Nothing here.")));
        socket->disconnectFromHost();
        return;
    }
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    socket->write(page(200, tr("Vorn Trevani"),
        error.isEmpty() ? tr("You are signed in. You can close this page and return to Vorn Trevani.")
                        : tr("The sign-in did not complete. You can close this page.")));
    socket->disconnectFromHost();
    // One matching answer is enough. Sockets accepted earlier can still send requests, but m_ended
    // or m_exchanging turns them away.
    m_server.close();
    if (!error.isEmpty() || code.isEmpty()) {
        finish(Ending::refused, std::nullopt,
            tr("Google did not sign you in (%1).").arg(error.isEmpty() ? tr("no code came back") : error));
        return;
    }
    exchange(code);
}

void GoogleBrowserSignIn::exchange(const QString& code)
{
    m_exchanging = true;
    // redirect_uri must equal the one sent to the authorization page, hence the stored m_redirect.
    QList<QPair<QString, QString>> form = {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code"), code}, {QStringLiteral("code_verifier"), m_verifier},
        {QStringLiteral("redirect_uri"), m_redirect.toString()}, {QStringLiteral("client_id"), m_settings.clientId}};
    if (!m_settings.clientSecret.isEmpty())
        form.append({QStringLiteral("client_secret"), m_settings.clientSecret});
    google::postForm(m_network, m_tokenUrl, google::formBody(form), this, [this](const google::HttpAnswer& answer) {
        // Parsing without exceptions: a malformed body gives a value that is not an object, and
        // text() then returns empty strings.
        const Json json = Json::parse(answer.body.toStdString(), nullptr, false);
        const auto text = [&json](const char* name) {
            const auto found = json.is_object() ? json.find(name) : json.end();
            return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
        };
        if (answer.transportFailed) {
            finish(Ending::failed, std::nullopt, tr("Google could not be reached: %1").arg(answer.transportError));
            return;
        }
        Tokens tokens;
        tokens.accessToken = text("access_token");
        // HTTP errors end here too, as their bodies carry no token. Status 400 with
        // {"error":"invalid_grant"} reports "invalid_grant"; a 502 with an HTML body reports "HTTP
        // status 502".
        if (tokens.accessToken.isEmpty()) {
            const QString reason = text("error_description").isEmpty() ? text("error") : text("error_description");
            finish(Ending::refused, std::nullopt,
                tr("Google did not grant access (%1).").arg(reason.isEmpty() ? tr("HTTP status %1").arg(answer.status) : reason));
            return;
        }
        tokens.refreshToken = text("refresh_token");
        tokens.idToken = text("id_token");
        tokens.grantedScopes = text("scope").split(u' ', Qt::SkipEmptyParts);
        // A non-empty access token has already shown that the answer is an object, so it can be
        // indexed here.
        if (json.contains("expires_in") && json["expires_in"].is_number_integer())
            tokens.expiresIn = json["expires_in"].get<qint64>();
        finish(Ending::signedIn, tokens, QString());
    });
}

void GoogleBrowserSignIn::finish(Ending ending, const std::optional<Tokens>& tokens, const QString& problem)
{
    // The first ending wins: a token answer that comes after a cancel or timeout is ignored.
    if (m_ended)
        return;
    m_ended = true;
    m_timeout.stop();
    m_server.close();
    if (ending != Ending::signedIn)
        qCInfo(lcAccounts).noquote() << "Google sign-in ended:" << problem;
    // The handler is moved out and called last, so this object no longer holds it and finish()
    // touches no member afterwards.
    if (Finished finished = std::move(m_finished))
        finished(ending, tokens, problem);
}

} // namespace vorn
