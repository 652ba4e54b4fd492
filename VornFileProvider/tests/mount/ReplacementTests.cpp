// Replacing what stands at a name in the folder: `mv` onto a file, a save
// by rename (also while the new file is still open), the application's own
// exports (a frame, a chart image). S3 replaces an object in one step when
// another is copied onto its key, so the replaced object is never deleted
// first: a failure between the requests (a 500, a dropped connection)
// leaves the user's object as it was. Moves copy once, straight to the final
// key, and names the folder cannot hold are refused before any byte moves.

#include "MountedFolder.h"

#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Export/CFileReplacement.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <QThread>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn::fp::test;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

MountedFolder& folder = MountedFolder::shared();

// How a request fails: S3 answers 500, or the connection ends unanswered.
enum class Breakdown { internalError, droppedConnection };

std::string breakdownName(const ::testing::TestParamInfo<Breakdown>& info)
{
    return info.param == Breakdown::internalError ? "InternalError" : "DroppedConnection";
}

// The fake's switch that fails requests of `method` on `key` (`copy`: only
// a CopyObject, or only another PUT).
QByteArray failing(Breakdown breakdown, const std::string& method, const std::string& key, std::optional<bool> copy = std::nullopt)
{
    nlohmann::json rule = {{"method", method}, {"key", key}};
    if (copy)
        rule["copy"] = *copy;
    if (breakdown == Breakdown::droppedConnection)
        rule["drop"] = true;
    return QByteArray::fromStdString(nlohmann::json{{"failRequests", nlohmann::json::array({rule})}}.dump());
}

class Replacements : public MountTest {
protected:
    static void refresh(const QString& relative) { vorn::fp::test::refresh(folder, relative); }
    static QStringList ls(const QString& relative) { return vorn::fp::test::ls(folder, relative); }
    static Ran mv(const QString& from, const QString& to)
    {
        return runProgram(QStringLiteral("mv"), {folder.inFolder(from), folder.inFolder(to)});
    }
    static std::string read(const QString& relative)
    {
        QFile file(folder.inFolder(relative));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        return file.readAll().toStdString();
    }

    // The S3 requests sent from now on ("PUT /alpha/key", "DELETE …"), one a line.
    void markRequests() { m_requestsSeen = folder.server().requestsLog().size(); }
    [[nodiscard]] std::vector<std::string> requestsSinceMark(const std::string& method) const
    {
        std::vector<std::string> lines;
        std::istringstream log(folder.server().requestsLog().substr(m_requestsSeen));
        for (std::string line; std::getline(log, line);)
            if (line.starts_with(method + " "))
                lines.push_back(line.substr(0, line.find('?')));
        return lines;
    }

    static std::optional<std::string> alpha(const std::string& key) { return folder.object("alpha", key); }

    // A frame of `sql` exported as CSV with its header to `relative` in the
    // folder, as the application exports it.
    static cvorn::COutcome<bool> exportCsv(const QString& relative, const std::string& sql)
    {
        const QTemporaryDir checkpoints;
        const cvorn::CPreviewEngine engine("", checkpoints.path().toStdString());
        const cvorn::CExportEngine exporter(&engine);
        const cvorn::CFlowDataFrame frame("E0000000-0000-4000-8000-00000000000E", "Sales",
            cvorn::CAnyFlowSource(cvorn::CUserProvidedQuerySource("Q", sql, {}, {})));
        return exporter.exportFrame(frame,
            cvorn::CLocalExportConfig(QFile::encodeName(folder.inFolder(relative)).toStdString(),
                cvorn::CAnyFormatConfig(
                    cvorn::CommaSeparatedValuesFormatConfig(cvorn::CCSVDelimiterCode::comma, cvorn::CCompressionCode::none, true))),
            cvorn::CExternalCredentials{});
    }

private:
    size_t m_requestsSeen = 0;
};

class FailedReplacement : public Replacements, public ::testing::WithParamInterface<Breakdown> {
protected:
    // A folder of this case's own, so the cases meet nothing another left.
    [[nodiscard]] static std::string own(const std::string& folderName)
    {
        return folderName + (GetParam() == Breakdown::internalError ? "-500" : "-dropped");
    }
    [[nodiscard]] static QString shown(const std::string& key) { return QString::fromStdString("alpha/" + key); }
};

// `mv b a` within a folder and `mv dir1/b dir2/a` across folders, onto an
// existing `a`, with the copy onto `a` failing: mv fails, and S3 holds
// both objects exactly as before.
TEST_P(FailedReplacement, OfACopyLeavesTheReplacedObjectAndTheMovedOne)
{
    const std::string swap = own("swap");
    struct Case {
        std::string from;
        std::string to;
    };
    for (const Case& move : {Case{swap + "/new.csv", swap + "/kept.csv"}, Case{swap + "/in/new.csv", swap + "/out/kept.csv"}}) {
        folder.put("alpha", move.from, "the new bytes\n");
        folder.put("alpha", move.to, "the user's object\n");
        refresh(QStringLiteral("alpha"));
        ASSERT_EQ(read(shown(move.to)), "the user's object\n");
        folder.setControl(failing(GetParam(), "PUT", move.to, true));
        const Ran moved = mv(shown(move.from), shown(move.to));
        EXPECT_NE(moved.exitCode, 0) << move.to;
        folder.setControl("{}");
        EXPECT_EQ(alpha(move.to), std::optional<std::string>("the user's object\n")) << move.to;
        EXPECT_EQ(alpha(move.from), std::optional<std::string>("the new bytes\n")) << move.from;
        // The folder shows what S3 holds.
        EXPECT_EQ(read(shown(move.to)), "the user's object\n");
        EXPECT_EQ(read(shown(move.from)), "the new bytes\n");
    }
}

// The copy lands and the delete of the old key fails: the new bytes are in
// place, the old key is still there (nothing lost), mv says it failed, and
// the folder shows S3 as it now stands rather than the state before.
TEST_P(FailedReplacement, OfTheDeleteAfterTheCopyLosesNothingAndTheFolderShowsWhatS3Holds)
{
    const std::string from = own("half") + "/new.csv";
    const std::string to = own("half") + "/kept.csv";
    folder.put("alpha", from, "the new bytes\n");
    folder.put("alpha", to, "the user's object\n");
    refresh(QStringLiteral("alpha"));
    ASSERT_EQ(read(shown(to)), "the user's object\n");
    folder.setControl(failing(GetParam(), "DELETE", from));
    EXPECT_NE(mv(shown(from), shown(to)).exitCode, 0);
    folder.setControl("{}");
    EXPECT_EQ(alpha(to), std::optional<std::string>("the new bytes\n"));
    EXPECT_EQ(alpha(from), std::optional<std::string>("the new bytes\n"));
    EXPECT_TRUE(eventually([&] { return read(shown(to)) == "the new bytes\n"; }, 10000));
    EXPECT_EQ(read(shown(from)), "the new bytes\n");
}

// An editor's save: the new file is written under a name of its own and
// renamed onto the old one while still open. The upload at its close goes
// straight onto the old key; while it fails, the old object stays on S3,
// and the edit is kept for the next run, which uploads it.
TEST_P(FailedReplacement, OfASaveRenamedWhileOpenLeavesTheOldObjectUntilTheUploadLands)
{
    const std::string key = own("save") + "/report.csv";
    folder.put("alpha", key, "the saved report\n");
    refresh(QStringLiteral("alpha"));
    ASSERT_EQ(read(shown(key)), "the saved report\n");
    const QByteArray temporary = QFile::encodeName(folder.inFolder(QString::fromStdString("alpha/" + own("save") + "/.report.csv.swp")));
    const QByteArray target = QFile::encodeName(folder.inFolder(shown(key)));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << strerror(errno);
    const std::string edit = "the edited report\n";
    ASSERT_EQ(::write(fd, edit.data(), edit.size()), ssize_t(edit.size()));
    folder.setControl(failing(GetParam(), "PUT", key, false));
    ASSERT_EQ(::rename(temporary.constData(), target.constData()), 0) << strerror(errno);
    EXPECT_EQ(alpha(key), std::optional<std::string>("the saved report\n")) << "replaced before the upload";
    EXPECT_NE(::close(fd), 0) << "a failed upload fails the close";
    QThread::msleep(500); // the release after the close tries once more, and fails too
    EXPECT_EQ(alpha(key), std::optional<std::string>("the saved report\n"));
    EXPECT_FALSE(alpha(own("save") + "/.report.csv.swp"));
    folder.setControl("{}");

    folder.stop();
    folder.start();
    EXPECT_TRUE(eventually([&] { return alpha(key) == std::optional<std::string>(edit); }));
    EXPECT_TRUE(eventually([&] { return read(shown(key)) == edit; }));
}

// The same save whose fsync failed before the rename (the upload kept for a
// retry under the temporary name): the kept upload follows the file to its
// new name, and the next run puts the edit there, not under the old name:
// whether the file was closed before that run ended (its upload failing once
// more), or the daemon was killed between the rename and the close.
TEST_F(Replacements, AKeptUploadOfASaveRenamedWhileOpenGoesToItsNewName)
{
    for (const bool killedWhileOpen : {false, true}) {
        const std::string dir = killedWhileOpen ? "kept-save-killed" : "kept-save";
        SCOPED_TRACE(dir);
        const std::string key = dir + "/report.csv";
        folder.put("alpha", key, "the saved report\n");
        refresh(QStringLiteral("alpha"));
        ASSERT_EQ(read(QString::fromStdString("alpha/" + key)), "the saved report\n");
        const QByteArray temporary = QFile::encodeName(folder.inFolder(QString::fromStdString("alpha/" + key + ".tmp")));
        const QByteArray target = QFile::encodeName(folder.inFolder(QString::fromStdString("alpha/" + key)));
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << strerror(errno);
        const std::string edit = "the edited report\n";
        ASSERT_EQ(::write(fd, edit.data(), edit.size()), ssize_t(edit.size()));
        folder.setControl(QByteArray::fromStdString(nlohmann::json{{"failRequests",
            {{{"method", "PUT"}, {"key", key + ".tmp"}}, {{"method", "PUT"}, {"key", key}, {"copy", false}}}}}.dump()));
        EXPECT_NE(::fsync(fd), 0);
        ASSERT_EQ(::rename(temporary.constData(), target.constData()), 0) << strerror(errno);
        if (killedWhileOpen) {
            folder.kill();
            (void)::close(fd);
        } else {
            EXPECT_NE(::close(fd), 0);
            QThread::msleep(500); // the release after the close tries once more, and fails too
        }
        folder.setControl("{}");
        EXPECT_EQ(alpha(key), std::optional<std::string>("the saved report\n"));

        folder.stop();
        folder.start();
        EXPECT_TRUE(eventually([&] { return alpha(key) == std::optional<std::string>(edit); }));
        EXPECT_FALSE(alpha(key + ".tmp"));
    }
}

// The chart image's save (a whole file written beside its destination) and
// a frame's export (written in a private folder beside it), both onto an
// existing object, with the copy onto it failing: each fails, and the
// user's object is as it was, with nothing of theirs left behind.
TEST_P(FailedReplacement, OfTheApplicationsOwnSavesLeavesTheUsersFileAsItWas)
{
    const std::string saves = own("saves");
    folder.put("alpha", saves + "/chart.png", "the user's picture");
    folder.put("alpha", saves + "/frame.csv", "the user's table\n");
    refresh(QStringLiteral("alpha"));
    ASSERT_EQ(read(shown(saves + "/chart.png")), "the user's picture");

    folder.setControl(failing(GetParam(), "PUT", saves + "/chart.png", true));
    EXPECT_THROW(cvorn::replaceFileContents(QFile::encodeName(folder.inFolder(shown(saves + "/chart.png"))).toStdString(),
                     "a new picture"),
        cvorn::EngineFailure);
    folder.setControl(failing(GetParam(), "PUT", saves + "/frame.csv", true));
    EXPECT_FALSE(exportCsv(shown(saves + "/frame.csv"), "SELECT 1 AS n, 'new' AS s").isSuccess());
    folder.setControl("{}");

    EXPECT_EQ(alpha(saves + "/chart.png"), std::optional<std::string>("the user's picture"));
    EXPECT_EQ(alpha(saves + "/frame.csv"), std::optional<std::string>("the user's table\n"));
    EXPECT_THAT(folder.keys("alpha", saves + "/"), ::testing::UnorderedElementsAre(saves + "/chart.png", saves + "/frame.csv"));
    EXPECT_EQ(read(shown(saves + "/chart.png")), "the user's picture");
    EXPECT_EQ(read(shown(saves + "/frame.csv")), "the user's table\n");
}

INSTANTIATE_TEST_SUITE_P(Breakdowns, FailedReplacement,
    ::testing::Values(Breakdown::internalError, Breakdown::droppedConnection), breakdownName);

// A move to another folder under a new name, of a file and of a folder, and
// the exports into the folder: one copy each, straight to the final key,
// and what it replaced is not deleted.
TEST_F(Replacements, AMoveUnderANewNameCopiesOnceToTheFinalKey)
{
    folder.put("alpha", "once/from/one.txt", "one\n");
    folder.put("alpha", "once/from/tree/leaf.txt", "leaf\n");
    folder.put("alpha", "once/to/taken.txt", "replaced\n");
    refresh(QStringLiteral("alpha"));
    (void)ls(QStringLiteral("alpha/once/to"));
    (void)ls(QStringLiteral("alpha/once/from"));

    markRequests();
    ASSERT_TRUE(mv(QStringLiteral("alpha/once/from/one.txt"), QStringLiteral("alpha/once/to/taken.txt")).succeeded());
    EXPECT_EQ(requestsSinceMark("PUT"), (std::vector<std::string>{"PUT /alpha/once/to/taken.txt"}));
    EXPECT_EQ(requestsSinceMark("DELETE"), (std::vector<std::string>{"DELETE /alpha/once/from/one.txt"}));
    EXPECT_EQ(alpha("once/to/taken.txt"), std::optional<std::string>("one\n"));
    EXPECT_EQ(read(QStringLiteral("alpha/once/to/taken.txt")), "one\n");
    EXPECT_EQ(ls(QStringLiteral("alpha/once/to")), (QStringList{"taken.txt"}));

    markRequests();
    ASSERT_TRUE(mv(QStringLiteral("alpha/once/from/tree"), QStringLiteral("alpha/once/to/branch")).succeeded());
    EXPECT_EQ(requestsSinceMark("PUT"), (std::vector<std::string>{"PUT /alpha/once/to/branch/leaf.txt"}));
    EXPECT_EQ(alpha("once/to/branch/leaf.txt"), std::optional<std::string>("leaf\n"));
    EXPECT_THAT(folder.keys("alpha", "once/from/"), IsEmpty());

    folder.put("alpha", "once/to/export.csv", "the old export\n");
    refresh(QStringLiteral("alpha/once/to"));
    (void)ls(QStringLiteral("alpha/once/to"));
    markRequests();
    cvorn::replaceFileContents(QFile::encodeName(folder.inFolder(QStringLiteral("alpha/once/to/export.csv"))).toStdString(), "n\n1\n");
    const std::vector<std::string> puts = requestsSinceMark("PUT");
    EXPECT_EQ(std::count(puts.begin(), puts.end(), "PUT /alpha/once/to/export.csv"), 1);
    EXPECT_THAT(requestsSinceMark("DELETE"), ::testing::Not(::testing::Contains("DELETE /alpha/once/to/export.csv")));
    EXPECT_EQ(alpha("once/to/export.csv"), std::optional<std::string>("n\n1\n"));
    EXPECT_EQ(read(QStringLiteral("alpha/once/to/export.csv")), "n\n1\n");

    // A frame's export, written in its private folder and moved out under
    // the user's name: one copy onto that name, none under it in the
    // private folder.
    markRequests();
    const cvorn::COutcome<bool> exported = exportCsv(QStringLiteral("alpha/once/to/export.csv"), "SELECT 2 AS n");
    ASSERT_TRUE(exported.isSuccess()) << GetOutcomeError(exported).message;
    const std::vector<std::string> exportPuts = requestsSinceMark("PUT");
    EXPECT_EQ(std::count(exportPuts.begin(), exportPuts.end(), "PUT /alpha/once/to/export.csv"), 1);
    EXPECT_EQ(std::count_if(exportPuts.begin(), exportPuts.end(), [](const std::string& line) {
        return line.find("/.vorn-export-") != std::string::npos && line.ends_with("/export.csv");
    }), 0) << "copied under the user's name inside the private folder first";
    EXPECT_EQ(alpha("once/to/export.csv"), std::optional<std::string>("n\n2\n"));
    EXPECT_THAT(folder.keys("alpha", "once/to/"), ::testing::UnorderedElementsAre("once/to/taken.txt", "once/to/export.csv",
        "once/to/branch/leaf.txt"));
}

// A name no key can be shown under (an escape the folder never writes, such
// as "%25" for a "%" it shows as itself), and a name longer than 255 bytes:
// refused at once with an error that says which (EINVAL, ENAMETOOLONG),
// whether a program creates, renames or only asks first, and an export to
// such a name says so in words before it writes anything.
TEST_F(Replacements, NamesTheFolderCannotHoldAreRefusedBeforeAnyByteMoves)
{
    folder.put("alpha", "names/source.txt", "source\n");
    refresh(QStringLiteral("alpha"));
    (void)ls(QStringLiteral("alpha/names"));
    const std::string longName(259, 'n');
    struct Case {
        std::string name;
        int error;
    };
    for (const Case& refused : {Case{"50%25.csv", EINVAL}, Case{longName, ENAMETOOLONG}}) {
        const std::string shown = refused.name.substr(0, 20);
        const QByteArray path = QFile::encodeName(folder.inFolder(QStringLiteral("alpha/names/"))) + QByteArray::fromStdString(refused.name);
        markRequests();
        struct stat status {};
        EXPECT_NE(::stat(path.constData(), &status), 0) << shown;
        EXPECT_EQ(errno, refused.error) << shown << ": " << strerror(errno);
        errno = 0;
        EXPECT_LT(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644), 0) << shown;
        EXPECT_EQ(errno, refused.error) << shown << ": " << strerror(errno);
        const QByteArray source = QFile::encodeName(folder.inFolder(QStringLiteral("alpha/names/source.txt")));
        EXPECT_NE(::rename(source.constData(), path.constData()), 0) << shown;
        EXPECT_EQ(errno, refused.error) << shown << ": " << strerror(errno);

        try {
            cvorn::replaceFileContents(path.toStdString(), "bytes that never move");
            ADD_FAILURE() << shown << " was written";
        } catch (const cvorn::EngineFailure& failure) {
            const std::string said = failure.error().message;
            EXPECT_THAT(said, ::testing::Not(HasSubstr("Invalid argument"))) << said;
            EXPECT_THAT(said, HasSubstr(refused.error == ENAMETOOLONG ? "255 bytes" : "cannot hold a file named \"50%25.csv\""))
                << said;
        }
        EXPECT_THAT(requestsSinceMark("PUT"), IsEmpty()) << shown;
        EXPECT_THAT(requestsSinceMark("DELETE"), IsEmpty()) << shown;
    }
    EXPECT_THAT(folder.keys("alpha", "names/"), ::testing::ElementsAre("names/source.txt"));
    // A name that reads as a key is taken as always.
    QFile made(folder.inFolder(QStringLiteral("alpha/names/50%.csv")));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("fifty");
    made.close();
    EXPECT_EQ(alpha("names/50%.csv"), std::optional<std::string>("fifty"));
}

// rmdir of a folder this run listed as empty, while S3 holds a key under it
// that nobody was shown: the folder is not empty, and the key stays.
TEST_F(Replacements, RemovingAFolderNeverTakesAKeyNobodyWasShown)
{
    ASSERT_TRUE(runProgram(QStringLiteral("mkdir"), {folder.inFolder(QStringLiteral("alpha/scratch"))}).succeeded());
    ASSERT_THAT(ls(QStringLiteral("alpha/scratch")), IsEmpty());
    folder.put("alpha", "scratch/only-copy.csv", "the only copy\n");
    const Ran removed = runProgram(QStringLiteral("rmdir"), {folder.inFolder(QStringLiteral("alpha/scratch"))});
    EXPECT_NE(removed.exitCode, 0);
    EXPECT_THAT(removed.errors.toStdString(), HasSubstr("not empty"));
    EXPECT_EQ(alpha("scratch/only-copy.csv"), std::optional<std::string>("the only copy\n"));
    EXPECT_EQ(ls(QStringLiteral("alpha/scratch")), (QStringList{"only-copy.csv"}));
}

} // namespace
