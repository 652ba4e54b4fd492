// Our preview engine against bare DuckDB doing the same work by hand, on
// data sets of a number of rows (--rows, 1 and 10 million by default):
// - the five-step pipeline (filter, cast, custom column, group-by, sort) as
//   Parquet and as CSV, against the equivalent single SELECT;
// - a selective filter previewed at the default limit, against DuckDB's best
//   plan for the same rows (the same SELECT: it keeps fewer rows than the
//   limit, so it needs no LIMIT);
// - a sorted frame's first rows, against ORDER BY … LIMIT;
// - the first rows of the CSV file, against read_csv(…) LIMIT n;
// - every row of the CSV file (time and peak memory, each side in a process
//   of its own), against DuckDB's plain SELECT.
// Where our engine knows a CSV file's layout (it detects it once per version
// of a file), DuckDB reads it with its plain read_csv, the header and the
// column types given (the first rows: with the engine's own reader
// arguments, whose read buffer is smaller than DuckDB's). A first look
// at a file is a new engine (and so a new database) on our side against a
// new database reading the file with read_csv's own detection on DuckDB's.
//
// Comparisons are paired (Paired.h). Goals (ours over DuckDB's): 1.15 for
// time, 1.2 for the first rows of a file not seen yet and for peak memory.
// The report starts and ends with the machine's load: other processes on a
// shared machine slow both sides, which pairing keeps fair but noisy.
//
// `vorn-bench --explain` prints, instead of timing, where both sides of the
// pipeline spend their time (compiling, preparing, executing) and EXPLAIN
// ANALYZE of both (the query our compiler makes, wrapped as the preview
// wraps it, against the hand-written one).

#include "AnalysisBenchmarks.h"
#include "BareDuckDB.h"
#include "BenchData.h"
#include "BusyThreads.h"
#include "FormatBenchmarks.h"
#include "MemoryProbe.h"
#include "Paired.h"

#include "CVornCore/Sql/CsvLayoutCache.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/ArrowPreviewData.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/MergeValuesTransform.h"
#include "VornCore/Transforms/NullifyTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"
#include "VornCore/Transforms/ReplaceValuesTransform.h"
#include "VornCore/Transforms/SortTransform.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"
#include "VornCore/Sources/JoinFlowSource.h"
#include "VornCore/Sources/UnionFlowSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vornbench;
namespace fs = std::filesystem;

namespace {

// False in a process that runs one side of one comparison alone: the two
// sides were checked to agree by the run that started it.
bool checkingSides = true;

// The preview limit a frame starts with.
constexpr int32_t defaultLimit = 50000;
// The rows a first look at a file shows.
constexpr int32_t firstRowsLimit = 1000;

std::string parquetReaderOf(const std::string& path) { return "read_parquet(" + cvorn::quoteLiteral(path) + ")"; }
std::string parquetReader(const std::string& path) { return parquetReaderOf(path); }

vorn::FlowDataFramePtr fileFrame(const std::string& path, std::vector<vorn::AnyTransform> steps = {})
{
    vorn::LocalFlowSource source(vorn::Uuid::random(), vorn::FileUrl(path));
    return vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales", vorn::AnyFlowSource(source), std::move(steps));
}

// price > 100, quantity as INTEGER, revenue = price * quantity, per region and
// category the sum of revenue and the count of ids, largest revenue first.
vorn::FlowDataFramePtr pipelineFrame(const std::string& path)
{
    using namespace vorn;
    std::vector<AnyTransform> steps;
    steps.emplace_back(FilterTransform({FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(100.0)}}}));
    steps.emplace_back(ColumnCastTransform("quantity", CastableType::Integer()));
    steps.emplace_back(CustomColumnTransform(
        "\"price\" * \"quantity\"", "revenue", CastableType::Double(), {"price", "quantity"}, std::string("quantity")));
    steps.emplace_back(GroupByTransform({"region", "category"},
        {GroupByAggregateItem("revenue", AggregationType::Sum), GroupByAggregateItem("id", AggregationType::Count)}, {}));
    steps.emplace_back(SortTransform({FrameSortDescriptor("revenue-Sum", SortOrder::reverse)}));
    return fileFrame(path, std::move(steps));
}

// The same work as one SELECT, as someone writing DuckDB SQL would put it
// (the cast is a TRY_CAST because the cast step turns what does not convert
// into NULL).
std::string handWrittenPipeline(const std::string& reader)
{
    return "SELECT region, category, sum(revenue) AS \"revenue-Sum\", count(id) AS \"id-Count\" "
           "FROM (SELECT id, region, category, price * TRY_CAST(quantity AS INTEGER) AS revenue FROM "
        + reader + " WHERE price > 100) "
        + "GROUP BY region, category ORDER BY \"revenue-Sum\" DESC NULLS LAST LIMIT " + std::to_string(defaultLimit);
}

// One region's most expensive sales: about 6 rows in 10,000.
vorn::FlowDataFramePtr selectiveFrame(const std::string& path)
{
    using namespace vorn;
    return fileFrame(path,
        {AnyTransform(FilterTransform({FilterRule{"region", ComparisonOperator::EQUALS, {AnyDatabaseValue("Nordic")}},
            FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(995.0)}}}))});
}

std::string handWrittenSelective(const std::string& reader)
{
    return "SELECT * FROM " + reader + " WHERE region = 'Nordic' AND price > 995";
}

// Every sale above 10: about 99 rows in 100, so the limit ends the preview.
vorn::FlowDataFramePtr broadFrame(const std::string& path)
{
    using namespace vorn;
    return fileFrame(path, {AnyTransform(FilterTransform({FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(10.0)}}}))});
}

std::string handWrittenBroad(const std::string& reader)
{
    return "SELECT * FROM " + reader + " WHERE price > 10 LIMIT " + std::to_string(defaultLimit);
}

// The sales joined with a small frame of the eight regions' codes, then the
// selective filter's rows of one code.
vorn::FlowDataFramePtr joinedFrame(const std::string& path, const std::string& regionsPath)
{
    using namespace vorn;
    const FlowDataFramePtr regions = fileFrame(regionsPath);
    const JoinFlowSource join(fileFrame(path), regions, {FrameJoinComparison("region", "name", JoinComparator::equal)},
        FrameJoinType::inner);
    return FlowDataFrame::make(Uuid::random(), "Joined", AnyFlowSource(join),
        {AnyTransform(FilterTransform({FilterRule{"code", ComparisonOperator::EQUALS, {AnyDatabaseValue("NO")}},
            FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(995.0)}}}))});
}

// The join and filter of joinedFrame, after "<sales> AS s JOIN <regions> AS r".
constexpr const char* joinedRows = " ON s.region = r.name WHERE r.code = 'NO' AND s.price > 995";

std::string handWrittenJoin(const std::string& reader, const std::string& regionsPath)
{
    return "SELECT * FROM " + reader + " AS s JOIN " + parquetReaderOf(regionsPath) + " AS r" + joinedRows;
}

// The same rows in the frame's order, the sales' and then the regions':
// DuckDB keeps no order through a join, and keeps a file's order by the
// file's row numbers.
std::string handWrittenOrderedJoin(const std::string& salesPath, const std::string& regionsPath)
{
    const auto numbered = [](const std::string& path) {
        return "read_parquet(" + cvorn::quoteLiteral(path) + ", file_row_number = true)";
    };
    return "SELECT s.* EXCLUDE (file_row_number), r.* EXCLUDE (file_row_number) FROM " + numbered(salesPath)
        + " AS s JOIN " + numbered(regionsPath) + " AS r" + joinedRows + " ORDER BY s.file_row_number, r.file_row_number";
}

// The sales unioned with themselves, each side filtered to the sales above
// 10 (about 99 rows in 100), every column matched by its name: the first
// rows are the first side's, and the limit ends the preview.
vorn::FlowDataFramePtr unionFrame(const std::string& path)
{
    using namespace vorn;
    std::vector<UnionColumnMatch> matches;
    for (const char* column : {"id", "region", "category", "price", "quantity", "order_date", "note"})
        matches.emplace_back(column, column, column);
    const auto side = [&path] { return broadFrame(path); };
    return FlowDataFrame::make(Uuid::random(), "Union", AnyFlowSource(UnionFlowSource(side(), side(), std::move(matches))));
}

std::string handWrittenUnion(const std::string& reader)
{
    const std::string side = "SELECT * FROM " + reader + " WHERE price > 10";
    return side + " UNION ALL " + side;
}

// The regions' codes, next to the data set.
std::string writeRegions(const BenchData& data)
{
    const std::string path = (fs::path(data.folder) / "regions.parquet").string();
    if (!fs::exists(path)) {
        const BareDuckDB duck;
        (void)duck.run("COPY (SELECT * FROM (VALUES ('North', 'NN'), ('South', 'SS'), ('East', 'EE'), ('West', 'WW'), "
                       "('Central', 'CC'), ('Nordic', 'NO'), ('Iberia', 'IB'), ('Baltic', 'BA')) AS t(name, code)) TO "
            + cvorn::quoteLiteral(path) + " (FORMAT parquet)");
    }
    return path;
}

// `count` ordinary steps over the sales, repeating a cycle of three: a
// filter that keeps most rows, a custom column, and a rename there and
// back; and the one SELECT that does the same work.
vorn::FlowDataFramePtr longFrame(const std::string& path, int count)
{
    using namespace vorn;
    std::vector<AnyTransform> steps;
    for (int i = 0; int(steps.size()) < count; ++i) {
        const std::string column = "c" + std::to_string(i);
        const std::vector<AnyTransform> cycle = {
            AnyTransform(FilterTransform({FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(double(i % 10))}}})),
            AnyTransform(CustomColumnTransform("\"price\" + " + std::to_string(i), column, CastableType::Double(), {"price"}, std::nullopt)),
            AnyTransform(RenameColumnTransform(column, "r" + std::to_string(i))),
        };
        for (const AnyTransform& step : cycle)
            if (int(steps.size()) < count)
                steps.push_back(step);
    }
    return fileFrame(path, std::move(steps));
}

std::string handWrittenLong(const std::string& reader, int count)
{
    std::string columns;
    double threshold = 0;
    for (int step = 0; step < count; ++step) {
        const int i = step / 3;
        if (step % 3 == 0)
            threshold = std::max(threshold, double(i % 10));
        else if (step % 3 == 1)
            columns += ", price + " + std::to_string(i) + " AS " + (step + 1 < count ? "r" : "c") + std::to_string(i);
    }
    return "SELECT *" + columns + " FROM " + reader + " WHERE price > " + std::to_string(threshold) + " LIMIT "
        + std::to_string(defaultLimit);
}

// `count` ordinary steps over the sales that keep the frame narrow: in
// every ten, a new column first, then filters that keep every row and
// renames of that column taking turns (a frame of about 100 columns at
// 1,000 steps); and the one SELECT that does the same work.
vorn::FlowDataFramePtr narrowLongFrame(const std::string& path, int count)
{
    using namespace vorn;
    std::vector<AnyTransform> steps;
    std::string name;
    for (int step = 0; step < count; ++step) {
        const int i = step / 10;
        const int k = step % 10;
        if (k == 0) {
            name = "c" + std::to_string(i);
            steps.emplace_back(CustomColumnTransform(
                "\"price\" + " + std::to_string(i), name, CastableType::Double(), {"price"}, std::nullopt));
        } else if (k % 2 == 1) {
            steps.emplace_back(FilterTransform(
                {FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(double(-1 - k))}}}));
        } else {
            const std::string renamed = name + "_" + std::to_string(k);
            steps.emplace_back(RenameColumnTransform(name, renamed));
            name = renamed;
        }
    }
    return fileFrame(path, std::move(steps));
}

std::string handWrittenNarrowLong(const std::string& reader, int count)
{
    std::string columns;
    for (int i = 0; i * 10 < count; ++i) {
        const int last = std::min(count - 1 - i * 10, 9);
        const int renamed = last % 2 == 0 ? last : last - 1;
        std::string name = "c" + std::to_string(i);
        for (int k = 2; k <= renamed; k += 2)
            name += "_" + std::to_string(k);
        columns += ", price + " + std::to_string(i) + " AS " + name;
    }
    const bool filtered = count > 1;
    return "SELECT *" + columns + " FROM " + reader + (filtered ? " WHERE price > -2" : "") + " LIMIT "
        + std::to_string(defaultLimit);
}

// `count` steps over the sales that rename the price again and again and,
// every tenth step, add a column reading it under the name it has by then:
// a frame whose columns are renamed and then reused. In every ten: the new
// column first, then filters that keep every row and renames of the price
// taking turns. The filters' bounds repeat five values, or, with
// `distinctBounds`, each filter has one of its own (500 at 1,000 steps), the
// tightest the first. And the one SELECT that does the same work.
vorn::FlowDataFramePtr renamingLongFrame(const std::string& path, int count, bool distinctBounds = false)
{
    using namespace vorn;
    std::vector<AnyTransform> steps;
    std::string price = "price";
    for (int step = 0; step < count; ++step) {
        const int i = step / 10;
        const int k = step % 10;
        if (k == 0) {
            steps.emplace_back(CustomColumnTransform(
                "\"" + price + "\" + " + std::to_string(i), "c" + std::to_string(i), CastableType::Double(), {price}, std::nullopt));
        } else if (k % 2 == 1) {
            steps.emplace_back(FilterTransform(
                {FilterRule{price, ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(double(-1 - (distinctBounds ? step : k)))}}}));
        } else {
            const std::string renamed = "price_" + std::to_string(i) + "_" + std::to_string(k);
            steps.emplace_back(RenameColumnTransform(price, renamed));
            price = renamed;
        }
    }
    return fileFrame(path, std::move(steps));
}

std::string handWrittenRenamingLong(const std::string& reader, int count)
{
    std::string price = "price";
    std::string columns;
    for (int step = 0; step < count; ++step) {
        const int i = step / 10;
        const int k = step % 10;
        if (k == 0)
            columns += ", price + " + std::to_string(i) + " AS c" + std::to_string(i);
        else if (k % 2 == 0)
            price = "price_" + std::to_string(i) + "_" + std::to_string(k);
    }
    const bool filtered = count > 1;
    return "SELECT * EXCLUDE (price), price AS " + price + columns + " FROM " + reader
        + (filtered ? " WHERE price > -2" : "") + " LIMIT " + std::to_string(defaultLimit);
}

// `count` steps (at least 19) of every kind over the sales, as someone
// cleaning a table and then summing it up would take them: a cycle of the
// fifteen kinds that keep the rows' shape repeated (a filter; the text and
// value steps cleaning the note, with values of their own each cycle; the
// quantity cast to a number; a new column reading it, renamed, moved by the
// column lists and deleted), then a new column, the group-by, a sort of the
// groups and the first group of each region kept (each region's best
// category). The summary reads neither the note nor the deleted columns, so
// DuckDB drops their work on either side: what the frame adds to the one
// SELECT that does the same work is its steps' compiling and planning.
vorn::FlowDataFramePtr everyKindLongFrame(const std::string& path, int count)
{
    using namespace vorn;
    const std::vector<std::string> columns = {"id", "region", "category", "price", "quantity", "order_date", "note"};
    std::vector<AnyTransform> steps;
    for (int i = 0; int(steps.size()) < count - 4; ++i) {
        const std::string made = "r" + std::to_string(i);
        const std::string renamed = "revenue" + std::to_string(i);
        const std::string value = "n" + std::to_string(i);
        std::vector<std::string> ordered = columns;
        ordered.push_back(renamed);
        const std::vector<AnyTransform> cycle = {
            AnyTransform(FilterTransform({FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(double(-1 - i % 5))}}})),
            AnyTransform(TrimTransform("note", {})),
            AnyTransform(UppercaseTransform("note", {})),
            AnyTransform(LowercaseTransform("note", {})),
            AnyTransform(CapitalizeTransform("note", {})),
            AnyTransform(ReplaceValuesTransform("note", {ReplaceValuesMap(AnyDatabaseValue(value), AnyDatabaseValue(value + "x"))})),
            AnyTransform(MergeValuesTransform("note", {AnyDatabaseValue(value + "a"), AnyDatabaseValue(value + "b")}, AnyDatabaseValue(value))),
            AnyTransform(NullifyTransform("note", {AnyDatabaseValue("")})),
            AnyTransform(ColumnCastTransform("quantity", CastableType::BigInt())),
            AnyTransform(CustomColumnTransform("\"price\" * \"quantity\"", made, CastableType::Double(), {"price", "quantity"}, std::nullopt)),
            AnyTransform(RenameColumnTransform(made, renamed)),
            AnyTransform(ReorderColumnsTransform({renamed, "id"})),
            AnyTransform(ColumnOrderTransform(ordered)),
            AnyTransform(DeleteColumnsTransform({renamed})),
            AnyTransform(KeepColumnsTransform(columns)),
        };
        for (const AnyTransform& step : cycle)
            if (int(steps.size()) < count - 4)
                steps.push_back(step);
    }
    steps.emplace_back(CustomColumnTransform("\"price\" * \"quantity\"", "revenue", CastableType::Double(), {"price", "quantity"}, std::nullopt));
    steps.emplace_back(GroupByTransform({"region", "category"},
        {GroupByAggregateItem("revenue", AggregationType::Sum), GroupByAggregateItem("id", AggregationType::Count)}, {}));
    steps.emplace_back(SortTransform({FrameSortDescriptor("revenue-Sum", SortOrder::reverse)}));
    steps.emplace_back(DropDuplicatesTransform({"region"}, DropDuplicatesKeepOption::ANY));
    return fileFrame(path, std::move(steps));
}

std::string handWrittenEveryKind(const std::string& reader)
{
    return "SELECT region, category, sum(revenue) AS \"revenue-Sum\", count(id) AS \"id-Count\" FROM (SELECT id, region, "
           "category, price * TRY_CAST(quantity AS BIGINT) AS revenue FROM "
        + reader
        + " WHERE price > -1) GROUP BY region, category "
          "QUALIFY row_number() OVER (PARTITION BY region ORDER BY sum(revenue) DESC NULLS LAST, category) = 1 "
          "ORDER BY \"revenue-Sum\" DESC NULLS LAST, region, category";
}

// The SELECTs of a frame's compiled query, printed beside its comparison:
// a long frame should open one only where a window, an aggregate or a
// sort needs it.
size_t compiledSelects(const vorn::FlowDataFramePtr& frame)
{
    const cvorn::DuckDatabase database;
    const cvorn::DuckConnection connection(database);
    const std::string sql = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame()).sql;
    size_t count = 0;
    for (size_t at = sql.find("SELECT "); at != std::string::npos; at = sql.find("SELECT ", at + 1))
        ++count;
    return count;
}

// Filters keeping one row in `every` of the sales, spread through the file
// (the values are hashes of the row number).
struct KeptFraction {
    int every;
    vorn::FilterRule category; // an empty column: none
    double priceAbove;
    std::string where;
};

std::vector<KeptFraction> keptFractions()
{
    using namespace vorn;
    const FilterRule pets{"category", ComparisonOperator::EQUALS, {AnyDatabaseValue("Pets")}};
    return {
        {10000, pets, 998.8, "category = 'Pets' AND price > 998.8"},
        {1000, pets, 988, "category = 'Pets' AND price > 988"},
        {100, pets, 880, "category = 'Pets' AND price > 880"},
        {10, FilterRule{}, 900, "price > 900"},
        {2, FilterRule{}, 500, "price > 500"},
    };
}

vorn::FlowDataFramePtr keptFractionFrame(const std::string& path, const KeptFraction& kept)
{
    using namespace vorn;
    std::vector<FilterRule> rules;
    if (!kept.category.column.empty())
        rules.push_back(kept.category);
    rules.push_back(FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(kept.priceAbove)}});
    return fileFrame(path, {AnyTransform(FilterTransform(std::move(rules)))});
}

vorn::FlowDataFramePtr sortedFrame(const std::string& path)
{
    using namespace vorn;
    return fileFrame(path, {AnyTransform(SortTransform({FrameSortDescriptor("price", SortOrder::reverse)}))});
}

std::string handWrittenSorted(const std::string& reader)
{
    return "SELECT * FROM " + reader + " ORDER BY price DESC NULLS LAST LIMIT " + std::to_string(defaultLimit);
}


// read_csv with the layout our engine detects and writes into its queries:
// the reader call of the compiled query of a frame over the file.
std::string csvReaderWithLayout(const std::string& path)
{
    const cvorn::DuckDatabase database;
    const cvorn::DuckConnection connection(database);
    cvorn::CsvLayoutCache layouts;
    const std::string sql = cvorn::FrameQueryCompiler(connection, &layouts).compile(fileFrame(path)->toCFlowDataFrame()).sql;
    // A file alone compiles to its reader's SELECT.
    const std::string from = "SELECT * FROM read_csv(";
    if (!sql.starts_with(from) || !sql.ends_with(")"))
        throw std::runtime_error("the compiled query is no CSV reader: " + sql);
    return sql.substr(std::strlen("SELECT * FROM "));
}

std::string csvReaderDetecting(const std::string& path) { return "read_csv(" + cvorn::quoteLiteral(path) + ")"; }

// read_csv as a person who knows the file's layout writes it: its header
// and the column types given (those DuckDB's own detection finds, learnt
// once), and every other option DuckDB's own. The engine's reader passes
// only what differs from DuckDB's defaults; this side shows whatever it
// passes that makes DuckDB slower (a date format on ISO dates sent dates
// through the general parser: a fifth more time).
std::string csvReaderWithTypes(const BareDuckDB& duck, const std::string& path)
{
    const cvorn::DuckResult described = duck.connection().query("DESCRIBE SELECT * FROM " + csvReaderDetecting(path));
    std::string columns;
    for (uint64_t row = 0; row < described.rowCount(); ++row)
        columns += (row > 0 ? ", " : "") + cvorn::quoteLiteral(described.text(0, row).value_or("")) + ": "
            + cvorn::quoteLiteral(described.text(1, row).value_or(""));
    return "read_csv(" + cvorn::quoteLiteral(path) + ", header = true, columns = {" + columns + "})";
}

// A private engine over its own cache folders; no preview is kept between calls.
struct Engine {
    fs::path folder;
    std::unique_ptr<vorn::PreviewEngine> engine;

    explicit Engine(fs::path cacheFolder)
        : folder(std::move(cacheFolder))
        , engine(std::make_unique<vorn::PreviewEngine>(vorn::EngineCacheFolders::inside(folder.string())))
    {
        engine->setDiskCaching(false);
        engine->invalidateAllCaches();
    }
};

int64_t previewRows(const vorn::PreviewEngine& engine, const vorn::FlowDataFramePtr& frame, int32_t limit)
{
    return engine.getPreview(*frame, vorn::ExternalCredentials(), limit)->nRows();
}

// DuckDB's side of a filter over a file, `sql`: its faster plan for the first
// rows in order, its LIMIT (on one thread, stopping at the last row wanted)
// or the whole SELECT (on every core, its first rows being the same),
// whichever took less in the best of three runs of each at the first call.
std::function<Sample()> fastestPlan(const BareDuckDB& duck, const std::string& sql)
{
    auto chosen = std::make_shared<std::string>();
    return [&duck, sql, chosen] {
        if (chosen->empty()) {
            const std::string limited = sql + " LIMIT " + std::to_string(defaultLimit);
            const auto best = [&duck](const std::string& plan) {
                double fastest = std::numeric_limits<double>::max();
                for (int i = 0; i < 3; ++i)
                    fastest = std::min(fastest, timed([&] { (void)duck.run(plan); }).milliseconds);
                return fastest;
            };
            const double whole = best(sql);
            const double first = best(limited);
            *chosen = whole < first ? sql : limited;
            std::fprintf(stderr, "DuckDB's faster plan for %s: %s (%.1f against %.1f ms)\n", sql.c_str(),
                whole < first ? "every row" : "the LIMIT", std::min(whole, first), std::max(whole, first));
        }
        return timed([&] { benchmark::DoNotOptimize(duck.run(*chosen)); });
    };
}

// What the application asks for a frame's first screen (the frame
// computation of a frame shown in a view), until its first row reads: the
// schema and the first 1,000 rows, as Arrow, in one request.
bool firstScreen(const vorn::PreviewEngine& engine, const vorn::FlowDataFramePtr& frame)
{
    const vorn::ExternalCredentials none;
    vorn::FirstRowsPreview first = engine.getFirstRowsAsArrow(vorn::AnalysisFrame(*frame), none, firstRowsLimit);
    vorn::ArrowPreviewData data(std::move(first.rows), defaultLimit);
    return !first.schema.columns.empty() && data.stringValue(0, 0).has_value();
}

// Both sides must do the same work, or the ratio means nothing: the same
// number of rows, and for the pipeline the same largest group.
void checkSameRows(const vorn::PreviewEngine& engine, const BareDuckDB& duck, const vorn::FlowDataFramePtr& frame,
    int32_t limit, const std::string& sql, const std::string& what)
{
    if (!checkingSides)
        return;
    const auto ours = engine.getPreview(*frame, vorn::ExternalCredentials(), limit);
    // A plan of every row has the same first rows, and more: only the first
    // `limit` are fetched (a filter keeping half of 100 million rows, or a
    // union of two such, would otherwise be held whole to be counted).
    const uint64_t theirs = duck.run("SELECT * FROM (" + sql + ") LIMIT " + std::to_string(limit));
    if (uint64_t(ours->nRows()) != theirs)
        throw std::runtime_error(what + ": the two sides disagree: " + std::to_string(ours->nRows()) + " rows against "
            + std::to_string(theirs));
}

// The same rows in the same order: the first column of every row (so the
// same number of rows too).
void checkSameOrder(const vorn::PreviewEngine& engine, const BareDuckDB& duck, const vorn::FlowDataFramePtr& frame,
    const std::string& sql, const std::string& what)
{
    if (!checkingSides)
        return;
    const auto ours = engine.getPreview(*frame, vorn::ExternalCredentials(), defaultLimit);
    std::string ourColumn;
    for (int64_t row = 0; row < ours->nRows(); ++row)
        ourColumn += (row > 0 ? "," : "") + ours->getStringAt(0, row).second.value_or("");
    const cvorn::DuckResult result = duck.connection().query(sql + " LIMIT " + std::to_string(defaultLimit));
    std::string theirColumn;
    for (uint64_t row = 0; row < result.rowCount(); ++row)
        theirColumn += (row > 0 ? "," : "") + result.text(0, row).value_or("");
    if (ourColumn != theirColumn)
        throw std::runtime_error(what + ": the two sides disagree on the rows' order");
}

void checkSamePipeline(const vorn::PreviewEngine& engine, const BareDuckDB& duck, const vorn::FlowDataFramePtr& frame,
    const std::string& sql)
{
    if (!checkingSides)
        return;
    checkSameRows(engine, duck, frame, defaultLimit, sql, "pipeline");
    const auto ours = engine.getPreview(*frame, vorn::ExternalCredentials(), defaultLimit);
    const std::string ourTop = ours->getStringAt(0, 0).second.value_or("") + "|" + ours->getStringAt(1, 0).second.value_or("");
    const std::string theirTop = duck.firstValue("SELECT region || '|' || category FROM (" + sql + ")");
    if (ourTop != theirTop)
        throw std::runtime_error("pipeline: the two sides disagree: top " + ourTop + " against " + theirTop);
}

// Everything a data set's comparisons use, alive while the benchmarks run.
struct DataSetBench {
    BenchData data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<BareDuckDB> duck;
    // DuckDB's plain read_csv with the types given, and the very reader
    // the engine compiles (for the first rows, see there).
    std::string csvReader;
    std::string csvEngineReader;
    fs::path scratch;
};

// The comparisons of one data set.
void registerPreviewComparisons(DataSetBench& bench)
{
    const BenchData& data = bench.data;
    const std::string size = data.sizeText();
    const std::string rows = data.rowsLabel();
    const vorn::PreviewEngine& engine = *bench.engine->engine;
    const BareDuckDB& duck = *bench.duck;
    const std::string parquet = parquetReader(data.parquetPath);
    const std::string csv = bench.csvReader;
    // Cases of a few to a hundred milliseconds are paired more often: one
    // pair's ratio spreads over 0.4-4 when other work shares the machine, and
    // the median of 15 pairs still moved by a fifth from run to run.
    const int quickPairs = 41;
    const int fastPairs = 15;
    const int slowPairs = data.rowCount > 2'000'000 ? 7 : 11;

    const auto parquetPipeline = pipelineFrame(data.parquetPath);
    const auto csvPipeline = pipelineFrame(data.csvPath);
    const auto parquetSelective = selectiveFrame(data.parquetPath);
    const auto csvSelective = selectiveFrame(data.csvPath);
    const auto parquetSorted = sortedFrame(data.parquetPath);
    const auto csvPlain = fileFrame(data.csvPath);

    // The layout of the CSV file, once, as the application learns it.
    (void)engine.getSchema(*csvPlain, vorn::ExternalCredentials());
    checkSamePipeline(engine, duck, parquetPipeline, handWrittenPipeline(parquet));
    checkSamePipeline(engine, duck, csvPipeline, handWrittenPipeline(csv));
    checkSameRows(engine, duck, parquetSelective, defaultLimit, handWrittenSelective(parquet), "selective filter");
    checkSameRows(engine, duck, csvSelective, defaultLimit, handWrittenSelective(csv), "selective filter");
    checkSameRows(engine, duck, parquetSorted, defaultLimit, handWrittenSorted(parquet), "sorted frame");
    const auto parquetBroad = broadFrame(data.parquetPath);
    checkSameRows(engine, duck, parquetBroad, defaultLimit, handWrittenBroad(parquet), "broad filter");
    const std::string regions = writeRegions(data);
    const auto parquetJoined = joinedFrame(data.parquetPath, regions);
    const std::string orderedJoin = handWrittenOrderedJoin(data.parquetPath, regions);
    checkSameOrder(engine, duck, parquetJoined, orderedJoin, "join then filter");

    const auto ours = [&engine](vorn::FlowDataFramePtr frame, int32_t limit) {
        return [&engine, frame, limit] { return timed([&] { benchmark::DoNotOptimize(previewRows(engine, frame, limit)); }); };
    };
    const auto theirs = [&duck](std::string sql) {
        return [&duck, sql] { return timed([&] { benchmark::DoNotOptimize(duck.run(sql)); }); };
    };

    // The short cases are also run alone, each side in three processes of
    // its own, the sides taking turns (Comparison::alone): a side that races
    // two plans on every core slows the other side of its pair.
    //
    // Each case warms up for a second first. DuckDB's allocator gives each
    // worker thread memory of its own, and a thread that makes a larger part
    // of a result than it has made before takes that memory fresh from the
    // system: 15,000 page faults at 50,000 rows of 107 columns, 40,000 at 340,
    // which double a run. In a new process such runs came in a quarter to a
    // half of the first 15, on either side, and moved the medians; after a
    // second of runs they are fewer (the 1,000-step narrow frame alone: 6 of
    // the first 40 runs, 4 of the 60 after).
    const auto comparison = [](std::string name, std::string label, std::function<Sample()> oursSide,
                                std::function<Sample()> theirsSide, int pairs, std::optional<double> goal, bool alone) {
        Comparison made{std::move(name), std::move(label), std::move(oursSide), std::move(theirsSide), {}, pairs, goal,
            std::nullopt};
        made.alone = alone;
        made.aloneProcesses = 3;
        made.warmUpMilliseconds = 1000;
        registerComparison(std::move(made));
    };
    comparison("Pipeline/Parquet/" + rows, "five-step pipeline, Parquet (" + size + ")", ours(parquetPipeline, defaultLimit),
        theirs(handWrittenPipeline(parquet)), quickPairs, 1.15, true);
    comparison("Pipeline/CSV/" + rows, "five-step pipeline, CSV, layout known (" + size + ")",
        ours(csvPipeline, defaultLimit), theirs(handWrittenPipeline(csv)), slowPairs, 1.15, false);
    // Filters that keep part of the rows are held to their goal from 10
    // million rows on. Below, DuckDB's whole query takes 15-20 ms, and the
    // few milliseconds the engine spends learning how many rows pass (the
    // probe's bind and its first rows, whatever the file's size) are a
    // quarter of it: their ratio is reported without a verdict.
    const std::optional<double> partGoal = data.rowCount >= 10'000'000 ? std::optional(1.15) : std::nullopt;
    comparison("SelectiveFilter/Parquet/" + rows, "selective filter, limit 50,000, Parquet (" + size + ")",
        ours(parquetSelective, defaultLimit), fastestPlan(duck, handWrittenSelective(parquet)), quickPairs, partGoal,
        true);
    // Also alone, though it is no short case: over a CSV file the engine and
    // DuckDB each read on every core, so a pair's two sides slow each other.
    comparison("SelectiveFilter/CSV/" + rows, "selective filter, limit 50,000, CSV, layout known (" + size + ")",
        ours(csvSelective, defaultLimit), fastestPlan(duck, handWrittenSelective(csv)), slowPairs, partGoal, true);
    comparison("BroadFilter/Parquet/" + rows, "filter keeping most rows, limit 50,000, Parquet (" + size + ")",
        ours(parquetBroad, defaultLimit), theirs(handWrittenBroad(parquet)), quickPairs, 1.15, true);
    // Filters keeping from one row in 10,000 to one in two, each against
    // DuckDB's faster plan for the same first rows (fastestPlan).
    for (const KeptFraction& kept : keptFractions()) {
        const std::string every = std::to_string(kept.every);
        const auto frame = keptFractionFrame(data.parquetPath, kept);
        const std::string where = " WHERE " + kept.where;
        const std::string sql = "SELECT * FROM " + parquet + where;
        checkSameRows(engine, duck, frame, defaultLimit, sql, "filter keeping 1 in " + every);
        comparison("KeptFraction/1in" + every + "/Parquet/" + rows,
            "filter keeping 1 row in " + every + ", limit 50,000, Parquet (" + size + ")", ours(frame, defaultLimit),
            fastestPlan(duck, sql), data.rowCount > 20'000'000 ? fastPairs : quickPairs, partGoal, true);
        if (kept.every == 100) {
            const auto csvFrame = keptFractionFrame(data.csvPath, kept);
            const std::string csvSql = "SELECT * FROM " + csv + where;
            checkSameRows(engine, duck, csvFrame, defaultLimit, csvSql, "filter keeping 1 in " + every);
            comparison("KeptFraction/1in" + every + "/CSV/" + rows,
                "filter keeping 1 row in " + every + ", limit 50,000, CSV, layout known (" + size + ")",
                ours(csvFrame, defaultLimit), fastestPlan(duck, csvSql), slowPairs, partGoal, false);
        }
    }
    const auto parquetUnion = unionFrame(data.parquetPath);
    checkSameRows(engine, duck, parquetUnion, defaultLimit, handWrittenUnion(parquet), "union");
    comparison("Union/Parquet/" + rows, "union of two filters keeping most rows, limit 50,000, Parquet (" + size + ")",
        ours(parquetUnion, defaultLimit), fastestPlan(duck, handWrittenUnion(parquet)), quickPairs, 1.15, true);
    comparison("JoinThenFilter/Parquet/" + rows, "join with 8 rows, then a selective filter, Parquet (" + size + ")",
        ours(parquetJoined, defaultLimit), theirs(orderedJoin), quickPairs, 1.15, true);
    comparison("JoinThenFilter/Unordered/Parquet/" + rows, "the same against DuckDB's join in no order (no goal)",
        ours(parquetJoined, defaultLimit), theirs(handWrittenJoin(parquet, regions)), quickPairs, std::nullopt, false);
    // Long frames, wide (a new column every third step: 340 columns at
    // 1,000 steps) and narrow (one every tenth: 107).
    if (data.rowCount <= 20'000'000) {
        // The 1,000-step frames too take 41 pairs: either side's run now and
        // then takes fresh memory for its 50,000 rows of 107 or 340 columns
        // and twice as long, and of 15 pairs the side that drew more such
        // runs moved its median by up to half.
        for (const int count : {10, 50, 100, 1000}) {
            const std::string steps = std::to_string(count);
            const auto wide = longFrame(data.parquetPath, count);
            checkSameRows(engine, duck, wide, defaultLimit, handWrittenLong(parquet, count), "long frame");
            comparison("LongFrame/" + steps + "/Parquet/" + rows,
                "frame of " + steps + " steps, wide, limit 50,000, Parquet (" + size + ")", ours(wide, defaultLimit),
                theirs(handWrittenLong(parquet, count)), quickPairs, 1.5, true);
            const auto narrow = narrowLongFrame(data.parquetPath, count);
            checkSameRows(engine, duck, narrow, defaultLimit, handWrittenNarrowLong(parquet, count), "narrow long frame");
            comparison("LongFrame/" + steps + "/Narrow/Parquet/" + rows,
                "frame of " + steps + " steps, narrow, limit 50,000, Parquet (" + size + ")", ours(narrow, defaultLimit),
                theirs(handWrittenNarrowLong(parquet, count)), quickPairs, 1.5, true);
            // Its columns renamed and then read under their new names.
            const auto renaming = renamingLongFrame(data.parquetPath, count);
            checkSameRows(engine, duck, renaming, defaultLimit, handWrittenRenamingLong(parquet, count), "renaming long frame");
            comparison("LongFrame/" + steps + "/Renaming/Parquet/" + rows,
                "frame of " + steps + " steps renaming and reusing a column, limit 50,000, Parquet (" + size + ")",
                ours(renaming, defaultLimit), theirs(handWrittenRenamingLong(parquet, count)), quickPairs,
                count == 100 ? 1.3 : 1.5, true);
            if (count < 100)
                continue;
            // The same with a bound of its own in every filter: the run keeps
            // the tightest (the hand-written query is the same).
            const auto distinct = renamingLongFrame(data.parquetPath, count, true);
            checkSameRows(engine, duck, distinct, defaultLimit, handWrittenRenamingLong(parquet, count),
                "renaming long frame, distinct bounds");
            comparison("LongFrame/" + steps + "/Renaming/DistinctBounds/Parquet/" + rows,
                "frame of " + steps + " steps renaming and reusing a column, a bound per filter, limit 50,000, Parquet ("
                    + size + ")",
                ours(distinct, defaultLimit), theirs(handWrittenRenamingLong(parquet, count)), quickPairs, 1.5, true);
            // Every step kind, the first group of each region in order.
            const auto everyKind = everyKindLongFrame(data.parquetPath, count);
            checkSameOrder(engine, duck, everyKind, handWrittenEveryKind(parquet), "frame of every step kind");
            std::fprintf(stderr, "The frame of %d steps of every kind compiles to %zu SELECTs.\n", count, compiledSelects(everyKind));
            comparison("LongFrame/" + steps + "/EveryKind/Parquet/" + rows,
                "frame of " + steps + " steps of every kind, then a group-by, Parquet (" + size + ")",
                ours(everyKind, defaultLimit), theirs(handWrittenEveryKind(parquet)), quickPairs, 1.5, true);
        }
    }
    comparison("SortedFrame/Parquet/" + rows, "sorted frame's first 50,000 rows, Parquet (" + size + ")",
        ours(parquetSorted, defaultLimit), theirs(handWrittenSorted(parquet)), fastPairs, 1.15, false);
    // The first rows against the engine's own reader arguments: DuckDB's
    // plain read_csv fills a read buffer of 32 MB before its first row, which
    // took about twice as long, so the stricter side is the engine's buffer.
    comparison("FirstRows/CSV/" + rows, "first 1,000 rows, CSV, layout known (" + size + ")", ours(csvPlain, firstRowsLimit),
        theirs("SELECT * FROM " + bench.csvEngineReader + " LIMIT " + std::to_string(firstRowsLimit)), quickPairs, 1.15,
        true);

    // A first look: a new engine against a new database, each reading the
    // file for the first time (its layout included).
    const fs::path scratch = bench.scratch;
    const auto firstLookOurs = [scratch](const std::function<void(const vorn::PreviewEngine&)>& work) {
        return [scratch, work] {
            fs::remove_all(scratch / "first-look");
            Sample sample = timed([&] {
                const Engine fresh(scratch / "first-look");
                work(*fresh.engine);
            });
            fs::remove_all(scratch / "first-look");
            return sample;
        };
    };
    const auto firstLookTheirs = [](std::string sql) {
        return [sql] {
            return timed([&] {
                const BareDuckDB fresh;
                benchmark::DoNotOptimize(fresh.run(sql));
            });
        };
    };
    const std::string detecting = csvReaderDetecting(data.csvPath);
    comparison("FirstLook/FirstScreen/CSV/" + rows,
        "the application's first screen of a CSV not seen yet (" + size + ")", firstLookOurs([csvPlain](const vorn::PreviewEngine& fresh) {
            benchmark::DoNotOptimize(firstScreen(fresh, csvPlain));
        }),
        firstLookTheirs("SELECT * FROM " + detecting + " LIMIT " + std::to_string(firstRowsLimit)), quickPairs, 1.1, true);
    comparison("FirstLook/Pipeline/CSV/" + rows, "five-step pipeline, CSV not seen yet (" + size + ")",
        firstLookOurs([csvPipeline](const vorn::PreviewEngine& fresh) {
            benchmark::DoNotOptimize(previewRows(fresh, csvPipeline, defaultLimit));
        }),
        firstLookTheirs(handWrittenPipeline(detecting)), slowPairs, 1.15, false);

    // Every row, each side in a process of its own for its peak memory.
    const std::string csvPath = data.csvPath;
    registerComparison({"EveryRow/CSV/" + rows, "every row of the CSV, layout known (" + size + ")",
        [scratch, csvPath] {
            fs::remove_all(scratch / "every-row");
            fs::create_directories(scratch / "every-row");
            Sample sample = measureInOwnProcess({"preview-all", csvPath, (scratch / "every-row").string()});
            fs::remove_all(scratch / "every-row");
            return sample;
        },
        [csv] { return measureInOwnProcess({"select-all", "SELECT * FROM " + csv}); }, {}, 5, 1.15, 1.2});
}

// How long a cancelled request takes to end: from the cancel to the call's
// return, median of seven, for the first request of a new engine (which
// opens its database, then detects a CSV file's layout: neither can be
// interrupted) as a schema request and as a first look, and while a query
// executes (every row of the file, its layout known). `delay` after the
// request starts, the cancel comes.
void reportCancelLatency(const BenchData& data, const fs::path& scratch)
{
    using Request = std::function<void(const vorn::PreviewEngine&, const vorn::FlowDataFramePtr&)>;
    const auto latency = [&](const Request& request, bool layoutKnown, std::chrono::milliseconds delay) {
        std::vector<double> samples;
        int cancelled = 0;
        for (int i = 0; i < 7; ++i) {
            fs::remove_all(scratch / "cancel");
            const Engine fresh(scratch / "cancel");
            const auto frame = fileFrame(data.csvPath);
            if (layoutKnown)
                (void)fresh.engine->getSchema(*frame, vorn::ExternalCredentials());
            Clock::time_point cancelledAt;
            Clock::time_point ended;
            std::atomic<bool> done{false};
            std::thread worker([&] {
                try {
                    request(*fresh.engine, frame);
                } catch (const vorn::VornError& error) {
                    cancelled += error.errorCode() == "error.task.cancelled";
                }
                ended = Clock::now();
                done = true;
            });
            while (fresh.engine->totalActiveTasks() == 0 && !done)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_for(delay);
            cancelledAt = Clock::now();
            fresh.engine->cancelTasks(*frame);
            worker.join();
            samples.push_back(std::chrono::duration<double, std::milli>(ended - cancelledAt).count());
        }
        std::sort(samples.begin(), samples.end());
        return std::pair{samples[samples.size() / 2], cancelled};
    };
    const vorn::ExternalCredentials none;
    const auto [detecting, detectingCancelled] = latency(
        [&](const vorn::PreviewEngine& engine, const vorn::FlowDataFramePtr& frame) { (void)engine.getSchema(*frame, none); },
        false, std::chrono::milliseconds(20));
    const auto [binding, bindingCancelled] = latency(
        [&](const vorn::PreviewEngine& engine, const vorn::FlowDataFramePtr& frame) {
            (void)engine.getPreview(*frame, none, firstRowsLimit);
        },
        false, std::chrono::milliseconds(20));
    const auto [executing, executingCancelled] = latency(
        [&](const vorn::PreviewEngine& engine, const vorn::FlowDataFramePtr& frame) {
            (void)engine.getPreview(*frame, none, std::numeric_limits<int32_t>::max());
        },
        // Well inside the read: every row of a million takes about 90 ms.
        true, std::chrono::milliseconds(data.rowCount >= 10'000'000 ? 100 : 30));
    std::printf("\nCancel to return, median of 7 (%s):\n", data.sizeText().c_str());
    std::printf("  schema request, opening and detecting      %7.1f ms (%d of 7 cancelled)\n", detecting, detectingCancelled);
    std::printf("  first look, opening and detecting          %7.1f ms (%d of 7 cancelled)\n", binding, bindingCancelled);
    std::printf("  while a query executes                     %7.1f ms (%d of 7 cancelled)\n", executing, executingCancelled);
    std::fflush(stdout);
}

// Where each side spends its time before and while executing, median of
// five: our compiler (which binds each source to learn its columns), the
// preparation of the compiled query and its execution, against DuckDB
// running the hand-written text directly and as a prepared statement.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void timePhases(const cvorn::DuckConnection& connection, const vorn::FlowDataFramePtr& frame, const std::string& wrapped,
    const std::string& sql)
{
    std::vector<double> compile, prepare, execute, streamed, direct, handPrepare, handExecute;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        const cvorn::CompiledFrameQuery compiled = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame());
        compile.push_back(millisecondsSince(start));
        start = Clock::now();
        const cvorn::DuckPreparedStatement statement(connection, wrapped);
        for (size_t k = 0; k < compiled.parameters.size(); ++k)
            statement.bind(k + 1, cvorn::toDuckValue(compiled.parameters[k]));
        prepare.push_back(millisecondsSince(start));
        start = Clock::now();
        (void)statement.execute();
        execute.push_back(millisecondsSince(start));

        // The one-run way to the first rows of a frame whose rows may arrive
        // late, beside the engine's row budget: the query's streaming
        // result, stopped once the preview's rows have come.
        start = Clock::now();
        {
            const cvorn::DuckPreparedStatement unlimited(connection, compiled.sql);
            for (size_t k = 0; k < compiled.parameters.size(); ++k)
                unlimited.bind(k + 1, cvorn::toDuckValue(compiled.parameters[k]));
            cvorn::DuckResult result = cvorn::DuckPendingResult(unlimited, true).execute();
            uint64_t rows = 0;
            bool ended = false;
            while (rows < uint64_t(defaultLimit)) {
                const cvorn::DuckDataChunk chunk = result.fetchChunk();
                if (!chunk) {
                    ended = true;
                    break;
                }
                rows += duckdb_data_chunk_get_size(chunk.get());
            }
            if (!ended) {
                connection.interrupt();
                try {
                    while (result.fetchChunk()) {
                    }
                } catch (const cvorn::EngineError&) {
                    // The interrupt itself.
                }
            }
        }
        streamed.push_back(millisecondsSince(start));

        start = Clock::now();
        (void)connection.query(sql);
        direct.push_back(millisecondsSince(start));
        start = Clock::now();
        const cvorn::DuckPreparedStatement handStatement(connection, sql);
        handPrepare.push_back(millisecondsSince(start));
        start = Clock::now();
        (void)handStatement.execute();
        handExecute.push_back(millisecondsSince(start));
    }
    std::printf("Phases (median of 5): ours compile %.0f ms + prepare %.0f ms + execute %.0f ms (streamed to the "
                "limit instead: %.0f ms); bare DuckDB query %.0f ms (as a prepared statement: prepare %.0f ms + "
                "execute %.0f ms)\n\n",
        median(compile), median(prepare), median(execute), median(streamed), median(direct), median(handPrepare),
        median(handExecute));
}

// The result of an EXPLAIN ANALYZE as DuckDB prints it: the plan is the last
// column of its rows.
void printPlan(const cvorn::DuckResult& result)
{
    for (uint64_t row = 0; row < result.rowCount(); ++row)
        std::printf("%s\n", result.text(result.columnCount() - 1, row).value_or("").c_str());
}

// EXPLAIN ANALYZE of the query our compiler makes for `frame` (wrapped as a
// preview of a sorted frame wraps it, its parameters bound) and of the
// hand-written `sql`, each after one unprofiled run so that neither pays for
// a cold start.
void explainBoth(const vorn::FlowDataFramePtr& frame, const std::string& sql, const BareDuckDB& duck)
{
    const cvorn::DuckDatabase database;
    const cvorn::DuckConnection connection(database);
    const cvorn::CompiledFrameQuery compiled = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame());
    const std::string wrapped
        = "SELECT * FROM (" + compiled.sql + "\n) AS vorn_result LIMIT " + std::to_string(defaultLimit);
    timePhases(connection, frame, wrapped, sql);

    std::printf("=== Ours: compiled query ===\n%s\n\n", wrapped.c_str());
    const cvorn::DuckPreparedStatement statement(connection, "EXPLAIN ANALYZE " + wrapped);
    for (size_t i = 0; i < compiled.parameters.size(); ++i)
        statement.bind(i + 1, cvorn::toDuckValue(compiled.parameters[i]));
    printPlan(statement.execute());
    (void)duck.run(sql);
    std::printf("=== Bare DuckDB: hand-written query ===\n%s\n\n", sql.c_str());
    printPlan(duck.connection().query("EXPLAIN ANALYZE " + sql));
    std::printf("\n");
}

// EXPLAIN ANALYZE of the LIMIT the engine's race runs for `frame` (its
// parameters written in, as the engine runs it in one go, after one
// unprofiled run), of the race's probe (without its row budget, which a bare
// database lacks) and of the hand-written `sql`: the rows each reads.
void explainAsRun(const vorn::FlowDataFramePtr& frame, const std::string& sql, const BareDuckDB& duck)
{
    const cvorn::DuckDatabase database;
    const cvorn::DuckConnection connection(database);
    const cvorn::CompiledFrameQuery compiled = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame());
    const std::string wrapped = cvorn::inlineParameters(
        "SELECT * FROM (" + compiled.sql + "\n) AS vorn_result LIMIT " + std::to_string(defaultLimit), compiled.parameters)
                                    .value_or("");
    (void)connection.query(wrapped);
    std::printf("=== Ours: compiled query, as run ===\n%s\n\n", wrapped.c_str());
    printPlan(connection.query("EXPLAIN ANALYZE " + wrapped));
    const std::string probe = cvorn::inlineParameters("SELECT count(*) FROM (SELECT 1 AS vorn_row FROM (" + compiled.sql
            + "\n) AS vorn_rows LIMIT " + std::to_string(defaultLimit + 1) + ") AS vorn_probe", compiled.parameters)
                                  .value_or("");
    std::printf("=== Ours: the probe ===\n");
    printPlan(connection.query("EXPLAIN ANALYZE " + probe));
    (void)duck.run(sql);
    std::printf("=== Bare DuckDB: hand-written query ===\n%s\n\n", sql.c_str());
    printPlan(duck.connection().query("EXPLAIN ANALYZE " + sql));
    std::printf("\n");
}

// "1000000,10000000", "1M,10M" or "100k".
std::vector<int64_t> parseRowCounts(const std::string& text)
{
    std::vector<int64_t> counts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::optional<int64_t> count = parseRowCount(std::string_view(text).substr(start, end - start));
        if (!count)
            throw std::runtime_error("a row count must be a positive number (\"100k\", \"10M\"): " + text);
        counts.push_back(*count);
        start = end + 1;
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    bool explain = false;
    bool explainAnalyses = false;
    bool explainLong = false;
    std::vector<int64_t> rowCounts = {1'000'000, 10'000'000};
    std::string rowsArgument = "--rows=1000000,10000000";
    // --alone=<comparison> --side=ours|theirs [--runs=n]: one side of one
    // comparison in this process (the runs the report gives as "alone").
    std::string alone;
    bool aloneOurs = true;
    int aloneRuns = 15;
    // --busy-threads[=n]: n threads (half the cores by default) keep cores
    // busy beside every case. The runs alone share this process's load: a
    // load of their own beside it would double it.
    int busyThreads = 0;
    std::vector<char*> args;
    try {
        for (int i = 0; i < argc; ++i) {
            if (std::strcmp(argv[i], "--explain") == 0) {
                explain = true;
                continue;
            }
            if (std::strcmp(argv[i], "--explain-long") == 0) {
                explainLong = true;
                continue;
            }
            if (std::strcmp(argv[i], "--explain-profile") == 0) {
                explainAnalyses = true;
                continue;
            }
            if (std::strncmp(argv[i], "--rows=", 7) == 0) {
                rowCounts = parseRowCounts(argv[i] + 7);
                rowsArgument = argv[i];
                continue;
            }
            if (std::strncmp(argv[i], "--alone=", 8) == 0) {
                alone = argv[i] + 8;
                continue;
            }
            if (std::strncmp(argv[i], "--side=", 7) == 0) {
                aloneOurs = std::strcmp(argv[i] + 7, "theirs") != 0;
                continue;
            }
            if (std::strcmp(argv[i], "--busy-threads") == 0) {
                busyThreads = BusyThreads::half();
                continue;
            }
            if (std::strncmp(argv[i], "--busy-threads=", 15) == 0) {
                busyThreads = std::max(0, std::atoi(argv[i] + 15));
                continue;
            }
            if (std::strncmp(argv[i], "--runs=", 7) == 0) {
                aloneRuns = std::max(1, std::atoi(argv[i] + 7));
                continue;
            }
            args.push_back(argv[i]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-bench: %s\n", error.what());
        return 2;
    }
    int argumentCount = int(args.size());
    benchmark::Initialize(&argumentCount, args.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, args.data()))
        return 1;

    checkingSides = alone.empty();
    const BusyThreads load(busyThreads);
    if (alone.empty() && load.count() > 0)
        std::fprintf(stderr, "An artificial load of %d busy threads runs beside every case.\n", load.count());
    try {
        const fs::path root = VORN_BENCH_DATA_DIR;
        std::vector<std::unique_ptr<DataSetBench>> benches;
        for (const int64_t rows : rowCounts) {
            auto bench = std::make_unique<DataSetBench>();
            bench->data = BenchData::prepare(root.string(), rows);
            bench->scratch = fs::path(bench->data.folder) / "scratch";
            fs::create_directories(bench->scratch);
            bench->engine = std::make_unique<Engine>(bench->scratch / "engine-cache");
            bench->duck = std::make_unique<BareDuckDB>();
            bench->csvReader = csvReaderWithTypes(*bench->duck, bench->data.csvPath);
            bench->csvEngineReader = csvReaderWithLayout(bench->data.csvPath);
            std::fprintf(stderr, "Data set: %s\n", bench->data.sizeText().c_str());
            if (explainAnalyses) {
                explainProfileCases(bench->data, *bench->engine->engine, vorn::ExternalCredentials(), *bench->duck);
                continue;
            }
            if (explainLong) {
                const std::string parquet = parquetReader(bench->data.parquetPath);
                for (const int count : {50, 1000}) {
                    explainAsRun(narrowLongFrame(bench->data.parquetPath, count), handWrittenNarrowLong(parquet, count),
                        *bench->duck);
                    explainAsRun(longFrame(bench->data.parquetPath, count), handWrittenLong(parquet, count), *bench->duck);
                    explainAsRun(everyKindLongFrame(bench->data.parquetPath, count), handWrittenEveryKind(parquet), *bench->duck);
                }
                continue;
            }
            if (explain) {
                explainBoth(pipelineFrame(bench->data.parquetPath),
                    handWrittenPipeline(parquetReader(bench->data.parquetPath)), *bench->duck);
                explainBoth(pipelineFrame(bench->data.csvPath), handWrittenPipeline(bench->csvReader), *bench->duck);
                const std::string parquet = parquetReader(bench->data.parquetPath);
                explainBoth(broadFrame(bench->data.parquetPath), handWrittenBroad(parquet), *bench->duck);
                explainBoth(selectiveFrame(bench->data.parquetPath), handWrittenSelective(parquet), *bench->duck);
                explainBoth(longFrame(bench->data.parquetPath, 10), handWrittenLong(parquet, 10), *bench->duck);
                const std::string regions = writeRegions(bench->data);
                explainBoth(joinedFrame(bench->data.parquetPath, regions),
                    handWrittenOrderedJoin(bench->data.parquetPath, regions), *bench->duck);
                // Longer frames: their phases only (their plans run to pages).
                for (const int count : {100, 1000}) {
                    const cvorn::DuckDatabase database;
                    const cvorn::DuckConnection connection(database);
                    const auto phases = [&](const char* what, const vorn::FlowDataFramePtr& frame, const std::string& theirs) {
                        const std::string sql = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame()).sql;
                        std::printf("Frame of %d steps%s: ", count, what);
                        timePhases(connection, frame,
                            "SELECT * FROM (" + sql + "\n) AS vorn_result LIMIT " + std::to_string(defaultLimit), theirs);
                    };
                    phases("", longFrame(bench->data.parquetPath, count), handWrittenLong(parquet, count));
                    phases(" of every kind", everyKindLongFrame(bench->data.parquetPath, count), handWrittenEveryKind(parquet));
                }
                continue;
            }
            registerPreviewComparisons(*bench);
            benches.push_back(std::move(bench));
        }
        if (explain || explainAnalyses || explainLong)
            return 0;
        if (!alone.empty()) {
            registerAnalysisBenchmarks(benches.back()->data, *benches.back()->engine->engine, *benches.back()->duck, false);
            return runAlone(alone, aloneOurs, aloneRuns);
        }
        setAloneRunner([rowsArgument](const std::string& name, bool ours) {
            // Only the case's own data set ("…/10M", "…/100k"), or all of them.
            std::string rows = rowsArgument;
            const size_t slash = name.rfind('/');
            if (slash != std::string::npos && parseRowCount(std::string_view(name).substr(slash + 1)))
                rows = "--rows=" + name.substr(slash + 1);
            const std::string text = outputOf(fs::read_symlink("/proc/self/exe").string(),
                {rows, "--alone=" + name, std::string("--side=") + (ours ? "ours" : "theirs"), "--runs=15"});
            std::vector<double> times;
            const size_t start = text.find("ms=");
            if (start == std::string::npos)
                throw std::runtime_error("no times from the run alone of " + name + ": " + text);
            for (size_t at = start + 3; at < text.size() && text[at] != ' ' && text[at] != '\n';) {
                size_t used = 0;
                times.push_back(std::stod(text.substr(at), &used));
                at += used;
                if (at < text.size() && text[at] == ',')
                    ++at;
            }
            return times;
        });

        // The file formats on the largest data set of at most ten million rows:
        // their inputs are whole copies of it (an Arrow file, a checkpoint),
        // which at 100 million rows would take tens of gigabytes of disk.
        const BenchData& largest = benches.back()->data;
        const BenchData* formatsData = nullptr;
        for (const auto& bench : benches)
            if (bench->data.rowCount <= 10'000'000 && (!formatsData || bench->data.rowCount > formatsData->rowCount))
                formatsData = &bench->data;
        const std::string formatsFolder
            = formatsData ? (fs::path(formatsData->folder) / "formats").string() : std::string();
        if (formatsData)
            registerFormatBenchmarks(*formatsData, formatsFolder);
        else
            std::fprintf(stderr, "The formats run on a data set of at most 10 million rows: none given, none run.\n");
        // The analyses on the largest data set.
        registerAnalysisBenchmarks(largest, *benches.back()->engine->engine, *benches.back()->duck);

        const std::string loadBefore = loadAverage();
        benchmark::RunSpecifiedBenchmarks();
        printComparisons("machine " + loadBefore + " before, " + loadAverage() + " after"
            + (load.count() > 0 ? ", beside " + std::to_string(load.count()) + " busy threads of the bench's own" : ""));
        for (const auto& bench : benches)
            reportCancelLatency(bench->data, bench->scratch);
        if (formatsData)
            reportCheckpointMemory(*formatsData, formatsFolder);
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-bench: %s\n", error.what());
        return 1;
    }
}
