// The local route's client with the real runner and a tiny scripted model:
// started on demand, not ready before its warm-up, a stop ending only its
// own call, a killed runner started again with the model loaded again, and
// no call waiting for ever on a runner that is gone.

#include "VornTrevani/Intelligence/IntelligenceOrchestrator.h"
#include "VornTrevani/Intelligence/LocalIntelligenceClient.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <TinyGguf.h>

#include <QFile>
#include <QLocalServer>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace vorn;

namespace {

// Drives the local client against a runner process that it starts itself and reaches over a local
// socket. Each test has its own temporary folder holding the socket and the model file, so runners
// of different tests do not meet. The fixture fills the runner settings, and a test changes them
// before it constructs the client they are meant for. The runner is a separate process, found
// again by its command line, both to kill it on purpose and to end it after the test. The last
// test puts a plain socket server in the runner's place to play one that does not answer.
IntelligenceRequest question()
{
    IntelligenceRequest request;
    request.messages.push_back({IntelligenceRole::user(), "id", std::nullopt, std::nullopt});
    request.maxTokens = 40;
    return request;
}

// The process id of the runner serving `socketPath` (its command line names it).
std::optional<qint64> runnerProcess(const QString& socketPath)
{
    // Encoded as file names are on disk, because the command line is compared as raw bytes.
    const QByteArray wanted = QFile::encodeName(socketPath);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        // /proc also holds entries that are not processes; only wholly numeric names are process
        // ids.
        if (!ok)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process can end between the listing and the open, so a failure here means moving on to
        // the next one.
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates the arguments with NUL bytes. contains() then asks for an argument
        // equal to the whole socket path, so a runner serving another test's folder is not taken
        // for this one.
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        if (!arguments.isEmpty() && arguments.front().endsWith("vorn-model-runner") && arguments.contains(wanted))
            return pid;
    }
    return std::nullopt;
}

class LocalClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_modelPath = m_folder.filePath(QStringLiteral("scripted.gguf"));
        ASSERT_EQ(test::writeTinyGguf(m_modelPath.toStdString(), test::scriptedDescriptionModel()), "");
        m_settings.socketPath = m_folder.filePath(QStringLiteral("run/model-runner.sock"));
        // The socket's folder has to exist before anything can listen there; the last test listens
        // on this path itself, without a runner.
        QDir().mkpath(m_folder.filePath(QStringLiteral("run")));
        QFile::setPermissions(m_folder.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_settings.runnerProgram = QStringLiteral(VORN_MODEL_RUNNER);
        // A function rather than a path, so tests can replace it to describe a build with no
        // model, a missing file or a broken one.
        m_settings.modelPath = [this] { return std::optional(m_modelPath); };
        m_settings.generateSeconds = 20;
        // A model this small computes fastest on one thread.
        m_settings.threads = 1;
    }
    // Runs after the test's own clients are gone but while the fixture's members still exist, so
    // the socket path is still known. With no runner found, as when a test never started one,
    // nothing is signalled.
    void TearDown() override
    {
        if (const std::optional<qint64> pid = runnerProcess(m_settings.socketPath))
            ::kill(pid_t(*pid), SIGTERM);
    }

    // Declared first and so destroyed last, after the path and settings that refer to it.
    QTemporaryDir m_folder;
    QString m_modelPath;
    LocalRunnerSettings m_settings;
};

} // namespace

TEST_F(LocalClientTest, StartsTheRunnerAndGeneratesAfterItsWarmUp)
{
    LocalIntelligenceClient client(m_settings);
    EXPECT_FALSE(client.isReady());
    // Generating does not warm up by itself on a new client: it fails with serviceNotReady until
    // warmup() has succeeded once.
    const IntelligenceResult<IntelligenceResponse> early = client.generate(question(), makeIntelligenceStop());
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().kind(), IntelligenceError::Kind::serviceNotReady);

    ASSERT_TRUE(client.warmup(makeIntelligenceStop()));
    EXPECT_TRUE(client.isReady());
    EXPECT_EQ(client.contextLength(), 256);
    // The same question is prefilled first so that generating can reuse its prompt; the cached
    // token count checked below must then be above zero.
    ASSERT_TRUE(client.prefill(question(), makeIntelligenceStop()));
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_TRUE(answer) << answer.error().debugDescription();
    EXPECT_EQ(answer.value().content, test::scriptedDescriptionText().substr(1));
    ASSERT_TRUE(answer.value().usage);
    EXPECT_GT(answer.value().usage->cachedPromptTokens.value_or(0), 0);
    // No embedding model: no vectors, and no failure.
    const auto vectors = client.embed({"a"}, makeIntelligenceStop());
    ASSERT_TRUE(vectors);
    // Two levels: the call itself succeeded, and the value inside is empty because there is
    // nothing to make vectors with.
    EXPECT_FALSE(vectors.value());
}

TEST_F(LocalClientTest, SentenceVectorsComeOnlyFromALoadedEmbeddingModel)
{
    auto client = std::make_shared<LocalIntelligenceClient>(m_settings);
    // Gives a function that turns texts into vectors. It is called here with an empty stop, which
    // means the request cannot be cancelled.
    const SentenceVectors vectors = sentenceVectorsOf(client);
    EXPECT_FALSE(vectors({"revenue"}, {})) << "not warmed up: nothing, not a list of nones";
    ASSERT_TRUE(client->warmup(makeIntelligenceStop()));
    EXPECT_FALSE(vectors({"revenue"}, {})) << "no embedding model";

    // A tiny model of random weights (the scripted one's are mostly zeros).
    const QString embeddingPath = m_folder.filePath(QStringLiteral("embedding.gguf"));
    ASSERT_EQ(test::writeTinyGguf(embeddingPath.toStdString(), test::TinyModelOptions{}), "");
    // Captures the path by value, as the fixture's settings outlive this local. The first client
    // was set up without it, so a second one is needed.
    m_settings.embeddingModelPath = [embeddingPath] { return std::optional(embeddingPath); };
    auto embedding = std::make_shared<LocalIntelligenceClient>(m_settings);
    ASSERT_TRUE(embedding->warmup(makeIntelligenceStop()));
    std::vector<std::string> texts;
    for (int i = 0; i < 256; ++i)
        texts.push_back("value " + std::to_string(i));
    // Placed among the other texts so that its vector from a large request can be compared with
    // the one it gets alone.
    texts[1] = "revenue";
    const auto answers = sentenceVectorsOf(embedding)(texts, {});
    ASSERT_TRUE(answers);
    // One answer per text and in the same order: the comparisons below rely on index 1 being
    // "revenue".
    ASSERT_EQ(answers->size(), texts.size());
    for (const auto& answer : *answers) {
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->size(), 64u);
        double norm = 0;
        for (const double component : *answer)
            norm += component * component;
        // Each vector has length one. The sum of squares is compared without a root, as both are 1
        // for a unit vector.
        EXPECT_NEAR(norm, 1.0, 1e-4);
    }
    EXPECT_NE((*answers)[0], (*answers)[1]);
    const auto again = sentenceVectorsOf(embedding)({"revenue"}, {});
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->front());
    // Compared within a tolerance, since computing a text alone or among 255 others may round
    // differently in the last digits.
    for (size_t i = 0; i < 64; ++i)
        EXPECT_NEAR((*again->front())[i], (*(*answers)[1])[i], 1e-5);

    const IntelligenceStop stopped = makeIntelligenceStop();
    stopped->store(true);
    EXPECT_FALSE(sentenceVectorsOf(embedding)({"revenue"}, stopped)) << "a stopped request answers nothing";

    const SentenceVectors orphan = sentenceVectorsOf(embedding);
    // Drops the test's only reference. Had the function kept the client alive, the call below
    // would still be answered.
    embedding.reset();
    EXPECT_FALSE(orphan({"revenue"}, {})) << "the client is gone";
}

TEST_F(LocalClientTest, WarmUpNamesAMissingModel)
{
    // No path at all, unlike a path to a missing file below: both fail, but the error's path then
    // holds a sentence instead of a file name.
    m_settings.modelPath = [] { return std::optional<QString>(); };
    LocalIntelligenceClient none(m_settings);
    EXPECT_EQ(none.warmup(makeIntelligenceStop()).error().path(), "(no model configured for this build)");
    m_settings.modelPath = [this] { return std::optional(m_folder.filePath(QStringLiteral("absent.gguf"))); };
    LocalIntelligenceClient absent(m_settings);
    const IntelligenceStatus warmed = absent.warmup(makeIntelligenceStop());
    EXPECT_EQ(warmed.error().kind(), IntelligenceError::Kind::modelNotFound);
    EXPECT_EQ(warmed.error().path(), m_folder.filePath(QStringLiteral("absent.gguf")).toStdString());
    // A file that is no model fails to load.
    m_settings.modelPath = [this] { return std::optional(test::writeTestFile(m_folder, QStringLiteral("junk.gguf"), "junk")); };
    LocalIntelligenceClient junk(m_settings);
    // The file exists, so this is a load failure and not modelNotFound; callers can tell a missing
    // model from a broken one.
    EXPECT_EQ(junk.warmup(makeIntelligenceStop()).error().kind(), IntelligenceError::Kind::modelLoadFailed);
    EXPECT_FALSE(junk.isReady());
}

TEST_F(LocalClientTest, AStopBeforeOrDuringACallEndsOnlyThatCall)
{
    auto client = std::make_shared<LocalIntelligenceClient>(m_settings);
    ASSERT_TRUE(client->warmup(makeIntelligenceStop()));
    const IntelligenceStop stopped = makeIntelligenceStop();
    // Raised before the call starts, so a stop has to be honoured even when there is no running
    // work to interrupt.
    stopped->store(true);
    EXPECT_EQ(client->generate(question(), stopped).error().kind(), IntelligenceError::Kind::cancelled);

    // Two features share the client; the filter's Stop leaves the dictionary's request alone.
    IntelligenceOrchestrator filter(IntelligenceLocalityRoute::local, client, nullptr);
    IntelligenceOrchestrator dictionary(IntelligenceLocalityRoute::local, client, nullptr);
    // The filter has no call running, so its cancel must leave nothing behind on the shared client
    // that the next request could trip over.
    filter.cancelGeneration();
    const IntelligenceResult<IntelligenceResponse> answer = dictionary.generate(question());
    ASSERT_TRUE(answer) << answer.error().debugDescription();
    EXPECT_EQ(answer.value().content, test::scriptedDescriptionText().substr(1));
}

TEST_F(LocalClientTest, AKilledRunnerIsStartedAgainWithItsModel)
{
    LocalIntelligenceClient client(m_settings);
    ASSERT_TRUE(client.warmup(makeIntelligenceStop()));
    const std::optional<qint64> first = runnerProcess(m_settings.socketPath);
    ASSERT_TRUE(first);
    ::kill(pid_t(*first), SIGKILL);
    // The /proc entry stays until the dead process has been reaped, so its absence shows that the
    // old runner is really gone. Events are processed meanwhile.
    ASSERT_TRUE(test::processEventsUntil([&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(*first)); }));

    const test::CapturedMessages lost;
    // No warm-up is repeated here: since the client was warmed up once, generate() has to start
    // the runner and load the model again by itself.
    const IntelligenceResult<IntelligenceResponse> answer = client.generate(question(), makeIntelligenceStop());
    ASSERT_TRUE(answer) << answer.error().debugDescription();
    EXPECT_EQ(answer.value().content, test::scriptedDescriptionText().substr(1));
    const std::optional<qint64> second = runnerProcess(m_settings.socketPath);
    ASSERT_TRUE(second);
    // A new process id shows that the answer came from another process than the one killed.
    EXPECT_NE(*second, *first);
}

TEST_F(LocalClientTest, ARunnerThatNeverAnswersFailsTheCallInTime)
{
    // Something listens on the socket but never answers, then goes away.
    m_settings.runnerProgram.clear();
    // Short, so that the client's own limit ends the call well inside the ten seconds the test
    // waits for it.
    m_settings.warmupSeconds = 1;
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(m_settings.socketPath));
    LocalIntelligenceClient client(m_settings);
    const test::CapturedMessages logged;
    std::optional<IntelligenceStatus> warmed;
    // warmup() blocks, so it runs on its own thread while this one processes events for the
    // server. A jthread also joins if an ASSERT leaves the test early.
    std::jthread call([&] { warmed = client.warmup(makeIntelligenceStop()); });
    ASSERT_TRUE(test::processEventsUntil([&] { return silent.hasPendingConnections(); }));
    ASSERT_TRUE(test::processEventsUntil([&] { return warmed.has_value(); }, 10000));
    call.join();
    EXPECT_EQ(warmed->error().kind(), IntelligenceError::Kind::generationFailed);
    // Takes the first client's connection out of the queue, so the next pending one is sure to be
    // the second client's.
    delete silent.nextPendingConnection();

    // A connection that closes mid-call is an interruption.
    std::optional<IntelligenceStatus> interrupted;
    // Longer than the ten seconds waited below, so a time-out cannot pass for the interruption
    // being tested.
    m_settings.warmupSeconds = 30;
    LocalIntelligenceClient second(m_settings);
    std::jthread closing([&] { interrupted = second.warmup(makeIntelligenceStop()); });
    QLocalSocket* peer = nullptr;
    // nextPendingConnection() gives null until the client has connected, so the condition both
    // waits and keeps the socket.
    ASSERT_TRUE(test::processEventsUntil([&] { return (peer = silent.nextPendingConnection()) != nullptr; }));
    // Leaves the client time to send its request and wait, so that the close falls in the middle
    // of the call.
    test::processEventsFor(100);
    peer->abort();
    ASSERT_TRUE(test::processEventsUntil([&] { return interrupted.has_value(); }, 10000));
    closing.join();
    EXPECT_EQ(interrupted->error().kind(), IntelligenceError::Kind::xpcConnectionInterrupted);

    // Nothing listening and no runner to start.
    silent.close();
    // The runner program is still empty from the start of the test, so the client can neither
    // connect nor start anything. That is a third kind of error, beside the time-out and the
    // interruption.
    LocalIntelligenceClient nobody(m_settings);
    EXPECT_EQ(nobody.warmup(makeIntelligenceStop()).error().kind(), IntelligenceError::Kind::xpcConnectionFailed);
}
