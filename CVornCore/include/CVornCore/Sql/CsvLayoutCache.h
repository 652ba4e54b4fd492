#pragma once
// The layouts DuckDB detected in CSV files, remembered per file and options.
//
// Detecting a CSV file's layout (its delimiter, quoting, header and column
// types) reads a sample of the file and tries every candidate dialect; on a
// large file it costs about as much as showing its first rows. A query that
// names the layout outright skips that work, so the compiler detects a file's
// layout once and writes it into every query over the file. An entry is
// valid while the file keeps its size, modification time and inode; a file
// that changes is detected again. Thread-safe.

#include <cstdint>
#include <list>
#include <mutex>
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

    friend bool operator==(const CsvLayout&, const CsvLayout&) = default;
};

// What tells one version of a file from another without reading it.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNanoseconds = 0;

    // The file's stamp, or nothing when it cannot be examined.
    [[nodiscard]] static std::optional<FileStamp> of(const std::string& path);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class CsvLayoutCache {
public:
    static constexpr size_t capacity = 256;

    // The layout stored for `path` read with `options` (the reader's option
    // text), when the file is still the one it was detected in.
    [[nodiscard]] std::optional<CsvLayout> find(const std::string& path, const std::string& options) const;
    // `stamp` is the file's stamp taken before the detection, so a file that
    // changed while it was read is detected again next time.
    void store(const std::string& path, const std::string& options, const FileStamp& stamp, CsvLayout layout);
    void forget(const std::string& path);
    void clear();

private:
    struct Entry {
        std::string path;
        std::string options;
        FileStamp stamp;
        CsvLayout layout;
    };
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently stored first
};

} // namespace cvorn
