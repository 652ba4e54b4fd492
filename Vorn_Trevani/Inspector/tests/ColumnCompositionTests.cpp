/*
 * Exercises the way from a schema to a stored step: the pure sort and filter functions first, then
 * the step that writes the displayed names into a frame, and last the row arithmetic behind
 * dragging columns. The schema constant feeds both the pure tests and the fixture, so a change to
 * its names shifts the expected orders in both. Displayed order matters beyond the screen, since
 * the names handed to applyComposition become the step's columns and the runner's column priority.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Inspector/ColumnComposition.h"
#include "VornTrevani/Inspector/ColumnMoves.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// "b" and "B" differ only by case. By code point B (0x42) comes before a (0x61) and b (0x62), an
// order that a sort ignoring case would not give.
const std::vector<SchemaItem> schema{SchemaItem("b", CastableType::String(), "VARCHAR"),
    SchemaItem("a", CastableType::Integer(), "INTEGER"), SchemaItem("B", CastableType::Bool(), "BOOLEAN")};

std::vector<std::string> namesOf(const std::vector<SchemaItem>& columns)
{
    std::vector<std::string> names;
    for (const SchemaItem& column : columns)
        names.push_back(column.name);
    return names;
}

// Starts from a chosen type option and then overrides the comparison, so a test can pair the same
// type value with Contains as well as with Is.
Filter typeToken(FilterType type, const char* value)
{
    Filter filter = Filter::chosen(columnTypeFilterOption(), QString::fromLatin1(value));
    filter.type = type;
    return filter;
}

TEST(ColumnComposition, SortsByCodePointStablyAndFiltersByTypeGroup)
{
    EXPECT_EQ(namesOf(sortedColumns(schema, ColumnSortOrder::none)), (std::vector<std::string>{"b", "a", "B"}));
    EXPECT_EQ(namesOf(sortedColumns(schema, ColumnSortOrder::ascending)), (std::vector<std::string>{"B", "a", "b"}))
        << "capitals first";
    EXPECT_EQ(namesOf(sortedColumns(schema, ColumnSortOrder::descending)), (std::vector<std::string>{"b", "a", "B"}));

    // "é" composed and decomposed are one name to the sort: schema order stays.
    const std::vector<SchemaItem> accents{SchemaItem("e\xcc\x81", CastableType::String(), "VARCHAR"),
        SchemaItem("z", CastableType::String(), "VARCHAR"), SchemaItem("\xc3\xa9", CastableType::String(), "VARCHAR")};
    EXPECT_EQ(namesOf(sortedColumns(accents, ColumnSortOrder::ascending)),
        (std::vector<std::string>{"z", "e\xcc\x81", "\xc3\xa9"}));
    // The two accented names also keep their schema order when descending. Reversing the ascending
    // result would swap them, so the descending sort has to be stable in its own right.
    EXPECT_EQ(namesOf(sortedColumns(accents, ColumnSortOrder::descending)),
        (std::vector<std::string>{"e\xcc\x81", "\xc3\xa9", "z"}));

    const FilterState integers{{typeToken(FilterType::Is, "Integer")}, QString()};
    EXPECT_EQ(namesOf(displayedColumns(schema, ColumnSortOrder::ascending, integers)), std::vector<std::string>{"a"});
    // Contains finds no column by type, even with a type's exact value, and the result is an empty
    // list rather than the unfiltered schema.
    const FilterState contains{{typeToken(FilterType::Contains, "Integer")}, QString()};
    EXPECT_TRUE(displayedColumns(schema, ColumnSortOrder::none, contains).empty()) << "No Filter Results";
    const FilterState typing{{}, QStringLiteral("zzz")};
    EXPECT_EQ(displayedColumns(schema, ColumnSortOrder::none, typing).size(), 3u) << "typed text is not a token yet";

    EXPECT_FALSE(isDisplayActive(ColumnSortOrder::none, typing));
    EXPECT_TRUE(isDisplayActive(ColumnSortOrder::descending, {}));
    EXPECT_TRUE(isDisplayActive(ColumnSortOrder::none, integers));
}

TEST(ColumnComposition, TheSortMenuNamesEachOrderAndAnEmptyTitleIsTheDefault)
{
    EXPECT_EQ(sortMenuTitles(), (QStringList{QStringLiteral("Default Order"), QStringLiteral("Sort A-Z"), QStringLiteral("Sort Z-A")}));
    EXPECT_EQ(sortOrderChosen(QStringLiteral("Sort Z-A"), ColumnSortOrder::none), ColumnSortOrder::descending);
    EXPECT_EQ(sortOrderChosen(QString(), ColumnSortOrder::ascending), ColumnSortOrder::none);
    // An unknown title keeps the current order, unlike the empty title, which resets it to none.
    EXPECT_EQ(sortOrderChosen(QStringLiteral("Shuffle"), ColumnSortOrder::ascending), ColumnSortOrder::ascending);
}

// Holds one frame whose schema is put straight into its state, so the tests know its columns
// without running a query.
class ApplyComposition : public ::testing::Test {
protected:
    ApplyComposition()
        : document(environment.services())
    {
        frame = DataFrame::make(&document, test::flowFrame("orders"));
        test::editState(*frame, [](FrameState& s) { s.schema = std::make_shared<const Schema>(schema); });
    }
    // Read through the frame on each call, so it shows the steps after an apply as well as after
    // an undo.
    const std::vector<AnyTransform>& steps() const { return frame->flowDataFrame()->transforms(); }

    // Declared before the document, which is built from its services and must be destroyed before
    // it.
    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr frame;
};

TEST_F(ApplyComposition, IsOneUndoableKeepColumnsStepOfTheDisplayedNames)
{
    UndoManager& undo = document.undoManager();
    const auto shown = namesOf(displayedColumns(schema, ColumnSortOrder::ascending, {}));
    EXPECT_EQ(applyComposition(*frame, shown, &undo), ApplyOutcome::applied);
    ASSERT_EQ(steps().size(), 1u);
    ASSERT_TRUE(steps()[0].as<KeepColumnsTransform>());
    EXPECT_EQ(steps()[0].as<KeepColumnsTransform>()->columns, (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_EQ(frameRunner(*frame).columnsPriority(), (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_EQ(undo.undoCount(), 1u);

    EXPECT_EQ(applyComposition(*frame, shown, &undo), ApplyOutcome::applied);
    EXPECT_EQ(steps().size(), 1u) << "the same step as the last adds nothing";
    EXPECT_EQ(undo.undoCount(), 1u) << "and leaves no undo entry";

    // A single undo empties the steps, which confirms that the repeated apply above left nothing
    // behind.
    undo.undo();
    EXPECT_TRUE(steps().empty());
}

TEST_F(ApplyComposition, WithNoColumnDisplayedAddsNoStepTheEngineWouldRefuse)
{
    EXPECT_EQ(applyComposition(*frame, {}, &document.undoManager()), ApplyOutcome::nothingDisplayed);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(document.undoManager().undoCount(), 0u);
}

// One drag over the six rows c0 to c5. The drop is a gap between rows, with 0 above the first and
// 6 below the last; first and count give the place of the moved block in the new order.
struct MoveCase {
    const char* name;
    std::vector<int> moved;
    int drop;
    std::vector<std::string> order;
    int first;
    int count;
};

class ColumnMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ColumnMoves, LandWhereTheIndicatorStood)
{
    const MoveCase& c = GetParam();
    const ColumnMove move = moveRows({"c0", "c1", "c2", "c3", "c4", "c5"}, c.moved, c.drop);
    EXPECT_EQ(move.order, c.order);
    EXPECT_EQ(move.first, c.first);
    EXPECT_EQ(move.count, c.count);
}

// In the first case rows 1 and 5 leave c0, c2, c3, c4. Row 1 stood above gap 3, so the gap shifts
// to 2, and c1 and c5 land there in row order although 5 was given first. A drop at 40 is cut to
// 6, and taking out row 1 makes that 5. The case names become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ColumnMoves,
    ::testing::Values(MoveCase{"OneAndFiveAboveThree", {5, 1}, 3, {"c0", "c2", "c1", "c5", "c3", "c4"}, 2, 2},
        MoveCase{"ZeroAndFiveAboveOne", {0, 5}, 1, {"c0", "c5", "c1", "c2", "c3", "c4"}, 0, 2},
        MoveCase{"ZeroBelowTheLast", {0}, 6, {"c1", "c2", "c3", "c4", "c5", "c0"}, 5, 1},
        MoveCase{"WhereItStands", {2}, 2, {"c0", "c1", "c2", "c3", "c4", "c5"}, 2, 1},
        MoveCase{"PastTheEndIsTheEnd", {1}, 40, {"c0", "c2", "c3", "c4", "c5", "c1"}, 5, 1},
        MoveCase{"RowsOutsideAreIgnored", {9, -1}, 0, {"c0", "c1", "c2", "c3", "c4", "c5"}, 0, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& testCase) { return std::string(testCase.param.name); });

TEST(DraggedRowNumber, IsADecimalIntegerWithAnOptionalSign)
{
    EXPECT_EQ(draggedRowNumber("3"), 3);
    EXPECT_EQ(draggedRowNumber("+3"), 3);
    EXPECT_EQ(draggedRowNumber("-2"), -2);
    EXPECT_EQ(draggedRowNumber("0012"), 12);
    // Both ends of the 64-bit range are accepted, while one step past either is in the refused
    // list below, so overflow must be detected and not wrapped.
    EXPECT_EQ(draggedRowNumber("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(draggedRowNumber("-9223372036854775808"), INT64_MIN);
    // Each text is refused as a whole: blanks, hex, fractions, exponents and digits outside ASCII
    // must not yield the number that their leading part would give.
    for (const char* bad : {"", "+", "-", " 3", "3 ", "0x3", "3.0", "1e2", "9223372036854775808", "-9223372036854775809", "٣"})
        EXPECT_FALSE(draggedRowNumber(QByteArray(bad))) << bad;
}

} // namespace
} // namespace vorn
