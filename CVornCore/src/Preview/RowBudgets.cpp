/*
 * Caps the rows a running query may make by counting them inside the query itself. A budget is
 * opened under a token, and its counting() wraps the query's SQL in a call to a scalar function
 * that carries this token. For each chunk DuckDB passes through the function, call() takes the
 * chunk's rows off the token's entry and raises a query error once they overrun it. The function
 * must be defined on the database before wrapped SQL runs there.
 */
#include "RowBudgets.h"

#include "Duck/VectorCells.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace cvorn {

RowBudgets::Budget::Budget(std::shared_ptr<RowBudgets> budgets, uint64_t token, std::shared_ptr<Entry> entry)
    : m_budgets(std::move(budgets))
    , m_token(token)
    , m_entry(std::move(entry))
{
}

RowBudgets::Budget::~Budget()
{
    // From here on take() refuses this token, so a wrapped query still running fails at its next
    // chunk: the budget has to outlive its query.
    std::lock_guard lock(m_budgets->m_mutex);
    m_budgets->m_entries.erase(m_token);
}

std::string RowBudgets::Budget::counting(const std::string& sql) const
{
    // A column name of the token's own: a query that has a column of that
    // name already fails (the name is ambiguous), it is never misread.
    const std::string column = quoteIdentifier("__vorn_row_budget_" + std::to_string(m_token));
    // The line break before the closing parenthesis keeps a trailing "--" comment in `sql` from
    // swallowing it.
    return "SELECT * EXCLUDE (" + column + ") FROM (SELECT *, " + functionName + "(" + std::to_string(m_token)
        + "::UBIGINT) AS " + column + " FROM (" + sql + "\n) AS vorn_result) AS vorn_counted WHERE " + column;
}

bool RowBudgets::Budget::exceeded() const noexcept { return m_entry->exceeded.load(); }

bool RowBudgets::Budget::resize(int64_t rows) noexcept
{
    if (m_entry->exceeded.load())
        return false;
    // Only the difference is applied, so rows already taken stay counted: of 100 rows with 60
    // taken, resizing to 80 leaves 20. Resizing below what was taken still returns true here, and
    // the next chunk fails.
    const int64_t change = std::max<int64_t>(rows, 0) - m_entry->rows.load();
    m_entry->rows += change;
    m_entry->remaining += change;
    // Exceeded meanwhile: the query fails all the same.
    return !m_entry->exceeded.load();
}

std::unique_ptr<RowBudgets::Budget> RowBudgets::open(const std::shared_ptr<RowBudgets>& budgets, int64_t rows)
{
    auto entry = std::make_shared<Budget::Entry>();
    entry->rows = std::max<int64_t>(rows, 0);
    entry->remaining = entry->rows.load();
    std::lock_guard lock(budgets->m_mutex);
    const uint64_t token = ++budgets->m_lastToken;
    budgets->m_entries.emplace(token, entry);
    return std::unique_ptr<Budget>(new Budget(budgets, token, std::move(entry)));
}

bool RowBudgets::take(uint64_t token, int64_t rows)
{
    std::shared_ptr<Budget::Entry> entry;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(token);
        if (found == m_entries.end())
            return false;
        // The shared copy keeps the entry alive once the lock is released, even if its budget is
        // destroyed meanwhile.
        entry = found->second;
    }
    ++entry->chunks;
    // fetch_sub returns the balance before the subtraction, so concurrent chunks each judge their
    // own: with 10 left, a chunk of 10 passes at 0 and a further row fails at -1.
    if (entry->remaining.fetch_sub(rows) - rows >= 0)
        return true;
    entry->exceeded = true;
    return false;
}

void RowBudgets::call(duckdb_function_info info, duckdb_data_chunk input, duckdb_vector output)
{
    auto& budgets = **static_cast<std::shared_ptr<RowBudgets>*>(duckdb_scalar_function_get_extra_info(info));
    const idx_t rows = duckdb_data_chunk_get_size(input);
    if (rows == 0)
        return;
    // The token is a constant: its first entry serves, whether DuckDB hands
    // it over as a constant or a flat vector.
    duckdb_vector tokens = duckdb_data_chunk_get_vector(input, 0);
    const uint64_t token = isValidCell(tokens, 0) ? fixedCell<uint64_t>(tokens, 0) : 0;
    if (!budgets.take(token, int64_t(rows))) {
        duckdb_scalar_function_set_error(info, "The query made more rows than its row budget");
        return;
    }
    auto* passes = static_cast<bool*>(duckdb_vector_get_data(output));
    std::fill(passes, passes + rows, true);
}

void RowBudgets::define(const DuckConnection& connection, const std::shared_ptr<RowBudgets>& budgets)
{
    const DuckScalarFunction function(duckdb_create_scalar_function());
    duckdb_scalar_function_set_name(function.get(), functionName);
    const DuckLogicalType token(duckdb_create_logical_type(DUCKDB_TYPE_UBIGINT));
    const DuckLogicalType passes(duckdb_create_logical_type(DUCKDB_TYPE_BOOLEAN));
    duckdb_scalar_function_add_parameter(function.get(), token.handle());
    duckdb_scalar_function_set_return_type(function.get(), passes.handle());
    // Called for every chunk, never folded into a constant at planning.
    duckdb_scalar_function_set_volatile(function.get());
    duckdb_scalar_function_set_function(function.get(), call);
    // The function owns a shared pointer of its own, freed by the callback, so the budgets live as
    // long as DuckDB can call it.
    duckdb_scalar_function_set_extra_info(function.get(), new std::shared_ptr<RowBudgets>(budgets),
        [](void* data) { delete static_cast<std::shared_ptr<RowBudgets>*>(data); });
    connection.registerScalarFunction(function, functionName);
}

} // namespace cvorn
