// The feedback form's upload against curl (see bench/README.md):
//
// - Submit to finished of one entry with a 50 MB attachment
//   (FeedbackSubmissionController over the real client and Qt's network
//   stack: the entry's POST, then the presigned PUT) against `curl -T`
//   uploading the same file to the same loopback server, paired. Goal:
//   ≤ 1.2 ×.
// - The process's resident memory's rise during our submissions (goal
//   < 16 MB: the file is streamed, never held) and the main thread's
//   longest stall meanwhile (goal < 50 ms).

#include "LoopbackChildServer.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/Feedback/FeedbackAPIClient.h"
#include "VornTrevani/Feedback/FeedbackSubmissionController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornbench {
namespace {

// Decimal megabytes, so not a whole number of the 1 MiB blocks the file is written in.
constexpr qint64 attachmentBytes = 50LL * 1000 * 1000;

// Ends the process with status 1 wherever it is called, so callers need no error path of their
// own.
[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "vorn-feedback-bench: %s\n", why.c_str());
    std::exit(1);
}

// The resident memory of this process now (VmRSS), in megabytes.
double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    // The kernel gives the value in kB: from "VmRSS: 20480 kB", stod skips the blanks, stops at
    // the unit and yields 20480, which is 20 MB here. Without such a line the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A loopback HTTP server in a child process, the floor both clients share:
// the entry's POST is answered with one presigned URL on this server, and
// every PUT's body is read to its end and dropped.
class UploadServer {
public:
    // Being in a child process, the server's own buffers and reading add nothing to the memory and
    // stalls measured in this one.
    UploadServer()
        : m_server([](int listener, int port) { serve(listener, port); })
    {
    }

    [[nodiscard]] QString url(const QString& path) const
    {
        // The path brings its own leading slash; the pattern puts nothing between port and path.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.port()).arg(path);
    }

private:
    static std::string lowered(std::string text)
    {
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char may hold.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    }

    static bool writeAll(int connection, const std::string& text)
    {
        // True only if a single write took the whole text; the replies sent here are short.
        return ::write(connection, text.data(), text.size()) == ssize_t(text.size());
    }

    // Serves one connection at a time and one request on each, and never returns. The port is
    // needed to name this same server in the reply to a POST.
    [[noreturn]] static void serve(int listener, int port)
    {
        std::vector<char> buffer(1 << 20);
        while (true) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            std::string head;
            size_t end = std::string::npos;
            // A read may end in the middle of the head or run on into the body, so the blank line
            // is searched for in all that has arrived. If the client closes before it, end stays
            // npos and no reply is sent.
            while ((end = head.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t got = ::read(connection, buffer.data(), 4096);
                if (got <= 0)
                    break;
                head.append(buffer.data(), size_t(got));
            }
            if (end != std::string::npos) {
                const std::string lower = lowered(head.substr(0, end));
                long long expected = 0;
                // "content-length:" is 15 characters long, and atoll skips the blank after it.
                // Without the header expected stays 0 and no more body is read.
                if (const size_t at = lower.find("content-length:"); at != std::string::npos)
                    expected = std::atoll(lower.c_str() + at + 15);
                // curl waits a second for this before a large body.
                if (lower.find("expect: 100-continue") != std::string::npos)
                    (void)writeAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
                // Part of the body may have come with the head. With 500 bytes read and the blank
                // line found at 196, 500 - 196 - 4 = 300 body bytes are already here; leaving them
                // out would make the loop wait for bytes that never come.
                long long received = (long long)(head.size() - end - 4);
                while (received < expected) {
                    const ssize_t got = ::read(connection, buffer.data(), buffer.size());
                    if (got <= 0)
                        break;
                    received += got;
                }
                // Stays empty for a PUT, which is then answered with a Content-Length of 0.
                std::string body;
                if (lower.rfind("post ", 0) == 0)
                    body = "{\"feedbackId\":\"bench\",\"uploadURLs\":[{\"filename\":\"upload.bin\",\"key\":\"k\","
                           "\"uploadURL\":\"http://127.0.0.1:" + std::to_string(port)
                        + "/put/upload.bin\",\"expiresInSeconds\":600}]}";
                (void)writeAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            }
            ::shutdown(connection, SHUT_WR);
            // Reads on until the client closes too. Closing a socket with unread data can reset
            // the connection and cost the client the reply.
            while (::read(connection, buffer.data(), 4096) > 0) {
            }
            ::close(connection);
        }
    }

    LoopbackChildServer m_server;
};

// Collected over our submissions only; the curl side adds nothing to it.
struct Figures {
    std::vector<double> untilUploadMs; // the entry's POST answered, the PUT starting
    double baselineMegabytes = 0;
    double peakMegabytes = 0;
    double longestStallMs = 0;
};

} // namespace
} // namespace vornbench

int main(int argc, char** argv)
{
    using namespace vornbench;
    using namespace vorn;
    QCoreApplication application(argc, argv);
    // Keeps info and debug messages from being written during the timed runs.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::signal(SIGPIPE, SIG_IGN);

    QTemporaryDir folder;
    if (!folder.isValid())
        fail("no temporary folder");
    const QString attachment = folder.filePath(QStringLiteral("upload.bin"));
    {
        // The inner scope closes the file, and so flushes it, before either side reads it.
        QFile file(attachment);
        if (!file.open(QIODevice::WriteOnly))
            fail("cannot write the attachment");
        QByteArray block(1 << 20, '\0');
        // Mixing in i >> 7 keeps the bytes from simply repeating every 256. The largest product,
        // 1048575 * 131, still fits an int.
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131) ^ (i >> 7));
        // The last block is cut to size: 47 full blocks make 49,283,072 bytes, and the 48th writes
        // the remaining 716,928.
        for (qint64 written = 0; written < attachmentBytes; written += block.size())
            file.write(block.constData(), std::min<qint64>(block.size(), attachmentBytes - written));
    }

    UploadServer server;
    QNetworkAccessManager network;
    const FeedbackAPIClient client(QUrl(server.url(QStringLiteral("/api"))), network);
    // Any token will do, as the server looks at no header but Content-Length and Expect.
    FeedbackSubmissionController controller(client, [] { return QStringLiteral("bench-token"); });
    FeedbackEntry entry;
    entry.category = FeedbackCategory::bug;
    entry.message = QStringLiteral("The grid froze");
    entry.attachments = {FeedbackAttachment{attachment}};

    Figures figures;
    // Read after the attachment is written and the client is built, so the rise reported at the
    // end leaves their memory out.
    figures.baselineMegabytes = residentMegabytes();
    // The two callbacks hold references to the locals of main and run only inside
    // RunSpecifiedBenchmarks, so those locals must live until then.
    registerComparison({.name = "Feedback/Upload50MB",
        .label = "submit of one entry with a 50 MB attachment vs curl -T of the file, one loopback server",
        .ours = [&] {
            const auto start = Clock::now();
            // Connected before submit, so that a phase change during that call is heard too. The
            // flag lives in the handler and starts false for each submission, so only the first
            // change to uploading is recorded.
            const QMetaObject::Connection heard = QObject::connect(&controller,
                &FeedbackSubmissionController::phaseChanged, [&, uploading = false](auto phase) mutable {
                    if (phase == FeedbackSubmissionController::Phase::uploading && !uploading) {
                        uploading = true;
                        figures.untilUploadMs.push_back(millisecondsSince(start));
                    }
                });
            controller.submit(entry);
            // The first function keeps the wait going until the phase is finished or failed; the
            // second samples memory meanwhile, so the peak is the highest sample seen, over all
            // submissions.
            const double stall = longestStallMs(
                [&] {
                    const auto phase = controller.phase();
                    return phase != FeedbackSubmissionController::Phase::finished
                        && phase != FeedbackSubmissionController::Phase::failed;
                },
                [&] { figures.peakMegabytes = std::max(figures.peakMegabytes, residentMegabytes()); });
            const Sample sample{millisecondsSince(start), std::nullopt};
            // The handler refers to this call's start; left connected, it would fire again in the
            // next submission, after start is gone.
            QObject::disconnect(heard);
            if (controller.phase() != FeedbackSubmissionController::Phase::finished)
                fail("the submission failed");
            figures.longestStallMs = std::max(figures.longestStallMs, stall);
            return sample;
        },
        .theirs = [&] {
            QProcess curl;
            const auto start = Clock::now();
            // With -f an HTTP error becomes a non-zero exit code, which the check below turns into
            // a failure. The time includes starting the curl process.
            curl.start(QStringLiteral("curl"),
                {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                    QStringLiteral("-T"), attachment, server.url(QStringLiteral("/put/upload.bin"))});
            if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
                fail("curl failed");
            return Sample{millisecondsSince(start), std::nullopt};
        },
        .pairs = 9,
        .goal = 1.2});

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparisons("The feedback upload against curl", "the same loopback server on both sides");
    std::printf("\nDuring our submissions: resident memory rose %.1f MB (%.1f to %.1f MB; goal < 16 MB); "
                "the main thread's longest stall %.1f ms (goal < 50 ms)\n",
        figures.peakMegabytes - figures.baselineMegabytes, figures.baselineMegabytes, figures.peakMegabytes,
        figures.longestStallMs);
    // Empty when a benchmark filter left the comparison out, and then there is no median to index.
    // With nine entries the index is 4, the fifth in order.
    if (!figures.untilUploadMs.empty()) {
        std::sort(figures.untilUploadMs.begin(), figures.untilUploadMs.end());
        std::printf("Of our time, the entry's POST until the upload starts: median %.1f ms\n",
            figures.untilUploadMs[figures.untilUploadMs.size() / 2]);
    }
    return 0;
}
