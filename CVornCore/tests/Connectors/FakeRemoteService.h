/*
 * Answers the RemoteService calls from a FakeTable and counts or copies what arrives into a
 * FakeLog, both held by shared pointer so that a test can read the log after the service is gone.
 * A scan yields a reader with its own position that fills one DuckDB chunk per read, over the
 * whole table or over one contiguous range of it, and both kinds of reader share the same
 * row-writing code. A configured failure is thrown at the start of the connection, describe and
 * scan calls, before they log anything. A reader of the whole table refers back to its service,
 * which must outlive it; the parts of a split scan hold the table alone.
 */
#pragma once
// A RemoteService that serves one in-memory table of BIGINT and VARCHAR
// columns, and records what it was asked for: the engine's side of the
// remote table seam, tested without a server.

#include "Connectors/ColumnWriter.h"
#include "Connectors/DuckTypes.h"
#include "Remote/RemoteService.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn::testing {

// Column i is named by names[i]; its cells are in texts[i] when that vector has entries, otherwise
// in numbers[i]. The readers index without a bounds check, so the vector in use needs at least
// `rows` entries.
struct FakeTable {
    std::vector<std::string> names;
    // Per column: BIGINT values (nullopt for NULL), or texts when `texts` holds the column.
    std::vector<std::vector<std::optional<int64_t>>> numbers;
    // An empty vector marks its column as BIGINT, so a text column without rows is described as
    // BIGINT too.
    std::vector<std::vector<std::optional<std::string>>> texts;
    size_t rows = 0;
    // The fake takes every plan (computes) and records it, but applies
    // none: the rows it serves show what DuckDB left out.
    bool takesPlans = false;
    // Above one: a scan that may take any order comes in this many parts
    // (ranges of rows; at most what the caller allows), the one at
    // `failingPart` failing after its first rows.
    size_t parts = 0;
    // Compared with the index of the part being opened; an index at or past the number of parts
    // makes nothing fail.
    std::optional<size_t> failingPart;
};

// What the fake saw, shared with the test.
struct FakeLog {
    // Counts constructions, including those of services set to fail.
    int services = 0;
    int describes = 0;
    // One entry per scan of the whole table, with the column indexes in the order asked for. A
    // scan in parts adds nothing here or to the limits and plans, only to splitScans.
    std::vector<std::vector<size_t>> scans;
    std::vector<std::optional<uint64_t>> limits;
    std::vector<RemotePlan> plans;
    // Whole-table readers destroyed with rows left to read; parts are not counted.
    int abandonedScans = 0;
    int splitScans = 0;
};

class FakeRemoteService : public RemoteService {
public:
    FakeRemoteService(std::shared_ptr<const FakeTable> table, std::shared_ptr<FakeLog> log,
        std::optional<EngineFailure> failure = std::nullopt)
        : m_table(std::move(table))
        , m_log(std::move(log))
        , m_failure(std::move(failure))
    {
        ++m_log->services;
    }

    void testConnection() override { fail(); }

    std::vector<RemoteColumn> describeTable(const RemoteTableName&) override
    {
        // Failing first keeps a refused describe out of the count.
        fail();
        ++m_log->describes;
        std::vector<RemoteColumn> columns;
        for (size_t i = 0; i < m_table->names.size(); ++i)
            columns.push_back({m_table->names[i], duckType(isText(i) ? DUCKDB_TYPE_VARCHAR : DUCKDB_TYPE_BIGINT)});
        return columns;
    }

    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName&, const std::vector<size_t>& columns,
        const RemotePlan& plan, std::optional<uint64_t> rowLimit) override
    {
        fail();
        // Checked before the log entries, so a plan refused by an exception leaves none.
        if (!m_table->takesPlans)
            requireEmptyPlan(plan);
        m_log->plans.push_back(plan);
        m_log->scans.push_back(columns);
        m_log->limits.push_back(rowLimit);
        // Without a limit the row count stands in for it. The reader takes the smaller of the two:
        // over 10 rows, a limit of 2 serves rows 0 and 1, a limit of 50 serves all 10.
        return std::make_unique<Reader>(*this, columns, rowLimit.value_or(m_table->rows));
    }

    std::unique_ptr<RemoteSplitScan> scanInSplits(const RemoteTableName&, const std::vector<size_t>& columns,
        const RemotePlan& plan, size_t maxSplits) override
    {
        fail();
        // With 4 parts set and 2 allowed, 2 are served; with 1 allowed, or with the default of 0
        // parts, the answer is null, meaning no scan in parts, and nothing is logged.
        const size_t parts = std::min(m_table->parts, maxSplits);
        if (parts < 2)
            return nullptr;
        if (!m_table->takesPlans)
            requireEmptyPlan(plan);
        ++m_log->splitScans;
        return std::make_unique<SplitScan>(m_table, columns, parts);
    }

    [[nodiscard]] bool computes(const RemoteTableName&, const RemotePlan& plan) override
    {
        return m_table->takesPlans || plan.empty();
    }

    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override
    {
        // Only the type id is carried over, not what else a type may hold, such as a decimal's
        // width and scale.
        return DuckLogicalType(duckdb_create_logical_type(duckdb_get_type_id(type)));
    }

    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName&, const std::vector<RemoteColumn>&) override
    {
        throw EngineFailure(errorcode::internalError, "the fake writes nothing");
    }

private:
    // Writes rows [next, end) of `table`'s `columns` into `chunk`, up to a
    // chunk's worth; returns how many.
    static idx_t writeRows(const FakeTable& table, const std::vector<size_t>& columns, uint64_t& next, uint64_t end,
        duckdb_data_chunk chunk)
    {
        // `rows` indexes the chunk and `next` the table. `next` is the caller's own position, so
        // the following call resumes there: with a vector size of 2048, 5000 rows come as 2048,
        // 2048, 904 and then 0.
        idx_t rows = 0;
        while (rows < duckdb_vector_size() && next < end) {
            for (size_t c = 0; c < columns.size(); ++c) {
                // Chunk vector c receives table column columns[c]: a scan of {1} puts table column
                // 1 into vector 0.
                ColumnWriter out(duckdb_data_chunk_get_vector(chunk, c));
                const size_t column = columns[c];
                if (isText(table, column)) {
                    const auto& value = table.texts[column][next];
                    value ? out.setText(rows, *value) : out.setNull(rows);
                } else {
                    const auto& value = table.numbers[column][next];
                    value ? out.set(rows, *value) : out.setNull(rows);
                }
            }
            ++rows;
            ++next;
        }
        // Set even when no row was written, as the empty chunk is how a reader tells that it is
        // done.
        duckdb_data_chunk_set_size(chunk, rows);
        return rows;
    }

    class Reader : public RemoteRowReader {
    public:
        Reader(FakeRemoteService& service, std::vector<size_t> columns, uint64_t limit)
            : m_service(service)
            , m_columns(std::move(columns))
            , m_end(std::min<uint64_t>(limit, service.m_table->rows))
        {
        }
        ~Reader() override
        {
            // m_end already includes the row limit, so a reader that served its full limit does
            // not count as abandoned.
            if (m_next < m_end)
                ++m_service.m_log->abandonedScans;
        }
        idx_t read(duckdb_data_chunk chunk) override
        {
            return writeRows(*m_service.m_table, m_columns, m_next, m_end, chunk);
        }

    private:
        FakeRemoteService& m_service;
        std::vector<size_t> m_columns;
        uint64_t m_end;
        uint64_t m_next = 0;
    };

    // Parts of the rows, each read on its own; nothing of the service.
    class SplitScan : public RemoteSplitScan {
    public:
        SplitScan(std::shared_ptr<const FakeTable> table, std::vector<size_t> columns, size_t parts)
            : m_table(std::move(table))
            , m_columns(std::move(columns))
            , m_parts(parts)
        {
        }
        [[nodiscard]] size_t splits() const override { return m_parts; }
        std::unique_ptr<RemoteRowReader> open(size_t index) override
        {
            // Neighbouring parts compute their shared bound the same way, so no row is lost or
            // served twice: 10 rows in 4 parts give [0, 2), [2, 5), [5, 7) and [7, 10). An unset
            // failingPart equals no index.
            return std::make_unique<Part>(m_table, m_columns, m_table->rows * index / m_parts,
                m_table->rows * (index + 1) / m_parts, m_table->failingPart == index);
        }

    private:
        class Part : public RemoteRowReader {
        public:
            Part(std::shared_ptr<const FakeTable> table, std::vector<size_t> columns, uint64_t begin, uint64_t end,
                bool fails)
                : m_table(std::move(table))
                , m_columns(std::move(columns))
                , m_next(begin)
                , m_end(end)
                , m_fails(fails)
            {
            }
            idx_t read(duckdb_data_chunk chunk) override
            {
                // The first read succeeds and the second throws, even if the first already served
                // all of the part's rows.
                if (m_fails && m_read)
                    throw EngineFailure(errorcode::connectionFailed, "a part of the scan lost its connection");
                m_read = true;
                return writeRows(*m_table, m_columns, m_next, m_end, chunk);
            }

        private:
            // Shared ownership of a constant table, with a position of its own, lets parts be read
            // on different threads without touching the service or its log.
            std::shared_ptr<const FakeTable> m_table;
            std::vector<size_t> m_columns;
            uint64_t m_next;
            uint64_t m_end;
            bool m_fails;
            bool m_read = false;
        };

        std::shared_ptr<const FakeTable> m_table;
        std::vector<size_t> m_columns;
        size_t m_parts;
    };

    [[nodiscard]] static bool isText(const FakeTable& table, size_t column)
    {
        // The size check allows a `texts` shorter than the column list; columns past its end are
        // numbers.
        return column < table.texts.size() && !table.texts[column].empty();
    }
    [[nodiscard]] bool isText(size_t column) const { return isText(*m_table, column); }
    void fail() const
    {
        if (m_failure)
            throw *m_failure;
    }

    std::shared_ptr<const FakeTable> m_table;
    std::shared_ptr<FakeLog> m_log;
    std::optional<EngineFailure> m_failure;
};

} // namespace cvorn::testing
