/*
 * Builds a plain text report about a file that could not be imported and saves it in a folder of
 * its own, with a copy of the data file if one is given. The text and the saving are separate
 * steps: the caller passes the finished text to the save function. Saving either completes or
 * removes the new folder again, so a failed attempt is not meant to leave half a report behind.
 */
#include "VornTrevani/Import/ImportFailureReport.h"

#include "VornTrevani/Platform/SaveTarget.h"

#include "CVornCore/Duck/DuckVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>

namespace vorn {

namespace {

struct ReportTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportFailureReport)
};

// Caps the attempts written out: with 75 of them, 60 are listed and a closing line says "and 15
// more".
constexpr int listedAttempts = 60;

} // namespace

// Folders and missing paths give nullopt, which makes the report leave out its size line. Units
// step by 1024, so 1536 bytes read as 1.5 kB in an English locale.
std::optional<QString> fileSizeDescription(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
}

// Version "1.4" gives "1.4 (?)", and an unset version gives "? (?)".
QString appVersionDescription()
{
    const QString version = QCoreApplication::applicationVersion();
    // The version and the build number; this build carries no build number
    // of its own.
    return QStringLiteral("%1 (?)").arg(version.isEmpty() ? QStringLiteral("?") : version);
}

QString importFailureReportText(const QString& path, const QString& errorCode, const QStringList& attemptSummaries)
{
    const QFileInfo info(path);
    QStringList lines;
    lines.append(ReportTexts::tr("Automated import-failure report \u2014 Vorn Trevani couldn't read this file even "
                                 "after extensive auto-discovery."));
    lines.append(QString());
    lines.append(QStringLiteral("File: ") + info.fileName());
    if (const std::optional<QString> size = fileSizeDescription(path))
        lines.append(QStringLiteral("Size: ") + *size);
    lines.append(QStringLiteral("Extension: .") + info.suffix().toLower());
    if (!errorCode.isEmpty())
        lines.append(QStringLiteral("Error code: ") + errorCode);
    lines.append(QStringLiteral("App version: ") + appVersionDescription());
    lines.append(QStringLiteral("System: ") + QSysInfo::prettyProductName() + QStringLiteral(" (")
        + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')'));
    lines.append(QStringLiteral("DuckDB: ") + QString::fromStdString(cvorn::duckdbLibraryVersion()));
    lines.append(QString());
    lines.append(ReportTexts::tr("Discovery attempts:"));
    for (int i = 0; i < std::min<int>(int(attemptSummaries.size()), listedAttempts); ++i)
        lines.append(QStringLiteral("\u2022 ") + attemptSummaries.at(i));
    if (attemptSummaries.size() > listedAttempts)
        lines.append(QStringLiteral("\u2026 and %1 more").arg(attemptSummaries.size() - listedAttempts));
    if (attemptSummaries.isEmpty())
        lines.append(QStringLiteral("(none recorded)"));
    return lines.join(QLatin1Char('\n'));
}

// Returns the absolute path of the new folder, or nullopt with the reason in the optional problem
// argument.
std::optional<QString> saveImportFailureReport(
    const QString& parentFolder, const QString& reportText, const std::optional<QString>& dataFile, QString* problem)
{
    const auto fail = [problem](const QString& why) -> std::optional<QString> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QDir parent(parentFolder);
    if (!parent.exists())
        return fail(ReportTexts::tr("The folder \u201C%1\u201D does not exist.").arg(parentFolder));
    const QString base = QStringLiteral("Import failure report - ")
        + (dataFile ? QFileInfo(*dataFile).fileName() : QStringLiteral("file"));
    QString name = base;
    // Counts up from 2 until a name is free: "X", then "X 2", then "X 3". An earlier report is
    // therefore never reused or overwritten.
    for (int n = 2; parent.exists(name); ++n)
        name = base + QStringLiteral(" %1").arg(n);
    if (!parent.mkdir(name))
        return fail(ReportTexts::tr("A folder cannot be made in \u201C%1\u201D.").arg(parentFolder));
    QDir folder(parent.filePath(name));
    // Removes only the folder made just above, whose name was unused before, so nothing older is
    // deleted with it.
    const auto undo = [&folder] { folder.removeRecursively(); };

    const QString reportPath = folder.filePath(QStringLiteral("report.txt"));
    if (const std::optional<QString> refused = saveTargetRefusal(reportPath)) {
        undo();
        return fail(ReportTexts::tr("The report could not be written: %1").arg(*refused));
    }
    QSaveFile report(reportPath);
    // The conditions run in order and stop at the first failure. The report appears under its
    // final name only when the commit succeeds.
    if (!report.open(QIODevice::WriteOnly) || report.write(reportText.toUtf8()) < 0 || !report.commit()) {
        const QString why = report.errorString();
        undo();
        return fail(ReportTexts::tr("The report could not be written: %1").arg(why));
    }
    if (dataFile) {
        QFile data(*dataFile);
        if (!data.copy(folder.filePath(QFileInfo(*dataFile).fileName()))) {
            // The reason is taken before the clean-up, for the message that follows it.
            const QString why = data.errorString();
            undo();
            return fail(ReportTexts::tr("The data file could not be copied: %1").arg(why));
        }
    }
    return folder.absolutePath();
}

} // namespace vorn
