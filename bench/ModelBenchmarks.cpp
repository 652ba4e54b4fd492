// The assistant's local model against llama.cpp's own example program, and
// the model download against curl, paired (Paired.h):
//
// - Prompt/<model>: a conversation run into the model's memory through the
//   application's client (LocalIntelligenceClient: socket, envelopes, the
//   runner's prompt format and decoding), wall time from the call to its
//   return, against the prompt evaluation time examples/simple reports for
//   the very text the runner decodes. Goal: at most 1.1 times.
// - Generation/<model>: time per generated token through the client (wall
//   time of a generation whose prompt is already in memory, less the
//   runner's time for the opening of the model's turn, over the tokens it
//   made) against examples/simple's evaluation and sampling time over its
//   tokens. Reported as time per token, so the ratio is the inverse of the
//   tokens-per-second ratio. Goal: at most 1.1 times.
// - FirstPiece/<model>: from sending a streaming request on the runner's
//   socket until its first piece of text arrives, against examples/simple's
//   prompt time for the same prompt. Goal: at most 1.2 times.
// - Download/<size>: a model file fetched, hashed and installed by the
//   download (runModelDownload) against `curl -o` of the same file, both
//   from one loopback server (a child process of this program, sendfile).
//   Goal: at most 1.15 times.
//
// Both sides of the model comparisons use the same pinned llama.cpp
// libraries, the same model file, the same prompt text, greedy decoding and
// the same number of threads (examples/simple is built with one change: its
// thread count from VORN_BENCH_THREADS).
// The models are written here (random weights, the turn markers as control
// tokens): the tests' tiny one and one of about 30 million parameters. The memory of the runner is cleared before
// every measured run (a warm-up loads the model again), so no run reuses the
// last one's prompt.
//
// `make bench-model` (BENCH_ARGS: --download-mb=N, default 2048, 0 skips the
// download; --threads=N, default 1; Google Benchmark's own flags,
// --benchmark_filter=Prompt, …).

#include "LoopbackChildServer.h"
#include "Paired.h"

#include "PromptFormat.h"
#include "VornTrevani/Intelligence/LocalIntelligenceClient.h"
#include "VornTrevani/Intelligence/ModelDownloadManager.h"
#include "VornTrevani/Intelligence/ModelStore.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"
#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"

#include <CVornCore/Connectors/Sha256.h>
#include <VornCore/Foundation/Json.h>
#include <TinyGguf.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

using namespace vorn;
using namespace vornbench;

namespace {

constexpr int generatedTokens = 64;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "vorn-model-bench: %s\n", what.c_str());
    std::exit(1);
}

QString dataFolder(const QString& name)
{
    const QString path = QStringLiteral(VORN_BENCH_DATA_DIR "/") + name;
    if (!QDir().mkpath(path))
        fail("cannot make " + path.toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

struct BenchModel {
    std::string name;  // in the benchmarks' names
    std::string label; // with its size and threads
    QString path;
    // Both sides compute with these.
    int threads = 1;
};

BenchModel writeModel(const std::string& name, test::TinyModelOptions options, const QString& folder, int threads)
{
    BenchModel model{name, {}, folder + QStringLiteral("/%1.gguf").arg(QString::fromStdString(name)), threads};
    // Written every run: a file left by an earlier build may have other options.
    const std::string error = test::writeTinyGguf(model.path.toStdString(), options);
    if (!error.empty())
        fail("writing " + name + ": " + error);
    const double megabytes = double(QFileInfo(model.path).size()) / 1e6;
    const int64_t layerParameters = 4 * int64_t(options.embedding) * options.embedding
        + 3 * int64_t(options.embedding) * options.feedForward;
    const double millions = double(layerParameters * options.layers) / 1e6;
    char text[128];
    std::snprintf(text, sizeof text, "%s model (%.1f M layer parameters, %.0f MB F32, %d thread%s)", name.c_str(),
        millions, megabytes, threads, threads == 1 ? "" : "s");
    model.label = text;
    return model;
}

// A conversation of a few hundred tokens, different for every run (`run`
// leads it) so neither side could reuse an earlier prompt.
IntelligenceRequest benchRequest(int run, int64_t maxTokens)
{
    IntelligenceRequest request;
    request.messages.push_back({IntelligenceRole::system(),
        std::to_string(run) + " You describe the columns of a table for a data analyst in one short sentence, "
                              "plainly, without guessing what the data does not show.",
        std::nullopt, std::nullopt});
    request.messages.push_back({IntelligenceRole::user(),
        "Column: order_total (DOUBLE). Sample values: 12.50, 7.99, 130.00, 54.25, 3.10, 99.90, 18.00. "
        "Nulls: 2 of 10,000 rows. Distinct values: 4,812. Frame: sales of the European stores in 2024, "
        "one row per order, with the store, the day, the customer and the order's total in euros.",
        std::nullopt, std::nullopt});
    request.maxTokens = maxTokens;
    request.temperature = 0; // greedy, as examples/simple samples
    return request;
}

// The text the runner decodes for `request`: the tiny models carry no chat
// template, so both sides see the same prompt format's text.
std::string promptText(const IntelligenceRequest& request, bool addAssistant)
{
    return modelrunner::formatPrompt(nullptr, request.messages, request.tools, addAssistant).text();
}

// One run of llama.cpp's examples/simple: its own perf counters.
struct SimpleRun {
    double promptMs = 0;
    int promptTokens = 0;
    double evalMs = 0;
    int evalRuns = 0;
    double samplingMs = 0;
    int samplingRuns = 0;
};

SimpleRun runSimple(const BenchModel& model, const std::string& prompt, int predict)
{
    QProcess process;
    // ggml finds its CPU back ends in the working folder (the runner is told
    // the same folder), so both pick the same one.
    process.setWorkingDirectory(QStringLiteral(VORN_LLAMA_LIBRARY_DIR));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VORN_BENCH_THREADS"), QString::number(model.threads));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORN_LLAMA_SIMPLE),
        {QStringLiteral("-m"), model.path, QStringLiteral("-n"), QString::number(predict),
            QString::fromStdString(prompt)});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        fail("examples/simple failed: " + process.readAllStandardError().right(2000).toStdString());
    const QString log = QString::fromUtf8(process.readAllStandardError());
    static const QRegularExpression promptLine(QStringLiteral(R"(prompt eval time =\s*([0-9.]+) ms /\s*(\d+) tokens)"));
    static const QRegularExpression evalLine(QStringLiteral(R"(\n[^\n]*\beval time =\s*([0-9.]+) ms /\s*(\d+) runs)"));
    static const QRegularExpression samplingLine(QStringLiteral(R"(samplers time =\s*([0-9.]+) ms /\s*(\d+) runs)"));
    const auto p = promptLine.match(log);
    const auto e = evalLine.match(log);
    const auto s = samplingLine.match(log);
    if (!p.hasMatch() || !e.hasMatch() || !s.hasMatch())
        fail("examples/simple printed no timings:\n" + log.right(2000).toStdString());
    return {p.captured(1).toDouble(), p.captured(2).toInt(), e.captured(1).toDouble(), e.captured(2).toInt(),
        s.captured(1).toDouble(), s.captured(2).toInt()};
}

// The runner of this benchmark on a socket of its own, and the
// application's client of it.
class Runner {
public:
    explicit Runner(const QString& folder)
        : m_socket(folder + QStringLiteral("/run/model-runner.sock"))
    {
        QDir().mkpath(folder + QStringLiteral("/run"));
        QFile::setPermissions(folder + QStringLiteral("/run"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Its log (info level) would bury the report.
        m_process.setStandardErrorFile(folder + QStringLiteral("/runner.log"));
        m_process.start(QStringLiteral(VORN_MODEL_RUNNER),
            {QStringLiteral("--socket"), m_socket, QStringLiteral("--idle-exit"), QStringLiteral("600")});
        if (!m_process.waitForStarted())
            fail("the runner did not start");
        LocalRunnerSettings settings;
        settings.socketPath = m_socket;
        settings.modelPath = [this] { return std::optional<QString>(m_model); };
        settings.embeddingModelPath = [] { return std::optional<QString>(); };
        m_settings = settings;
    }
    ~Runner()
    {
        m_client.reset();
        m_process.kill();
        m_process.waitForFinished();
    }

    // Loads `model` again, computing with its threads: the runner's memory
    // holds no prompt afterwards.
    void reload(const BenchModel& model)
    {
        m_model = model.path;
        if (!m_client || m_settings.threads != model.threads) {
            m_settings.threads = model.threads;
            m_client = std::make_unique<LocalIntelligenceClient>(m_settings);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const IntelligenceStatus status = m_client->warmup(makeIntelligenceStop());
            if (status.ok())
                return;
            QThread::msleep(50); // the runner may still be binding its socket
        }
        fail("the runner could not load " + model.path.toStdString());
    }
    LocalIntelligenceClient& client() { return *m_client; }
    const QString& socketPath() const { return m_socket; }

private:
    QString m_socket;
    QString m_model;
    QProcess m_process;
    // The warm-up tells the runner its threads: a client per thread count.
    LocalRunnerSettings m_settings;
    std::unique_ptr<LocalIntelligenceClient> m_client;
};

// From a streaming request sent on a connection of its own until its first
// piece of text; the rest of the generation is read to its end.
double firstPieceMilliseconds(const QString& socketPath, const IntelligenceRequest& request)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        fail("cannot connect to the runner");
    Json envelope = Json::object();
    envelope["id"] = 1;
    envelope["kind"] = runner::kind::startStreaming;
    envelope["request"] = toJson(request);
    const std::string bytes = runner::frame(envelope);
    runner::EnvelopeReader reader;
    std::optional<double> first;
    const auto start = Clock::now();
    socket.write(bytes.data(), qint64(bytes.size()));
    socket.flush();
    while (true) {
        Json answer;
        const auto outcome = reader.next(answer);
        if (outcome == runner::EnvelopeReader::Outcome::envelope) {
            const std::string kind = answer.value("kind", std::string());
            if (kind == runner::kind::didReceiveToken) {
                if (!first)
                    first = millisecondsSince(start);
                continue;
            }
            if (kind != runner::kind::didFinishGeneration)
                fail("streaming failed: " + answer.dump());
            break;
        }
        if (outcome != runner::EnvelopeReader::Outcome::needMore || socket.state() != QLocalSocket::ConnectedState)
            fail("the runner broke the stream");
        if (socket.waitForReadyRead(60000)) {
            const QByteArray chunk = socket.readAll();
            reader.append(std::string_view(chunk.constData(), size_t(chunk.size())));
        }
    }
    if (!first)
        fail("the generation streamed no text");
    return *first;
}

// What each side decoded and made in its last generation run, printed
// under the table: the two must match for the comparison to be fair.
struct TokenCounts {
    std::string label;
    int64_t ourPrompt = 0;
    int64_t ourReused = 0; // of the prompt, left in memory by the prefill
    int64_t ourGenerated = 0;
    int theirPrompt = 0;
    int theirGenerated = 0;
    // The runner's own measure of the generation (its decoding loop alone),
    // per token: what the client's wall time adds lies above it.
    std::vector<double> runnerMsPerToken;
    // The runner's own time for the part of the prompt the prefill left
    // out (the opening of the model's turn), decoded before the first token.
    std::vector<double> runnerRestOfPromptMs;
    // The generation's wall time less the runner's own prompt and loop
    // times: sockets, envelopes, formatting and tokenising the conversation.
    std::vector<double> callOverheadMs;
};

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
std::vector<std::shared_ptr<TokenCounts>>& tokenCounts()
{
    static std::vector<std::shared_ptr<TokenCounts>> all;
    return all;
}

void registerModelComparisons(Runner& runner, const BenchModel& model, int pairs)
{
    static int run = 0;
    auto counts = std::make_shared<TokenCounts>();
    counts->label = model.label;
    tokenCounts().push_back(counts);
    registerComparison({"Prompt/" + model.name,
        "prompt through the client vs examples/simple's prompt eval, " + model.label,
        [&runner, model] {
            runner.reload(model);
            const IntelligenceRequest request = benchRequest(++run, generatedTokens);
            const auto start = Clock::now();
            const IntelligenceStatus status = runner.client().prefill(request, makeIntelligenceStop());
            const double ms = millisecondsSince(start);
            if (!status.ok())
                fail("prefill failed: " + status.error().description().toStdString());
            return Sample{ms, std::nullopt};
        },
        [model] {
            const IntelligenceRequest request = benchRequest(++run, generatedTokens);
            const SimpleRun simple = runSimple(model, promptText(request, false), 1);
            return Sample{simple.promptMs, std::nullopt};
        },
        {}, pairs, 1.1});
    registerComparison({"Generation/" + model.name,
        "time per generated token through the client vs examples/simple's eval, " + model.label,
        [&runner, model, counts] {
            runner.reload(model);
            const IntelligenceRequest request = benchRequest(++run, generatedTokens);
            if (!runner.client().prefill(request, makeIntelligenceStop()).ok())
                fail("prefill failed");
            const auto start = Clock::now();
            const auto result = runner.client().generate(request, makeIntelligenceStop());
            const double ms = millisecondsSince(start);
            if (!result.ok())
                fail("generation failed: " + result.error().description().toStdString());
            const int64_t tokens = result.value().usage ? result.value().usage->outputTokens.value_or(0) : 0;
            if (tokens <= 0)
                fail("the generation made no tokens");
            counts->ourPrompt = result.value().usage->promptTokens.value_or(0);
            counts->ourGenerated = tokens;
            counts->ourReused = result.value().usage->cachedPromptTokens.value_or(0);
            const IntelligenceResponse& response = result.value();
            counts->runnerMsPerToken.push_back(response.generationTimeMs.value_or(0) / double(tokens));
            counts->runnerRestOfPromptMs.push_back(response.prefillTimeMs.value_or(0));
            counts->callOverheadMs.push_back(
                ms - response.prefillTimeMs.value_or(0) - response.generationTimeMs.value_or(0));
            // The opening of the model's turn is prompt, which examples/simple
            // counts in its prompt time, not in its time per token: the rest
            // of the call (the round trip, formatting, tokenising, the loop)
            // stays on our side.
            return Sample{(ms - response.prefillTimeMs.value_or(0)) / double(tokens), std::nullopt};
        },
        [model, counts] {
            const IntelligenceRequest request = benchRequest(++run, generatedTokens);
            const SimpleRun simple = runSimple(model, promptText(request, true), generatedTokens);
            counts->theirPrompt = simple.promptTokens;
            // The first token comes from the prompt's decoding, the others from one run each.
            counts->theirGenerated = simple.evalRuns + 1;
            if (simple.evalRuns <= 0)
                fail("examples/simple generated nothing (an end token first?)");
            // Per generated token, as ours: each one sampled, all but the
            // last decoded (the runner does not decode the budget's last one either).
            return Sample{(simple.evalMs + simple.samplingMs) / double(simple.evalRuns + 1), std::nullopt};
        },
        {}, pairs, 1.1});
    registerComparison({"FirstPiece/" + model.name,
        "first streamed piece vs examples/simple's prompt eval, " + model.label,
        [&runner, model] {
            runner.reload(model);
            return Sample{firstPieceMilliseconds(runner.socketPath(), benchRequest(++run, 8)), std::nullopt};
        },
        [model] {
            const IntelligenceRequest request = benchRequest(++run, 8);
            return Sample{runSimple(model, promptText(request, true), 1).promptMs, std::nullopt};
        },
        {}, pairs, 1.2});
}

// ---- the download ----

// A file of `megabytes` random bytes and its SHA-256 (kept beside it, so a
// later run reuses both).
std::pair<QString, QString> downloadSource(const QString& folder, int megabytes)
{
    const QString path = folder + QStringLiteral("/model-%1MB.bin").arg(megabytes);
    QFile checksumFile(path + QStringLiteral(".sha256"));
    if (QFileInfo(path).size() == qint64(megabytes) * 1024 * 1024 && checksumFile.open(QIODevice::ReadOnly))
        return {path, QString::fromLatin1(checksumFile.readAll()).trimmed()};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write " + path.toStdString());
    std::mt19937_64 random(7);
    std::vector<uint64_t> block((1 << 20) / sizeof(uint64_t));
    cvorn::Sha256 hash;
    for (int i = 0; i < megabytes; ++i) {
        for (auto& word : block)
            word = random();
        const auto* bytes = reinterpret_cast<const char*>(block.data());
        hash.add(std::string_view(bytes, block.size() * sizeof(uint64_t)));
        if (file.write(bytes, qint64(block.size() * sizeof(uint64_t))) != qint64(block.size() * sizeof(uint64_t)))
            fail("cannot write " + path.toStdString());
    }
    file.close();
    const QString sha = QString::fromStdString(hash.finishHex());
    if (checksumFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        checksumFile.write(sha.toLatin1());
    return {path, sha};
}

// One loopback HTTP server in a child process that answers every GET with
// the whole file (length, ETag), by sendfile: the floor both clients share.
class FileServer {
public:
    explicit FileServer(const QString& file)
        : m_server([path = file.toStdString()](int listener, int) { serve(listener, path); })
    {
    }
    [[nodiscard]] int port() const noexcept { return m_server.port(); }

private:
    [[noreturn]] static void serve(int listener, const std::string& path)
    {
        while (true) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                head.append(buffer, size_t(got));
            }
            const int file = ::open(path.c_str(), O_RDONLY);
            struct stat info{};
            if (file >= 0 && ::fstat(file, &info) == 0) {
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(info.st_size)
                    + "\r\nETag: \"bench-" + std::to_string(info.st_size) + "\"\r\nContent-Type: application/octet-stream"
                    + "\r\nConnection: close\r\n\r\n";
                if (::write(connection, answer.data(), answer.size()) == ssize_t(answer.size())) {
                    off_t offset = 0;
                    while (offset < info.st_size && ::sendfile(connection, file, &offset, size_t(info.st_size - offset)) > 0) {
                    }
                }
            }
            if (file >= 0)
                ::close(file);
            ::shutdown(connection, SHUT_WR);
            while (::read(connection, buffer, sizeof buffer) > 0) {
            }
            ::close(connection);
        }
    }

    LoopbackChildServer m_server;
};

void registerDownloadComparison(const QString& folder, int megabytes, const QString& source, const QString& sha,
    const FileServer& server)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/model.gguf").arg(server.port());
    const QString storeFolder = folder + QStringLiteral("/store");
    const QString curlFile = folder + QStringLiteral("/curl.bin");
    const qint64 expected = QFileInfo(source).size();
    registerComparison({"Download/" + std::to_string(megabytes) + "MB",
        "download, SHA-256 and install of a " + std::to_string(megabytes) + " MiB model vs curl -o, one loopback server",
        [=] {
            QDir(storeFolder).removeRecursively();
            ModelStore store(storeFolder);
            const ModelDescriptor model{QStringLiteral("bench-model"), QStringLiteral("bench-model.gguf"), QUrl(url), sha};
            const auto start = Clock::now();
            const ModelDownloadOutcome outcome
                = runModelDownload(model, store, std::make_shared<std::atomic<bool>>(false), [](qint64, qint64) {});
            const double ms = millisecondsSince(start);
            if (outcome.kind != ModelDownloadOutcome::Kind::installed
                || QFileInfo(outcome.installedPath).size() != expected)
                fail("the download did not install: " + outcome.failure.description().toStdString());
            QDir(storeFolder).removeRecursively();
            return Sample{ms, std::nullopt};
        },
        [=] {
            QFile::remove(curlFile);
            QProcess curl;
            const auto start = Clock::now();
            curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), curlFile, url});
            if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
                fail("curl failed");
            const double ms = millisecondsSince(start);
            if (QFileInfo(curlFile).size() != expected)
                fail("curl fetched the wrong length");
            QFile::remove(curlFile);
            return Sample{ms, std::nullopt};
        },
        {}, 5, 1.15});
}

// The SHA-256 of `path` alone, as the download computes it (OpenSSL's,
// one thread, 1 MiB at a time): the part of our side curl does not do,
// which the download runs beside the transfer.
double hashMilliseconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path.toStdString());
    cvorn::Sha256 hash;
    const auto start = Clock::now();
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 20);
        hash.add(std::string_view(piece.constData(), size_t(piece.size())));
    }
    benchmark::DoNotOptimize(hash.finishHex());
    return millisecondsSince(start);
}

struct Options {
    int downloadMegabytes = 2048;
    // One by default: on a shared machine a step split over several threads
    // measures mostly how long the last of them waited for a core.
    int threads = 1;
};

// Takes this benchmark's own flags out of the arguments.
Options takeOptions(int& argc, char** argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--download-mb=", 0) == 0)
            options.downloadMegabytes = std::stoi(argument.substr(14));
        else if (argument.rfind("--threads=", 0) == 0)
            options.threads = std::max(1, std::stoi(argument.substr(10)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = takeOptions(argc, argv);
    const int downloadMegabytes = options.downloadMegabytes;
    // The server forks before any thread exists.
    std::unique_ptr<FileServer> server;
    QString downloadFolder;
    std::pair<QString, QString> source;
    if (downloadMegabytes > 0) {
        downloadFolder = dataFolder(QStringLiteral("model-download"));
        source = downloadSource(downloadFolder, downloadMegabytes);
        server = std::make_unique<FileServer>(source.first);
    }
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const QString modelFolder = dataFolder(QStringLiteral("model"));
    test::TinyModelOptions tiny; // the tests' random tiny model, with room for the prompt
    tiny.contextLength = 1024;
    // Without a template of its own the model's prompt is llama.cpp's default
    // (ChatML). Its markers are control tokens and its roles words the
    // tokenizer joins, as in the chat models the runner serves: the opening
    // of the model's turn that a generation decodes after its prefill is then
    // three tokens, not 22 characters spelled out. (The tokenizer puts a "▁"
    // before the text after a control token.)
    tiny.controlTokens = {"<|im_start|>", "<|im_end|>"};
    tiny.joinedWords = {"\xE2\x96\x81system", "\xE2\x96\x81user", "\xE2\x96\x81" "assistant"};
    test::TinyModelOptions small;
    small.embedding = 512;
    small.heads = 8;
    small.feedForward = 1408;
    small.layers = 8;
    small.contextLength = 2048;
    small.controlTokens = tiny.controlTokens;
    small.joinedWords = tiny.joinedWords;
    const BenchModel tinyModel = writeModel("tiny", tiny, modelFolder, options.threads);
    const BenchModel smallModel = writeModel("30M", small, modelFolder, options.threads);

    Runner runner(modelFolder);
    registerModelComparisons(runner, tinyModel, 15);
    registerModelComparisons(runner, smallModel, 9);
    if (server)
        registerDownloadComparison(downloadFolder, downloadMegabytes, source.first, source.second, *server);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparisons("The local model and its download against llama.cpp's examples/simple and curl",
        "the same threads on both model sides");
    if (server) {
        const double megabytes = double(QFileInfo(source.first).size()) / 1e6;
        const double ms = hashMilliseconds(source.first);
        std::printf("\nSHA-256 of the downloaded file alone (OpenSSL, one thread, from the page cache): "
                    "%.0f ms, %.0f MB/s\n", ms, megabytes / ms * 1000.0);
    }
    std::printf("\nThe last generation run's tokens: ours (prompt, reused from its prefill, generated) vs\n"
                "examples/simple's (prompt, generated); medians of the runner's own time per generated token\n"
                "and of its prompt's rest (the turn's opening), and of what the call added to the runner's own times:\n");
    for (const auto& counts : tokenCounts())
        std::printf("  %-62s %lld, %lld, %lld vs %d, %d; runner %.3f ms per token, rest of prompt %.1f ms, call %.1f ms\n",
            counts->label.c_str(), (long long)counts->ourPrompt, (long long)counts->ourReused, (long long)counts->ourGenerated, counts->theirPrompt, counts->theirGenerated,
            medianOf(counts->runnerMsPerToken), medianOf(counts->runnerRestOfPromptMs), medianOf(counts->callOverheadMs));
    return 0;
}
