// The connectors' HTTP client against a loopback server that answers as
// each case needs: a body that stops, trickles, or is slow but steady; a
// server that thinks before it answers; a reader that lags; a server that
// stops taking the request; and a pre-encoded URL, which goes out byte for
// byte (a signature covers its escapes as written).

#include "Connectors/Http/HttpClient.h"

#include "Support/LoopbackHttpServer.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace cvorn;
using namespace std::chrono_literals;
using vorntest::LoopbackHttpServer;

HttpRequest loopback(const LoopbackHttpServer& server, LowSpeedLimit lowSpeed)
{
    HttpRequest request;
    request.host = "127.0.0.1";
    request.port = server.port();
    request.lowSpeed = lowSpeed;
    return request;
}

remotefailure::Server serverOf(const LoopbackHttpServer& server) { return {"Test", "127.0.0.1", server.port()}; }

// The length is a promise the script may break: announcing more bytes than it sends leaves the
// client waiting for the rest.
std::string answerHead(size_t length)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// One server script and the outcome it must have. The limit is a number of bytes and a number of
// seconds: {64, 1} ends a body that brings fewer than 64 bytes in one second.
struct LowSpeedCase {
    const char* name;
    LowSpeedLimit limit;
    LoopbackHttpServer::Script script;
    // What the reader does between its reads (the lagging reader).
    std::function<void(LoopbackHttpServer&)> betweenReads;
    std::string body;        // the whole body, when the read succeeds
    // Null means that the read must succeed and give `body`; otherwise this must occur somewhere
    // in the failure's message.
    const char* failure;     // the failure's words, when it does not
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const LowSpeedCase& sample, std::ostream* out) { *out << sample.name; }

class LowSpeedBound : public ::testing::TestWithParam<LowSpeedCase> {};

TEST_P(LowSpeedBound, EndsOnlyABodyThatStopsMoving)
{
    const LowSpeedCase& sample = GetParam();
    LoopbackHttpServer server(sample.script);
    // Taken before the request goes out, so the final time check covers connecting, waiting and
    // reading together.
    const auto started = std::chrono::steady_clock::now();
    std::string body;
    try {
        HttpResponse response(loopback(server, sample.limit), serverOf(server), Cancellation());
        EXPECT_EQ(response.status(), 200);
        std::string piece;
        while (response.read(piece, 1 << 20) > 0) {
            body += piece;
            // Emptied between reads so that no bytes can be added to the body twice.
            piece.clear();
            if (sample.betweenReads)
                sample.betweenReads(server);
        }
        // Reached when the body ended normally, which is wrong for a case that names a failure.
        EXPECT_EQ(sample.failure, nullptr) << "the read ended without failing";
        EXPECT_EQ(body, sample.body);
    } catch (const EngineFailure& failure) {
        // Has to stop the test here: the search below must not be given a null pointer.
        ASSERT_NE(sample.failure, nullptr) << failure.what();
        EXPECT_EQ(failure.code(), errorcode::connectionFailed);
        EXPECT_NE(std::string(failure.what()).find(sample.failure), std::string::npos) << failure.what();
        EXPECT_NE(std::string(failure.what()).find("Test at 127.0.0.1"), std::string::npos) << failure.what();
    }
    // The server's own stalls last 20 s: a bound that holds ends long before.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

INSTANTIATE_TEST_SUITE_P(Bodies, LowSpeedBound,
    ::testing::Values(
        LowSpeedCase{"HeadersAndALittleBodyThenNothing", {1, 1},
            [](LoopbackHttpServer& server, int socket, const std::string&) {
                // Five of 1000 promised bytes arrive, then silence, so one second passes without
                // the single byte that {1, 1} demands.
                LoopbackHttpServer::send(socket, answerHead(1000) + "hello");
                server.pause(20s);
            },
            {}, {}, "stopped sending (less than 1 bytes arrived in 1 seconds)"},
        LowSpeedCase{"ATrickleBelowTheLimitAcrossManyReads", {64, 1},
            [](LoopbackHttpServer& server, int socket, const std::string&) {
                LoopbackHttpServer::send(socket, answerHead(1000));
                // One byte every 200 ms is about 5 bytes a second, far below 64, yet no gap comes
                // near a second. A bound that started afresh at each arriving byte would never end
                // this body.
                for (int i = 0; i < 100 && server.pause(200ms); ++i)
                    LoopbackHttpServer::send(socket, "x");
            },
            {}, {}, "stopped sending"},
        LowSpeedCase{"ASlowButSteadyBody", {4, 1},
            [](LoopbackHttpServer& server, int socket, const std::string&) {
                LoopbackHttpServer::send(socket, answerHead(80));
                // Eight bytes every 250 ms are about 32 a second, above the limit of 4. The ten
                // sends make up the 80 bytes announced and take 2.5 s, so the body outlasts the
                // one-second window without being cut off.
                for (int i = 0; i < 10 && server.pause(250ms); ++i)
                    LoopbackHttpServer::send(socket, "01234567");
            },
            {}, repeated("01234567", 10), nullptr},
        LowSpeedCase{"AServerThatThinksBeforeItAnswers", {1, 1},
            [](LoopbackHttpServer& server, int socket, const std::string&) {
                // The silence comes before the head and is longer than the one-second window, but
                // the case must succeed: waiting for an answer does not count as a stalled body.
                server.pause(2500ms);
                LoopbackHttpServer::send(socket, answerHead(5) + "ready");
            },
            {}, "ready", nullptr},
        LowSpeedCase{"AReaderThatLagsBetweenItsReads", {1, 1},
            [](LoopbackHttpServer& server, int socket, const std::string&) {
                // Half of the promised two bytes; the other is held back until the reader has
                // lagged and raised the signal.
                LoopbackHttpServer::send(socket, answerHead(2) + "a");
                // The second byte follows soon after the reader comes back.
                server.waitRaised(20s);
                // Keeps the reader waiting briefly after its 2.5 s lag. A bound that took the lag
                // for the server's silence would fail here, while 300 ms alone is well within the
                // second allowed.
                server.pause(300ms);
                LoopbackHttpServer::send(socket, "b");
            },
            [](LoopbackHttpServer& server) {
                // A wait of 0 ms only polls the signal, so the reader lags once, after its first
                // piece, and later calls return at once.
                if (server.waitRaised(0ms))
                    return;
                // Longer than the one-second window, and finished before the signal is raised, so
                // the server cannot send the second byte during the lag.
                std::this_thread::sleep_for(2500ms);
                server.raise();
            },
            "ab", nullptr}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(LowSpeedBound, AServerThatStopsTakingTheRequestFailsAsSuch)
{
    // The head is read, the body never: the socket's buffers fill.
    LoopbackHttpServer server([](LoopbackHttpServer& self, int, const std::string&) { self.pause(20s); });
    HttpRequest request = loopback(server, {1024, 1});
    request.method = "PUT";
    // 64 MiB, meant to be far more than the socket's buffers take, so that sending stalls while
    // the server reads nothing.
    request.body = std::string(64 << 20, 'x');
    const auto started = std::chrono::steady_clock::now();
    try {
        HttpResponse response(request, serverOf(server), Cancellation());
        ADD_FAILURE() << "answered " << response.status();
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), errorcode::connectionFailed);
        EXPECT_NE(std::string(failure.what()).find("stopped taking the request"), std::string::npos) << failure.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(HttpClientUrl, APreEncodedRequestGoesOutByteForByte)
{
    LoopbackHttpServer server([](LoopbackHttpServer&, int socket, const std::string&) {
        LoopbackHttpServer::send(socket, answerHead(0));
    });
    HttpRequest request = loopback(server, {});
    request.preEncoded = true;
    // Holds what a URL normaliser would rewrite: a `/../` segment, an escaped tilde beside a plain
    // one, and escaped UTF-8.
    request.path = "/bucket/%C3%A9t%C3%A9/a/../%2C%7E~%F0%9F%98%80";
    request.encodedQuery = "list-type=2&prefix=d%2F%C3%9F%20x";
    (void)exchange(request, serverOf(server), Cancellation(), 0);
    ASSERT_EQ(server.heads().size(), 1u);
    // The request line is what precedes the first CRLF of the head.
    const std::string line = server.heads()[0].substr(0, server.heads()[0].find("\r\n"));
    // The client adds the method, the `?` between path and query, and the version; the rest must
    // equal the two strings given above.
    EXPECT_EQ(line, "GET /bucket/%C3%A9t%C3%A9/a/../%2C%7E~%F0%9F%98%80?list-type=2&prefix=d%2F%C3%9F%20x HTTP/1.1");
}

TEST(HttpClientUrl, APreEncodedPartThatCouldChangeTheUrlIsRefused)
{
    LoopbackHttpServer server([](LoopbackHttpServer&, int socket, const std::string&) {
        LoopbackHttpServer::send(socket, answerHead(0));
    });
    // In turn: a raw space, a `?` and a `#` in the path, a path without its leading slash, an
    // empty path, a `#` in the query, and an escape that is not hexadecimal.
    for (const auto& [path, query] : std::vector<std::pair<std::string, std::string>>{
             {"/a b", ""}, {"/a?b", ""}, {"/a#b", ""}, {"a", ""}, {"", ""}, {"/a", "x=1#y"}, {"/a", "x=%zz"}}) {
        SCOPED_TRACE(path + "?" + query);
        HttpRequest request = loopback(server, {});
        request.preEncoded = true;
        request.path = path;
        request.encodedQuery = query;
        EXPECT_THROW((void)exchange(request, serverOf(server), Cancellation(), 0), EngineFailure);
    }
    // The refusal has to come before anything is sent, so the server has seen no request head.
    EXPECT_TRUE(server.heads().empty());
}

} // namespace
