// Our analyses against bare DuckDB doing the same work:
// - value counts of every column (the most frequent 50,000 values, as the
//   application asks) against one GROUP BY per column (goal: 1.3 times),
//   and against the same GROUP BY cut to its most frequent 50,000 rows;
// - the 25 profile cases over every column each suits against the same
//   checks written by hand (goal: 1.3 times);
// - binned distributions of the numeric columns against their statistics
//   and DuckDB's histogram over equal-width bins (reported).
// Both sides read the same Parquet file from the page cache.

#include "AnalysisBenchmarks.h"

#include "VornCore/Preview/BinnedDistributionColumn.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/ProfileCase.h"
#include "VornCore/Preview/ValueCountsColumn.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace vornbench {

namespace {

// The engine's limit, the LIMIT of the top-values SQL and the expected row counts in the checks
// all come from this one number, so both sides stay cut at the same place.
constexpr int32_t valueCountsLimit = 50000;

// The names go into the SQL unquoted, so they must be plain identifiers. The value-count check
// pairs results with this list by position, so its order must match the order in which the engine
// returns columns.
const std::vector<std::string> allColumns = {"id", "region", "category", "price", "quantity", "order_date", "note"};
const std::vector<std::string> numericColumns = {"id", "price"};
// quantity is handled as text: it gets the length and top-value queries and stays out of the
// averages and quantiles. order_date is in neither short list because its queries are written out
// by name.
const std::vector<std::string> textColumns = {"region", "category", "quantity", "note"};

// Puts the separator between parts only: "a" and "b" with ", " give "a, b", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : separator) + part;
    return out;
}

// Lets `make` write one SQL fragment per column and joins them in column order. With the numeric
// columns and the zero filter below, the result is "count(*) FILTER (WHERE id = 0), count(*)
// FILTER (WHERE price = 0)".
template <class F>
std::string each(const std::vector<std::string>& columns, const std::string& separator, F&& make)
{
    std::vector<std::string> parts;
    for (const std::string& column : columns)
        parts.push_back(make(column));
    return joined(parts, separator);
}

// The 25 checks as someone would write them for this file's columns.
std::vector<std::string> handWrittenProfile(const std::string& t)
{
    // The order of the queries is part of the contract: explainProfileCases pairs the query at
    // index n with the profile case of raw value n, and the duplicate-row check reads index 2. A
    // check with nothing to do still needs its placeholder, or the later ones would shift.
    const std::string all = joined(allColumns, ", ");
    return {
        "SELECT corr(id, price), corr(id, epoch(order_date)), corr(price, epoch(order_date)) FROM " + t,
        "SELECT count(*), " + each(allColumns, ", ", [](auto& c) { return "count(*) - count(" + c + ")"; }) + " FROM " + t,
        "SELECT sum(n) - count(*), sum(n) FROM (SELECT count(*) AS n FROM " + t + " GROUP BY " + all + ")",
        "SELECT count(*) FILTER (WHERE " + each(allColumns, " AND ", [](auto& c) { return c + " IS NULL"; })
            + "), count(*) FROM " + t,
        "SELECT " + each(numericColumns, ", ", [](auto& c) {
            return "avg(" + c + "), median(" + c + "), stddev_samp(" + c + "), var_samp(" + c + "), min(" + c
                + "), max(" + c + "), sum(" + c + ")";
        }) + " FROM " + t,
        "SELECT " + each(numericColumns, ", ", [](auto& c) {
            return "quantile_cont(" + c + ", [0.05, 0.25, 0.5, 0.75, 0.95])";
        }) + " FROM " + t,
        "SELECT " + each(numericColumns, ", ", [](auto& c) { return "skewness(" + c + "), kurtosis(" + c + ")"; })
            + " FROM " + t,
        "SELECT count(*), " + each(numericColumns, ", ", [](auto& c) { return "count(*) FILTER (WHERE " + c + " = 0)"; })
            + " FROM " + t,
        "SELECT count(*), " + each(numericColumns, ", ", [](auto& c) { return "count(*) FILTER (WHERE " + c + " < 0)"; })
            + " FROM " + t,
        "SELECT " + each(numericColumns, ", ", [](auto& c) {
            // Tests for rising and falling order, first loosely and then strictly. The values 1,
            // 3, 3 have the differences NULL, 2, 0; bool_and skips the NULL, so only the first
            // test, never falling, is true.
            return "bool_and(d_" + c + " >= 0), bool_and(d_" + c + " <= 0), bool_and(d_" + c + " > 0), bool_and(d_" + c
                + " < 0)";
        }) + " FROM (SELECT " + each(numericColumns, ", ", [](auto& c) {
            // The empty OVER () names no order, so a value is compared with the row before it as
            // the scan delivers them. Sorting here would change what is being checked.
            return c + " - lag(" + c + ") OVER () AS d_" + c;
        }) + " FROM " + t + ")",
        each(textColumns, " UNION ALL ", [&](auto& c) {
            // The share is computed before QUALIFY drops the NULL group, so it is a percentage of
            // all rows: with 6 a, 2 b and 2 NULL, a gets 60. The parentheses keep ORDER BY and
            // LIMIT within one column's part of the union.
            return "(SELECT '" + c + "', " + c + ", n, 100.0 * n / sum(n) OVER () FROM (SELECT " + c
                + ", count(*) AS n FROM " + t + " GROUP BY ALL) QUALIFY " + c + " IS NOT NULL ORDER BY n DESC LIMIT 10)";
        }),
        "SELECT count(*), " + each(textColumns, ", ", [](auto& c) {
            return "count(DISTINCT " + c + "), count(" + c + ")";
        }) + " FROM " + t,
        each(textColumns, " UNION ALL ", [&](auto& c) {
            // Here NULLs are removed before grouping, so the share is of the non-null rows: 6 a, 2
            // b and 2 NULL give a 0.75. The window functions run before LIMIT, so count(*) OVER ()
            // still reports both distinct values.
            return "(SELECT '" + c + "', " + c + ", n, count(*) OVER (), n / sum(n) OVER () FROM (SELECT " + c
                + ", count(*) AS n FROM " + t + " WHERE " + c + " IS NOT NULL GROUP BY ALL) ORDER BY n DESC LIMIT 1)";
        }),
        "SELECT " + each(textColumns, ", ", [](auto& c) {
            return "min(length(" + c + ")), max(length(" + c + ")), avg(length(" + c + ")), median(length(" + c + "))";
        }) + " FROM " + t,
        // No boolean column: nothing to count, on either side.
        "SELECT 1 WHERE false",
        "SELECT min(order_date), max(order_date), datediff('day', min(order_date), max(order_date)) FROM " + t,
        "SELECT min(g), max(g), avg(g), stddev_samp(g) FROM (SELECT (epoch(order_date) - epoch(lag(order_date) OVER "
        "(ORDER BY order_date))) / 86400.0 AS g FROM "
            + t + " WHERE order_date IS NOT NULL)",
        "SELECT " + each(allColumns, ", ", [](auto& c) { return "count(DISTINCT " + c + "), min(" + c + ")"; }) + " FROM " + t,
        "SELECT count(*), " + each(allColumns, ", ", [](auto& c) {
            return "count(DISTINCT " + c + "), count(" + c + ")";
        }) + " FROM " + t,
        each(numericColumns, " UNION ALL ", [&](auto& c) {
            // Counts values beyond 1.5 times the quartile distance: quartiles 10 and 20 put the
            // limits at -5 and 35. The quartile subquery yields one row, so the cross join does
            // not multiply the table's rows, and GROUP BY is needed only because q1 and q3 stand
            // beside aggregates.
            return "SELECT q1, q3, count(*) FILTER (WHERE " + c + " < q1 - 1.5 * (q3 - q1) OR " + c
                + " > q3 + 1.5 * (q3 - q1)), count(*) FROM " + t + ", (SELECT quantile_cont(" + c
                + ", 0.25) AS q1, quantile_cont(" + c + ", 0.75) AS q3 FROM " + t + ") GROUP BY q1, q3";
        }),
        "SELECT count(*), " + each(numericColumns, ", ", [](auto& c) {
            // The cast lets the infinity and NaN tests run on an integer column such as id too.
            return "count(*) FILTER (WHERE isinf(" + c + "::DOUBLE) AND " + c + " > 0), count(*) FILTER (WHERE isinf(" + c
                + "::DOUBLE) AND " + c + " < 0), count(*) FILTER (WHERE isnan(" + c + "::DOUBLE))";
        }) + " FROM " + t,
        "SELECT component, value, count(*) FROM (SELECT unnest(['day_of_week', 'month', 'year', 'hour']) AS component, "
        "unnest([dayofweek(order_date), month(order_date), year(order_date), hour(order_date::TIMESTAMP)]) AS value FROM "
            + t + " WHERE order_date IS NOT NULL) GROUP BY ALL ORDER BY ALL",
        "SELECT count(order_date) - count(DISTINCT order_date), count(*) FROM " + t,
        "SELECT max(order_date), min(order_date), current_date - max(order_date), current_date - min(order_date) FROM " + t,
        each(numericColumns, " UNION ALL ", [&](auto& c) {
            // Thirty equal bins numbered 0 to 29. With values from 0 to 60 the width is 2, and the
            // maximum computes to bin 30; least() moves it into bin 29 instead of opening a bin of
            // its own.
            return "SELECT '" + c + "', least(floor((" + c + " - lo) / w), 29) AS bin, count(*) FROM " + t
                + ", (SELECT min(" + c + ") AS lo, (max(" + c + ") - min(" + c + ")) / 30 AS w FROM " + t + ") GROUP BY ALL";
        }),
    };
}

// Statistics and a histogram of each numeric column, as DuckDB offers them.
std::vector<std::string> handWrittenDistributions(const std::string& t)
{
    std::vector<std::string> queries;
    for (const std::string& c : numericColumns) {
        queries.push_back("SELECT min(" + c + "), max(" + c + "), avg(" + c + "), stddev_samp(" + c + "), count(*) - count("
            + c + "), quantile_cont(" + c + ", [0.25, 0.5, 0.75]) FROM " + t);
        // The bin edges must be known before the histogram can sort rows into them, so the two
        // scalar subqueries find the minimum and maximum first.
        queries.push_back("SELECT histogram(" + c + ", equi_width_bins((SELECT min(" + c + ") FROM " + t + "), (SELECT max("
            + c + ") FROM " + t + "), 25, false)) FROM " + t);
    }
    return queries;
}

// Source and frame get fresh random ids, so two calls on one path give frames that differ in
// identity.
vorn::FlowDataFramePtr parquetFrame(const std::string& path)
{
    vorn::LocalFlowSource source(vorn::Uuid::random(), vorn::FileUrl(path));
    return vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales", vorn::AnyFlowSource(source));
}

// NULL forms a group of its own, so a column with 7 different values and some NULLs gives 8 rows.
// The check against the engine compares this row count.
std::string valueCountsSql(const std::string& t, const std::string& column)
{
    return "SELECT " + column + ", count(*) FROM " + t + " GROUP BY " + column;
}

// The same counts cut to the most frequent, as the application asks for them.
std::string topValueCountsSql(const std::string& t, const std::string& column)
{
    return "SELECT " + column + ", count(*) AS n FROM " + t + " GROUP BY " + column + " ORDER BY n DESC LIMIT "
        + std::to_string(valueCountsLimit);
}

} // namespace

// Prepares both sides' work and registers four comparisons. With `checkSides` it first runs both
// sides and throws before registering anything if they disagree. The registered closures keep
// references to `engine` and `duck`, so both must outlive the benchmark run; what is needed from
// `data` is copied here.
void registerAnalysisBenchmarks(const BenchData& data, const vorn::PreviewEngine& engine, const BareDuckDB& duck,
    bool checkSides)
{
    const auto frame = parquetFrame(data.parquetPath);
    // Quoting the path as a literal keeps one that contains a quote mark from ending the SQL
    // string early.
    const std::string t = "read_parquet(" + cvorn::quoteLiteral(data.parquetPath) + ")";
    // The query lists and the record are held by shared pointers because the closures that use
    // them run after this function has returned.
    const auto profile = std::make_shared<std::vector<std::string>>(handWrittenProfile(t));
    const auto distributions = std::make_shared<std::vector<std::string>>(handWrittenDistributions(t));
    const auto record = std::make_shared<vorn::AnalysisFrame>(*frame);
    const vorn::ExternalCredentials credentials;

    // Both sides must do the same work: the same number of distinct values
    // per column and the same count of duplicate rows.
    const auto counts = checkSides ? engine.getAllValueCounts(*record, credentials, valueCountsLimit)
                                   : std::vector<vorn::ValueCountsColumnPtr>(allColumns.size());
    // Without the checks, `counts` is a list of null pointers of the right length: it passes this
    // test, and the loop below must not touch its entries.
    if (counts.size() != allColumns.size())
        throw std::runtime_error("value counts: expected one result per column");
    for (size_t i = 0; checkSides && i < allColumns.size(); ++i) {
        const uint64_t theirs = duck.run(valueCountsSql(t, allColumns[i]));
        const int64_t kept = std::min<int64_t>(int64_t(theirs), valueCountsLimit);
        // With 200,000 distinct values the engine must return 50,000 and report truncation; with
        // exactly 50,000 it must return them all and report none.
        if (counts[i]->nRows() != kept || counts[i]->isTruncated() != (int64_t(theirs) > valueCountsLimit))
            throw std::runtime_error("value counts of " + allColumns[i] + " disagree: " + std::to_string(counts[i]->nRows())
                + " values against " + std::to_string(theirs));
    }
    if (checkSides) {
        const auto duplicates = engine.executeProfileCase(*record, vorn::ProfileCase::duplicateRows(), credentials);
        // The query at index 2 subtracts the number of groups from the number of rows: rows A, A,
        // B form two groups, so 3 - 2 gives one duplicate.
        if (duplicates->getStringAt(0, 0).second != duck.firstValue((*profile)[2]))
            throw std::runtime_error("the duplicate-row counts disagree");
    }

    const auto valueCounts = [&engine, credentials, record] {
        // DoNotOptimize keeps the compiler from dropping a result that nothing reads.
        return timed([&] { benchmark::DoNotOptimize(engine.getAllValueCounts(*record, credentials, valueCountsLimit)); });
    };
    // Takes the function that writes a column's SQL and returns the timed side, so the full and
    // the cut counts share one loop. The inner closure copies `t` because it outlives this call.
    const auto eachColumn = [&duck, t](std::string (*sqlOf)(const std::string&, const std::string&)) {
        return [&duck, t, sqlOf] {
            return timed([&] {
                for (const std::string& column : allColumns)
                    benchmark::DoNotOptimize(duck.run(sqlOf(t, column)));
            });
        };
    };
    // One sample covers the whole list run in sequence, so the comparison is between totals, and a
    // slow query can be hidden by fast ones.
    const auto eachQuery = [&duck](std::shared_ptr<std::vector<std::string>> queries) {
        return [&duck, queries] {
            return timed([&] {
                for (const std::string& sql : *queries)
                    benchmark::DoNotOptimize(duck.run(sql));
            });
        };
    };
    const std::string rows = data.sizeText();
    // The two goals are also checked alone (Comparison::alone): under load the
    // pairing, not the engine, moved these ratios (1.41 paired at load 70,
    // 0.90 alone at load 5-7 for the profile cases).
    Comparison valueCountsComparison{"ValueCounts/AllColumns", "value counts of every column, " + rows, valueCounts,
        eachColumn(valueCountsSql), {}, 7, 1.3, std::nullopt};
    valueCountsComparison.alone = true;
    registerComparison(std::move(valueCountsComparison));
    // Above, DuckDB hands over every group while the engine keeps at most 50,000; here both sides
    // cut at the same number. No goal is set, so the ratio is for information.
    registerComparison({"ValueCounts/AllColumnsTop", "the same against DuckDB's top 50,000 per column", valueCounts,
        eachColumn(topValueCountsSql), {}, 7, std::nullopt, std::nullopt});
    Comparison profileCases{"ProfileCases/All25", "the 25 profile cases, " + rows,
        [&engine, credentials, record] {
            return timed([&] {
                // Raw values 0 to 24 must each name a profile case, since the lookup's result is
                // dereferenced directly. The bound has to move together with the handwritten list,
                // or the two sides would do different amounts of work.
                for (uint8_t kind = 0; kind < 25; ++kind)
                    benchmark::DoNotOptimize(engine.executeProfileCase(
                        *record, vorn::ProfileCase::ofType(*vorn::profileCaseTypeFromRawValue(kind)), credentials));
            });
        },
        eachQuery(profile), {}, 7, 1.3, std::nullopt};
    profileCases.alone = true;
    registerComparison(std::move(profileCases));
    // The engine gets one call per column, while the other side runs two queries per column,
    // statistics and then histogram.
    registerComparison({"Binned/NumericColumns", "binned distributions of the numeric columns",
        [&engine, credentials, record] {
            return timed([&] {
                for (const std::string& column : numericColumns)
                    benchmark::DoNotOptimize(engine.getBinnedDistribution(*record, column, credentials));
            });
        },
        eachQuery(distributions), {}, 7, std::nullopt, std::nullopt});
}

// Breaks the total of the profile comparison down by case, printing a line for each, to show which
// ones carry the time. It registers nothing and runs at once.
void explainProfileCases(const BenchData& data, const vorn::PreviewEngine& engine,
    const vorn::ExternalCredentials& credentials, const BareDuckDB& duck)
{
    const auto frame = parquetFrame(data.parquetPath);
    const vorn::AnalysisFrame record(*frame);
    const std::vector<std::string> hand
        = handWrittenProfile("read_parquet(" + cvorn::quoteLiteral(data.parquetPath) + ")");
    // Takes the middle of three runs, so a single slow one does not decide: 40, 12 and 13 ms give
    // 13.
    const auto medianOf = [](const std::function<void()>& run) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            const auto start = Clock::now();
            run();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        // Index 1 is the median only because exactly three times were collected and sorted.
        return times[1];
    };
    // The handwritten list sets the number of cases, and `kind` serves both as the raw value and
    // as the index of the matching query.
    for (uint8_t kind = 0; kind < hand.size(); ++kind) {
        const auto profileCase = vorn::ProfileCase::ofType(*vorn::profileCaseTypeFromRawValue(kind));
        const double ours = medianOf([&] { (void)engine.executeProfileCase(record, profileCase, credentials); });
        const double theirs = medianOf([&] { (void)duck.run(hand[kind]); });
        // A ratio above 1 means the engine is slower: 130 ms against 100 ms prints 1.30.
        std::printf("%-32s ours %7.0f ms, by hand %7.0f ms, ratio %.2f\n", profileCase.name.c_str(), ours, theirs,
            ours / theirs);
    }
}

} // namespace vornbench
