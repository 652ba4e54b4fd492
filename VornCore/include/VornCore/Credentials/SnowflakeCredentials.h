#pragma once
// Snowflake credentials in one of four forms, each made by its own factory:
// key pair (user and private-key path), single sign-on (user alone), OAuth
// token, or user and password.
//
// An immutable value; the factories are the only way to make one, so a value
// is always one complete form. Holds secrets: no text, JSON or equality on
// purpose.

#include "CVornCore/Records/CExternalCredentials.h"

#include <optional>
#include <string>

namespace vorn {

class SnowflakeCredentials {
public:
    static SnowflakeCredentials withKeyPair(std::string user, std::string privateKeyPath);
    static SnowflakeCredentials withSsoUser(std::string ssoUser);
    static SnowflakeCredentials withOAuthToken(std::string oauthToken);
    static SnowflakeCredentials withMfaUser(std::string user, std::string password);

    [[nodiscard]] const std::optional<std::string>& user() const noexcept { return m_user; }
    [[nodiscard]] const std::optional<std::string>& privateKeyPath() const noexcept { return m_privateKeyPath; }
    [[nodiscard]] const std::optional<std::string>& oauthToken() const noexcept { return m_oauthToken; }
    [[nodiscard]] const std::optional<std::string>& password() const noexcept { return m_password; }
    // True for the single-sign-on form.
    [[nodiscard]] bool isSSO() const noexcept { return m_isSSO; }

    // The engine's record: the form's kind code (0 key pair, 1 single sign-on,
    // 2 OAuth token, 3 user and password) and that form's part alone.
    [[nodiscard]] cvorn::CSnowflakeCredentials toCSnowflakeCredentials() const;

private:
    SnowflakeCredentials() = default;

    std::optional<std::string> m_user;
    std::optional<std::string> m_privateKeyPath;
    std::optional<std::string> m_oauthToken;
    std::optional<std::string> m_password;
    bool m_isSSO = false;
};

} // namespace vorn
