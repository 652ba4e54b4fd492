/*
 * Signs AWS requests, sends them, and sorts AWS error codes into the engine's failures. send and
 * open both go through signedRequest, which signs at the current time, so a repeated call gets a
 * fresh signature. A call does not change the client, and neither method here looks at the HTTP
 * status: the caller does that and builds the failure with awsFailure.
 */
#include "AwsClient.h"

#include "Connectors/Crypto/Digest.h"

#include "CVornCore/Support/SecretRedaction.h"

#include <array>
#include <chrono>

namespace cvorn {

AwsClient::AwsClient(sigv4::Keys keys, Cancellation cancellation)
    : m_keys(std::move(keys))
    , m_cancellation(std::move(cancellation))
{
}

HttpRequest AwsClient::signedRequest(const AwsCall& call) const
{
    const HttpEndpoint& endpoint = call.endpoint;
    sigv4::Request toSign;
    toSign.method = call.method;
    const bool defaultPort = endpoint.port == (endpoint.useTls ? 443 : 80);
    // The signature covers the host as it is sent, and HTTP clients leave out the scheme's default
    // port. TLS on 443 signs the bare host, while port 9000 signs it with ":9000" appended.
    toSign.host = defaultPort ? endpoint.host : endpoint.host + ":" + std::to_string(endpoint.port);
    toSign.encodedPath = sigv4::encodePath(endpoint.basePath + call.path);
    toSign.query = call.query;
    toSign.headers = call.headers;
    toSign.payloadHash = crypto::sha256Hex(call.body);
    // S3 wants the body's hash as a header of its own, signed with the rest.
    if (call.signingService == "s3")
        toSign.headers.emplace_back("x-amz-content-sha256", toSign.payloadHash);
    const sigv4::Signature signature
        = sigv4::sign(toSign, m_keys, call.region, call.signingService, std::chrono::system_clock::now());

    HttpRequest request;
    request.method = call.method;
    request.useTls = endpoint.useTls;
    request.host = endpoint.host;
    request.port = endpoint.port;
    // Path and query go out exactly as they were signed; encoding them again would change the
    // bytes, and the service would reject the signature.
    request.preEncoded = true;
    request.path = toSign.encodedPath;
    request.encodedQuery = signature.encodedQuery;
    request.headers = toSign.headers;
    for (const auto& header : signature.headers)
        request.headers.push_back(header);
    request.body = call.body;
    return request;
}

HttpAnswer AwsClient::send(const AwsCall& call, size_t bodyLimit) const
{
    return exchange(signedRequest(call), call.endpoint.failureServer(), m_cancellation, bodyLimit);
}

std::unique_ptr<HttpResponse> AwsClient::open(const AwsCall& call) const
{
    return std::make_unique<HttpResponse>(signedRequest(call), call.endpoint.failureServer(), m_cancellation);
}

std::string AwsClient::redacted(std::string text) const
{
    return redactSecrets(std::move(text), {m_keys.secretKey, m_keys.sessionToken, m_keys.accessKeyId});
}

EngineFailure awsFailure(const remotefailure::Server& server, long status, std::string_view code, std::string_view message)
{
    static constexpr std::array rejectedKeys = {"InvalidAccessKeyId", "SignatureDoesNotMatch", "InvalidClientTokenId",
        "UnrecognizedClientException", "ExpiredToken", "ExpiredTokenException", "InvalidToken", "IncompleteSignature",
        "MissingAuthenticationToken", "InvalidSignatureException", "AuthFailure", "TokenRefreshRequired"};
    static constexpr std::array denied = {"AccessDenied", "AccessDeniedException", "AllAccessDisabled"};
    // Code "AccessDenied" with message "No access" reads "AccessDenied: No access"; with neither,
    // the status is quoted. The message is used as given, so callers pass it through redacted
    // first.
    std::string reason(code);
    if (!message.empty())
        reason += (reason.empty() ? "" : ": ") + std::string(message);
    if (reason.empty())
        reason = "HTTP status " + std::to_string(status);
    for (const char* each : rejectedKeys) {
        if (code == each)
            return remotefailure::keysRejected(server, reason);
    }
    for (const char* each : denied) {
        if (code == each)
            return remotefailure::accessDenied(server, reason);
    }
    // A HEAD answer has no body and hence no code, so a bare 403 is judged by its status.
    if (code.empty() && status == 403)
        return remotefailure::accessDenied(server, reason);
    return remotefailure::queryFailed(server, reason);
}

} // namespace cvorn
