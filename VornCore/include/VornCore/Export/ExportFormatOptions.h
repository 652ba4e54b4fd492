#pragma once
// The file format of an export and its options, as the export sheets fill
// them: Parquet, CSV, JSON Lines, Excel workbook or Arrow IPC file. Local
// files take any of the five; Athena and BigQuery destinations take CSV or
// Parquet. Plain values with a JSON form.
//
// Each options value converts into the engine's format record
// (toCAnyFormatConfig), whose texts the engine writes into its statements.

#include "VornCore/Foundation/JsonFwd.h"

#include "CVornCore/Export/CFormatConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

enum class ParquetCompressionFormat { snappy, none, zstd, gzip };
enum class CSVCompressionFormat { none, zstd, gzip };
// `tab`'s text value is the two characters backslash and "t"; the files and
// the engine's texts hold a real tab character.
enum class CSVDelimiterOption { comma, pipe, tab, space, semicolon, asterisk };

// Text values, which are also the JSON form: "snappy", "none", "zstd", "gzip";
// ",", "|", "\\t", " ", ";", "*".
std::string_view rawValue(ParquetCompressionFormat format);
std::string_view rawValue(CSVCompressionFormat format);
std::string_view rawValue(CSVDelimiterOption option);
// Exact, case-sensitive matches of the text values; nothing otherwise.
std::optional<ParquetCompressionFormat> parquetCompressionFormatFromRawValue(std::string_view text);
std::optional<CSVCompressionFormat> csvCompressionFormatFromRawValue(std::string_view text);
std::optional<CSVDelimiterOption> csvDelimiterOptionFromRawValue(std::string_view text);

// The engine's codes.
cvorn::CCompressionCode engineCode(ParquetCompressionFormat format);
cvorn::CCompressionCode engineCode(CSVCompressionFormat format);
cvorn::CCSVDelimiterCode engineCode(CSVDelimiterOption option);

struct ParquetExportOptions {
    ParquetCompressionFormat compression = ParquetCompressionFormat::snappy;
    // Columns by which the output is partitioned (a folder per value), in order.
    std::vector<std::string> partitionKeys;

    friend bool operator==(const ParquetExportOptions&, const ParquetExportOptions&) = default;
    // {"compression", "partitionKeys"}; reading requires both.
    [[nodiscard]] Json toJson() const;
    static ParquetExportOptions fromJson(const Json& value);
};

struct CSVExportOptions {
    CSVDelimiterOption delimiter = CSVDelimiterOption::comma;
    CSVCompressionFormat compression = CSVCompressionFormat::none;
    // Kept and written to JSON; a CSV export is not partitioned by it.
    std::optional<std::string> partitionKey;
    bool useHeader = true;

    friend bool operator==(const CSVExportOptions&, const CSVExportOptions&) = default;
    // {"delimiter", "compression", ["partitionKey",] "useHeader"}; reading
    // requires all but "partitionKey".
    [[nodiscard]] Json toJson() const;
    static CSVExportOptions fromJson(const Json& value);
};

struct ExcelExportOptions {
    bool useHeader = true;

    friend bool operator==(const ExcelExportOptions&, const ExcelExportOptions&) = default;
    [[nodiscard]] Json toJson() const;
    static ExcelExportOptions fromJson(const Json& value);
};

struct JsonExportOptions {
    friend bool operator==(const JsonExportOptions&, const JsonExportOptions&) = default;
    // An empty object.
    [[nodiscard]] Json toJson() const;
    static JsonExportOptions fromJson(const Json& value);
};

struct ArrowIPCExportOptions {
    friend bool operator==(const ArrowIPCExportOptions&, const ArrowIPCExportOptions&) = default;
    // An empty object.
    [[nodiscard]] Json toJson() const;
    static ArrowIPCExportOptions fromJson(const Json& value);
};

// Any of the five; the set is closed, so every value has a format record.
using ExportFormatOptions
    = std::variant<ParquetExportOptions, CSVExportOptions, ExcelExportOptions, JsonExportOptions, ArrowIPCExportOptions>;

// The engine's record of the options (base fields 0 and true, the format
// numbers of the engine). Cannot fail.
[[nodiscard]] cvorn::CAnyFormatConfig toCAnyFormatConfig(const ExportFormatOptions& options);

} // namespace vorn
