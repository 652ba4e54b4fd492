#pragma once
// One HTTP(S) request to a web service outside the databases (the
// assistant's remote endpoint, the download of its model), through the
// connectors' one HTTP client: TLS always verified, only http and https,
// redirects never followed, headers never logged. The caller names the URL
// by its parts; the query goes percent-encoded.
//
// The answer is read as it arrives (read()), so a large body is never held
// whole. Throws cvorn::EngineFailure: error.task.cancelled when `cancelled`
// was set, error.connection.failed (the reason in its details) when the
// server cannot be reached, the time runs out or the transfer breaks.
//
// One thread at a time per response.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

class HttpResponse;

struct WebRequest {
    std::string method = "GET";
    bool useTls = true;
    std::string host;
    uint16_t port = 0;
    std::string path = "/";
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole exchange, connection to last byte; 0: no limit beyond the
    // connection's own.
    long timeoutSeconds = 0;
    // What failures name as the service ("Intelligence").
    std::string service = "Web";
};

class WebResponse {
public:
    // Sends the request and waits for the status line and the headers.
    WebResponse(const WebRequest& request, std::shared_ptr<const std::atomic<bool>> cancelled);
    ~WebResponse();
    WebResponse(const WebResponse&) = delete;
    WebResponse& operator=(const WebResponse&) = delete;

    [[nodiscard]] long status() const noexcept;
    // The first header `name` (any letter case), or empty.
    [[nodiscard]] std::string header(std::string_view name) const;
    // Every header, names in lower case, in order.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& headers() const noexcept;
    // Appends the next bytes of the body (at most `maximum`); 0 at its end.
    // Gathers up to `minimum` bytes first, for at most about 100 ms (a
    // download's large pieces; the default hands out whatever arrived).
    size_t read(std::string& out, size_t maximum, size_t minimum = 1);
    // The rest of the body, at most `limit` bytes; `truncated` (optional)
    // says whether more came than that.
    [[nodiscard]] std::string readAll(size_t limit, bool* truncated = nullptr);

private:
    std::string m_service;
    std::unique_ptr<HttpResponse> m_response;
};

} // namespace cvorn
