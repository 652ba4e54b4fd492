#pragma once
// How the columns a grouped scan delivers are made of the columns its
// server's query answers: each is one of them as it is, or an average, the
// exact sum and the count of the values answered side by side, divided as
// DuckDB divides them (Remote/GroupedColumns.h). A scan of no average
// (and a scan of no grouping, whose answer is empty) delivers what its query
// answers; one with averages decodes its answer into a chunk of the answer's
// own columns first (a group a row: few rows).
//
// A plain value; read() is safe to call from one thread at a time per
// chunk it fills.

#include "Remote/GroupedColumns.h"

#include "CVornCore/Duck/DuckLogicalType.h"

#include <duckdb.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace cvorn {

class GroupedAnswer {
public:
    // The next column is the next column of the answer.
    void addColumn() { m_outputs.push_back({m_answerColumns++, std::nullopt}); }
    // The next column is an average: the next two columns of the answer are
    // its sum (HUGEINT or DECIMAL(38, s), unscaled, of whole numbers and
    // decimals; DOUBLE of floats) and its count (BIGINT).
    void addAverage(const AverageArithmetic& arithmetic)
    {
        m_outputs.push_back({m_answerColumns, arithmetic});
        m_answerColumns += 2;
        m_averages = true;
    }

    // Whether any column is an average (else the answer is what is delivered).
    [[nodiscard]] bool hasAverages() const noexcept { return m_averages; }

    // Fills `out` (the delivered columns) with the next rows of the answer,
    // which `readAnswer` writes into the chunk it is given and counts: `out`
    // itself when no column is an average, else a chunk of the answer's own
    // columns (of `answerTypes`), whose averages are divided into `out`.
    // Returns the rows.
    idx_t read(duckdb_data_chunk out, const std::vector<DuckLogicalType>& answerTypes,
        const std::function<idx_t(duckdb_data_chunk)>& readAnswer) const;

private:
    // Fills `out` with the `rows` rows of `answer`: a column as it is shares
    // the answer's vector, an average is divided.
    void deliver(duckdb_data_chunk answer, idx_t rows, duckdb_data_chunk out) const;

    struct Output {
        size_t answer;
        std::optional<AverageArithmetic> average;
    };
    std::vector<Output> m_outputs;
    size_t m_answerColumns = 0;
    bool m_averages = false;
};

} // namespace cvorn
