#include "VornTrevani/Export/ExportDestinations.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vorn {

std::vector<ExportDestination> exportDestinations(std::optional<FlowSourceLocation> location)
{
    using D = ExportDestination;
    if (!location)
        return {D::local, D::awsS3, D::awsAthena, D::googleBigQuery, D::clickhouse, D::motherduck, D::postgres};
    switch (*location) {
    case FlowSourceLocation::athena: return {D::local, D::awsS3, D::awsAthena};
    case FlowSourceLocation::local: return {D::local, D::awsS3, D::motherduck};
    case FlowSourceLocation::bigQuery: return {D::local, D::awsS3, D::googleBigQuery};
    case FlowSourceLocation::clickhouse: return {D::local, D::awsS3, D::clickhouse};
    case FlowSourceLocation::motherduck: return {D::local, D::awsS3, D::motherduck};
    case FlowSourceLocation::postgres: return {D::local, D::awsS3, D::postgres};
    case FlowSourceLocation::snowflake:
    case FlowSourceLocation::mixedLocation:
    case FlowSourceLocation::mixedInformation: break;
    }
    return exportDestinations(std::nullopt);
}

QString exportDestinationTitle(ExportDestination destination)
{
    switch (destination) {
    case ExportDestination::local: return QCoreApplication::translate("ExportDestinations", "Local File");
    case ExportDestination::awsS3: return QCoreApplication::translate("ExportDestinations", "Amazon S3");
    case ExportDestination::awsAthena: return QCoreApplication::translate("ExportDestinations", "Amazon Athena");
    case ExportDestination::googleBigQuery: return QCoreApplication::translate("ExportDestinations", "Google BigQuery");
    case ExportDestination::clickhouse: return QCoreApplication::translate("ExportDestinations", "ClickHouse");
    case ExportDestination::motherduck: return QCoreApplication::translate("ExportDestinations", "MotherDuck");
    case ExportDestination::postgres: return QCoreApplication::translate("ExportDestinations", "PostgreSQL");
    }
    return {};
}

QString exportDestinationRawValue(ExportDestination destination)
{
    switch (destination) {
    case ExportDestination::local: return QStringLiteral("Local");
    case ExportDestination::awsS3: return QStringLiteral("Amazon S3");
    case ExportDestination::awsAthena: return QStringLiteral("Athena");
    case ExportDestination::googleBigQuery: return QStringLiteral("BigQuery");
    case ExportDestination::clickhouse: return QStringLiteral("ClickHouse");
    case ExportDestination::motherduck: return QStringLiteral("MotherDuck");
    case ExportDestination::postgres: return QStringLiteral("Postgres");
    }
    return {};
}

std::optional<ExportDestination> exportDestinationFromRawValue(const QString& text)
{
    for (ExportDestination destination : exportDestinations(std::nullopt))
        if (exportDestinationRawValue(destination) == text)
            return destination;
    return std::nullopt;
}

QString lastSelectedDestinationKey(std::optional<FlowSourceLocation> location)
{
    return QStringLiteral("lastSelectedSource.")
        + (location ? QString::fromLatin1(rawValue(*location).data(), qsizetype(rawValue(*location).size()))
                    : QStringLiteral("import"));
}

std::vector<QString> localFilesRead(const FlowDataFrame& frame)
{
    std::vector<QString> paths;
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
    const QString targetPath = target.exists() ? target.canonicalFilePath() : target.absoluteFilePath();
    for (const QString& source : localFilesRead(frame)) {
        const QFileInfo read(source);
        const QString readPath = read.exists() ? read.canonicalFilePath() : read.absoluteFilePath();
        if (readPath == targetPath)
            return true;
    }
    return false;
}

bool isS3LocationRoot(const QString& path, const std::optional<QString>& s3Root, bool orInIt)
{
    if (!s3Root || s3Root->isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(*s3Root).absoluteFilePath());
    const QString chosen = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (chosen == root)
        return true;
    return orInIt && QFileInfo(chosen).absolutePath() == root;
}

} // namespace vorn
