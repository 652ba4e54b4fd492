// The report of a file discovery could not read: its lines, the attempts cut
// at sixty, and the report folder it is saved as (with the data file only
// when the user agreed).

#include "VornTrevani/Import/ImportFailureReport.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include "CVornCore/Duck/DuckVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Checks the report's text line by line, then the folder it is saved in. The text tests give
// importFailureReportText either a real file in a temporary folder or a path with nothing behind
// it. The attempts are numbered from 1, so the last line shown tells how many were listed. The
// saving test keeps one target folder throughout, and its final count depends on what the earlier
// saves left there.
QStringList attempts(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(QStringLiteral("attempt %1").arg(i));
    return out;
}

} // namespace

TEST(ImportFailureReport, NamesTheFileTheErrorAndTheVersionsAndListsTheAttempts)
{
    QTemporaryDir folder;
    const QString path = writeTestFile(folder, QStringLiteral("Broken.TSV"), QByteArray(2048, 'x'));
    // The application version is process-wide state, set before the text is made because the
    // version line shows it.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    const QStringList lines = importFailureReportText(path, QStringLiteral("error.csv.failed"), attempts(2)).split(u'\n');
    // Ten fixed lines, the heading and at least one attempt make 12; the assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Automated import-failure report \u2014 Vorn Trevani couldn't read this file even "
                                       "after extensive auto-discovery."));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("File: Broken.TSV"));
    // Only the start is compared: 2048 bytes begin with 2 both as a byte count and as kilobytes,
    // so unit and rounding stay open.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Size: 2")));
    // The extension is lowered and gets its dot, while the file line keeps the name as written.
    EXPECT_EQ(lines[4], QStringLiteral("Extension: .tsv"));
    EXPECT_EQ(lines[5], QStringLiteral("Error code: error.csv.failed"));
    EXPECT_EQ(lines[6], QStringLiteral("App version: 1.2.3 (?)"));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("System: ")));
    EXPECT_EQ(lines[8], QStringLiteral("DuckDB: ") + QString::fromStdString(cvorn::duckdbLibraryVersion()));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("DuckDB: v1.")));
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[10], QStringLiteral("Discovery attempts:"));
    // mid(11) runs to the end, so this also proves that nothing follows the attempts.
    EXPECT_EQ(lines.mid(11), (QStringList{"\u2022 attempt 1", "\u2022 attempt 2"}));
}

TEST(ImportFailureReport, AVanishedFileAndAnEmptyCodeLeaveTheirLinesOutAndAttemptsStopAtSixty)
{
    const QString text = importFailureReportText(QStringLiteral("/gone/file.csv"), QString(), attempts(75));
    EXPECT_FALSE(text.contains(QStringLiteral("Size:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Error code:")));
    EXPECT_EQ(text.count(QStringLiteral("\u2022 ")), 60);
    // 75 attempts less the 60 listed leave 15 for the closing line.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\u2022 attempt 60\n\u2026 and 15 more")));
    // Exactly at the limit there must be no closing line with a count of zero.
    const QString sixty = importFailureReportText(QStringLiteral("/gone/file.csv"), QString(), attempts(60));
    EXPECT_TRUE(sixty.endsWith(QStringLiteral("\u2022 attempt 60")));
    EXPECT_TRUE(importFailureReportText(QStringLiteral("/gone/file.csv"), QString(), {}).endsWith(
        QStringLiteral("Discovery attempts:\n(none recorded)")));
}

TEST(ImportFailureReport, IsSavedAsAFolderWithTheFileOnlyWhenAskedFor)
{
    QTemporaryDir folder;
    const QString data = writeTestFile(folder, QStringLiteral("data.csv"), "a;b\n1;2\n");
    const QString target = folder.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(target));
    QString problem;
    const auto withoutData = saveImportFailureReport(target, QStringLiteral("the report"), std::nullopt, &problem);
    ASSERT_TRUE(withoutData) << problem.toStdString();
    EXPECT_EQ(QDir(*withoutData).entryList(QDir::Files), QStringList{"report.txt"});
    QFile report(QDir(*withoutData).filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), QByteArray("the report"));

    const auto withData = saveImportFailureReport(target, QStringLiteral("again"), data, &problem);
    ASSERT_TRUE(withData);
    EXPECT_NE(*withData, *withoutData) << "a second report does not overwrite the first";
    // entryList sorts by name, so the order is fixed.
    EXPECT_EQ(QDir(*withData).entryList(QDir::Files), (QStringList{"data.csv", "report.txt"}));

    // A missing target folder is an error with a message; it is not created.
    EXPECT_FALSE(saveImportFailureReport(folder.filePath(QStringLiteral("missing")), QStringLiteral("x"), std::nullopt, &problem));
    EXPECT_FALSE(problem.isEmpty());
    const auto gone = saveImportFailureReport(target, QStringLiteral("x"), folder.filePath(QStringLiteral("gone.csv")), &problem);
    EXPECT_FALSE(gone);
    // The two are the successful saves above; the one whose data file was gone left no folder.
    EXPECT_EQ(QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2) << "nothing half-written is left";
}
