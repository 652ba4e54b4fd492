#pragma once
// One HTTP(S) request through libcurl, its answer read as a stream: the
// transport every HTTP service shares (ClickHouse today; the cloud services
// sign their requests and hand them to it).
//
// - The URL is assembled by libcurl's URL API from its parts, each part
//   checked and every query value percent-encoded: a host or a name from a
//   project file cannot change where the request goes.
// - TLS verifies the peer and its host name, always. Trusted roots are the
//   system's, or the file that the standard SSL_CERT_FILE variable names.
// - Only http and https; redirects are not followed (they would carry the
//   request's headers elsewhere).
// - Headers may hold secrets: they are never logged and never part of an
//   error text. Secrets never go into the URL.
// - Every wait is short and checks the request's Cancellation.
// - A body that stops moving fails: while the request's body is sent and
//   while the answer's body is read, fewer than LowSpeedLimit::bytes in
//   LowSpeedLimit::seconds of waiting ends the transfer with "the server
//   stopped sending" (or taking the request). Only the time spent waiting
//   for bytes counts: a reader that lags, or a paused transfer, is not a
//   stalled server; nor is a server that takes its time before its answer
//   (a query that runs), which the request's own time limit bounds.
// - A pre-encoded URL goes out byte for byte as given (a signature covers
//   its escapes exactly as written).
//
// The body is read as it arrives (read()), so a large answer is never held
// whole: the transfer pauses while the reader lags. One thread at a time.

#include "Connectors/RemoteFailure.h"
#include "Remote/Cancellation.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

// Prepares libcurl once for the process (safe from any thread, any number
// of times); every request does it first.
void initialiseHttpClient();

// The low-speed bound of every transfer: at least `bytes` must move in
// every `seconds` of waiting. One setting for all the services; tests lower it.
struct LowSpeedLimit {
    size_t bytes = 1024;
    int seconds = 60;
};

struct HttpRequest {
    std::string method = "GET";
    bool useTls = false;
    std::string host;
    uint16_t port = 0;
    std::string path = "/";
    // Name and value, percent-encoded by the client.
    std::vector<std::pair<std::string, std::string>> query;
    // A service that signs its URL encodes it itself (a signature covers the
    // exact bytes): then `path` and `encodedQuery` are sent as they are, and
    // the client only checks that they hold nothing but URL characters.
    bool preEncoded = false;
    std::string encodedQuery;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole transfer's limit; 0: none beyond the connection's.
    long timeoutSeconds = 0;
    LowSpeedLimit lowSpeed;
};

class HttpResponse {
public:
    // Sends the request and waits for the answer's status line and headers.
    // Throws EngineFailure (connectionFailed, naming `server`) when the
    // server cannot be reached, TLS fails, or the request is cancelled.
    HttpResponse(const HttpRequest& request, remotefailure::Server server, Cancellation cancellation);
    ~HttpResponse();
    HttpResponse(const HttpResponse&) = delete;
    HttpResponse& operator=(const HttpResponse&) = delete;

    [[nodiscard]] long status() const noexcept { return m_status; }
    // The value of the answer's header `name` (any letter case), or empty.
    [[nodiscard]] std::string header(std::string_view name) const;
    // Every header of the answer, names in lower case, in order.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& headers() const noexcept;

    // Appends the next bytes of the body (at most `maximum`) to `out`; 0 at
    // the end of the body. Gathers up to `minimum` bytes (for at most about
    // 100 ms, or until the body ends or the buffer is full) before it
    // returns: a large body is then handed over in large pieces. Throws
    // EngineFailure.
    size_t read(std::string& out, size_t maximum, size_t minimum = 1);
    // The rest of the body, at most `limit` bytes (more is dropped).
    [[nodiscard]] std::string readAll(size_t limit);

private:
    struct Transfer;
    // Drives the transfer until `ready` holds or it ends.
    template <class Ready>
    void driveUntil(Ready&& ready);
    // Fails the transfer when its body moved too little in the time waited
    // since `last` (brought up to now) and before.
    void checkLowSpeed(std::chrono::steady_clock::time_point& last);

    std::unique_ptr<Transfer> m_transfer;
    remotefailure::Server m_server;
    Cancellation m_cancellation;
    long m_status = 0;
};

} // namespace cvorn

namespace cvorn {

// A whole small answer: its status, headers and body.
struct HttpAnswer {
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    std::string body;

    [[nodiscard]] std::string header(std::string_view name) const;
};

// Sends `request` and reads the answer to its end, keeping at most
// `bodyLimit` bytes of its body. Throws EngineFailure as HttpResponse does.
[[nodiscard]] HttpAnswer exchange(const HttpRequest& request, const remotefailure::Server& server,
    const Cancellation& cancellation, size_t bodyLimit);

} // namespace cvorn
