/*
 * Turns a set of Google credentials into one bearer token, then builds, sends and decodes JSON
 * requests with it. The constructor either takes a ready token or posts a form to the token
 * endpoint, and from then on the token stays as it is. paged() loops over call(), call() wraps
 * send(), and send() builds its request with requestTo() and runs it through exchange(). Every
 * secret joins m_secrets before a server's message can be quoted, because redacted() cuts out only
 * what that list holds.
 */
#include "GoogleClient.h"
#include "Connectors/JsonText.h"

#include "Connectors/Aws/SigV4.h"
#include "Connectors/Crypto/Jwt.h"
#include "Connectors/Crypto/RsaKey.h"

#include "CVornCore/Support/SecretRedaction.h"

#include <chrono>
#include <unordered_set>

namespace cvorn {

namespace {

// 32 MiB (33,554,432 bytes). exchange() drops what exceeds it without failing, so a longer JSON
// answer arrives cut off and no longer parses.
constexpr size_t answerLimit = 32 << 20;
constexpr const char* scope = "https://www.googleapis.com/auth/cloud-platform";

std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + sigv4::uriEncode(name, false) + "=" + sigv4::uriEncode(value, false);
    return body;
}

// One path segment percent-encoded; ":" stays, as Google's custom methods
// ("organizations:search") and domain-scoped project ids need it.
std::string segmentEncoded(const std::string& segment)
{
    // The search relies on upper-case escapes. A literal "%3A" in the input is not mistaken for a
    // colon: its percent sign is escaped first, giving "%253A", which does not match.
    std::string encoded = sigv4::uriEncode(segment, false);
    for (size_t at = encoded.find("%3A"); at != std::string::npos; at = encoded.find("%3A", at))
        encoded.replace(at, 3, ":");
    return encoded;
}

// Sets preEncoded, so the HTTP client sends path and query as written here and rejects characters
// outside its URL set. Whatever is added to either must therefore be encoded first.
HttpRequest requestTo(const HttpEndpoint& endpoint, std::string method, const std::vector<std::string>& segments,
    const std::vector<std::pair<std::string, std::string>>& query)
{
    HttpRequest request;
    request.method = std::move(method);
    request.useTls = endpoint.useTls;
    request.host = endpoint.host;
    request.port = endpoint.port;
    request.preEncoded = true;
    request.path = sigv4::encodePath(endpoint.basePath);
    for (const std::string& segment : segments)
        request.path += "/" + segmentEncoded(segment);
    // With no base path and no segments the path would be empty, which the HTTP client refuses for
    // a pre-encoded request.
    if (request.path.empty())
        request.path = "/";
    for (const auto& [name, value] : query)
        request.encodedQuery += (request.encodedQuery.empty() ? "" : "&") + sigv4::uriEncode(name, false) + "="
            + sigv4::uriEncode(value, false);
    return request;
}

// The failure of a Google error answer ({"error": {"code", "message",
// "status"}}, or OAuth's {"error", "error_description"}).
EngineFailure googleFailure(const remotefailure::Server& server, long status, const nlohmann::json& body,
    const std::string& message)
{
    std::string reason = message;
    if (reason.empty())
        reason = "HTTP status " + std::to_string(status);
    // Tested before the other statuses, so an OAuth error string means rejected keys whatever the
    // status: a 403 with {"error": "invalid_grant"} ends here, not as access denied. The
    // is_object() test also covers a body that did not parse.
    if (status == 401 || (body.is_object() && body.contains("error") && body["error"].is_string()))
        return remotefailure::keysRejected(server, reason);
    if (status == 403)
        return remotefailure::accessDenied(server, reason);
    if (status == 404)
        return remotefailure::objectNotFound(server, "", reason);
    return remotefailure::queryFailed(server, reason);
}

// Gives "invalid_grant: Bad Request" for OAuth's form and "NOT_FOUND: No such table" for the API's
// form. The separator appears only when both halves exist, and an empty result makes
// googleFailure() fall back to the HTTP status.
std::string messageOf(const nlohmann::json& body)
{
    if (!body.is_object() || !body.contains("error"))
        return {};
    const nlohmann::json& error = body["error"];
    if (error.is_string()) {
        const std::string description = jsonText(body, "error_description");
        return error.get<std::string>() + (description.empty() ? "" : ": " + description);
    }
    const std::string status = jsonText(error, "status");
    const std::string message = jsonText(error, "message");
    return status + (status.empty() || message.empty() ? "" : ": ") + message;
}

} // namespace

GoogleClient::GoogleClient(const CGCPCredentials& credentials, CCloudEndpoints endpoints, Cancellation cancellation)
    : m_endpoints(std::move(endpoints))
    , m_cancellation(std::move(cancellation))
{
    // A given token is used without any request, so one that has expired shows up only at the
    // first call.
    if (credentials.token) {
        m_accessToken = *credentials.token;
        m_secrets.push_back(m_accessToken);
        return;
    }
    const HttpEndpoint tokenEndpoint = resolveEndpoint("Google sign-in", m_endpoints.googleOAuthToken);
    const remotefailure::Server server = tokenEndpoint.failureServer();
    std::vector<std::pair<std::string, std::string>> form;
    // A service account key wins when both forms are present; the branch below tests the same
    // field, so the two choices must stay in step.
    const std::string* keyFile = credentials.service_account_json ? &*credentials.service_account_json
        : credentials.default_account_credentials_json             ? &*credentials.default_account_credentials_json
                                                                    : nullptr;
    if (!keyFile)
        throw remotefailure::keysRejected(server, "the account holds no Google credentials");
    // Parsing with exceptions off yields a discarded value for bad text, which is not an object
    // and so fails the next test.
    const nlohmann::json key = nlohmann::json::parse(*keyFile, nullptr, false);
    if (!key.is_object())
        throw remotefailure::keysRejected(server, "the credentials are not a JSON key file");
    if (credentials.service_account_json) {
        const std::string email = jsonText(key, "client_email");
        const std::string pem = jsonText(key, "private_key");
        if (email.empty() || pem.empty())
            throw remotefailure::keysRejected(server, "the service account key has no client_email or private_key");
        std::optional<crypto::RsaPrivateKey> privateKey;
        try {
            privateKey = crypto::RsaPrivateKey::fromPem(pem);
        } catch (const std::invalid_argument&) {
            throw remotefailure::keysRejected(server, "the service account's private key cannot be read");
        }
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch()).count();
        // The audience is the endpoint the assertion is sent to.
        std::string audience = (tokenEndpoint.useTls ? "https://" : "http://") + tokenEndpoint.host;
        if (tokenEndpoint.port != (tokenEndpoint.useTls ? 443 : 80))
            audience += ":" + std::to_string(tokenEndpoint.port);
        audience += tokenEndpoint.basePath.empty() ? "/" : tokenEndpoint.basePath;
        // iat and exp are whole seconds since the epoch, as JWT requires; the assertion is valid
        // for one hour.
        const nlohmann::ordered_json claims
            = {{"iss", email}, {"scope", scope}, {"aud", audience}, {"iat", now}, {"exp", now + 3600}};
        const std::string assertion = jwt::signRs256(claims, *privateKey, jsonText(key, "private_key_id"));
        // Listed before the exchange, since the sign-in's own error answer may quote it.
        m_secrets.push_back(assertion);
        form = {{"grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer"}, {"assertion", assertion}};
    } else {
        const std::string refreshToken = jsonText(key, "refresh_token");
        const std::string clientSecret = jsonText(key, "client_secret");
        if (refreshToken.empty() || jsonText(key, "client_id").empty())
            throw remotefailure::keysRejected(server, "the user credentials have no client_id or refresh_token");
        m_secrets.push_back(refreshToken);
        if (!clientSecret.empty())
            m_secrets.push_back(clientSecret);
        form = {{"grant_type", "refresh_token"}, {"client_id", jsonText(key, "client_id")},
            {"client_secret", clientSecret}, {"refresh_token", refreshToken}};
    }
    HttpRequest request = requestTo(tokenEndpoint, "POST", {}, {});
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = formBody(form);
    const HttpAnswer answer = exchange(request, server, m_cancellation, 1 << 20);
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    // A 400 from the token endpoint counts as 401, so refused credentials are reported as rejected
    // keys even when the body is not OAuth's error object.
    if (answer.status != 200)
        throw googleFailure(server, answer.status == 400 ? 401 : answer.status, body, redacted(messageOf(body)));
    m_accessToken = jsonText(body, "access_token");
    if (m_accessToken.empty())
        throw remotefailure::protocolError(server, "the sign-in answer holds no access token");
    m_secrets.push_back(m_accessToken);
}

std::string GoogleClient::redacted(std::string text) const
{
    return redactSecrets(std::move(text), {m_secrets.begin(), m_secrets.end()});
}

// The presence of a body alone picks the method: even an empty JSON object makes it a POST.
nlohmann::json GoogleClient::call(std::string_view service, const std::string& urlTemplate,
    const std::vector<std::string>& segments, const std::vector<std::pair<std::string, std::string>>& query,
    const std::optional<nlohmann::json>& body) const
{
    nlohmann::json json = send(service, urlTemplate, body ? "POST" : "GET", segments, query,
        body ? "application/json" : "", body ? body->dump() : std::string());
    // send() returns null for an empty or unreadable answer. A literal JSON null is refused here
    // too, so callers always get a value.
    if (json.is_null())
        throw remotefailure::protocolError(resolveEndpoint(service, urlTemplate).failureServer(), "the answer is not JSON");
    return json;
}

nlohmann::json GoogleClient::send(std::string_view service, const std::string& urlTemplate, std::string method,
    const std::vector<std::string>& segments, const std::vector<std::pair<std::string, std::string>>& query,
    const std::string& contentType, std::string body) const
{
    const HttpEndpoint endpoint = resolveEndpoint(service, urlTemplate);
    HttpRequest request = requestTo(endpoint, std::move(method), segments, query);
    request.headers.emplace_back("Authorization", "Bearer " + m_accessToken);
    if (!contentType.empty())
        request.headers.emplace_back("Content-Type", contentType);
    request.body = std::move(body);
    const HttpAnswer answer = exchange(request, endpoint.failureServer(), m_cancellation, answerLimit);
    nlohmann::json json = nlohmann::json::parse(answer.body, nullptr, false);
    // Redirects are not followed by the HTTP client, so a 3xx fails here as well. The status is
    // judged before the parse result, which lets an error page that is not JSON still be reported
    // by its status.
    if (answer.status < 200 || answer.status >= 300)
        throw googleFailure(endpoint.failureServer(), answer.status, json, redacted(messageOf(json)));
    // A discarded value does not answer true to is_null(), so it is swapped for a real null that
    // call() and other callers can test.
    return json.is_discarded() ? nlohmann::json() : json;
}

void GoogleClient::paged(std::string_view service, const std::string& urlTemplate,
    const std::vector<std::string>& segments, std::vector<std::pair<std::string, std::string>> query,
    const std::optional<nlohmann::json>& body, const std::function<bool(const nlohmann::json&)>& each) const
{
    std::unordered_set<std::string> seen;
    std::string token;
    for (;;) {
        // Each page starts from the caller's untouched query and body; adding to the previous
        // page's query would pile up one pageToken per page. A body has to be a JSON object, as
        // the token is set as its member.
        std::vector<std::pair<std::string, std::string>> pageQuery = query;
        std::optional<nlohmann::json> pageBody = body;
        if (!token.empty()) {
            if (pageBody)
                (*pageBody)["pageToken"] = token;
            else
                pageQuery.emplace_back("pageToken", token);
        }
        const nlohmann::json page = call(service, urlTemplate, segments, pageQuery, pageBody);
        // The page is handed over before its token is looked at, so empty pages reach the callback
        // too.
        if (!each(page))
            return;
        token = jsonText(page, "nextPageToken");
        if (token.empty())
            return;
        // Guards against an endless loop. If pages one to three answer tokens A, B and A, all
        // three are delivered and then this throws.
        if (!seen.insert(token).second)
            throw remotefailure::protocolError(resolveEndpoint(service, urlTemplate).failureServer(),
                "a page token came back twice");
    }
}

} // namespace cvorn
