/*
 * Runs the column operations against a frame in a real document and checks what each leaves
 * behind: the list of steps, the undo and redo entries, the tracked events and the alerts. The
 * shared fixture supplies a schema, so the frame counts as computed, and collects events and
 * alerts in memory. Tests that need another state edit the schema first. The last two tests do
 * without the fixture, one checking expression text and the other an undo entry that outlives its
 * frame.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/ColumnOps/SplitColumnExpression.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::flowFrame;

struct TrackedEvent {
    QString name;
    QVariantMap properties;
};

// A document with one frame over columns a, B, text, recording analytics
// events with their properties and answering alerts from a script.
class ColumnOperationsTest : public ::testing::Test {
protected:
    // The document asks for its services while the members are still being constructed, so
    // services() may use only members declared before document.
    ColumnOperationsTest()
        : document(services())
    {
        frame = DataFrame::make(&document, flowFrame("orders"));
        // The schema is put in by hand, so no query has to run. "B" is uppercase on purpose: the
        // rename cases use it to test names that differ only in case.
        test::editState(*frame, [](FrameState& s) {
            s.schema = std::make_shared<const Schema>(std::vector<SchemaItem>{SchemaItem("a", CastableType::Integer(), "INTEGER"),
                SchemaItem("B", CastableType::Integer(), "INTEGER"), SchemaItem("text", CastableType::String(), "VARCHAR")});
        });
    }

    DocumentServices services()
    {
        DocumentServices s = environment.services();
        // The callback captures the fixture, so it must not be called after the fixture is gone.
        s.trackEvent = [this](const QString& name, const QVariantMap& properties) { events.push_back({name, properties}); };
        return s;
    }

    // Reads the frame's current list on each call. Keep a copy, such as idsOf makes, to compare
    // with a later state.
    [[nodiscard]] const std::vector<AnyTransform>& steps() const { return frame->flowDataFrame()->transforms(); }
    UndoManager& undo() { return document.undoManager(); }

    // The order of these members matters: environment and events must exist before document is
    // built from services(). Destruction runs in reverse, so the frame goes before its document,
    // and the document before the events its callback writes to.
    test::RecordingEnvironment environment;
    std::vector<TrackedEvent> events;
    Document document;
    DataFramePtr frame;
};

// Ids tell a restored step from a newly built one with the same content, which a comparison of
// contents might not.
std::vector<Uuid> idsOf(const std::vector<AnyTransform>& steps)
{
    std::vector<Uuid> ids;
    for (const AnyTransform& step : steps)
        ids.push_back(step.id());
    return ids;
}

TEST_F(ColumnOperationsTest, UndoRestoresTheExactListAndRedoTheSameIds)
{
    castColumns(*frame, {"a"}, CastableType::Double(), &undo());
    const auto afterFirst = idsOf(steps());
    trimValues(*frame, {"text"}, {}, &undo());
    const auto afterSecond = idsOf(steps());
    ASSERT_EQ(afterSecond.size(), 2u);

    // Each undo goes back by one whole list, from two steps to one to none, and the redos climb
    // the same way with the ids unchanged.
    undo().undo();
    EXPECT_EQ(idsOf(steps()), afterFirst);
    undo().undo();
    EXPECT_TRUE(steps().empty());
    undo().redo();
    EXPECT_EQ(idsOf(steps()), afterFirst);
    undo().redo();
    EXPECT_EQ(idsOf(steps()), afterSecond);
    EXPECT_FALSE(undo().canRedo());
}

TEST_F(ColumnOperationsTest, EmptyAppendAndRepeatedSingleStepRegisterNothing)
{
    // An empty list returns before the frame is touched, so there is nothing to undo.
    addTransforms(*frame, {}, &undo());
    EXPECT_EQ(undo().undoCount(), 0u);

    dropDuplicates(*frame, {"a", "B"}, DropDuplicatesKeepOption::ANY, &undo());
    // The same call again finds its equal as the last step, so neither a step nor an undo entry is
    // added, while the event is still counted.
    dropDuplicates(*frame, {"a", "B"}, DropDuplicatesKeepOption::ANY, &undo());
    EXPECT_EQ(steps().size(), 1u);
    EXPECT_EQ(undo().undoCount(), 1u);
    ASSERT_EQ(events.size(), 2u) << "the event is sent even when the repeated step is ignored";
    EXPECT_EQ(events[0].name, "Drop Duplicates");
    EXPECT_EQ(events[0].properties.value("keep_type").toString(), "Any");
}

TEST_F(ColumnOperationsTest, CastingSeveralColumnsIsOneUndoEntryAndOneEvent)
{
    castColumns(*frame, {"a", "B", "text"}, CastableType::BigInt(), &undo());
    ASSERT_EQ(steps().size(), 3u);
    EXPECT_EQ(steps()[1].as<ColumnCastTransform>()->column, "B");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].properties.value("to_type").toString(), "BIGINT");
    // The expected order is not that of the call: "B" comes first, as uppercase letters sort
    // before lowercase ones in ASCII.
    EXPECT_EQ(frameRunner(*frame).columnsPriority(), (std::vector<std::string>{"B", "a", "text"}));

    // Lists of several steps are never compared with the last one.
    castColumns(*frame, {"a", "B"}, CastableType::BigInt(), &undo());
    castColumns(*frame, {"a", "B"}, CastableType::BigInt(), &undo());
    // Three steps from the first call and two from each of the others make seven. They sit in
    // three undo entries, hence the three undos below.
    EXPECT_EQ(steps().size(), 7u);
    undo().undo();
    undo().undo();
    undo().undo();
    EXPECT_TRUE(steps().empty());
}

TEST_F(ColumnOperationsTest, EventsCarryTheirCounts)
{
    // Without an undo manager the steps are still applied and the events still sent; the last
    // check confirms that the document's own manager was not used instead.
    deleteColumns(*frame, {"a", "B"}, nullptr);
    trimValues(*frame, {"text"}, {}, nullptr);
    replaceValues(*frame, "text", {ReplaceValuesMap(AnyDatabaseValue(std::string("x")), std::nullopt)}, nullptr);
    nullifyValues(*frame, "a", {AnyDatabaseValue(int32_t(1)), AnyDatabaseValue(int32_t(2))}, nullptr);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "Delete Columns");
    EXPECT_EQ(events[0].properties.value("columns_deleted").toLongLong(), 2);
    EXPECT_EQ(events[1].name, "Trim Column Values");
    // An empty value list is reported as 0 and stored as an empty subset.
    EXPECT_EQ(events[1].properties.value("n_values").toLongLong(), 0);
    EXPECT_TRUE(steps()[1].as<TrimTransform>()->valueSubset.empty());
    EXPECT_EQ(events[2].properties.value("total_replacements").toLongLong(), 1);
    EXPECT_EQ(events[3].name, "Nullify Column Values");
    EXPECT_EQ(events[3].properties.value("n_values").toLongLong(), 2);
    EXPECT_FALSE(undo().canUndo()) << "no undo manager, no undo";
}

TEST_F(ColumnOperationsTest, SortingAgainRewritesTheTrailingSortStepKeepingItsId)
{
    addSort(*frame, {FrameSortDescriptor("a", SortOrder::forward)}, &undo());
    const Uuid sortId = steps().back().id();
    // The second sort replaces the descriptors of the last step instead of adding a step, and the
    // kept id shows it is still the same step.
    addSort(*frame, {FrameSortDescriptor("B", SortOrder::reverse)}, &undo());
    ASSERT_EQ(steps().size(), 1u);
    EXPECT_EQ(steps()[0].id(), sortId);
    EXPECT_EQ(steps()[0].as<SortTransform>()->descriptors, (std::vector{FrameSortDescriptor("B", SortOrder::reverse)}));

    // The rewrite has its own undo entry: the first undo brings back the sort by "a", and the
    // second removes the step.
    undo().undo();
    EXPECT_EQ(steps()[0].as<SortTransform>()->descriptors, (std::vector{FrameSortDescriptor("a", SortOrder::forward)}));
    undo().undo();
    EXPECT_TRUE(steps().empty());

    // With a filter as the last step there is no trailing sort to rewrite, so the sort is appended
    // after it.
    applyFilterRules(*frame, {FilterRule{"a", ComparisonOperator::EQUALS, {AnyDatabaseValue(int32_t(1))}}}, &undo());
    addSort(*frame, {FrameSortDescriptor("a", SortOrder::forward)}, &undo());
    ASSERT_EQ(steps().size(), 2u);
    EXPECT_TRUE(steps()[0].as<FilterTransform>());
    EXPECT_TRUE(steps()[1].as<SortTransform>());
}

// The Edit menu never reads a bare Undo for a step: a change made without a
// name is named by the kind of step it adds, replaces or removes.
TEST_F(ColumnOperationsTest, AnUnnamedChangeIsNamedByItsStep)
{
    addSort(*frame, {FrameSortDescriptor("a", SortOrder::forward)}, &undo());
    EXPECT_EQ(undo().undoActionName(), "Sort");
    applyFilterRules(*frame, {FilterRule{"a", ComparisonOperator::EQUALS, {AnyDatabaseValue(int32_t(1))}}}, &undo());
    EXPECT_EQ(undo().undoActionName(), "Filter");
    // The undo runs replaceTransforms again, which compares [sort, filter] with [sort]. The filter
    // is the first step that differs, so the redo entry is named after it.
    undo().undo();
    EXPECT_EQ(undo().redoActionName(), "Filter") << "undone, it is redone by the same name";
    EXPECT_EQ(undo().undoActionName(), "Sort");
}

struct RenameCase {
    // Becomes part of the generated test's name, so it must be unique and hold only characters
    // GoogleTest accepts there, with no spaces.
    const char* label;
    std::string oldName;
    std::string newName;
    // When false, the test removes the schema before renaming.
    bool frameComputed;
    // Empty: accepted.
    QString alert;
};

class RenameColumnTest : public ColumnOperationsTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameColumnTest, ChecksTheNewNameBeforeAppending)
{
    const RenameCase& c = GetParam();
    if (!c.frameComputed)
        test::editState(*frame, [](FrameState& s) { s.schema.reset(); });
    // The answer is scripted before the call because renameColumn presents its alert while it
    // runs. Accepted cases script none, as they expect no alert.
    if (!c.alert.isEmpty())
        environment.alerts.answer("OK");

    const bool accepted = renameColumn(*frame, c.oldName, c.newName, &undo());

    EXPECT_EQ(accepted, c.alert.isEmpty());
    if (c.alert.isEmpty()) {
        ASSERT_EQ(steps().size(), 1u);
        EXPECT_EQ(steps()[0].as<RenameColumnTransform>()->newName, c.newName);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "Rename Column");
        EXPECT_TRUE(environment.alerts.presented().isEmpty());
    } else {
        // A refused name must leave no trace but the alert: no step and no event.
        EXPECT_TRUE(steps().empty());
        EXPECT_TRUE(events.empty());
        ASSERT_EQ(environment.alerts.presented().size(), 1);
        EXPECT_EQ(environment.alerts.presented()[0].message, c.alert);
        EXPECT_EQ(environment.alerts.presented()[0].style, Alert::Style::critical);
    }
}

// The column being renamed does not block its own new name, so "a" to "A" passes, while "b" is
// refused because of the other column "B". Keywords match as whole words in any case: "wHeRe" is
// refused, but "Selected" is accepted.
INSTANTIATE_TEST_SUITE_P(Names, RenameColumnTest,
    ::testing::Values(RenameCase{"FreeName", "a", "amount", true, {}},
        RenameCase{"OwnCaseChange", "a", "A", true, {}},
        RenameCase{"SelectedIsNoKeyword", "a", "Selected", true, {}},
        RenameCase{"TakenExactly", "a", "B", true,
            QStringLiteral("The column name \u201CB\u201D is already taken. Please choose a different name.")},
        // The engine binds b to the column B: refusing it keeps the step unambiguous.
        RenameCase{"TakenIgnoringAsciiCase", "a", "b", true,
            QStringLiteral("The column name \u201Cb\u201D is already taken. Please choose a different name.")},
        RenameCase{"Empty", "a", "", true,
            QStringLiteral("\u201C\u201D is not a valid column name. Please choose a different name.")},
        RenameCase{"KeywordAnyCase", "a", "wHeRe", true,
            QStringLiteral("\u201CwHeRe\u201D is not a valid column name. Please choose a different name.")},
        // A line break in a name breaks every header and file it is written to.
        RenameCase{"LineBreak", "a", "x\ny", true,
            QStringLiteral("\u201Cx\ny\u201D is not a valid column name. Please choose a different name.")},
        RenameCase{"NotComputedYet", "a", "z", false, QStringLiteral("Cannot rename yet... The frame is still computing.")}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(ColumnOperationsTest, RenamingToTheSameNameDoesNothing)
{
    // The result is true although nothing is added, so true means the name is acceptable, not that
    // a step exists.
    EXPECT_TRUE(renameColumn(*frame, "a", "a", &undo()));
    EXPECT_TRUE(steps().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(ColumnOperationsTest, SplitAppendsOneQuotedCustomColumnPerPartWithTheDocumentsUndo)
{
    // The column name holds a double quote and the separator a single one, so both kinds of
    // quoting are exercised. In the expression each is doubled, while columnName and
    // placedAfterColumn keep the plain name.
    const auto items = splitColumnExpressions("na\"me", "a'b", 2, true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].expression, "trim(split(\"na\"\"me\", 'a''b')[1])");
    EXPECT_EQ(items[1].columnName, "na\"me_split_2");
    EXPECT_EQ(items[1].placedAfterColumn, std::optional<std::string>("na\"me_split_1"));
    EXPECT_EQ(items[0].placedAfterColumn, std::optional<std::string>("na\"me"));

    // No undo manager is passed here, yet the document's manager gets one entry, and a single undo
    // removes both steps.
    splitColumn(*frame, items);
    ASSERT_EQ(steps().size(), 2u);
    const auto* second = steps()[1].as<CustomColumnTransform>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->outputType, CastableType::String());
    EXPECT_EQ(second->referencedColumns, (std::vector<std::string>{"na\"me"}));
    EXPECT_EQ(undo().undoCount(), 1u);
    undo().undo();
    EXPECT_TRUE(steps().empty());
}

TEST_F(ColumnOperationsTest, DuplicatesAreNumberedQuotedAndPlacedAfterTheirColumn)
{
    // The schema is shared and const, so it is copied, widened and swapped in whole.
    test::editState(*frame, [](FrameState& s) {
        Schema wider = *s.schema;
        wider.columns.emplace_back("Copy of a", CastableType::Integer(), "INTEGER");
        wider.columns.emplace_back("Copy of a (2)", CastableType::Integer(), "INTEGER");
        s.schema = std::make_shared<const Schema>(std::move(wider));
    });
    // "Copy of a" and "Copy of a (2)" are taken, so the first copy gets (3). The second "a" gets
    // (4), which shows that names given out during the call count as taken too. The unknown
    // "missing" is skipped without failing the rest.
    EXPECT_TRUE(duplicateColumns(*frame, {"a", "text", "a", "missing"}, &undo()));
    ASSERT_EQ(steps().size(), 3u);
    const auto* first = steps()[0].as<CustomColumnTransform>();
    EXPECT_EQ(first->name, "Copy of a (3)");
    EXPECT_EQ(first->expression, "\"a\"");
    EXPECT_EQ(first->placedAfterColumn, std::optional<std::string>("a"));
    EXPECT_EQ(first->outputType, CastableType::Integer());
    EXPECT_EQ(steps()[1].as<CustomColumnTransform>()->name, "Copy of text");
    EXPECT_EQ(steps()[2].as<CustomColumnTransform>()->name, "Copy of a (4)");
    EXPECT_EQ(undo().undoActionName(), "Duplicate Columns");
    EXPECT_EQ(undo().undoCount(), 1u);

    test::editState(*frame, [](FrameState& s) { s.schema.reset(); });
    // With no schema to look the columns up in, the call reports failure.
    EXPECT_FALSE(duplicateColumns(*frame, {"a"}, &undo()));
}

TEST(SplitColumnExpressions, FromTheEndIndexesByTheListLength)
{
    // For a value that splits into three pieces, the two indexes are 3 - 1 = 2 and 3 - 0 = 3, the
    // last two pieces in reading order.
    const auto items = splitColumnExpressions("c", ",", 2, false, true);
    EXPECT_EQ(items[0].expression, "split(\"c\", ',')[array_length(split(\"c\", ',')) - 1]");
    EXPECT_EQ(items[1].expression, "split(\"c\", ',')[array_length(split(\"c\", ',')) - 0]");
}

TEST(FrameEdits, UndoAfterTheFrameIsGoneDoesNothing)
{
    // Declared outside the block so that it outlives the frame and still holds the entry when undo
    // is called.
    UndoManager undo;
    {
        auto frame = DataFrame::make(nullptr, flowFrame("gone"));
        addTransforms(*frame, {AnyTransform(DropDuplicatesTransform({"a"}))}, &undo, std::string("Drop"));
        EXPECT_EQ(undo.undoActionName(), "Drop");
    }
    // The entry holds the frame through a QPointer, which is null by now, so its action does
    // nothing and registers no redo.
    undo.undo();
    EXPECT_FALSE(undo.canRedo());
}

} // namespace
} // namespace vorn
