#include "CsvLayoutRepair.h"

#include "CsvLayoutDetection.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>

namespace cvorn::sqlcompile {

namespace {

// read_csv's options for counting a reading's rows without stopping at a bad
// line: lines that do not fit are skipped, and a quote that never closes
// does not end the file (as it does a strict count). Lines with a field too
// many are taken, so such a count only bounds the lines a reading leaves out.
constexpr const char* leniently = ", ignore_errors = true, strict_mode = false";

// A query of the repair; nothing when DuckDB refuses it (that way of reading
// the file is not one).
std::optional<DuckResult> tryQuery(const DuckConnection& connection, const std::string& sql)
{
    try {
        return connection.query(sql);
    } catch (const EngineError& error) {
        if (error.errorType() == DUCKDB_ERROR_INTERRUPT)
            throw EngineFailure(errorcode::taskCancelled, "The task was cancelled");
        return std::nullopt;
    }
}

std::optional<int64_t> rowCount(const DuckConnection& connection, const std::string& reader)
{
    const std::optional<DuckResult> result = tryQuery(connection, "SELECT count(*) FROM " + reader);
    if (!result || result->rowCount() != 1)
        return std::nullopt;
    return result->int64(0, 0);
}

// How a candidate reading of the file quotes and pads its fields.
enum class Reading {
    // The sniffer's layout with the delimiter, quoted with double quotes, as
    // the file's lines show: the sniffer keeps to no quoting when a quote
    // that never closes breaks every quoted reading of its sample, and DuckDB
    // then reads "Smith, J" as two fields.
    quoted,
    // …without quotes: a quote that never closes in a file of unquoted
    // fields would take every line after it into one record.
    unquoted,
    // As the sniffer reads the file when quoted fields may hold quotes of
    // their own ("pedro "pdet" holanda", DuckDB's strict mode off), which
    // break every strict reading of it; its header as the sniffer finds it.
    // Only for a file no line of which has fields too many
    // (hasLinesWithFieldsTooMany).
    lenient,
    // Short lines padded with NULLs: a header with a field more than the
    // rows (a trailing delimiter) is then still the header.
    padded,
};

std::optional<CsvLayout> candidateWith(const DuckConnection& connection, const std::string& path,
    const std::string& delimiter, Reading reading)
{
    const std::string options = ", delim = " + quoteLiteral(delimiter)
        + (reading == Reading::lenient ? ", strict_mode = false"
                : reading == Reading::padded ? ", null_padding = true"
                                             : ", ignore_errors = true");
    std::optional<CsvLayout> layout = sniffCsvLayout(connection, path, options);
    if (!layout || layout->columns.size() < 2)
        return std::nullopt;
    switch (reading) {
    case Reading::quoted:
        if (layout->quote != "\"") {
            layout->quote = "\"";
            layout->escape = "\"";
        }
        break;
    case Reading::unquoted:
        layout->quote.clear();
        layout->escape.clear();
        break;
    case Reading::lenient:
        layout->strictMode = false;
        break;
    case Reading::padded:
        layout->nullPadding = true;
        break;
    }
    return layout;
}

// Names for the tables DuckDB records one reading's rejects in.
std::pair<std::string, std::string> rejectTableNames()
{
    static std::atomic<uint64_t> next{0};
    const std::string number = std::to_string(++next);
    return {"__vorn_rejected_lines_" + number, "__vorn_rejecting_scan_" + number};
}

bool isCompressed(const std::string& path)
{
    return path.ends_with(".gz") || path.ends_with(".zst") || path.ends_with(".GZ") || path.ends_with(".ZST");
}

// The 1-based line number of each of the ascending byte `offsets` of the
// file: the line breaks before the offset, plus one. Nothing when the file
// cannot be read that far.
std::optional<std::vector<int64_t>> lineNumbersAt(const std::string& path, const std::vector<int64_t>& offsets)
{
    std::ifstream file(path, std::ios::binary);
    std::array<char, 1 << 16> buffer{};
    std::vector<int64_t> lines;
    int64_t position = 0;
    int64_t breaks = 0;
    for (const int64_t offset : offsets) {
        while (position < offset) {
            const auto wanted = std::streamsize(std::min<int64_t>(int64_t(buffer.size()), offset - position));
            file.read(buffer.data(), wanted);
            const std::streamsize got = file.gcount();
            if (got <= 0)
                return std::nullopt;
            breaks += std::count(buffer.data(), buffer.data() + got, '\n');
            position += got;
        }
        lines.push_back(breaks + 1);
    }
    return lines;
}

// The lines of the file at `path` that hold data under `layout`: its lines
// that are not blank, less the skipped lines and the header. Nothing when
// the file cannot be read (or is compressed: DuckDB reads other bytes).
std::optional<int64_t> dataLineCount(const std::string& path, const CsvLayout& layout)
{
    if (isCompressed(path))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::array<char, 1 << 16> buffer{};
    int64_t lines = 0;
    bool lineHasData = false;
    while (file.read(buffer.data(), std::streamsize(buffer.size())) || file.gcount() > 0) {
        const std::streamsize got = file.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char byte = buffer[size_t(i)];
            if (byte == '\n') {
                lines += lineHasData ? 1 : 0;
                lineHasData = false;
            } else if (byte != '\r') {
                lineHasData = true;
            }
        }
    }
    lines += lineHasData ? 1 : 0;
    return std::max<int64_t>(lines - layout.skipRows - (layout.header ? 1 : 0), 0);
}

// The line breaks the values of a quoted reading hold (a quoted field may
// span lines); 0 for a reading without quotes.
std::string embeddedLineBreaks(const CsvLayout& layout)
{
    std::string sum;
    if (layout.quote.empty())
        return "0";
    for (const auto& [name, type] : layout.columns) {
        if (type != "VARCHAR")
            continue;
        const std::string column = quoteIdentifier(name);
        sum += (sum.empty() ? "" : " + ") + std::string("coalesce(sum(length(") + column + ") - length(replace(" + column
            + ", chr(10), ''))), 0)";
    }
    return sum.empty() ? "0" : sum;
}

// What one reading of the whole file made of its lines.
struct WholeReading {
    int64_t rows = 0;
    // The lines it read: its rows, the lines inside their quoted values and
    // its header.
    int64_t linesRead = 0;
    CUnreadLines unread;
};

// The reading of the whole file with `layout` that records the records it
// rejects: `use` gets the reader and the table of its rejects, which go when
// it returns.
template <class Use>
auto withRecordedRejects(const DuckConnection& connection, const std::string& path, const CsvLayout& layout, Use&& use)
{
    const auto [rejects, scans] = rejectTableNames();
    std::string reading = skippingUnreadableLines;
    reading += ", rejects_table = " + quoteLiteral(rejects);
    reading += ", rejects_scan = " + quoteLiteral(scans);
    const std::string reader = csvReaderWithLayout(path, CsvArguments{{}, std::move(reading)}, layout);
    auto result = use(reader, quoteIdentifier(rejects));
    for (const std::string& table : {rejects, scans})
        (void)tryQuery(connection, "DROP TABLE IF EXISTS " + quoteIdentifier(table));
    return result;
}

// Whether a strict reading of the whole file, quoted as `layout` is, finds a
// line with more fields than its columns; nothing when DuckDB refuses it.
// With strict mode off DuckDB drops a line's extra fields without a word,
// and a quote that never closes takes the lines after it into its value,
// which a strict reading finds as lines with fields too many: such a file is
// no file to read with strict mode off.
std::optional<bool> hasLinesWithFieldsTooMany(const DuckConnection& connection, const std::string& path,
    CsvLayout layout)
{
    layout.strictMode = true;
    const std::optional<DuckResult> tooMany = withRecordedRejects(connection, path, layout,
        [&](const std::string& reader, const std::string& rejects) -> std::optional<DuckResult> {
            if (!tryQuery(connection, "SELECT count(*) FROM " + reader))
                return std::nullopt;
            return tryQuery(
                connection, "SELECT count(*) FROM " + rejects + " WHERE error_type::VARCHAR = 'TOO MANY COLUMNS'");
        });
    if (!tooMany || tooMany->rowCount() != 1)
        return std::nullopt;
    return tooMany->int64(0, 0) > 0;
}

// Reads the whole file with `layout`, DuckDB recording the records it
// rejects: the rows read and the lines left out; nothing when DuckDB refuses
// the reading. A rejected record of several lines (a quote that never closes
// takes the lines up to the next quote into its record) counts each of them:
// every line of the file is a row, a line inside a quoted value, or left out.
std::optional<WholeReading> readWithRejects(const DuckConnection& connection, const std::string& path,
    const CsvLayout& layout)
{
    const auto [read, lines] = withRecordedRejects(connection, path, layout,
        [&](const std::string& reader, const std::string& rejects) {
            std::optional<DuckResult> counted = tryQuery(
                connection, "SELECT count(*)::BIGINT, (" + embeddedLineBreaks(layout) + ")::BIGINT FROM " + reader);
            // A record breaks in several ways at once (a field too many, then
            // a value of the wrong type): one row each, all with its line
            // number (which counts records, not lines) and its line's byte
            // position (the first byte, or one past it: either way after the
            // break before it).
            std::optional<DuckResult> rejected;
            if (counted && counted->rowCount() == 1)
                rejected = tryQuery(connection,
                    "SELECT count(*) OVER (), line::BIGINT, min(line_byte_position)::BIGINT FROM " + rejects
                        + " GROUP BY line ORDER BY line LIMIT " + std::to_string(CUnreadLines::listedLines));
            return std::pair(std::move(counted), std::move(rejected));
        });
    const bool wasRead = read && read->rowCount() == 1;
    if (!wasRead || !lines)
        return std::nullopt;
    const int64_t rows = read->int64(0, 0);
    CUnreadLines unread;
    unread.path = path;
    std::vector<int64_t> offsets;
    for (uint64_t row = 0; row < lines->rowCount(); ++row) {
        unread.count = lines->int64(0, row);
        unread.firstLines.push_back(lines->int64(1, row));
        offsets.push_back(std::max<int64_t>(lines->int64(2, row), 0));
    }
    // An editor's line numbers, where the file's bytes are the ones DuckDB read.
    if (!isCompressed(path)) {
        if (std::optional<std::vector<int64_t>> counted = lineNumbersAt(path, offsets))
            unread.firstLines = std::move(*counted);
    }
    if (unread.count > 0) {
        if (const std::optional<int64_t> dataLines = dataLineCount(path, layout))
            unread.count = std::max(unread.count, *dataLines - rows - read->int64(1, 0));
    }
    return WholeReading{rows, rows + read->int64(1, 0) + (layout.header ? 1 : 0), std::move(unread)};
}

} // namespace

std::vector<std::string> csvDelimitersIn(const std::string& header)
{
    std::vector<std::pair<size_t, std::string>> found;
    for (const char* delimiter : {",", ";", "\t", "|"}) {
        if (const auto count = size_t(std::count(header.begin(), header.end(), delimiter[0])))
            found.emplace_back(count, delimiter);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> delimiters;
    for (auto& entry : found)
        delimiters.push_back(std::move(entry.second));
    return delimiters;
}

std::optional<CsvLayout> repairedCsvLayout(const DuckConnection& connection, const std::string& path,
    const CsvLayout& detected)
{
    if (detected.columns.size() != 1 || !detected.header)
        return std::nullopt;
    const std::vector<std::string> delimiters = csvDelimitersIn(detected.columns.front().first);
    if (delimiters.empty())
        return std::nullopt;
    // The file's lines, one row each, and for each delimiter those that open
    // a quoted field after it (or at the start).
    const std::string line = quoteIdentifier(detected.columns.front().first);
    std::string select = "SELECT count(*)";
    for (const std::string& delimiter : delimiters)
        select += ", count(*) FILTER (WHERE starts_with(" + line + ", '\"') OR contains(" + line + ", "
            + quoteLiteral(delimiter + "\"") + "))";
    const std::optional<DuckResult> counted
        = tryQuery(connection, select + " FROM " + csvReaderWithLayout(path, CsvArguments{{}, leniently}, detected));
    if (!counted || counted->rowCount() != 1)
        return std::nullopt;
    const int64_t lines = counted->int64(0, 0);

    // Each delimiter's readings (quoted where lines open quoted fields,
    // unquoted, as the sniffer reads quotes inside quoted fields, and padded
    // where the header ends in the delimiter) are judged by the rows they
    // read leniently, then by the lines of the file the reading that records
    // its rejects reads (its rows, the lines inside their values and the
    // header: a header read as a row, or lines of a value read as rows of
    // their own, read fewer): most lines must be read, and the few that are
    // not be few enough to record.
    const std::string& header = detected.columns.front().first;
    std::optional<CsvLayout> best;
    std::optional<WholeReading> bestRead;
    for (size_t i = 0; i < delimiters.size(); ++i) {
        std::vector<Reading> readings{Reading::unquoted, Reading::lenient};
        if (counted->int64(i + 1, 0) > 0)
            readings.insert(readings.begin(), Reading::quoted);
        if (header.ends_with(delimiters[i]))
            readings.push_back(Reading::padded);
        for (const Reading reading : readings) {
            const std::optional<CsvLayout> candidate = candidateWith(connection, path, delimiters[i], reading);
            if (!candidate)
                continue;
            const std::optional<int64_t> rows
                = rowCount(connection, csvReaderWithLayout(path, CsvArguments{{}, leniently}, *candidate));
            if (!rows || lines - *rows > maximumRepairedLines)
                continue;
            // Without quotes no value holds a line: such a reading reads no
            // more lines than its rows and header.
            const int64_t mostLines = *rows + (candidate->header ? 1 : 0);
            if (candidate->quote.empty() && (mostLines * 2 <= lines || (bestRead && mostLines <= bestRead->linesRead)))
                continue;
            if (!candidate->strictMode && hasLinesWithFieldsTooMany(connection, path, *candidate) != false)
                continue;
            std::optional<WholeReading> read = readWithRejects(connection, path, *candidate);
            if (read && read->linesRead * 2 > lines && (!bestRead || read->linesRead > bestRead->linesRead)) {
                best = candidate;
                bestRead = std::move(read);
            }
        }
    }
    if (!best)
        return std::nullopt;
    if (bestRead->unread.count > 0)
        best->unreadLines = bestRead->unread;
    return best;
}

} // namespace cvorn::sqlcompile
