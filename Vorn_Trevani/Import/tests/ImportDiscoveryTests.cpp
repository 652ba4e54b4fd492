// Import discovery: which failures it is offered for (every error code and
// category of the rule), the phase texts, a semicolon-separated Latin-1 file
// repaired through the engine's session and undone, a failure with the
// engine's attempts, a cancel that leaves the frame as it was, and the rows
// the sheet lists for each option found.

#include "ImportTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Import/DiscoveredOptions.h"
#include "VornTrevani/Import/ImportDiscovery.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;
using namespace vorn::test;

namespace {

// Builds a frame from a bare path, with no read options. The rule tests pass paths such as
// /d/a.csv that no test here writes.
std::shared_ptr<DataFrame> fileFrame(const std::string& path)
{
    return DataFrame::make(nullptr, FlowDataFrame::make(Uuid::random(), "f", AnyFlowSource(LocalFlowSource(FileUrl(path)))));
}

// One row of the rule table. The name becomes part of the test's name, so it must be unique and
// use only letters, digits and underscores.
struct CandidateCase {
    const char* name;
    std::string path;
    std::string code;
    std::string message;
    bool candidate;
};

class DiscoveryCandidate : public ::testing::TestWithParam<CandidateCase> {};

} // namespace

TEST_P(DiscoveryCandidate, OnlyReadFailuresOfLocalDelimitedTextAreOffered)
{
    const CandidateCase& c = GetParam();
    const auto frame = fileFrame(c.path);
    const VornError error(c.code, "engine", c.message);
    const auto candidate = importDiscoveryCandidate(*frame, error);
    EXPECT_EQ(candidate.has_value(), c.candidate);
    // The details are checked only when a candidate exists, so a wrongly missing one fails the
    // line above instead of being dereferenced. The path and the error code must come through
    // unchanged.
    if (candidate) {
        EXPECT_EQ(candidate->path.toStdString(), c.path);
        EXPECT_EQ(candidate->error.errorCode(), c.code);
    }
}

// The first four rows qualify by code and extension with an empty message. The next six have codes
// that do not decide, or none, and qualify by a word in the message, in any case. The last five
// are refusals: a file error stays refused even with "CSV delimiter encoding" in its message, and
// so does a .txt path whose code would otherwise qualify.
INSTANTIATE_TEST_SUITE_P(Rule, DiscoveryCandidate,
    ::testing::Values(CandidateCase{"materialization", "/d/a.csv", "error.materialization.failed", "", true},
        CandidateCase{"schema", "/d/a.tsv", "error.schema.fetch_failed", "", true},
        CandidateCase{"csvCategory", "/d/a.csv", "error.csv.parse_failed", "", true},
        CandidateCase{"upperCaseExtension", "/d/A.CSV", "error.materialization.failed", "", true},
        CandidateCase{"delimiterWord", "/d/a.csv", "error.query.execution_failed", "Could not guess the delimiter", true},
        CandidateCase{"csvInCapitals", "/d/a.csv", "error.query.execution_failed", "CSV Error on Line 3", true},
        CandidateCase{"invalidUnicode", "/d/a.csv", "", "Invalid unicode (byte sequence mismatch)", true},
        CandidateCase{"invalidInput", "/d/a.csv", "", "Invalid Input Error: x", true},
        CandidateCase{"sniff", "/d/a.csv", "error.task.failed", "sniffing failed", true},
        CandidateCase{"encoding", "/d/a.csv", "error.task.failed", "bad Encoding", true},
        CandidateCase{"unrelatedQueryError", "/d/a.csv", "error.query.execution_failed", "division by zero", false},
        CandidateCase{"fileCategoryNever", "/d/a.csv", "error.file.parse_failed", "CSV delimiter encoding", false},
        CandidateCase{"missingFileNever", "/d/a.csv", "error.file.not_found", "", false},
        CandidateCase{"textFileNever", "/d/a.txt", "error.materialization.failed", "csv", false},
        CandidateCase{"parquetNever", "/d/a.parquet", "error.materialization.failed", "", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DiscoveryCandidateRule, NeitherAnotherErrorNorARemoteTableIsACandidate)
{
    const auto frame = fileFrame("/d/a.csv");
    // The words would match, but a std::runtime_error is not a VornError and carries no error
    // code.
    EXPECT_FALSE(importDiscoveryCandidate(*frame, std::runtime_error("csv delimiter")));
    // Here the code is one that qualifies for a CSV file, so only the Postgres source can be the
    // reason for the refusal.
    const auto remote = DataFrame::make(nullptr, FlowDataFrame::make(Uuid::random(), "t",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"))));
    EXPECT_FALSE(importDiscoveryCandidate(*remote, VornError("error.materialization.failed", "engine", "")));
}

TEST(DiscoveryPhases, EachPhaseHasItsText)
{
    const std::vector<std::pair<CSVDiscoveryPhase, QString>> texts{
        {CSVDiscoveryPhase::detectingEncoding, QStringLiteral("Checking text encodings…")},
        {CSVDiscoveryPhase::sniffing, QStringLiteral("Detecting the file's format…")},
        {CSVDiscoveryPhase::tryingDelimiters, QStringLiteral("Trying column separators…")},
        {CSVDiscoveryPhase::tryingQuoting, QStringLiteral("Trying quoting styles…")},
        {CSVDiscoveryPhase::tryingHeaderSkip, QStringLiteral("Looking for a header row…")},
        {CSVDiscoveryPhase::lenientFallback, QStringLiteral("Attempting a tolerant read…")},
        {CSVDiscoveryPhase::finalizing, QStringLiteral("Finishing up…")},
    };
    for (const auto& [phase, text] : texts)
        EXPECT_EQ(phaseText(phase), text);
    // A value outside the enumeration falls back to the text of the last phase.
    EXPECT_EQ(phaseText(CSVDiscoveryPhase(99)), QStringLiteral("Finishing up…"));
}

namespace {

// Shared by the tests that drive a real controller. GoogleTest builds a new fixture for each test,
// so each has its own document.
class DiscoveryRun : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The frames' computations end before the next test.
        backgroundPool().waitForDone(30000);
        // Comes after the wait, so events posted by the finished tasks are delivered while the
        // fixture's document still exists.
        drainEvents();
    }
    // Runs the controller to its end (or `until`).
    void run(ImportDiscoveryController& controller)
    {
        controller.start();
        // A failed ASSERT returns from this helper only, not from the test, so callers go on and
        // check the controller's state themselves.
        ASSERT_TRUE(processEventsUntil([&] { return controller.hasSessionEnded(); }, 60000));
    }
    PipelineDocument fixture;
};

} // namespace

// Follows one file along the whole path: the default read fails, the error yields a candidate,
// discovery finds the options, the import makes the frame readable, and an undo takes that back.
TEST_F(DiscoveryRun, ASemicolonLatin1FileIsRepairedInOneUndoableChange)
{
    // The argument is the number of data rows; the repaired frame has to report the same 40 at the
    // end.
    const QString path = fixture.writeFile(QStringLiteral("europe.csv"), latin1Semicolons(40));
    const auto frame = fixture.addFileFrame(path);
    ASSERT_TRUE(waitForComputation(*frame));
    // Waits for either outcome, so a default read that unexpectedly succeeds fails the next line
    // at once instead of running into the time limit.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->error || frame->state()->shape; }, 30000));
    ASSERT_TRUE(frame->state()->error) << "the default read fails";
    const auto candidate = importDiscoveryCandidate(*frame, *frame->state()->error);
    ASSERT_TRUE(candidate) << "a fresh CSV without options is offered discovery: "
                           << frame->state()->error->errorCode() << " " << frame->state()->error->message();

    ImportDiscoveryController controller(candidate->path, frame.get(), fixture.document.get());
    // Connected before the run, since steps emitted earlier would not be counted.
    SignalRecorder<> steps(&controller, &ImportDiscoveryController::stepApplied);
    run(controller);
    EXPECT_GT(steps.count(), 0) << "the phases showed before the result";
    // Points into the controller's own state and is still read after the import below, so
    // importing has to leave that state in place.
    const auto* success = std::get_if<ImportDiscoverySuccess>(&controller.state());
    ASSERT_TRUE(success);
    EXPECT_EQ(success->option.delimiter, ";");
    EXPECT_EQ(success->option.encoding, "latin-1");
    EXPECT_TRUE(success->option.header);
    EXPECT_EQ(success->columns.size(), 3u);
    EXPECT_FALSE(success->isLenient);
    const std::vector<ImportOptionRow> rows = optionRows(success->option, success->columns, success->isLenient);
    EXPECT_EQ(rows.front().value, QStringLiteral("Semicolon"));

    // Adding the frame may already have marked the document as edited, so the undo is compared
    // with this value and not simply with false.
    const bool wasEdited = fixture.document->isEdited();
    ASSERT_TRUE(controller.importDiscoveredOption());
    // Fetched anew after the import, and again after the undo, because both change the frame's
    // source.
    const auto* repaired = frame->flowDataFrame()->source().as<LocalFlowSource>();
    ASSERT_TRUE(repaired && repaired->sourceOption() && repaired->sourceOption()->csvOption());
    EXPECT_EQ(*repaired->sourceOption()->csvOption(), success->option);
    EXPECT_TRUE(fixture.document->isEdited());
    // Needs both conditions: a shape must have arrived and the error of the first read must be
    // gone.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value() && !frame->state()->error; }, 30000));
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 40u);
    EXPECT_EQ(frame->state()->shape->nColumns, 3u);

    fixture.document->observableUndoManager()->undo();
    const auto* restored = frame->flowDataFrame()->source().as<LocalFlowSource>();
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->sourceOption()) << "one undo restores the frame's previous source";
    EXPECT_EQ(fixture.document->isEdited(), wasEdited);
}

// A file of zero bytes leaves the engine nothing to detect, which forces the failure state.
// Controllers can be built from a path directly, without asking the candidate rule first.
TEST_F(DiscoveryRun, AFileNoSettingsReadFailsWithTheEnginesAttempts)
{
    const QString path = fixture.writeFile(QStringLiteral("empty.csv"), QByteArray());
    const auto frame = fixture.addFileFrame(path);
    ImportDiscoveryController controller(path, frame.get(), fixture.document.get());
    run(controller);
    const auto* failure = std::get_if<ImportDiscoveryFailure>(&controller.state());
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->errorCode.isEmpty());
    // Trimmed first, so a message made only of blanks does not pass.
    EXPECT_FALSE(failure->message.trimmed().isEmpty());
    EXPECT_FALSE(controller.importDiscoveredOption()) << "nothing to import";
}

TEST_F(DiscoveryRun, ACancelEndsTheSessionAndLeavesTheFrameAsItWas)
{
    // 300,000 rows give the search real work to be interrupted in. Row 100 reads "100|some longer
    // text 3|300", since 100 % 97 is 3 and the amount is three times the row number.
    QByteArray big = "id|name|amount\n";
    for (int i = 0; i < 300000; ++i)
        big += QByteArray::number(i) + "|some longer text " + QByteArray::number(i % 97) + "|" + QByteArray::number(i * 3) + "\n";
    const QString path = fixture.writeFile(QStringLiteral("big.csv"), big);
    const auto frame = fixture.addFileFrame(path);
    // Taken before the controller exists, so the last check compares with the untouched frame.
    const FlowDataFramePtr before = frame->flowDataFrame();
    ImportDiscoveryController controller(path, frame.get(), fixture.document.get());
    controller.start();
    // Follows start directly, with no events processed in between by the test.
    controller.cancel();
    ASSERT_TRUE(processEventsUntil([&] { return controller.hasSessionEnded(); }, 30000));
    // Rules out success only; the test does not fix which other state a cancelled session ends in.
    EXPECT_FALSE(std::holds_alternative<ImportDiscoverySuccess>(controller.state()));
    EXPECT_EQ(frame->flowDataFrame(), before);
}

// No events are processed between start and the check, so the failure must be set within start
// itself. Its texts are all empty, unlike those of a failure reported by the engine.
TEST_F(DiscoveryRun, WithTheDocumentGoneDiscoveryFailsAtOnceWithEmptyTexts)
{
    ImportDiscoveryController controller(QStringLiteral("/nowhere/a.csv"), nullptr, nullptr);
    controller.start();
    const auto* failure = std::get_if<ImportDiscoveryFailure>(&controller.state());
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->message.isEmpty());
    EXPECT_TRUE(failure->errorCode.isEmpty());
    EXPECT_TRUE(failure->attemptSummaries.isEmpty());
}

namespace {

// Takes the seven values the rows below vary and fixes the others. The arguments are positional,
// so a change in the constructor's order has to be followed here.
CSVSourceOption option(std::string delimiter, std::string quote, std::string escape, int64_t skipRows,
    std::string encoding, bool nullPadding, int64_t maxLineSize)
{
    return CSVSourceOption(std::move(delimiter), std::move(quote), std::move(escape), true, skipRows, std::move(encoding),
        "", false, nullPadding, false, "", maxLineSize, true, false);
}

// Flattens rows to "setting=value" in their order, so one comparison catches a missing, an extra
// or a misplaced row. Descriptions are left out.
QStringList settingsOf(const std::vector<ImportOptionRow>& rows)
{
    QStringList out;
    for (const ImportOptionRow& row : rows)
        out.append(row.setting + QStringLiteral("=") + row.value);
    return out;
}

} // namespace

TEST(DiscoveredOptions, EachOptionHasItsRowWhenItMatters)
{
    // Fixed so that number texts which follow the default locale, such as the decimal point in
    // "1.5 KB", do not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<DiscoveredColumn> columns{{"a", "VARCHAR"}, {"b", "BIGINT"}};
    // The empty escape, zero skipped rows, zero line size and padding turned off each leave their
    // row out, so five rows remain.
    EXPECT_EQ(settingsOf(optionRows(option("\t", "\"", "", 0, "utf-8", false, 0), columns, false)),
        (QStringList{"Delimiter=Tab", "Quote character=\u201C\"\u201D", "Header row=Yes", "Encoding=UTF-8",
            "Columns found=2"}));
    // Now each of those values is set and brings its row. A delimiter without a name is shown in
    // quotation marks, an empty quote reads "(none)", and 4 * 1024 * 1024 bytes become "4 MB".
    EXPECT_EQ(settingsOf(optionRows(option("\x1f", "", "\\", 3, "Windows-1252", true, 4 * 1024 * 1024), columns, false)),
        (QStringList{"Delimiter=\u201C\x1f\u201D", "Quote character=(none)", "Escape character=\u201C\\\u201D",
            "Header row=Yes", "Skipped rows=3", "Encoding=Windows-1252", "Columns found=2", "Maximum line size=4 MB",
            "Short rows=Padded with blanks"}));
    // Padding is on here as well, but the lenient flag puts the error handling row in its place.
    // "LATIN-1" in capitals still finds its display name.
    EXPECT_EQ(settingsOf(optionRows(option(";", "'", "", 0, "LATIN-1", true, 0), columns, true)),
        (QStringList{"Delimiter=Semicolon", "Quote character=\u201C'\u201D", "Header row=Yes",
            "Encoding=Latin-1 (ISO-8859-1)", "Columns found=2", "Error handling=Skipping unparseable rows"}))
        << "lenient: error handling, never short rows";
    EXPECT_EQ(delimiterDisplayName(QStringLiteral(",")), QStringLiteral("Comma"));
    EXPECT_EQ(delimiterDisplayName(QStringLiteral("|")), QStringLiteral("Pipe"));
    EXPECT_EQ(delimiterDisplayName(QStringLiteral(" ")), QStringLiteral("Space"));
    // A null string has no name either, so only the quotation marks remain.
    EXPECT_EQ(delimiterDisplayName(QString()), QStringLiteral("\u201C\u201D"));
    EXPECT_EQ(encodingDisplayName(QStringLiteral("Utf-16")), QStringLiteral("UTF-16"));
    EXPECT_EQ(encodingDisplayName(QStringLiteral("shift_jis")), QStringLiteral("SHIFT_JIS"));
    // 1536 / 1024 is 1.5; in the next line, 3 MB and half a MB give 3.5.
    EXPECT_EQ(byteCountText(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(byteCountText(3 * 1024 * 1024 + 512 * 1024), QStringLiteral("3.5 MB"));

    ImportDiscoveredOptionsModel model;
    // Attached before setRows, so the tester also watches the change from no rows to five. In
    // Fatal mode a broken model contract ends the test run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(optionRows(option(",", "\"", "", 0, "utf-8", false, 0), columns, false));
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Description"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Comma"));
    // The model has five rows, so row 40 must yield an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(40, 0)).isValid()) << "no cell beyond the rows";
    // The default locale is process-wide and would carry over into later tests. The checks above
    // are EXPECTs, which do not return early, so a failed one does not skip this line.
    QLocale::setDefault(QLocale::c());
}
