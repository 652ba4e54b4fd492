// A CSV file's layout is detected once and written into the query. Whatever
// the file, the frame must read exactly what DuckDB's own detection reads:
// the same columns, types and values.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <functional>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

class CsvLayoutReading : public DataFolderTest {};

struct Reading {
    Table table;
    std::vector<duckdb_type> types;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading readingOf(const DuckResult& result)
{
    Reading reading{tableOf(result), {}};
    for (uint64_t c = 0; c < result.columnCount(); ++c)
        reading.types.push_back(result.columnType(c));
    return reading;
}

void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.table << "\n  types:";
    for (const duckdb_type type : reading.types)
        *out << ' ' << int(type);
}

// A frame over `file` (its compiled SQL and its rows) beside DuckDB's own
// detecting read of the same file.
struct BothReadings {
    std::string sql;
    Reading frame;
    Reading duckDB;
};

BothReadings readBothWays(const std::string& file)
{
    const RestrictedDatabase database({file});
    const DuckConnection connection = database.connect();
    const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*localFrame(file));
    const DuckDatabase plain;
    const DuckConnection duck(plain);
    return {query.sql, readingOf(runFrameQuery(connection, query)),
        readingOf(duck.query("SELECT * FROM read_csv(" + quoteLiteral(file) + ")"))};
}

TEST_F(CsvLayoutReading, FramesReadEachFileAsDuckDBDetectsIt)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"semicolons-and-dates", "a;b;c\n1;2024-01-03;x\n2;2024-02-05;\"y;z\"\n"},
        {"windows-line-ends", "id,t\r\n1,x\r\n2,y\r\n"},
        {"tabs", "a\tb\n1\t\"x y\"\n"},
        {"day-first-dates", "d,n\n31/12/2024,1.5\n01/02/2023,2\n"},
        {"timestamps", "ts,v\n2024-01-03 10:00:00,1\n2024-02-05 11:30:00,2\n"},
        {"doubled-quotes", "a,b\n\"he said \"\"hi\"\"\",1\n\"x,y\",2\n"},
        {"backslash-escapes", "a,b\n\"he said \\\"hi\\\"\",1\n"},
        {"no-header", "1,2\n3,4\n"},
        {"header-only", "a,b\n"},
        {"repeated-names", "a,a,A\n1,2,3\n"},
        {"lines-before-the-header", "exported by a tool\n\na,b\n1,2\n"},
        {"byte-order-mark", "\xEF\xBB\xBF" "a,b\n1,2\n"},
        {"booleans-and-nulls", "flag,n\ntrue,\nfalse,3\n"},
        {"quoted-names", "\"it's\",\"x\"\"y\"\n1,2\n"},
        {"one-column", "only\n1\n2\n"},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const BothReadings read = readBothWays(writeText(name + ".csv", content));
        EXPECT_NE(read.sql.find("auto_detect = false"), std::string::npos) << read.sql;
        EXPECT_EQ(read.frame, read.duckDB);
    }
}

// ISO dates and timestamps are left to DuckDB's ISO parsing (a format given
// sends every value through strptime); other formats are still named. The
// values are DuckDB's own either way.
TEST_F(CsvLayoutReading, IsoDatesAndTimestampsNameNoFormat)
{
    struct Case {
        const char* name;
        const char* content;
        bool namesAFormat;
    };
    const std::vector<Case> cases = {
        {"iso-dates", "d,n\n2024-01-03,1\n2023-12-31,2\n", false},
        {"iso-dates-unpadded", "d,n\n2024-1-3,1\n2023-12-31,2\n", false},
        {"iso-dates-and-nulls", "d,n\n2024-01-03,1\n,2\n1999-02-28,3\n", false},
        {"iso-timestamps", "ts,v\n2024-01-03 10:00:00,1\n2024-02-05 11:30:07,2\n", false},
        {"iso-timestamps-with-t", "ts,v\n2024-01-03T10:00:00,1\n2024-02-05T11:30:07,2\n", false},
        {"day-first-dates", "d,n\n31/12/2024,1\n01/02/2023,2\n", true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const BothReadings read = readBothWays(writeText(std::string(item.name) + ".csv", item.content));
        const bool named = read.sql.find("dateformat") != std::string::npos || read.sql.find("timestampformat") != std::string::npos;
        EXPECT_EQ(named, item.namesAFormat) << read.sql;
        EXPECT_EQ(read.frame, read.duckDB);
    }
}

// The layout is detected in the buffer the file is read in (2 MiB), not
// DuckDB's 32 MB: rows that decide a column's type or a date's format past
// the first buffer must still decide them, as they do for DuckDB's own
// detection, or the frame would read another layout, or fail at that row.
TEST_F(CsvLayoutReading, RowsPastTheFirstBufferStillDecideTheLayout)
{
    const std::string padding(1000, 'p');
    const auto rows = [&](const std::function<std::string(int)>& row) {
        std::string content = "n,v,pad\n";
        for (int i = 0; i < 4000; ++i)
            content += std::to_string(i) + "," + row(i) + "," + padding + "\n";
        return content;
    };
    // Row 3,000 starts about 3 MB into the file.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text-among-numbers", rows([](int i) { return i == 3000 ? std::string("later text") : std::to_string(i); })},
        {"day-first-date", rows([](int i) { return i == 3000 ? std::string("31/12/2024") : std::string("01/02/2024"); })},
        {"fraction-among-integers", rows([](int i) { return i == 3000 ? std::string("2.5") : std::to_string(i); })},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const BothReadings read = readBothWays(writeText(name + ".csv", content));
        ASSERT_NE(read.sql.find("auto_detect = false"), std::string::npos) << read.sql;
        ASSERT_EQ(read.duckDB.types.size(), size_t(3));
        EXPECT_EQ(read.duckDB.types[1], name == "day-first-date" ? DUCKDB_TYPE_DATE
                : name == "text-among-numbers"                   ? DUCKDB_TYPE_VARCHAR
                                                                 : DUCKDB_TYPE_DOUBLE);
        EXPECT_EQ(read.frame, read.duckDB);
    }
}

TEST_F(CsvLayoutReading, TheSourcesOptionsStillDecideTheLayout)
{
    CCSVSourceOption option;
    option.delimiter = ";";
    option.header = false;
    option.skipRows = 1;
    option.nullString = "NA";
    const std::string file = writeText("options.csv", "title line\n1;NA\n2;x\n");
    const auto frame = frameOver(CAnyFlowSource(CLocalFlowSource("S", file, option)));
    EXPECT_EQ(runFrame(*frame), (Table{{"column0", "column1"}, {{"1", "NULL"}, {"2", "x"}}}));
}

// The file is read in buffers no larger than the longest line allowed: a line
// that long still reads, across two buffers, and a source that allows longer
// lines gets buffers to match.
TEST_F(CsvLayoutReading, LinesAsLongAsAllowedReadAcrossTheReadersBuffers)
{
    constexpr int shortRows = 30000;
    const auto fileWithLine = [&](const std::string& name, size_t length) {
        std::string content = "n,text\n";
        for (int i = 0; i < shortRows; ++i)
            content += std::to_string(i) + ",short\n";
        content += "-1," + std::string(length, 'x') + "\n-2,after\n";
        return writeText(name, content);
    };
    const auto expectLongLineRead = [](const CFlowDataFrame& frame, size_t length) {
        const Table table = runFrame(frame);
        ASSERT_EQ(table.rows.size(), size_t(shortRows + 2));
        EXPECT_EQ(table.rows[shortRows], (Row{"-1", std::string(length, 'x')}));
        EXPECT_EQ(table.rows.back(), (Row{"-2", "after"}));
    };

    // A filter keeping every row reads in DuckDB's own buffer.
    const CAnyTransform everyRow(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(int64_t(-2))}}}));
    const size_t almostTwoMegabytes = (size_t(2) << 20) - 100;
    const std::string longLine = fileWithLine("long-line.csv", almostTwoMegabytes);
    expectLongLineRead(*localFrame(longLine), almostTwoMegabytes);
    expectLongLineRead(*localFrame(longLine, {everyRow}), almostTwoMegabytes);

    CCSVSourceOption option;
    option.delimiter = ",";
    option.header = true;
    option.maxLineSize = int64_t(4) << 20;
    const size_t threeMegabytes = size_t(3) << 20;
    const std::string file = fileWithLine("longer-line.csv", threeMegabytes);
    expectLongLineRead(*frameOver(CAnyFlowSource(CLocalFlowSource("S", file, option))), threeMegabytes);
    expectLongLineRead(*frameOver(CAnyFlowSource(CLocalFlowSource("S", file, option)), {everyRow}), threeMegabytes);
}

// A frame whose first rows are the file's first lines reads in the small
// buffer, which brings them soonest; one that reads far into the file
// before its first rows come (a filter, a sort) in DuckDB's own, which
// scans faster. The rows are the same either way.
TEST_F(CsvLayoutReading, AFrameReadingFarIntoTheFileReadsInDuckDBsOwnBuffer)
{
    std::string content = "n,label\n";
    for (int i = 0; i < 5000; ++i)
        content += std::to_string(i) + ",row " + std::to_string(i % 7) + "\n";
    const std::string file = writeText("rows.csv", content);
    const CAnyTransform filtered(CFilterTransform({CFilterRule{"n", 4, {CAnyDBValue(int64_t(4990))}}}));
    const CAnyTransform sorted(CSortTransform({{"n", CSortOrder::descending}}));
    struct Case {
        const char* name;
        std::vector<CAnyTransform> steps;
        bool smallBuffer;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"the file alone", {}, true, ""},
        {"a filter", {filtered}, false, " WHERE n > 4990"},
        {"a sort", {sorted}, false, " ORDER BY n DESC"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const auto frame = localFrame(file, item.steps);
        const RestrictedDatabase database({file});
        const DuckConnection connection = database.connect();
        const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*frame);
        EXPECT_EQ(query.sql.find("buffer_size = 2097152") != std::string::npos, item.smallBuffer) << query.sql;
        const DuckDatabase plain;
        EXPECT_EQ(tableOf(runFrameQuery(connection, query)),
            tableOf(DuckConnection(plain).query("SELECT * FROM read_csv(" + quoteLiteral(file) + ")" + item.where)));
    }
}

TEST_F(CsvLayoutReading, ACachedLayoutServesTheVersionOfTheFileItWasDetectedIn)
{
    const std::string file = writeText("cached.csv", "a,b\n1,2\n");
    const auto frame = localFrame(file);
    const CLocalFlowSource& source = *frame->source().as<CLocalFlowSource>();
    const RestrictedDatabase database({file});
    const DuckConnection connection = database.connect();
    CsvLayoutCache cache;
    const auto columnsOf = [&] { return FrameQueryCompiler(connection, &cache).compile(*frame).columns; };
    using Names = std::vector<std::string>;

    EXPECT_EQ(columnsOf(), (Names{"a", "b"}));
    const auto detected = cache.find(file, *source.contentFingerprint());
    ASSERT_TRUE(detected.has_value());
    EXPECT_EQ(detected->columns, (std::vector<std::pair<std::string, std::string>>{{"a", "BIGINT"}, {"b", "BIGINT"}}));

    // A stored layout is used as it stands (here one naming other columns)…
    CsvLayout renamed = *detected;
    renamed.columns = {{"x", "BIGINT"}, {"y", "VARCHAR"}};
    cache.store(file, *source.contentFingerprint(), renamed);
    EXPECT_EQ(columnsOf(), (Names{"x", "y"}));
    // …until the file is forgotten, or changes.
    cache.forget(file);
    EXPECT_EQ(columnsOf(), (Names{"a", "b"}));
    cache.store(file, *source.contentFingerprint(), renamed);
    std::ofstream(file, std::ios::app) << "3,4\n";
    EXPECT_EQ(columnsOf(), (Names{"a", "b"}));
}

} // namespace
