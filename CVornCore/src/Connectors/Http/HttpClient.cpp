#include "HttpClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace cvorn {

namespace {

// The body is buffered up to about this much before the transfer pauses.
constexpr size_t bufferedBytes = 8 << 20;
constexpr int pollMilliseconds = 100;
constexpr long connectTimeoutSeconds = 20;

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct HttpResponse::Transfer {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string pending;
    char errorText[CURL_ERROR_SIZE] = {};
    bool headersDone = false;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;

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
    initialiseCurl();
    m_cancellation.throwIfRequested();
    Transfer& t = *m_transfer;
    t.easy = curl_easy_init();
    t.multi = curl_multi_init();
    t.url = curl_url();
    if (!t.easy || !t.multi || !t.url)
        throw remotefailure::connectionFailed(m_server, "the HTTP client could not start");

    const std::string port = std::to_string(request.port);
    bool urlValid = curl_url_set(t.url, CURLUPART_SCHEME, request.useTls ? "https" : "http", 0) == CURLUE_OK
        && curl_url_set(t.url, CURLUPART_HOST, request.host.c_str(), 0) == CURLUE_OK
        && curl_url_set(t.url, CURLUPART_PORT, port.c_str(), 0) == CURLUE_OK
        && curl_url_set(t.url, CURLUPART_PATH, request.path.c_str(), CURLU_URLENCODE) == CURLUE_OK;
    for (const auto& [name, value] : request.query) {
        const std::string part = name + "=" + value;
        urlValid = urlValid
            && curl_url_set(t.url, CURLUPART_QUERY, part.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE) == CURLUE_OK;
    }
    if (!urlValid || request.host.empty() || request.host.find_first_of("/?#@ ") != std::string::npos)
        throw remotefailure::connectionFailed(m_server, "the host name \"" + request.host + "\" is not valid");

    for (const auto& [name, value] : request.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    t.body = request.body;

    curl_easy_setopt(t.easy, CURLOPT_CURLU, t.url);
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* roots = std::getenv("SSL_CERT_FILE"); roots && *roots)
        curl_easy_setopt(t.easy, CURLOPT_CAINFO, roots);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Vorn Trevani");
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
    if (request.method == "POST" || request.method == "PUT" || !t.body.empty()) {
        curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.data());
    }
    if (request.method != "GET" && request.method != "POST")
        curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_multi_add_handle(t.multi, t.easy);

    driveUntil([&] { return t.headersDone; });
    if (!t.headersDone)
        throw remotefailure::connectionFailed(m_server, "the server closed the connection without an answer");
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &m_status);
}

HttpResponse::~HttpResponse() = default;

template <class Ready>
void HttpResponse::driveUntil(Ready&& ready)
{
    Transfer& t = *m_transfer;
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
        if (t.done && t.result != CURLE_OK) {
            const std::string reason = t.errorText[0] ? t.errorText : curl_easy_strerror(t.result);
            throw remotefailure::connectionFailed(m_server, reason);
        }
        if (ready() || t.done)
            break;
        // A paused transfer has nothing to wait for but the reader.
        if (!t.paused)
            curl_multi_poll(t.multi, nullptr, 0, pollMilliseconds, nullptr);
    }
}

size_t HttpResponse::read(std::string& out, size_t maximum)
{
    Transfer& t = *m_transfer;
    driveUntil([&] { return !t.pending.empty(); });
    const size_t count = std::min(maximum, t.pending.size());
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
