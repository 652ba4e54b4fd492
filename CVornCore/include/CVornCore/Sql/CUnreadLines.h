#pragma once
// The lines of a CSV file that a frame does not read: DuckDB's layout
// detection settled on one text column for a file whose header and most
// lines share a delimiter, so the engine reads those columns and skips the
// lines that do not fit them (see Sql/CsvLayoutRepair.h). A plain value.

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CUnreadLines {
    // The most line numbers listed.
    static constexpr size_t listedLines = 10;

    // The file, as the frame's source names it.
    std::string path;
    // The lines skipped: every line of a record DuckDB rejected (a quote
    // that never closes makes one record of the lines up to the next quote).
    int64_t count = 0;
    // The 1-based line numbers (as an editor counts lines) of the first
    // `listedLines` of them, ascending.
    std::vector<int64_t> firstLines;

    friend bool operator==(const CUnreadLines&, const CUnreadLines&) = default;
};

// Adds `unread` to `list` unless an entry names its file already.
inline void addUnreadLines(std::vector<CUnreadLines>& list, const CUnreadLines& unread)
{
    for (const CUnreadLines& known : list) {
        if (known.path == unread.path)
            return;
    }
    list.push_back(unread);
}

} // namespace cvorn
