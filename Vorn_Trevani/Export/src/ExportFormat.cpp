/*
 * Holds the rules that tie output formats to their labels, file extensions and options.
 * outputFormatOfExtension reads an extension and fileExtension writes one, and the two path
 * functions combine them to keep a file name in step with the chosen format. FileExportChoices
 * picks the options that belong to its target format, for the export and for analytics.
 */
#include "VornTrevani/Export/ExportFormat.h"

#include <VornCore/Foundation/Json.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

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

// The order comes from the list here, not from `allowed`, which only decides what is kept;
// duplicates in `allowed` therefore appear once.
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

// An unknown row count is treated as too many; a count equal to the limit still fits.
bool exceedsExcelRowLimit(std::optional<uint64_t> nRows)
{
    return !nRows || *nRows > excelRowLimit;
}

// Takes the extension without its dot, in any case. Several extensions may mean one format, so
// fileExtension(outputFormatOfExtension(...)) need not give back the same text: "tsv" leads to
// "csv".
std::optional<OutputFormat> outputFormatOfExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    if (lower == u"parquet" || lower == u"pq")
        return OutputFormat::parquet;
    if (lower == u"csv" || lower == u"tsv")
        return OutputFormat::csv;
    if (lower == u"jsonl" || lower == u"ndjson")
        return OutputFormat::json;
    if (lower == u"xlsx")
        return OutputFormat::excel;
    if (lower == u"arrow" || lower == u"arrows" || lower == u"feather")
        return OutputFormat::arrowIPC;
    return std::nullopt;
}

// Appends and never replaces: for CSV, "out.TSV" stays as it is, "data.v2" becomes "data.v2.csv"
// and "out.parquet" becomes "out.parquet.csv". An empty path stays empty, so it does not turn into
// a bare ".csv".
QString pathWithExportExtension(const QString& path, OutputFormat format)
{
    if (path.isEmpty() || outputFormatOfExtension(QFileInfo(path).suffix()) == format)
        return path;
    return path + QLatin1Char('.') + fileExtension(format);
}

// Swaps a known extension for that of the format: "out.csv" becomes "out.parquet". A suffix that
// names no format, as in "report.v2", is taken as part of the name and kept.
QString nameForFormat(const QString& name, OutputFormat format)
{
    const QString suffix = QFileInfo(name).suffix();
    const std::optional<OutputFormat> named = outputFormatOfExtension(suffix);
    if (!named || *named == format)
        return name;
    // Only the suffix is cut, so the dot before it remains for the new extension.
    return name.left(name.size() - suffix.size()) + fileExtension(format);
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

QVariantMap FileExportChoices::analyticsProperties() const
{
    // Goes through the options' own JSON, so the properties carry the same keys as toJson writes.
    const auto asProperty = [](const auto& options) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(options.toJson().dump())).toVariant();
    };
    // JSON Lines and Arrow IPC keep this empty list, so "export_options" is present for those
    // formats too.
    QVariant options = QVariantList();
    switch (targetFormat) {
    case OutputFormat::csv: options = asProperty(csvOptions); break;
    case OutputFormat::parquet: options = asProperty(parquetOptions); break;
    case OutputFormat::excel: options = asProperty(excelOptions); break;
    case OutputFormat::json:
    case OutputFormat::arrowIPC: break;
    }
    return {{QStringLiteral("export_type"), fileExtension(targetFormat)}, {QStringLiteral("export_options"), options}};
}

} // namespace vorn
