// Profile cases: each check is one SELECT over the frame's own query. Most
// per-column checks aggregate every profiled column in a single scan and
// unpack the one row into one row per column; the others (frequencies,
// gaps, components, histograms) run one grouped query per column, stacked.

#include "CVornCore/Analyses/ProfileCaseKind.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "AnalysisQuery.h"

#include <functional>
#include <map>

namespace cvorn {

namespace {

using enum ProfileCaseKind;

// `text` with every "{key}" replaced by replacements[key].
std::string fill(std::string_view text, const std::map<std::string, std::string, std::less<>>& replacements)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        const size_t close = text.find('}', open);
        out += text.substr(at, open - at);
        const auto found = replacements.find(text.substr(open + 1, close - open - 1));
        // An unknown key stays in the output with its braces, so a misspelt placeholder reaches
        // the SQL text instead of vanishing.
        out += found == replacements.end() ? std::string(text.substr(open, close - open + 1)) : found->second;
        at = close + 1;
    }
    return out;
}

// Builds SQL text, not a number: a part of 3 and a total of 12 give 25.0, and a total of 0 gives
// 0.0 instead of a division by zero. `total` is pasted without parentheses, so it must be a single
// term such as an alias or a function call.
std::string percentage(const std::string& part, const std::string& total)
{
    return "CASE WHEN " + total + " = 0 THEN 0.0 ELSE 100.0 * (" + part + ") / " + total + " END";
}

// One result column of a check. `name` becomes a key of the row struct, and `type` is pasted as it
// is into a CAST, so it must be a valid SQL type name.
struct Output {
    const char* name;
    const char* type;
    // Over the aggregates of one column ({key}) and {total}.
    const char* expression;
};

struct Aggregate {
    // Used both as the placeholder in the output expressions and as the tail of an unquoted SQL
    // alias, so it must be made of plain identifier characters.
    const char* key;
    // Over {c} (the quoted column) and {x} (the column as DOUBLE).
    const char* expression;
};

// A per-column check computed by aggregates in one scan.
struct ScalarCheck {
    // Computed in the inner scan; the outputs then refer to them by key and never to the column
    // itself.
    std::vector<Aggregate> aggregates;
    std::vector<Output> outputs;
};

// The checks of any column: its missing cells, a constant, unique values.
void addColumnChecks(std::map<ProfileCaseKind, ScalarCheck>& checks)
{
    // count({c}) skips nulls while {total} counts them. For 1, 1, 2, NULL that makes present 3,
    // distinct 2 and duplicate_count 1, so the column is not unique. A column of 5, 5, NULL still
    // counts as constant, and one with nothing but nulls is neither constant nor unique. min({c})
    // can stand for the constant because it is shown only when there is one distinct value.
    checks.insert({
        {missingCells,
            {{{"nulls", "count(*) - count({c})"}},
                {{"null_count", "BIGINT", "{nulls}"}, {"total_rows", "BIGINT", "{total}"},
                    {"null_percentage", "DOUBLE", "{pct:nulls}"}}}},
        {constantDetection,
            {{{"distinct", "count(DISTINCT {c})"}, {"any", "min({c})"}},
                {{"n_distinct", "BIGINT", "{distinct}"}, {"is_constant", "BOOLEAN", "{distinct} = 1"},
                    {"constant_value", "VARCHAR", "CASE WHEN {distinct} = 1 THEN {any}::VARCHAR END"}}}},
        {uniquenessAnalysis,
            {{{"distinct", "count(DISTINCT {c})"}, {"present", "count({c})"}},
                {{"n_distinct", "BIGINT", "{distinct}"}, {"total_rows", "BIGINT", "{total}"},
                    {"is_unique", "BOOLEAN", "{present} > 0 AND {distinct} = {present}"},
                    {"duplicate_count", "BIGINT", "{present} - {distinct}"}}}},
    });
}

// The checks of a numeric column.
void addNumericChecks(std::map<ProfileCaseKind, ScalarCheck>& checks)
{
    // DuckDB lists count from 1, so {q}[2] is the 0.25 quantile and {q}[4] the 0.75 one; the list
    // of fractions and these subscripts must change together. The range casts both ends before
    // subtracting, since a TINYINT column from -100 to 100 spans 200, more than its own type
    // holds. bool_and over no steps is NULL, which the coalesce turns into false for a column of
    // one row.
    checks.insert({
        // Over the column as it is: a cast of every row would cost more
        // than the aggregate; the outputs cast the few results.
        {numericDescriptiveStats,
            {{{"mean", "avg({c})"}, {"median", "quantile_cont({c}, 0.5)"}, {"std", "stddev_samp({c})"},
                 {"variance", "var_samp({c})"}, {"min", "min({c})"}, {"max", "max({c})"}, {"sum", "sum({c})"}},
                {{"mean", "DOUBLE", "{mean}"}, {"median", "DOUBLE", "{median}"}, {"std", "DOUBLE", "{std}"},
                    {"variance", "DOUBLE", "{variance}"}, {"min_value", "DOUBLE", "{min}"},
                    {"max_value", "DOUBLE", "{max}"}, {"range", "DOUBLE", "{max}::DOUBLE - {min}::DOUBLE"},
                    {"sum", "DOUBLE", "{sum}"}}}},
        {numericQuantiles,
            {{{"q", "quantile_cont({c}, [0.05, 0.25, 0.5, 0.75, 0.95])"}},
                {{"p05", "DOUBLE", "{q}[1]"}, {"p25", "DOUBLE", "{q}[2]"}, {"p50", "DOUBLE", "{q}[3]"},
                    {"p75", "DOUBLE", "{q}[4]"}, {"p95", "DOUBLE", "{q}[5]"},
                    {"iqr", "DOUBLE", "{q}[4]::DOUBLE - {q}[2]::DOUBLE"}}}},
        {numericShapeAnalysis,
            {{{"skewness", "skewness({c})"}, {"kurtosis", "kurtosis({c})"}},
                {{"skewness", "DOUBLE", "{skewness}"}, {"kurtosis", "DOUBLE", "{kurtosis}"}}}},
        {numericZeros,
            {{{"zeros", "count(*) FILTER (WHERE {c} = 0)"}},
                {{"zero_count", "BIGINT", "{zeros}"}, {"total_rows", "BIGINT", "{total}"},
                    {"zero_percentage", "DOUBLE", "{pct:zeros}"}}}},
        {numericNegatives,
            {{{"negatives", "count(*) FILTER (WHERE {c} < 0)"}},
                {{"negative_count", "BIGINT", "{negatives}"}, {"total_rows", "BIGINT", "{total}"},
                    {"negative_percentage", "DOUBLE", "{pct:negatives}"}}}},
        {numericInfinite,
            {{{"plus", "count(*) FILTER (WHERE {x} = 'infinity'::DOUBLE)"},
                 {"minus", "count(*) FILTER (WHERE {x} = '-infinity'::DOUBLE)"},
                 {"nan", "count(*) FILTER (WHERE isnan({x}))"}},
                {{"positive_infinite_count", "BIGINT", "{plus}"}, {"negative_infinite_count", "BIGINT", "{minus}"},
                    {"nan_count", "BIGINT", "{nan}"}, {"total_rows", "BIGINT", "{total}"}}}},
        {numericMonotonicity,
            // Over the steps between consecutive rows ({x} is the step here).
            {{{"up", "bool_and({x} >= 0)"}, {"down", "bool_and({x} <= 0)"}, {"strictlyUp", "bool_and({x} > 0)"},
                 {"strictlyDown", "bool_and({x} < 0)"}},
                {{"is_increasing", "BOOLEAN", "coalesce({up}, false)"},
                    {"is_decreasing", "BOOLEAN", "coalesce({down}, false)"},
                    {"is_strictly_increasing", "BOOLEAN", "coalesce({strictlyUp}, false)"},
                    {"is_strictly_decreasing", "BOOLEAN", "coalesce({strictlyDown}, false)"}}}},
    });
}

// The checks of a text or a boolean column.
void addCategoricalChecks(std::map<ProfileCaseKind, ScalarCheck>& checks)
{
    // A null cell is neither true nor false, which is why null_count is what remains of the total.
    // With 30 true, 10 false and 5 null, the total is 45, true_percentage is 66.7 (nulls are in
    // the divisor) and imbalance_score is 20 / 40 = 0.5 (nulls are not). The score runs from 0 for
    // an even split to 1 for one-sided data. uniqueness_ratio also divides by the non-null cells.
    checks.insert({
        {categoricalCardinality,
            {{{"distinct", "count(DISTINCT {c})"}, {"present", "count({c})"}},
                {{"n_distinct", "BIGINT", "{distinct}"}, {"total_rows", "BIGINT", "{total}"},
                    {"uniqueness_ratio", "DOUBLE",
                        "CASE WHEN {present} = 0 THEN 0.0 ELSE {distinct} / {present} END"},
                    {"is_unique", "BOOLEAN", "{present} > 0 AND {distinct} = {present}"}}}},
        {categoricalLength,
            {{{"min", "min(length({c}))"}, {"max", "max(length({c}))"}, {"mean", "avg(length({c}))"},
                 {"median", "quantile_cont(length({c}), 0.5)"}},
                {{"min_length", "BIGINT", "{min}"}, {"max_length", "BIGINT", "{max}"},
                    {"mean_length", "DOUBLE", "{mean}"}, {"median_length", "DOUBLE", "{median}"},
                    {"is_constant_length", "BOOLEAN", "{min} = {max}"}}}},
        {booleanBalance,
            {{{"trues", "count(*) FILTER (WHERE {c})"}, {"falses", "count(*) FILTER (WHERE NOT {c})"}},
                {{"true_count", "BIGINT", "{trues}"}, {"false_count", "BIGINT", "{falses}"},
                    {"null_count", "BIGINT", "{total} - {trues} - {falses}"}, {"total_rows", "BIGINT", "{total}"},
                    {"true_percentage", "DOUBLE", "{pct:trues}"}, {"false_percentage", "DOUBLE", "{pct:falses}"},
                    {"imbalance_score", "DOUBLE",
                        "CASE WHEN {trues} + {falses} = 0 THEN 0.0 ELSE abs({trues} - {falses}) / ({trues} + {falses}) END"}}}},
    });
}

// The checks of a date or time column.
void addDateTimeChecks(std::map<ProfileCaseKind, ScalarCheck>& checks)
{
    // epoch() gives seconds, and 86400 of them make a day: from January 1 at midnight to January 3
    // at noon is 2.5 days. The days since a value are negative when that value lies in the future.
    // Duplicates count the repeats beyond the first, so a, a, b has 1, while their percentage is
    // taken over all rows, nulls included.
    checks.insert({
        {dateTimeRange,
            {{{"min", "min({c})"}, {"max", "max({c})"}},
                {{"min_value", "VARCHAR", "{min}"}, {"max_value", "VARCHAR", "{max}"},
                    {"range_days", "DOUBLE", "(epoch({max}) - epoch({min})) / 86400.0"}}}},
        {dateTimeDuplicates,
            {{{"duplicates", "count({c}) - count(DISTINCT {c})"}},
                {{"duplicate_count", "BIGINT", "{duplicates}"}, {"total_rows", "BIGINT", "{total}"},
                    {"duplicate_percentage", "DOUBLE", "{pct:duplicates}"}}}},
        {dateTimeRecency,
            {{{"min", "min({c})"}, {"max", "max({c})"}},
                {{"latest_value", "VARCHAR", "{max}"}, {"earliest_value", "VARCHAR", "{min}"},
                    {"days_since_latest", "DOUBLE", "(epoch(current_timestamp) - epoch({max})) / 86400.0"},
                    {"days_since_earliest", "DOUBLE", "(epoch(current_timestamp) - epoch({min})) / 86400.0"}}}},
    });
}

// The table is built on the first call and shared from then on; initialising a function-local
// static is thread-safe. map::insert keeps an entry that is already there, so a kind listed in two
// of the add functions would silently keep the first definition.
const std::map<ProfileCaseKind, ScalarCheck>& scalarChecks()
{
    static const std::map<ProfileCaseKind, ScalarCheck> checks = [] {
        std::map<ProfileCaseKind, ScalarCheck> all;
        addColumnChecks(all);
        addNumericChecks(all);
        addCategoricalChecks(all);
        addDateTimeChecks(all);
        return all;
    }();
    return checks;
}

// Turns templates and per-column SQL into one statement. It holds references, so it must not
// outlive the analysis or the column list; profileQuery creates it on its own stack for a single
// build.
struct Profiler {
    AnalysisQuery& analysis;
    const std::vector<const CSchemaItem*>& columns;

    // The column's name as a value, for the result's column_name cells; `quoted` gives the same
    // name as an identifier, for use inside expressions. The two are not interchangeable.
    std::string name(size_t i) { return analysis.bind(CAnyDBValue(columns[i]->column)); }
    std::string quoted(size_t i) const { return quoteIdentifier(columns[i]->column); }

    // A table with the outputs' columns and no row.
    static std::string emptyTable(const std::vector<std::pair<std::string, std::string>>& columns)
    {
        std::string select;
        for (const auto& [column, type] : columns)
            select += (select.empty() ? "" : ", ") + ("NULL::" + type + " AS " + quoteIdentifier(column));
        return "SELECT " + select + " LIMIT 0";
    }

    // One scan of `source` (whose columns are the frame's, or per-column
    // expressions named like them), then one row per column.
    std::string scalar(const ScalarCheck& check, const std::string& source,
        const std::function<std::string(size_t)>& valueOf)
    {
        std::vector<std::pair<std::string, std::string>> shape = {{"column_name", "VARCHAR"}};
        for (const Output& output : check.outputs)
            shape.emplace_back(output.name, output.type);
        if (columns.empty())
            return emptyTable(shape);
        // Counts every row of the source, null cells included, once for all the columns.
        std::string aggregates = "count(*) AS vorn_total";
        std::string rows;
        for (size_t i = 0; i < columns.size(); ++i) {
            std::map<std::string, std::string, std::less<>> names = {{"total", "vorn_total"}};
            const std::map<std::string, std::string, std::less<>> column
                = {{"c", quoted(i)}, {"x", valueOf(i)}};
            for (const Aggregate& aggregate : check.aggregates) {
                // The alias carries the column's position instead of its name, so it needs no
                // quoting and two columns cannot collide.
                const std::string alias = "vorn_" + std::to_string(i) + "_" + aggregate.key;
                aggregates += ", " + fill(aggregate.expression, column) + " AS " + alias;
                names[aggregate.key] = alias;
            }
            // Offers a ready percentage of the total for each aggregate as {pct:key}. It reads the
            // aliases stored by the loop above, so it must come after it.
            for (const Aggregate& aggregate : check.aggregates)
                names[std::string("pct:") + aggregate.key] = percentage(names[aggregate.key], "vorn_total");
            std::string row = "{'column_name': " + name(i);
            // The casts give the structs of all columns the same field types, which the list
            // around them needs: one column's min may be an INTEGER and another's a DOUBLE.
            for (const Output& output : check.outputs)
                row += ", " + quoteLiteral(output.name) + ": CAST(" + fill(output.expression, names) + " AS "
                    + output.type + ")";
            rows += (rows.empty() ? "" : ", ") + row + "}";
        }
        // The inner SELECT has no GROUP BY, so it yields exactly one row even over an empty
        // source, and every column still gets its result row. The recursive unnest turns the list
        // of structs into rows and the struct fields into columns.
        return "SELECT unnest([" + rows + "], recursive := true) FROM (SELECT " + aggregates + " FROM " + source
            + ") AS vorn_s";
    }

    // One query per column, stacked in column order; each yields the
    // outputs after column_name, ordered by vorn_order.
    std::string stacked(const std::vector<std::pair<std::string, std::string>>& shape,
        const std::function<std::string(size_t)>& perColumn)
    {
        if (columns.empty())
            return emptyTable(shape);
        std::string names;
        for (const auto& [column, type] : shape)
            names += (names.empty() ? "" : ", ") + quoteIdentifier(column);
        std::string parts;
        // The position is written as a number, so column 10 sorts after column 9. The parentheses
        // around each part also keep its own ORDER BY, LIMIT or WITH local to it.
        for (size_t i = 0; i < columns.size(); ++i)
            parts += (parts.empty() ? "" : "\nUNION ALL\n") + ("SELECT " + std::to_string(i) + " AS vorn_column, * FROM ("
                + perColumn(i) + ")");
        // Naming the columns drops the helpers vorn_column and vorn_order from the result while
        // the sort can still use them.
        return "SELECT " + names + " FROM (" + parts + ") ORDER BY vorn_column, vorn_order";
    }
};

// Decides which columns a check takes when none are named, and which named ones are refused. A
// kind that is not listed falls to the default and accepts any column, so a new type-specific
// check needs its own case here.
bool suits(ProfileCaseKind kind, const CCastableType& type)
{
    const ColumnKind column = columnKindOf(type);
    switch (kind) {
    case correlationAnalysis:
        return column == ColumnKind::numeric || column == ColumnKind::boolean || column == ColumnKind::temporal;
    case numericDescriptiveStats:
    case numericQuantiles:
    case numericShapeAnalysis:
    case numericZeros:
    case numericNegatives:
    case numericMonotonicity:
    case numericOutliers:
    case numericInfinite:
    case numericHistogram: return column == ColumnKind::numeric;
    case categoricalFrequency:
    case categoricalCardinality:
    case categoricalImbalance:
    case categoricalLength: return column == ColumnKind::text;
    case booleanBalance: return column == ColumnKind::boolean;
    case dateTimeRange:
    case dateTimeGaps:
    case dateTimeComponents:
    case dateTimeDuplicates:
    case dateTimeRecency: return column == ColumnKind::temporal;
    default: return true;
    }
}

std::string monotonicityQuery(Profiler& profiler, const std::string& frame)
{
    // The direction of each step between consecutive rows, in the
    // frame's order (1 up, 0 level, -1 down; compared, never subtracted,
    // so no type can overflow), each named like its column.
    std::string steps;
    for (size_t i = 0; i < profiler.columns.size(); ++i) {
        const std::string q = profiler.quoted(i);
        // The values 3, 5, 5, 4 give the steps NULL, 1, 0, -1. The first row has no predecessor,
        // so its step is NULL, and bool_and ignores it. A level column such as 5, 5, 5 is
        // therefore both increasing and decreasing, but neither strictly.
        steps += (steps.empty() ? "" : ", ")
            + ("(" + q + " > lag(" + q + ") OVER ())::INTEGER - (" + q + " < lag(" + q + ") OVER ())::INTEGER AS " + q);
    }
    // With no columns the step list is empty and would not form a SELECT; `scalar` then returns
    // the empty table without reading the source.
    const std::string source = profiler.columns.empty() ? frame : "(SELECT " + steps + " FROM " + frame + ")";
    return profiler.scalar(scalarChecks().at(numericMonotonicity), source, [&](size_t i) { return profiler.quoted(i); });
}

std::string correlationQuery(Profiler& profiler, const std::string& frame)
{
    // corr needs numbers: booleans become 0 and 1, and temporal values become seconds. Changing
    // the unit would not change a correlation, as it does not depend on scale.
    const auto numeric = [&](size_t i) {
        const ColumnKind column = columnKindOf(profiler.columns[i]->type);
        if (column == ColumnKind::boolean)
            return profiler.quoted(i) + "::INTEGER::DOUBLE";
        if (column == ColumnKind::temporal)
            return "epoch(" + profiler.quoted(i) + ")::DOUBLE";
        return profiler.quoted(i) + "::DOUBLE";
    };
    std::string aggregates;
    std::string rows;
    for (size_t i = 0; i < profiler.columns.size(); ++i) {
        // Starting at i + 1 takes each pair once and leaves out a column with itself: three
        // columns give (0,1), (0,2) and (1,2).
        for (size_t j = i + 1; j < profiler.columns.size(); ++j) {
            const std::string alias = "vorn_" + std::to_string(i) + "_" + std::to_string(j);
            aggregates += (aggregates.empty() ? "" : ", ") + ("corr(" + numeric(i) + ", " + numeric(j) + ") AS " + alias);
            rows += (rows.empty() ? "" : ", ")
                + ("{'column_a': " + profiler.name(i) + ", 'column_b': " + profiler.name(j)
                    + ", 'correlation': " + alias + "::DOUBLE}");
        }
    }
    // Fewer than two columns make no pair, and then there is neither an aggregate nor a list
    // element to build the query from.
    if (rows.empty())
        return Profiler::emptyTable({{"column_a", "VARCHAR"}, {"column_b", "VARCHAR"}, {"correlation", "DOUBLE"}});
    return "SELECT unnest([" + rows + "], recursive := true) FROM (SELECT " + aggregates + " FROM " + frame + ")";
}

// Groups equal rows over the chosen columns, with nulls counted as equal by GROUP BY. Rows A, A,
// A, B form groups of 3 and 1, so 2 rows are duplicates out of 4, or 50 percent.
std::string duplicateRowsQuery(Profiler& profiler, const std::string& frame)
{
    std::string keys;
    for (size_t i = 0; i < profiler.columns.size(); ++i)
        keys += (keys.empty() ? "" : ", ") + profiler.quoted(i);
    // An empty frame has no groups and sum gives NULL, hence the coalesce to 0, which in turn
    // makes the percentage 0.0. DuckDB sums BIGINT into HUGEINT, so the cast brings the result
    // back to BIGINT.
    const std::string total = "coalesce(sum(vorn_rows), 0)::BIGINT";
    const std::string duplicates = "coalesce(sum(vorn_rows - 1), 0)::BIGINT";
    return "SELECT " + duplicates + " AS duplicate_row_count, " + total + " AS total_rows, "
        + percentage(duplicates, total) + "::DOUBLE AS duplicate_percentage FROM (SELECT count(*) AS vorn_rows FROM "
        + frame + " GROUP BY " + keys + ")";
}

// A row counts only when all the chosen columns are null in it: of (NULL, NULL) and (1, NULL) just
// the first does, which gives 50 percent.
std::string nullRowsQuery(Profiler& profiler, const std::string& frame)
{
    std::string allNull;
    for (size_t i = 0; i < profiler.columns.size(); ++i)
        allNull += (allNull.empty() ? "" : " AND ") + (profiler.quoted(i) + " IS NULL");
    const std::string nulls = "count(*) FILTER (WHERE " + allNull + ")";
    return "SELECT " + nulls + " AS null_row_count, count(*) AS total_rows, " + percentage(nulls, "count(*)")
        + "::DOUBLE AS null_row_percentage FROM " + frame;
}

std::string categoricalFrequencyQuery(Profiler& profiler, const std::string& frame)
{
    // The grand total comes from the same grouping (its empty grouping
    // set) and the grouping keeps only the most frequent rows, so no
    // window ever runs over every group.
    return profiler.stacked(
        {{"column_name", "VARCHAR"}, {"value", "VARCHAR"}, {"count", "BIGINT"}, {"percentage", "DOUBLE"}},
        [&](size_t i) {
            const std::string q = profiler.quoted(i);
            // The limit of 12 leaves room for the total row, a possible null group and the 10
            // values to show. GROUPING is 1 only on the total row, so sorting by g first keeps
            // that row inside the limit. The window must copy its count to t one level below the
            // WHERE that removes it. That total includes null cells: a value found 40 times in 100
            // rows, 20 of them null, shows 40 percent.
            return "SELECT " + profiler.name(i) + " AS column_name, v::VARCHAR AS value, c AS count, "
                + percentage("c", "t") + "::DOUBLE AS percentage, row_number() OVER (ORDER BY c DESC, v) AS vorn_order "
                + "FROM (SELECT v, c, g, max(c) FILTER (WHERE g = 1) OVER () AS t FROM (SELECT " + q
                + " AS v, count(*) AS c, GROUPING(" + q + ") AS g FROM " + frame + " GROUP BY GROUPING SETS ((" + q
                + "), ()) ORDER BY g DESC, c DESC LIMIT 12)) WHERE g = 0 AND v IS NOT NULL ORDER BY c DESC, v LIMIT 10";
        });
}

std::string categoricalImbalanceQuery(Profiler& profiler, const std::string& frame)
{
    return profiler.stacked({{"column_name", "VARCHAR"}, {"most_frequent_value", "VARCHAR"},
                                {"most_frequent_count", "BIGINT"}, {"n_distinct", "BIGINT"},
                                {"imbalance_score", "DOUBLE"}},
        [&](size_t i) {
            // The windows run over all groups before LIMIT 1 keeps the top one, so t and d still
            // describe the whole column. Counts of 60, 30 and 10 give a score of 60 / 100 = 0.6
            // and n_distinct 3; a tie goes to the smaller value. The join from a one-row table
            // keeps a row for a column with only nulls, with n_distinct 0 and the rest NULL.
            return "SELECT " + profiler.name(i)
                + " AS column_name, top.v::VARCHAR AS most_frequent_value, top.c AS most_frequent_count, "
                  "coalesce(top.d, 0) AS n_distinct, (top.c / top.t)::DOUBLE AS imbalance_score, 0 AS vorn_order "
                  "FROM (SELECT 1) AS vorn_one LEFT JOIN (SELECT v, c, sum(c) OVER () AS t, count(*) OVER () AS d "
                  "FROM (SELECT "
                + profiler.quoted(i) + " AS v, count(*) AS c FROM " + frame + " WHERE " + profiler.quoted(i)
                + " IS NOT NULL GROUP BY ALL) ORDER BY c DESC, v LIMIT 1) AS top ON true";
        });
}

std::string dateTimeGapsQuery(Profiler& profiler, const std::string& frame)
{
    return profiler.stacked({{"column_name", "VARCHAR"}, {"min_gap_days", "DOUBLE"}, {"max_gap_days", "DOUBLE"},
                                {"mean_gap_days", "DOUBLE"}, {"std_gap_days", "DOUBLE"}},
        [&](size_t i) {
            // Gaps run between neighbours in sorted order, not in the frame's order, and equal
            // values give a gap of 0. January 1, 2 and 5 give gaps of 1 and 3 days, so the mean is
            // 2. The first value's gap is NULL and is skipped; with fewer than two values the row
            // is still there, with NULL statistics.
            return "SELECT " + profiler.name(i)
                + " AS column_name, min(g) AS min_gap_days, max(g) AS max_gap_days, avg(g) AS mean_gap_days, "
                  "stddev_samp(g) AS std_gap_days, 0 AS vorn_order FROM (SELECT (epoch(v) - epoch(lag(v) OVER "
                  "(ORDER BY v))) / 86400.0 AS g FROM (SELECT "
                + profiler.quoted(i) + " AS v FROM " + frame + " WHERE " + profiler.quoted(i) + " IS NOT NULL))";
        });
}

std::string dateTimeComponentsQuery(Profiler& profiler, const std::string& frame)
{
    return profiler.stacked({{"column_name", "VARCHAR"}, {"component", "VARCHAR"}, {"value", "BIGINT"},
                                {"count", "BIGINT"}},
        [&](size_t i) {
            // The three unnest calls advance together, so one timestamp becomes four rows, each
            // with its name, rank and value. The rank times 100000 keeps the components apart in
            // the sort: month 3 sorts at 100003, year 2024 at 202024 and hour 5 at 300005. min()
            // is there because vorn_part is not a grouping key, though it is the same throughout a
            // group. The cast to TIMESTAMP puts a plain date at hour 0.
            return "SELECT " + profiler.name(i)
                + " AS column_name, component, value, count(*) AS count, "
                  "min(vorn_part) * 100000 + value AS vorn_order FROM (SELECT unnest(['day_of_week', 'month', "
                  "'year', 'hour']) AS component, unnest([0, 1, 2, 3]) AS vorn_part, unnest([dayofweek(t), "
                  "month(t), year(t), hour(t)]) AS value FROM (SELECT "
                + profiler.quoted(i) + "::TIMESTAMP AS t FROM " + frame + " WHERE " + profiler.quoted(i)
                + " IS NOT NULL)) GROUP BY component, value";
        });
}

std::string numericOutliersQuery(Profiler& profiler, const std::string& frame)
{
    return profiler.stacked({{"column_name", "VARCHAR"}, {"q1", "DOUBLE"}, {"q3", "DOUBLE"}, {"iqr", "DOUBLE"},
                                {"lower_fence", "DOUBLE"}, {"upper_fence", "DOUBLE"}, {"outlier_count", "BIGINT"},
                                {"outlier_percentage", "DOUBLE"}},
        [&](size_t i) {
            const std::string x = profiler.quoted(i) + "::DOUBLE";
            // The comparisons are strict, so a value exactly on a fence is not an outlier, and a
            // null cell matches neither side although it still counts in the percentage's total.
            const std::string outliers = "count(*) FILTER (WHERE " + x + " < q.lo OR " + x + " > q.hi)";
            // The quartiles come from a one-row subquery joined to each row, so the frame is read
            // twice. any_value only satisfies the aggregation, as q is the same on every row. With
            // q1 = 10 and q3 = 20 the iqr is 10 and the fences are -5 and 35.
            return "SELECT " + profiler.name(i)
                + " AS column_name, any_value(q.q1) AS q1, any_value(q.q3) AS q3, any_value(q.q3 - q.q1) AS iqr, "
                  "any_value(q.lo) AS lower_fence, any_value(q.hi) AS upper_fence, "
                + outliers + " AS outlier_count, " + percentage(outliers, "count(*)")
                + "::DOUBLE AS outlier_percentage, 0 AS vorn_order FROM " + frame
                + ", (SELECT q1, q3, q1 - 1.5 * (q3 - q1) AS lo, q3 + 1.5 * (q3 - q1) AS hi FROM (SELECT "
                  "quantile_cont("
                + x + ", 0.25) AS q1, quantile_cont(" + x + ", 0.75) AS q3 FROM " + frame + ")) AS q";
        });
}

std::string numericHistogramQuery(Profiler& profiler, const std::string& frame)
{
    return profiler.stacked({{"column_name", "VARCHAR"}, {"bin", "BIGINT"}, {"bin_start", "DOUBLE"},
                                {"bin_end", "DOUBLE"}, {"count", "BIGINT"}},
        [&](size_t i) {
            const std::string x = profiler.quoted(i) + "::DOUBLE";
            // isfinite drops infinities and NaN, and null cells too because the condition is then
            // NULL. A single infinity would otherwise make the bin width infinite.
            const std::string finite = "(SELECT " + x + " AS v FROM " + frame + " WHERE isfinite(" + x + "))";
            // With values from 0 to 60 the width w is 2, so 7 falls in bin 3 (6 to 8). The maximum
            // 60 would compute as bin 30, and least() puts it in bin 29, whose end is taken from
            // hi itself to avoid rounding. A constant column has w = 0 and goes wholly to bin 0.
            // The left join from range(30) keeps empty bins with count 0, and a column without
            // finite values gives no rows, as lo is NULL.
            return "WITH r AS MATERIALIZED (SELECT min(v) AS lo, max(v) AS hi, (max(v) - min(v)) / 30 AS w FROM "
                + finite + ") SELECT " + profiler.name(i)
                + " AS column_name, b.bin, r.lo + b.bin * r.w AS bin_start, CASE WHEN b.bin = 29 THEN r.hi ELSE "
                  "r.lo + (b.bin + 1) * r.w END AS bin_end, coalesce(h.c, 0) AS count, b.bin AS vorn_order "
                  "FROM r CROSS JOIN range(30) AS b(bin) LEFT JOIN (SELECT CASE WHEN r.w = 0 THEN 0 ELSE "
                  "least(floor((v - r.lo) / r.w), 29)::BIGINT END AS bin, count(*) AS c FROM "
                + finite + ", r GROUP BY ALL) AS h ON h.bin = b.bin WHERE r.lo IS NOT NULL";
        });
}

std::string profileQuery(AnalysisQuery& analysis, const CProfileCase& profileCase,
    const std::vector<const CSchemaItem*>& columns)
{
    Profiler profiler{analysis, columns};
    const std::string frame = analysis.frame();
    const auto kind = static_cast<ProfileCaseKind>(profileCase.type);

    // Must come before the table lookup: this kind is in the table too, but its templates expect
    // steps as {x}, not the column's values.
    if (kind == numericMonotonicity)
        return monotonicityQuery(profiler, frame);
    // The cast is only text handed to the templates; of the checks that arrive here,
    // numericInfinite is the one that uses {x}.
    if (const auto scalar = scalarChecks().find(kind); scalar != scalarChecks().end())
        return profiler.scalar(scalar->second, frame, [&](size_t i) { return profiler.quoted(i) + "::DOUBLE"; });

    switch (kind) {
    case correlationAnalysis:
        return correlationQuery(profiler, frame);
    case duplicateRows:
        return duplicateRowsQuery(profiler, frame);
    case nullRows:
        return nullRowsQuery(profiler, frame);
    case categoricalFrequency:
        return categoricalFrequencyQuery(profiler, frame);
    case categoricalImbalance:
        return categoricalImbalanceQuery(profiler, frame);
    case dateTimeGaps:
        return dateTimeGapsQuery(profiler, frame);
    case dateTimeComponents:
        return dateTimeComponentsQuery(profiler, frame);
    case numericOutliers:
        return numericOutliersQuery(profiler, frame);
    case numericHistogram:
        return numericHistogramQuery(profiler, frame);
    default: break;
    }
    // Reached by a kind that has neither a table entry nor a case above, such as one added to the
    // enum but not given a query here.
    throw EngineFailure(errorcode::queryInvalidArgument,
        "The profile case kind must be 0 to " + std::to_string(profileCaseKindCount - 1) + ".",
        {{"argument", "type"}, {"value", std::to_string(profileCase.type)}});
}

} // namespace

COutcome<std::shared_ptr<CMaterializedFrame>> CPreviewEngine::executeProfileCase(const CFlowDataFrame& frame,
    const CProfileCase& profileCase, const CExternalCredentials& credentials) const
{
    return guarded<std::shared_ptr<CMaterializedFrame>>([&] {
        // Checked before the number is cast to ProfileCaseKind below, so `suits` never sees a kind
        // past the end, which its default would accept.
        if (profileCase.type >= profileCaseKindCount)
            throw EngineFailure(errorcode::queryInvalidArgument,
                "The profile case kind must be 0 to " + std::to_string(profileCaseKindCount - 1) + ".",
                {{"argument", "type"}, {"value", std::to_string(profileCase.type)}});
        // A profile runs while the user goes on working: its queries leave
        // the processor to the previews the user waits on.
        AnalysisQuery analysis(*m_state, frame, credentials, {.background = true});
        // Holds pointers to the schema items, not copies, so the items must stay in place until
        // profileQuery has built the SQL.
        std::vector<const CSchemaItem*> columns;
        // With no columns named, unsuitable ones are left out quietly, and if none remain the
        // per-column checks return their empty table. A column named by the caller is held to the
        // check's type instead, and an unsuitable one is reported by name.
        if (profileCase.columns.empty()) {
            for (const CSchemaItem& item : analysis.columns()) {
                if (suits(static_cast<ProfileCaseKind>(profileCase.type), item.type))
                    columns.push_back(&item);
            }
        } else {
            for (const std::string& name : profileCase.columns) {
                const CSchemaItem& item = analysis.column(name);
                if (!suits(static_cast<ProfileCaseKind>(profileCase.type), item.type))
                    AnalysisQuery::unsupported(item, "the profile case \"" + profileCase.name + "\"");
                columns.push_back(&item);
            }
        }
        // Building the SQL also binds the column names on `analysis`, so the statement has to run
        // through this same object.
        const std::string sql = profileQuery(analysis, profileCase, columns);
        return std::make_shared<CMaterializedFrame>(analysis.request().fetch(analysis.query(sql), std::nullopt, FailureContext::data));
    });
}

} // namespace cvorn
