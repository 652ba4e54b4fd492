// The Google account without a service: which credential the engine gets,
// the stored projects and bucket selections, disconnecting, and the file
// imports that fail before any request (a missing file, a file that is not
// credentials, a key that cannot sign).

#include "AccountsTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Accounts/GoogleAccount.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using ::testing::HasSubstr;

namespace {

// Each test works on a fresh account from make(), gives it secrets with secret(), and reads back
// what the account offers the engine. The imports and the sign-in answer later through a handler,
// which recorder() turns into an Outcome that the test waits for.
class GoogleAccounts : public AccountsTest {
protected:
    // Each call creates another account, so the cases of a loop do not see one another's secrets.
    GoogleAccount* make()
    {
        const QString id = manager->createAccount(AccountType::google);
        return context->account(id)->googleAccount();
    }
    // Takes the attribute first, while setSecureValue() takes the value first. A failed assertion
    // here ends this helper only; the calling test runs on, marked as failed.
    void secret(GoogleAccount* google, const char* attribute, const QString& value)
    {
        ASSERT_TRUE(google->setSecureValue(value, QLatin1String(attribute)).succeeded());
    }

    // The done flag is apart from success, so that a failure can be told from an answer that has
    // not come yet.
    struct Outcome {
        bool done = false;
        bool success = false;
        QString message;
        QString event;
    };
    // The handler keeps a reference to the outcome, so the outcome has to live until the handler
    // has been called. The tests wait for done before they leave its scope.
    GoogleAccount::SignInHandler recorder(Outcome& outcome)
    {
        return [&outcome](bool success, const QString& message, const QString& event) {
            outcome = {true, success, message, event};
        };
    }

    // An RSA key in PKCS#8 PEM form, made by openssl.
    QString rsaKey(const QString& algorithm = QStringLiteral("RSA"))
    {
        QStringList arguments{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), algorithm};
        // The key size option applies to RSA only; ED25519 is generated without it.
        if (algorithm == u"RSA")
            arguments += {QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:2048")};
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        // Making a 2048-bit key can take a while, hence the long limit.
        EXPECT_TRUE(openssl.waitForFinished(30000));
        // PEM is plain ASCII, so reading it as Latin-1 loses nothing.
        return QString::fromLatin1(openssl.readAllStandardOutput());
    }
};

TEST_F(GoogleAccounts, TheEngineGetsOneCredentialByPrecedence)
{
    // The first two rows store an access token beside credentials from a file and show that the
    // file's credentials win. The last row stores no secret at all.
    const struct {
        std::vector<std::pair<const char*, const char*>> secrets;
        const char* expected; // "default", "service", "token" or nullptr
    } cases[] = {
        {{{"defaultCredentials_", "{\"d\":1}"}, {"accessToken_", "t"}}, "default"},
        {{{"serviceCredentials_", "{\"s\":1}"}, {"accessToken_", "t"}}, "service"},
        {{{"accessToken_", ""}}, "token"}, // presence decides, not emptiness
        {{}, nullptr},
    };
    for (const auto& sample : cases) {
        GoogleAccount* google = make();
        for (const auto& [attribute, value] : sample.secrets)
            secret(google, attribute, QString::fromUtf8(value));
        // Every case gets a project, the one without secrets too, which shows that projects alone
        // make no credentials.
        google->setProjects({{"Sales", "p1", 11}});
        const std::optional<GoogleCredentials> credentials = google->credentials();
        if (!sample.expected) {
            EXPECT_FALSE(credentials);
            // There is nothing to look into when no credentials came back, so the checks below are
            // skipped.
            continue;
        }
        ASSERT_TRUE(credentials);
        // The three checks together prove that exactly one credential is set: for "service" they
        // expect false, true, false. The std::string makes this a comparison of text, not of
        // pointers.
        EXPECT_EQ(credentials->defaultAccountCredentialsJson().has_value(), std::string(sample.expected) == "default");
        EXPECT_EQ(credentials->serviceAccountJson().has_value(), std::string(sample.expected) == "service");
        EXPECT_EQ(credentials->token().has_value(), std::string(sample.expected) == "token");
    }
}

TEST_F(GoogleAccounts, ProjectsAndBucketSelectionsReadWhatDecodes)
{
    GoogleAccount* google = make();
    // The raw list is written directly, because a list set through setProjects() would hold
    // well-formed entries only.
    google->setValue(QStringLiteral("rawProjects"),
        QStringList{QString::fromStdString(GoogleProject{"Sales", "p1", 11}.toJson().dump()), QStringLiteral("{broken"),
            QString::fromStdString(GoogleProject{"Ops", "p2", 12}.toJson().dump())});
    const std::vector<GoogleProject> projects = google->projects();
    // Three entries are stored and two are read. "Ops" moves up to index 1, so the broken entry
    // leaves no gap.
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[1].projectId, "p2");
    google->setBucketByProject({{QStringLiteral("p1"), GoogleCloudStorageBucket{"b1", {"EU", GoogleCloudStorageBucketLocationType::multiRegion}}}});
    // The good entry comes from the setter; the broken one is added to a copy of the raw map,
    // which is then stored back.
    QVariantMap raw = google->textMap(QStringLiteral("rawBucketByProject"));
    raw.insert(QStringLiteral("p2"), QStringLiteral("not json"));
    google->setValue(QStringLiteral("rawBucketByProject"), raw);
    // The entry for "p2" does not decode and is dropped, without taking "p1" along.
    EXPECT_EQ(google->bucketByProject().keys(), QStringList{"p1"});
    // Without a secret credentials() would be empty, and the next line reads through it.
    secret(google, "accessToken_", "t");
    // The engine's map holds the bucket's name alone; the location stays behind in the account.
    EXPECT_EQ(google->credentials()->projectBucketMap(), (GoogleCredentials::ProjectBucketMap{{"p1", "b1"}}));
}

TEST_F(GoogleAccounts, DisconnectingClearsEverySecretTheIdentityAndTheProjects)
{
    GoogleAccount* google = make();
    for (const char* attribute : {"idToken_", "accessToken_", "refreshToken_", "defaultCredentials_", "serviceCredentials_"})
        secret(google, attribute, QStringLiteral("secret"));
    google->setValue(QStringLiteral("email"), QStringLiteral("me@example.com"));
    google->setValue(QStringLiteral("emailVerified"), true);
    google->setValue(QStringLiteral("issued"), qint64(10));
    google->setValue(QStringLiteral("expiration"), qint64(20));
    google->setProjects({{"Sales", "p1", 11}});
    google->setValue(QStringLiteral("rawSearchableProjects"), QStringList{"p1"});
    google->setBucketByProject({{QStringLiteral("p1"), GoogleCloudStorageBucket{"b1", {}}}});
    ASSERT_TRUE(context->save());
    // The keyring must hold something first, or finding it empty after the disconnect would prove
    // nothing.
    const std::string keyring = keychain.load().dictionary.empty() ? "" : "filled";
    ASSERT_EQ(keyring, "filled");

    google->disconnect();
    // The keyring is read only after the background work has ended, so that a late removal is
    // counted.
    waitForBackgroundWork();
    // The whole dictionary can be expected empty because this test put the secrets of one account
    // into it.
    EXPECT_TRUE(keychain.load().dictionary.empty());
    EXPECT_FALSE(google->email());
    EXPECT_FALSE(google->emailVerified());
    // The two times fall back to 0, while the texts above become empty optionals.
    EXPECT_EQ(google->issued(), 0);
    EXPECT_EQ(google->expiration(), 0);
    EXPECT_TRUE(google->projects().empty());
    EXPECT_TRUE(google->searchableProjects().isEmpty());
    EXPECT_TRUE(google->bucketByProject().isEmpty());
    EXPECT_FALSE(google->credentials());
}

TEST_F(GoogleAccounts, FileImportsThatFailBeforeAnyRequest)
{
    // Both files hold valid JSON and fail on a missing field: the first has no refresh token, the
    // second no token_uri.
    const QString notCredentials = writeTestFile(folder, QStringLiteral("user.json"), R"({"client_id": "id", "client_secret": "s"})");
    const QString noTokenUri = writeTestFile(folder, QStringLiteral("sa.json"),
        QByteArray(R"({"client_email": "a@b", "private_key": "x"})"));
    const struct {
        const char* name;
        bool serviceAccount;
        QString path;
        QString message;
        // Tells whether the account's earlier secrets are gone after the failure. A missing file
        // leaves them alone; a file that was read but does not hold credentials costs the account
        // its old ones.
        bool clears;
    } cases[] = {
        {"missing file", false, folder.filePath("none.json"), "File does not exist at path: " + folder.filePath("none.json"), false},
        {"no refresh token", false, notCredentials, "Invalid credentials data.", true},
        {"missing service file", true, folder.filePath("none.json"), "File does not exist at path: " + folder.filePath("none.json"), false},
        {"no token_uri", true, noTokenUri, "Invalid service account credentials.", true},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        GoogleAccount* google = make();
        secret(google, "accessToken_", "kept-unless-cleared");
        Outcome outcome;
        if (sample.serviceAccount)
            google->importServiceCredentialsFile(sample.path, this->context.get(), recorder(outcome));
        else
            google->importDefaultCredentialsFile(sample.path, this->context.get(), recorder(outcome));
        // The answer may come through the event loop, so the test waits even though no request is
        // sent.
        EXPECT_TRUE(processEventsUntil([&] { return outcome.done; }));
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.message, sample.message);
        // Both imports report the same event name, also when they fail.
        EXPECT_EQ(outcome.event, QStringLiteral("GCP Signed In With Google"));
        EXPECT_EQ(google->status(), AccountStatus::disconnected);
        // The token must be present exactly when the case does not clear: "missing file" has
        // clears false, so the token is expected to remain.
        EXPECT_EQ(google->secureValue(QStringLiteral("accessToken_")).has_value(), !sample.clears);
    }
}

TEST_F(GoogleAccounts, AKeyThatCannotSignFailsTheImport)
{
    // One generated key serves the first case and the two direct checks at the end, so they differ
    // in line ends only.
    const QString rsa = rsaKey();
    QString crlf = rsa;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const struct {
        const char* name;
        QString key;
    } cases[] = {{"Windows line ends", crlf}, {"not an RSA key", rsaKey(QStringLiteral("ED25519"))}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        // The file has all the fields that the import asks for, so it passes that check and fails
        // at the signing step.
        Json file = {{"client_email", "tester@example.iam.gserviceaccount.com"}, {"private_key", sample.key.toStdString()},
            {"token_uri", "https://oauth2.example/token"}};
        const QString path = writeTestFile(folder, QStringLiteral("key.json"), QByteArray::fromStdString(file.dump()));
        GoogleAccount* google = make();
        Outcome outcome;
        google->importServiceCredentialsFile(path, context.get(), recorder(outcome));
        EXPECT_TRUE(processEventsUntil([&] { return outcome.done; }));
        EXPECT_EQ(outcome.message, QStringLiteral("Failed to sign the JWT."));
    }
    // The same key with line feeds signs.
    EXPECT_TRUE(signJWT("header.claims", rsa.toStdString()));
    // Calling the signing function directly ties the failure above to the key's line ends and not
    // to the file or the account.
    EXPECT_FALSE(signJWT("header.claims", crlf.toStdString()));
}

TEST_F(GoogleAccounts, SignInWithoutAConfiguredClientSaysSo)
{
    GoogleAccount* google = make();
    Outcome outcome;
    // The test environment has no client configured, so the sign-in must end by itself instead of
    // waiting for a browser.
    google->signInWithGoogle(context.get(), recorder(outcome));
    EXPECT_TRUE(processEventsUntil([&] { return outcome.done; }));
    EXPECT_FALSE(outcome.success);
    // The message names the setting to fill in. The matcher works on standard strings, hence the
    // conversion.
    EXPECT_THAT(outcome.message.toStdString(), HasSubstr("GOOGLE_OAUTH_CLIENT_ID"));
    EXPECT_EQ(google->status(), AccountStatus::disconnected);
}

} // namespace
