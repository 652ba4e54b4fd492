// A CSV file with a few lines that break its dialect is read in the columns
// its header and other lines share, never as one text column; the lines left
// out are counted and located, never dropped without a word.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"

#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace cvorn {
// Found by ADL: a readable difference.
void PrintTo(const CUnreadLines& unread, std::ostream* out)
{
    *out << std::filesystem::path(unread.path).filename() << ": " << unread.count << " at";
    for (const int64_t line : unread.firstLines)
        *out << ' ' << line;
}
} // namespace cvorn

using namespace cvorn;
using cvorn::testing::Table;
namespace fs = std::filesystem;

namespace {

// "id,name,value" and 3,000 lines "<i>,name<i>,<i>", each line `change`
// may rewrite (by its 1-based data line number; the file's line is one more).
std::string threeThousandLines(const std::function<std::string(int, std::string)>& change = {})
{
    std::string text = "id,name,value\n";
    for (int i = 1; i <= 3000; ++i) {
        std::string line = std::to_string(i) + ",name" + std::to_string(i) + "," + std::to_string(i);
        text += (change ? change(i, std::move(line)) : line) + "\n";
    }
    return text;
}

struct CsvFixture {
    const char* name;
    std::string text;
    std::vector<std::string> columns;
    int64_t rows;
    int64_t unreadCount; // 0: the file reads whole
    std::vector<int64_t> firstUnreadLines;
    std::optional<cvorn::testing::Row> firstRow = std::nullopt; // of a file without "1,name1,1"
};

// Six records whose quoted second fields hold quotes of their own and a line
// break before their last word (DuckDB's own test file of this shape): 11
// line breaks, and no header.
std::string quotesBeforeLineBreaks(const std::string& after = {})
{
    std::string text;
    for (int i = 1; i <= 6; ++i)
        text += (i > 1 ? "\n" : "") + std::to_string(i) + ";\"pedro \"pdet\" \n" + (i == 3 ? "ho;landa" : "holanda") + "\"";
    return text + after;
}

std::vector<CsvFixture> fixtures()
{
    const std::vector<std::string> idNameValue{"id", "name", "value"};
    return {
        {"AFewLinesWithAFieldTooMany",
            threeThousandLines([](int i, std::string line) {
                return i % 1000 == 500 ? std::to_string(i) + ",bad,line," + std::to_string(i) + ",extra" : line;
            }),
            idNameValue, 2997, 3, {501, 1501, 2501}},
        {"RaggedShortLines",
            threeThousandLines([](int i, std::string line) { return i % 1000 == 7 ? std::to_string(i) + ",short" : line; }),
            idNameValue, 2997, 3, {8, 1008, 2008}},
        // Every third name is quoted; two quotes never close. Each takes the
        // lines up to the next quote with it as one record: the lines it
        // took are counted too, and the second is listed at its own line,
        // not at the records before it.
        {"StrayQuotes",
            threeThousandLines([](int i, std::string line) {
                if (i == 1200 || i == 2000)
                    return std::to_string(i) + ",\"stray quote," + std::to_string(i);
                return i % 3 == 0 ? std::to_string(i) + ",\"Smith, J" + std::to_string(i) + "\"," + std::to_string(i) : line;
            }),
            idNameValue, 2994, 6, {1201, 2001}},
        // No field is quoted, but a line opens a quote that never closes:
        // read unquoted, that line is a row and nothing after it is lost.
        {"AStrayQuoteAmongUnquotedFields",
            threeThousandLines([](int i, std::string line) {
                if (i == 700)
                    return std::to_string(i) + ",bad,line," + std::to_string(i) + ",extra";
                if (i == 1400)
                    return std::to_string(i);
                return i == 2100 ? std::to_string(i) + ",\"name" + std::to_string(i) + "," + std::to_string(i) : line;
            }),
            idNameValue, 2998, 2, {701, 1401}},
        {"AFewBadLinesEndingInCarriageReturns",
            [] {
                std::string text = threeThousandLines([](int i, std::string line) {
                    return i % 1000 == 500 ? std::to_string(i) + ",bad,line," + std::to_string(i) + ",extra" : line;
                });
                for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
                    text.replace(at, 1, "\r\n");
                return text;
            }(),
            idNameValue, 2997, 3, {501, 1501, 2501}},
        {"Clean", threeThousandLines(), idNameValue, 3000, 0, {}},
        // A header with a trailing comma has a field more than the rows: it
        // stays the header, and the rows are read under it.
        {"AHeaderWithATrailingComma", "id,name,lat,lon,\n1,name,0,0", {"id", "name", "lat", "lon", "column4"}, 1, 0, {},
            cvorn::testing::Row{"1", "name", "0", "0", "NULL"}},
        {"AHeaderWithATrailingCommaOverManyRows",
            [] {
                std::string text = "id,name,value,\n";
                for (int i = 1; i <= 3000; ++i)
                    text += std::to_string(i) + ",name" + std::to_string(i) + "," + std::to_string(i) + "\n";
                return text;
            }(),
            {"id", "name", "value", "column3"}, 3000, 0, {}, cvorn::testing::Row{"1", "name1", "1", "NULL"}},
        // Every line is read: a value's line break and quotes stay in it.
        {"QuotesBeforeLineBreaks", quotesBeforeLineBreaks(), {"column0", "column1"}, 6, 0, {},
            cvorn::testing::Row{"1", "pedro \"pdet\" \nholanda"}},
        // With a line of fields too many, which a reading that lets quotes
        // stand inside quoted values would cut without a word, the file is
        // read as its lines show, and every line that reading leaves out
        // is counted, by its line.
        {"QuotesBeforeLineBreaksAndALineTooLong", quotesBeforeLineBreaks("\n7;\"x\";too;many\n8;\"y\""),
            {"1", "\"pedro \"pdet\""}, 7, 6, {2, 4, 8, 10, 12, 13}, cvorn::testing::Row{"2", "\"pedro \"pdet\" "}},
        // DuckDB's own reading of these stands.
        {"Empty", "", {"column0"}, 0, 0, {}},
        {"HeaderOnly", "id,name,value\n", idNameValue, 0, 0, {}},
        // Most lines hold no comma: the file is one column whose name has one.
        {"OneColumnUnderACommaHeader",
            [] {
                std::string text = "Name, Surname\n";
                for (int i = 1; i <= 3000; ++i)
                    text += "person number " + std::to_string(i) + "\n";
                return text;
            }(),
            {"Name, Surname"}, 3000, 0, {}},
    };
}

class CsvUnreadLines : public cvorn::testing::DataFolderTest, public ::testing::WithParamInterface<CsvFixture> {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Prefetch"));
        fs::create_directories(path("Checkpoints"));
    }
    [[nodiscard]] CPreviewEngine freshEngine() const { return CPreviewEngine(path("Prefetch"), path("Checkpoints")); }
    CExternalCredentials credentials;
};

TEST_P(CsvUnreadLines, TheFrameReadsTheSharedColumnsAndNamesTheLinesItLeavesOut)
{
    const CsvFixture& fixture = GetParam();
    const std::string file = writeText(std::string(fixture.name) + ".csv", fixture.text);
    const auto frame = cvorn::testing::localFrame(file);

    // A first look (the rows before anything else), and a look after the
    // schema, read the same columns.
    const CPreviewEngine firstLook = freshEngine();
    const Table rows = cvorn::testing::previewTable(firstLook, *frame, nullptr, 5000);
    EXPECT_EQ(rows.columns, fixture.columns);
    EXPECT_EQ(int64_t(rows.rows.size()), fixture.rows);
    if (fixture.firstRow) {
        ASSERT_FALSE(rows.rows.empty());
        EXPECT_EQ(rows.rows.front(), *fixture.firstRow);
    } else if (fixture.columns.size() == 3 && fixture.rows > 0) {
        EXPECT_EQ(rows.rows.front(), (cvorn::testing::Row{"1", "name1", "1"}));
    }

    const CPreviewEngine engine = freshEngine();
    EXPECT_EQ(cvorn::testing::schemaTypes(engine, *frame).size(), fixture.columns.size());
    const auto shape = engine.getFrameShape(*frame, credentials);
    ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
    EXPECT_EQ(shape.getValue().nRows, fixture.rows);

    for (const CPreviewEngine* each : {&firstLook, &engine}) {
        const auto unread = each->getUnreadLines(*frame, credentials);
        ASSERT_TRUE(unread.isSuccess()) << GetOutcomeError(unread).message;
        if (fixture.unreadCount == 0) {
            EXPECT_TRUE(unread.getValue().empty());
            continue;
        }
        EXPECT_EQ(unread.getValue(), (std::vector<CUnreadLines>{{file, fixture.unreadCount, fixture.firstUnreadLines}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CsvUnreadLines, ::testing::ValuesIn(fixtures()),
    [](const auto& row) { return std::string(row.param.name); });

class CsvUnreadLinesOfFrames : public CsvUnreadLines {};

TEST_F(CsvUnreadLinesOfFrames, EveryFileAFrameReadsIsListedOnceAndACheckpointHidesNone)
{
    const std::vector<CsvFixture> all = fixtures();
    const std::string ragged = writeText("ragged.csv", all[1].text);
    const std::string quotes = writeText("quotes.csv", all[2].text);
    const auto first = cvorn::testing::localFrame(ragged, {}, "A0000000-0000-4000-8000-000000000001");
    const auto second = cvorn::testing::localFrame(quotes, {}, "A0000000-0000-4000-8000-000000000002");
    const auto again = cvorn::testing::localFrame(ragged, {}, "A0000000-0000-4000-8000-000000000003");
    const CUnionedFrameFlowSource inner("INNER", first, second, {{"id", "id", "id"}, {"name", "name", "name"}});
    const auto both = cvorn::testing::frameOver(CAnyFlowSource(inner), {}, "A0000000-0000-4000-8000-000000000004");
    const CUnionedFrameFlowSource outer("OUTER", both, again, {{"id", "id", "id"}});
    const CFlowDataFrame all3("A0000000-0000-4000-8000-000000000005", "all", CAnyFlowSource(outer),
        {CAnyTransform(CSortTransform({{"id", CSortOrder::ascending}}))});

    const CPreviewEngine engine = freshEngine();
    const std::vector<CUnreadLines> expected{{ragged, 3, {8, 1008, 2008}}, {quotes, 6, {1201, 2001}}};
    const auto unread = engine.getUnreadLines(all3, credentials);
    ASSERT_TRUE(unread.isSuccess()) << GetOutcomeError(unread).message;
    EXPECT_EQ(unread.getValue(), expected);

    // The frame reads every good line of both files.
    const auto shape = engine.getFrameShape(all3, credentials);
    ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
    EXPECT_EQ(shape.getValue().nRows, 2997 + 2994 + 2997);

    // Read from its checkpoint, the frame still reads those files that way.
    engine.autoCreateCheckpoints(all3, credentials);
    ASSERT_FALSE(fs::is_empty(path("Checkpoints")));
    const auto afterCheckpoint = engine.getUnreadLines(all3, credentials);
    ASSERT_TRUE(afterCheckpoint.isSuccess());
    EXPECT_EQ(afterCheckpoint.getValue(), expected);

    // A file that is gone fails the question as it fails the frame.
    fs::remove(quotes);
    const auto gone = engine.getUnreadLines(all3, credentials);
    ASSERT_FALSE(gone.isSuccess());
    EXPECT_EQ(GetOutcomeError(gone).code, "error.file.not_found");
}

} // namespace
