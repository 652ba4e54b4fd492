/*
 * Sends a named call as a JSON POST and folds the reply into either a result or an error. call()
 * builds the request and outcomeOf() reads the reply once it has finished; nothing is kept between
 * calls but the base URL and the network manager.
 */
#include "VornTrevani/SignIn/CallableFunctions.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace vorn {

namespace {

CallableOutcome outcomeOf(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    // No HTTP status means no answer arrived, so the code is Qt's own network error number.
    if (status == 0) {
        return {{}, CallableError{QStringLiteral("network"), int(reply->error()),
                                  QCoreApplication::translate("CallableFunctions", "The service could not be reached.")}};
    }
    // Redirects land here too, as they are not followed: a 302 becomes a "functions" error with
    // code 302. Without a message in the body, a 503 reads "The service answered with status 503."
    if (status < 200 || status >= 300) {
        QString message = body.value("error").toObject().value("message").toString();
        if (message.isEmpty())
            message = QCoreApplication::translate("CallableFunctions", "The service answered with status %1.").arg(status);
        return {{}, CallableError{QStringLiteral("functions"), status, message}};
    }
    // A 2xx body that is not a JSON object gives an undefined result and no error, so callers must
    // check the value they need.
    return {body.value("result"), std::nullopt};
}

} // namespace

CallableFunctions::CallableFunctions(QUrl baseUrl, QNetworkAccessManager& network)
    : m_baseUrl(std::move(baseUrl))
    , m_network(&network)
{
}

std::optional<QUrl> CallableFunctions::baseUrlFromEnvironment(const BuildEnvironment& environment, const QString& key)
{
    const std::optional<QString> text = environment.infoPlistString(key);
    if (!text)
        return std::nullopt;
    // Trailing slashes are cut, so a path of "/api//" becomes "/api".
    QString trimmed = *text;
    while (trimmed.endsWith('/'))
        trimmed.chop(1);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || !BuildEnvironment::isAcceptableIntelligenceEndpoint(url))
        return std::nullopt;
    return url;
}

void CallableFunctions::call(const QString& name, const QJsonObject& data, QObject* context,
                             std::function<void(CallableOutcome)> done, const QString& bearerToken) const
{
    QUrl url = m_baseUrl;
    QString path = url.path();
    // Makes sure of one slash before the name: "/api" gives "/api/loginWithCode", and an empty
    // path gives "/loginWithCode".
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + name);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(60'000);
    if (!bearerToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearerToken.toUtf8());
    QNetworkReply* reply
        = m_network->post(request, QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact));
    // The reply is the connection's context, so it is deleted even when the caller has gone; the
    // guard only decides whether `done` runs. A null `context` therefore means no answer is ever
    // delivered.
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, done = std::move(done)] {
        reply->deleteLater();
        if (guard)
            done(outcomeOf(reply));
    });
}

} // namespace vorn
