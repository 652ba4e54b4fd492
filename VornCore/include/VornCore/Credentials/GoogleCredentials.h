#pragma once
// Google Cloud credentials of one account: exactly one of an OAuth access
// token, the default account's credentials JSON or a service account's JSON,
// with the account's storage bucket per project.
//
// An immutable value; the three factories are the only way to make one, so
// the one-of-three invariant always holds. Holds secrets: no text, JSON or
// equality on purpose.

#include "CVornCore/Records/CExternalCredentials.h"

#include <map>
#include <optional>
#include <string>

namespace vorn {

class GoogleCredentials {
public:
    using ProjectBucketMap = std::map<std::string, std::string>; // project id → bucket name

    static GoogleCredentials withToken(std::string token, ProjectBucketMap projectBucketMap);
    static GoogleCredentials withDefaultAccountCredentialsJson(std::string json, ProjectBucketMap projectBucketMap);
    static GoogleCredentials withServiceAccountJson(std::string json, ProjectBucketMap projectBucketMap);

    [[nodiscard]] const ProjectBucketMap& projectBucketMap() const noexcept { return m_projectBucketMap; }
    [[nodiscard]] const std::optional<std::string>& token() const noexcept { return m_token; }
    [[nodiscard]] const std::optional<std::string>& defaultAccountCredentialsJson() const noexcept
    {
        return m_defaultAccountCredentialsJson;
    }
    [[nodiscard]] const std::optional<std::string>& serviceAccountJson() const noexcept { return m_serviceAccountJson; }

    // The engine's record: the bucket map and the one credential this value
    // holds; the other two stay absent.
    [[nodiscard]] cvorn::CGCPCredentials toCGCPCredentials() const;

private:
    GoogleCredentials() = default;

    ProjectBucketMap m_projectBucketMap;
    std::optional<std::string> m_token;
    std::optional<std::string> m_defaultAccountCredentialsJson;
    std::optional<std::string> m_serviceAccountJson;
};

} // namespace vorn
