/*
 * Checks how copied text and HTML tables become column renames or value replacements on a frame.
 * The frame tests hand clipboard items to the paste functions, let the event loop run, then read
 * the resulting steps from the frame's flow. Pastes finish after the call returns, so results are
 * read only once events have been processed, and replies to expected alerts are queued before the
 * paste. The value mapping and the copy text are also checked directly, without a frame.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Distributions/ColumnClipboardCommands.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {
namespace {

using Rename = std::pair<std::string, std::string>;

struct PasteCase {
    const char* name;
    // A nullopt text or html leaves that type off the clipboard item altogether, which is not the
    // same as offering it empty.
    std::optional<QByteArray> text;
    std::optional<QByteArray> html;
    std::vector<std::string> selected;
    // Expected renames in the order they are applied; an empty list means the paste must rename
    // nothing.
    std::vector<Rename> renames;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.name;
}

// Used by both TEST_P and TEST_F. The TEST_F tests carry no parameter, so GetParam() must not be
// called in them or in the constructor.
class PasteColumnNames : public ::testing::TestWithParam<PasteCase> {
protected:
    PasteColumnNames()
        : document(environment.services())
    {
        frame = DataFrame::make(&document, test::flowFrame("orders"));
        // The cases rely on this schema: its order a, b, c decides which line goes to which
        // column, "c" is a name already taken, and the integer type of "a" makes pasted digits
        // compare equal to int64 values.
        test::editState(*frame, [](FrameState& s) {
            s.schema = std::make_shared<const Schema>(std::vector<SchemaItem>{SchemaItem("a", CastableType::Integer(), "INTEGER"),
                SchemaItem("b", CastableType::String(), "VARCHAR"), SchemaItem("c", CastableType::Bool(), "BOOLEAN")});
        });
    }

    // Reads the renames back in step order, so comparing the result checks their sequence too.
    // Steps of other kinds are passed over, which is why tests that expect no change at all look
    // at transforms() instead.
    std::vector<Rename> renames() const
    {
        std::vector<Rename> out;
        for (const AnyTransform& step : frame->flowDataFrame()->transforms())
            if (const auto* rename = step.as<RenameColumnTransform>())
                out.emplace_back(rename->oldName, rename->newName);
        return out;
    }

    // Declared before the document because the document is constructed from environment.services()
    // and, being destroyed in reverse order, must go first.
    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr frame;
};

TEST_P(PasteColumnNames, RenamesTheTargetColumnsAsThePastedTextOrTableSays)
{
    const PasteCase& c = GetParam();
    std::map<QString, QByteArray> data;
    if (c.text)
        data[PasteTypes::plainText()] = *c.text;
    if (c.html)
        data[PasteTypes::html()] = *c.html;
    pasteColumnNames(*frame, c.selected, {std::make_shared<PasteboardItem>(data)}, &document.undoManager());
    EXPECT_TRUE(renames().empty()) << "the paste runs later, on the main thread";
    // HTML is parsed on a pool thread first.
    test::processEventsUntil([&] { return renames() == c.renames; }, 5000);
    // Cases that expect no renames satisfy the wait above at once. This further spell gives an
    // unwanted rename time to show up before the final comparison.
    test::processEventsFor(30);
    EXPECT_EQ(renames(), c.renames);
}

// Plain lines go to the selected columns in schema order, not in the order of selection: {"b",
// "a"} with Alpha, Beta, Gamma gives a to Alpha and b to Beta, and Gamma has no target. Two-piece
// rows name their own column and apply in row order, so the HTML pairs rename b before a. Empty
// pieces go before counting: "a\t\tx" is a pair, while "b\tq\tr" still has three pieces and is
// skipped.
INSTANTIATE_TEST_SUITE_P(Rules, PasteColumnNames,
    ::testing::Values(
        PasteCase{"LinesRenameTheTargetsInSchemaOrder", QByteArray("Alpha\nBeta\nGamma"), std::nullopt, {"b", "a"},
            {{"a", "Alpha"}, {"b", "Beta"}}},
        PasteCase{"CarriageReturnsAndLineFeedsAreOneBreak", QByteArray("Alpha\r\nBeta\r\nGamma"), std::nullopt, {"b", "a"},
            {{"a", "Alpha"}, {"b", "Beta"}}},
        PasteCase{"EmptyLinesAreDropped", QByteArray("\n\nAlpha\n\n"), std::nullopt, {"c"}, {{"c", "Alpha"}}},
        PasteCase{"SelectedNamesTheSchemaLacksAreNoTargets", QByteArray("Alpha"), std::nullopt, {"gone", "c"},
            {{"c", "Alpha"}}},
        PasteCase{"TabPairsRenameByNameWhateverIsSelected", QByteArray("a\tx\nb\ty"), std::nullopt, {"c"},
            {{"a", "x"}, {"b", "y"}}},
        PasteCase{"EmptyPiecesOfAPairAreDroppedAndThreePiecesSkipped", QByteArray("a\t\tx\nb\tq\tr"), std::nullopt,
            {"a"}, {{"a", "x"}}},
        PasteCase{"PairsNeedASelectedColumnTheFrameHas", QByteArray("a\tx"), std::nullopt, {"gone"}, {}},
        PasteCase{"AnHtmlTableOfOneCellRowsRenamesTheTargets", std::nullopt,
            QByteArray("<table><tr><td>x</td></tr><tr><td>y</td></tr></table>"), {"a", "b"}, {{"a", "x"}, {"b", "y"}}},
        PasteCase{"AnHtmlTableOfTwoCellRowsIsReadAsPairs", std::nullopt,
            QByteArray("<table><tr><td>b</td><td>x</td></tr><tr><td>a</td><td>y</td></tr></table>"), {"c"},
            {{"b", "x"}, {"a", "y"}}},
        PasteCase{"TextIsPreferredToTheHtmlOfTheSameCopy", QByteArray("Alpha"),
            QByteArray("<table><tr><td>Other</td></tr></table>"), {"a"}, {{"a", "Alpha"}}},
        PasteCase{"TextThatIsNotUtf8IsSkipped", QByteArray("\xff\xfe"), std::nullopt, {"a"}, {}}),
    [](const ::testing::TestParamInfo<PasteCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(PasteColumnNames, EntriesWithNeitherTextNorHtmlAreSkippedAndAGoneFrameIsLeftAlone)
{
    pasteColumnNames(*frame, {"a"},
        {std::make_shared<PasteboardItem>(std::map<QString, QByteArray>{{QStringLiteral("image/png"), "x"}}),
            std::make_shared<PasteboardItem>(std::map<QString, QByteArray>{{PasteTypes::plainText(), "Alpha"}})},
        &document.undoManager());
    // The image entry comes first, so the rename below also shows that an unusable entry does not
    // stop the ones after it.
    test::processEventsFor(30);
    EXPECT_EQ(renames(), (std::vector<Rename>{{"a", "Alpha"}}));

    pasteColumnNames(*frame, {"b"}, {std::make_shared<PasteboardItem>(std::map<QString, QByteArray>{{PasteTypes::plainText(), "Beta"}})},
        &document.undoManager());
    // The fixture lets go of the frame after the paste is requested but before the event loop runs
    // it. Nothing is asserted afterwards; the test passes if the pending paste copes with the
    // missing frame.
    frame.reset();
    test::processEventsFor(30);
}

TEST_F(PasteColumnNames, ARefusedNameShowsTheFramesAlertAndTheOthersStillApply)
{
    // Queued first, since the alert is presented while events are being processed and needs its
    // reply by then.
    environment.alerts.answer(QStringLiteral("OK"));
    pasteColumnNames(*frame, {"a", "b"},
        {std::make_shared<PasteboardItem>(std::map<QString, QByteArray>{{PasteTypes::plainText(), "c\nBeta"}})},
        &document.undoManager());
    test::processEventsFor(30);
    // Column a was to become "c", which the schema already holds, so that rename is refused with
    // one alert while b still becomes "Beta".
    EXPECT_EQ(renames(), (std::vector<Rename>{{"b", "Beta"}})) << "c is taken";
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_EQ(environment.alerts.unansweredCount(), 0);
    document.undoManager().undo();
    EXPECT_TRUE(renames().empty()) << "each rename is its own undoable step";
}

// Markup the parser takes seconds over is parsed off the main thread: the
// window goes on (its timers fire) until the paste is refused.
TEST_F(PasteColumnNames, HtmlIsParsedWhileTheWindowGoesOn)
{
    environment.alerts.answer(QStringLiteral("OK"));
    // Each repeat opens a div that is never closed and closes a tag that was never opened, so the
    // nesting grows to 110,000 levels in under a megabyte of markup.
    const QByteArray slow = QByteArray("<div></x>").repeated(110'000);
    int ticks = 0;
    QTimer timer;
    // The timer can fire only while the main thread returns to its event loop. At one tick per 10
    // ms, more than 20 ticks means the loop kept turning for over 200 ms of the wait.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    pasteColumnNames(*frame, {"a"}, {std::make_shared<PasteboardItem>(std::map<QString, QByteArray>{{PasteTypes::html(), slow}})},
        &document.undoManager());
    ASSERT_TRUE(test::processEventsUntil([&] { return !environment.alerts.presented().empty(); }, 30000));
    EXPECT_EQ(environment.alerts.presented().back().message, QStringLiteral("The copied table is too large to paste."));
    EXPECT_GT(ticks, 20) << "the main thread was not held by the parse";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

TEST_F(PasteColumnNames, HtmlTooLargeToPasteChangesNothingAndSaysSo)
{
    // A single cell with 100,000 nested spans: the table itself is tiny, and it is the depth that
    // gets it refused.
    QByteArray deep = "<table><tr><td>";
    for (int i = 0; i < 100'000; ++i)
        deep += "<span>";
    deep += "deep</td></tr></table>";
    // The first member is the number of alerts already presented, the second picks the kind of
    // paste. Alerts add up across both rounds, so the wait is for one alert and then for two.
    for (const auto& [items, values] : {std::pair{0, false}, std::pair{1, true}}) {
        environment.alerts.answer(QStringLiteral("OK"));
        const std::vector<PasteItemPtr> pasted{std::make_shared<PasteboardItem>(std::map<QString, QByteArray>{{PasteTypes::html(), deep}})};
        if (values)
            pasteDistributionValues(*frame, "b", {AnyDatabaseValue(std::string("x"))}, pasted, &document.undoManager());
        else
            pasteColumnNames(*frame, {"a"}, pasted, &document.undoManager());
        ASSERT_TRUE(test::processEventsUntil([&] { return environment.alerts.presented().size() == size_t(items + 1); }, 5000));
        EXPECT_EQ(environment.alerts.presented().back().message, QStringLiteral("The copied table is too large to paste."));
        EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    }
}

// --- Value pastes

struct ValuePasteCase {
    const char* name;
    // A nullopt here is the null row of the distribution, which can be selected like a value.
    std::vector<OptionalDatabaseValue> selected;
    QList<QStringList> rows;
    // When false, row j replaces selected value j. When true, a row's first cell names the
    // selected value and its second cell gives the replacement.
    bool pairs;
    std::vector<ReplaceValuesMap> mappings;
};

void PrintTo(const ValuePasteCase& c, std::ostream* out)
{
    *out << c.name;
}

class ValuePasteMappings : public ::testing::TestWithParam<ValuePasteCase> {};

TEST_P(ValuePasteMappings, MapSelectedValuesToThePastedOnes)
{
    const ValuePasteCase& c = GetParam();
    EXPECT_EQ(distributionValuePasteMappings(c.selected, c.rows, c.pairs, CastableType::Integer()), c.mappings);
}

// Held as int64_t because the mappings compare equal only if pasted digits are read as the integer
// column's own value type.
const AnyDatabaseValue one {int64_t(1)};
const AnyDatabaseValue two {int64_t(2)};
const AnyDatabaseValue seven {int64_t(7)};

// In the first case "7" replaces 1, "NULL" turns 2 into a null, and "9" has no third selected
// value to replace. In the pairs case only {"2", "7"} counts: 5 is not selected, and {"1"} has no
// second cell.
INSTANTIATE_TEST_SUITE_P(Rules, ValuePasteMappings,
    ::testing::Values(
        ValuePasteCase {"LineJReplacesTheJthSelectedValue", {one, two}, {{"7"}, {"NULL"}, {"9"}}, false,
            {ReplaceValuesMap(one, seven), ReplaceValuesMap(two, std::nullopt)}},
        ValuePasteCase {"TheNullRowTakesAValueAndEmptyRowsReplaceNothing", {std::nullopt, one}, {{"7"}, {}}, false,
            {ReplaceValuesMap(std::nullopt, seven)}},
        ValuePasteCase {"PairsReplaceTheSelectedValueTheFirstCellShows", {one, two}, {{"2", "7"}, {"5", "8"}, {"1"}},
            true, {ReplaceValuesMap(two, seven)}},
        ValuePasteCase {"PairsNameNullAsTheCopyWritesIt", {std::nullopt}, {{"NULL", "7"}}, true,
            {ReplaceValuesMap(std::nullopt, seven)}},
        ValuePasteCase {"AValueReplacedByItselfIsLeftOut", {one}, {{"1"}}, false, {}}),
    [](const ::testing::TestParamInfo<ValuePasteCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(PasteColumnNames, AValuePasteIsOneReplaceStepOfTheColumnPerEntryAndOneUndo)
{
    // Counted up front so that the checks below depend only on the steps this test adds.
    const size_t before = frame->flowDataFrame()->transforms().size();
    // Three entries, two steps: the text pairs map 1 to 7 and 2 to null, the lone "1" maps 1 to
    // itself and is dropped, and the HTML cell maps 1 to 8.
    pasteDistributionValues(*frame, "a", {one, two},
        {std::make_shared<PasteboardItem>(std::map<QString, QByteArray> {{PasteTypes::plainText(), "1\t7\r\n2\tNULL"}}),
            std::make_shared<PasteboardItem>(std::map<QString, QByteArray> {{PasteTypes::plainText(), "1"}}),
            std::make_shared<PasteboardItem>(std::map<QString, QByteArray> {
                {PasteTypes::html(), "<table><tr><td>8</td></tr></table>"}})},
        &document.undoManager());
    test::processEventsUntil([&] { return frame->flowDataFrame()->transforms().size() == before + 2; }, 5000);
    // The wait above ends as soon as two steps exist; this leaves time for a wrong third one to
    // appear.
    test::processEventsFor(30);
    std::vector<std::vector<ReplaceValuesMap>> steps;
    for (const AnyTransform& step : frame->flowDataFrame()->transforms())
        if (const auto* replace = step.as<ReplaceValuesTransform>()) {
            EXPECT_EQ(replace->column, "a");
            steps.push_back(replace->mappings);
        }
    const std::vector<std::vector<ReplaceValuesMap>> expected {
        {ReplaceValuesMap(one, seven), ReplaceValuesMap(two, std::nullopt)},
        {ReplaceValuesMap(one, AnyDatabaseValue(int64_t(8)))}};
    EXPECT_EQ(steps, expected) << "the entry that maps 1 to itself adds no step";
    document.undoManager().undo();
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), before + 1) << "each entry is one undoable step";

    pasteDistributionValues(*frame, "gone", {one},
        {std::make_shared<PasteboardItem>(std::map<QString, QByteArray> {{PasteTypes::plainText(), "7"}})},
        &document.undoManager());
    test::processEventsFor(30);
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), before + 1) << "a column the schema lacks takes no paste";
}

TEST(CopyDistributionValues, OneLinePerValueNullWrittenOutNoTrailingBreak)
{
    // The formatter takes a plain value, so the null never reaches it and the copy function writes
    // "NULL" itself, the same word the paste cases above read back as a null.
    const auto text = distributionValuesCopyText({AnyDatabaseValue(int64_t(12)), std::nullopt, AnyDatabaseValue(std::string("abc"))},
        [](const AnyDatabaseValue& value) { return QString::fromStdString(value.toString()); });
    EXPECT_EQ(text, QStringLiteral("12\nNULL\nabc"));
}

} // namespace
} // namespace vorn
