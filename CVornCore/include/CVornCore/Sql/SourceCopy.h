#pragma once
// A local source that DuckDB does not read itself, and the copy it reads
// instead: an Excel sheet or an Arrow file becomes a Parquet file, a CSV file
// in another text encoding a UTF-8 CSV file, and a file whose name DuckDB
// cannot be given (literalFilePath) is reached through a symbolic link with a
// plain name. The frame's one compiled query reads the copy
// (FrameQueryCompiler), and the database that runs it may read the copy
// rather than the original (frameSourcePaths).
//
// Plain values, made by SourceCopies before a frame is compiled.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace cvorn {

class CLocalFlowSource;

struct SourceCopy {
    // A link is read as the file it points to (its format, its options).
    enum class Kind { parquet, utf8Csv, link };
    Kind kind = Kind::parquet;
    std::string path;
    // A Parquet copy that holds the columns Parquet cannot hold exactly
    // (HUGEINT, INTERVAL, …) as texts, or leaves out the columns that hold
    // no value (a sparse sheet's): the select list over it that gives back
    // the source's columns ("* REPLACE (CAST(…) AS …)", or every column in
    // order, the left-out ones as NULLs of their types), written by the
    // engine from the source's column names and types. Empty: read as it is.
    std::string select;
};

// Which copy `source` is read through, and which of our readers makes it: a
// Parquet copy of an Excel workbook or an Arrow file, a UTF-8 copy of a CSV
// file whose options name another encoding; a link (no reader) to a file
// DuckDB reads itself but cannot name.
struct SourceCopyPlan {
    enum class Reader { excel, arrow, transcoder, none };
    SourceCopy::Kind kind = SourceCopy::Kind::parquet;
    Reader reader = Reader::arrow;
};
// Nothing when DuckDB reads the file itself or the file cannot be examined
// (the compiler then reports why).
[[nodiscard]] std::optional<SourceCopyPlan> sourceCopyPlan(const CLocalFlowSource& source);
// The end of the name of a link to `source`: its format's extension and its
// compression's (".csv.gz"), by which DuckDB reads the link as the file.
[[nodiscard]] std::string linkExtension(const CLocalFlowSource& source);

// The copies of the local sources of one frame tree, by source (its file and
// import options).
class SourceCopyMap {
public:
    void add(const CLocalFlowSource& source, SourceCopy copy);
    // The copy of `source`, or null when DuckDB reads the file itself.
    [[nodiscard]] const SourceCopy* find(const CLocalFlowSource& source) const;
    [[nodiscard]] bool empty() const noexcept { return m_copies.empty(); }

private:
    std::map<uint64_t, SourceCopy> m_copies; // by CLocalFlowSource::hash()
};

} // namespace cvorn
