// The model's download against a fake server: only the configured checksum
// installs, a part resumes by range (and starts over when the server's file
// changed), statuses and lengths that do not add up fail, and the
// coordinator's states and activity task follow, Cancel included.

#include "FakeHttpServer.h"

#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace vorn;

namespace {

std::string modelBytes(size_t size, char seed = 'a')
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + (i * 7 + i / 13) % 23);
    return bytes;
}

QString sha256Of(const std::string& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex());
}

// What coreutils' sha256sum prints for `bytes`: the digest a download of
// them must come to, however it was split.
QString sha256sumOf(const std::string& bytes)
{
    QProcess process;
    process.start(QStringLiteral("sha256sum"), {QStringLiteral("-")});
    process.write(bytes.data(), qint64(bytes.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromLatin1(process.readAllStandardOutput().left(64));
}

// Serves `file` at /model.gguf with ranges and an ETag; the test may change both.
struct ModelServer {
    std::string file = modelBytes(300000);
    std::string etag = "\"v1\"";
    bool announceLength = true;
    bool ignoreRanges = false;
    std::optional<int> status;
    // Cut the body after this many bytes (the connection drops).
    std::optional<size_t> cutAfter;
    // Answer a fresh request with this 206 range start.
    std::optional<size_t> strayRangeStart;
    // Pause between pieces of the body (a download that is still running when the test acts).
    bool slow = false;
    // Send a request for this path on to "Location" with a 302.
    std::optional<std::pair<std::string, std::string>> redirect;

    test::FakeHttpReply answer(const test::FakeHttpRequest& request) const
    {
        test::FakeHttpReply reply;
        if (status) {
            reply.status = *status;
            return reply;
        }
        if (redirect && request.target == redirect->first) {
            reply.status = 302;
            reply.headers.emplace_back("Location", redirect->second);
            return reply;
        }
        size_t start = 0;
        const std::string range = request.header("range");
        const std::string ifRange = request.header("if-range");
        if (!range.empty() && !ignoreRanges && (ifRange.empty() || ifRange == etag))
            start = std::stoul(range.substr(6));
        if (range.empty() && strayRangeStart)
            start = *strayRangeStart;
        reply.status = start > 0 ? 206 : 200;
        reply.headers.emplace_back("ETag", etag);
        if (start > 0)
            reply.headers.emplace_back("Content-Range",
                "bytes " + std::to_string(start) + "-" + std::to_string(file.size() - 1) + "/" + std::to_string(file.size()));
        const std::string body = file.substr(start);
        if (announceLength || cutAfter)
            reply.headers.emplace_back("Content-Length", std::to_string(body.size()));
        const std::optional<size_t> cut = cutAfter;
        reply.stream = [body, cut, pause = slow](const std::function<bool(const std::string&)>& send) {
            const size_t end = cut ? std::min(*cut, body.size()) : body.size();
            for (size_t at = 0; at < end; at += 65536) {
                if (!send(body.substr(at, std::min<size_t>(65536, end - at))))
                    return;
                if (pause)
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        };
        return reply;
    }
};

class ModelDownloadTest : public ::testing::Test {
protected:
    ModelDownloadTest()
        : m_store(m_folder.filePath(QStringLiteral("Models")))
        , m_server([this](const test::FakeHttpRequest& request) {
            std::lock_guard lock(m_mutex);
            return m_model.answer(request);
        })
    {
    }

    ModelDescriptor descriptor()
    {
        std::lock_guard lock(m_mutex);
        return {QStringLiteral("tiny"), QStringLiteral("tiny.gguf"), QUrl(QString::fromStdString(m_server.url("/model.gguf"))),
            sha256Of(m_model.file)};
    }
    ModelDownloadOutcome run(const ModelDescriptor& model, std::shared_ptr<std::atomic<bool>> stop = nullptr)
    {
        if (!stop)
            stop = std::make_shared<std::atomic<bool>>(false);
        return runModelDownload(model, m_store, stop, [](qint64, qint64) {});
    }
    std::string installedBytes(const ModelDescriptor& model)
    {
        QFile file(m_store.modelFilePath(model));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_folder;
    ModelStore m_store;
    std::mutex m_mutex;
    ModelServer m_model;
    test::FakeHttpServer m_server;
};

} // namespace

// The model and its record are put in place by renames, which would make a
// FIFO or a device standing at either a regular file: refused, and nothing
// of the two (nor the verified file) is touched.
TEST(ModelStore, AnInstallOntoAFifoIsRefusedAndTouchesNothing)
{
    const QTemporaryDir folder;
    ModelStore store(folder.filePath(QStringLiteral("Models")));
    ASSERT_TRUE(store.ensureDirectories(nullptr));
    const ModelDescriptor model{QStringLiteral("tiny"), QStringLiteral("tiny.gguf"), QUrl(), QString(64, u'a')};
    for (const QString& blocked : {store.modelFilePath(model), store.modelFilePath(model) + QStringLiteral(".sha256")}) {
        const QString verified = folder.filePath(QStringLiteral("verified.part"));
        QFile part(verified);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("weights");
        part.close();
        ASSERT_EQ(::mkfifo(QFile::encodeName(blocked).constData(), 0600), 0);
        QString error;
        EXPECT_FALSE(store.install(model, verified, &error)) << blocked.toStdString();
        EXPECT_EQ(error, QStringLiteral("The model could not be installed at %1: it is not a regular file.").arg(blocked));
        struct ::stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(blocked).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << blocked.toStdString();
        EXPECT_TRUE(QFile::exists(verified));
        EXPECT_FALSE(store.isInstalled(model));
        ASSERT_TRUE(QFile::remove(blocked));
        QFile::remove(verified);
    }
}

TEST_F(ModelDownloadTest, AFileWithTheConfiguredChecksumIsInstalled)
{
    const ModelDescriptor model = descriptor();
    EXPECT_FALSE(m_store.isInstalled(model));
    const ModelDownloadOutcome outcome = run(model);
    ASSERT_EQ(outcome.kind, ModelDownloadOutcome::Kind::installed) << outcome.failure.description().toStdString();
    EXPECT_TRUE(m_store.isInstalled(model));
    EXPECT_EQ(installedBytes(model), m_model.file);
    EXPECT_FALSE(QFile::exists(m_store.partFilePath(model)));
    EXPECT_FALSE(QFile::exists(m_store.resumeFilePath(model)));
}

TEST_F(ModelDownloadTest, WithoutALengthTheChecksumStillDecides)
{
    m_model.announceLength = false;
    EXPECT_EQ(run(descriptor()).kind, ModelDownloadOutcome::Kind::installed);
    ModelDescriptor wrong = descriptor();
    wrong.fileName = QStringLiteral("wrong.gguf");
    wrong.sha256 = sha256Of("another file");
    const test::CapturedMessages logged;
    const ModelDownloadOutcome outcome = run(wrong);
    EXPECT_EQ(outcome.failure.kind, ModelDownloadFailure::Kind::checksumMismatch);
    EXPECT_FALSE(m_store.isInstalled(wrong));
    EXPECT_FALSE(QFile::exists(m_store.modelFilePath(wrong)));
    EXPECT_FALSE(QFile::exists(m_store.partFilePath(wrong)));
}

TEST_F(ModelDownloadTest, AnErrorStatusInstallsNothing)
{
    m_model.status = 404;
    const test::CapturedMessages logged("com.vorntrevani.ModelDownload");
    const ModelDownloadOutcome outcome = run(descriptor());
    EXPECT_EQ(outcome.failure.kind, ModelDownloadFailure::Kind::httpError);
    EXPECT_EQ(outcome.failure.status, 404);
    EXPECT_FALSE(m_store.isInstalled(descriptor()));
    // The download's own category, the status in its sentence.
    EXPECT_TRUE(logged.messages().contains(QStringLiteral("Model download HTTP 404; discarding response body.")))
        << logged.messages().join(u'|').toStdString();
}

TEST_F(ModelDownloadTest, ARedirectIsFollowedToTheFileAndAnEndlessOneFails)
{
    m_model.redirect = std::pair(std::string("/model.gguf"), std::string("/mirror/model.gguf"));
    const ModelDownloadOutcome moved = run(descriptor());
    ASSERT_EQ(moved.kind, ModelDownloadOutcome::Kind::installed) << moved.failure.description().toStdString();
    EXPECT_EQ(installedBytes(descriptor()), m_model.file);

    ModelDescriptor looping = descriptor();
    looping.fileName = QStringLiteral("looping.gguf");
    m_model.redirect = std::pair(std::string("/model.gguf"), std::string("/model.gguf"));
    const test::CapturedMessages logged("com.vorntrevani.ModelDownload");
    const ModelDownloadOutcome endless = run(looping);
    EXPECT_EQ(endless.failure.kind, ModelDownloadFailure::Kind::httpError);
    EXPECT_EQ(endless.failure.status, 302);
    EXPECT_FALSE(m_store.isInstalled(looping));
}

TEST_F(ModelDownloadTest, AStoppedDownloadResumesByRangeWhereItsPartEnds)
{
    const ModelDescriptor model = descriptor();
    m_model.cutAfter = 100000;
    const ModelDownloadOutcome broken = run(model);
    EXPECT_EQ(broken.kind, ModelDownloadOutcome::Kind::failed);
    EXPECT_EQ(broken.failure.kind, ModelDownloadFailure::Kind::transportFailed);
    const qint64 kept = QFileInfo(m_store.partFilePath(model)).size();
    EXPECT_GT(kept, 0);

    m_model.cutAfter.reset();
    const ModelDownloadOutcome resumed = run(model);
    ASSERT_EQ(resumed.kind, ModelDownloadOutcome::Kind::installed) << resumed.failure.description().toStdString();
    EXPECT_EQ(installedBytes(model), m_model.file);
    const test::FakeHttpRequest last = m_server.requests().back();
    EXPECT_EQ(last.header("range"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(last.header("if-range"), "\"v1\"");
}

// A download whole, or broken after `cutAfter` bytes and resumed: either
// way its digest is sha256sum's of the file (it installs only then). The
// file spans several of the download's pieces, the cuts fall inside them.
struct DigestCase {
    size_t size;
    std::optional<size_t> cutAfter;
};

class ModelDownloadDigestTest : public ModelDownloadTest, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(ModelDownloadDigestTest, IsSha256sumsOfTheFile)
{
    m_model.file = modelBytes(GetParam().size, 'c');
    ModelDescriptor model = descriptor();
    model.sha256 = sha256sumOf(m_model.file);
    ASSERT_EQ(model.sha256.size(), 64);
    if (GetParam().cutAfter) {
        m_model.cutAfter = GetParam().cutAfter;
        EXPECT_EQ(run(model).kind, ModelDownloadOutcome::Kind::failed);
        EXPECT_EQ(QFileInfo(m_store.partFilePath(model)).size(), qint64(*GetParam().cutAfter));
        m_model.cutAfter.reset();
    }
    const ModelDownloadOutcome outcome = run(model);
    ASSERT_EQ(outcome.kind, ModelDownloadOutcome::Kind::installed) << outcome.failure.description().toStdString();
    EXPECT_EQ(sha256sumOf(installedBytes(model)), model.sha256);
}

INSTANTIATE_TEST_SUITE_P(WholeAndResumed, ModelDownloadDigestTest,
    ::testing::Values(DigestCase{(5u << 20) + 321, std::nullopt}, DigestCase{(5u << 20) + 321, 100000},
        DigestCase{(5u << 20) + 321, (3u << 20) + 65536}),
    [](const ::testing::TestParamInfo<DigestCase>& param) {
        return param.param.cutAfter ? "ResumedAfter" + std::to_string(*param.param.cutAfter) : std::string("Whole");
    });

TEST_F(ModelDownloadTest, ASlowDownloadWritesWhatCameBeforeItStops)
{
    // Pieces of 64 KiB every 200 ms: far from the mebibyte a read gathers,
    // yet the part grows while the download runs, and stopping keeps it.
    m_model.slow = true;
    const ModelDescriptor model = descriptor();
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    std::optional<ModelDownloadOutcome> outcome;
    std::thread download([&] { outcome = run(model, stop); });
    const QString part = m_store.partFilePath(model);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (QFileInfo(part).size() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop->store(true);
    download.join();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, ModelDownloadOutcome::Kind::stopped);
    QFile file(part);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string kept = file.readAll().toStdString();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), m_model.file.size());
    EXPECT_EQ(kept, m_model.file.substr(0, kept.size()));
}

TEST_F(ModelDownloadTest, APartCorruptedOnDiskIsHashedAndRefusedOnResume)
{
    const ModelDescriptor model = descriptor();
    m_model.cutAfter = 100000;
    (void)run(model);
    m_model.cutAfter.reset();
    {
        QFile part(m_store.partFilePath(model));
        ASSERT_TRUE(part.open(QIODevice::ReadWrite));
        part.seek(500);
        const char flipped = char(m_model.file[500] ^ 0x01);
        part.write(&flipped, 1);
    }
    const test::CapturedMessages logged;
    const ModelDownloadOutcome outcome = run(model);
    EXPECT_EQ(outcome.failure.kind, ModelDownloadFailure::Kind::checksumMismatch);
    EXPECT_FALSE(m_store.isInstalled(model));
    EXPECT_FALSE(QFile::exists(m_store.partFilePath(model)));
    // The resume asked only for the rest: the bad byte came from the disk.
    EXPECT_EQ(m_server.requests().back().header("range"), "bytes=100000-");
}

TEST_F(ModelDownloadTest, AFileChangedOnTheServerStartsOverAndOnlyTheRightOneInstalls)
{
    const ModelDescriptor first = descriptor();
    m_model.cutAfter = 100000;
    (void)run(first);
    // The server now has another file under another ETag: the part of the old one is no use.
    m_model.cutAfter.reset();
    m_model.file = modelBytes(250000, 'b');
    m_model.etag = "\"v2\"";
    const test::CapturedMessages logged;
    const ModelDownloadOutcome stale = run(first);
    EXPECT_EQ(stale.failure.kind, ModelDownloadFailure::Kind::checksumMismatch);
    // Configured for the new file, it installs that file whole.
    const ModelDescriptor second = descriptor();
    const ModelDownloadOutcome fresh = run(second);
    ASSERT_EQ(fresh.kind, ModelDownloadOutcome::Kind::installed);
    EXPECT_EQ(installedBytes(second), m_model.file);
}

TEST_F(ModelDownloadTest, ARangeThatDoesNotFitIsNeverAppended)
{
    // A 206 to a fresh request, starting in the middle.
    m_model.strayRangeStart = 5000;
    const ModelDownloadOutcome outcome = run(descriptor());
    EXPECT_EQ(outcome.kind, ModelDownloadOutcome::Kind::failed);
    EXPECT_FALSE(m_store.isInstalled(descriptor()));

    // A server that ignores ranges sends the whole file again: it replaces the part.
    m_model.strayRangeStart.reset();
    m_model.cutAfter = 120000;
    (void)run(descriptor());
    m_model.cutAfter.reset();
    m_model.ignoreRanges = true;
    ASSERT_EQ(run(descriptor()).kind, ModelDownloadOutcome::Kind::installed);
    EXPECT_EQ(installedBytes(descriptor()), m_model.file);
}

TEST_F(ModelDownloadTest, TheCoordinatorResumesAtStartAndCancelForgetsThePart)
{
    const ModelDescriptor model = descriptor();
    m_model.cutAfter = 100000;
    (void)run(model);
    m_model.cutAfter.reset();

    // The next launch finds the interrupted download and resumes it.
    ModelProvisioningCoordinator coordinator(model, m_store);
    EXPECT_EQ(coordinator.state().kind, ModelInstallState::Kind::notInstalled);
    test::SignalRecorder<ActivityTaskPtr> tasks(&coordinator, &ModelProvisioningCoordinator::downloadTaskStarted);
    test::SignalRecorder<ActivityTaskPtr> ended(&coordinator, &ModelProvisioningCoordinator::downloadTaskEnded);
    coordinator.start();
    EXPECT_EQ(coordinator.state().kind, ModelInstallState::Kind::downloading);
    ASSERT_EQ(tasks.count(), 1);
    const ActivityTaskPtr task = coordinator.downloadTask();
    ASSERT_TRUE(test::processEventsUntil([&] { return coordinator.state().kind == ModelInstallState::Kind::installed; }));
    EXPECT_EQ(task->status(), ActivityTask::Status::completed);
    EXPECT_TRUE(m_store.isInstalled(model));
    ASSERT_EQ(ended.count(), 1) << "the centres let the installed download go";
    EXPECT_EQ(std::get<0>(ended.last()), task);
    EXPECT_FALSE(coordinator.downloadTask());

    // A model that fails to load is forgotten and offered again.
    coordinator.modelFailedToLoad();
    EXPECT_EQ(coordinator.state().kind, ModelInstallState::Kind::notInstalled);
    EXPECT_FALSE(QFile::exists(m_store.modelFilePath(model)));

    // Cancel from the activity centre stops the download and forgets its part.
    m_model.cutAfter.reset();
    {
        std::lock_guard lock(m_mutex);
        m_model.file = modelBytes(300000);
        m_model.slow = true;
    }
    coordinator.download();
    ASSERT_TRUE(coordinator.downloadTask());
    coordinator.downloadTask()->progress()->cancel();
    ASSERT_TRUE(test::processEventsUntil([&] { return coordinator.state().kind == ModelInstallState::Kind::notInstalled; }));
    test::processEventsFor(50);
    EXPECT_FALSE(QFile::exists(m_store.partFilePath(model)));
    EXPECT_FALSE(m_store.isInstalled(model));
    EXPECT_EQ(ended.count(), 2) << "a cancelled download ends its task too";
}

// A file whose checksum is not the configured one is refused: the task ends
// failed, the centres let it go, and the state says why, whole.
TEST_F(ModelDownloadTest, TheCoordinatorEndsTheTaskOfARefusedDownload)
{
    ModelDescriptor model = descriptor();
    model.sha256 = QString(64, QLatin1Char('0'));
    const test::CapturedMessages logged;
    ModelProvisioningCoordinator coordinator(model, m_store);
    test::SignalRecorder<ActivityTaskPtr> ended(&coordinator, &ModelProvisioningCoordinator::downloadTaskEnded);
    coordinator.download();
    const ActivityTaskPtr task = coordinator.downloadTask();
    ASSERT_TRUE(task);
    ASSERT_TRUE(test::processEventsUntil([&] { return coordinator.state().kind == ModelInstallState::Kind::failed; }));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(std::get<0>(ended.last()), task);
    EXPECT_EQ(task->status(), ActivityTask::Status::failed);
    EXPECT_TRUE(task->hasEnded());
    EXPECT_FALSE(coordinator.state().message.isEmpty());
    EXPECT_FALSE(m_store.isInstalled(model));
}
