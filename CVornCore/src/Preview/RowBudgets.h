#pragma once
// Row budgets: how a query is run in parallel to its end while it keeps at
// most a given number of rows.
//
// DuckDB runs "the first n rows, in order" (LIMIT n) on one thread whenever n
// exceeds 10,000 and cannot stop early; a filter that keeps few rows then
// costs a scan of the whole input on one core. Run without a LIMIT, the same
// query runs on every core, but keeps whatever it finds. A budget bounds
// that: the query's rows pass through the SQL function vorn_row_budget(t),
// which counts them against budget t and fails the query once they exceed
// it. A query that ends within its budget has returned all of its rows;
// one that fails for its budget has more rows than that, and the caller asks
// for the first ones with a LIMIT instead.
//
// The function is computed as a column of the query's rows and the rows are
// kept where it is true: as a condition of its own it would join the
// query's last filter, whose conditions DuckDB reorders as it runs, and
// count rows that filter then drops.
//
// Thread-safe: DuckDB calls the function from its worker threads.

#include "CVornCore/Duck/DuckDB.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace cvorn {

class RowBudgets {
public:
    // The SQL function's name.
    static constexpr const char* functionName = "vorn_row_budget";

    // One budget, open while the object lives (RAII); made by open().
    class Budget {
    public:
        ~Budget();
        Budget(const Budget&) = delete;
        Budget& operator=(const Budget&) = delete;

        // `sql` (one SELECT) with its rows counted against this budget; the
        // same columns.
        [[nodiscard]] std::string counting(const std::string& sql) const;
        // True once the rows counted went past the budget.
        [[nodiscard]] bool exceeded() const noexcept;
        // The rows the query may still make (below 0 once exceeded).
        [[nodiscard]] int64_t remaining() const noexcept { return m_entry->remaining.load(); }
        // The rows counted so far (past the budget too, by whole chunks).
        [[nodiscard]] int64_t counted() const noexcept { return m_entry->rows.load() - m_entry->remaining.load(); }
        // The chunks of rows counted so far: DuckDB hands the function its
        // rows in chunks of up to 2,048 (a vector of the file's), fewer where
        // a filter before it drops rows, so the rows per chunk tell how many
        // of the file's rows pass.
        [[nodiscard]] int64_t chunks() const noexcept { return m_entry->chunks.load(); }
        // Lets the query make `rows` in all instead (more or fewer), while it
        // runs; false, changing nothing, once the budget was exceeded (the
        // query fails). A query that made more already fails at its next
        // chunk.
        bool resize(int64_t rows) noexcept;

    private:
        friend class RowBudgets;
        struct Entry {
            std::atomic<int64_t> rows{0};
            std::atomic<int64_t> remaining{0};
            std::atomic<int64_t> chunks{0};
            std::atomic<bool> exceeded{false};
        };
        Budget(std::shared_ptr<RowBudgets> budgets, uint64_t token, std::shared_ptr<Entry> entry);
        std::shared_ptr<RowBudgets> m_budgets;
        uint64_t m_token = 0;
        std::shared_ptr<Entry> m_entry;
    };

    // Opens a budget of `rows` rows (at least 0).
    [[nodiscard]] static std::unique_ptr<Budget> open(const std::shared_ptr<RowBudgets>& budgets, int64_t rows);


    // Defines vorn_row_budget on the database of `connection`, counting
    // against `budgets` (kept alive by the function).
    static void define(const DuckConnection& connection, const std::shared_ptr<RowBudgets>& budgets);

private:
    // Counts `rows` against budget `token`; false when the budget is
    // unknown or now exceeded.
    bool take(uint64_t token, int64_t rows);
    static void call(duckdb_function_info info, duckdb_data_chunk input, duckdb_vector output);

    std::mutex m_mutex;
    uint64_t m_lastToken = 0;
    std::map<uint64_t, std::shared_ptr<Budget::Entry>> m_entries;
};

} // namespace cvorn
