// The Google account against the fake Google services: signing in in the
// browser (the test plays the browser: it opens the page, which sends it back
// to the loopback address), refusals, cancel and the timeout, the access
// token refreshed before it expires, the default-credentials and
// service-account imports, the profile, the projects and bucket selections,
// and the BigQuery tables cached.

#include "AccountsTestSupport.h"
#include "VornCore/Foundation/Json.h"
#include "RemoteServersEnvironment.h"

#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Accounts/GoogleBrowserSignIn.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorntest::GoogleFakeServer;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The defaults are the ground for the counts and names the tests expect. `update` merges at the
// top level only: `{{"expiresIn", 3}}` adds one key and leaves the rest, while an `extra` with its
// own "projects" would replace the whole project list, not add to it.
nlohmann::ordered_json fakeConfiguration(nlohmann::ordered_json extra = nlohmann::ordered_json::object())
{
    // Order matters here: "sales-out" stands before "sales-tmp", and the key file test expects the
    // first bucket of "sales-1" to be selected. Sizes matter too: two projects in all, and two
    // buckets and two tables in "sales-1". A change here has to be carried into those checks.
    nlohmann::ordered_json config = {
        {"organizations", nlohmann::ordered_json::array()},
        {"projects", {{{"projectId", "sales-1"}, {"name", "Sales"}, {"number", 11}}, {{"projectId", "ops-2"}, {"name", "Ops"}, {"number", 12}}}},
        {"buckets",
            {{"sales-1",
                 {{{"name", "sales-out"}, {"location", "EU"}, {"locationType", "multi-region"}},
                     {{"name", "sales-tmp"}, {"location", "EU"}, {"locationType", "multi-region"}}}},
                {"ops-2", {{{"name", "ops-out"}, {"location", "US"}, {"locationType", "multi-region"}}}}}},
        {"datasets",
            {{"sales-1", {{{"id", "crm"}, {"location", "EU"}, {"tables", {"customers", "deals"}}}}},
                {"ops-2", {{{"id", "logs"}, {"location", "US"}, {"tables", {"events"}}}}}}},
    };
    config.update(extra);
    return config;
}

// Every test calls `startFake()` first and then `make()`, and waits for answers by running the
// event loop, since accounts, browser and test share one process. Changes to `google` or `browser`
// are each followed by an `openContext()`, either the one in `startFake()` or one of the test's
// own.
class GoogleService : public AccountsTest {
protected:
    // The context is closed while the endpoints are replaced and opened again last, so an account
    // made afterwards works against this fake. Test-specific settings such as the refresh margin
    // can be set before the call, because only the addresses and the client id and secret are
    // overwritten.
    void startFake(nlohmann::ordered_json extra = nlohmann::ordered_json::object())
    {
        closeContext();
        fake = std::make_unique<GoogleFakeServer>(fakeConfiguration(std::move(extra)).dump());
        const std::string url = fake->url();
        endpoints.googleOAuthToken = url + "/token";
        endpoints.bigQuery = url;
        endpoints.cloudStorage = url;
        endpoints.resourceManager = url;
        google.authorizeUrl = QUrl(QString::fromStdString(url + "/auth"));
        google.tokenInfoUrl = QUrl(QString::fromStdString(url + "/tokeninfo"));
        google.userInfoUrl = QUrl(QString::fromStdString(url + "/oauth2/v2/userinfo"));
        google.clientId = QLatin1String(GoogleFakeServer::clientId);
        google.clientSecret = QLatin1String(GoogleFakeServer::clientSecret);
        // The browser: follows the page's redirect back to the loopback address.
        browser = [this](const QUrl& page) {
            // Each opened page is recorded, so the size of `opened` tells how many times a sign-in
            // asked the user. The request is only started here: its answer arrives once the event
            // loop runs, which `signIn()` sees to.
            opened.append(page);
            QNetworkReply* reply = browserNetwork.get(QNetworkRequest(page));
            QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
            return true;
        };
        openContext();
    }

    // The pointer is looked up in the current context. Tests that close and reopen the context
    // fetch the account again instead of keeping this pointer.
    GoogleAccount* make()
    {
        const QString id = manager->createAccount(AccountType::google);
        waitForBackgroundWork();
        return context->account(id)->googleAccount();
    }

    struct Outcome {
        // Kept apart from `success`, so that a refusal (done, no success) can be told from a
        // handler that has not run yet.
        bool done = false;
        bool success = false;
        QString message;
    };
    // The handler writes through a reference, so the `Outcome` has to live until the handler has
    // run. Its third argument is ignored.
    GoogleAccount::SignInHandler recorder(Outcome& outcome)
    {
        return [&outcome](bool success, const QString& message, const QString&) { outcome = {true, success, message}; };
    }
    // Waits up to 30 seconds. If the handler has not run by then, the expectation fails and the
    // returned outcome has `done` and `success` false and an empty message.
    Outcome signIn(GoogleAccount* account)
    {
        Outcome outcome;
        account->signInWithGoogle(context.get(), recorder(outcome));
        EXPECT_TRUE(processEventsUntil([&] { return outcome.done; }, 30000));
        return outcome;
    }
    // Counts over the whole log of the current fake, so a test that wants the requests of one step
    // takes a count before it and compares.
    int tokenRequests() const { return int(QString::fromStdString(fake->requestsLog()).count(QStringLiteral("POST /token"))); }

    std::unique_ptr<GoogleFakeServer> fake;
    QNetworkAccessManager browserNetwork;
    QList<QUrl> opened;
};

TEST_F(GoogleService, SigningInInTheBrowserKeepsTheSessionFresh)
{
    // A token living 3 seconds with a margin of 2 is due for refresh after about 1 second, which
    // lets the timer's refresh be seen within the 10 second waits below.
    google.refreshMarginSeconds = 2;
    startFake({{"expiresIn", 3}});
    GoogleAccount* account = make();
    const Outcome outcome = signIn(account);
    ASSERT_TRUE(outcome.success) << outcome.message.toStdString();
    EXPECT_EQ(account->status(), AccountStatus::connected);
    // An assertion and not an expectation, because `opened.front()` on an empty list is undefined.
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery page(opened.front());
    // With S256 the page's address carries only a hash of the verifier; the verifier itself is not
    // shown there.
    EXPECT_EQ(page.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_TRUE(page.queryItemValue(QStringLiteral("redirect_uri")).startsWith(QStringLiteral("http://127.0.0.1:")));
    const std::optional<QString> token = account->secureValue(QStringLiteral("accessToken_"));
    ASSERT_TRUE(token);
    EXPECT_TRUE(account->secureValue(QStringLiteral("refreshToken_")));
    EXPECT_TRUE(account->secureValue(QStringLiteral("idToken_")));
    // Expiry is reckoned from the test's own clock `now`, not from the system's, which is why
    // moving `now` further down is enough to make the token old.
    EXPECT_EQ(account->expiration(), now.toSecsSinceEpoch() + 3);
    EXPECT_EQ(account->credentials()->token(), std::optional<std::string>(token->toStdString()));

    // Due within the margin: the refresh token gets a new access token.
    account->fetchProfile();
    EXPECT_TRUE(processEventsUntil([&] { return account->email().has_value(); }, 10000));
    EXPECT_EQ(account->email(), std::optional<QString>("tester@example.com"));
    EXPECT_TRUE(account->emailVerified());
    EXPECT_EQ(account->name(), std::optional<QString>("Test Er"));
    // The next launch, after the token expired: connecting refreshes it first.
    closeContext();
    // The clock moves while no context is open. Sixty seconds are far beyond the 3 second
    // lifetime, so the reopened account starts with an expired access token and has to rely on its
    // stored refresh token.
    now = now.addSecs(60);
    openContext();
    manager->reloadAccounts();
    GoogleAccount* reopened = manager->accounts().front()->googleAccount();
    // Taken before connecting, so that `before + 2` below means one request made by `connect()`
    // and one more made by the timer.
    const int before = tokenRequests();
    std::optional<bool> connected;
    reopened->connect([&](bool success) { connected = success; });
    EXPECT_TRUE(processEventsUntil([&] { return connected.has_value(); }, 10000));
    EXPECT_TRUE(*connected);
    // The timer refreshes again before the new token expires.
    EXPECT_TRUE(processEventsUntil([&] { return tokenRequests() >= before + 2; }, 10000));
    EXPECT_NE(reopened->secureValue(QStringLiteral("accessToken_")), token);
    EXPECT_EQ(reopened->status(), AccountStatus::connected);
    // No token travelled in a URL.
    EXPECT_THAT(fake->requestsLog(), Not(HasSubstr(token->toStdString())));
}

TEST_F(GoogleService, AForgedAnswerIsIgnoredAndCancellingKeepsTheStoredCredentials)
{
    startFake();
    GoogleAccount* account = make();
    // Stored before the context is reopened, so the check at the end also shows that the token
    // survived the reopening.
    ASSERT_TRUE(account->setSecureValue(QStringLiteral("kept-token"), QStringLiteral("accessToken_")).succeeded());
    // A browser that never comes back; another process knocks with a wrong state.
    browser = [this](const QUrl& page) {
        // The page is recorded but never requested, so no redirect arrives and the sign-in stays
        // pending until it is cancelled or times out.
        opened.append(page);
        return true;
    };
    closeContext();
    openContext();
    manager->reloadAccounts();
    account = manager->accounts().front()->googleAccount();
    Outcome outcome;
    account->signInWithGoogle(context.get(), recorder(outcome));
    ASSERT_EQ(opened.size(), 1);
    const QUrl redirect(QUrlQuery(opened.front()).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QTcpSocket forged;
    forged.connectToHost(QStringLiteral("127.0.0.1"), quint16(redirect.port()));
    ASSERT_TRUE(forged.waitForConnected(5000));
    forged.write("GET /?code=stolen&state=wrong HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(processEventsUntil([&] { return forged.bytesAvailable() > 0; }, 5000));
    EXPECT_TRUE(forged.readAll().startsWith("HTTP/1.1 404"));
    // The wrong state got a 404 and did not end the sign-in: the handler has not run, so the
    // genuine answer could still come.
    EXPECT_FALSE(outcome.done);
    account->cancelSignIn();
    EXPECT_TRUE(processEventsUntil([&] { return outcome.done; }));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.message, QStringLiteral("The sign-in was cancelled."));
    EXPECT_EQ(account->secureValue(QStringLiteral("accessToken_")), std::optional<QString>("kept-token"));

    // Waiting too long ends the same way.
    closeContext();
    // The silent browser is still in place, so only this limit can end the sign-in, well inside
    // the 30 seconds `signIn()` waits.
    google.signInTimeoutMs = 200;
    openContext();
    manager->reloadAccounts();
    const Outcome late = signIn(manager->accounts().front()->googleAccount());
    EXPECT_THAT(late.message.toStdString(), HasSubstr("took too long"));
}

TEST_F(GoogleService, ATokenGoogleRefusesDisconnectsTheAccount)
{
    startFake();
    GoogleAccount* account = make();
    ASSERT_TRUE(account->setSecureValue(QStringLiteral("ya29.revoked"), QStringLiteral("accessToken_")).succeeded());
    std::optional<std::pair<bool, QString>> outcome;
    account->validateAccessToken(QStringLiteral("ya29.revoked"),
        [&](bool success, const QString& message) { outcome = {success, message}; });
    EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, 10000));
    EXPECT_FALSE(outcome->first);
    EXPECT_EQ(outcome->second, QStringLiteral("Cannot parse HTTP Response. Check connection"));
    EXPECT_EQ(account->status(), AccountStatus::disconnected);
    // A refused token is also removed from the secure store, so a later connect cannot pick it up
    // again.
    EXPECT_FALSE(account->secureValue(QStringLiteral("accessToken_")));
    // The user's own token is valid: connecting checks it and lists the projects.
    ASSERT_TRUE(account->setSecureValue(QLatin1String(GoogleFakeServer::userToken), QStringLiteral("accessToken_")).succeeded());
    std::optional<bool> connected;
    account->connect([&](bool success) { connected = success; });
    // Both conditions are awaited because the project list may arrive after the connect handler
    // has run. The 2 is the number of projects in `fakeConfiguration()`.
    EXPECT_TRUE(processEventsUntil([&] { return connected.has_value() && account->projects().size() == 2; }, 10000));
    EXPECT_TRUE(connected.value_or(false));
}

TEST_F(GoogleService, ARefusedSignInClearsTheAccount)
{
    startFake({{"refuseSignIn", true}});
    GoogleAccount* account = make();
    // An older token is stored first to show the difference from cancelling: a refusal removes
    // what was stored, a cancelled sign-in keeps it.
    ASSERT_TRUE(account->setSecureValue(QStringLiteral("old-token"), QStringLiteral("accessToken_")).succeeded());
    const Outcome outcome = signIn(account);
    EXPECT_FALSE(outcome.success);
    EXPECT_THAT(outcome.message.toStdString(), HasSubstr("access_denied"));
    EXPECT_FALSE(account->secureValue(QStringLiteral("accessToken_")));
    EXPECT_EQ(account->status(), AccountStatus::disconnected);
}

TEST_F(GoogleService, AScopeLeftOutIsAskedForOnceMore)
{
    startFake({{"grantScopes", {"openid", "https://www.googleapis.com/auth/bigquery"}}});
    GoogleAccount* account = make();
    const Outcome outcome = signIn(account);
    EXPECT_TRUE(outcome.success) << outcome.message.toStdString();
    // One page for the first round and one for the repeat. There is no third, and the sign-in
    // still counts as a success.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(GoogleService, KeyFilesAreImportedAndTheirCredentialsReachTheEngine)
{
    startFake();
    GoogleAccount* account = make();
    // A service account key, whose token_uri points elsewhere: the assertion
    // goes to the configured token endpoint only.
    const QString keyFile = writeTestFile(folder, QStringLiteral("service.json"), QByteArray::fromStdString(fake->serviceAccountJson()));
    Outcome outcome;
    account->importServiceCredentialsFile(keyFile, context.get(), recorder(outcome));
    EXPECT_TRUE(processEventsUntil([&] { return outcome.done; }, 30000));
    EXPECT_TRUE(outcome.success) << outcome.message.toStdString();
    EXPECT_EQ(account->status(), AccountStatus::connected);
    ASSERT_TRUE(account->credentials());
    EXPECT_TRUE(account->credentials()->serviceAccountJson());
    account->fetchProfile();
    // Checked without waiting: for a service account the name and email are there as soon as
    // `fetchProfile()` returns, unlike the user profile at the end of this test, which has to be
    // awaited.
    EXPECT_EQ(account->name(), std::optional<QString>("Service Account"));
    EXPECT_EQ(account->email(), std::optional<QString>("tester@vorn-fake.iam.gserviceaccount.com"));

    // Projects: stored, a searchable one that no longer exists dropped, and
    // the first bucket of each searchable project selected.
    account->setValue(QStringLiteral("rawSearchableProjects"), QStringList{"sales-1", "gone-9"});
    std::optional<size_t> listed;
    account->listProjects([&](const std::vector<GoogleProject>& projects) { listed = projects.size(); });
    EXPECT_TRUE(processEventsUntil([&] { return listed.has_value(); }, 30000));
    EXPECT_EQ(*listed, 2u);
    // The entry is awaited as well as the flag, since the flag alone could read false before the
    // bucket update has begun.
    EXPECT_TRUE(processEventsUntil([&] { return !account->isUpdatingBuckets() && account->bucketByProject().contains("sales-1"); }, 30000));
    EXPECT_EQ(account->searchableProjects(), QStringList{"sales-1"});
    EXPECT_EQ(account->bucketByProject().value(QStringLiteral("sales-1")).name, "sales-out");
    EXPECT_EQ(account->bucketsByProject().value(QStringLiteral("sales-1")).size(), 2u);

    // The projects' save started a listing: the BigQuery tables of the searchable project.
    waitForBackgroundWork();
    QStringList ids = cachedTableIds(account->externalAccountId());
    ids.sort();
    // Each id joins project, dataset, table and location: "sales-1", "crm", "customers" and "EU"
    // give the first one. The "events" table of "ops-2" is absent because that project is not
    // searchable. The list is sorted above, so the order of caching does not matter.
    EXPECT_EQ(ids, (QStringList{"sales-1-crm-customers-EU", "sales-1-crm-deals-EU"}));
    EXPECT_THAT(fake->requestsLog(), Not(HasSubstr("elsewhere")));

    // The next launch: the service account connects again and shows as
    // connected (its status follows the outcome).
    const QString serviceId = account->externalAccountId();
    relaunch();
    manager->reloadAccounts();
    GoogleAccount* again = context->account(serviceId)->googleAccount();
    EXPECT_EQ(again->status(), AccountStatus::disconnected);
    std::optional<bool> reconnected;
    again->connect([&](bool success) { reconnected = success; });
    EXPECT_TRUE(processEventsUntil([&] { return reconnected.has_value(); }, 30000));
    EXPECT_TRUE(reconnected.value_or(false));
    EXPECT_EQ(again->status(), AccountStatus::connected);
    waitForBackgroundWork();

    // A user's default credentials, imported into another account.
    GoogleAccount* user = make();
    // The client id, secret and refresh token are the fake's own constants, so the fake can
    // recognise them when the import asks it for an access token.
    const nlohmann::json authorizedUser = {{"type", "authorized_user"}, {"client_id", GoogleFakeServer::clientId},
        {"client_secret", GoogleFakeServer::clientSecret}, {"refresh_token", GoogleFakeServer::refreshToken}};
    const QString userFile = writeTestFile(folder, QStringLiteral("adc.json"), QByteArray::fromStdString(authorizedUser.dump()));
    Outcome imported;
    user->importDefaultCredentialsFile(userFile, context.get(), recorder(imported));
    EXPECT_TRUE(processEventsUntil([&] { return imported.done; }, 30000));
    EXPECT_TRUE(imported.success) << imported.message.toStdString();
    EXPECT_TRUE(user->credentials()->defaultAccountCredentialsJson());
    user->fetchProfile();
    EXPECT_TRUE(processEventsUntil([&] { return user->name().has_value(); }, 10000));
    EXPECT_EQ(user->name(), std::optional<QString>("Credentials file profile"));
}

} // namespace
