#pragma once
// A signed-in user and the tokens that prove it: what the sign-in service
// returns and what the keyring item holds (one item, this JSON). The tokens
// are secrets: they reach no log, message, argument or file; debug output
// of this type names the user only.
//
// Values only; any thread.

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorn {

struct SignInUser {
    QString id;           // the service's opaque user id
    QString email;        // may be empty
    QString displayName;  // may be empty
    friend bool operator==(const SignInUser&, const SignInUser&) = default;
};

struct SignInSession {
    SignInUser user;
    QString idToken;
    QString refreshToken;

    // {"user": {"id", "email", "displayName"}, "idToken", "refreshToken"}.
    [[nodiscard]] QByteArray toJson() const;
    // None unless a user id and both tokens are there.
    static std::optional<SignInSession> fromJson(const QByteArray& json);
    friend bool operator==(const SignInSession&, const SignInSession&) = default;
};

} // namespace vorn
