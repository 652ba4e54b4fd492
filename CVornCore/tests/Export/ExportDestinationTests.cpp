// Exports onto what a user already has, and exports that fail: writes that
// fail part-way (a file size limit, a full disk) in a child process, folders
// a partitioned export must not empty, the permissions and links of a
// replaced file, names that are not UTF-8, and the private folders that
// killed exports leave beside their destinations.

#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Export/CFileReplacement.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include "Support/PreviewTestSupport.h"
#include "Export/ExportDestination.h"
#include "Readers/PrivateFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cvorn;
namespace fs = std::filesystem;

namespace {

const std::string frameId = "E0000000-0000-4000-8000-00000000000E";

CFlowDataFrame queryFrame(const std::string& sql)
{
    return CFlowDataFrame(frameId, "Sales", CAnyFlowSource(CUserProvidedQuerySource("Q", sql, {}, {})));
}

// Some 13 MB of rows whose order DuckDB works out on all its threads: a
// failure part-way leaves its tasks running.
const std::string manyRows = "SELECT range AS n, md5(range::VARCHAR) AS s FROM range(300000) ORDER BY s";

struct Format {
    const char* name;
    const char* extension;
    std::function<CAnyFormatConfig()> config;
};

const std::vector<Format>& formats()
{
    static const std::vector<Format> all = {
        {"Arrow", ".arrow", [] { return CAnyFormatConfig(ArrowIPCFormatConfig()); }},
        {"Csv", ".csv", [] { return CAnyFormatConfig(CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true)); }},
        {"Parquet", ".parquet", [] { return CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::zstd, {})); }},
        {"JsonLines", ".jsonl", [] { return CAnyFormatConfig(JsonLinesFormatConfig()); }},
        {"Excel", ".xlsx", [] { return CAnyFormatConfig(ExcelFormatConfig(true)); }},
    };
    return all;
}

std::string content(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process; its exit status, or -1 when it was killed
// by a signal (a crash) or ran past `limit` (a deadlock), said in `what`.
int inChild(const std::function<int()>& body, std::chrono::seconds limit, std::string& what)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            what = "the child hung";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFSIGNALED(status)) {
        what = std::string("the child died of ") + ::strsignal(WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

// Mounts a file system of `size` over `folder`, for this process alone (a
// mount namespace of its own; without the right to make one, a user
// namespace too). Empty on success, else why not.
std::string mountTinyDisk(const std::string& folder, const std::string& size)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    return {};
}

class ExportDestinations : public cvorn::testing::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Checkpoints"));
    }

    COutcome<bool> exportTo(const CFlowDataFrame& frame, const std::string& file, CAnyFormatConfig format,
        const std::string& checkpoints = {})
    {
        const CPreviewEngine engine("", checkpoints.empty() ? path("Checkpoints") : checkpoints);
        const CExportEngine exporter(&engine);
        return exporter.exportFrame(frame, CLocalExportConfig(file, std::move(format)), CExternalCredentials{});
    }
};

// One engine exporting into one folder again and again (reusing the
// database of its private folder, made again under the same name): every
// export lands (the CSV files as written), and nothing else is left there.
TEST_F(ExportDestinations, ExportsOneAfterAnotherIntoOneFolderAllLandAndLeaveOnlyTheirFiles)
{
    const CPreviewEngine engine("", path("Checkpoints"));
    const CExportEngine exporter(&engine);
    const std::string out = path("out");
    fs::create_directories(out);
    std::vector<std::string> expected;
    for (int round = 0; round < 2; ++round) {
        for (const Format& format : formats()) {
            SCOPED_TRACE(std::string(format.name) + " round " + std::to_string(round));
            const std::string name = "n" + std::to_string(round) + format.extension;
            const std::string select = "SELECT range + " + std::to_string(round * 100) + " AS n FROM range(5)";
            const COutcome<bool> outcome = exporter.exportFrame(
                queryFrame(select), CLocalExportConfig(out + "/" + name, format.config()), CExternalCredentials{});
            ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
            expected.push_back(name);
            if (format.name == std::string("Csv")) {
                EXPECT_EQ(content(out + "/" + name), "n\n" + std::to_string(round * 100) + "\n"
                        + std::to_string(round * 100 + 1) + "\n" + std::to_string(round * 100 + 2) + "\n"
                        + std::to_string(round * 100 + 3) + "\n" + std::to_string(round * 100 + 4) + "\n");
            }
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(out), expected) << "no private folder or partial file stays";
}

// --- Writes that fail part-way.

enum class Limit { fileSize, fullDisk };

struct WriteFailure {
    const Format* format;
    Limit limit;
};

class ExportWriteFailure : public ExportDestinations, public ::testing::WithParamInterface<WriteFailure> {};

// In a child process whose writes hit the limit: the export fails with the
// reason and the destination, leaves nothing, and the engine exports again
// afterwards; DuckDB's worker threads were still running when the write
// failed, so a crash or a deadlock would show here (as it did, one run in
// three, for Arrow).
TEST_P(ExportWriteFailure, SaysWhyNamesTheDestinationLeavesNothingAndTheEngineGoesOn)
{
    const WriteFailure& failure = GetParam();
    const std::string disk = path("disk");
    fs::create_directories(disk);
    const std::string destination = disk + "/sales" + failure.format->extension;
    const std::string reason = failure.limit == Limit::fileSize ? "File too large" : "the disk is full";
    for (int run = 0; run < 3; ++run) {
        fs::remove(destination);
        std::string what;
        const int status = inChild(
            [&] {
                if (failure.limit == Limit::fileSize) {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{512 << 10, 512 << 10};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                } else if (const std::string refused = mountTinyDisk(disk, "512k"); !refused.empty()) {
                    std::fprintf(stderr, "%s\n", refused.c_str());
                    return 10;
                }
                const CPreviewEngine engine("", path("Checkpoints"));
                const CExportEngine exporter(&engine);
                const COutcome<bool> outcome = exporter.exportFrame(
                    queryFrame(manyRows), CLocalExportConfig(destination, failure.format->config()), CExternalCredentials{});
                if (outcome.isSuccess())
                    return 11;
                const CError error = GetOutcomeError(outcome);
                if (error.code != "error.file.write_failed" || error.message.find(destination) == std::string::npos
                    || error.message.find(reason) == std::string::npos) {
                    std::fprintf(stderr, "%s: %s\n", error.code.c_str(), error.message.c_str());
                    return 12;
                }
                if (!namesIn(disk).empty())
                    return 13;
                // The engine is usable: the same export of fewer rows succeeds.
                const COutcome<bool> again = exporter.exportFrame(queryFrame("SELECT 1 AS n, 'x' AS s"),
                    CLocalExportConfig(destination, failure.format->config()), CExternalCredentials{});
                if (!again.isSuccess()) {
                    std::fprintf(stderr, "%s\n", GetOutcomeError(again).message.c_str());
                    return 14;
                }
                return fs::is_regular_file(destination) && namesIn(disk).size() == 1 ? 0 : 15;
            },
            std::chrono::seconds(60), what);
        ASSERT_EQ(status, 0) << what << " (run " << run + 1 << "; 10: no tmpfs, 11: succeeded, 12: wrong error, "
                             << "13: left files, 14: the engine failed afterwards, 15: no file afterwards)";
    }
}

std::vector<WriteFailure> writeFailures()
{
    std::vector<WriteFailure> cases;
    for (const Format& format : formats()) {
        cases.push_back({&format, Limit::fileSize});
        cases.push_back({&format, Limit::fullDisk});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportWriteFailure, ::testing::ValuesIn(writeFailures()),
    [](const auto& row) {
        return std::string(row.param.format->name) + (row.param.limit == Limit::fileSize ? "FileSizeLimit" : "FullDisk");
    });

// A whole file written in memory first (a chart's image) lands the same
// way: on a full disk it says so and names the file, and the file it was to
// replace is still whole.
TEST_F(ExportDestinations, AWholeFileOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    const std::string disk = path("disk");
    fs::create_directories(disk);
    const std::string destination = disk + "/chart.png";
    std::string what;
    const int status = inChild(
        [&] {
            if (const std::string refused = mountTinyDisk(disk, "64k"); !refused.empty()) {
                std::fprintf(stderr, "%s\n", refused.c_str());
                return 10;
            }
            std::ofstream(destination) << "old image";
            try {
                replaceFileContents(destination, std::string(1 << 20, 'x'));
                return 11;
            } catch (const EngineFailure& failure) {
                const std::string message = failure.what();
                if (failure.code() != "error.file.write_failed" || message.find(destination) == std::string::npos
                    || message.find("the disk is full") == std::string::npos) {
                    std::fprintf(stderr, "%s: %s\n", failure.code().c_str(), message.c_str());
                    return 12;
                }
            }
            if (content(destination) != "old image")
                return 13;
            if (namesIn(disk) != std::vector<std::string> {"chart.png"})
                return 14;
            // A small one still fits.
            replaceFileContents(destination, "new image");
            return content(destination) == "new image" ? 0 : 15;
        },
        std::chrono::seconds(30), what);
    ASSERT_EQ(status, 0) << what << " (10: no tmpfs, 11: succeeded, 12: wrong error, 13: the old file changed, "
                         << "14: left files, 15: no small write afterwards)";
}

// --- What stands at the destination.

TEST_F(ExportDestinations, PartitionedExportTakesOnlyANewOrEmptyFolder)
{
    const CFlowDataFrame frame = queryFrame("SELECT range AS n, range % 2 AS half FROM range(10)");
    const auto partitioned = [] { return CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::snappy, {"half"})); };

    // A folder of the user's: its notes and its own folder stay, untouched.
    const std::string folder = path("parts");
    fs::create_directories(folder + "/keep");
    writeText("parts/notes.txt", "mine\n");
    const COutcome<bool> refused = exportTo(frame, folder, partitioned());
    ASSERT_FALSE(refused.isSuccess());
    EXPECT_EQ(GetOutcomeError(refused).code, "error.export.location_not_empty");
    EXPECT_NE(GetOutcomeError(refused).message.find(folder), std::string::npos) << GetOutcomeError(refused).message;
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"keep", "notes.txt"}));
    EXPECT_EQ(content(folder + "/notes.txt"), "mine\n");

    // A file of that name stays too.
    const std::string file = writeText("report", "a file\n");
    const COutcome<bool> onFile = exportTo(frame, file, partitioned());
    ASSERT_FALSE(onFile.isSuccess());
    EXPECT_EQ(GetOutcomeError(onFile).code, "error.file.write_failed");
    EXPECT_EQ(content(file), "a file\n");

    // An empty folder and a new name take the partitions.
    fs::create_directories(path("empty"));
    for (const std::string& target : {path("empty"), path("new")}) {
        ASSERT_TRUE(exportTo(frame, target, partitioned()).isSuccess()) << target;
        EXPECT_EQ(namesIn(target), (std::vector<std::string>{"half=0", "half=1"}));
    }
    EXPECT_EQ(namesIn(path("")), (std::vector<std::string>{"Checkpoints", "empty", "new", "parts", "report"}));
}

class ReplacedFile : public ExportDestinations, public ::testing::WithParamInterface<Format> {};

TEST_P(ReplacedFile, KeepsItsPermissionsAndItsLinks)
{
    const Format& format = GetParam();
    const std::string target = writeText(std::string("target") + format.extension, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const std::string link = path(std::string("link") + format.extension);
    fs::create_symlink(target, link);

    ASSERT_TRUE(exportTo(queryFrame("SELECT 42 AS answer"), link, format.config()).isSuccess());
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(fs::read_symlink(link), target);
    EXPECT_NE(content(target), "old") << "the file the link names was written";
    struct ::stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Written directly, a file keeps its permissions as well.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(exportTo(queryFrame("SELECT 43 AS answer"), target, format.config()).isSuccess());
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(path("")), (std::vector<std::string>{"Checkpoints", std::string("link") + format.extension,
                                     std::string("target") + format.extension}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ReplacedFile, ::testing::ValuesIn(formats()),
    [](const auto& row) { return std::string(row.param.name); });

// --- Where a file lands: the file system's answer, checked again at the rename.

// Each writer that lands a whole file: a frame's export and a chart's image.
enum class Writer { frameExport, wholeFile };

class LandedFile : public ExportDestinations, public ::testing::WithParamInterface<Writer> {
protected:
    // Writes `file`; the failure's message, or empty.
    std::string land(const std::string& file)
    {
        if (GetParam() == Writer::frameExport) {
            const COutcome<bool> outcome = exportTo(queryFrame("SELECT 1 AS n"), file,
                CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true));
            return outcome.isSuccess() ? std::string() : GetOutcomeError(outcome).message;
        }
        try {
            replaceFileContents(file, "bytes");
        } catch (const EngineFailure& failure) {
            return failure.what();
        }
        return {};
    }
};

// "base/d/../victim" with "d" a link: the folder is what the kernel says
// ("real", the folder the link's target sits in), not the text's "base".
TEST_P(LandedFile, ALinkInTheFolderLeadsWhereTheFileSystemSays)
{
    fs::create_directories(path("real/sub"));
    fs::create_directories(path("base"));
    fs::create_directory_symlink(path("real/sub"), path("base/d"));
    writeText("base/victim", "mine");
    writeText("real/victim", "old");
    ASSERT_EQ(land(path("base/d/../victim")), "");
    EXPECT_EQ(content(path("base/victim")), "mine") << "the folder's own file is not the one the path names";
    EXPECT_NE(content(path("real/victim")), "old");
    EXPECT_EQ(namesIn(path("real")), (std::vector<std::string>{"sub", "victim"}));
}

// A link another user made in a shared sticky folder (such as /tmp) could
// lead the write anywhere: it is not followed, as the kernel would not.
// The user's own link there is.
TEST_P(LandedFile, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's link needs root";
    fs::create_directories(path("shared"));
    ASSERT_EQ(::chmod(path("shared").c_str(), 01777), 0);
    writeText("victim", "precious");
    const std::string link = path("shared/report");
    fs::create_symlink(path("victim"), link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    const std::string refused = land(link);
    EXPECT_NE(refused.find("a link that another user made in a shared folder"), std::string::npos) << refused;
    EXPECT_EQ(content(path("victim")), "precious");
    EXPECT_TRUE(fs::is_symlink(link));

    fs::remove(link);
    fs::create_symlink(path("victim"), link);
    ASSERT_EQ(land(link), "");
    EXPECT_NE(content(path("victim")), "precious");
    EXPECT_TRUE(fs::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(Writers, LandedFile, ::testing::Values(Writer::frameExport, Writer::wholeFile),
    [](const auto& row) { return std::string(row.param == Writer::frameExport ? "FrameExport" : "WholeFile"); });

// What stands at the name when the output is renamed there must be nothing
// or a regular file: a FIFO or a link put there while the export ran is left
// as it is, and the export says so.
struct Swap {
    const char* name;
    bool fileBefore;
    void (*swapIn)(const std::string& target, const std::string& elsewhere);
    const char* says;
};

class SwappedAtTheRename : public ExportDestinations, public ::testing::WithParamInterface<Swap> {};

TEST_P(SwappedAtTheRename, IsNeverReplaced)
{
    const Swap& swap = GetParam();
    const std::string target = path("out.csv");
    const std::string elsewhere = writeText("elsewhere", "theirs");
    if (swap.fileBefore)
        writeText("out.csv", "mine");
    const ExportDestination destination(target, false);
    const PrivateFolder scratch(destination.folder(), ".vorn-export-");
    std::ofstream(scratch.path() + "/export") << "n\n1\n";
    fs::remove(target);
    swap.swapIn(target, elsewhere);
    try {
        destination.takeOutput(scratch.path() + "/export");
        ADD_FAILURE() << "the output replaced what was swapped in";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), "error.file.write_failed");
        EXPECT_NE(std::string(failure.what()).find(swap.says), std::string::npos) << failure.what();
    }
    struct ::stat status {};
    ASSERT_EQ(::lstat(target.c_str(), &status), 0);
    EXPECT_FALSE(S_ISREG(status.st_mode)) << "what was swapped in stays";
    EXPECT_EQ(content(elsewhere), "theirs");
}

INSTANTIATE_TEST_SUITE_P(Occupants, SwappedAtTheRename,
    ::testing::Values(Swap{"AFifoForTheFile", true,
                          [](const std::string& target, const std::string&) { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); },
                          "it is not a regular file"},
        Swap{"AFifoWhereNothingWas", false,
            [](const std::string& target, const std::string&) { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); },
            "it is not a regular file"},
        Swap{"ALinkForTheFile", true,
            [](const std::string& target, const std::string& elsewhere) { fs::create_symlink(elsewhere, target); },
            "a link was put in its place"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ExportDestinations, NamesThatAreNotUtf8)
{
    // A file name of any bytes is written under exactly that name.
    const std::string file = path("sales\xff.csv");
    const COutcome<bool> written = exportTo(queryFrame("SELECT 1 AS n"), file,
        CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true));
    ASSERT_TRUE(written.isSuccess()) << GetOutcomeError(written).code << ": " << GetOutcomeError(written).message;
    EXPECT_EQ(content(file), "n\n1\n");

    // A folder DuckDB cannot be told of: a write failure naming the destination readably.
    fs::create_directories(path("d\xfe"));
    const COutcome<bool> refused = exportTo(queryFrame("SELECT 1 AS n"), path("d\xfe/sales.csv"),
        CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true));
    ASSERT_FALSE(refused.isSuccess());
    const CError error = GetOutcomeError(refused);
    EXPECT_EQ(error.code, "error.file.write_failed");
    EXPECT_NE(error.message.find(path("d\xEF\xBF\xBD/sales.csv")), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("not UTF-8"), std::string::npos) << error.message;
}

// A name longer than the folder takes is refused in words before anything
// is written (the rename at the end would refuse it after the whole export),
// by the frame export and the whole-file save alike.
TEST_F(ExportDestinations, ANameTooLongForTheFolderIsRefusedInWordsBeforeAnythingIsWritten)
{
    const std::string file = path(std::string(255, 'n') + ".csv");
    const COutcome<bool> refused = exportTo(queryFrame("SELECT 1 AS n"), file,
        CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true));
    ASSERT_FALSE(refused.isSuccess());
    const CError error = GetOutcomeError(refused);
    EXPECT_EQ(error.code, "error.file.write_failed");
    EXPECT_NE(error.message.find("its name is 259 bytes long, and this folder takes names of at most 255 bytes"),
        std::string::npos) << error.message;
    try {
        replaceFileContents(file, "bytes");
        ADD_FAILURE() << "written";
    } catch (const EngineFailure& failure) {
        EXPECT_NE(failure.error().message.find("at most 255 bytes"), std::string::npos) << failure.error().message;
    }
    EXPECT_EQ(namesIn(path("")), std::vector<std::string>{"Checkpoints"});
}

// As a user who is not root (in a child process, its files handed to the
// user "nobody" first): a read-only file is refused as a write to it would
// be, by the frame export and the whole-file save, and stays as it was; a
// read-only folder is refused naming the destination, not a private folder
// the user never asked for.
TEST_F(ExportDestinations, AReadOnlyFileOrFolderIsRefusedAsAWriteWouldBeNamingTheDestination)
{
    const std::string locked = writeText("locked.csv", "mine\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    fs::create_directories(path("sealed"));
    ASSERT_EQ(::chmod(path("sealed").c_str(), 0555), 0);
    const std::string sealed = path("sealed/new.csv");
    const auto csv = [] { return CAnyFormatConfig(CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true)); };
    std::string what;
    const int status = inChild([&] {
        for (const auto& entry : fs::recursive_directory_iterator(path("")))
            if (::lchown(entry.path().c_str(), 65534, 65534) != 0)
                return 10;
        if (::lchown(path("").c_str(), 65534, 65534) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            return 11;
        const auto said = [&](const std::string& name, const COutcome<bool>& outcome) {
            std::ofstream(path(name)) << (outcome.isSuccess() ? std::string("written") : GetOutcomeError(outcome).message);
        };
        said("said-file.txt", exportTo(queryFrame("SELECT 1 AS n"), locked, csv()));
        said("said-folder.txt", exportTo(queryFrame("SELECT 1 AS n"), sealed, csv()));
        try {
            replaceFileContents(locked, "bytes");
            std::ofstream(path("said-whole.txt")) << "written";
        } catch (const EngineFailure& failure) {
            std::ofstream(path("said-whole.txt")) << failure.error().message;
        }
        return 0;
    }, std::chrono::seconds(60), what);
    ASSERT_EQ(status, 0) << what;
    EXPECT_EQ(content(locked), "mine\n");
    EXPECT_EQ(content(path("said-file.txt")), "Writing \"" + locked + "\" failed: it is read-only.");
    EXPECT_EQ(content(path("said-whole.txt")), "Writing \"" + locked + "\" failed: it is read-only.");
    EXPECT_EQ(content(path("said-folder.txt")), "Writing \"" + sealed + "\" failed: its folder is read-only.");
    EXPECT_EQ(namesIn(path("sealed")), std::vector<std::string>{});
}

// --- The folders of killed exports.

class KilledExports : public ExportDestinations {
protected:
    // Starts an export in a child process, kills it once its private folder
    // is there, and returns that folder.
    std::string killExportInto(const std::string& folder, const std::string& checkpoints)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            const CPreviewEngine engine("", checkpoints);
            const CExportEngine exporter(&engine);
            (void)exporter.exportFrame(queryFrame("SELECT a.range * b.range AS n FROM range(200000) a, range(20000) b"),
                CLocalExportConfig(folder + "/slow.csv",
                    CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true)),
                CExternalCredentials{});
            ::_exit(0);
        }
        std::string left;
        for (int wait = 0; wait < 2000 && left.empty(); ++wait) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().filename().string().starts_with(".vorn-export-")
                    && fs::exists(entry.path() / "export"))
                    left = entry.path().string();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        return left;
    }

    // Folders that look like an export's and are not abandoned ones: a
    // user's without the lock, names near the pattern, a link, and the
    // locked folder of a running export.
    std::vector<std::string> makeLookAlikes(const std::string& folder)
    {
        fs::create_directories(folder + "/.vorn-export-ABC123");
        std::ofstream(folder + "/.vorn-export-ABC123/notes.txt") << "mine";
        fs::create_directories(folder + "/.vorn-export-abc");
        fs::create_directories(folder + "/.vorn-export-abc1234");
        fs::create_directories(folder + "/elsewhere");
        fs::create_symlink(folder + "/elsewhere", folder + "/.vorn-export-LNK123");
        m_running = std::make_unique<PrivateFolder>(folder, ".vorn-export-");
        return {".vorn-export-ABC123", ".vorn-export-abc", ".vorn-export-abc1234", ".vorn-export-LNK123", "elsewhere",
            fs::path(m_running->path()).filename().string()};
    }

    std::unique_ptr<PrivateFolder> m_running;
};

TEST_F(KilledExports, FoldersLeftBesideDestinationsGoAtTheNextStartAndNothingElse)
{
    const std::string out = path("out");
    fs::create_directories(out);
    const std::string left = killExportInto(out, path("Checkpoints"));
    ASSERT_FALSE(left.empty()) << "the export never started writing";
    ASSERT_TRUE(fs::is_directory(left));
    std::vector<std::string> expected = makeLookAlikes(out);

    EXPECT_EQ(CExportEngine::removeAbandonedExports(path("Checkpoints")), 1u);
    EXPECT_FALSE(fs::exists(left));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(out), expected);
    EXPECT_EQ(content(out + "/.vorn-export-ABC123/notes.txt"), "mine");
    EXPECT_TRUE(namesIn(path("Checkpoints/exports-in-progress")).empty()) << "the killed export's record went too";
    EXPECT_EQ(CExportEngine::removeAbandonedExports(path("Checkpoints")), 0u);
}

TEST_F(KilledExports, AnExportSweepsItsOwnFolder)
{
    const std::string out = path("out");
    fs::create_directories(out);
    // Killed without a record of it anywhere.
    const std::string left = killExportInto(out, "");
    ASSERT_FALSE(left.empty()) << "the export never started writing";
    std::vector<std::string> expected = makeLookAlikes(out);

    ASSERT_TRUE(exportTo(queryFrame("SELECT 1 AS n"), out + "/next.csv",
        CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true))
                    .isSuccess());
    EXPECT_FALSE(fs::exists(left));
    expected.push_back("next.csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(out), expected);
}

} // namespace
