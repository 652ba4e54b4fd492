// The first rows kept of a finished result: the same rows in the same order
// as the result holds them, cut at the count asked for, whether the result
// has a few chunks or many of uneven sizes (a filter's rows, made on every
// core), and whether it is held whole (a few times the rows kept) or its
// first chunks are copied out (on several threads when there are many).

#include "Preview/ResultChunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace cvorn;

namespace {

struct KeptFirst {
    std::string sql;
    uint64_t rows;
    // Chunks the result holds at least.
    uint64_t chunksAtLeast = 0;
};

// Every value of the kept rows' first column, in order.
std::vector<int64_t> firstColumnOf(const ResultChunks& kept)
{
    std::vector<int64_t> values;
    for (uint64_t row = 0; row < kept.rowCount(); ++row)
        values.push_back(kept.value(0, row).getBigInt());
    return values;
}

} // namespace

TEST(ResultChunksKeepFirst, KeepsTheResultsFirstRowsInItsOrder)
{
    const DuckDatabase database;
    const DuckConnection connection(database);
    const std::vector<KeptFirst> cases = {
        // Chunks of a few rows each, hundreds of them, held whole.
        {"SELECT i, i * 2 AS twice, 'n' || i AS label FROM range(2000000) t(i) WHERE i % 97 = 0 OR i % 89 = 0", 30'000, 16},
        // Hundreds of chunks of a few rows each, far more rows than kept:
        // several threads copy.
        {"SELECT i, 'n' || i AS label FROM range(8000000) t(i) WHERE i % 97 = 0 OR i % 89 = 0", 30'000, 16},
        // A cut inside a chunk, just past a chunk's worth: copied.
        {"SELECT i FROM range(1000000) t(i) WHERE i % 3 = 0", 2'049},
        // A few chunks only, held whole.
        {"SELECT i FROM range(10000) t(i)", 5'000},
    };
    for (const KeptFirst& kept : cases) {
        SCOPED_TRACE(kept.sql);
        ASSERT_GE(connection.query(kept.sql).chunkCount(), kept.chunksAtLeast);
        // Read by value, which leaves its chunks unreadable.
        const DuckResult whole = connection.query(kept.sql);
        ASSERT_GT(whole.rowCount(), kept.rows);
        std::vector<int64_t> expected;
        for (uint64_t row = 0; row < kept.rows; ++row)
            expected.push_back(whole.int64(0, row));

        const auto first = ResultChunks::keepFirst(connection.query(kept.sql), kept.rows, DuckCellText("UTC"), nullptr);
        ASSERT_EQ(first->rowCount(), kept.rows);
        EXPECT_EQ(firstColumnOf(*first), expected);
        // Read as a stream reads them, chunk after chunk, before any cell.
        const auto again = ResultChunks::keepFirst(connection.query(kept.sql), kept.rows, DuckCellText("UTC"), nullptr);
        uint64_t rowsInChunks = 0;
        std::vector<int64_t> streamed;
        for (uint64_t index = 0; const auto chunk = again->dataChunk(index); ++index) {
            const uint64_t size = duckdb_data_chunk_get_size(chunk->get());
            const auto* values = static_cast<const int64_t*>(duckdb_vector_get_data(duckdb_data_chunk_get_vector(chunk->get(), 0)));
            streamed.insert(streamed.end(), values, values + size);
            rowsInChunks += size;
        }
        EXPECT_EQ(rowsInChunks, kept.rows);
        EXPECT_EQ(streamed, expected);
        EXPECT_EQ(firstColumnOf(*again), expected);
        EXPECT_EQ(first->text(first->columnCount() - 1, kept.rows - 1),
            whole.text(whole.columnCount() - 1, kept.rows - 1));
    }
}
