#pragma once
// Google Cloud's REST APIs with OAuth 2: the client signs in once with the
// account's credentials and sends every request with the access token as a
// bearer header.
//
// Signing in, by the credentials' form:
//   token                        the user's access token, used as it is
//   service_account_json         a JWT (RS256, the key's "private_key") for
//                                the cloud-platform scope, exchanged at the
//                                token endpoint (grant jwt-bearer)
//   default_account_credentials  a user's refresh token ("authorized_user"),
//                                exchanged at the token endpoint
// The token endpoint is the configured one, never a URL from the key file
// (a file must not send a signed assertion elsewhere). Secrets reach only
// request bodies and the Authorization header; errors quote the services'
// own messages with the secrets cut out. One thread at a time.

#include "Connectors/Http/HttpEndpoint.h"
#include "Remote/Cancellation.h"

#include "CVornCore/Records/CloudEndpoints.h"
#include "CVornCore/Records/CExternalCredentials.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace cvorn {

class GoogleClient {
public:
    // Signs in; throws EngineFailure (error.credentials.keys_rejected for
    // credentials the service or this engine cannot use).
    GoogleClient(const CGCPCredentials& credentials, CCloudEndpoints endpoints, Cancellation cancellation);

    // GET (or, with a body, POST) of `segments` below the service's URL,
    // each segment percent-encoded; the answer's JSON. Throws EngineFailure.
    [[nodiscard]] nlohmann::json call(std::string_view service, const std::string& urlTemplate,
        const std::vector<std::string>& segments, const std::vector<std::pair<std::string, std::string>>& query = {},
        const std::optional<nlohmann::json>& body = std::nullopt) const;
    // Any method with a body of its own type (an object upload): the answer's
    // JSON, or null for an answer without a body.
    [[nodiscard]] nlohmann::json send(std::string_view service, const std::string& urlTemplate, std::string method,
        const std::vector<std::string>& segments, const std::vector<std::pair<std::string, std::string>>& query,
        const std::string& contentType, std::string body) const;
    // The listing page by page (nextPageToken, sent as `pageToken` in the
    // query or, with a body, in the body) until `each` returns false or no
    // page follows. A token that comes back twice is a protocol error.
    void paged(std::string_view service, const std::string& urlTemplate, const std::vector<std::string>& segments,
        std::vector<std::pair<std::string, std::string>> query, const std::optional<nlohmann::json>& body,
        const std::function<bool(const nlohmann::json&)>& each) const;

    [[nodiscard]] const CCloudEndpoints& endpoints() const noexcept { return m_endpoints; }
    // The same sign-in, waiting on another cancellation (stopping a job of a
    // cancelled request must not itself be cancelled).
    [[nodiscard]] GoogleClient withCancellation(Cancellation cancellation) const
    {
        GoogleClient copy(*this);
        copy.m_cancellation = std::move(cancellation);
        return copy;
    }

private:
    [[nodiscard]] std::string redacted(std::string text) const;

    CCloudEndpoints m_endpoints;
    Cancellation m_cancellation;
    std::string m_accessToken;
    std::vector<std::string> m_secrets;
};

} // namespace cvorn
