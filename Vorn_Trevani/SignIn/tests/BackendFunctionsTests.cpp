/*
 * Runs the sign-in's backend calls against a local fake HTTP server and checks both the request
 * that goes out and the outcome that comes back. A call returns before its answer arrives, so the
 * usual pattern is to start it with a callback that stores the outcome, turn the event loop until
 * something is stored, then compare. A canned answer is a status, with a colon and a body where
 * one is wanted. The base URL cases at the end need no server: they write a settings file and look
 * at what is read from it.
 */
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/SignIn/BackendFunctions.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::FakeHttpServer;

// One canned answer and what must come of it. When link is set, domain, code and message go
// unread; when it is null, those three are compared with the error.
struct LoginCase {
    const char* name;
    const char* answer;
    const char* link;        // expected link, or null for an error
    // Tells the kinds of failure apart: "loginWithCode" for a 200 answer without a usable link,
    // "functions" when the status itself is the failure.
    const char* domain;
    int code;
    const char* message;
};

class LoginWithCodeTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginWithCodeTest, ReturnsTheLinkOrSaysWhy)
{
    FakeHttpServer server({GetParam().answer});
    ASSERT_TRUE(server.isListening());
    QNetworkAccessManager network;
    const CallableFunctions functions(server.url("/api"), network);
    // Empty until the callback runs; after that it holds either the link or the error.
    std::optional<std::variant<QString, CallableError>> outcome;
    QObject context;
    BackendFunctions::loginWithCode(functions, " Ada@Example.com", "012345", &context,
                                    [&](auto result) { outcome = std::move(result); });
    ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));

    const auto& request = server.requests(1).at(0);
    // The function's name is appended to the base URL's own path, so "/api" gives
    // "/api/loginWithCode". The test of sendCodeEmail shows that a base of "/" gives one slash,
    // not two.
    EXPECT_EQ(request.path, "/api/loginWithCode");
    // Exactly as given: no trimming, no case change.
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(),
              (QJsonObject{{"data", QJsonObject{{"email", " Ada@Example.com"}, {"code", "012345"}}}}));
    if (GetParam().link) {
        ASSERT_TRUE(std::holds_alternative<QString>(*outcome));
        EXPECT_EQ(std::get<QString>(*outcome), GetParam().link);
    } else {
        // ASSERT ends the test on the wrong alternative, where std::get below would throw.
        ASSERT_TRUE(std::holds_alternative<CallableError>(*outcome));
        const auto& error = std::get<CallableError>(*outcome);
        EXPECT_EQ(error.domain, GetParam().domain);
        EXPECT_EQ(error.code, GetParam().code);
        EXPECT_EQ(error.message, GetParam().message);
    }
}

// The four 200 answers without a string link share one error with code 0. For the other statuses
// the code is the HTTP status, and the message is the backend's own if the body has one (400),
// else a sentence with the number (500, 302). The lambda at the end turns each row's name into the
// test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Answers, LoginWithCodeTest,
    ::testing::Values(
        LoginCase{"Link", R"(200:{"result":{"link":"https://auth.example/finish?oob=1"}})",
                  "https://auth.example/finish?oob=1", nullptr, 0, nullptr},
        LoginCase{"NoLink", R"(200:{"result":{}})", nullptr, "loginWithCode", 0, "No link in response"},
        LoginCase{"LinkNotAString", R"(200:{"result":{"link":7}})", nullptr, "loginWithCode", 0, "No link in response"},
        LoginCase{"ResultNotAnObject", R"(200:{"result":"x"})", nullptr, "loginWithCode", 0, "No link in response"},
        LoginCase{"NotJson", "200:<html>", nullptr, "loginWithCode", 0, "No link in response"},
        LoginCase{"BackendSaysWhy", R"(400:{"error":{"message":"The code has expired.","status":"INVALID_ARGUMENT"}})",
                  nullptr, "functions", 400, "The code has expired."},
        LoginCase{"BackendSilent", "500:", nullptr, "functions", 500, "The service answered with status 500."},
        // A redirect is not followed, and is no success.
        LoginCase{"Redirect", "302", nullptr, "functions", 302, "The service answered with status 302."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SendCodeEmailTest, SucceedsWhateverTheResultHolds)
{
    for (const char* answer : {"200:{}", R"(200:{"result":null})", R"(200:{"result":{"sent":true}})"}) {
        FakeHttpServer server({answer});
        QNetworkAccessManager network;
        const CallableFunctions functions(server.url("/"), network);
        // Two layers: the outer optional says whether the callback has run, the inner one holds
        // the error, if there is one. A success is therefore a filled outer and an empty inner
        // value.
        std::optional<std::optional<CallableError>> outcome;
        QObject context;
        BackendFunctions::sendCodeEmail(functions, "ada@example.com", &context,
                                        [&](auto error) { outcome = std::move(error); });
        ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); })) << answer;
        EXPECT_FALSE(outcome->has_value()) << answer;
        EXPECT_EQ(server.requests(1).at(0).path, "/sendCodeEmail");
    }
}

TEST(CallableFunctionsTest, NothingListeningIsANetworkError)
{
    QNetworkAccessManager network;
    // Relies on no process listening on loopback port 9. With no connection there is no HTTP
    // status to report, so the domain is "network" and not "functions".
    const CallableFunctions functions(QUrl("http://127.0.0.1:9"), network);
    std::optional<std::optional<CallableError>> outcome;
    QObject context;
    BackendFunctions::sendCodeEmail(functions, "a@b.c", &context, [&](auto error) { outcome = std::move(error); });
    ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->domain, "network");
}

TEST(CallableFunctionsTest, TheTokenTravelsOnlyInTheHeader)
{
    FakeHttpServer server;
    QNetworkAccessManager network;
    const CallableFunctions functions(server.url("/"), network);
    bool done = false;
    QObject context;
    // The outcome is ignored, because this test is about the request; the callback only ends the
    // wait.
    functions.call("submitFeedback", {{"message", "hi"}}, &context, [&](const CallableOutcome&) { done = true; },
                   "secret-token");
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
    const auto& request = server.requests(1).at(0);
    EXPECT_EQ(request.headers.value("authorization").toString(), "Bearer secret-token");
    EXPECT_FALSE(request.body.contains("secret-token"));
    EXPECT_FALSE(request.path.contains("secret-token"));
}

TEST(CallableFunctionsTest, AGoneContextHearsNothing)
{
    FakeHttpServer server;
    QNetworkAccessManager network;
    const CallableFunctions functions(server.url("/"), network);
    bool called = false;
    // Held by pointer so that the test can destroy it while the request is still under way.
    auto context = std::make_unique<QObject>();
    BackendFunctions::sendCodeEmail(functions, "a@b.c", context.get(), [&](auto) { called = true; });
    context.reset();
    ASSERT_EQ(server.requests(1).size(), 1);
    // A callback that must not come gives nothing to wait for, so the loop is turned for a fixed
    // time after the request was seen.
    test::processEventsFor(100);
    EXPECT_FALSE(called);
}

struct BaseCase {
    const char* value;
    const char* expected;  // null: none
};

class ApiBaseUrlTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ApiBaseUrlTest, OnlyAConfiguredSafeEndpoint)
{
    // Declared before the settings and so destroyed after them: QSettings may still write its file
    // when it goes, and needs the folder for that.
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    // The key is written only for a value with at least one character; otherwise the settings stay
    // without it.
    if (*GetParam().value)
        settings.setValue("BuildEnvironment/API_BASE_URL", GetParam().value);
    const auto url = CallableFunctions::baseUrlFromEnvironment(BuildEnvironment(settings));
    // The sign-in service's key is read the same way, and on its own.
    EXPECT_FALSE(CallableFunctions::baseUrlFromEnvironment(BuildEnvironment(settings), "AUTH_BASE_URL"));
    if (GetParam().expected) {
        ASSERT_TRUE(url);
        EXPECT_EQ(url->toString(), GetParam().expected);
    } else {
        EXPECT_FALSE(url);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ApiBaseUrlTest,
                         ::testing::Values(BaseCase{"", nullptr},  // never the built-in default
                                           BaseCase{"https://api.example/v1/", "https://api.example/v1"},
                                           BaseCase{"http://localhost:5001", "http://localhost:5001"},
                                           BaseCase{"http://api.example", nullptr},
                                           BaseCase{"file:///etc/passwd", nullptr}));

} // namespace
} // namespace vorn
