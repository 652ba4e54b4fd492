// Any bytes as an Arrow IPC file or stream (or as the larger file they
// declare, zeros between its first bytes and its last: DeclaredFileBytes.h):
// the schema and every batch, the
// end of each buffer read as its column's length claims, so the sanitizers
// see any buffer the reader let through too short; then the same bytes read
// by DuckDB through the row source the application reads them with. A
// malformed file must end in EngineFailure (or DuckDB's refusal of a value),
// never a crash, and never in an error DuckDB counts as its own fault: the
// reader must have refused whatever DuckDB cannot take.

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "Readers/ArrowRowSource.h"

#include "DeclaredFileBytes.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace {

uint8_t byteAt(const void* buffer, int64_t index)
{
    return index < 0 || !buffer ? 0 : static_cast<const uint8_t*>(buffer)[index];
}

// Reads the last value of every buffer as the column's format says a
// consumer would (DuckDB's conversion does the same), so that a buffer
// shorter than its column claims shows as a read outside the input.
uint64_t consume(const ArrowSchema& schema, const ArrowArray& array, int depth)
{
    if (depth > 70)
        return 0;
    const std::string format = schema.format;
    const int64_t end = array.offset + array.length;
    uint64_t sum = 0;
    if (array.n_buffers > 0 && array.buffers[0] && end > 0)
        sum += byteAt(array.buffers[0], (end - 1) / 8);
    const auto fixed = [&](int64_t width) {
        if (end > 0)
            sum += byteAt(array.buffers[1], end * width - 1);
    };
    const auto offsets = [&](bool wide) -> std::pair<int64_t, int64_t> {
        int64_t first = 0;
        int64_t last = 0;
        if (wide) {
            first = static_cast<const int64_t*>(array.buffers[1])[array.offset];
            last = static_cast<const int64_t*>(array.buffers[1])[end];
        } else {
            first = static_cast<const int32_t*>(array.buffers[1])[array.offset];
            last = static_cast<const int32_t*>(array.buffers[1])[end];
        }
        return {first, last};
    };
    if (schema.dictionary && array.dictionary)
        sum += consume(*schema.dictionary, *array.dictionary, depth + 1);
    if (format == "b") {
        if (end > 0)
            sum += byteAt(array.buffers[1], (end - 1) / 8);
    } else if (format == "c" || format == "C") {
        fixed(1);
    } else if (format == "s" || format == "S" || format == "e") {
        fixed(2);
    } else if (format == "i" || format == "I" || format == "f" || format == "tdD" || format == "tts" || format == "ttm"
        || format == "tiM") {
        fixed(4);
    } else if (format == "l" || format == "L" || format == "g" || format == "tdm" || format == "ttu" || format == "ttn"
        || format.starts_with("ts") || format.starts_with("tD") || format == "tiD") {
        fixed(8);
    } else if (format.starts_with("d:")) {
        fixed(format.ends_with(",32") ? 4 : format.ends_with(",64") ? 8 : 16);
    } else if (format == "tin") {
        fixed(16);
    } else if (format.starts_with("w:")) {
        fixed(std::stoll(format.substr(2)));
    } else if (format == "u" || format == "z" || format == "U" || format == "Z") {
        const auto [first, last] = offsets(format == "U" || format == "Z");
        if (last > first)
            sum += byteAt(array.buffers[2], last - 1) + byteAt(array.buffers[2], first);
    } else if (format == "+l" || format == "+L" || format == "+m") {
        const auto [first, last] = offsets(format == "+L");
        (void)first;
        const ArrowArray& child = *array.children[0];
        if (last > child.length)
            __builtin_trap();
        sum += consume(*schema.children[0], child, depth + 1);
    } else if (format.starts_with("+us:")) {
        if (end > 0)
            sum += byteAt(array.buffers[0], end - 1);
        for (int64_t i = 0; i < array.n_children; ++i)
            sum += consume(*schema.children[i], *array.children[i], depth + 1);
    } else if (format.starts_with("+w:") || format == "+s") {
        for (int64_t i = 0; i < array.n_children; ++i)
            sum += consume(*schema.children[i], *array.children[i], depth + 1);
    }
    return sum;
}

} // namespace

// The row source of the input at hand, behind the one table function the
// fuzzer's database has (a database registers a name once).
class CurrentRows final : public cvorn::RowSource {
public:
    cvorn::RowSource* current = nullptr;
    void useConnection(const cvorn::DuckConnection& connection) override { current->useConnection(connection); }
    std::vector<Column> columns() override { return current->columns(); }
    uint64_t fill(duckdb_data_chunk output) override { return current->fill(output); }
};

struct Duck {
    cvorn::DuckDatabase database;
    cvorn::DuckConnection connection{database};
    cvorn::DuckConnection helper{database};
    CurrentRows rows;
    Duck()
    {
        // One thread and a little memory: the fuzzer's own limits hold what
        // the inputs make, not DuckDB's caches.
        (void)connection.query("SET threads = 1");
        (void)connection.query("SET memory_limit = '256MB'");
        cvorn::registerRowSource(connection, "fuzz_rows", rows);
    }
};

void readThroughDuckDB(const uint8_t* data, size_t size)
{
    static Duck duck;
    std::unique_ptr<cvorn::RowSource> rows;
    try {
        rows = cvorn::openArrowRowSource(cvorn::fuzzing::fileOf(data, size), "fuzz.arrow");
    } catch (const cvorn::EngineFailure&) {
        return;
    }
    rows->useConnection(duck.helper);
    duck.rows.current = rows.get();
    try {
        // The first rows are enough to reach every conversion: a few bytes
        // may rightly name two billion rows of NULL, which DuckDB would
        // take minutes to hold.
        (void)duck.connection.query("SELECT * FROM fuzz_rows() LIMIT 65536");
    } catch (const cvorn::EngineError& error) {
        const std::string_view message = error.what();
        if (error.errorType() == DUCKDB_ERROR_INTERNAL || message.find("INTERNAL") != std::string_view::npos) {
            std::fprintf(stderr, "DuckDB failed inside: %s\n", error.what());
            __builtin_trap();
        }
    }
    duck.rows.current = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        cvorn::ArrowIPCReader reader(cvorn::fuzzing::fileOf(data, size));
        cvorn::ArrowSchemaOwner schema;
        reader.exportSchema(schema.resetAndGet());
        cvorn::ArrowArrayOwner empty;
        reader.exportEmptyBatch(empty.resetAndGet());
        for (int batch = 0; batch < 64; ++batch) {
            cvorn::ArrowArrayOwner array;
            if (!reader.next(array.resetAndGet()))
                break;
            volatile uint64_t sink = consume(*schema.get(), *array.get(), 0);
            (void)sink;
        }
    } catch (const cvorn::EngineFailure&) {
    }
    readThroughDuckDB(data, size);
    return 0;
}
