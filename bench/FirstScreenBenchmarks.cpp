// vorn-first-screen-bench: the real application started on a CSV file it has
// never seen, as a user starts it (`make bench-first-screen`, under
// xvfb-run), against DuckDB reading the first 1,000 rows of the same file.
// The first screens are timed with the web engine able to run, as for a
// user who is not root.
//
//   FirstScreen/CSV/VisiData: from the application's start until its grid
//       draws rows (it writes one line to standard error then, with
//       VORN_REPORT_FIRST_ROWS set), against VisiData (Debian's `visidata`,
//       when it is installed) started on the same file in a terminal of its
//       own, until it writes a value of the file's first row. Paired as
//       Paired.h.
//   FirstScreen/CSV/DuckDB: the same start against a process of its own
//       opening a new DuckDB database and reading `read_csv(…) LIMIT 1000`
//       (vorn-bench-memory select-all, spawn to exit): what the least
//       program that shows the rows costs, for reference.
//   Then the application's peak memory within 8 s of that start (the value
//   counts and charts of every column computing), against the engine
//   computing the same analyses alone (vorn-bench-memory distributions).
//
// Every start gets a home of its own (settings, caches, instance socket), so
// the file is new to each. The data set (BenchData, 10 million rows by
// default: a CSV of about 1 GB) lives in the build folder. --busy-threads
// starts the comparisons beside busy processes of the bench's own.

#include "BareDuckDB.h"
#include "BenchData.h"
#include "BusyThreads.h"
#include "MemoryProbe.h"
#include "Paired.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vornbench;

namespace {

constexpr int startTimeoutMs = 120000;
constexpr int memoryWindowMs = 8000;

// The application in a home of its own; stopped when destroyed.
class Application {
public:
    // The executable this build made, or the one VORN_BENCH_APPLICATION names
    // (another build's, to compare two versions on the same machine).
    static QString program()
    {
        const QString other = qEnvironmentVariable("VORN_BENCH_APPLICATION");
        return other.isEmpty() ? QStringLiteral(VORN_APPLICATION) : other;
    }

    // `asAUser`: the web engine may run, as it does for a user who is not
    // root (the bench runs as root, where its sandbox refuses to start it
    // unless turned off): the chart pages the application makes ahead count.
    explicit Application(bool asAUser = false)
    {
        if (!m_home.isValid() || !QDir(m_home.path()).mkpath(QStringLiteral("runtime")))
            throw std::runtime_error("no home for the application");
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("VORN_REPORT_FIRST_ROWS"), QStringLiteral("1"));
        if (asAUser)
            environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // waitForReadyRead wakes for the current read channel only: on
        // standard output (which goes nowhere) every wait ran its full 100 ms,
        // and the starts read as multiples of 100 ms.
        m_process.setReadChannel(QProcess::StandardError);
    }

    ~Application()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Starts the application on `file`; returns the milliseconds until its
    // grid drew rows.
    double startUntilRowsDrawn(const std::string& file)
    {
        QElapsedTimer clock;
        clock.start();
        m_process.start(program(), {QString::fromStdString(file)});
        if (!m_process.waitForStarted(startTimeoutMs))
            throw std::runtime_error("the application did not start");
        QByteArray errors;
        while (clock.elapsed() < startTimeoutMs) {
            if (!m_process.waitForReadyRead(100) && m_process.state() == QProcess::NotRunning)
                throw std::runtime_error("the application ended before its grid drew rows");
            errors += m_process.readAllStandardError();
            if (errors.contains("vorn: the grid drew rows"))
                return double(clock.nsecsElapsed()) / 1e6;
            // Only the last line can still be growing into the marker.
            if (const qsizetype lastLine = errors.lastIndexOf('\n'); lastLine >= 0)
                errors.remove(0, lastLine + 1);
        }
        throw std::runtime_error("the application's grid drew no rows within two minutes");
    }

    // The peak resident memory of the application's process so far (VmHWM).
    [[nodiscard]] double peakMegabytes() const
    {
        std::ifstream status("/proc/" + std::to_string(m_process.processId()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stod(line.substr(6)) / 1024.0;
        throw std::runtime_error("the application's memory could not be read");
    }

    // The largest resident memory of the application with its helper
    // processes (the chart pages' web engine), sampled while it runs.
    [[nodiscard]] double treePeakMegabytes() const { return m_treePeakMegabytes; }

    // Keeps its standard error drained while it runs for `milliseconds`,
    // sampling the resident memory of its process tree every 100 ms.
    void runFor(qint64 milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            m_process.waitForReadyRead(int(std::clamp<qint64>(milliseconds - clock.elapsed(), 1, 100)));
            (void)m_process.readAllStandardError();
            m_treePeakMegabytes = std::max(m_treePeakMegabytes, treeResidentMegabytes(m_process.processId()));
            if (m_process.state() == QProcess::NotRunning)
                throw std::runtime_error("the application ended while its analyses ran");
        }
    }

private:
    // The resident memory of `root` and every process descended from it.
    static double treeResidentMegabytes(qint64 root)
    {
        std::map<qint64, std::pair<qint64, double>> processes; // pid → (parent, MB)
        for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isPid = false;
            const qint64 pid = name.toLongLong(&isPid);
            if (!isPid)
                continue;
            std::ifstream status("/proc/" + name.toStdString() + "/status");
            qint64 parent = 0;
            double megabytes = 0;
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("PPid:", 0) == 0)
                    parent = std::stoll(line.substr(5));
                else if (line.rfind("VmRSS:", 0) == 0)
                    megabytes = std::stod(line.substr(6)) / 1024.0;
            }
            processes[pid] = {parent, megabytes};
        }
        double total = 0;
        for (const auto& [pid, process] : processes) {
            for (qint64 ancestor = pid; ancestor > 1;) {
                if (ancestor == root) {
                    total += process.second;
                    break;
                }
                const auto found = processes.find(ancestor);
                if (found == processes.end())
                    break;
                ancestor = found->second.first;
            }
        }
        return total;
    }

    QTemporaryDir m_home;
    QProcess m_process;
    double m_treePeakMegabytes = 0;
};

// VisiData in a terminal of its own (a pseudo-terminal of 200 × 50), with a
// home of its own (no settings, no saved sheets); killed when destroyed.
class VisiData {
public:
    // The program on the PATH, if installed.
    static std::optional<std::string> program()
    {
        const QString found = QStandardPaths::findExecutable(QStringLiteral("vd"));
        return found.isEmpty() ? std::nullopt : std::optional(found.toStdString());
    }

    explicit VisiData(std::string program)
        : m_program(std::move(program))
    {
        if (!m_home.isValid())
            throw std::runtime_error("no home for VisiData");
    }
    ~VisiData()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_terminal >= 0)
            ::close(m_terminal);
    }
    VisiData(const VisiData&) = delete;
    VisiData& operator=(const VisiData&) = delete;

    // Starts VisiData on `file`; returns the milliseconds until it wrote
    // `firstRowText` to its terminal.
    double startUntilShown(const std::string& file, const std::string& firstRowText)
    {
        const std::string home = m_home.path().toStdString();
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 200;
        QElapsedTimer clock;
        clock.start();
        m_pid = ::forkpty(&m_terminal, nullptr, nullptr, &size);
        if (m_pid < 0)
            throw std::runtime_error("no terminal for VisiData");
        if (m_pid == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("HOME", home.c_str(), 1);
            ::execl(m_program.c_str(), "vd", file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string shown;
        char buffer[65536];
        while (clock.elapsed() < startTimeoutMs) {
            pollfd ready{m_terminal, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const ssize_t count = ::read(m_terminal, buffer, sizeof buffer);
            if (count <= 0 && errno != EINTR)
                throw std::runtime_error("VisiData ended before it showed the first row");
            if (count <= 0)
                continue;
            shown.append(buffer, size_t(count));
            if (shown.find(firstRowText) != std::string::npos)
                return double(clock.nsecsElapsed()) / 1e6;
            // Only the end can still be growing into the text.
            if (shown.size() > firstRowText.size())
                shown.erase(0, shown.size() - firstRowText.size());
        }
        throw std::runtime_error("VisiData showed no row within two minutes");
    }

private:
    std::string m_program;
    QTemporaryDir m_home;
    pid_t m_pid = -1;
    int m_terminal = -1;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The bench's own arguments, taken out of argv before Google Benchmark reads it.
struct Arguments {
    // The data set: 10 million rows, a CSV of about 1 GB.
    int64_t rows = 10000000;
    // --busy-threads[=n]: n processes (half the cores by default) keep cores
    // busy beside every start, as other programs would on a busy desktop.
    int busyThreads = 0;
};

Arguments takeArguments(int& argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--rows=", 0) == 0)
            arguments.rows = std::stoll(argument.substr(7));
        else if (argument == "--busy-threads")
            arguments.busyThreads = BusyThreads::half();
        else if (argument.rfind("--busy-threads=", 0) == 0)
            arguments.busyThreads = std::max(0, std::stoi(argument.substr(15)));
        else
            continue;
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return arguments;
}

// The application's peak memory within 8 s of its start on `file`, paired
// with the engine's own analyses of it, `pairs` times.
void compareMemory(const BenchData& data, const std::string& folder, int pairs, const std::string& beside)
{
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> ratios;
    std::vector<double> trees;
    for (int pair = 0; pair < pairs; ++pair) {
        const auto application = [&] {
            Application app;
            QElapsedTimer clock;
            clock.start();
            (void)app.startUntilRowsDrawn(data.csvPath);
            // The window is counted from the start, as a user sees it.
            app.runFor(memoryWindowMs - clock.elapsed());
            trees.push_back(app.treePeakMegabytes());
            return app.peakMegabytes();
        };
        const auto engine = [&] {
            QTemporaryDir caches(QString::fromStdString(folder + "/caches-XXXXXX"));
            const Sample sample
                = measureInOwnProcess({"distributions", data.csvPath, caches.path().toStdString(), "8000"});
            return *sample.peakMegabytes;
        };
        double a = 0;
        double b = 0;
        if (pair % 2 == 0) {
            a = application();
            b = engine();
        } else {
            b = engine();
            a = application();
        }
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    const double ratio = median(ratios);
    std::printf("\nPeak memory: the application within 8 s of its start on %s (every column's distributions "
                "computing), against the engine's same analyses alone (%s%s)\n",
        data.sizeText().c_str(), loadAverage().c_str(), beside.c_str());
    std::printf("  %9.0f MB vs %9.0f MB  ratio %.3f [%.2f .. %.2f] of medians %.3f (%d pairs)  goal <= 1.20: %s\n",
        median(ours), median(theirs), ratio, *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), median(ours) / median(theirs), pairs,
        ratio <= 1.2 ? "met" : "MISSED");
    std::printf("  the application with its helper processes (largest sampled resident sum): %.0f MB\n", median(trees));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Arguments arguments = takeArguments(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "vorn-first-screen-bench needs a display: run it under xvfb-run (make bench-first-screen)\n");
        return 1;
    }
    try {
        const std::string root = VORN_BENCH_DATA_DIR;
        const BenchData data = BenchData::prepare(root, arguments.rows);
        // Started after the data set is made: the load is beside the starts only.
        const BusyThreads load(arguments.busyThreads);
        const std::string beside
            = load.count() > 0 ? ", beside " + std::to_string(load.count()) + " busy processes of the bench's own" : "";
        const std::string query = "SELECT * FROM read_csv(" + cvorn::quoteLiteral(data.csvPath) + ") LIMIT 1000";
        const auto applicationStart = [&] {
            Application app(true);
            return Sample {app.startUntilRowsDrawn(data.csvPath), std::nullopt};
        };
        const std::optional<std::string> visiData = VisiData::program();
        if (visiData) {
            // A price, as the file spells it: a value no header or status line holds.
            const std::string firstPrice = BareDuckDB().firstValue(
                "SELECT price FROM read_csv(" + cvorn::quoteLiteral(data.csvPath) + ", all_varchar = true) LIMIT 1");
            if (firstPrice.empty())
                throw std::runtime_error("the data set's CSV has no first price");
            registerComparison({"FirstScreen/CSV/VisiData",
                "the application until its grid draws rows, " + data.sizeText()
                    + ", vs VisiData until its first row is on screen",
                applicationStart,
                [&, firstPrice] {
                    VisiData visi(*visiData);
                    return Sample {visi.startUntilShown(data.csvPath, firstPrice), std::nullopt};
                },
                {}, 15, 0.3});
        }
        registerComparison({"FirstScreen/CSV/DuckDB",
            "the application until its grid draws rows, " + data.sizeText()
                + ", vs DuckDB's first 1,000 rows (a process of its own; for reference)",
            applicationStart,
            [&] {
                QElapsedTimer clock;
                clock.start();
                (void)measureInOwnProcess({"select-all", query});
                return Sample {double(clock.nsecsElapsed()) / 1e6, std::nullopt};
            },
            {}, 9, std::nullopt});
        benchmark::RunSpecifiedBenchmarks();
        printComparisons("The application's first screen against VisiData and bare DuckDB", loadAverage() + beside);
        if (!visiData)
            std::printf("VisiData (Debian's visidata) is not installed: the comparison against it was not run.\n");
        compareMemory(data, data.folder, 3, beside);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-first-screen-bench: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
