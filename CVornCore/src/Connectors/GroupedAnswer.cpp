/*
 * Reads rows of a grouped query and divides sums by counts where an average is wanted. read() lets
 * the reader fill the output directly when there are no averages; otherwise it fills a temporary
 * chunk, which deliver() maps column by column into the output.
 */
#include "GroupedAnswer.h"

#include "Duck/VectorCells.h"

#include "CVornCore/Duck/DuckDB.h"

namespace cvorn {

idx_t GroupedAnswer::read(duckdb_data_chunk out, const std::vector<DuckLogicalType>& answerTypes,
    const std::function<idx_t(duckdb_data_chunk)>& readAnswer) const
{
    if (!m_averages)
        return readAnswer(out);
    std::vector<duckdb_logical_type> types;
    for (const DuckLogicalType& type : answerTypes)
        types.push_back(type.handle());
    const DuckDataChunk answer(duckdb_create_data_chunk(types.data(), types.size()));
    const idx_t rows = readAnswer(answer.get());
    deliver(answer.get(), rows, out);
    return rows;
}

void GroupedAnswer::deliver(duckdb_data_chunk answer, idx_t rows, duckdb_data_chunk out) const
{
    // Output and answer positions drift apart after an average: for a plain column, an average and
    // a plain column, the answer positions are 0, 1 (count in 2) and 3.
    for (size_t column = 0; column < m_outputs.size(); ++column) {
        const Output& output = m_outputs[column];
        duckdb_vector target = duckdb_data_chunk_get_vector(out, column);
        duckdb_vector source = duckdb_data_chunk_get_vector(answer, output.answer);
        if (!output.average) {
            duckdb_vector_reference_vector(target, source);
            continue;
        }
        duckdb_vector counts = duckdb_data_chunk_get_vector(answer, output.answer + 1);
        auto* averages = static_cast<double*>(duckdb_vector_get_data(target));
        const bool floating = output.average->kind == AverageArithmetic::Kind::floating;
        for (idx_t row = 0; row < rows; ++row) {
            // A NULL count is read as zero, so the test below also keeps the unsigned cast and the
            // division away from zero and negative counts.
            const int64_t count = isValidCell(counts, row) ? fixedCell<int64_t>(counts, row) : 0;
            // No value, or none but NULLs: DuckDB's average is NULL.
            if (count <= 0 || !isValidCell(source, row)) {
                // A vector may have no validity mask until this call creates one, so it must come
                // before the mask is fetched.
                duckdb_vector_ensure_validity_writable(target);
                duckdb_validity_set_row_invalid(duckdb_vector_get_validity(target), row);
                continue;
            }
            if (floating) {
                averages[row] = averageOf(fixedCell<double>(source, row), static_cast<uint64_t>(count));
            } else {
                // The halves join as upper * 2^64 + lower. The lower half is unsigned and widens
                // without a sign: upper -1 with all lower bits set gives -1.
                const auto sum = fixedCell<duckdb_hugeint>(source, row);
                averages[row] = averageOf((static_cast<Int128>(sum.upper) << 64) | static_cast<Int128>(sum.lower),
                    static_cast<uint64_t>(count), *output.average);
            }
        }
    }
    duckdb_data_chunk_set_size(out, rows);
}

} // namespace cvorn
