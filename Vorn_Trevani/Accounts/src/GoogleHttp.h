#pragma once
// The few HTTP exchanges the Google account makes itself (tokens, token
// info, user info), over the account's QNetworkAccessManager. Secrets travel
// only in request bodies and the Authorization header, never in a URL.
//
// Main thread only; the callback runs on the main thread unless `guard` is
// gone by then.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

namespace vorn::google {

struct HttpAnswer {
    bool transportFailed = false;
    QString transportError; // the network's own words (the URL carries no secret)
    int status = 0;
    QByteArray body;
};

using AnswerHandler = std::function<void(const HttpAnswer& answer)>;

// "name=value&…", each part percent-encoded (a secret holding "&", "=" or
// "+" still arrives whole).
inline QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

inline void deliver(QNetworkReply* reply, QObject* guard, AnswerHandler handler)
{
    QPointer<QObject> weakGuard(guard);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, weakGuard, handler = std::move(handler)] {
        reply->deleteLater();
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        // An HTTP error status is an answer, not a failed transport.
        answer.transportFailed = answer.status == 0 && reply->error() != QNetworkReply::NoError;
        answer.transportError = reply->errorString();
        if (weakGuard && handler)
            handler(answer);
    });
}

inline QNetworkRequest requestTo(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(60 * 1000);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

inline void postForm(QNetworkAccessManager& network, const QUrl& url, const QByteArray& body, QObject* guard,
    AnswerHandler handler)
{
    QNetworkRequest request = requestTo(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    deliver(network.post(request, body), guard, std::move(handler));
}

inline void getWithBearer(QNetworkAccessManager& network, const QUrl& url, const QString& token, QObject* guard,
    AnswerHandler handler)
{
    QNetworkRequest request = requestTo(url);
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8());
    deliver(network.get(request), guard, std::move(handler));
}

} // namespace vorn::google
