// The Arrow fuzzer's seeds made from the inputs the tests read: each seed in
// the corpus (CVornCore/fuzz/corpus/arrow, which scripts/run-fuzz starts
// the fuzzer from) holds exactly the bytes its fixture makes. Run with
// VORN_WRITE_ARROW_SEEDS=1 to write them anew after a fixture changes.

#include "ArrowHostileFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace hostile = cvorn::testing::hostile;
namespace ipc = cvorn::testing::ipc;

struct Seed {
    std::string name;
    std::string bytes;
};

std::vector<Seed> seeds()
{
    using namespace ipc;
    std::vector<Seed> out;
    // Every index width, past its dictionary each way it can be.
    constexpr uint64_t allBits = std::numeric_limits<uint64_t>::max();
    for (const int32_t bits : {8, 16, 32, 64}) {
        const std::string width = std::to_string(bits);
        out.push_back({"dictionary-index-u" + width + "-past.arrows",
            hostile::dictionaryIndices(bits, false, bits == 64 ? uint64_t(1) << 63 : allBits)});
        out.push_back({"dictionary-index-s" + width + "-negative.arrows", hostile::dictionaryIndices(bits, true, allBits)});
    }
    out.push_back({"dictionary-index-null-behind-count-of-none.arrows", hostile::dictionaryIndices(32, true, allBits, true)});
    out.push_back({"footer-block-listed-1000-times.arrow", hostile::repeatedBlocks(1000)});
    out.push_back({"footer-blocks-overlapping.arrow", hostile::overlappingBlocks()});
    out.push_back({"schema-shared-fields.arrows", hostile::sharedFields(hostile::sharedStruct(10, 16), 16)});
    out.push_back({"schema-shared-names.arrows",
        hostile::sharedFields(fieldTable(integer(std::string(16 << 10, 'n'))), 4100)});
    out.push_back({"schema-shared-field-metadata.arrows", hostile::repeatedMetadata(16 << 10, 5000)});
    // A tiny Zstandard frame of eight bytes, declared 4 GiB.
    const std::string frame("\x28\xB5\x2F\xFD\x20\x08\x41\x00\x00\x31\x32\x33\x34\x35\x36\x37\x38", 17);
    out.push_back({"compressed-buffer-declaring-4-gib.arrows", hostile::compressedValues(1, int64_t(1) << 32, frame)});
    out.push_back({"text-views-of-one-buffer.arrows", hostile::viewsOfOneBuffer(2000, std::string(16 << 10, 'a'))});
    const int64_t rows = std::numeric_limits<int32_t>::max();
    const std::string nothing = recordBatch(Batch{rows, {{rows, rows}}, {}});
    out.push_back({"null-rows-without-end.arrows", stream({schema({field("nothing", Null)}), nothing, nothing})});
    const auto durations = [](std::vector<int64_t> values) {
        const auto count = int64_t(values.size());
        const std::string data = bytes(values);
        return stream({schema({withUnit("s", Duration, 0), withUnit("ms", Duration, 1), withUnit("us", Duration, 2),
                           withUnit("ns", Duration, 3)}),
            recordBatch(Batch{count, {{count, 0}, {count, 0}, {count, 0}, {count, 0}}, {"", data, "", data, "", data, "", data}})});
    };
    // Files larger than their bytes (DeclaredFileBytes.h): a batch of 512 MiB
    // handed out a window at a time, a body of 16 GiB of which its buffers
    // name 16 bytes, and what no window reads in parts (one value, one
    // compressed buffer of 5 GiB).
    const int64_t fiveGiB = int64_t(5) << 30;
    out.push_back({"batch-of-512-mib-declared.arrows", hostile::declaredSeed(hostile::largeIntegerBatch(int64_t(1) << 26))});
    out.push_back({"body-of-16-gib-beyond-its-buffers-declared.arrows",
        hostile::declaredSeed(hostile::declaredBatch({integer("n", 64)}, 2, {{2, 0}}, {{0, 0}, {0, 16}}, int64_t(16) << 30,
            bytes(std::vector<int64_t>{7, 8})))});
    out.push_back({"value-of-5-gib-declared.arrows", hostile::declaredSeed(hostile::largeValue(fiveGiB))});
    out.push_back({"compressed-buffer-of-5-gib-declared.arrows", hostile::declaredSeed(hostile::largeCompressedBuffer(fiveGiB))});
    out.push_back({"durations-negative.arrows", durations({-1, -90061, -86400000})});
    out.push_back({"durations-extreme.arrows",
        durations({std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), 10000000000000})});
    return out;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArrowFuzzSeeds, AreTheBytesTheirFixturesMake)
{
    const bool write = std::getenv("VORN_WRITE_ARROW_SEEDS") != nullptr;
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        const std::string path = std::string(VORN_ARROW_CORPUS) + "/" + seed.name;
        if (write) {
            std::ofstream(path, std::ios::binary) << seed.bytes;
            continue;
        }
        // libFuzzer reads no more of a seed than run-fuzz's longest input.
        EXPECT_LE(seed.bytes.size(), size_t(64) << 10);
        EXPECT_TRUE(fileBytes(path) == seed.bytes) << "write the seeds again (VORN_WRITE_ARROW_SEEDS=1)";
    }
}

} // namespace
