#include "LocalFileReader.h"

#include "CompileSupport.h"

#include "Support/JsonNesting.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <mutex>
#include <unordered_set>
#include <variant>

namespace cvorn::sqlcompile {

namespace {

using Details = std::vector<std::pair<std::string, std::string>>;

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The first bytes of a file that exists and can be opened; throws otherwise.
std::string checkAndReadHead(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        throw EngineFailure(errorcode::fileNotFound, "The source names no file", Details{{"path", path}});
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(path), error);
    if (!fs::exists(status))
        throw EngineFailure(errorcode::fileNotFound, "The file \"" + path + "\" does not exist", Details{{"path", path}});
    if (!fs::is_regular_file(status))
        throw EngineFailure(errorcode::fileUnreadable, "\"" + path + "\" is not a file", Details{{"path", path}});
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const std::string reason = std::strerror(errno);
        throw EngineFailure(errorcode::fileUnreadable, "The file \"" + path + "\" cannot be read: " + reason,
            Details{{"path", path}, {"reason", reason}});
    }
    std::string head(16, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    return head;
}

std::optional<LocalFileFormat> formatOfExtension(const std::string& path)
{
    std::filesystem::path name = std::filesystem::path(path).filename();
    std::string extension = lowerAscii(name.extension().string());
    if (extension == ".gz" || extension == ".zst") {
        name = name.stem();
        extension = lowerAscii(name.extension().string());
    }
    if (extension == ".csv" || extension == ".tsv" || extension == ".txt" || extension == ".tab" || extension == ".psv")
        return LocalFileFormat::csv;
    if (extension == ".parquet" || extension == ".pq" || extension == ".parq")
        return LocalFileFormat::parquet;
    if (extension == ".json")
        return LocalFileFormat::json;
    if (extension == ".jsonl" || extension == ".ndjson")
        return LocalFileFormat::jsonLines;
    if (extension == ".xlsx" || extension == ".xlsm" || extension == ".xls")
        return LocalFileFormat::excel;
    if (extension == ".arrow" || extension == ".feather" || extension == ".ipc" || extension == ".arrows")
        return LocalFileFormat::arrow;
    return std::nullopt;
}

LocalFileFormat formatOfContent(const std::string& head)
{
    if (head.starts_with("PAR1"))
        return LocalFileFormat::parquet;
    if (head.starts_with("ARROW1"))
        return LocalFileFormat::arrow;
    if (head.starts_with("PK\x03\x04") || head.starts_with("\xD0\xCF\x11\xE0"))
        return LocalFileFormat::excel;
    for (const char c : head) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return (c == '{' || c == '[') ? LocalFileFormat::json : LocalFileFormat::csv;
    }
    return LocalFileFormat::csv;
}

// The encoding names a CSV option may give, and whether this engine can
// read them (through a UTF-8 copy made with ICU).
bool isKnownEncoding(const std::string& name)
{
    return name == "utf-16" || name == "utf16" || name == "utf-16le" || name == "utf-16be" || name == "latin-1"
        || name == "latin1" || name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1"
        || name == "windows-1252" || name == "cp1252";
}

CsvArguments csvArguments(const std::string& path, const CCSVSourceOption& option)
{
    CsvArguments out;
    const auto text = [](std::string& into, const char* name, const std::string& value) {
        if (!value.empty())
            into += ", " + std::string(name) + " = " + quoteLiteral(value);
    };
    const auto flag = [](std::string& into, const char* name, bool value) {
        into += ", " + std::string(name) + " = " + (value ? "true" : "false");
    };
    if (option.skipRows < 0 || option.maxLineSize < 0)
        throw EngineFailure(errorcode::queryInvalidSource, "The CSV options hold a negative count", Details{{"path", path}});
    text(out.dialect, "delim", option.delimiter);
    text(out.dialect, "quote", option.quote);
    text(out.dialect, "escape", option.escape);
    flag(out.dialect, "header", option.header);
    if (option.skipRows > 0)
        out.dialect += ", skip = " + std::to_string(option.skipRows);
    text(out.dialect, "comment", option.comment);
    // Every other encoding is read through a UTF-8 copy (SourceCopies).
    if (!isUtf8EncodingName(option.encoding) && !isKnownEncoding(lowerAscii(option.encoding)))
        throw EngineFailure(errorcode::csvUnsupportedEncoding,
            "The text encoding \"" + option.encoding
                + "\" is not supported (UTF-8, UTF-16, Latin-1 and Windows-1252 are)",
            Details{{"path", path}, {"encoding", option.encoding}});
    text(out.reading, "nullstr", option.nullString);
    // A lenient read drops the rows it cannot parse and accepts quotes that
    // break the standard.
    flag(out.reading, "ignore_errors", option.ignoreErrors || option.lenient);
    if (option.lenient)
        flag(out.reading, "strict_mode", false);
    flag(out.reading, "null_padding", option.nullPadding);
    flag(out.reading, "all_varchar", option.allVarchar);
    if (option.maxLineSize > 0) {
        out.reading += ", max_line_size = " + std::to_string(option.maxLineSize);
        out.maxLineSize = option.maxLineSize;
    }
    return out;
}

// Levels of a JSON value that get their own column types; deeper parts are
// JSON text, which keeps the types of a deep file readable and bounded.
constexpr int jsonTypedDepth = 16;
// The deepest nesting DuckDB's reader is given: far below what overflows the
// stack of a reading thread (some tens of thousands of levels), far above
// what data files hold.
constexpr uint32_t jsonMaximumNesting = 1000;

// The versions of JSON files already found readable, so that the scan (which
// decompresses and reads the whole file) runs once per version of a file, not
// on every compile of every request over it. Versions are the source's
// fingerprint (its path, size and modification time) taken before the scan: a
// file that changes while it is scanned is scanned again next time.
class ReadableJsonVersions {
public:
    bool contains(uint64_t version) const
    {
        const std::lock_guard lock(m_mutex);
        return m_versions.contains(version);
    }

    void insert(uint64_t version)
    {
        const std::lock_guard lock(m_mutex);
        // Bounded: a session that opens many files starts over rather than grow.
        if (m_versions.size() >= 4096)
            m_versions.clear();
        m_versions.insert(version);
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_set<uint64_t> m_versions;
};

ReadableJsonVersions& readableJsonVersions()
{
    static ReadableJsonVersions versions;
    return versions;
}

// A JSON file nesting deeper than DuckDB can read without overflowing its
// stack is refused.
void requireReadableNesting(const CLocalFlowSource& source)
{
    const std::string& path = source.path();
    const std::optional<uint64_t> version = source.contentFingerprint();
    if (version && readableJsonVersions().contains(*version))
        return;
    uint32_t depth = 0;
    try {
        depth = jsonNestingDepth(path, jsonMaximumNesting);
    } catch (const std::runtime_error& error) {
        throw EngineFailure(errorcode::fileUnreadable, error.what(), Details{{"path", path}});
    }
    if (depth > jsonMaximumNesting)
        throw EngineFailure(errorcode::fileParseFailed,
            "Its values nest more than " + std::to_string(jsonMaximumNesting) + " levels deep, deeper than can be read",
            Details{{"path", path}});
    if (version)
        readableJsonVersions().insert(*version);
}

constexpr size_t maximumFolderFiles = 100000;

bool isFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(path), error);
}

// A folder of Parquet files (a data set written in parts, partitioned into
// sub-folders or not): its parts in name order.
std::vector<std::string> parquetFilesUnder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator walk(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    if (error) {
        throw EngineFailure(errorcode::fileUnreadable, "The folder \"" + folder + "\" cannot be read: " + error.message(),
            Details{{"path", folder}, {"reason", error.message()}});
    }
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            break;
        const std::string name = walk->path().filename().string();
        // Hidden entries and the writers' markers ("_SUCCESS", "_metadata").
        if (name.starts_with(".") || name.starts_with("_")) {
            if (walk->is_directory(error))
                walk.disable_recursion_pending();
            continue;
        }
        if (!walk->is_regular_file(error))
            continue;
        const auto format = formatOfExtension(walk->path().string());
        if (format == LocalFileFormat::parquet)
            files.push_back(walk->path().string());
        if (files.size() > maximumFolderFiles)
            throw EngineFailure(errorcode::fileUnsupportedFormat,
                "The folder \"" + folder + "\" holds more than " + std::to_string(maximumFolderFiles) + " Parquet files",
                Details{{"path", folder}});
    }
    if (files.empty())
        throw EngineFailure(errorcode::fileUnsupportedFormat,
            "The folder \"" + folder + "\" holds no Parquet files (a folder is read as one data set of Parquet files)",
            Details{{"path", folder}, {"format", "folder"}});
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int64_t csvReadBufferSize(const CsvArguments& arguments)
{
    return std::max(defaultCsvReadBufferSize, arguments.maxLineSize);
}

bool isFolderSource(const CLocalFlowSource& source)
{
    return isFolder(source.path());
}

std::vector<std::string> localSourceFiles(const CLocalFlowSource& source)
{
    if (isFolder(source.path()))
        return parquetFilesUnder(source.path());
    return {source.path()};
}

bool isUtf8EncodingName(const std::string& encoding)
{
    const std::string name = lowerAscii(encoding);
    return name.empty() || name == "utf-8" || name == "utf8";
}

LocalFileFormat localFileFormat(const CLocalFlowSource& source)
{
    if (isFolder(source.path()))
        return LocalFileFormat::parquet;
    const auto& option = source.sourceOption();
    if (option)
        return std::holds_alternative<CCSVSourceOption>(*option) ? LocalFileFormat::csv : LocalFileFormat::excel;
    if (const auto format = formatOfExtension(source.path()))
        return *format;
    return formatOfContent(checkAndReadHead(source.path()));
}

LocalFileReader localFileReader(const CLocalFlowSource& source, const SourceCopy* copy)
{
    const std::string& path = source.path();
    if (isFolder(path)) {
        // Every part by its own name; the union of their columns, so that a
        // part written later with one more column still reads.
        std::string list;
        for (const std::string& file : parquetFilesUnder(path))
            list += (list.empty() ? "" : ", ") + quoteFilePath(file);
        return {LocalFileFormat::parquet, "read_parquet([" + list + "], union_by_name = true)"};
    }
    (void)checkAndReadHead(path);
    const auto& option = source.sourceOption();
    const CCSVSourceOption* csvOption = option ? std::get_if<CCSVSourceOption>(&*option) : nullptr;
    const LocalFileFormat format = localFileFormat(source);
    if (copy && copy->kind == SourceCopy::Kind::parquet) {
        const std::string read = "read_parquet(" + quoteFilePath(copy->path) + singleFileReading + ")";
        if (!copy->select.empty())
            return {LocalFileFormat::parquet, "(SELECT " + copy->select + " FROM " + read + ")"};
        return {LocalFileFormat::parquet, read, {},
            "read_parquet(" + quoteFilePath(copy->path) + singleFileReading + ", file_row_number = true)"};
    }
    // A UTF-8 copy or a link with a plain name stands in for the file; DuckDB
    // reads it as it would the file.
    const std::string& readPath = copy ? copy->path : path;
    switch (format) {
    case LocalFileFormat::csv: {
        CsvArguments arguments = csvOption ? csvArguments(path, *csvOption) : CsvArguments{};
        const bool transcoded = copy && copy->kind == SourceCopy::Kind::utf8Csv;
        if (csvOption && !transcoded && !isUtf8EncodingName(csvOption->encoding))
            throw EngineFailure(errorcode::fileUnsupportedFormat,
                "The file \"" + path + "\" must be converted to UTF-8 before it is read",
                Details{{"path", path}, {"encoding", csvOption->encoding}});
        std::string call
            = "read_csv(" + quoteFilePath(readPath) + singleFileReading + arguments.dialect + arguments.reading + ")";
        return {format, std::move(call), std::move(arguments)};
    }
    case LocalFileFormat::parquet:
        return {format, "read_parquet(" + quoteFilePath(readPath) + singleFileReading + ")", {},
            "read_parquet(" + quoteFilePath(readPath) + singleFileReading + ", file_row_number = true)"};
    case LocalFileFormat::json:
    case LocalFileFormat::jsonLines:
        requireReadableNesting(source);
        return {format,
            "read_json(" + quoteFilePath(readPath) + singleFileReading
                + (format == LocalFileFormat::jsonLines ? ", format = 'newline_delimited'" : "")
                + ", maximum_depth = " + std::to_string(jsonTypedDepth) + ")"};
    case LocalFileFormat::excel:
    case LocalFileFormat::arrow:
        throw EngineFailure(errorcode::fileUnsupportedFormat,
            std::string("The ") + (format == LocalFileFormat::excel ? "workbook" : "Arrow file") + " \"" + path
                + "\" must be converted before it is read",
            Details{{"path", path}, {"format", format == LocalFileFormat::excel ? "excel" : "arrow"}});
    }
    throw EngineFailure(errorcode::internalError, "Unknown file format");
}

namespace {

// Formats DuckDB's own ISO parsing reads: given one of these, the reader
// would parse every value through its general strptime path instead of
// the ISO fast path (a fifth more CPU on a date-heavy file), for the same
// values.
bool isIsoDateFormat(const std::string& format)
{
    return format == "%Y-%m-%d";
}

bool isIsoTimestampFormat(const std::string& format)
{
    return format == "%Y-%m-%d %H:%M:%S" || format == "%Y-%m-%dT%H:%M:%S";
}

} // namespace

std::string csvReaderWithLayout(const std::string& path, const CsvArguments& arguments, const CsvLayout& layout,
    CsvReading reading)
{
    std::string call = "read_csv(" + quoteFilePath(path);
    call += singleFileReading;
    call += ", auto_detect = false";
    call += ", delim = " + quoteLiteral(layout.delimiter);
    call += ", quote = " + quoteLiteral(layout.quote);
    call += ", escape = " + quoteLiteral(layout.escape);
    if (!layout.newLine.empty())
        call += ", new_line = " + quoteLiteral(layout.newLine);
    call += ", comment = " + quoteLiteral(layout.comment);
    call += ", skip = " + std::to_string(layout.skipRows);
    call += std::string(", header = ") + (layout.header ? "true" : "false");
    call += ", columns = {";
    for (size_t i = 0; i < layout.columns.size(); ++i)
        call += (i ? ", " : "") + quoteLiteral(layout.columns[i].first) + ": " + quoteLiteral(layout.columns[i].second);
    call += "}";
    if (!layout.dateFormat.empty() && !isIsoDateFormat(layout.dateFormat))
        call += ", dateformat = " + quoteLiteral(layout.dateFormat);
    if (!layout.timestampFormat.empty() && !isIsoTimestampFormat(layout.timestampFormat))
        call += ", timestampformat = " + quoteLiteral(layout.timestampFormat);
    if (layout.nullPadding)
        call += ", null_padding = true";
    if (!layout.strictMode)
        call += ", strict_mode = false";
    if (layout.unreadLines)
        call += skippingUnreadableLines;
    const int64_t longestLine = csvReadBufferSize(arguments);
    if (reading == CsvReading::firstRows) {
        call += ", buffer_size = " + std::to_string(longestLine);
    } else {
        // The same lines allowed: DuckDB takes the buffer's size for the
        // longest line unless the source's options name one.
        call += ", buffer_size = " + std::to_string(std::max(wholeScanCsvReadBufferSize, longestLine));
        if (arguments.maxLineSize <= 0)
            call += ", max_line_size = " + std::to_string(longestLine);
    }
    return call + arguments.reading + ")";
}

} // namespace cvorn::sqlcompile

namespace cvorn {

std::optional<SourceCopyPlan> sourceCopyPlan(const CLocalFlowSource& source)
{
    using namespace sqlcompile;
    using Reader = SourceCopyPlan::Reader;
    // A folder's parts are read in place, each by its own name.
    if (isFolder(source.path()))
        return std::nullopt;
    // DuckDB reads the file itself: under its own name when it can be given one.
    const auto direct = [&]() -> std::optional<SourceCopyPlan> {
        if (literalFilePath(source.path()))
            return std::nullopt;
        return SourceCopyPlan{SourceCopy::Kind::link, Reader::none};
    };
    try {
        switch (localFileFormat(source)) {
        case LocalFileFormat::excel:
            return SourceCopyPlan{SourceCopy::Kind::parquet, Reader::excel};
        case LocalFileFormat::arrow:
            return SourceCopyPlan{SourceCopy::Kind::parquet, Reader::arrow};
        case LocalFileFormat::csv: {
            const auto& option = source.sourceOption();
            const auto* csv = option ? std::get_if<CCSVSourceOption>(&*option) : nullptr;
            if (csv && !isUtf8EncodingName(csv->encoding))
                return SourceCopyPlan{SourceCopy::Kind::utf8Csv, Reader::transcoder};
            return direct();
        }
        case LocalFileFormat::parquet:
        case LocalFileFormat::json:
        case LocalFileFormat::jsonLines:
            return direct();
        }
    } catch (const EngineFailure&) {
    }
    return std::nullopt;
}

std::string linkExtension(const CLocalFlowSource& source)
{
    using namespace sqlcompile;
    // DuckDB decompresses a file by the end of its name.
    const std::string name = lowerAscii(std::filesystem::path(source.path()).filename().string());
    const std::string compression = name.ends_with(".gz") ? ".gz" : name.ends_with(".zst") ? ".zst" : "";
    switch (localFileFormat(source)) {
    case LocalFileFormat::parquet: return ".parquet" + compression;
    case LocalFileFormat::json: return ".json" + compression;
    case LocalFileFormat::jsonLines: return ".jsonl" + compression;
    default: return ".csv" + compression;
    }
}

void SourceCopyMap::add(const CLocalFlowSource& source, SourceCopy copy) { m_copies[source.hash()] = std::move(copy); }

const SourceCopy* SourceCopyMap::find(const CLocalFlowSource& source) const
{
    const auto found = m_copies.find(source.hash());
    return found == m_copies.end() ? nullptr : &found->second;
}

} // namespace cvorn
