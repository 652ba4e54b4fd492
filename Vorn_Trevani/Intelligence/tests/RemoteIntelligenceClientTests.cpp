// The remote endpoint's client against a fake server speaking its HTTP:
// what is posted, each status's error, the reply checks, no credential,
// a stop in flight.

#include "FakeHttpServer.h"

#include "VornTrevani/Intelligence/RemoteIntelligenceClient.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vorn;

namespace {

// Leaves apiVersion and idToken unset, so whatever a posted body holds in them came from the
// client. It builds an equal value on each call, which lets a test compare a decoded body with a
// fresh question().
IntelligenceRequest question()
{
    IntelligenceRequest request;
    request.messages.push_back({IntelligenceRole::user(), "Describe the id column.", std::nullopt, std::nullopt});
    request.maxTokens = 64;
    return request;
}

// Needs a server that is already constructed, since the endpoint is built from its url(). Tests
// that need other settings change the returned copy before they construct the client.
RemoteEndpointSettings settingsFor(const test::FakeHttpServer& server, std::string token = "token-1")
{
    RemoteEndpointSettings settings;
    settings.endpoint = QUrl(QString::fromStdString(server.url("/v1/intelligence")));
    settings.timeoutSeconds = 10;
    // The token is captured by value: the callback is stored in the settings and runs after this
    // function's parameter is gone.
    settings.credentials = [token]() -> IntelligenceResult<std::string> { return token; };
    return settings;
}

test::FakeHttpReply jsonReply(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {})
{
    // Content-Type is added after the caller's headers, so a row that passes Retry-After sends
    // both.
    headers.emplace_back("Content-Type", "application/json");
    return {status, std::move(headers), std::move(body), {}};
}

} // namespace

TEST(RemoteIntelligenceClient, PostsTheRequestWithItsTokenOnceAndItsVersionAndReadsTheResponse)
{
    test::FakeHttpServer server([](const test::FakeHttpRequest&) {
        return jsonReply(200, R"({"apiVersion":"2026-06-23","content":"An identifier.","finishReason":"stop"})");
    });
    RemoteIntelligenceClient client(settingsFor(server));
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_TRUE(answer) << answer.error().debugDescription();
    EXPECT_EQ(answer.value().content, "An identifier.");

    // Exactly one request shows that nothing was retried, and the assertion stops the test before
    // front() could be called on an empty list. It has to come before the second generate() below,
    // which adds another request.
    ASSERT_EQ(server.requests().size(), 1u);
    const test::FakeHttpRequest posted = server.requests().front();
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.target, "/v1/intelligence");
    EXPECT_EQ(posted.header("authorization"), "Bearer token-1");
    EXPECT_EQ(posted.header("content-type"), "application/json");
    // The token goes once, as the bearer of the header: the body carries no copy.
    const IntelligenceRequest sent = decodeRequest(posted.body);
    EXPECT_EQ(sent.idToken, std::nullopt);
    // The raw text is searched as well as decoded, because a copy of the token under a key that
    // decodeRequest doesn't report would show up only here.
    EXPECT_EQ(posted.body.find("token-1"), std::string::npos) << posted.body;
    EXPECT_EQ(posted.body.find("idToken"), std::string::npos) << posted.body;
    // question() set no version, so this one was filled in by the client.
    EXPECT_EQ(sent.apiVersion, std::string(intelligenceApiVersion));
    EXPECT_EQ(sent.messages, question().messages);

    // A caller's own version goes unchanged.
    IntelligenceRequest versioned = question();
    versioned.apiVersion = "2030-01-01";
    ASSERT_TRUE(client.generate(versioned, makeIntelligenceStop()));
    EXPECT_EQ(decodeRequest(server.requests().back().body).apiVersion, "2030-01-01");
}

// One row of the table: the reply the server gives and the error expected from it. An empty code,
// like an empty description, switches its check off; the redirect and both 200 rows use this
// because they expect no particular code.
struct StatusCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there, with no spaces or dashes.
    const char* label;
    int status;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    IntelligenceError::Kind kind;
    std::string code;
    QString description; // empty: not checked
};

class RemoteStatuses : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RemoteStatuses, EachFailureHasItsCase)
{
    const StatusCase& row = GetParam();
    // The handler refers to the row instead of copying it; GoogleTest keeps the parameter alive
    // for the whole test.
    test::FakeHttpServer server([&](const test::FakeHttpRequest&) { return jsonReply(row.status, row.body, row.headers); });
    RemoteIntelligenceClient client(settingsFor(server));
    // Must exist before generate() runs, so that the messages logged during the call are captured.
    const test::CapturedMessages logged;
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind(), row.kind);
    if (!row.code.empty()) {
        // Asserted, not expected: the next line dereferences serverError(), and a missing one has
        // to end the test here.
        ASSERT_TRUE(answer.error().serverError());
        EXPECT_EQ(answer.error().serverError()->code, row.code);
    }
    if (!row.description.isEmpty()) {
        EXPECT_EQ(answer.error().description(), row.description);
    }
    // The failure is logged with its status and what the user reads; the
    // token never reaches the log.
    if (row.status < 200 || row.status > 299) {
        // The user's description keeps the server's words, while the logged line has the token
        // replaced. For the 500 row, "Bad token-1 here." is expected in the log as "Remote
        // intelligence 500: Bad … here."
        const QString said = answer.error().description().replace(QLatin1String("token-1"), QStringLiteral("\u2026"));
        const QString line = QStringLiteral("Remote intelligence %1: %2").arg(row.status).arg(said);
        EXPECT_TRUE(logged.messages().join(u'\n').contains(line)) << logged.messages().join(u'\n').toStdString();
    }
    // Runs for the 200 rows too, where no particular log line is required but the token must still
    // be absent.
    for (const QString& line : logged.messages())
        EXPECT_FALSE(line.contains(QLatin1String("token-1"))) << line.toStdString();
}

// Rows with an empty or non-JSON body still expect a code, which can then come only from the
// status: 503 with no body gives "server_error", and 401 with "not json" gives "unauthorized". The
// rows with a JSON error body check that the server's message reaches the description.
INSTANTIATE_TEST_SUITE_P(RemoteIntelligenceClient, RemoteStatuses,
    ::testing::Values(
        StatusCase{"RateLimitedWithItsMessage", 429, R"({"code":"rate_limited","message":"Slow down, please."})",
            {{"Retry-After", "30"}}, IntelligenceError::Kind::rateLimited, "rate_limited", QStringLiteral("Slow down, please.")},
        StatusCase{"BadRequest", 400, "", {}, IntelligenceError::Kind::badRequest, "bad_request", {}},
        StatusCase{"ServerEchoingTheToken", 500, R"({"code":"server_error","message":"Bad token-1 here."})", {},
            IntelligenceError::Kind::server, "server_error", QStringLiteral("Bad token-1 here.")},
        StatusCase{"Unauthorized", 401, "not json", {}, IntelligenceError::Kind::unauthorized, "unauthorized", {}},
        StatusCase{"Forbidden", 403, "", {}, IntelligenceError::Kind::forbidden, "forbidden", {}},
        StatusCase{"NotFound", 404, "", {}, IntelligenceError::Kind::notFound, "not_found", {}},
        StatusCase{"ServerError", 503, "", {}, IntelligenceError::Kind::server, "server_error", {}},
        // A redirect is not followed: it would carry the token elsewhere.
        StatusCase{"RedirectNotFollowed", 302, "", {{"Location", "http://example.invalid/"}}, IntelligenceError::Kind::server, "", {}},
        StatusCase{"EmptySuccessIsInvalid", 200, "", {}, IntelligenceError::Kind::invalidResponse, "", {}},
        StatusCase{"SuccessThatIsNoResponse", 200, R"({"content":1})", {}, IntelligenceError::Kind::invalidResponse, "", {}}),
    [](const ::testing::TestParamInfo<StatusCase>& row) { return std::string(row.param.label); });

TEST(RemoteIntelligenceClient, AReplyOverItsCapIsNotRead)
{
    test::FakeHttpServer server([](const test::FakeHttpRequest&) {
        // Well formed apart from its size: the content alone is 4096 bytes against the limit of
        // 1024 set below, so the size is what makes it invalid.
        return jsonReply(200, R"({"apiVersion":"2026-06-23","content":")" + std::string(4096, 'x') + R"(","finishReason":"stop"})");
    });
    RemoteEndpointSettings settings = settingsFor(server);
    settings.replyLimitBytes = 1024;
    RemoteIntelligenceClient client(settings);
    const test::CapturedMessages logged;
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind(), IntelligenceError::Kind::invalidResponse);
}

TEST(RemoteIntelligenceClient, WithoutACredentialNothingIsSent)
{
    // The server would answer if asked, so the empty request list at the end shows that the client
    // stopped before sending.
    test::FakeHttpServer server([](const test::FakeHttpRequest&) { return jsonReply(200, "{}"); });
    RemoteEndpointSettings settings = settingsFor(server);
    settings.credentials = []() -> IntelligenceResult<std::string> { return IntelligenceError::noCredential(); };
    RemoteIntelligenceClient client(settings);
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind(), IntelligenceError::Kind::unauthorized);
    EXPECT_EQ(answer.error().serverError()->code, "no_credential");
    EXPECT_TRUE(server.requests().empty());
}

TEST(RemoteIntelligenceClient, AnEndpointThatWouldHandTheTokenToAStrangerIsRefused)
{
    RemoteEndpointSettings settings;
    // Plain HTTP to a host that is not this computer. The credential callback would succeed, so
    // the error comes from the endpoint and not from a missing token; the refusal is reported as
    // notFound.
    settings.endpoint = QUrl(QStringLiteral("http://192.0.2.1/v1/intelligence"));
    settings.credentials = []() -> IntelligenceResult<std::string> { return std::string("secret"); };
    RemoteIntelligenceClient client(settings);
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind(), IntelligenceError::Kind::notFound);
}

TEST(RemoteIntelligenceClient, AStopEndsItsOwnRequestInFlight)
{
    // Set by the server's handler and polled by the stopper thread, hence atomic. It is declared
    // before the server so that it outlives the object whose handler refers to it.
    std::atomic<bool> answering{false};
    test::FakeHttpServer server([&](const test::FakeHttpRequest&) {
        test::FakeHttpReply reply;
        // Promises 1000 bytes while the stream sends at most 100, so the reply can't complete
        // before the stop arrives.
        reply.headers = {{"Content-Type", "application/json"}, {"Content-Length", "1000"}};
        reply.stream = [&](const std::function<bool(const std::string&)>& send) {
            answering = true;
            // Left alone, this lasts about 5 seconds (100 sends, 50 ms apart); it ends early once
            // send() returns false.
            for (int i = 0; i < 100 && send(" "); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
        return reply;
    });
    RemoteIntelligenceClient client(settingsFor(server));
    const IntelligenceStop stop = makeIntelligenceStop();
    std::thread stopper([&] {
        while (!answering)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Stored only after the stream has begun, so the stop meets a request in flight and not
        // one that has yet to start.
        stop->store(true);
    });
    const auto started = std::chrono::steady_clock::now();
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), stop);
    // Joined before the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable terminates the program.
    stopper.join();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind(), IntelligenceError::Kind::cancelled);
    // Three seconds is below both the 5 second stream and the 10 second timeout, so neither of
    // those can pass for the stop.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}
