/*
 * Drives the controller through real HTTP requests against two fake servers, one for the backend
 * and one for the sign-in service, with a keyring held in memory. Since replies and keyring
 * answers arrive through the event loop, the tests start an action, process events until a signal
 * or a stored item shows up, and then check the state. Where nothing should happen, they let
 * events run for a while before looking. The last test covers the session's JSON by itself.
 */
#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/SignIn/AuthController.h"
#include "VornTrevani/SignIn/CallableFunctions.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QJsonDocument>
#include <QMutex>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vorn {
namespace {

using test::FakeHttpServer;
using test::SignalRecorder;

// The keyring in memory; `problem` makes every call fail as a locked keyring would.
class MemoryKeyring : public KeyringBackend {
public:
    KeyringAnswer read(const KeyringItem& item) override
    {
        QMutexLocker lock(&mutex);
        if (!problem.empty())
            return {std::nullopt, problem};
        // Items are keyed as "service/account", the same form that stored() spells out for the
        // controller's item.
        const auto found = items.find(item.service + "/" + item.account);
        // A missing item is no problem: it gives neither a value nor a problem text, which the
        // controller takes as nobody signed in.
        return {found == items.end() ? std::nullopt : std::optional(found->second), {}};
    }
    std::string write(const KeyringItem& item, const std::string&, const std::string& value) override
    {
        QMutexLocker lock(&mutex);
        if (problem.empty())
            items[item.service + "/" + item.account] = value;
        return problem;
    }
    std::string remove(const KeyringItem& item) override
    {
        QMutexLocker lock(&mutex);
        items.erase(item.service + "/" + item.account);
        return problem;
    }
    // Lets a test look at the item under the lock, without going through the controller.
    std::optional<std::string> stored()
    {
        QMutexLocker lock(&mutex);
        const auto found = items.find("com.vorntrevani.signin/session");
        return found == items.end() ? std::nullopt : std::optional(found->second);
    }

    // The controller calls the keyring from its pool thread while the test's own thread looks at
    // the items.
    QMutex mutex;
    std::map<std::string, std::string> items;
    std::string problem;
};

// Serves both as the service's answer and as the expected value, so a field lost on the way shows
// up as a difference.
const SignInSession ada{{"user-1", "ada@example.com", "Ada"}, "id-token-secret", "refresh-token-secret"};

// Builds a canned answer, status then body, with the session inside the "result" envelope that
// CallableFunctions opens.
QString sessionAnswer(const SignInSession& session)
{
    return "200:{\"result\":" + QString::fromUtf8(session.toJson()) + "}";
}

// The order of the members matters: the servers come first because the callables need their URLs,
// and `network` comes before the callables that keep its address.
struct Fixture {
    explicit Fixture(QStringList backendAnswers, QStringList authAnswers = {sessionAnswer(ada)})
        : backendServer(backendAnswers)
        , authServer(authAnswers)
        , backend(backendServer.url("/api"), network)
        , auth(authServer.url("/auth"), network)
        , keyring(std::make_shared<MemoryKeyring>())
    {
    }
    // Each call makes a new controller on the same keyring, which is how a test plays a second run
    // of the application. The controller keeps pointers into the fixture and must go before it.
    std::unique_ptr<AuthController> controller()
    {
        return std::make_unique<AuthController>(AuthController::Services{&backend, &auth, keyring});
    }

    FakeHttpServer backendServer;
    FakeHttpServer authServer;
    QNetworkAccessManager network;
    CallableFunctions backend;
    CallableFunctions auth;
    std::shared_ptr<MemoryKeyring> keyring;
};

// The backend's good answer to a code; tests that need the second request to happen start from it.
constexpr const char* link = R"(200:{"result":{"link":"https://auth.example/l?oob=1"}})";

TEST(AuthControllerTest, ACodeSignsInKeepsTheSessionInTheKeyringAndRoutesTheWindows)
{
    Fixture fixture({link});
    auto controller = fixture.controller();
    SignalRecorder<bool> users(controller.get(), &AuthController::userChanged);
    SignalRecorder<> succeeded(controller.get(), &AuthController::completeLoginSucceeded);
    controller->start();
    // The keyring is empty, so this first userChanged says that nobody is signed in.
    ASSERT_TRUE(test::processEventsUntil([&] { return users.count() == 1; }));
    EXPECT_FALSE(controller->currentUser());
    EXPECT_TRUE(controller->hasStarted());

    controller->setLoginFlowStatus(AuthController::LoginFlowStatus::started);
    controller->completeLogin("ada@example.com", "123456");
    ASSERT_TRUE(test::processEventsUntil([&] { return succeeded.count() == 1; }));
    // No further wait is needed, because userChanged is emitted right after completeLoginSucceeded
    // in the same handler.
    ASSERT_EQ(users.count(), 2);
    EXPECT_TRUE(std::get<0>(users.last()));  // through the sign-in view: the shell shows the welcome window
    EXPECT_EQ(controller->loginFlowStatus(), AuthController::LoginFlowStatus::none);
    EXPECT_EQ(controller->currentUser(), ada.user);
    EXPECT_EQ(controller->idToken(), ada.idToken);

    const auto& exchange = fixture.authServer.requests(1).at(0);
    EXPECT_EQ(exchange.path, "/auth/signInWithEmailLink");
    EXPECT_EQ(QJsonDocument::fromJson(exchange.body).object().value("data").toObject().value("link").toString(),
              "https://auth.example/l?oob=1");
    // The write happens on the pool thread and may end after the success signal, hence the wait.
    ASSERT_TRUE(test::processEventsUntil([&] { return fixture.keyring->stored().has_value(); }));
    EXPECT_EQ(SignInSession::fromJson(QByteArray::fromStdString(*fixture.keyring->stored())), ada);

    // The next run finds the user without a window change, offline.
    auto nextRun = fixture.controller();
    SignalRecorder<bool> found(nextRun.get(), &AuthController::userChanged);
    nextRun->start();
    ASSERT_TRUE(test::processEventsUntil([&] { return found.count() == 1; }));
    // A session read from the keyring is not a sign-in through the view, so the flag is false.
    EXPECT_FALSE(std::get<0>(found.last()));
    EXPECT_EQ(nextRun->currentUser(), ada.user);

    nextRun->signOut();
    // The session in memory is gone as soon as signOut() returns; only the keyring removal needs
    // the wait below.
    EXPECT_FALSE(nextRun->currentUser());
    EXPECT_TRUE(nextRun->idToken().isEmpty());
    ASSERT_TRUE(test::processEventsUntil([&] { return !fixture.keyring->stored().has_value(); }));
}

// One row per way a sign-in can fail: what each server answers, the text the user must see and how
// far the exchange may get.
struct FailureCase {
    const char* name;
    const char* backendAnswer;
    const char* authAnswer;
    const char* error;
    // 0 when the failure comes before a link is known, 1 when the link was sent on to the sign-in
    // service.
    int authRequests;
};

class AuthFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AuthFailureTest, SaysWhyAndSignsNobodyIn)
{
    // In the rows that expect no auth request, the second answer is just a filler.
    Fixture fixture({GetParam().backendAnswer}, {GetParam().authAnswer});
    auto controller = fixture.controller();
    SignalRecorder<QString> failed(controller.get(), &AuthController::completeLoginFailed);
    controller->setLoginFlowStatus(AuthController::LoginFlowStatus::started);
    controller->completeLogin("ada@example.com", "000000");
    ASSERT_TRUE(test::processEventsUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(std::get<0>(failed.last()), GetParam().error);
    EXPECT_FALSE(controller->currentUser());
    // A failure keeps the flow, so a later success still routes the windows.
    EXPECT_EQ(controller->loginFlowStatus(), AuthController::LoginFlowStatus::started);
    // Gives a request that should not be sent the time to show up before the count is taken.
    test::processEventsFor(100);
    EXPECT_EQ(fixture.authServer.requests().size(), GetParam().authRequests);
    // The controller stores a session only after parsing it, so a failed sign-in leaves no item
    // behind.
    EXPECT_FALSE(fixture.keyring->stored());
}

// The first two rows stop at loginWithCode, the last two at signInWithEmailLink. In "NoSession"
// the user object is empty, so fromJson() finds no id and the controller reports its own text. The
// names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, AuthFailureTest,
    ::testing::Values(FailureCase{"NoLink", R"(200:{"result":{}})", "200", "No link in response", 0},
                      FailureCase{"WrongCode", R"(400:{"error":{"message":"The code is wrong."}})", "200",
                                  "The code is wrong.", 0},
                      FailureCase{"LinkRefused", link,
                                  R"(403:{"error":{"message":"The link has expired."}})", "The link has expired.", 1},
                      FailureCase{"NoSession", link, R"(200:{"result":{"user":{}}})",
                                  "The sign-in service answered without a session.", 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AuthControllerTest, TheNewestCodeWins)
{
    // The first check's link is answered first, but a newer code was typed meanwhile.
    Fixture fixture({R"(200:{"result":{"link":"https://auth.example/old"}})",
                     R"(200:{"result":{"link":"https://auth.example/new"}})"});
    auto controller = fixture.controller();
    SignalRecorder<> succeeded(controller.get(), &AuthController::completeLoginSucceeded);
    SignalRecorder<QString> failed(controller.get(), &AuthController::completeLoginFailed);
    controller->completeLogin("ada@example.com", "111111");
    // This makes the attempt number 2, so the answer to attempt 1 is dropped before its link is
    // exchanged.
    controller->completeLogin("ada@example.com", "111112");
    ASSERT_TRUE(test::processEventsUntil([&] { return succeeded.count() == 1; }));
    // Leaves time for a second success or a late failure from the first code to appear.
    test::processEventsFor(200);
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    const auto& exchanges = fixture.authServer.requests();
    // A single exchange, carrying the new link, shows that the old one never reached the sign-in
    // service.
    ASSERT_EQ(exchanges.size(), 1);
    EXPECT_TRUE(exchanges[0].body.contains("https://auth.example/new"));
}

TEST(AuthControllerTest, SignOutDuringACheckSignsNobodyIn)
{
    Fixture fixture({link});
    auto controller = fixture.controller();
    controller->completeLogin("ada@example.com", "123456");
    // The sign-out raises the attempt from 1 to 2 while the code is being checked, so the link
    // that comes back is ignored.
    controller->signOut();
    // The code did reach the backend; what must be missing is the request that would follow it.
    ASSERT_EQ(fixture.backendServer.requests(1).size(), 1);
    test::processEventsFor(300);
    EXPECT_FALSE(controller->currentUser());
    EXPECT_TRUE(fixture.authServer.requests().isEmpty());
}

TEST(AuthControllerTest, WithoutAKeyringTheSignInLastsTheRunAndSaysWhy)
{
    Fixture fixture({link});
    // Set before the controller exists, so the read at start already meets it.
    fixture.keyring->problem = "The keyring is locked.";
    auto controller = fixture.controller();
    SignalRecorder<> succeeded(controller.get(), &AuthController::completeLoginSucceeded);
    SignalRecorder<bool> users(controller.get(), &AuthController::userChanged);
    controller->start();
    // A failed read still ends in userChanged, so the application is not left waiting for the
    // keyring.
    ASSERT_TRUE(test::processEventsUntil([&] { return users.count() == 1; }));
    EXPECT_EQ(controller->keyringProblem(), "The keyring is locked.");
    controller->completeLogin("ada@example.com", "123456");
    ASSERT_TRUE(test::processEventsUntil([&] { return succeeded.count() == 1; }));
    // The session lives in memory whether or not the keyring accepts it.
    EXPECT_EQ(controller->currentUser(), ada.user);
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->keyringProblem().contains("locked"); }));
    EXPECT_TRUE(fixture.keyring->items.empty());
}

TEST(AuthControllerTest, UnconfiguredRefusesEveryCode)
{
    // With no callables the failure is emitted inside completeLogin() itself, so this test
    // processes no events.
    AuthController controller({nullptr, nullptr, nullptr});
    SignalRecorder<QString> failed(&controller, &AuthController::completeLoginFailed);
    controller.completeLogin("ada@example.com", "123456");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(std::get<0>(failed.last()), "Sign-in is not available in this build.");
}

TEST(SignInSessionTest, NeedsAUserIdAndBothTokens)
{
    EXPECT_EQ(SignInSession::fromJson(ada.toJson()), ada);
    // Each step clears one required field. Email and display name are left out because a session
    // may lack them.
    const std::function<void(SignInSession&)> breakings[] = {[](SignInSession& s) { s.user.id.clear(); },
                                                            [](SignInSession& s) { s.idToken.clear(); },
                                                            [](SignInSession& s) { s.refreshToken.clear(); }};
    for (const auto& breaking : breakings) {
        // A fresh copy for each step, so that only one field is empty at a time.
        SignInSession broken = ada;
        breaking(broken);
        EXPECT_FALSE(SignInSession::fromJson(broken.toJson()));
    }
    EXPECT_FALSE(SignInSession::fromJson("not json"));
}

} // namespace
} // namespace vorn
