// What one pipeline step changes, computed from the schemas before and after
// it, and the marks the grid draws for it.

#include "VornTrevani/TableGrid/TableDiff.h"
#include "VornTrevani/TableGrid/TableDiffAnnotation.h"

#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/TrimTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The third SchemaItem argument is derived from the type, so a column's type and its spelling
// cannot disagree in these tests.
std::vector<SchemaItem> schema(std::initializer_list<std::pair<const char*, CastableType>> columns)
{
    std::vector<SchemaItem> items;
    for (const auto& [name, type] : columns)
        items.emplace_back(name, type, type.stringTypeRepresentation());
    return items;
}

// For tests where only names and order matter: all columns share one type, so no difference in
// type can enter the result.
std::vector<SchemaItem> strings(std::initializer_list<const char*> names)
{
    std::vector<SchemaItem> items;
    for (const char* name : names)
        items.emplace_back(name, CastableType::String(), "VARCHAR");
    return items;
}

// Precision and scale travel in the extra type info, beside the type id. Two decimals built here
// can therefore share an id and still be different types.
CastableType decimal(int64_t precision, int64_t scale)
{
    ExtraTypeInfo info;
    info.precision = precision;
    info.scale = scale;
    return CastableType(CastableTypeId::Decimal, info);
}

TEST(TableDiff, DeletedAndAddedColumnsWithTheirMarkers)
{
    // With no transform given, columns are matched by name alone: "b" and "d" have no partner
    // after the step, "e" has none before it. The 4 and 3 are row counts, which are passed through
    // and do not affect the columns.
    const TableDiff diff(strings({"a", "b", "c", "d"}), strings({"a", "c", "e"}), 4, 3, std::nullopt);
    const std::map<std::string, ColumnChange> expected{
        {"b", ColumnChange::deleted()}, {"d", ColumnChange::deleted()}, {"e", ColumnChange::added()}};
    EXPECT_EQ(diff.columnChanges, expected);
    // A marker's position is an index into the columns after the step. "b" stood between "a" and
    // "c", and "c" is now at 1; "d" followed "c", so its marker is at 2, where "e" now stands.
    EXPECT_EQ(diff.deletedColumnMarkers,
        (std::vector<DeletedColumnMarker>{{1, {"b"}}, {2, {"d"}}}));
    EXPECT_EQ(diff.rowCountBefore, 4u);
    EXPECT_EQ(diff.rowCountAfter, 3u);
}

TEST(TableDiff, ALeadingDeletionStandsBeforeTheFirstSurvivor)
{
    // No surviving column precedes "x", so its marker takes position 0.
    const TableDiff diff(strings({"x", "a"}), strings({"a"}), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(diff.deletedColumnMarkers, (std::vector<DeletedColumnMarker>{{0, {"x"}}}));
}

TEST(TableDiff, ARenameIsNeitherAddedNorDeleted)
{
    // By name alone this would be "b" deleted and "bb" added. The transform supplies the link
    // between them, and the change is stored under the new name with the old one inside it.
    const TableDiff diff(strings({"a", "b", "c"}), strings({"a", "bb", "c"}), std::nullopt, std::nullopt,
        AnyTransform(RenameColumnTransform("b", "bb")));
    const std::map<std::string, ColumnChange> expected{{"bb", ColumnChange::renamed("b")}};
    EXPECT_EQ(diff.columnChanges, expected);
    EXPECT_TRUE(diff.deletedColumnMarkers.empty());
}

TEST(TableDiff, RetypedColumnsIncludingDecimalPrecision)
{
    const TableDiff cast(schema({{"a", CastableType::Integer()}}), schema({{"a", CastableType::String()}}),
        std::nullopt, std::nullopt, AnyTransform(ColumnCastTransform("a", CastableType::String())));
    EXPECT_EQ(cast.columnChanges.at("a"), ColumnChange::typeChanged(CastableType::Integer(), CastableType::String()));

    // Both sides are decimals of scale 2 and only the precision grows, from 10 to 12. No transform
    // is passed, so the change has to be found by comparing the full types, not just their ids.
    const TableDiff precision(
        schema({{"d", decimal(10, 2)}}), schema({{"d", decimal(12, 2)}}), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(precision.columnChanges.at("d").kind, ColumnChange::Kind::typeChanged);

    const TableDiff same(strings({"a", "b"}), strings({"a", "b"}), 1, 1, std::nullopt);
    EXPECT_TRUE(same.columnChanges.empty());
    EXPECT_TRUE(same.deletedColumnMarkers.empty());
}

TEST(TableDiff, TwoInputColumnsOfOneNameDoNotFail)
{
    // The name "a" is ambiguous before the step. The surviving Integer "a" must count as
    // unchanged: neither a type change from the String column nor a deletion of the duplicate is
    // reported.
    const TableDiff diff(schema({{"a", CastableType::Integer()}, {"a", CastableType::String()}}),
        schema({{"a", CastableType::Integer()}}), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(diff.columnChanges.empty());
}

TEST(TableDiffAnnotation, RenamedTitleWinsOverTheStepsMergeColumn)
{
    // The diff is filled by hand, so the annotation is tested apart from the schema comparison.
    TableDiff diff;
    diff.columnChanges["m"] = ColumnChange::renamed("old");
    diff.transform = AnyTransform(MergeValuesTransform("m", {AnyDatabaseValue("x")}, AnyDatabaseValue("y")));
    const TableDiffAnnotation annotation(diff);
    EXPECT_EQ(annotation.columnColor("m"), TableDiffAnnotation::changedTitle);
    // Without the rename entry a "y" in this column would be marked as a merge result, as the next
    // test shows. The rename takes precedence and leaves the cells plain.
    EXPECT_EQ(annotation.cellColor("m", QString("y")), std::nullopt);
}

TEST(TableDiffAnnotation, MergedAndReplacedValuesAreMarked)
{
    TableDiff merge;
    merge.transform = AnyTransform(MergeValuesTransform("m", {AnyDatabaseValue("x")}, AnyDatabaseValue("y")));
    const TableDiffAnnotation merged(merge);
    // Only the value merged into is marked; "x", a source of the merge, is not.
    EXPECT_EQ(merged.cellColor("m", QString("y")), TableDiffAnnotation::changedValue);
    EXPECT_EQ(merged.cellColor("m", QString("x")), std::nullopt);
    EXPECT_EQ(merged.cellColor("m", std::nullopt), std::nullopt);

    TableDiff mergeToNull;
    mergeToNull.transform = AnyTransform(MergeValuesTransform("m", {AnyDatabaseValue("x")}, std::nullopt));
    // Marks are found by comparing cell text, and a null has none, so a null cell stays unmarked
    // even when null is the merge's result.
    EXPECT_EQ(TableDiffAnnotation(mergeToNull).cellColor("m", std::nullopt), std::nullopt);

    TableDiff replace;
    replace.transform = AnyTransform(ReplaceValuesTransform("r",
        {ReplaceValuesMap(AnyDatabaseValue("a"), AnyDatabaseValue(int64_t(7))),
            ReplaceValuesMap(AnyDatabaseValue("b"), std::nullopt)}));
    const TableDiffAnnotation replaced(replace);
    // Targets are kept as text, so the integer 7 is stored as "7" and matches a displayed "7". The
    // mapping to null adds no entry.
    EXPECT_EQ(replaced.replaceToValues(), std::set<std::string>{"7"});
    EXPECT_EQ(replaced.cellColor("r", QString("7")), TableDiffAnnotation::changedValue);
    EXPECT_EQ(replaced.cellColor("other", QString("7")), std::nullopt);
}

TEST(TableDiffAnnotation, AddedDeletedAndRewrittenColumnsMarkTitleAndEveryCell)
{
    TableDiff diff;
    diff.columnChanges["new"] = ColumnChange::added();
    diff.columnChanges["gone"] = ColumnChange::deleted();
    // "t" has no entry in the column changes, so its marks can come only from the transform.
    diff.transform = AnyTransform(TrimTransform("t", {}));
    const TableDiffAnnotation annotation(diff);
    EXPECT_EQ(annotation.columnColor("new"), TableDiffAnnotation::addedColumn);
    // A mark for the whole column does not depend on the cell's value, so a null cell gets it too.
    EXPECT_EQ(annotation.cellColor("new", std::nullopt), TableDiffAnnotation::addedColumn);
    EXPECT_EQ(annotation.columnColor("gone"), TableDiffAnnotation::deletedColumn);
    EXPECT_EQ(annotation.cellColor("gone", QString("v")), TableDiffAnnotation::deletedColumn);
    EXPECT_EQ(annotation.columnColor("t"), TableDiffAnnotation::changedTitle);
    EXPECT_EQ(annotation.cellColor("t", QString("anything")), TableDiffAnnotation::changedValue);
    EXPECT_EQ(annotation.columnColor("New"), std::nullopt) << "titles match exactly";
    TableDiff retyped;
    retyped.columnChanges["n"] = ColumnChange::typeChanged(CastableType::String(), CastableType::Double());
    EXPECT_EQ(TableDiffAnnotation(retyped).columnColor("n"), TableDiffAnnotation::changedTitle);
    // A type change marks the title alone; the cells keep their plain look.
    EXPECT_EQ(TableDiffAnnotation(retyped).cellColor("n", QString("1.5")), std::nullopt);
    EXPECT_EQ(annotation.columnColor("plain"), std::nullopt);
}

} // namespace
} // namespace vorn
