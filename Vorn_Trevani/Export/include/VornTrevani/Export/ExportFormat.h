#pragma once
// The file formats a frame is exported to, and what the file export keeps
// of the user's choices between two exports of one window: the chosen
// format and the options of each format (switching formats back and forth
// keeps each format's settings).

#include <VornCore/Export/ExportFormatOptions.h>

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

enum class OutputFormat { csv, parquet, json, excel, arrowIPC };

// "Comma Separated Values (CSV)", "Parquet", "JSON Lines", "Microsoft Excel", "Arrow IPC".
[[nodiscard]] QString outputFormatLabel(OutputFormat format);
// Without the dot: "csv", "parquet", "jsonl", "xlsx", "arrow".
[[nodiscard]] QString fileExtension(OutputFormat format);
// The format picker's order (Parquet, CSV, JSON Lines, Excel, Arrow IPC),
// keeping only the formats in `allowed`, whatever their order there.
[[nodiscard]] std::vector<OutputFormat> formatsInPickerOrder(const std::vector<OutputFormat>& allowed);
// Every format a local file takes.
[[nodiscard]] const std::vector<OutputFormat>& allFileFormats();

// A workbook sheet holds at most this many rows below its header.
inline constexpr uint64_t excelRowLimit = 1048576;
// The Excel warning shows when the row count is unknown or over the limit.
[[nodiscard]] bool exceedsExcelRowLimit(std::optional<uint64_t> nRows);

// The format a file's extension names (any case): "parquet" and "pq"
// Parquet, "csv" and "tsv" CSV, "jsonl" and "ndjson" JSON Lines, "xlsx"
// Excel, "arrow", "arrows" and "feather" Arrow IPC; none for any other.
[[nodiscard]] std::optional<OutputFormat> outputFormatOfExtension(const QString& extension);
// The path the file export writes in `format`: the chosen path when its
// extension names that format, else with the format's extension appended
// (so "sales.txt" becomes "sales.txt.csv"): the file's name always says what
// it holds.
[[nodiscard]] QString pathWithExportExtension(const QString& path, OutputFormat format);
// The file name `name` for another format: an extension that names a
// format gives way to `format`'s; any other name is left as it is.
[[nodiscard]] QString nameForFormat(const QString& name, OutputFormat format);

struct FileExportChoices {
    OutputFormat targetFormat = OutputFormat::parquet;
    ParquetExportOptions parquetOptions;
    CSVExportOptions csvOptions;
    ExcelExportOptions excelOptions;

    // The options value of the chosen format.
    [[nodiscard]] ExportFormatOptions formatOptions() const;
    // What the analytics event of a file export says of it: "export_type"
    // (the extension) and "export_options" (the chosen format's settings as
    // stored; an empty list for JSON Lines and Arrow IPC).
    [[nodiscard]] QVariantMap analyticsProperties() const;
};

} // namespace vorn
