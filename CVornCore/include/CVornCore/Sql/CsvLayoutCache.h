#pragma once
// The layouts DuckDB detected in CSV files, remembered per version of a file.
//
// Detecting a CSV file's layout (its delimiter, quoting, header and column
// types) reads a sample of the file and tries every candidate dialect; on a
// large file it costs about as much as showing its first rows. A query that
// names the layout outright skips that work, so the compiler detects a file's
// layout once and writes it into every query over the file. Entries are
// keyed by the source's content fingerprint (its options, the file's size and
// modification time), the same notion of "this version of the file" that
// checkpoints use: a file that changes is detected again.

#include "CVornCore/Sql/CUnreadLines.h"
#include "CVornCore/Sql/FileVersionCache.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

struct CsvLayout {
    std::string delimiter;
    std::string quote;      // empty: fields are not quoted
    std::string escape;     // empty: no escape character
    std::string newLine;    // DuckDB's spelling: "\n", "\r\n" or "\r" (backslash and letter); empty: any
    std::string comment;    // empty: no comment lines
    int64_t skipRows = 0;
    bool header = false;
    std::vector<std::pair<std::string, std::string>> columns; // name, DuckDB type
    std::string dateFormat; // empty: DuckDB's default
    std::string timestampFormat;
    // A layout repaired after DuckDB settled on one column may read short
    // lines padded with NULLs (a header with a field more than the rows: a
    // trailing delimiter), or quoted fields that hold quotes of their own
    // (DuckDB's strict_mode off).
    bool nullPadding = false;
    bool strictMode = true;
    // Set: the file has lines this layout cannot read (a layout repaired
    // after DuckDB settled on one column), which the reader skips; these are
    // they (`path` is the file the layout was detected in).
    std::optional<CUnreadLines> unreadLines;
};

// Detected once per version of a file.
using CsvLayoutCache = FileVersionCache<CsvLayout>;

} // namespace cvorn
