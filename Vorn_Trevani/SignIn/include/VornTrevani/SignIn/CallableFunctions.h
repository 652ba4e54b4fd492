#pragma once
// The maker's backend functions, each a JSON POST to <API_BASE_URL>/<name>:
// the request body is {"data": <object>}, a 2xx answer is {"result": <value>},
// any other answer may say why as {"error": {"message": <text>, "status": <text>}}.
// There is no built-in backend: without "API_BASE_URL" (https, or plain
// http to this machine) nothing is called.
//
// A bearer token, when given, travels only in the Authorization header; it
// is never logged nor part of an error. Redirects are not followed (they
// could carry the token elsewhere).
//
// Main thread: `done` runs there, unless `context` has gone first.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vorn {

class BuildEnvironment;

struct CallableError {
    QString domain;   // "network", "functions" (the backend answered), or the caller's own
    int code = 0;     // the HTTP status for "functions", the QNetworkReply error for "network"
    QString message;  // for the user
};

struct CallableOutcome {
    QJsonValue result;
    std::optional<CallableError> error;
};

class CallableFunctions {
public:
    // `network` is not owned and outlives this object.
    CallableFunctions(QUrl baseUrl, QNetworkAccessManager& network);

    // The endpoint of `key` ("API_BASE_URL", "AUTH_BASE_URL") when it is
    // usable; none otherwise (never a built-in default).
    static std::optional<QUrl> baseUrlFromEnvironment(const BuildEnvironment& environment,
                                                      const QString& key = QStringLiteral("API_BASE_URL"));

    void call(const QString& name, const QJsonObject& data, QObject* context,
              std::function<void(CallableOutcome)> done, const QString& bearerToken = {}) const;

private:
    QUrl m_baseUrl;
    QNetworkAccessManager* m_network;
};

} // namespace vorn
