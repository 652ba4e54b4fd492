#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace vorn;

namespace {

// Sets (or unsets) one environment variable for the scope of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<QByteArray> value)
        : m_name(name)
        , m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        apply(value);
    }
    ~ScopedEnvironment() { apply(m_previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char* m_name;
    std::optional<QByteArray> m_previous;
};

// The settings are written to an INI file and read back from it, as an
// installation's settings file is read.
class BuildEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_stored.isValid()); }

    test::StoredSettings m_stored;
    std::unique_ptr<QSettings> m_read;
    ScopedEnvironment m_noApi{"API_BASE_URL", std::nullopt};
    ScopedEnvironment m_noIntelligence{"INTELLIGENCE_BASE_URL", std::nullopt};
    ScopedEnvironment m_noModel{"INTELLIGENCE_MODEL_ID", std::nullopt};

    void configure(const QString& key, const QVariant& value)
    {
        m_stored.writer().setValue(QStringLiteral("BuildEnvironment/") + key, value);
    }
    // Reads the settings written so far.
    BuildEnvironment environment()
    {
        m_read = m_stored.read();
        return BuildEnvironment(*m_read);
    }
};

struct UrlCase {
    const char* label;
    std::optional<QVariant> configured; // none: key absent
    QUrl expected;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.label; }

class ApiBaseUrl : public BuildEnvironmentTest, public ::testing::WithParamInterface<UrlCase> {};
class IntelligenceBaseUrl : public BuildEnvironmentTest, public ::testing::WithParamInterface<UrlCase> {};

} // namespace

TEST_P(ApiBaseUrl, TrimsSlashesAndSpacesAndFallsBackToTheDefault)
{
    if (GetParam().configured)
        configure("API_BASE_URL", *GetParam().configured);
    EXPECT_EQ(environment().apiBaseURL(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BuildEnvironment, ApiBaseUrl,
    ::testing::Values(
        UrlCase{"Absent", std::nullopt, BuildEnvironment::defaultApiBaseURL()},
        UrlCase{"TrailingSlashAndSpaces", QStringLiteral("  https://api.example.test/v2/ "),
                QUrl("https://api.example.test/v2")},
        UrlCase{"OnlyASlash", QStringLiteral("/"), BuildEnvironment::defaultApiBaseURL()},
        UrlCase{"NotAString", QStringList{"https://a.example.test", "https://b.example.test"},
                BuildEnvironment::defaultApiBaseURL()},
        // The file keeps text: the number comes back as "42", a relative URL.
        UrlCase{"ANumberReadsBackAsText", 42, QUrl("42")},
        UrlCase{"NotAValidUrl", QStringLiteral("https://exa mple.test"), BuildEnvironment::defaultApiBaseURL()},
        UrlCase{"NewlinesAreNotTrimmed", QStringLiteral("https://api.example.test\n"),
                BuildEnvironment::defaultApiBaseURL()}),
    [](const ::testing::TestParamInfo<UrlCase>& caseInfo) { return std::string(caseInfo.param.label); });

TEST_P(IntelligenceBaseUrl, IsTakenWholeOnlyWhenItCannotHandTheTokenToAStranger)
{
    if (GetParam().configured)
        configure("INTELLIGENCE_BASE_URL", *GetParam().configured);
    EXPECT_EQ(environment().intelligenceBaseURL().value_or(QUrl()), GetParam().expected);
}

// There is no built-in endpoint: an empty QUrl stands for none here.
INSTANTIATE_TEST_SUITE_P(
    BuildEnvironment, IntelligenceBaseUrl,
    ::testing::Values(
        UrlCase{"AbsentIsNone", std::nullopt, QUrl()},
        UrlCase{"OnlyWhiteSpaceIsNone", QStringLiteral(" \n\t "), QUrl()},
        UrlCase{"TrimmedButKeptWhole", QStringLiteral("\n https://ai.example.test/run/ \n"),
                QUrl("https://ai.example.test/run/")},
        UrlCase{"NotAString", QStringList{"https://a.example.test", "https://b.example.test"}, QUrl()},
        UrlCase{"PlainHttpToLoopback", QStringLiteral("http://127.0.0.1:8080/v1/intelligence"),
                QUrl("http://127.0.0.1:8080/v1/intelligence")},
        UrlCase{"PlainHttpToLocalhost", QStringLiteral("http://localhost:9/v1"), QUrl("http://localhost:9/v1")},
        UrlCase{"PlainHttpToIPv6Loopback", QStringLiteral("http://[::1]:9/v1"), QUrl("http://[::1]:9/v1")},
        UrlCase{"PlainHttpElsewhereIsRefused", QStringLiteral("http://ai.example.test/v1"), QUrl()},
        UrlCase{"PlainHttpToALookalikeIsRefused", QStringLiteral("http://127.0.0.1.example.test/v1"), QUrl()},
        UrlCase{"PlainHttpToAnotherAddressIsRefused", QStringLiteral("http://10.0.0.8:8080/v1"), QUrl()},
        UrlCase{"UserInfoIsRefused", QStringLiteral("https://user:secret@ai.example.test/v1"), QUrl()},
        UrlCase{"OtherSchemesAreRefused", QStringLiteral("ftp://ai.example.test/v1"), QUrl()},
        // The file keeps text: the Boolean comes back as "true", no host.
        UrlCase{"ABooleanReadsBackAsText", true, QUrl()}),
    [](const ::testing::TestParamInfo<UrlCase>& caseInfo) { return std::string(caseInfo.param.label); });

TEST_F(BuildEnvironmentTest, InfoStringIsTrimmedAndAbsentWhenEmptyOrNotAString)
{
    EXPECT_EQ(environment().infoPlistString("INTELLIGENCE_MODEL_ID"), std::nullopt);
    configure("INTELLIGENCE_MODEL_ID", QStringLiteral("  model-7b \n"));
    EXPECT_EQ(environment().infoPlistString("INTELLIGENCE_MODEL_ID"), QString("model-7b"));
    configure("INTELLIGENCE_MODEL_ID", QStringLiteral(" \n "));
    EXPECT_EQ(environment().infoPlistString("INTELLIGENCE_MODEL_ID"), std::nullopt);
    configure("INTELLIGENCE_MODEL_ID", QStringList{"model-7b", "model-13b"});
    EXPECT_EQ(environment().infoPlistString("INTELLIGENCE_MODEL_ID"), std::nullopt);
    // The file keeps text: the number comes back as "7".
    configure("INTELLIGENCE_MODEL_ID", 7);
    EXPECT_EQ(environment().infoPlistString("INTELLIGENCE_MODEL_ID"), QString("7"));
}

TEST_F(BuildEnvironmentTest, EnvironmentVariableWinsOverTheSettingUnlessEmpty)
{
    configure("API_BASE_URL", QStringLiteral("https://from-settings.test"));
    {
        ScopedEnvironment variable("API_BASE_URL", QByteArray("https://from-environment.test/"));
        EXPECT_EQ(environment().apiBaseURL(), QUrl("https://from-environment.test"));
    }
    {
        ScopedEnvironment variable("API_BASE_URL", QByteArray());
        EXPECT_EQ(environment().apiBaseURL(), QUrl("https://from-settings.test"));
    }
}

TEST(BuildEnvironmentCloudStorage, AnswersTheDomainFolderOnlyWhileSomethingIsMountedThere)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ScopedEnvironment dataVariable("XDG_DATA_HOME", data.path().toUtf8());
    const QString folder = data.filePath(QStringLiteral("vorn-trevani/S3"));
    EXPECT_EQ(BuildEnvironment::cloudStoragePath(FileProviderDomain::s3()), std::optional<QString>(folder));

    EXPECT_EQ(BuildEnvironment::cloudStorageURL(FileProviderDomain::s3()), std::nullopt) << "nothing there yet";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(BuildEnvironment::cloudStorageURL(FileProviderDomain::s3()), std::nullopt)
        << "an empty folder is not a mounted folder (the old place, which nothing on Linux ever made, is gone)";

    // A file system of its own there (here /proc, reached through a link) is mounted.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), folder));
    EXPECT_EQ(BuildEnvironment::cloudStorageURL(FileProviderDomain::s3()), QUrl::fromLocalFile(folder));

    EXPECT_EQ(BuildEnvironment::cloudStoragePath({QStringLiteral("id"), QStringLiteral("x/y")}), std::nullopt)
        << "a display name is never more than one path component";
    EXPECT_EQ(BuildEnvironment::cloudStoragePath({QStringLiteral("id"), QStringLiteral("..")}), std::nullopt);
}

TEST_F(BuildEnvironmentTest, CloudEndpointsComeFromTheEnvironmentThenSettingsThenThePublicServices)
{
    ScopedEnvironment athena{"AWS_ATHENA_URL", QByteArray(" http://127.0.0.1:9000 ")};
    ScopedEnvironment noS3{"AWS_S3_URL", std::nullopt};
    ScopedEnvironment noBigQuery{"BIGQUERY_URL", std::nullopt};
    ScopedEnvironment noToken{"GOOGLE_OAUTH_TOKEN_URL", std::nullopt};
    configure(QStringLiteral("AWS_ATHENA_URL"), QStringLiteral("http://settings.example"));
    configure(QStringLiteral("BIGQUERY_URL"), QStringLiteral("http://127.0.0.1:9100"));
    const cvorn::CCloudEndpoints endpoints = environment().cloudEndpoints();
    EXPECT_EQ(endpoints.athena, "http://127.0.0.1:9000");
    EXPECT_EQ(endpoints.bigQuery, "http://127.0.0.1:9100");
    EXPECT_EQ(endpoints.s3, "https://s3.{region}.amazonaws.com");
    EXPECT_EQ(endpoints.googleOAuthToken, "https://oauth2.googleapis.com/token");
}
