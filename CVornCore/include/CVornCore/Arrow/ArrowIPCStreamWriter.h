#pragma once
// Writes Arrow record batches given through the C data interface as one
// Arrow IPC stream (the "streaming format": a schema message, dictionary and
// record batch messages, then the end-of-stream marker), without an Arrow
// library: the metadata is FlatBuffers written by hand.
//
// Supported column formats: null, boolean, every integer and float width,
// (large) binary and UTF-8, fixed-size binary, decimals of 32 to 256 bits,
// dates, times, timestamps with or without zone, durations, the three
// interval kinds, (large) lists, fixed-size lists, structs, maps and
// dictionary-encoded columns (a dictionary batch precedes every record batch
// that uses it). Views, unions and run-end encoding are refused. Sliced
// arrays (non-zero offsets) are written compacted. Bodies are uncompressed,
// every buffer padded to 8 bytes.
//
// With Framing::file the same messages are framed as an Arrow IPC file: the
// "ARROW1" marker first, and after the end-of-stream marker a footer that
// lists where each dictionary and record batch begins. A file holds one
// dictionary per column, so a dictionary that changes between batches is
// refused there (an unchanged one is written once).
//
// The bytes can be taken as they are written (takeBytes), so a large result
// goes to a file without being held whole.
//
// Errors: a schema or batch that cannot be written throws EngineError naming
// the reason; the writer is then unusable. One thread at a time.

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Duck/DuckDB.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cvorn {

class ArrowIPCStreamWriter {
public:
    // Reads `schema` (a struct whose children are the columns, as a record
    // batch's schema is) and writes the schema message. The schema is only
    // read; the caller keeps ownership.
    enum class Framing { stream, file };

    explicit ArrowIPCStreamWriter(const ArrowSchema& schema, Framing framing = Framing::stream);
    ~ArrowIPCStreamWriter();
    ArrowIPCStreamWriter(const ArrowIPCStreamWriter&) = delete;
    ArrowIPCStreamWriter& operator=(const ArrowIPCStreamWriter&) = delete;

    // Appends one record batch: `batch` is a struct array whose children are
    // the columns of the schema, in order. Only read; the caller keeps it.
    void writeBatch(const ArrowArray& batch);
    // The bytes written since the last call (or since the start); the
    // writer goes on after them.
    [[nodiscard]] std::vector<uint8_t> takeBytes();
    // Appends the end-of-stream marker (and for a file the footer) and hands
    // the remaining bytes over; the writer is empty afterwards.
    [[nodiscard]] std::vector<uint8_t> finish();

    // Internal: one column of the schema, as the writer reads it.
    struct Field;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace cvorn
