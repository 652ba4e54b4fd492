#include "CsvLayoutDetection.h"
#include "CsvLayoutRepair.h"
#include "LocalFileReader.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cvorn::sqlcompile {

namespace {

// sniff_csv writes an absent character as "(empty)".
std::string character(const std::optional<std::string>& text)
{
    return !text || *text == "(empty)" ? std::string() : *text;
}

std::optional<CsvLayout> detect(const DuckConnection& connection, const std::string& path, const CsvArguments& arguments)
{
    // In the buffer the file is then read in: DuckDB's own buffer of 32 MB
    // is read from the file whole before the sniffer starts.
    std::optional<CsvLayout> layout = sniffCsvLayout(connection, path,
        arguments.dialect + arguments.reading + ", buffer_size = " + std::to_string(csvReadBufferSize(arguments)));
    // A source with options reads as they say; only DuckDB's own choice of
    // one column is second-guessed.
    if (layout && arguments.dialect.empty() && arguments.reading.empty()) {
        if (std::optional<CsvLayout> repaired = repairedCsvLayout(connection, path, *layout))
            return repaired;
    }
    return layout;
}

// The layout pins every column by name, and DuckDB takes no empty or
// repeated name there: a name cut to nothing at a NUL byte becomes
// "column<position>" and a repeated one gets "_<n>", as DuckDB names a
// header's missing and repeated names (the position zero-padded to the
// width of the last one).
void nameEveryColumn(std::vector<std::pair<std::string, std::string>>& columns)
{
    const size_t width = std::to_string(columns.empty() ? 0 : columns.size() - 1).size();
    std::set<std::string> taken;
    for (const auto& column : columns)
        taken.insert(column.first);
    std::set<std::string> used;
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string& name = columns[i].first;
        if (name.empty()) {
            const std::string position = std::to_string(i);
            name = "column" + std::string(width - position.size(), '0') + position;
        }
        if (used.count(name)) {
            std::string base = name;
            for (size_t n = 1; used.count(name) || taken.count(name); ++n)
                name = base + "_" + std::to_string(n);
        }
        used.insert(name);
    }
}

} // namespace

// sniff_csv takes read_csv's options and reports the layout read_csv would
// detect with them.
std::optional<CsvLayout> sniffCsvLayout(const DuckConnection& connection, const std::string& path,
    const std::string& options)
{
    DuckResult result;
    try {
        result = connection.query("SELECT Delimiter, Quote, Escape, NewLineDelimiter, Comment, SkipRows, HasHeader, "
                                  "to_json(Columns)::VARCHAR, DateFormat, TimestampFormat FROM sniff_csv("
            + quoteFilePath(path) + singleFileReading + options + ")");
    } catch (const EngineError& error) {
        if (error.errorType() == DUCKDB_ERROR_INTERRUPT)
            throw EngineFailure(errorcode::taskCancelled, "The task was cancelled");
        return std::nullopt;
    }
    if (result.rowCount() != 1)
        return std::nullopt;
    CsvLayout layout;
    layout.delimiter = character(result.text(0, 0));
    if (layout.delimiter.empty() || result.isNull(5, 0) || result.isNull(6, 0))
        return std::nullopt;
    layout.quote = character(result.text(1, 0));
    layout.escape = character(result.text(2, 0));
    const std::string newLine = character(result.text(3, 0));
    if (newLine == "\\n" || newLine == "\\r\\n" || newLine == "\\r")
        layout.newLine = newLine;
    layout.comment = character(result.text(4, 0));
    layout.skipRows = result.int64(5, 0);
    layout.header = result.text(6, 0) == std::optional<std::string>("true");
    const nlohmann::json columns = nlohmann::json::parse(result.text(7, 0).value_or(""), nullptr, false);
    if (!columns.is_array() || columns.empty())
        return std::nullopt;
    for (const auto& column : columns) {
        if (!column.is_object() || !column.contains("name") || !column.contains("type") || !column["name"].is_string()
            || !column["type"].is_string())
            return std::nullopt;
        // A header may hold a NUL byte; DuckDB hands every caller of its C
        // API the name up to it, so that is the column's name here too.
        std::string name = column["name"].get<std::string>();
        name.resize(std::min(name.size(), name.find('\0')));
        layout.columns.emplace_back(std::move(name), column["type"].get<std::string>());
    }
    nameEveryColumn(layout.columns);
    layout.dateFormat = character(result.text(8, 0));
    layout.timestampFormat = character(result.text(9, 0));
    return layout;
}

std::optional<CsvLayout> knownCsvLayout(const CLocalFlowSource& source, const CsvLayoutCache* cache)
{
    const std::optional<uint64_t> fingerprint = cache ? source.contentFingerprint() : std::nullopt;
    return fingerprint ? cache->find(source.path(), *fingerprint) : std::nullopt;
}

std::optional<CsvLayout> detectCsvLayout(const DuckConnection& connection, const CLocalFlowSource& source,
    const LocalFileReader& reader, CsvLayoutCache* cache)
{
    if (reader.format != LocalFileFormat::csv)
        return std::nullopt;
    // The version read before the detection: a file changed meanwhile is
    // stored under its older version, which no later request finds.
    const std::optional<uint64_t> fingerprint = cache ? source.contentFingerprint() : std::nullopt;
    std::optional<CsvLayout> layout = detect(connection, source.path(), reader.csvArguments);
    if (fingerprint && layout)
        cache->store(source.path(), *fingerprint, *layout);
    return layout;
}

} // namespace cvorn::sqlcompile
