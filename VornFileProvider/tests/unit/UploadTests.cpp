// What an upload tells the product analytics: one event per file before
// its first byte, with the file's size, whatever becomes of the upload;
// nothing for a folder marker. The connectors of the pool send theirs
// where the pool was told to.

#include "VornFileProvider/AccountsSource.h"
#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/S3Connector.h"

#include "TestServers.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <fstream>
#include <mutex>

using namespace vorn::fp;
using vorntest::AwsFakeServer;

namespace {

// The pool needs a source of accounts to be made; this one is empty because the test hands the
// credentials to the pool directly.
class NoAccounts final : public AccountsSource {
public:
    std::vector<AwsAccountRecord> fetchAwsAccounts() override { return {}; }
};

// The events sent, as "<name> <properties>" lines.
class RecordedEvents {
public:
    // The function returned keeps a pointer to this object, so the recorder has to outlive each
    // connector and pool that was given it.
    [[nodiscard]] Analytics sink()
    {
        return [this](const std::string& event, const nlohmann::json& properties) {
            const std::lock_guard lock(m_lock);
            m_events.push_back(event + " " + properties.dump());
        };
    }
    [[nodiscard]] std::vector<std::string> events() const
    {
        // The list is copied under the lock, so a test compares a state that later events cannot
        // change.
        const std::lock_guard lock(m_lock);
        return m_events;
    }

private:
    // Mutable, so that the const events() can take the lock.
    mutable std::mutex m_lock;
    std::vector<std::string> m_events;
};

class Upload : public ::testing::Test {
protected:
    [[nodiscard]] std::string localFile(const std::string& name, size_t bytes) const
    {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file has its full size before the path is handed out.
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    }
    // Each connector made here talks to the fake server and reports to the fixture's one recorder.
    [[nodiscard]] S3Connector connector()
    {
        return S3Connector(AwsFakeServer::account, AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, std::nullopt,
            AWSRegion::usEast1, server.url(), recorded.sink());
    }
    // The fake's runtime switches (aws-fake.js: "denied" and the like).
    void setSwitches(const std::string& json) const { std::ofstream(server.file("control.json")) << json; }

    // The bucket in this setup has to keep the name of the fixture's bucket below, or the uploads
    // would address one the server does not hold.
    AwsFakeServer server{R"({"s3Layout": "keys", "catalogs": {}, "workgroups": [],
        "buckets": [{"name": "b", "region": "us-east-1"}]})"};
    QTemporaryDir folder;
    RecordedEvents recorded;
    Bucket bucket{.accountId = int64_t(AwsFakeServer::account), .name = "b"};
};

TEST_F(Upload, EachFileSendsOneEventWithItsSizeAFolderMarkerNone)
{
    const S3Connector uploader = connector();
    (void)uploader.uploadItem(bucket, "data/table.csv", localFile("table.csv", 1234), nullptr);
    (void)uploader.uploadItem(bucket, "data/empty.csv", localFile("empty.csv", 0), nullptr);
    (void)uploader.uploadItem(bucket, "reports/2024", std::nullopt, nullptr);
    // ElementsAre wants exactly these events in this order. An empty file still sends one, with
    // size 0, while the marker, uploaded without a local path, adds nothing.
    EXPECT_THAT(recorded.events(), ::testing::ElementsAre(R"(FileProvider - Upload S3 Object {"fileSize":1234})",
                                       R"(FileProvider - Upload S3 Object {"fileSize":0})"));
}

TEST_F(Upload, TheEventGoesOutBeforeAnUploadThatIsRefused)
{
    // From here on the fake refuses each PUT to bucket "b", so the switch has to be written before
    // the upload starts.
    setSwitches(R"({"denied": {"b": ["PUT"]}})");
    const S3Connector uploader = connector();
    try {
        (void)uploader.uploadItem(bucket, "refused.csv", localFile("refused.csv", 10), nullptr);
        // FAIL leaves the test, so the events below are compared only once the upload has thrown.
        FAIL() << "the service refused the upload";
    } catch (const ProviderFailure& failure) {
        EXPECT_EQ(failure.error().code, fpcode::cannotSynchronize);
    }
    // The event reports the 10 bytes of the local file although the service took none of them.
    EXPECT_THAT(recorded.events(), ::testing::ElementsAre(R"(FileProvider - Upload S3 Object {"fileSize":10})"));
}

TEST_F(Upload, TheConnectorsOfThePoolSendToThePoolsAnalytics)
{
    NoAccounts accounts;
    // The accounts are declared before the pool, so they are destroyed after it.
    ConnectorPool pool(accounts, server.url(), recorded.sink());
    const std::shared_ptr<S3Connector> made = pool.connector(
        int64_t(AwsFakeServer::account), AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, std::nullopt, AWSRegion::usEast1);
    // ASSERT ends the test on a null connector, which the next line would otherwise dereference.
    ASSERT_TRUE(made);
    (void)made->uploadItem(bucket, "from-the-pool.csv", localFile("from-the-pool.csv", 7), nullptr);
    EXPECT_THAT(recorded.events(), ::testing::ElementsAre(R"(FileProvider - Upload S3 Object {"fileSize":7})"));
}

} // namespace
