/*
 * Puts the public WebRequest and WebResponse in front of the internal HttpResponse. The
 * constructor translates the request and sends it, so a constructed WebResponse already has its
 * status and headers; read and readAll then consume the one body stream.
 */
#include "CVornCore/Connectors/WebRequest.h"

#include "Connectors/Http/HttpClient.h"

namespace cvorn {

namespace {

// The fields not copied keep their defaults: path and query are encoded by the client, and the
// low-speed bound applies.
HttpRequest httpRequestOf(const WebRequest& request)
{
    HttpRequest http;
    http.method = request.method;
    http.useTls = request.useTls;
    http.host = request.host;
    http.port = request.port;
    http.path = request.path;
    http.query = request.query;
    http.headers = request.headers;
    http.body = request.body;
    http.timeoutSeconds = request.timeoutSeconds;
    return http;
}

} // namespace

WebResponse::WebResponse(const WebRequest& request, std::shared_ptr<const std::atomic<bool>> cancelled)
    : m_service(request.service)
{
    // The failure's server names the service by a view: it lives in m_service.
    const remotefailure::Server server{m_service, request.host, request.port};
    // A null flag gives a default Cancellation.
    Cancellation cancellation = cancelled ? Cancellation(std::move(cancelled)) : Cancellation();
    m_response = std::make_unique<HttpResponse>(httpRequestOf(request), server, std::move(cancellation));
}

WebResponse::~WebResponse() = default;

long WebResponse::status() const noexcept { return m_response->status(); }

std::string WebResponse::header(std::string_view name) const { return m_response->header(name); }

const std::vector<std::pair<std::string, std::string>>& WebResponse::headers() const noexcept
{
    return m_response->headers();
}

size_t WebResponse::read(std::string& out, size_t maximum, size_t minimum)
{
    return m_response->read(out, maximum, minimum);
}

std::string WebResponse::readAll(size_t limit, bool* truncated)
{
    std::string body;
    std::string piece;
    bool over = false;
    // Reads on to the end even past the limit, dropping the excess. The piece is cleared each
    // round because read appends.
    while (read(piece, 1 << 20) > 0) {
        if (body.size() + piece.size() > limit) {
            over = true;
            // The body never exceeds the limit, so the subtraction cannot wrap: with limit 10, 8
            // bytes held and a piece of 5, 2 are kept.
            body.append(piece, 0, limit - body.size());
        } else {
            body += piece;
        }
        piece.clear();
    }
    if (truncated)
        *truncated = over;
    return body;
}

} // namespace cvorn
