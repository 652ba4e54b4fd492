#pragma once
// The report of a CSV or TSV file that import discovery could not read: a
// text describing the file, the engine's error code, the application's,
// system's and engine's versions and the discovery's attempts, for the
// makers.
//
// Where the feedback form cannot take it (no feedback service configured,
// or the form is busy with the user's own draft), the report is saved as a
// folder the user chooses — "report.txt" and, when the user agrees, a copy
// of the data file — for the user to send.
//
// Any thread (plain functions over the file system).

#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

// The lines, joined with line feeds (no trailing one): the headline, a blank
// line, "File: <name>", "Size: <size>" (when known), "Extension: .<ext>"
// (lower-cased), "Error code: <code>" (when not empty), "App version: …",
// "System: …", "DuckDB: v…", a blank line, "Discovery attempts:" and a
// bullet per attempt (the first 60; "… and N more" beyond), or "(none recorded)".
[[nodiscard]] QString importFailureReportText(const QString& path, const QString& errorCode,
    const QStringList& attemptSummaries);
// The file's size in words ("4.2 MB"); none when it cannot be read.
[[nodiscard]] std::optional<QString> fileSizeDescription(const QString& path);
// "<version> (<build>)", each "?" when unknown.
[[nodiscard]] QString appVersionDescription();

// Writes the report into a new folder inside `parentFolder` ("Import failure
// report - <file name>", numbered when taken): report.txt, and a copy of
// `dataFile` when given. The new folder's path, or none with `problem` set
// (what was already written is removed).
[[nodiscard]] std::optional<QString> saveImportFailureReport(const QString& parentFolder, const QString& reportText,
    const std::optional<QString>& dataFile, QString* problem);

} // namespace vorn
