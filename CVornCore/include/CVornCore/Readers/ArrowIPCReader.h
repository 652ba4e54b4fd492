#pragma once
// Reads Arrow IPC files (".arrow", ".feather" version 2) and streams
// (".arrows") into record batches of the Arrow C data interface, without an
// Arrow library.
//
// The bytes are outside input, and DuckDB takes the batches on trust (a
// batch it cannot walk is an internal fault to it), so every rule of the
// format is checked before a batch is handed out:
// - every offset, length and count in the metadata against the bytes that
//   hold it; the footer's blocks lie apart (none listed twice, none
//   overlapping another), so no byte is read as two batches;
// - every node and buffer a batch lists belongs to a column; every buffer
//   against the length its column needs;
// - offsets run forwards and stay inside their data, views and list views
//   inside theirs; children are as long as their parents need;
// - texts are UTF-8; decimals fit their digits and times their day;
// - run ends increase and cover the column; union type ids name a member
//   and dense offsets a value; map keys are never NULL;
// - dictionary indices name a value, compared in their own type (an
//   unsigned index is never read as a negative one); fields sharing a
//   dictionary id agree on its type;
// - compressed buffers (LZ4 frame or Zstandard) inflate to exactly the
//   size they declare.
// A file that breaks any of this is refused with EngineFailure
// (error.file.parse_failed) naming what is wrong. Nothing is read outside
// the bytes, and nothing is made beyond what the bytes justify
// (error.file.too_large past a bound):
// - a schema's fields and the bytes of their names and of their key/value
//   metadata are counted as they are read, each time a (possibly shared)
//   table names them, before they are copied;
// - compressed buffers inflate to at most maximumInflatedBatch a batch and
//   maximumInflationRatio times the file (inflationAllowance at least),
//   counted before any room is made, which is never zero-filled;
// - what views, list views, runs, dense unions and dictionaries inside
//   other columns expand to is bounded per batch (maximumExpandedBatch),
//   before their texts are checked;
// - the cells of all batches are bounded by the file's bits (and
//   cellAllowance), so a copy of the file cannot grow without end;
// - a batch's body is never read whole: each column reads the part of its
//   buffers that its rows need, a window of rows at a time
//   (maximumBatchRead, windowBytes), and memory that cannot be had is
//   error.file.too_large in words, never std::bad_alloc.
//
// Read: null, boolean, integers, half, single and double floats, decimals
// of 32, 64, 128 and 256 bits, dates, times, timestamps (with or without
// zone), durations, intervals, binary and UTF-8 (32- and 64-bit offsets, and
// views), fixed-size binary, lists (32- and 64-bit, and views), fixed-size
// lists, structs, maps, sparse and dense unions, run-end encoded columns and
// dictionary-encoded columns (a later dictionary of the same id replaces the
// earlier one in a stream), in little- or big-endian files (whose numbers
// are byte-swapped). The batches are handed out in the layouts DuckDB reads,
// holding the values DuckDB's own conversion would change: views as large
// binaries and texts, list views as lists, runs decoded, dense unions as
// sparse ones with their members numbered in order, half floats as floats,
// 256-bit decimals in 128 bits, day-time intervals and durations of
// seconds, milliseconds and microseconds as month-day-nanosecond intervals
// (exact past DuckDB's microseconds), date64 as days and zoned nanosecond
// timestamps as microseconds (both rounded down, before 1970 too), the most
// negative nanosecond timestamp ("not a time", which DuckDB cannot hold) as
// NULL, and dictionaries inside other columns as their values. Refused
// naming the column and its type (error.file.unsupported_column): decimals
// of more than 38 digits or a negative scale, and a duration or date64
// value millions of years away; refused as unsupported: delta dictionaries
// and tensors.
//
// The batches handed out own the bytes they point into (or share bytes
// held) and stay valid after the reader is gone. A file that changes while
// it is read fails the read (error.file.read_failed). One thread at a time.

#include "CVornCore/Arrow/ArrowCData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

// Bytes an Arrow reader reads: a file, read piece by piece into memory the
// reader owns, or bytes held. A file is never mapped: another program may
// shorten or rewrite it while it is read, and a mapping would then end the
// process (SIGBUS); read, such a file fails the read instead.
class IPCBytes {
public:
    // Some of the bytes, alive as long as `owner` is.
    struct Piece {
        std::shared_ptr<const void> owner;
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    virtual ~IPCBytes() = default;
    [[nodiscard]] virtual uint64_t size() const noexcept = 0;
    // The `length` bytes at `offset`, a range within size(). Throws
    // EngineFailure: error.file.read_failed ("... changed while it was
    // read") when the file no longer holds them, error.file.unreadable.
    [[nodiscard]] virtual Piece read(uint64_t offset, uint64_t length) const = 0;
    // Throws the same failure when the bytes are no longer those first read
    // (the file was written to since it was opened).
    virtual void checkUnchanged() const { }

    // The file at `path`, opened for reading; throws EngineFailure
    // (error.file.not_found, error.file.unreadable).
    static std::shared_ptr<const IPCBytes> openFile(const std::string& path);
    static std::shared_ptr<const IPCBytes> hold(std::vector<uint8_t> bytes);
};

class ArrowIPCReader {
public:
    // What compressed buffers may inflate to: in one batch, never more than
    // a fixed ceiling; in the whole file, a multiple of its size (above what
    // the codecs reach on real data), or a fixed allowance for a small file.
    static constexpr int64_t maximumInflatedBatch = int64_t(1) << 32;
    static constexpr int64_t maximumInflationRatio = 1024;
    static constexpr int64_t inflationAllowance = int64_t(64) << 20;
    // The most fields a schema may name, nested ones included, and the most
    // bytes their names, paths and metadata may take, counted each time the
    // schema names them (its tables may be shared by many parents).
    static constexpr int64_t maximumSchemaFields = int64_t(1) << 18;
    static constexpr int64_t maximumSchemaText = int64_t(1) << 26;
    // The most one batch may grow by as the reader lays it out anew (views,
    // list views and runs expanded, dense unions spread, big-endian numbers
    // swapped): a few bytes may rightly name many values, but not unboundedly.
    static constexpr int64_t maximumExpandedBatch = int64_t(1) << 30;
    // What a batch may read of the file at once: its buffers are read as
    // its columns need them (never its body whole, nor bytes no column
    // names), a window of its rows at a time where its columns allow, so
    // that a batch of gigabytes costs what a window of it needs; a window
    // (or a batch read whole) that needs more is refused as too large.
    static constexpr int64_t maximumBatchRead = int64_t(1) << 32;
    // What a window of a batch's rows is sized to read of its body.
    static constexpr int64_t windowBytes = int64_t(64) << 20;
    // The most a message's metadata (its FlatBuffers tables) may declare.
    static constexpr int64_t maximumMessageMetadata = int64_t(256) << 20;
    // The cells (rows times columns) a whole file may hand out: one for
    // each of its bits, and an allowance for the layouts whose rows take no
    // bytes (null columns, runs), so that the bytes bound what a copy of the
    // file can grow to.
    static constexpr int64_t cellAllowance = int64_t(1) << 31;

    // Reads the framing (file or stream, told apart by the "ARROW1" magic)
    // and the schema; a window of a batch's rows is sized to read about
    // `window` bytes. Throws EngineFailure.
    explicit ArrowIPCReader(std::shared_ptr<const IPCBytes> bytes, int64_t window = windowBytes);
    ~ArrowIPCReader();
    ArrowIPCReader(const ArrowIPCReader&) = delete;
    ArrowIPCReader& operator=(const ArrowIPCReader&) = delete;

    // The schema: a struct whose children are the columns. The caller owns it.
    void exportSchema(ArrowSchema* out) const;
    // The next record batch as a struct array, owned by the caller; false
    // after the last. A large batch comes as several: windows of its rows,
    // in order, each read from the file as it is asked for. Throws
    // EngineFailure.
    bool next(ArrowArray* out);
    // A batch of no rows with the schema's columns (for learning the types).
    void exportEmptyBatch(ArrowArray* out) const;
    // Rows [start, start + length) of `batch`, a window next() handed out,
    // as a batch of their own that keeps it alive and shares its buffers,
    // each column counting the nulls of its rows. A dictionary-coded column
    // whose dictionary is longer than the rows gets one of only the values
    // they name, in the dictionary's order: DuckDB converts a column's whole
    // dictionary with each piece of rows it converts, and a dictionary of
    // millions read so 2,048 rows at a time would cost the square of the
    // rows. Throws EngineFailure.
    void exportRows(std::shared_ptr<const ArrowArrayOwner> batch, int64_t start, int64_t length, ArrowArray* out) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace cvorn
