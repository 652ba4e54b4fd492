#pragma once
// How a delimited text file is read: the settings CSV discovery finds, or
// the user sets. Every field is given on construction; nothing is defaulted.

#include "VornCore/Foundation/JsonFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

struct CSVSourceOption {
    CSVSourceOption(std::string delimiter, std::string quote, std::string escape, bool header, int64_t skipRows,
        std::string encoding, std::string nullString, bool ignoreErrors, bool nullPadding, bool allVarchar,
        std::string comment, int64_t maxLineSize, bool discovered, bool lenient);

    std::string delimiter;  // separates one column from the next (",", ";", "|", "\t", " ")
    std::string quote;      // wraps values holding the delimiter or line breaks
    std::string escape;     // lets a quote appear inside a quoted value
    bool header;            // the first read row holds the column names
    int64_t skipRows;       // leading rows ignored before the header
    std::string encoding;   // lower-case encoding name: "utf-8", "utf-16", "windows-1252", "latin-1"
    std::string nullString; // the cell text read as NULL
    bool ignoreErrors;      // rows that cannot be parsed are skipped
    bool nullPadding;       // short rows are filled with empty values
    bool allVarchar;        // every column is read as text
    std::string comment;    // starts a comment line
    int64_t maxLineSize;    // largest line in bytes; 0 leaves the engine's default
    bool discovered;        // found by automatic discovery
    bool lenient;           // a tolerant read was asked for

    friend bool operator==(const CSVSourceOption&, const CSVSourceOption&) = default;

    // The fourteen fields as members, in field order; reading requires all.
    [[nodiscard]] Json toJson() const;
    static CSVSourceOption fromJson(const Json& value);
};

} // namespace vorn

template <>
struct std::hash<vorn::CSVSourceOption> {
    // In-process use only; never persisted.
    size_t operator()(const vorn::CSVSourceOption& option) const noexcept;
};
