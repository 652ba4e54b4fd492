#include "CVornCore/Sql/EngineFailure.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

namespace cvorn {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// DuckDB's exceptions describe themselves as JSON objects, alone or after a
// text of ours: their "exception_message" in their place.
std::string withoutExceptionJson(std::string_view text)
{
    const size_t brace = text.find("{\"exception_");
    if (brace == std::string_view::npos)
        return std::string(text);
    const nlohmann::json described = nlohmann::json::parse(text.substr(brace), nullptr, false);
    if (!described.is_object() || !described.contains("exception_message")
        || !described["exception_message"].is_string())
        return std::string(text);
    return std::string(text.substr(0, brace)) + described["exception_message"].get<std::string>();
}

// The kinds DuckDB names before its messages ("Invalid Input Error: …").
constexpr std::array<std::string_view, 14> duckErrorKinds = {"Invalid Input Error: ", "IO Error: ", "Binder Error: ",
    "Conversion Error: ", "Not implemented Error: ", "Parser Error: ", "Catalog Error: ", "INTERNAL Error: ",
    "Out of Memory Error: ", "Invalid Error: ", "Permission Error: ", "Constraint Error: ", "Serialization Error: ",
    "Invalid type Error: "};

std::string_view withoutKind(std::string_view line)
{
    for (std::string_view kind : duckErrorKinds) {
        if (line.starts_with(kind))
            return line.substr(kind.size());
    }
    return line;
}

std::string_view lineAfter(std::string_view text, std::string_view label)
{
    const size_t at = text.find(label);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = text.substr(at + label.size());
    return trimmed(rest.substr(0, rest.find('\n')));
}

// What a CSV reader's error says is wrong with one line, in words of ours.
std::string csvLineProblem(std::string_view text)
{
    // The whole file is in another encoding: no line of it is to blame (and
    // the line DuckDB quotes may span lines of its own, so the reason is not
    // looked for after it).
    if (contains(text, "Invalid unicode") || contains(text, "not utf-8 encoded"))
        return "The file is not UTF-8 text; Auto Discover Import Options can read its encoding";
    const std::string_view line = lineAfter(text, "CSV Error on Line: ");
    const std::string number(line.substr(0, line.find_first_not_of("0123456789")));
    // The reason follows the line's text.
    std::string_view reason;
    if (const size_t original = text.find("Original Line:"); original != std::string_view::npos) {
        std::string_view rest = text.substr(original);
        rest = rest.substr(std::min(rest.size(), rest.find('\n') + 1));
        reason = trimmed(rest.substr(0, rest.find('\n')));
    }
    const std::string where = number.empty() ? std::string("A line") : "Line " + number;
    if (reason.starts_with("Expected Number of Columns: ")) {
        const std::string_view counts = reason.substr(28);
        const std::string expected(counts.substr(0, counts.find(' ')));
        const std::string found(trimmed(lineAfter(reason, "Found: ")));
        return where + " has " + found + " fields where " + expected + " were expected";
    }

    if (contains(reason, "unterminated quote"))
        return where + " opens a quote that never closes";
    if (contains(reason, "Maximum line size"))
        return where + " is longer than the longest line allowed";
    if (reason.empty())
        return where + " cannot be read";
    std::string out = where + ": " + std::string(reason.substr(0, reason.find(". ")));
    return out;
}

} // namespace

std::optional<std::string> fileProblemSummary(std::string_view engineText)
{
    // DuckDB's Parquet reader names a setting no user can type.
    if (contains(engineText, "is encrypted, but 'encryption_config' was not set"))
        return std::string(encryptedParquetSummary);
    constexpr std::string_view codec = "Unsupported compression codec \"";
    if (const size_t at = engineText.find(codec); at != std::string_view::npos) {
        std::string_view name = engineText.substr(at + codec.size());
        name = name.substr(0, name.find('"'));
        return "This file uses " + std::string(name) + " compression, which can't be read; save it with another codec.";
    }
    if (contains(engineText, "Attempted to convert a STRUCT with no fields"))
        return "A column of this file is a struct without fields, which can't be read.";
    // Newer writers may split the bytes of whole numbers and fixed-size
    // values too, which DuckDB reads only for floating-point ones.
    if (contains(engineText, "BYTE_STREAM_SPLIT encoding is only supported for FLOAT or DOUBLE"))
        return "A column of this file stores values other than floating-point numbers in the BYTE_STREAM_SPLIT "
               "encoding, which can't be read; save it with another encoding.";
    // A group the schema marks as a map's entries that is no repeated pair
    // of a key and a value.
    if (contains(engineText, "MAP_KEY_VALUE requires two children") || contains(engineText, "MAP_KEY_VALUE needs to be repeated"))
        return "A column of this file is marked as a map but is not laid out as one (a repeated key and value), so "
               "the file can't be read.";
    // What DuckDB (and the Thrift library it reads Parquet's metadata with)
    // says of bytes that are not what the file's own metadata promises: a
    // page's levels or dictionary indices of an impossible width, a page
    // read past its end, a split stream of a size no value has.
    constexpr std::array<std::string_view, 11> damage = {"TProtocolException", "don't know what type: ",
        "No magic bytes found at end of file", "too small to be a Parquet file", "Could not read enough bytes from file",
        "Footer length error", "ecompression failure", "Decode bit width too large", "Out of buffer",
        "for the BYTE_STREAM_SPLIT encoding (", "of the bitpacked data exceeds the supported max width"};
    for (std::string_view sign : damage) {
        if (contains(engineText, sign))
            return std::string(damagedFileSummary);
    }
    return std::nullopt;
}

std::string engineTextSummary(std::string_view engineText)
{
    const std::string text = withoutExceptionJson(trimmed(engineText));
    if (std::optional<std::string> problem = fileProblemSummary(text))
        return *problem;
    std::string summary;
    if (contains(text, "CSV Error on Line: ")) {
        summary = csvLineProblem(text);
    } else if (contains(text, "Error when sniffing file") || contains(text, "not possible to automatically detect")) {
        summary = "Its delimiter, quoting and columns could not be detected";
    } else {
        // The first line of the message; what follows it (the query with a
        // caret, "Possible fixes", the reader's settings) is DuckDB's.
        std::string_view first = trimmed(text);
        first = first.substr(0, first.find('\n'));
        summary = std::string(trimmed(withoutKind(first)));
        for (std::string_view kind : duckErrorKinds) {
            // A kind inside our own text ("…: Invalid Input Error: …").
            if (const size_t at = summary.find(std::string(": ") + std::string(kind)); at != std::string::npos)
                summary.erase(at + 2, kind.size());
        }
    }
    while (!summary.empty() && (summary.back() == '.' || summary.back() == ' ' || summary.back() == ':'))
        summary.pop_back();
    if (summary.empty() || summary.back() == '!' || summary.back() == '?')
        return summary;
    return summary + ".";
}

EngineFailure::EngineFailure(std::string_view code, std::string message, std::vector<std::pair<std::string, std::string>> details)
{
    m_error.code = std::string(code);
    m_error.domain = std::string(engineErrorDomain);
    const bool named = std::any_of(details.begin(), details.end(), [](const auto& detail) { return detail.first == "message"; });
    // A message that holds more than a sentence of ours (DuckDB's query,
    // its suggestions, its exception JSON) stays the error's message, for
    // the details; what a user reads is the summary.
    if (!named && !message.empty()) {
        const std::string summary = engineTextSummary(message);
        if (!summary.empty() && summary != message && summary != message + ".")
            details.emplace_back("message", summary);
    }
    m_error.message = std::move(message);
    for (auto& [key, value] : details) {
        m_error.detailKeys.push_back(std::move(key));
        m_error.detailValues.push_back(std::move(value));
    }
}

EngineFailure::EngineFailure(CError error)
    : m_error(std::move(error))
{
}

std::string EngineFailure::detail(std::string_view key) const
{
    const size_t count = std::min(m_error.detailKeys.size(), m_error.detailValues.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_error.detailKeys[i] == key)
            return m_error.detailValues[i];
    }
    return {};
}

EngineFailure EngineFailure::withDetails(std::vector<std::pair<std::string, std::string>> details) const
{
    CError error = m_error;
    for (auto& [key, value] : details) {
        if (detail(key).empty()) {
            error.detailKeys.push_back(std::move(key));
            error.detailValues.push_back(std::move(value));
        }
    }
    return EngineFailure(std::move(error));
}

std::optional<EngineFailure> missingFileFailure(const std::vector<std::string>& files, const std::string& message)
{
    std::error_code ignored;
    for (const std::string& file : files) {
        if (!std::filesystem::exists(file, ignored))
            return EngineFailure(errorcode::fileNotFound, message, {{"path", file}});
    }
    return std::nullopt;
}

} // namespace cvorn
