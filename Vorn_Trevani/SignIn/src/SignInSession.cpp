/*
 * Converts a session to compact JSON and back; the keys written by toJson() must match those
 * fromJson() reads, or stored sessions are lost.
 */
#include "VornTrevani/SignIn/SignInSession.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vorn {

QByteArray SignInSession::toJson() const
{
    const QJsonObject person{{"id", user.id}, {"email", user.email}, {"displayName", user.displayName}};
    return QJsonDocument(QJsonObject{{"user", person}, {"idToken", idToken}, {"refreshToken", refreshToken}})
        .toJson(QJsonDocument::Compact);
}

std::optional<SignInSession> SignInSession::fromJson(const QByteArray& json)
{
    // Malformed JSON gives an empty object, and a missing or non-string field an empty string, so
    // the check below rejects both: a numeric id counts as no id.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const QJsonObject person = object.value("user").toObject();
    SignInSession session{{person.value("id").toString(), person.value("email").toString(),
                           person.value("displayName").toString()},
                          object.value("idToken").toString(),
                          object.value("refreshToken").toString()};
    if (session.user.id.isEmpty() || session.idToken.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    return session;
}

} // namespace vorn
