// The first rows kept of a finished result: the same rows in the same order
// as the result holds them, cut at the count asked for, whether the result
// has a few chunks or many of uneven sizes (a filter's rows, made on every
// core), which are copied on several threads.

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
    // Chunks the result holds at least: from 16 on, two threads or more copy.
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
        // Chunks of a few rows each, hundreds of them: several threads copy.
        {"SELECT i, i * 2 AS twice, 'n' || i AS label FROM range(2000000) t(i) WHERE i % 97 = 0 OR i % 89 = 0", 30'000, 16},
        // A cut inside a chunk, just past a chunk's worth.
        {"SELECT i FROM range(1000000) t(i) WHERE i % 3 = 0", 2'049},
        // A few chunks only: one thread copies.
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
        uint64_t rowsInChunks = 0;
        for (uint64_t index = 0; index < first->chunkCount(); ++index)
            rowsInChunks += duckdb_data_chunk_get_size(first->dataChunk(index)->get());
        EXPECT_EQ(rowsInChunks, kept.rows);
        EXPECT_EQ(first->text(first->columnCount() - 1, kept.rows - 1),
            whole.text(whole.columnCount() - 1, kept.rows - 1));
    }
}
