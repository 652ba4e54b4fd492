#pragma once
// A RemoteService that serves one in-memory table of BIGINT and VARCHAR
// columns, and records what it was asked for: the engine's side of the
// remote table seam, tested without a server.

#include "Connectors/ColumnWriter.h"
#include "Connectors/DuckTypes.h"
#include "Remote/RemoteService.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn::testing {

struct FakeTable {
    std::vector<std::string> names;
    // Per column: BIGINT values (nullopt for NULL), or texts when `texts` holds the column.
    std::vector<std::vector<std::optional<int64_t>>> numbers;
    std::vector<std::vector<std::optional<std::string>>> texts;
    size_t rows = 0;
    // The fake takes every plan (computes) and records it, but applies
    // none: the rows it serves show what DuckDB left out.
    bool takesPlans = false;
};

// What the fake saw, shared with the test.
struct FakeLog {
    int services = 0;
    int describes = 0;
    std::vector<std::vector<size_t>> scans;
    std::vector<std::optional<uint64_t>> limits;
    std::vector<RemotePlan> plans;
    int abandonedScans = 0;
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
        if (!m_table->takesPlans)
            requireEmptyPlan(plan);
        m_log->plans.push_back(plan);
        m_log->scans.push_back(columns);
        m_log->limits.push_back(rowLimit);
        return std::make_unique<Reader>(*this, columns, rowLimit.value_or(m_table->rows));
    }

    [[nodiscard]] bool computes(const RemoteTableName&, const RemotePlan& plan) override
    {
        return m_table->takesPlans || plan.empty();
    }

    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override
    {
        return DuckLogicalType(duckdb_create_logical_type(duckdb_get_type_id(type)));
    }

    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName&, const std::vector<RemoteColumn>&) override
    {
        throw EngineFailure(errorcode::internalError, "the fake writes nothing");
    }

private:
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
            if (m_next < m_end)
                ++m_service.m_log->abandonedScans;
        }
        idx_t read(duckdb_data_chunk chunk) override
        {
            const FakeTable& table = *m_service.m_table;
            idx_t rows = 0;
            while (rows < duckdb_vector_size() && m_next < m_end) {
                for (size_t c = 0; c < m_columns.size(); ++c) {
                    ColumnWriter out(duckdb_data_chunk_get_vector(chunk, c));
                    const size_t column = m_columns[c];
                    if (m_service.isText(column)) {
                        const auto& value = table.texts[column][m_next];
                        value ? out.setText(rows, *value) : out.setNull(rows);
                    } else {
                        const auto& value = table.numbers[column][m_next];
                        value ? out.set(rows, *value) : out.setNull(rows);
                    }
                }
                ++rows;
                ++m_next;
            }
            duckdb_data_chunk_set_size(chunk, rows);
            return rows;
        }

    private:
        FakeRemoteService& m_service;
        std::vector<size_t> m_columns;
        uint64_t m_end;
        uint64_t m_next = 0;
    };

    [[nodiscard]] bool isText(size_t column) const
    {
        return column < m_table->texts.size() && !m_table->texts[column].empty();
    }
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
