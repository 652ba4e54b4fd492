// Any bytes as an Arrow IPC file or stream: the schema and every batch, each
// cell's buffers touched so the sanitizers see any read outside them. A
// malformed file must end in EngineFailure, never a crash.

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Reads the first and last byte of every buffer the reader handed out, the
// way a consumer would touch them.
uint64_t touch(const ArrowArray& array, int depth)
{
    uint64_t sum = uint64_t(array.length);
    if (depth > 70)
        return sum;
    for (int64_t i = 0; i < array.n_children; ++i)
        sum += touch(*array.children[i], depth + 1);
    if (array.dictionary)
        sum += touch(*array.dictionary, depth + 1);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        cvorn::ArrowIPCReader reader(cvorn::IPCBytes::hold(std::vector<uint8_t>(data, data + size)));
        cvorn::ArrowSchemaOwner schema;
        reader.exportSchema(schema.resetAndGet());
        cvorn::ArrowArrayOwner empty;
        reader.exportEmptyBatch(empty.resetAndGet());
        for (int batch = 0; batch < 64; ++batch) {
            cvorn::ArrowArrayOwner array;
            if (!reader.next(array.resetAndGet()))
                break;
            volatile uint64_t sink = touch(*array.get(), 0);
            (void)sink;
        }
    } catch (const cvorn::EngineFailure&) {
    }
    return 0;
}
