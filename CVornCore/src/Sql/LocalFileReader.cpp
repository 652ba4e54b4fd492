#include "LocalFileReader.h"

#include "CompileSupport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// DuckDB reads these encodings itself; the others need an extension this
// engine does not load.
std::string duckEncoding(const std::string& encoding, const std::string& path)
{
    const std::string name = lowerAscii(encoding);
    if (name == "utf-8" || name == "utf8")
        return "utf-8";
    if (name == "utf-16" || name == "utf16")
        return "utf-16";
    if (name == "latin-1" || name == "latin1" || name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1")
        return "latin-1";
    throw EngineFailure(errorcode::csvUnsupportedEncoding,
        "The text encoding \"" + encoding + "\" is not supported (UTF-8, UTF-16 and Latin-1 are)",
        Details{{"path", path}, {"encoding", encoding}});
}

std::string csvReader(const std::string& path, const CCSVSourceOption* option)
{
    std::string call = "read_csv(" + quoteLiteral(path);
    if (option) {
        const auto text = [&](const char* name, const std::string& value) {
            if (!value.empty())
                call += ", " + std::string(name) + " = " + quoteLiteral(value);
        };
        const auto flag = [&](const char* name, bool value) {
            call += ", " + std::string(name) + " = " + (value ? "true" : "false");
        };
        if (option->skipRows < 0 || option->maxLineSize < 0)
            throw EngineFailure(errorcode::queryInvalidSource, "The CSV options hold a negative count", Details{{"path", path}});
        text("delim", option->delimiter);
        text("quote", option->quote);
        text("escape", option->escape);
        flag("header", option->header);
        if (option->skipRows > 0)
            call += ", skip = " + std::to_string(option->skipRows);
        if (!option->encoding.empty())
            call += ", encoding = " + quoteLiteral(duckEncoding(option->encoding, path));
        text("nullstr", option->nullString);
        // A lenient read drops the rows it cannot parse and accepts quotes
        // that break the standard.
        flag("ignore_errors", option->ignoreErrors || option->lenient);
        if (option->lenient)
            flag("strict_mode", false);
        flag("null_padding", option->nullPadding);
        flag("all_varchar", option->allVarchar);
        text("comment", option->comment);
        if (option->maxLineSize > 0)
            call += ", max_line_size = " + std::to_string(option->maxLineSize);
    }
    return call + ")";
}

} // namespace

LocalFileReader localFileReader(const CLocalFlowSource& source)
{
    const std::string& path = source.path();
    const std::string head = checkAndReadHead(path);
    const CCSVSourceOption* csvOption = nullptr;
    if (source.sourceOption()) {
        if (std::holds_alternative<CExcelSourceOption>(*source.sourceOption()))
            throw EngineFailure(errorcode::fileUnsupportedFormat, "Reading Excel workbooks is not supported yet",
                Details{{"path", path}, {"format", "excel"}});
        csvOption = &std::get<CCSVSourceOption>(*source.sourceOption());
    }
    const LocalFileFormat format
        = csvOption ? LocalFileFormat::csv : formatOfExtension(path).value_or(formatOfContent(head));
    switch (format) {
    case LocalFileFormat::csv:
        return {format, csvReader(path, csvOption)};
    case LocalFileFormat::parquet:
        return {format, "read_parquet(" + quoteLiteral(path) + ")"};
    case LocalFileFormat::json:
        return {format, "read_json(" + quoteLiteral(path) + ")"};
    case LocalFileFormat::jsonLines:
        return {format, "read_json(" + quoteLiteral(path) + ", format = 'newline_delimited')"};
    case LocalFileFormat::excel:
        throw EngineFailure(errorcode::fileUnsupportedFormat, "Reading Excel workbooks is not supported yet",
            Details{{"path", path}, {"format", "excel"}});
    case LocalFileFormat::arrow:
        throw EngineFailure(errorcode::fileUnsupportedFormat, "Reading Arrow files is not supported yet",
            Details{{"path", path}, {"format", "arrow"}});
    }
    throw EngineFailure(errorcode::internalError, "Unknown file format");
}

} // namespace cvorn::sqlcompile
