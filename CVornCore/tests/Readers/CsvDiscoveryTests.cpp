// CSV discovery repairs the files users actually have: each generated bad
// file is discovered step by step, and the options found read it.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Readers/CCSVDiscoveryEngine.h"

#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace cvorn;
namespace fs = std::filesystem;

namespace {

struct DiscoveryRun {
    std::vector<CCSVDiscoveryStep> steps;
    // Needs at least one step; discover() always pushes one before it returns. The reference
    // points into this run, so it must not outlive it.
    const CCSVDiscoveryStep& last() const { return steps.back(); }
    // Repeated codes collapse in the set, so this tells which phases were reached, not how often
    // or in what order.
    std::set<int32_t> phases() const
    {
        std::set<int32_t> out;
        for (const auto& step : steps)
            out.insert(step.phaseCode);
        return out;
    }
};

DiscoveryRun discover(const CCSVDiscoveryEngine& engine, const std::string& path)
{
    DiscoveryRun run;
    const std::string handle = engine.beginCSVDiscovery(path);
    // The cap turns a discovery that never finishes into a failed check on done instead of a
    // hanging test.
    for (int guard = 0; guard < 100; ++guard) {
        run.steps.push_back(engine.stepCSVDiscovery(handle));
        if (run.steps.back().done)
            break;
    }
    engine.endCSVDiscovery(handle);
    return run;
}

struct BadFile {
    const char* name;
    // A std::string because bytes may include zeros. The UTF-16 case passes its length, 26: 2 mark
    // bytes plus three lines of 4 characters at 2 bytes each. Without it the text would stop at
    // the first zero byte.
    std::string bytes;
    int32_t outcome; // 1 success, 2 lenient
    const char* delimiter;
    const char* encoding;
    int32_t skipRows;
    // The first data row after the header, as UTF-8. Its size doubles as the expected number of
    // columns.
    std::vector<std::string> firstRow;
    // Phases that must occur; further ones do not fail the test.
    std::set<int32_t> phases;
};

class CsvDiscovery : public cvorn::testing::DataFolderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(CsvDiscovery, RepairsTheFileAndTheOptionsReadIt)
{
    const BadFile& bad = GetParam();
    const std::string file = writeText(std::string(bad.name) + ".csv", bad.bytes);
    const CCSVDiscoveryEngine engine;
    const DiscoveryRun run = discover(engine, file);
    const CCSVDiscoveryStep& result = run.last();
    // The fatal checks come first, since the options mean little if the run did not end with the
    // expected outcome.
    ASSERT_EQ(result.done, 1);
    ASSERT_EQ(result.outcomeKind, bad.outcome) << result.errorCode << ": " << result.message;
    EXPECT_EQ(result.option.delimiter, bad.delimiter);
    EXPECT_EQ(result.option.encoding, bad.encoding);
    EXPECT_EQ(result.option.skipRows, bad.skipRows);
    EXPECT_EQ(result.columnNames.size(), bad.firstRow.size());
    for (const int32_t phase : bad.phases)
        EXPECT_TRUE(run.phases().contains(phase)) << "phase " << phase;
    if (bad.outcome == 2) {
        EXPECT_TRUE(result.option.ignoreErrors);
        EXPECT_TRUE(result.option.nullPadding);
        EXPECT_GE(result.approxDroppedRows, 0);
    }

    // The options found read the file through the preview engine.
    CCSVSourceOption option = result.option;
    // These two flags are set here on a copy of the found option; only outcome 2 makes the reading
    // lenient.
    option.discovered = true;
    option.lenient = result.outcomeKind == 2;
    fs::create_directories(path("Checkpoints"));
    const CPreviewEngine preview("", path("Checkpoints"));
    const CFlowDataFrame frame(cvorn::testing::frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", file, option)));
    const cvorn::testing::Table rows = cvorn::testing::previewTable(preview, frame);
    // Fatal, because front() on an empty table is undefined.
    ASSERT_FALSE(rows.rows.empty());
    EXPECT_EQ(rows.rows.front(), bad.firstRow);
}

// The count is of copies, not lines: 300000 copies of a two-line row give 600000 data lines.
std::string manyRows(const std::string& header, const std::string& row, int count)
{
    std::string out = header;
    for (int i = 0; i < count; ++i)
        out += row;
    return out;
}

// In Semicolons the decimal commas must stay inside their field, so "1,5" comes back whole. The
// bytes in Latin1 mean the same letters in windows-1252, yet latin-1 is expected; byte 80, the
// euro sign, sets Windows1252 apart. JunkHeaderLines skips 2 lines, which makes "a,b,c" the
// header. RaggedRows puts a short row and an unclosed quote after 40 good rows and expects the
// lenient outcome. The names become part of the test names, so they must be unique and without
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(BadFiles, CsvDiscovery,
    ::testing::Values(
        BadFile{"Semicolons", "name;amount;city\nAnna;1,5;Bern\nBo;2,25;Chur\n", 1, ";", "utf-8", 0, {"Anna", "1,5", "Bern"}, {0, 1, 6}},
        BadFile{"Latin1", "name;city\nJos\xE9;Z\xFCrich\nAnn;Gen\xE8ve\n", 1, ";", "latin-1", 0, {"José", "Zürich"}, {0, 1, 6}},
        BadFile{"Windows1252", "name,price\nCaf\xE9,\x80 3\nTea,\x80 2\n", 1, ",", "windows-1252", 0, {"Café", "€ 3"}, {0, 6}},
        BadFile{"Utf16WithBom", std::string("\xFF\xFE" "a\0,\0b\0\n\0" "1\0,\0x\0\n\0" "2\0,\0y\0\n\0", 26), 1, ",", "utf-16", 0,
            {"1", "x"}, {0, 6}},
        BadFile{"JunkHeaderLines", "Sales report\nexported by the shop system\na,b,c\n1,2,3\n4,5,6\n", 1, ",", "utf-8", 2,
            {"1", "2", "3"}, {0, 6}},
        BadFile{"RaggedRows", manyRows("a,b,c\n", "1,2,3\n", 40) + "4,5\n\"open quote,1,2\n7,8,9\n", 2, ",", "utf-8", 0,
            {"1", "2", "3"}, {0, 5, 6}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CsvCsvDiscoveryRun, AFileThatIsNoCsvFailsWithTheAttemptsMade)
{
    const CCSVDiscoveryEngine engine;
    const DiscoveryRun run = discover(engine, "/no/such/file.csv");
    EXPECT_EQ(run.last().outcomeKind, 3);
    EXPECT_FALSE(run.last().errorCode.empty());
}

class CsvDiscoveryOfNothing : public cvorn::testing::DataFolderTest {};

TEST_F(CsvDiscoveryOfNothing, AFileWithoutTextIsReportedEmptyNotReadAsAMadeUpColumn)
{
    const std::vector<std::pair<const char*, std::string>> files = {
        {"no-bytes", ""},
        {"blank-lines", "\n\r\n  \n"},
        {"utf8-mark-only", "\xEF\xBB\xBF\n"},
        {"utf16-mark-only", "\xFF\xFE"},
    };
    const CCSVDiscoveryEngine engine;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string file = writeText(std::string(name) + ".csv", bytes);
        // Taken by value: last() refers into a temporary run that is gone after this statement.
        const CCSVDiscoveryStep result = discover(engine, file).last();
        EXPECT_EQ(result.done, 1);
        EXPECT_EQ(result.outcomeKind, 3);
        EXPECT_EQ(result.errorCode, "error.file.empty");
        // What the discovery sheet shows behind its disclosure.
        EXPECT_EQ(result.message, "The file \"" + file + "\" is empty: it has no header and no rows.");
        EXPECT_TRUE(result.columnNames.empty());
    }

    // A header without rows is a file: its columns are found.
    const CCSVDiscoveryStep headerOnly = discover(engine, writeText("header-only.csv", "a,b\n")).last();
    // No data rows still counts as success, unlike the files above, because there is text to take
    // column names from.
    EXPECT_EQ(headerOnly.outcomeKind, 1) << headerOnly.message;
    EXPECT_EQ(headerOnly.columnNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(headerOnly.sampledRows, 0);
}

TEST(CsvDiscoveryRun, AnUnknownHandleEndsAtOnceWithAFailure)
{
    const CCSVDiscoveryEngine engine;
    const CCSVDiscoveryStep step = engine.stepCSVDiscovery("nothing");
    // Done must be set even here, or a caller looping until done would not stop.
    EXPECT_EQ(step.done, 1);
    EXPECT_EQ(step.outcomeKind, 3);
    // Both calls must also accept an unknown handle without throwing.
    engine.cancelCSVDiscovery("nothing");
    engine.endCSVDiscovery("nothing");
}

class CsvDiscoveryCancel : public cvorn::testing::DataFolderTest {};

TEST_F(CsvDiscoveryCancel, CancelEndsTheRunAsCancelled)
{
    // A large ragged file makes every attempt read a lot.
    const std::string file = writeText("big.csv", manyRows("a,b,c\n", "1,2,3\n4,5\n", 300000));
    const CCSVDiscoveryEngine engine;
    const std::string handle = engine.beginCSVDiscovery(file);
    (void)engine.stepCSVDiscovery(handle); // the encoding
    // The lambda holds engine and handle by reference, and destroying a joinable thread ends the
    // process. So nothing between here and join() may leave the test early, as a fatal assertion
    // would.
    std::thread canceller([&] {
        // The delay lets the cancel arrive while the loop below is stepping; it has to come before
        // discovery finishes by itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.cancelCSVDiscovery(handle);
    });
    CCSVDiscoveryStep step;
    for (int guard = 0; guard < 100 && !step.done; ++guard)
        step = engine.stepCSVDiscovery(handle);
    // Joining before the handle is ended keeps the cancel from reaching a run that is already
    // closed.
    canceller.join();
    EXPECT_EQ(step.done, 1);
    EXPECT_EQ(step.outcomeKind, 4);
    engine.endCSVDiscovery(handle);
}

} // namespace
