#include "VornTrevani/Export/ExportFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace vorn {

QString outputFormatLabel(OutputFormat format)
{
    switch (format) {
    case OutputFormat::csv: return QCoreApplication::translate("ExportFormat", "Comma Separated Values (CSV)");
    case OutputFormat::parquet: return QCoreApplication::translate("ExportFormat", "Parquet");
    case OutputFormat::json: return QCoreApplication::translate("ExportFormat", "JSON Lines");
    case OutputFormat::excel: return QCoreApplication::translate("ExportFormat", "Microsoft Excel");
    case OutputFormat::arrowIPC: return QCoreApplication::translate("ExportFormat", "Arrow IPC");
    }
    return {};
}

QString fileExtension(OutputFormat format)
{
    switch (format) {
    case OutputFormat::csv: return QStringLiteral("csv");
    case OutputFormat::parquet: return QStringLiteral("parquet");
    case OutputFormat::json: return QStringLiteral("jsonl");
    case OutputFormat::excel: return QStringLiteral("xlsx");
    case OutputFormat::arrowIPC: return QStringLiteral("arrow");
    }
    return {};
}

std::vector<OutputFormat> formatsInPickerOrder(const std::vector<OutputFormat>& allowed)
{
    std::vector<OutputFormat> ordered;
    for (OutputFormat format : {OutputFormat::parquet, OutputFormat::csv, OutputFormat::json, OutputFormat::excel,
             OutputFormat::arrowIPC})
        if (std::find(allowed.begin(), allowed.end(), format) != allowed.end())
            ordered.push_back(format);
    return ordered;
}

const std::vector<OutputFormat>& allFileFormats()
{
    static const std::vector<OutputFormat> formats{OutputFormat::csv, OutputFormat::parquet, OutputFormat::json,
        OutputFormat::excel, OutputFormat::arrowIPC};
    return formats;
}

bool exceedsExcelRowLimit(std::optional<uint64_t> nRows)
{
    return !nRows || *nRows > excelRowLimit;
}

QString pathWithExportExtension(const QString& path, OutputFormat format)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + fileExtension(format);
}

ExportFormatOptions FileExportChoices::formatOptions() const
{
    switch (targetFormat) {
    case OutputFormat::csv: return csvOptions;
    case OutputFormat::parquet: return parquetOptions;
    case OutputFormat::json: return JsonExportOptions{};
    case OutputFormat::excel: return excelOptions;
    case OutputFormat::arrowIPC: return ArrowIPCExportOptions{};
    }
    return parquetOptions;
}

} // namespace vorn
