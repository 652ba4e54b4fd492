#include "HttpClient.h"

#include "Support/AsciiCase.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace cvorn {

namespace {

// The body is buffered up to about this much before the transfer pauses.
constexpr size_t bufferedBytes = 8 << 20;
constexpr int pollMilliseconds = 100;
constexpr long receiveBufferBytes = 256L << 10;
// How long a read with a minimum gathers bytes before it hands out fewer.
constexpr int gatherMilliseconds = 100;
constexpr long connectTimeoutSeconds = 20;

// Whether a pre-encoded path or query holds only unreserved characters,
// percent escapes and the delimiters of its part: nothing that could end
// the part or start another.
bool isUrlText(std::string_view text, bool query)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~')
            continue;
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            i += 2;
            continue;
        }
        // ":" is a path character too (Google's "organizations:search").
        if (query ? (c == '=' || c == '&') : (c == '/' || c == ':'))
            continue;
        return false;
    }
    return true;
}

std::string headerIn(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name)
{
    const std::string lower = ascii::lowered(name);
    for (const auto& [key, value] : headers) {
        if (key == lower)
            return value;
    }
    return {};
}

// Sets the request's scheme, host, port, path and query on `url`; false
// when one of them is not valid.
bool setRequestUrl(CURLU* url, const HttpRequest& request)
{
    const std::string port = std::to_string(request.port);
    bool urlValid = curl_url_set(url, CURLUPART_SCHEME, request.useTls ? "https" : "http", 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_HOST, request.host.c_str(), 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_PORT, port.c_str(), 0) == CURLUE_OK;
    if (request.preEncoded) {
        // Set as one URL text: libcurl keeps its escapes as written, where
        // setting the path or query alone rewrites them in lower case (and
        // a signature covers the upper-case bytes it signed).
        urlValid = urlValid && !request.path.empty() && request.path.front() == '/' && isUrlText(request.path, false)
            && isUrlText(request.encodedQuery, true);
        char* origin = nullptr;
        if (urlValid && curl_url_get(url, CURLUPART_URL, &origin, 0) == CURLUE_OK) {
            std::string whole(origin);
            if (!whole.empty() && whole.back() == '/')
                whole.pop_back();
            whole += request.path;
            if (!request.encodedQuery.empty())
                whole += "?" + request.encodedQuery;
            urlValid = curl_url_set(url, CURLUPART_URL, whole.c_str(), CURLU_PATH_AS_IS) == CURLUE_OK;
        } else {
            urlValid = false;
        }
        curl_free(origin);
    } else {
        urlValid = urlValid && curl_url_set(url, CURLUPART_PATH, request.path.c_str(), CURLU_URLENCODE) == CURLUE_OK;
        for (const auto& [name, value] : request.query) {
            const std::string part = name + "=" + value;
            urlValid = urlValid
                && curl_url_set(url, CURLUPART_QUERY, part.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE) == CURLUE_OK;
        }
    }
    return urlValid;
}

} // namespace

void initialiseHttpClient()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HttpResponse::Transfer {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string pending;
    char errorText[CURL_ERROR_SIZE] = {};
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    bool headersDone = false;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    // The low-speed window: the bytes moved when it began, and the time
    // spent waiting since (only inside driveUntil, so a reader that lags
    // between reads is not counted against the server).
    LowSpeedLimit lowSpeed;
    curl_off_t windowBytes = -1; // -1: no window open
    std::chrono::steady_clock::duration windowWaited{};

    ~Transfer()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (url)
            curl_url_cleanup(url);
        if (headers)
            curl_slist_free_all(headers);
    }

    // The request's headers, body and method, and the transfer's limits and
    // callbacks, on the easy handle.
    void configure(const HttpRequest& request)
    {
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        // No "Expect: 100-continue" round trip before a body.
        headers = curl_slist_append(headers, "Expect:");
        body = request.body;
        lowSpeed = request.lowSpeed;

        curl_easy_setopt(easy, CURLOPT_CURLU, url);
        // A signed path goes out byte for byte: no "/../" is taken away.
        if (request.preEncoded)
            curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (const char* roots = std::getenv("SSL_CERT_FILE"); roots && *roots)
            curl_easy_setopt(easy, CURLOPT_CAINFO, roots);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
        if (request.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vorn Trevani");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // Large bodies (a model file, an export) arrive in fewer, larger pieces:
        // fewer system calls and callbacks than curl's 16 KiB.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, receiveBufferBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        if (request.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method == "POST" || request.method == "PUT" || !body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        }
        if (request.method != "GET" && request.method != "POST" && request.method != "HEAD")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        if (transfer->pending.size() >= bufferedBytes) {
            transfer->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        transfer->pending.append(data, size * count);
        return size * count;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        if (line.substr(0, 5) == "HTTP/") {
            // Each answer (an interim one first, perhaps) starts afresh.
            transfer->responseHeaders.clear();
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string name = ascii::lowered(line.substr(0, colon));
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
                value.remove_suffix(1);
            transfer->responseHeaders.emplace_back(std::move(name), std::string(value));
        }
        if (line == "\r\n" || line == "\n") {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            // An interim answer (100 Continue) is followed by the real one.
            if (status >= 200)
                transfer->headersDone = true;
        }
        return size * count;
    }
};

HttpResponse::HttpResponse(const HttpRequest& request, remotefailure::Server server, Cancellation cancellation)
    : m_transfer(std::make_unique<Transfer>())
    , m_server(std::move(server))
    , m_cancellation(std::move(cancellation))
{
    initialiseHttpClient();
    m_cancellation.throwIfRequested();
    Transfer& t = *m_transfer;
    t.easy = curl_easy_init();
    t.multi = curl_multi_init();
    t.url = curl_url();
    if (!t.easy || !t.multi || !t.url)
        throw remotefailure::connectionFailed(m_server, "the HTTP client could not start");

    const bool urlValid = setRequestUrl(t.url, request);
    if (!urlValid || request.host.empty() || request.host.find_first_of("/?#@ ") != std::string::npos)
        throw remotefailure::connectionFailed(m_server, "the host name \"" + request.host + "\" is not valid");

    t.configure(request);
    curl_multi_add_handle(t.multi, t.easy);

    driveUntil([&] { return t.headersDone; });
    if (!t.headersDone)
        throw remotefailure::connectionFailed(m_server, "the server closed the connection without an answer");
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &m_status);
}

HttpResponse::~HttpResponse() = default;

std::string HttpResponse::header(std::string_view name) const { return headerIn(m_transfer->responseHeaders, name); }

const std::vector<std::pair<std::string, std::string>>& HttpResponse::headers() const noexcept
{
    return m_transfer->responseHeaders;
}

template <class Ready>
void HttpResponse::driveUntil(Ready&& ready)
{
    Transfer& t = *m_transfer;
    auto last = std::chrono::steady_clock::now();
    while (!ready() && !t.done) {
        m_cancellation.throwIfRequested();
        if (t.paused && t.pending.size() < bufferedBytes) {
            t.paused = false;
            curl_easy_pause(t.easy, CURLPAUSE_CONT);
        }
        int running = 0;
        if (curl_multi_perform(t.multi, &running) != CURLM_OK)
            throw remotefailure::connectionFailed(m_server, "the HTTP transfer failed");
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(t.multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                t.done = true;
                t.result = message->data.result;
            }
        }
        if (ready() || t.done)
            break;
        checkLowSpeed(last);
        // A paused transfer has nothing to wait for but the reader.
        if (!t.paused)
            curl_multi_poll(t.multi, nullptr, 0, pollMilliseconds, nullptr);
    }
    // A transfer that broke hands out what it received first, then fails.
    if (!ready() && t.done && t.result != CURLE_OK) {
        const std::string reason = t.errorText[0] ? t.errorText : curl_easy_strerror(t.result);
        // An answer that ended before the length it announced was sent by a
        // server that was reached: not a failure to connect, which callers
        // may try again.
        if (t.result == CURLE_PARTIAL_FILE)
            throw remotefailure::protocolError(m_server, "the answer ended before the length it announced (" + reason + ")");
        throw remotefailure::connectionFailed(m_server, reason);
    }
}

void HttpResponse::checkLowSpeed(std::chrono::steady_clock::time_point& last)
{
    Transfer& t = *m_transfer;
    const auto now = std::chrono::steady_clock::now();
    const auto waited = now - last;
    last = now;
    curl_off_t sent = 0;
    curl_easy_getinfo(t.easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    // The body moves while the request's body goes out and while the
    // answer's body comes in; between the two the server prepares its
    // answer, which is not a stall.
    const bool sending = !t.headersDone && sent < curl_off_t(t.body.size());
    if (t.paused || (!sending && !t.headersDone)) {
        t.windowWaited = {};
        t.windowBytes = -1;
        return;
    }
    curl_off_t received = 0;
    curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    const curl_off_t moved = sent + received;
    if (t.windowBytes < 0 || moved - t.windowBytes >= curl_off_t(t.lowSpeed.bytes)) {
        t.windowBytes = moved;
        t.windowWaited = {};
        return;
    }
    t.windowWaited += waited;
    if (t.windowWaited >= std::chrono::seconds(t.lowSpeed.seconds))
        throw remotefailure::transferStalled(m_server, t.headersDone, t.lowSpeed.bytes, t.lowSpeed.seconds);
}

size_t HttpResponse::read(std::string& out, size_t maximum, size_t minimum)
{
    Transfer& t = *m_transfer;
    const size_t wanted = std::clamp<size_t>(minimum, 1, bufferedBytes);
    // A slow transfer still hands out what came every so often (the caller
    // writes it to disk and shows progress), as does one that ends or breaks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gatherMilliseconds);
    driveUntil([&] {
        return t.pending.size() >= wanted
            || (!t.pending.empty() && (t.paused || t.done || std::chrono::steady_clock::now() >= deadline));
    });
    const size_t count = std::min(maximum, t.pending.size());
    if (out.empty() && count == t.pending.size()) {
        // The whole buffer changes hands (no copy); `out`'s empty one,
        // capacity and all, takes the next bytes.
        out.swap(t.pending);
        return count;
    }
    out.append(t.pending, 0, count);
    t.pending.erase(0, count);
    return count;
}

std::string HttpResponse::readAll(size_t limit)
{
    std::string body;
    std::string piece;
    while (read(piece, bufferedBytes) > 0) {
        if (body.size() < limit)
            body.append(piece, 0, std::min(piece.size(), limit - body.size()));
        piece.clear();
    }
    return body;
}

} // namespace cvorn

namespace cvorn {

std::string HttpAnswer::header(std::string_view name) const { return headerIn(headers, name); }

HttpAnswer exchange(const HttpRequest& request, const remotefailure::Server& server, const Cancellation& cancellation,
    size_t bodyLimit)
{
    HttpResponse response(request, server, cancellation);
    HttpAnswer answer;
    answer.status = response.status();
    answer.body = response.readAll(bodyLimit);
    answer.headers = response.headers();
    return answer;
}

} // namespace cvorn
