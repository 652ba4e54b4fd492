#pragma once
// Reads Arrow IPC files (".arrow", ".feather" version 2) and streams
// (".arrows") into record batches of the Arrow C data interface, without an
// Arrow library.
//
// The bytes are outside input: every offset, length and count in the
// metadata is checked against the bytes that hold it, every buffer against
// the length its column needs, offsets must run forwards and stay inside
// their data, texts must be UTF-8, dictionary indices must name a value, and
// compressed buffers (LZ4 frame or Zstandard) must inflate to exactly the
// size they declare, which may not exceed a limit. A file that breaks any of
// this is refused with EngineFailure (error.file.parse_failed) naming what is
// wrong; nothing is read outside the bytes and nothing is allocated beyond
// what the bytes justify.
//
// Supported: null, boolean, integers, floats, decimals (128 bits), dates,
// times, timestamps (with or without zone), durations, intervals, binary and
// UTF-8 (32- and 64-bit offsets), fixed-size binary, lists (32- and 64-bit),
// fixed-size lists, structs, maps and dictionary-encoded columns (a later
// dictionary of the same id replaces the earlier one in a stream). Refused
// with a clear error: unions, run-end encoding, views, delta dictionaries and
// big-endian data.
//
// The batches handed out share the reader's bytes and stay valid after the
// reader is gone. One thread at a time.

#include "CVornCore/Arrow/ArrowCData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

// Bytes an Arrow reader reads: a file mapped into memory, or bytes held.
class IPCBytes {
public:
    virtual ~IPCBytes() = default;
    [[nodiscard]] virtual const uint8_t* data() const noexcept = 0;
    [[nodiscard]] virtual size_t size() const noexcept = 0;

    // The file at `path`, mapped read-only; throws EngineFailure
    // (error.file.not_found, error.file.unreadable).
    static std::shared_ptr<const IPCBytes> mapFile(const std::string& path);
    static std::shared_ptr<const IPCBytes> hold(std::vector<uint8_t> bytes);
};

class ArrowIPCReader {
public:
    // The largest size a compressed buffer may declare.
    static constexpr int64_t maximumInflatedBuffer = int64_t(1) << 32;

    // Reads the framing (file or stream, told apart by the "ARROW1" magic)
    // and the schema. Throws EngineFailure.
    explicit ArrowIPCReader(std::shared_ptr<const IPCBytes> bytes);
    ~ArrowIPCReader();
    ArrowIPCReader(const ArrowIPCReader&) = delete;
    ArrowIPCReader& operator=(const ArrowIPCReader&) = delete;

    // The schema: a struct whose children are the columns. The caller owns it.
    void exportSchema(ArrowSchema* out) const;
    // The next record batch as a struct array, owned by the caller; false
    // after the last. Throws EngineFailure.
    bool next(ArrowArray* out);
    // A batch of no rows with the schema's columns (for learning the types).
    void exportEmptyBatch(ArrowArray* out) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace cvorn
