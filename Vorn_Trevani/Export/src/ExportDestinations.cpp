/*
 * Answers where an export would land: on a file the frame itself reads, or at the S3 folder. Paths
 * are compared after links are resolved, so two spellings of one place count as the same.
 */
#include "VornTrevani/Export/ExportDestinations.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vorn {

std::vector<QString> localFilesRead(const FlowDataFrame& frame)
{
    std::vector<QString> paths;
    // Base sources that are not local files are passed over, and a file read twice is listed once.
    for (const auto& source : frame.source().getBaseSources())
        if (const auto* local = dynamic_cast<const LocalFlowSource*>(source.get())) {
            const QString path = QString::fromStdString(local->url().path());
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
    return paths;
}

bool exportWouldReplaceSource(const FlowDataFrame& frame, const QString& path)
{
    const QFileInfo target(path);
    // canonicalFilePath is empty for a file that does not exist. Without the fallback to the
    // absolute path, two different missing files would compare as equal.
    const QString targetPath = target.exists() ? target.canonicalFilePath() : target.absoluteFilePath();
    for (const QString& source : localFilesRead(frame)) {
        const QFileInfo read(source);
        const QString readPath = read.exists() ? read.canonicalFilePath() : read.absoluteFilePath();
        if (readPath == targetPath)
            return true;
    }
    return false;
}

QString pathThroughLinks(const QString& path)
{
    // A path that exists resolves whole; a new file's through its folder; a
    // path of nothing on disk stays as written.
    const QFileInfo info(path);
    if (const QString whole = info.canonicalFilePath(); !whole.isEmpty())
        return whole;
    if (const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool isS3LocationRoot(const QString& path, const std::optional<QString>& s3Root, bool orInIt)
{
    if (!s3Root || s3Root->isEmpty() || path.isEmpty())
        return false;
    const QString root = pathThroughLinks(*s3Root);
    const QString chosen = pathThroughLinks(path);
    if (chosen == root)
        return true;
    // Only direct children count: with the root "/s3", "/s3/bucket" is accepted and
    // "/s3/bucket/data" is not.
    return orInIt && QFileInfo(chosen).absolutePath() == root;
}

} // namespace vorn
