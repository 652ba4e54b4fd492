/*
 * Turns the export format settings into SQL text: the parenthesized options of a DuckDB COPY, and
 * the table properties of an Athena table. Both kinds of text take their compression and delimiter
 * from the same two helpers, and a setting of no compression leaves the clause out instead of
 * naming it.
 */
#include "CVornCore/Export/CFormatConfig.h"

#include "CVornCore/Sql/SqlQuoting.h"

namespace cvorn {

namespace {

// The compression name the texts write; empty for none (and unknown codes).
std::string_view compressionName(CCompressionCode code)
{
    switch (code) {
    case CCompressionCode::gzip:
        return "GZIP";
    case CCompressionCode::zstd:
        return "ZSTD";
    case CCompressionCode::snappy:
        return "SNAPPY";
    case CCompressionCode::none:
        break;
    }
    // Callers test for an empty name, so a code outside the enumerators also writes no compression
    // clause.
    return {};
}

} // namespace

char delimiterCharacter(CCSVDelimiterCode code) noexcept
{
    switch (code) {
    case CCSVDelimiterCode::comma:
        return ',';
    case CCSVDelimiterCode::semicolon:
        return ';';
    case CCSVDelimiterCode::tab:
        return '\t';
    case CCSVDelimiterCode::pipe:
        return '|';
    case CCSVDelimiterCode::space:
        return ' ';
    case CCSVDelimiterCode::asterisk:
        return '*';
    }
    // Reached only by a value outside the enumerators, which then acts as a comma.
    return ',';
}

// With zstd and no partition columns this gives (FORMAT PARQUET, COMPRESSION 'ZSTD').
std::string ParquetFormatConfig::copyOptions() const
{
    std::string text = "(FORMAT PARQUET";
    if (const std::string_view name = compressionName(compression); !name.empty())
        text += ", COMPRESSION '" + std::string(name) + "'";
    if (!partitionColumns.empty()) {
        text += ", PARTITION_BY (";
        // Column names come from the data, so each is quoted as an identifier; the order of the
        // list is kept, as it sets how the folders nest.
        for (size_t i = 0; i < partitionColumns.size(); ++i)
            text += (i ? ", " : "") + quoteIdentifier(partitionColumns[i]);
        text += ")";
    }
    return text + ")";
}

std::string ParquetFormatConfig::athenaTableProperties() const
{
    std::string text = "format='PARQUET'";
    if (const std::string_view name = compressionName(compression); !name.empty())
        text += ", write_compression='" + std::string(name) + "'";
    return text;
}

std::string CommaSeparatedValuesFormatConfig::copyOptions() const
{
    std::string text = "(FORMAT CSV, DELIMITER '";
    // The character goes between single quotes unescaped, which holds as long as
    // delimiterCharacter never returns a single quote.
    text += delimiterCharacter(delimiter);
    text += std::string("', HEADER ") + (header ? "TRUE" : "FALSE");
    if (const std::string_view name = compressionName(compression); !name.empty())
        text += ", COMPRESSION '" + std::string(name) + "'";
    return text + ")";
}

// Uses the same delimiter as copyOptions. A semicolon with gzip gives format='TEXTFILE',
// field_delimiter=';', write_compression='GZIP'.
std::string CommaSeparatedValuesFormatConfig::athenaTableProperties() const
{
    std::string text = "format='TEXTFILE', field_delimiter='";
    text += delimiterCharacter(delimiter);
    text += "'";
    if (const std::string_view name = compressionName(compression); !name.empty())
        text += ", write_compression='" + std::string(name) + "'";
    return text;
}

} // namespace cvorn
