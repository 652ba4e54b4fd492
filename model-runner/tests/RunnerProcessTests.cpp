// The real runner executable on its socket, with a tiny scripted model:
// two connections, each cancelling only its own request (also one whose
// cancel came first); streamed pieces joined into fewer envelopes than
// tokens, whole and before the answer; a peer breaking the protocol is dropped while the
// others are served; a second runner for the same socket leaves at once.

#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"
#include "VornTrevani/IntelligenceProtocol/RunnerSocket.h"

#include <TinyGguf.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A blocking client of the runner's envelopes.
class RawClient {
public:
    bool connectTo(const QString& path, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            m_socket.connectToServer(path);
            if (m_socket.waitForConnected(500))
                return true;
            m_socket.abort();
            QThread::msleep(20);
        }
        return false;
    }
    void send(const Json& envelope)
    {
        const std::string bytes = runner::frame(envelope);
        m_socket.write(bytes.data(), qint64(bytes.size()));
        m_socket.flush();
    }
    void sendRaw(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The next envelope; null on timeout or a closed connection.
    Json next(int timeoutMs = 10000)
    {
        Json out;
        QElapsedTimer clock;
        clock.start();
        while (true) {
            if (m_reader.next(out) == runner::EnvelopeReader::Outcome::envelope)
                return out;
            if (clock.elapsed() > timeoutMs || m_socket.state() != QLocalSocket::ConnectedState)
                return nullptr;
            if (m_socket.waitForReadyRead(100)) {
                const QByteArray bytes = m_socket.readAll();
                m_reader.append(std::string_view(bytes.constData(), size_t(bytes.size())));
            }
        }
    }
    // The final answer to request `id` (tokens skipped).
    Json answerTo(int64_t id)
    {
        while (true) {
            Json envelope = next();
            if (envelope.is_null())
                return envelope;
            if (envelope.value("id", int64_t(-1)) == id && envelope.value("kind", std::string()) != "didReceiveToken")
                return envelope;
        }
    }
    bool closedByPeer(int timeoutMs = 5000)
    {
        if (m_socket.state() == QLocalSocket::UnconnectedState)
            return true;
        return m_socket.waitForDisconnected(timeoutMs);
    }

private:
    QLocalSocket m_socket;
    runner::EnvelopeReader m_reader;
};

Json requestEnvelope(int64_t id, std::string_view kind, const std::string& question)
{
    IntelligenceRequest request;
    request.messages.push_back({IntelligenceRole::user(), question, std::nullopt, std::nullopt});
    request.maxTokens = 40;
    Json envelope = Json::object();
    envelope["id"] = id;
    envelope["kind"] = kind;
    envelope["request"] = toJson(request);
    return envelope;
}

Json cancelEnvelope(int64_t id, int64_t target)
{
    Json envelope = Json::object();
    envelope["id"] = id;
    envelope["kind"] = runner::kind::cancelGeneration;
    envelope["target"] = target;
    return envelope;
}

std::string contentOf(const Json& answer)
{
    if (!answer.is_object() || !answer.contains("response"))
        return "(no response: " + answer.dump() + ")";
    return responseFromJson(answer["response"]).content.value_or("(no content)");
}

class RunnerProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_modelPath = m_folder.filePath(QStringLiteral("scripted.gguf"));
        ASSERT_EQ(test::writeTinyGguf(m_modelPath.toStdString(), test::scriptedDescriptionModel()), "");
        m_socketPath = m_folder.filePath(QStringLiteral("run/model-runner.sock"));
        m_runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_runner.start(QStringLiteral(VORN_MODEL_RUNNER),
            {QStringLiteral("--socket"), m_socketPath, QStringLiteral("--idle-exit"), QStringLiteral("30")});
        ASSERT_TRUE(m_runner.waitForStarted());
    }
    void TearDown() override
    {
        m_runner.kill();
        m_runner.waitForFinished();
    }

    void warmUp(RawClient& client)
    {
        Json warmup = Json::object();
        warmup["id"] = 1;
        warmup["kind"] = runner::kind::warmup;
        warmup["modelPath"] = m_modelPath.toStdString();
        warmup["threads"] = 1;
        client.send(warmup);
        ASSERT_EQ(client.answerTo(1).value("kind", std::string()), "reply");
    }

    QTemporaryDir m_folder;
    QString m_modelPath;
    QString m_socketPath;
    QProcess m_runner;
};

} // namespace

TEST_F(RunnerProcessTest, EachConnectionCancelsOnlyItsOwnRequests)
{
    RawClient first;
    RawClient second;
    ASSERT_TRUE(first.connectTo(m_socketPath));
    ASSERT_TRUE(second.connectTo(m_socketPath));
    warmUp(first);

    // The first connection cancels its request 7 before sending it; the
    // second's request 7 (the same id, another connection) is not touched.
    first.send(cancelEnvelope(6, 7));
    first.send(requestEnvelope(7, runner::kind::generate, "id"));
    second.send(requestEnvelope(7, runner::kind::startStreaming, "id"));

    const Json cancelled = first.answerTo(7);
    EXPECT_EQ(cancelled.value("kind", std::string()), "failure");
    EXPECT_EQ(runner::failureOf(cancelled).code, "cancelled");
    const Json streamed = second.answerTo(7);
    EXPECT_EQ(streamed.value("kind", std::string()), "didFinishGeneration");
    EXPECT_EQ(contentOf(streamed), test::scriptedDescriptionText().substr(1));

    // The cancel was spent on its request: the next one runs.
    first.send(requestEnvelope(8, runner::kind::generate, "id"));
    EXPECT_EQ(contentOf(first.answerTo(8)), test::scriptedDescriptionText().substr(1));
}

TEST_F(RunnerProcessTest, StreamedPiecesComeTogetherWholeAndBeforeTheAnswer)
{
    RawClient client;
    ASSERT_TRUE(client.connectTo(m_socketPath));
    warmUp(client);
    client.send(requestEnvelope(4, runner::kind::startStreaming, "id"));
    std::vector<std::string> pieces;
    Json finished;
    while (true) {
        Json envelope = client.next();
        ASSERT_FALSE(envelope.is_null());
        ASSERT_EQ(envelope.value("id", int64_t(-1)), 4);
        if (envelope.value("kind", std::string()) != "didReceiveToken") {
            finished = envelope;
            break;
        }
        pieces.push_back(envelope.value("text", std::string()));
    }
    ASSERT_EQ(finished.value("kind", std::string()), "didFinishGeneration");
    // Every piece before the answer, in order, "é" (two tokens) whole.
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    EXPECT_EQ(joined, test::scriptedDescriptionText());
    EXPECT_EQ(contentOf(finished), test::scriptedDescriptionText().substr(1));
    // Tokens that come within a frame of each other share an envelope: the
    // tiny model's eight (seven pieces of text) take a few milliseconds, so
    // the first piece and the rest, or the rest in two.
    EXPECT_GE(pieces.size(), 1u);
    EXPECT_LE(pieces.size(), 3u);
}

TEST_F(RunnerProcessTest, APeerBreakingTheProtocolIsDroppedAndOthersAreServed)
{
    RawClient broken;
    RawClient tooLong;
    RawClient good;
    ASSERT_TRUE(broken.connectTo(m_socketPath));
    ASSERT_TRUE(tooLong.connectTo(m_socketPath));
    ASSERT_TRUE(good.connectTo(m_socketPath));
    warmUp(good);

    broken.sendRaw(QByteArray::fromHex("00000005") + "[1,2]");
    EXPECT_TRUE(broken.closedByPeer());
    // A length over 64 MiB is refused before anything of it is read.
    tooLong.sendRaw(QByteArray::fromHex("04000001"));
    EXPECT_TRUE(tooLong.closedByPeer());

    Json ping = Json::object();
    ping["id"] = 2;
    ping["kind"] = runner::kind::ping;
    good.send(ping);
    EXPECT_EQ(good.answerTo(2).value("loaded", false), true);

    // A warm-up path that is not a regular file is refused.
    Json warmup = Json::object();
    warmup["id"] = 3;
    warmup["kind"] = runner::kind::warmup;
    warmup["modelPath"] = m_folder.path().toStdString();
    good.send(warmup);
    EXPECT_EQ(runner::failureOf(good.answerTo(3)).code, "invalidPath");
}

TEST_F(RunnerProcessTest, ASecondRunnerForTheSameSocketLeavesAtOnce)
{
    RawClient client;
    ASSERT_TRUE(client.connectTo(m_socketPath));
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    second.start(QStringLiteral(VORN_MODEL_RUNNER), {QStringLiteral("--socket"), m_socketPath});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(m_runner.state(), QProcess::Running);
}

// The application may end by a signal, or crash: a runner started for it
// ends with it (it would otherwise be adopted by init and keep the model).
TEST(RunnerParentWatch, TheRunnerEndsWhenTheProcessThatStartedItEnds)
{
    QTemporaryDir folder;
    QProcess parent;
    parent.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(parent.waitForStarted());
    const QString socket = folder.filePath(QStringLiteral("model-runner.sock"));
    QProcess runner;
    runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner.start(QStringLiteral(VORN_MODEL_RUNNER), {QStringLiteral("--socket"), socket, QStringLiteral("--parent-pid"),
        QString::number(parent.processId())});
    ASSERT_TRUE(runner.waitForStarted());
    RawClient client;
    ASSERT_TRUE(client.connectTo(socket)) << "the runner serves while its parent lives";
    parent.terminate(); // as the session's end ends the application
    ASSERT_TRUE(parent.waitForFinished());
    EXPECT_TRUE(runner.waitForFinished(10000)) << "the runner outlived the process that started it";
    EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFileInfo::exists(socket)) << "it closed its socket";
}

TEST(RunnerParentWatch, ARunnerWhoseParentIsGoneLeavesAtOnce)
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QTemporaryDir folder;
    QProcess runner;
    runner.start(QStringLiteral(VORN_MODEL_RUNNER), {QStringLiteral("--socket"), folder.filePath(QStringLiteral("r.sock")),
        QStringLiteral("--parent-pid"), QString::number(pid)});
    ASSERT_TRUE(runner.waitForFinished(10000)) << "nobody left to serve";
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("r.sock"))));
}

// A runner killed outright leaves its socket file: the next start removes
// it, while a live runner's socket stays.
TEST(RunnerStaleSocket, IsRemovedOnlyWhenNoRunnerHoldsItsLock)
{
    QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("model-runner.sock"));
    QProcess runner;
    runner.start(QStringLiteral(VORN_MODEL_RUNNER), {QStringLiteral("--socket"), socket});
    ASSERT_TRUE(runner.waitForStarted());
    RawClient client;
    ASSERT_TRUE(client.connectTo(socket));
    EXPECT_FALSE(runner::removeStaleSocket(socket)) << "a live runner's socket stays";
    EXPECT_TRUE(QFileInfo::exists(socket));
    runner.kill();
    ASSERT_TRUE(runner.waitForFinished());
    ASSERT_TRUE(QFileInfo::exists(socket)) << "a killed runner leaves its socket";
    EXPECT_TRUE(runner::removeStaleSocket(socket));
    EXPECT_FALSE(QFileInfo::exists(socket));
    EXPECT_FALSE(runner::removeStaleSocket(socket)) << "nothing left to remove";
}
