#pragma once
// A local source that DuckDB does not read itself, and the copy it reads
// instead: an Excel sheet or an Arrow file becomes a Parquet file, a CSV file
// in another text encoding a UTF-8 CSV file. The frame's one compiled query
// reads the copy (FrameQueryCompiler), and the database that runs it may read
// the copy rather than the original (frameSourcePaths).
//
// Plain values, made by SourceCopies before a frame is compiled.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace cvorn {

class CLocalFlowSource;

struct SourceCopy {
    enum class Kind { parquet, utf8Csv };
    Kind kind = Kind::parquet;
    std::string path;
};

// Which copy `source` is read through, and which of our readers makes it: a
// Parquet copy of an Excel workbook or an Arrow file, a UTF-8 copy of a CSV
// file whose options name another encoding.
struct SourceCopyPlan {
    enum class Reader { excel, arrow, transcoder };
    SourceCopy::Kind kind = SourceCopy::Kind::parquet;
    Reader reader = Reader::arrow;
};
// Nothing when DuckDB reads the file itself or the file cannot be examined
// (the compiler then reports why).
[[nodiscard]] std::optional<SourceCopyPlan> sourceCopyPlan(const CLocalFlowSource& source);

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
