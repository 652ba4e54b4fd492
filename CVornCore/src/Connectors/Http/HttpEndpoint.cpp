/*
 * Turns a service's URL template into a checked endpoint, and an endpoint into requests.
 * resolveEndpoint fills the placeholders as text first, then has libcurl parse the result, so
 * scheme, host, port and base path come from the finished address. Every failure leaves as a
 * connectionFailed naming the service with an empty host and port 0, since no address is known
 * yet. HttpEndpoint::request then starts each request from the stored parts.
 */
#include "HttpEndpoint.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <memory>

namespace cvorn {

namespace {

bool isPlainName(std::string_view value)
{
    if (value.empty())
        return false;
    // The cast matters: std::isalnum is undefined for a negative char, which a byte of non-ASCII
    // text may be.
    for (const char c : value) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    }
    return true;
}

// An absent part, such as a port the URL does not state, comes back as empty text. libcurl
// allocates the string, so it is copied and then released with curl_free.
std::string partOf(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return {};
    std::string value(text);
    curl_free(text);
    return value;
}

} // namespace

HttpRequest HttpEndpoint::request(std::string method, std::string_view path) const
{
    HttpRequest request;
    request.method = std::move(method);
    request.useTls = useTls;
    request.host = host;
    request.port = port;
    request.path = basePath + std::string(path);
    return request;
}

HttpEndpoint resolveEndpoint(std::string_view service, std::string_view urlTemplate,
    const std::vector<std::pair<std::string_view, std::string_view>>& values)
{
    const remotefailure::Server unresolved{service, {}, 0};
    if (urlTemplate.empty())
        throw remotefailure::connectionFailed(unresolved, "no address of the service is configured");
    std::string text(urlTemplate);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "{" + std::string(name) + "}";
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            if (!isPlainName(value))
                throw remotefailure::connectionFailed(unresolved,
                    "\"" + std::string(value) + "\" is not a valid " + std::string(name) + " name");
            text.replace(at, placeholder.size(), value);
            at += value.size();
        }
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        throw remotefailure::connectionFailed(unresolved, "the configured address \"" + text + "\" is not a URL");
    HttpEndpoint endpoint;
    endpoint.service = std::string(service);
    const std::string scheme = partOf(url.get(), CURLUPART_SCHEME);
    if (scheme != "https" && scheme != "http")
        throw remotefailure::connectionFailed(unresolved, "the configured address \"" + text + "\" is not http or https");
    endpoint.useTls = scheme == "https";
    endpoint.host = partOf(url.get(), CURLUPART_HOST);
    const std::string port = partOf(url.get(), CURLUPART_PORT);
    endpoint.port = endpoint.useTls ? 443 : 80;
    if (!port.empty())
        std::from_chars(port.data(), port.data() + port.size(), endpoint.port);
    endpoint.basePath = partOf(url.get(), CURLUPART_PATH);
    // A path of "/" becomes empty and "/prefix/" becomes "/prefix", so appending a path that
    // starts with "/" gives no double slash.
    while (!endpoint.basePath.empty() && endpoint.basePath.back() == '/')
        endpoint.basePath.pop_back();
    // A brace still in the text means that a placeholder had no value.
    if (endpoint.host.empty() || text.find('{') != std::string::npos)
        throw remotefailure::connectionFailed(unresolved, "the configured address \"" + text + "\" is not complete");
    return endpoint;
}

} // namespace cvorn
