/*
 * Measures bracket depth with a counter over the file's decompressed bytes, never building a JSON
 * value. One function produces blocks and hands them to a callback, which does the counting and
 * can end the reading early. The counters and string flags live outside the callback, so a string,
 * an escape or a nest of brackets may span two blocks.
 */
#include "Support/JsonNesting.h"

#include <zlib.h>
#include <zstd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cvorn {

namespace {

[[noreturn]] void unreadable(const std::string& path, const std::string& reason)
{
    throw std::runtime_error("The file \"" + path + "\" cannot be read: " + reason);
}

// Hands `each` the file's bytes block by block, decompressed as DuckDB reads
// it: a ".zst" file through zstd, every other one through zlib, which passes
// a file that is not gzip through as it is. `each` answers false to stop.
void readBlocks(const std::string& path, const std::function<bool(const char*, size_t)>& each)
{
    std::vector<char> block(1 << 20);
    if (path.ends_with(".zst") || path.ends_with(".ZST")) {
        // The deleters close the file and free the stream on each way out: the end of input, a
        // callback that stops, or an exception.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file)
            unreadable(path, std::strerror(errno));
        const std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), &ZSTD_freeDStream);
        std::vector<char> compressed(ZSTD_DStreamInSize());
        for (;;) {
            const size_t read = std::fread(compressed.data(), 1, compressed.size(), file.get());
            ZSTD_inBuffer in{compressed.data(), read, 0};
            // One compressed chunk can expand to far more than a block, so the same input is
            // offered again until zstd has consumed it.
            while (in.pos < in.size) {
                ZSTD_outBuffer out{block.data(), block.size(), 0};
                const size_t status = ZSTD_decompressStream(stream.get(), &out, &in);
                if (ZSTD_isError(status))
                    unreadable(path, ZSTD_getErrorName(status));
                if (!each(block.data(), out.pos))
                    return;
            }
            if (read < compressed.size())
                return;
        }
    }
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), &gzclose);
    if (!file)
        unreadable(path, std::strerror(errno));
    for (;;) {
        const int read = gzread(file.get(), block.data(), unsigned(block.size()));
        if (read < 0) {
            int code = 0;
            // gzerror's text belongs to the open file; it is copied into the reason string before
            // the throw unwinds and closes that file.
            unreadable(path, gzerror(file.get(), &code));
        }
        // Zero means the end of the data, and the test order keeps an empty block from reaching
        // the callback.
        if (read == 0 || !each(block.data(), size_t(read)))
            return;
    }
}

} // namespace

uint32_t jsonNestingDepth(const std::string& path, uint32_t limit)
{
    uint32_t depth = 0;
    uint32_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    readBlocks(path, [&](const char* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            // Bytes suffice for UTF-8 text: no byte of a multi-byte character equals a quote,
            // backslash or bracket.
            const char c = bytes[i];
            if (inString) {
                // An escape covers exactly one byte. In "a\"[" the escaped quote leaves the string
                // open, so the bracket is not counted; after two backslashes the next quote does
                // close it.
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                // With a limit of 2, "[[[" reaches 3 at its third bracket and the scan stops
                // there.
                deepest = std::max(deepest, ++depth);
                if (deepest > limit)
                    return false;
            } else if ((c == ']' || c == '}') && depth > 0) {
                // The depth test above keeps a stray closing bracket from wrapping the unsigned
                // counter below zero.
                --depth;
            }
        }
        return true;
    });
    return std::min(deepest, limit + 1);
}

} // namespace cvorn
