/*
 * Builds Snowflake credentials in one of four forms and converts them to the engine's tagged
 * record. The factories share the user member, so the form is told by what else is set: a token,
 * the SSO flag, a password or a key path. toCSnowflakeCredentials tests these in a fixed order and
 * fills only the part that belongs to the chosen kind.
 */
#include "VornCore/Credentials/SnowflakeCredentials.h"

#include <stdexcept>
#include <utility>

namespace vorn {

SnowflakeCredentials SnowflakeCredentials::withKeyPair(std::string user, std::string privateKeyPath)
{
    SnowflakeCredentials credentials;
    credentials.m_user = std::move(user);
    // Stores the path alone; the key file is not opened here.
    credentials.m_privateKeyPath = std::move(privateKeyPath);
    return credentials;
}

SnowflakeCredentials SnowflakeCredentials::withSsoUser(std::string ssoUser)
{
    SnowflakeCredentials credentials;
    credentials.m_user = std::move(ssoUser);
    // The flag is what marks this form, since a user name alone would match no branch of the
    // conversion.
    credentials.m_isSSO = true;
    return credentials;
}

SnowflakeCredentials SnowflakeCredentials::withOAuthToken(std::string oauthToken)
{
    SnowflakeCredentials credentials;
    // The one form without a user, which is why its branch does not test for one.
    credentials.m_oauthToken = std::move(oauthToken);
    return credentials;
}

SnowflakeCredentials SnowflakeCredentials::withMfaUser(std::string user, std::string password)
{
    SnowflakeCredentials credentials;
    credentials.m_user = std::move(user);
    credentials.m_password = std::move(password);
    return credentials;
}

cvorn::CSnowflakeCredentials SnowflakeCredentials::toCSnowflakeCredentials() const
{
    using Kind = cvorn::CSnowflakeAuthKind;
    cvorn::CSnowflakeCredentials record;
    if (m_oauthToken) {
        record.kind = Kind::oauthToken;
        record.oauthToken = m_oauthToken;
    } else if (m_isSSO && m_user) {
        // The kind and its payload are set together in each branch, so that the tag always names
        // the part that is filled.
        record.kind = Kind::singleSignOn;
        record.ssoUser = m_user;
    } else if (m_password && m_user) {
        record.kind = Kind::userPassword;
        record.userPassword = cvorn::CUserPassword{*m_user, *m_password};
    } else if (m_privateKeyPath && m_user) {
        record.kind = Kind::keyPair;
        record.keyPair = cvorn::CSnowflakeKeyPair{*m_user, *m_privateKeyPath};
    } else { // unreachable: every factory makes a complete form; the message names no secret
        throw std::logic_error("SnowflakeCredentials must be initialized with valid auth parameters");
    }
    return record;
}

} // namespace vorn
