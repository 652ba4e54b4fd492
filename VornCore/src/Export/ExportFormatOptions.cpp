/*
 * Converts the export format options to and from JSON and into the engine's format configs. Three
 * constant tables tie each enumeration case to its text and its engine code, and all lookups in
 * either direction go through them, so a new case needs just one new row. Decoding is strict about
 * unknown texts, while encoding falls back to a table's first row.
 */
#include "VornCore/Export/ExportFormatOptions.h"

#include "VornCore/Foundation/Json.h"
#include <array>
#include <utility>

namespace vorn {

namespace {

// One table per enumeration: case, text value, engine code.
template <class Enum, class Code>
struct Entry {
    Enum value;
    // Used both as the raw value and in the JSON, so changing one makes previously written JSON
    // unreadable.
    std::string_view text;
    Code code;
};

// The first row doubles as the fallback of entryOf, so the order matters: here it is snappy.
constexpr std::array<Entry<ParquetCompressionFormat, cvorn::CCompressionCode>, 4> parquetCompressions{{
    {ParquetCompressionFormat::snappy, "snappy", cvorn::CCompressionCode::snappy},
    {ParquetCompressionFormat::none, "none", cvorn::CCompressionCode::none},
    {ParquetCompressionFormat::zstd, "zstd", cvorn::CCompressionCode::zstd},
    {ParquetCompressionFormat::gzip, "gzip", cvorn::CCompressionCode::gzip},
}};

// Has no snappy row: "snappy" decodes for Parquet but raises a DecodingError for CSV.
constexpr std::array<Entry<CSVCompressionFormat, cvorn::CCompressionCode>, 3> csvCompressions{{
    {CSVCompressionFormat::none, "none", cvorn::CCompressionCode::none},
    {CSVCompressionFormat::zstd, "zstd", cvorn::CCompressionCode::zstd},
    {CSVCompressionFormat::gzip, "gzip", cvorn::CCompressionCode::gzip},
}};

// The tab's text is two characters, a backslash and a "t", not a real tab character. JSON that
// holds a real tab is therefore refused.
constexpr std::array<Entry<CSVDelimiterOption, cvorn::CCSVDelimiterCode>, 6> csvDelimiters{{
    {CSVDelimiterOption::comma, ",", cvorn::CCSVDelimiterCode::comma},
    {CSVDelimiterOption::pipe, "|", cvorn::CCSVDelimiterCode::pipe},
    {CSVDelimiterOption::tab, "\\t", cvorn::CCSVDelimiterCode::tab},
    {CSVDelimiterOption::space, " ", cvorn::CCSVDelimiterCode::space},
    {CSVDelimiterOption::semicolon, ";", cvorn::CCSVDelimiterCode::semicolon},
    {CSVDelimiterOption::asterisk, "*", cvorn::CCSVDelimiterCode::asterisk},
}};

// Returns a reference into the table, which is valid for the whole run because the tables are
// constants at namespace scope.
template <class Table, class Enum>
const auto& entryOf(const Table& table, Enum value)
{
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry;
    }
    // Reached only for a value without a row, such as an integer cast to the enumeration. It
    // yields the first row instead of failing.
    return table.front();
}

// Matches the exact text, case included: "gzip" is found, "GZIP" gives nullopt.
template <class Table>
auto fromText(const Table& table, std::string_view text) -> std::optional<decltype(table.front().value)>
{
    for (const auto& entry : table) {
        if (entry.text == text)
            return entry.value;
    }
    return std::nullopt;
}

// The member `key` read as one of `table`'s text values.
template <class Table>
auto enumMember(const Json& object, std::string_view key, const Table& table, std::string_view typeName)
{
    // The result type follows from the table, so one function serves all three enumerations. A
    // text without a row, say "lz4", throws a DecodingError that names the type and the text.
    const std::string text = json::string(object, key);
    if (auto value = fromText(table, text))
        return *value;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize " + std::string(typeName) + " from invalid String value " + text);
}

} // namespace

// The views point at string literals in the tables, so they never dangle.
std::string_view rawValue(ParquetCompressionFormat format) { return entryOf(parquetCompressions, format).text; }
std::string_view rawValue(CSVCompressionFormat format) { return entryOf(csvCompressions, format).text; }
std::string_view rawValue(CSVDelimiterOption option) { return entryOf(csvDelimiters, option).text; }

std::optional<ParquetCompressionFormat> parquetCompressionFormatFromRawValue(std::string_view text)
{
    return fromText(parquetCompressions, text);
}
std::optional<CSVCompressionFormat> csvCompressionFormatFromRawValue(std::string_view text)
{
    return fromText(csvCompressions, text);
}
std::optional<CSVDelimiterOption> csvDelimiterOptionFromRawValue(std::string_view text)
{
    return fromText(csvDelimiters, text);
}

cvorn::CCompressionCode engineCode(ParquetCompressionFormat format) { return entryOf(parquetCompressions, format).code; }
cvorn::CCompressionCode engineCode(CSVCompressionFormat format) { return entryOf(csvCompressions, format).code; }
cvorn::CCSVDelimiterCode engineCode(CSVDelimiterOption option) { return entryOf(csvDelimiters, option).code; }

Json ParquetExportOptions::toJson() const
{
    Json out = Json::object();
    // Written as text, not as the enumeration's number, so reordering the cases does not change
    // the meaning of stored JSON.
    out["compression"] = std::string(rawValue(compression));
    out["partitionKeys"] = Json(partitionKeys);
    return out;
}

ParquetExportOptions ParquetExportOptions::fromJson(const Json& value)
{
    // Checked first, so that the member reads below can rely on having an object.
    json::requireObject(value, "ParquetExportOptions");
    ParquetExportOptions options;
    options.compression = enumMember(value, "compression", parquetCompressions, "ParquetCompressionFormat");
    std::vector<std::string> keys;
    // Keeps the keys in their listed order, duplicates included; an empty array gives no partition
    // keys.
    for (const Json& key : json::array(value, "partitionKeys"))
        keys.push_back(json::asString(key, "\"partitionKeys\""));
    options.partitionKeys = std::move(keys);
    return options;
}

Json CSVExportOptions::toJson() const
{
    Json out = Json::object();
    out["delimiter"] = std::string(rawValue(delimiter));
    out["compression"] = std::string(rawValue(compression));
    // Left out when unset instead of written as null; fromJson reads it back as an optional
    // member.
    if (partitionKey)
        out["partitionKey"] = *partitionKey;
    out["useHeader"] = useHeader;
    return out;
}

CSVExportOptions CSVExportOptions::fromJson(const Json& value)
{
    json::requireObject(value, "CSVExportOptions");
    CSVExportOptions options;
    options.delimiter = enumMember(value, "delimiter", csvDelimiters, "CSVDelimiterOption");
    options.compression = enumMember(value, "compression", csvCompressions, "CSVCompressionFormat");
    options.partitionKey = json::optionalString(value, "partitionKey");
    options.useHeader = json::boolean(value, "useHeader");
    return options;
}

Json ExcelExportOptions::toJson() const
{
    Json out = Json::object();
    out["useHeader"] = useHeader;
    return out;
}

ExcelExportOptions ExcelExportOptions::fromJson(const Json& value)
{
    json::requireObject(value, "ExcelExportOptions");
    return ExcelExportOptions{json::boolean(value, "useHeader")};
}

// There are no settings to store, but the empty object is still needed, as fromJson refuses a
// value that is not an object.
Json JsonExportOptions::toJson() const { return Json::object(); }

JsonExportOptions JsonExportOptions::fromJson(const Json& value)
{
    json::requireObject(value, "JsonExportOptions");
    return {};
}

Json ArrowIPCExportOptions::toJson() const { return Json::object(); }

ArrowIPCExportOptions ArrowIPCExportOptions::fromJson(const Json& value)
{
    json::requireObject(value, "ArrowIPCExportOptions");
    return {};
}

cvorn::CAnyFormatConfig toCAnyFormatConfig(const ExportFormatOptions& options)
{
    // One overload per alternative of the variant: adding a format without its overload here stops
    // the build at std::visit.
    struct Convert {
        cvorn::CAnyFormatConfig operator()(const ParquetExportOptions& parquet) const
        {
            // Of the five formats, only Parquet hands partition keys to the engine.
            return cvorn::ParquetFormatConfig(engineCode(parquet.compression), parquet.partitionKeys);
        }
        cvorn::CAnyFormatConfig operator()(const CSVExportOptions& csv) const
        {
            return cvorn::CommaSeparatedValuesFormatConfig(
                engineCode(csv.delimiter), engineCode(csv.compression), csv.useHeader);
        }
        cvorn::CAnyFormatConfig operator()(const ExcelExportOptions& excel) const
        {
            return cvorn::ExcelFormatConfig(excel.useHeader);
        }
        // JSON exports are written as JSON Lines, one value per line, not as a single array.
        cvorn::CAnyFormatConfig operator()(const JsonExportOptions&) const { return cvorn::JsonLinesFormatConfig(); }
        cvorn::CAnyFormatConfig operator()(const ArrowIPCExportOptions&) const { return cvorn::ArrowIPCFormatConfig(); }
    };
    return std::visit(Convert{}, options);
}

} // namespace vorn
