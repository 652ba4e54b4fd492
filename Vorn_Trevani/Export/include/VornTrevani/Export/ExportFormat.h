#pragma once
// The file formats a frame is exported to, and what the file export keeps
// of the user's choices between two exports of one window: the chosen
// format and the options of each format (switching formats back and forth
// keeps each format's settings).

#include <VornCore/Export/ExportFormatOptions.h>

#include <QString>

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

// The path the file export writes: the chosen path, with the format's
// extension appended when its file name has none (any extension is kept).
[[nodiscard]] QString pathWithExportExtension(const QString& path, OutputFormat format);

struct FileExportChoices {
    OutputFormat targetFormat = OutputFormat::parquet;
    ParquetExportOptions parquetOptions;
    CSVExportOptions csvOptions;
    ExcelExportOptions excelOptions;

    // The options value of the chosen format.
    [[nodiscard]] ExportFormatOptions formatOptions() const;
};

} // namespace vorn
