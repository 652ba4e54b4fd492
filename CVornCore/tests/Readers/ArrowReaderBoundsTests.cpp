// What a few bytes may make the Arrow reader do, bounded by what the bytes
// justify: footers that list a block twice, schemas whose tables are shared,
// compressed buffers that declare more than they hold, many views of one
// buffer, batches of rows that take no bytes; and compressed buffers that
// read as they inflate.

#include "ArrowFileTest.h"
#include "ArrowHostileFiles.h"

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "Support/ChildProcess.h"
#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <lz4frame.h>
#include <zstd.h>

#include <cstring>
#include <filesystem>
#include <limits>

using namespace cvorn;
using cvorn::testing::Table;
namespace hostile = cvorn::testing::hostile;
namespace ipc = cvorn::testing::ipc;
namespace fs = std::filesystem;

namespace {

// Reads the schema and every batch of the file; "read" or the failure ("code: message").
std::string readAll(const std::shared_ptr<const IPCBytes>& file)
{
    try {
        ArrowIPCReader reader(file);
        ArrowSchemaOwner schema;
        reader.exportSchema(schema.resetAndGet());
        for (;;) {
            ArrowArrayOwner batch;
            if (!reader.next(batch.resetAndGet()))
                return "read";
        }
    } catch (const EngineFailure& failure) {
        return failure.error().code + ": " + failure.what();
    }
}

std::string readAll(const std::string& bytes)
{
    return readAll(IPCBytes::hold(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

// The rows of the file's first `count` batches, and whether every value of
// their first column (64-bit integers) is 0: "8388608 8388608 zeros".
std::string firstBatches(const std::shared_ptr<const IPCBytes>& file, int count)
{
    try {
        ArrowIPCReader reader(file);
        std::string out;
        bool zeros = true;
        for (int i = 0; i < count; ++i) {
            ArrowArrayOwner batch;
            if (!reader.next(batch.resetAndGet()))
                break;
            const ArrowArray& column = *batch->children[0];
            const auto* values = static_cast<const int64_t*>(column.buffers[1]);
            for (int64_t row = 0; row < column.length; ++row)
                zeros = zeros && values[column.offset + row] == 0;
            out += std::to_string(batch->length) + " ";
        }
        return out + (zeros ? "zeros" : "values");
    } catch (const EngineFailure& failure) {
        return failure.error().code + ": " + failure.what();
    }
}

using ArrowBounds = cvorn::testing::ArrowFileTest;

std::string zstandard(const std::string& data)
{
    std::string out(ZSTD_compressBound(data.size()), '\0');
    out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
    return out;
}

std::string lz4Frame(const std::string& data)
{
    std::string out(LZ4F_compressFrameBound(data.size(), nullptr), '\0');
    out.resize(LZ4F_compressFrame(out.data(), out.size(), data.data(), data.size(), nullptr));
    return out;
}

// A footer that lists one batch many times had it copied as many times
// (a file of 10 MB filled the disk); each block is read once, or refused.
TEST_F(ArrowBounds, FooterBlocksListedTwiceOrOverlappingAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"Repeated", hostile::repeatedBlocks(100000), "the file's footer lists the block at byte"},
        {"Overlapping", hostile::overlappingBlocks(), "the file's footer lists blocks that overlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        (void)read(c.name, c.bytes, &failure);
        EXPECT_TRUE(failure.starts_with("error.file.parse_failed: The Arrow data is malformed")) << failure;
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
    }
    // Listed once each, the same two batches read.
    std::string failure;
    const Table rows = read("Once", ipc::file({ipc::integer("i")}, {}, {ipc::recordBatch(ipc::Batch{1, {{1, 0}}, {"", ipc::bytes(std::vector<int32_t>{7})}}),
        ipc::recordBatch(ipc::Batch{1, {{1, 0}}, {"", ipc::bytes(std::vector<int32_t>{8})}})}), &failure).first;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(rows, (Table{{"i"}, {{"7"}, {"8"}}}));
}

// A schema's tables may be shared by many parents: 16 children that are one
// table, ten levels deep, name 2^40 fields in a few hundred bytes, and one
// long name, or one key/value pair of a field's metadata, may be named
// thousands of times (a pair of a megabyte named 4,000 times, a file of
// about one, took 4 GB and ended in std::bad_alloc). What is named counts
// each time, before it is copied, so such a schema is refused at once, in
// little memory.
TEST(ArrowReaderBounds, SharedTablesCountEachTimeTheyAreNamed)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"SharedFields", hostile::sharedFields(hostile::sharedStruct(10, 16), 16),
            "error.file.too_large: The Arrow schema names more than 262144 fields"},
        {"SharedNames", hostile::sharedFields(ipc::fieldTable(ipc::integer(std::string(1 << 20, 'n'))), 2000),
            "error.file.too_large: The Arrow schema's names take more than 67108864 bytes"},
        {"SharedMetadata1000", hostile::repeatedMetadata(1 << 20, 1000),
            "error.file.too_large: The Arrow schema's field metadata takes more than 67108864 bytes"},
        {"SharedMetadata4000", hostile::repeatedMetadata(1 << 20, 4000),
            "error.file.too_large: The Arrow schema's field metadata takes more than 67108864 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = cvorn::testing::inChildWithMemory(256 << 20, [&] { return readAll(c.bytes); });
        EXPECT_TRUE(answer.starts_with(c.says)) << answer;
    }
    // Metadata within the bound is handed on whole.
    const std::string some = hostile::repeatedMetadata(16, 3);
    ArrowIPCReader reader(IPCBytes::hold(std::vector<uint8_t>(some.begin(), some.end())));
    ArrowSchemaOwner schema;
    reader.exportSchema(schema.resetAndGet());
    const char* metadata = schema->children[0]->metadata;
    ASSERT_NE(metadata, nullptr);
    int32_t pairs = 0;
    std::memcpy(&pairs, metadata, 4);
    EXPECT_EQ(pairs, 3);
}

// Compressed buffers, LZ4 frames and Zstandard frames, read as they inflate.
TEST_F(ArrowBounds, CompressedBuffersReadAsTheyInflate)
{
    const std::string values = ipc::bytes(std::vector<int64_t>{5, -6, 7});
    const auto declared = [](const std::string& data) { return ipc::bytes(std::vector<int64_t>{int64_t(data.size())}); };
    for (const auto& [codec, frame] : {std::pair{int8_t(0), lz4Frame(values)}, std::pair{int8_t(1), zstandard(values)}}) {
        SCOPED_TRACE(int(codec));
        ipc::Batch batch{3, {{3, 1}}, {declared(ipc::bits({true, false, true})) + zstandard(ipc::bits({true, false, true})),
            declared(values) + frame}, {}, codec};
        if (codec == 0)
            batch.buffers[0] = declared(ipc::bits({true, false, true})) + lz4Frame(ipc::bits({true, false, true}));
        std::string failure;
        const Table rows = read(codec == 0 ? "lz4" : "zstd",
            ipc::stream({ipc::schema({ipc::integer("n", 64)}), ipc::recordBatch(batch)}), &failure).first;
        EXPECT_EQ(failure, "");
        EXPECT_EQ(rows, (Table{{"n"}, {{"5"}, {"NULL"}, {"7"}}}));
    }
}

// A buffer may declare up to 4 GiB; what a batch inflates to is bounded by
// a fixed ceiling and what the whole file inflates to by a multiple of its
// size (or 64 MiB for a small file), before any room is made: a few bytes
// declaring 4 GiB are refused at once, in little memory, and two real
// frames of 40 MB each from a file of a few KB are refused at the second.
TEST(ArrowReaderBounds, CompressedBuffersInflatePastWhatTheFileJustifiesAreRefused)
{
    const std::string declaringMore = hostile::compressedValues(1, int64_t(1) << 32, zstandard("12345678"));
    std::string answer = cvorn::testing::inChildWithMemory(256 << 20, [&] { return readAll(declaringMore); });
    EXPECT_EQ(answer,
        "error.file.too_large: The Arrow data's compressed buffers inflate past 67108864 bytes, far more than the file's "
        "size justifies")
        << answer;

    const int64_t rows = 5 << 20;
    const std::string zeros = zstandard(std::string(size_t(rows) * 8, '\0'));
    const std::string twoColumns = hostile::compressedValues(rows, rows * 8, zeros, 2);
    ASSERT_LT(twoColumns.size(), size_t(64) << 10);
    EXPECT_TRUE(readAll(twoColumns).starts_with("error.file.too_large: The Arrow data's compressed buffers inflate past 67108864"));
    EXPECT_EQ(readAll(hostile::compressedValues(rows, rows * 8, zeros, 1)), "read");
}

// Many views may name one buffer; what they expand to is bounded before
// any of their text is checked (2,000,000 views of 1 MiB were checked as
// 2 TB of UTF-8, for minutes): 1,100 views of 1 MiB are refused as too
// large, though their text, which is not UTF-8, is never looked at.
TEST(ArrowReaderBounds, TheExpansionOfViewsIsBoundedBeforeTheirTextIsChecked)
{
    std::string data(1 << 20, 'a');
    data.back() = '\xff';
    EXPECT_TRUE(readAll(hostile::viewsOfOneBuffer(1100, data)).starts_with("error.file.too_large: The Arrow data expands past"));
    EXPECT_TRUE(readAll(hostile::viewsOfOneBuffer(100, data)).starts_with("error.file.parse_failed: The Arrow data is malformed: column \"s\" holds text that is not UTF-8 (row 1)"));
}

// Rows of a null column take no bytes at all: batch after batch of two
// billion of them would copy without end. The cells a file hands out are
// bounded by its bytes (and an allowance of 2^31).
TEST(ArrowReaderBounds, RowsThatTakeNoBytesAreBoundedByTheFile)
{
    const int64_t rows = std::numeric_limits<int32_t>::max();
    const std::string batch = ipc::recordBatch(ipc::Batch{rows, {{rows, rows}}, {}});
    EXPECT_EQ(readAll(ipc::stream({ipc::schema({ipc::field("nothing", ipc::Null)}), batch})), "read");
    EXPECT_TRUE(readAll(ipc::stream({ipc::schema({ipc::field("nothing", ipc::Null)}), batch, batch}))
                    .starts_with("error.file.too_large: The Arrow data holds more than"));
}

// A batch's body is never read whole: a batch of 16 GiB (one column of two
// billion 64-bit integers, in a sparse file of a few kilobytes) asked for
// 16 GiB in one allocation and ended in std::bad_alloc. It is handed out a
// window of its rows at a time, each read as it is asked for: 64 MiB of
// values, 8,388,608 rows, in little memory; the fuzzer's seed of the same
// file, a few bytes declaring its size, reads alike.
TEST_F(ArrowBounds, AHugeBatchIsReadAWindowAtATime)
{
    const hostile::Declared huge = hostile::largeIntegerBatch(std::numeric_limits<int32_t>::max());
    const std::string file = path("huge.arrows");
    ASSERT_TRUE(hostile::writeSparse(file, huge));
    ASSERT_EQ(fs::file_size(file), huge.size);
    const std::string windows = "8388608 8388608 8388608 zeros";
    EXPECT_EQ(cvorn::testing::inChildWithMemory(256 << 20, [&] { return firstBatches(IPCBytes::openFile(file), 3); }), windows);
    const std::string seed = hostile::declaredSeed(huge);
    EXPECT_EQ(cvorn::testing::inChildWithMemory(256 << 20, [&] {
        return firstBatches(cvorn::fuzzing::fileOf(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 3);
    }),
        windows);
}

// What one window cannot read in parts (a single value of 5 GiB, a
// compressed buffer of 5 GiB, which inflates whole) is refused as too large
// in words before any room is made for it, never std::bad_alloc.
TEST_F(ArrowBounds, WhatCannotBeReadInPartsIsRefusedAsTooLargeInWords)
{
    const int64_t fiveGiB = int64_t(5) << 30;
    const std::vector<std::pair<const char*, hostile::Declared>> cases = {
        {"OneValue", hostile::largeValue(fiveGiB)},
        {"CompressedBuffer", hostile::largeCompressedBuffer(fiveGiB)},
    };
    for (const auto& [name, declared] : cases) {
        SCOPED_TRACE(name);
        const std::string file = path(std::string(name) + ".arrows");
        ASSERT_TRUE(hostile::writeSparse(file, declared));
        const std::string answer
            = cvorn::testing::inChildWithMemory(256 << 20, [&] { return readAll(IPCBytes::openFile(file)); });
        EXPECT_EQ(answer,
            "error.file.too_large: A batch of the Arrow data needs more than 4294967296 bytes of the file at once, more "
            "than can be read");
    }
}

} // namespace
