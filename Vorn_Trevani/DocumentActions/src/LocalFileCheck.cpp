#include "VornTrevani/DocumentActions/LocalFileCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace vorn {

namespace {

struct FileCheckTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::LocalFileCheck)
};

// Why the file at `path` cannot be read by the engine, or none.
std::optional<QString> refusalOfFile(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Follows links: a link to a regular file is that file.
    const fs::file_status status = fs::status(fs::path(QFile::encodeName(path).toStdString()), error);
    switch (status.type()) {
    case fs::file_type::regular:
        break;
    case fs::file_type::not_found:
        return FileCheckTexts::tr("The file does not exist.");
    case fs::file_type::directory:
        return FileCheckTexts::tr("It is a folder, not a file.");
    case fs::file_type::none:
    case fs::file_type::unknown:
        return FileCheckTexts::tr("The file cannot be read.");
    default:
        // A pipe, a socket or a device: reading it would wait or never end.
        return FileCheckTexts::tr("It is not a regular file.");
    }
    if (!QFileInfo(path).isReadable())
        return FileCheckTexts::tr("The file cannot be read.");
    return std::nullopt;
}

} // namespace

LocalFileCheck checkLocalFile(const QString& path)
{
    LocalFileCheck check;
    // A folder is a data set of its parts (the engine reads the Parquet
    // files inside and says so when it holds none).
    if (const QFileInfo info(path); info.isDir()) {
        check.kind = OpenableFileKind::dataFile;
        if (!info.isReadable() || !info.isExecutable())
            check.refusal = FileCheckTexts::tr("The folder cannot be read.");
        return check;
    }
    check.kind = openableFileKind(path);
    if (check.kind == OpenableFileKind::unsupported) {
        check.refusal = FileCheckTexts::tr("Vorn Trevani cannot open files of this kind.");
        return check;
    }
    check.refusal = refusalOfFile(path);
    return check;
}

RefusedFilesMessage refusedFilesMessage(const QList<std::pair<QString, QString>>& refused)
{
    RefusedFilesMessage out;
    if (refused.isEmpty())
        return out;
    out.title = refused.size() == 1
        ? FileCheckTexts::tr("\u201C%1\u201D could not be added.").arg(QFileInfo(refused.front().first).fileName())
        : FileCheckTexts::tr("%n files could not be added.", nullptr, int(refused.size()));
    QStringList lines;
    for (const auto& [path, reason] : refused)
        lines.append(QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
    out.message = lines.join(u'\n');
    return out;
}

} // namespace vorn
