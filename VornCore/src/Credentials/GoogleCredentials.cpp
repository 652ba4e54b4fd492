/*
 * Builds Google credentials in one of three forms and converts them to the engine's record. Each
 * factory fills the bucket map and exactly one of three optional members, and toCGCPCredentials
 * finds the form by seeing which one is set. There is no separate tag, so a new form needs its own
 * member, factory and branch.
 */
#include "VornCore/Credentials/GoogleCredentials.h"

#include <stdexcept>
#include <utility>

namespace vorn {

GoogleCredentials GoogleCredentials::withToken(std::string token, ProjectBucketMap projectBucketMap)
{
    GoogleCredentials credentials;
    credentials.m_projectBucketMap = std::move(projectBucketMap);
    credentials.m_token = std::move(token);
    return credentials;
}

GoogleCredentials GoogleCredentials::withDefaultAccountCredentialsJson(std::string json, ProjectBucketMap projectBucketMap)
{
    GoogleCredentials credentials;
    credentials.m_projectBucketMap = std::move(projectBucketMap);
    credentials.m_defaultAccountCredentialsJson = std::move(json);
    return credentials;
}

GoogleCredentials GoogleCredentials::withServiceAccountJson(std::string json, ProjectBucketMap projectBucketMap)
{
    GoogleCredentials credentials;
    credentials.m_projectBucketMap = std::move(projectBucketMap);
    credentials.m_serviceAccountJson = std::move(json);
    return credentials;
}

// Copies the bucket map in every case, then one credential only.
cvorn::CGCPCredentials GoogleCredentials::toCGCPCredentials() const
{
    cvorn::CGCPCredentials record;
    record.project_bucket_map = m_projectBucketMap;
    // Tests presence, not content: an empty token string still selects this branch. The token
    // would win if several were set.
    if (m_token)
        record.token = m_token;
    else if (m_defaultAccountCredentialsJson)
        record.default_account_credentials_json = m_defaultAccountCredentialsJson;
    else if (m_serviceAccountJson)
        record.service_account_json = m_serviceAccountJson;
    else // unreachable: every factory sets one; the message names no secret
        throw std::logic_error(
            "GoogleCredentials must be initialized with either token, defaultAccountCredentialsJson, or serviceAccountJson");
    return record;
}

} // namespace vorn
