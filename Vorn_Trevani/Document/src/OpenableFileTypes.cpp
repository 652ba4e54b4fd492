/*
 * Decides how a path should be opened, from its file name and an optional MIME type. The
 * one-argument openableFileKind derives the type from the name and calls the other, which tests
 * from the most specific kind to the most general.
 */
#include "VornTrevani/Document/OpenableFileTypes.h"

#include <VornCore/Sources/XlsxWorkbookName.h>

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace vorn {

const std::vector<QString>& supportedDataFileTypes()
{
    static const std::vector<QString> types{fileTypes::parquet, fileTypes::jsonl, fileTypes::xlsx, fileTypes::csv,
        fileTypes::tsv, fileTypes::arrow, fileTypes::feather};
    return types;
}

const std::set<std::string>& supportedDataFileExtensions()
{
    static const std::set<std::string> extensions{
        "parquet", "jsonl", "xlsx", "xlsm", "csv", "tsv", "arrow", "arrows", "feather"};
    return extensions;
}

const std::set<std::string>& openableFileExtensions()
{
    // Built once on first use, starting from the data extensions, so a new one there is openable
    // here too.
    static const std::set<std::string> extensions = [] {
        std::set<std::string> all = supportedDataFileExtensions();
        all.insert("vornproj");
        all.insert("pq");
        return all;
    }();
    return extensions;
}

// Equality is tested before the MIME database, so a type name the system has not registered still
// matches itself.
bool typeConformsTo(const QString& type, const QString& target)
{
    if (type.isEmpty())
        return false;
    if (type == target)
        return true;
    const QMimeType known = QMimeDatabase().mimeTypeForName(type);
    return known.isValid() && known.inherits(target);
}

OpenableFileKind openableFileKind(const QString& path, const std::optional<QString>& type)
{
    // The suffix after the last dot of the file name, as a path extension is.
    const QString fileName = QFileInfo(path).fileName();
    // Requiring dot > 0 means a hidden file such as ".csv" has no extension, while "data.old.CSV"
    // gives "csv".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const std::string ext = dot > 0 ? fileName.mid(dot + 1).toLower().toStdString() : std::string();
    const bool hasType = type && !type->isEmpty();

    // The project suffix decides before any type is looked at.
    if (ext == "vornproj")
        return OpenableFileKind::project;
    if (hasType && *type == fileTypes::vornProject)
        return OpenableFileKind::project;
    if (hasType && typeConformsTo(*type, fileTypes::vornConnection))
        return OpenableFileKind::connectionFile;
    // Must come before the data file test, because "xlsx" and "xlsm" are also in that extension
    // set and would be reported as plain data files.
    if (isXlsxWorkbookName(fileName.toStdString()) || (hasType && typeConformsTo(*type, fileTypes::xlsx)))
        return OpenableFileKind::excel;
    if (supportedDataFileExtensions().count(ext))
        return OpenableFileKind::dataFile;
    // Reached when the suffix settled nothing, so a file with an unfamiliar name can still open by
    // its type.
    if (hasType)
        for (const QString& dataType : supportedDataFileTypes())
            if (typeConformsTo(*type, dataType))
                return OpenableFileKind::dataFile;
    return OpenableFileKind::unsupported;
}

OpenableFileKind openableFileKind(const QString& path)
{
    // MatchExtension looks at the name alone, so the file is not opened. The database's default
    // type means no match and is passed on as no type.
    const QMimeType byName = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    std::optional<QString> type;
    if (byName.isValid() && !byName.isDefault())
        type = byName.name();
    return openableFileKind(path, type);
}

} // namespace vorn
