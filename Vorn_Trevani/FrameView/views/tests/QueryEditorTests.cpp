// The frame's query editor as a person uses it: a query typed, checked and
// run as a preview (the results bar shows its size), cleared back to the
// frame's own rows, run again only once changed, and applied as the
// frame's new source in one undoable step; the results bar of one frame
// never acts for another; and the gates of Run and Apply in every state.

#include "FrameViewTestFeatures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/FrameQueryPreview.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <set>

namespace vorn {
namespace {

using namespace vorn::test;

// --- The gates, as a table of the editor's states.
struct GateCase {
    const char* name;
    std::string query;
    // The kind of rows the frame's preview shows while the gates are asked.
    PreviewType shown;
    // The rows below fill it by position: the text last run, if there is one, then whether a query
    // is running, then whether an error was found.
    QueryRunGate gate;
    bool canRun;
    bool canApply;
};

// googletest finds this by the argument's namespace and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const GateCase& row, std::ostream* out) { *out << row.name; }

class QueryGates : public ::testing::TestWithParam<GateCase> { };

// Both gates are plain functions of the same three inputs, so the table needs no editor, frame or
// document.
TEST_P(QueryGates, DecideWhatRunAndApplyMayDo)
{
    const GateCase& row = GetParam();
    EXPECT_EQ(canRunQuery(row.query, row.shown, row.gate), row.canRun);
    EXPECT_EQ(canApplyQuery(row.query, row.shown, row.gate), row.canApply);
}

// Shared by the rows so that the editor's text and the text last run are equal unless a row
// changes one of them.
const std::string q = "SELECT 1";

// The last rows show how the gates trade places. With the results of a text shown, the same text
// can be applied but not run; one added blank makes it another text, which can be run but not
// applied. After a clear the same text may run again, since its results are gone. Only the empty
// text counts as no query: two blanks may run. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, QueryGates,
    ::testing::Values(GateCase {"EditingAnyText", q, PreviewType::DataFrame, {}, true, false},
        GateCase {"EmptyText", "", PreviewType::DataFrame, {}, false, false},
        GateCase {"BlanksRun", "  ", PreviewType::DataFrame, {}, true, false},
        GateCase {"AnErrorFound", q, PreviewType::DataFrame, {std::nullopt, false, true}, false, false},
        GateCase {"WhileRunning", q, PreviewType::DataFrame, {std::nullopt, true, false}, false, false},
        GateCase {"FilterResultsShown", q, PreviewType::Filters, {q, false, false}, false, false},
        GateCase {"TheSameTextPreviewed", q, PreviewType::Query, {q, false, false}, false, true},
        GateCase {"AChangedTextPreviewed", q + " ", PreviewType::Query, {q, false, false}, true, false},
        GateCase {"ClearedAfterARun", q, PreviewType::DataFrame, {q, false, false}, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// --- The editor over a computed frame.
class QueryEditor : public ::testing::Test {
protected:
    // Builds the editor of the "sales" frame, with "more" beside it as a second frame to read from
    // or to mix up. The outcome of settling is kept in a field because an ASSERT can't be used in
    // a constructor; each test opens by asserting it.
    QueryEditor()
        : fixture(true, featuresWithTabs())
    {
        frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(30)), "sales");
        other = fixture.addFileFrame(fixture.writeFile("more.csv", generatedCsv(5, 100)), "more");
        // Settled through the recomputation after the checkpoint too: a late
        // one shows the frame's own rows again over the query results.
        settled = settleFrame(fixture, *frame) && settleFrame(fixture, *other);
        area = std::make_unique<DataFrameCollapsableArea>(*frame);
        area->resize(700, 260);
        area->show();
        body().textView()->setFocus();
        drainEvents();
    }
    ~QueryEditor() override
    {
        // The editor goes first, so work that finishes late finds no editor to report to. Then the
        // pool runs dry and the events it posted are delivered, all while the document and its
        // frames still exist.
        area.reset();
        EXPECT_TRUE(backgroundPool().waitForDone(30000));
        drainEvents();
    }

    DataFrameEditorBody& body() { return *area->editorBody(); }
    DataFrameEditorFooter& footer() { return *area->editorFooter(); }
    // SQL text that reads a frame by its id. The plain name wouldn't do, as the test of the plain
    // name below shows.
    QString reference(const DataFrame& target) const
    {
        return QStringLiteral("frame_reference('%1')").arg(QString::fromStdString(target.id().toString()));
    }
    // Sets the whole text and waits until it has reached the frame's sqlQuery, so that a click on
    // Run that follows acts on this text. An ASSERT that fails here ends only this helper, not the
    // test that called it.
    void type(const QString& text)
    {
        body().editor()->setText(text);
        ASSERT_TRUE(processEventsUntil([&] { return QString::fromStdString(frame->sqlQuery) == text; }));
    }
    // Clicks Run and waits up to 30 seconds for the end of the run. False means that the run
    // failed or that no end was reported in time.
    bool ran()
    {
        bool finished = false;
        bool succeeded = false;
        // The connection lives as long as this object. It is declared after the two flags and so
        // destroyed before them; a run that ends after the wait can't write to variables that are
        // gone.
        QObject context;
        QObject::connect(&body(), &DataFrameEditorBody::queryRunFinished, &context, [&](bool ok) {
            finished = true;
            succeeded = ok;
        });
        // Connected before the click, so even a run that ends at once is noticed.
        QTest::mouseClick(footer().runButton(), Qt::LeftButton);
        return processEventsUntil([&] { return finished; }, 30000) && succeeded;
    }

    // Declared first and therefore destroyed last, after the area and the frames that belong to
    // it.
    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataFrame> other;
    bool settled = false;
    std::unique_ptr<DataFrameCollapsableArea> area;
};

TEST_F(QueryEditor, RunShowsTheResultClearRestoresTheFramesRowsAndApplyReplacesTheFrameInOneUndo)
{
    ASSERT_TRUE(settled);
    EXPECT_FALSE(footer().runButton()->isEnabled()) << "no query yet";
    const auto ownSchema = frame->state()->schema;
    // The row count follows the computed rows; it may still be counting.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value(); }, 10000));
    // A copy, to compare with once the query's results have taken the place of the frame's rows
    // and been cleared again.
    const auto ownShape = frame->state()->shape;
    type(QStringLiteral("SELECT id, amount FROM %1 WHERE id <= 4").arg(reference(*other)));
    EXPECT_TRUE(footer().runButton()->isEnabled());

    ASSERT_TRUE(ran());
    EXPECT_EQ(frame->state()->previewType, PreviewType::Query);
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 0u) << "the other frame's ids start at 100";
    // No row matches id <= 4, yet the result still has its two columns; an empty result is a
    // result, and can be applied.
    EXPECT_EQ(frame->state()->schema->columns.size(), 2u);
    EXPECT_EQ(previewResultsTitle(*frame, QLocale(QLocale::English)), "Query results: 0 rows, 2 columns");
    EXPECT_TRUE(body().canApplyQuery());
    EXPECT_FALSE(body().canRunQuery()) << "the same text again only checks";

    QTest::keyClick(body().textView(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame) << "Ctrl+K clears";
    // The same columns; a recomputation of the frame meanwhile may have
    // published an equal schema of its own.
    ASSERT_TRUE(frame->state()->schema && ownSchema);
    EXPECT_EQ(frame->state()->schema->columns, ownSchema->columns) << "the frame's own columns again";
    // The row count follows the rows, so a recomputation may still be counting.
    ASSERT_TRUE(ownShape);
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value(); }, 10000));
    EXPECT_EQ(frame->state()->shape->nRows, ownShape->nRows);
    // The text is still in the editor, but its results are no longer shown, and Apply needs them.
    EXPECT_FALSE(body().canApplyQuery());

    // This time the query reads the very frame it will replace, the case in which applying it
    // could make a frame refer to itself.
    type(QStringLiteral("SELECT id * 10 AS big FROM %1").arg(reference(*frame)));
    ASSERT_TRUE(ran());
    EXPECT_EQ(frame->state()->shape->nRows, 30u);
    // Applying puts a new item in the document under the old id, so the id, not the pointer, is
    // the way to find it afterwards.
    const Uuid id = frame->id();
    const size_t undoBefore = fixture.document->undoManager().undoCount();
    QTest::keyClick(body().textView(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    const auto applied = std::dynamic_pointer_cast<DataFrame>(fixture.document->item(id));
    ASSERT_TRUE(applied);
    ASSERT_NE(applied, frame) << "the frame item was replaced";
    const auto* source = applied->flowDataFrame()->source().as<UserProvidedQueryFlowSource>();
    ASSERT_TRUE(source) << "the query is its source";
    // The query is the whole of the new frame's flow; no transform follows it.
    EXPECT_TRUE(applied->flowDataFrame()->transforms().empty());
    EXPECT_EQ(applied->name(), "sales");
    // The query read its own frame: that frame is kept under an id of its
    // own, and the text names it.
    ASSERT_EQ(source->referencedFrames().size(), 1u);
    EXPECT_NE(source->referencedFrames()[0]->id(), id) << "no id twice in the new frame's flow";
    EXPECT_NE(source->query().find(source->referencedFrames()[0]->id().toString()), std::string::npos);
    // Waiting for either a shape or an error ends the wait at once when the computation fails. It
    // also makes sure that, if there is no shape, the next line has an error whose message it can
    // print.
    ASSERT_TRUE(processEventsUntil([&] { return applied->state()->shape || applied->state()->error; }, 30000));
    ASSERT_TRUE(applied->state()->shape) << applied->state()->error->message();
    EXPECT_EQ(applied->state()->shape->nRows, 30u) << "the new frame computes its query";
    // Replacing the item, keeping the old frame under another id and rewriting the text all count
    // as one step.
    EXPECT_EQ(fixture.document->undoManager().undoCount(), undoBefore + 1);
    fixture.document->undoManager().undo();
    // The pointers are compared: undo brings back the same object, not a copy built anew.
    EXPECT_EQ(fixture.document->item(id), frame) << "one undo brings the frame back";
}

// A cast is valid SQL that fails only when a value is converted, so this goes wrong while running
// and not while being checked.
TEST_F(QueryEditor, AFailingQueryIsMarkedOnTheFirstCharacterAndLeavesTheRowsAlone)
{
    ASSERT_TRUE(settled);
    type(QStringLiteral("SELECT CAST(name AS INTEGER) FROM %1").arg(reference(*frame)));
    EXPECT_FALSE(ran());
    // ran() is also false when time runs out, so the marks checked below are what prove that the
    // failure was reported.
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame);
    const auto& diagnostics = body().textView()->diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    // The error concerns the query as a whole, so its mark is put on the range from 0 to 1, the
    // first character.
    EXPECT_EQ(diagnostics[0].range, (editor::TextRange {0, 1}));
    EXPECT_EQ(diagnostics[0].severity, editor::DiagnosticSeverity::error);
    EXPECT_FALSE(body().canApplyQuery());
}

TEST_F(QueryEditor, AFramesPlainNameIsExplainedInFullUnderTheTextAndTheNextEditClearsIt)
{
    ASSERT_TRUE(settled);
    // A frame is read through its pill: its plain name names no table.
    type(QStringLiteral("SELECT * FROM more"));
    // Clicked directly and not through ran(), since this test waits for the message under the
    // text, not for the signal that a run has ended.
    QTest::mouseClick(footer().runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return body().runErrorLabel()->isVisible(); }, 30000));
    const QString message = body().runErrorLabel()->text();
    EXPECT_TRUE(message.contains(QStringLiteral("more"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("is a frame of this project"))) << "says how to read the frame";
    // U+2026 is the ellipsis character, which would show that the text had been cut.
    EXPECT_FALSE(message.endsWith(QStringLiteral("\u2026"))) << "the whole message";
    EXPECT_GE(body().runErrorLabel()->geometry().top(), body().editor()->geometry().bottom()) << "under the text, not over it";
    ASSERT_FALSE(body().textView()->diagnostics().empty());

    // The next key: the message and the marks go until the text is checked again.
    body().textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(body().textView(), QStringLiteral(" "));
    // Checked right after the key with no events processed in between, so the edit itself must
    // clear the message and the marks, not the check that follows it.
    EXPECT_FALSE(body().runErrorLabel()->isVisible());
    EXPECT_TRUE(body().textView()->diagnostics().empty());
}

TEST_F(QueryEditor, AnInvalidQueryIsOnlyCheckedAndItsFindingShown)
{
    ASSERT_TRUE(settled);
    type(QStringLiteral("SELEC 1"));
    QTest::mouseClick(footer().runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !body().textView()->diagnostics().empty(); }, 30000));
    // Once the finding is there, the pool and the events are drained too; a run started by mistake
    // would have had time to change the preview before the checks below.
    backgroundPool().waitForDone(30000);
    drainEvents();
    EXPECT_TRUE(body().gate().hasErrors);
    EXPECT_FALSE(body().gate().isRunningQuery) << "a text with an error never runs";
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame);
    EXPECT_EQ(body().textView()->lineDiagnosticViews().size(), 1u) << "its badge on the line";
}

// Both frames show query results at the same time, so a bar that acted on the wrong editor would
// be seen in the frame that should stay as it is.
TEST_F(QueryEditor, TheResultsBarOfAnotherFrameDoesNotApplyOrClearThisOne)
{
    ASSERT_TRUE(settled);
    type(QStringLiteral("SELECT id FROM %1").arg(reference(*frame)));
    ASSERT_TRUE(ran());
    // The other frame shows query results of its own too.
    DataFrameCollapsableArea otherArea(*other);
    otherArea.show();
    otherArea.editorBody()->editor()->setText(QStringLiteral("SELECT 1 AS one"));
    // The click on Run must wait until the text has reached the other frame, as in type().
    ASSERT_TRUE(processEventsUntil([&] { return other->sqlQuery == "SELECT 1 AS one"; }));
    QTest::mouseClick(otherArea.editorFooter()->runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return other->state()->previewType == PreviewType::Query; }, 30000));
    const Uuid otherId = other->id();

    // The bar is given just the frame, not an editor, and has to reach the right one from there.
    PreviewResultsBar otherBar(*other);
    otherBar.clear();
    EXPECT_EQ(other->state()->previewType, PreviewType::DataFrame);
    EXPECT_EQ(frame->state()->previewType, PreviewType::Query) << "another frame's Clear leaves this one's results";
    // Clear took the results away and Apply needs them, so the same text is run once more.
    QTest::mouseClick(otherArea.editorFooter()->runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return other->state()->previewType == PreviewType::Query; }, 30000));
    otherBar.apply();
    // A different object under the same id shows that the frame was replaced; for the first frame
    // the object is still the same.
    EXPECT_NE(fixture.document->item(otherId), other) << "its own frame is applied";
    EXPECT_EQ(fixture.document->item(frame->id()), frame) << "this one is not";
    EXPECT_EQ(frame->state()->previewType, PreviewType::Query);

    PreviewResultsBar ownBar(*frame);
    EXPECT_EQ(ownBar.clearButton()->text(), "Clear");
    ownBar.clear();
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame) << "its own bar's Clear reaches its editor";
}

TEST_F(QueryEditor, SetEditorQueryFillsOnlyItsOwnFramesEditor)
{
    ASSERT_TRUE(settled);
    // The other frame has no editor open here. The request goes out first and its events are
    // drained, so an editor that took requests meant for other frames would no longer be empty.
    setEditorQuery(*fixture.document, QStringLiteral("SELECT 2"), *other);
    drainEvents();
    EXPECT_TRUE(body().editor()->rawText().isEmpty());
    // The same call for the editor's own frame, which shows that the empty text above was due to
    // the frame and not to a request that does nothing.
    setEditorQuery(*fixture.document, QStringLiteral("SELECT 3"), *frame);
    EXPECT_TRUE(processEventsUntil([&] { return body().editor()->rawText() == u"SELECT 3"; }));
    EXPECT_EQ(frame->sqlQuery, "SELECT 3");
    EXPECT_TRUE(footer().runButton()->isEnabled());
}

TEST_F(QueryEditor, FramesAreOfferedAsCompletionsAndReferencesShowAsPills)
{
    ASSERT_TRUE(settled);
    std::set<QString> names;
    // Collected in a set because the order of the offers doesn't matter; a name offered twice
    // would go unnoticed.
    for (const auto& entity : body().editor()->frameCompletions())
        names.insert(entity.name);
    EXPECT_EQ(names, (std::set<QString> {"sales", "more"})) << "every frame, its own included";
    type(QStringLiteral("SELECT * FROM %1").arg(reference(*other)));
    // U+FFFC is the character Qt's text documents hold in place of an inline object, so finding it
    // means the reference is drawn as a pill. The raw text still has the full reference, which is
    // what gets run.
    EXPECT_TRUE(processEventsUntil([&] { return body().textView()->toPlainText().contains(QChar(0xFFFC)); }))
        << "the reference is one pill";
    EXPECT_EQ(body().editor()->rawText(), QStringLiteral("SELECT * FROM %1").arg(reference(*other)));
}

TEST_F(QueryEditor, AFramePillsJumpOpensThatFramesTab)
{
    ASSERT_TRUE(settled);
    DocumentTabBarManager* tabs = tabBarManager(*fixture.document);
    ASSERT_TRUE(tabs);
    // The view's signal is emitted directly in place of a click on a pill. The tab is checked
    // straight after it, so it has to open before the signal returns.
    emit body().textView()->jumpToFrameRequested(QString::fromStdString(other->id().toString()));
    ASSERT_TRUE(tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->id(), other->id());
    // An id that names no frame opens nothing.
    emit body().textView()->jumpToFrameRequested(QString::fromStdString(Uuid::random().toString()));
    EXPECT_EQ(tabs->selectedTab()->id(), other->id());
}

// What a previewed result looks like from the footer: the title by kind
// and size, the filters warning with Run Query off, View results alone
// while the distributions show.
struct TitleCase {
    const char* name;
    PreviewType shown;
    // Empty while the rows haven't been counted; the title then gives no size.
    std::optional<FrameShape> shape;
    const char* title;
};

void PrintTo(const TitleCase& row, std::ostream* out) { *out << row.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that comes with QueryEditor.
class ResultsBar : public QueryEditor, public ::testing::WithParamInterface<TitleCase> { };

TEST_P(ResultsBar, TitlesTheResultAndTheFooterFollowsTheKind)
{
    ASSERT_TRUE(settled);
    // With a text in the editor Run would be enabled, so when it is off below, the filter results
    // are the reason.
    type(QStringLiteral("SELECT 1"));
    const auto controller = DataFrameController::existing(*fixture.document, frame->id());
    ASSERT_TRUE(controller);
    // The kind and the shape are set by hand instead of computed, which lets a case have 1,234,567
    // rows without making them.
    controller->update(FrameChangeSets::previewDidUpdate | FrameChange::previewType, [&](FrameState& state) {
        state.previewType = GetParam().shown;
        state.shape = GetParam().shape;
    });
    // The locale is fixed because the separator in 1,234,567 would otherwise depend on the
    // machine.
    EXPECT_EQ(previewResultsTitle(*frame, QLocale(QLocale::English, QLocale::UnitedStates)), GetParam().title);
    const bool filters = GetParam().shown == PreviewType::Filters;
    EXPECT_EQ(footer().runButton()->isEnabled(), !filters) << "no query runs over filter results";
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false while
    // a parent isn't shown, as with the bar below, which is never shown.
    EXPECT_EQ(!footer().warning()->isHidden(), filters);
    if (filters) {
        EXPECT_EQ(footer().warning()->toolTip(), "Can't run queries with filters");
    }
    PreviewResultsBar bar(*frame);
    EXPECT_FALSE(bar.applyButton()->isHidden());
    // The distributions take the place of the rows, so the bar keeps only the way back to the
    // results; viewResults() returns to the preview, and Apply comes back with it.
    controller->setView(FrameView::distributions);
    EXPECT_TRUE(bar.applyButton()->isHidden());
    EXPECT_TRUE(bar.clearButton()->isHidden());
    EXPECT_FALSE(bar.viewResultsButton()->isHidden());
    bar.viewResults();
    EXPECT_EQ(frame->view, FrameView::preview);
    EXPECT_FALSE(bar.applyButton()->isHidden());
    // Back to the frame's own rows, as a clear would leave them.
    controller->update(FrameChange::previewType, [](FrameState& state) { state.previewType = PreviewType::DataFrame; });
}

// The counts choose singular or plural: {1, 1} gives "1 row, 1 column". Filters leave the columns
// out of the title, so {12, 5} reads "12 rows" with no word of the 5.
INSTANTIATE_TEST_SUITE_P(Kinds, ResultsBar,
    ::testing::Values(TitleCase {"QueryWithSize", PreviewType::Query, FrameShape {1234567, 3}, "Query results: 1,234,567 rows, 3 columns"},
        TitleCase {"QueryWithoutShape", PreviewType::Query, std::nullopt, "Query results"},
        TitleCase {"OneRowOneColumn", PreviewType::Query, FrameShape {1, 1}, "Query results: 1 row, 1 column"},
        TitleCase {"Filters", PreviewType::Filters, FrameShape {12, 5}, "Filter results: 12 rows"},
        TitleCase {"FiltersOneRow", PreviewType::Filters, FrameShape {1, 5}, "Filter results: 1 row"},
        TitleCase {"FiltersWithoutShape", PreviewType::Filters, std::nullopt, "Filter results"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn
