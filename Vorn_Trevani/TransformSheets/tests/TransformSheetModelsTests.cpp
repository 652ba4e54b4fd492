// The sheets' rules without an engine: sort levels, the group-by areas and
// their drag payload, the column list's filter, split expressions and the
// merge sheet's new value.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TransformSheets/GroupBySheetModel.h"
#include "VornTrevani/TransformSheets/MergeValuesSheetModel.h"
#include "VornTrevani/TransformSheets/SortBySheetModel.h"
#include "VornTrevani/TransformSheets/SplitColumnSheetModel.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The third argument is derived from the type exactly as fromJson does it, so items built here
// compare equal after a round trip.
SchemaItem column(const std::string& name, CastableTypeId type)
{
    const CastableType t(type);
    return SchemaItem(name, t, t.stringTypeRepresentation());
}

// The tests depend on both the order and the mix: filtered lists are expected in this order,
// "amount" and "amount_id" share a prefix, and there are two integer widths and three date or time
// types.
Schema salesSchema()
{
    return Schema({column("region", CastableTypeId::String), column("amount", CastableTypeId::Double),
        column("qty", CastableTypeId::Integer), column("day", CastableTypeId::Date),
        column("price", CastableTypeId::Decimal), column("at", CastableTypeId::TimestampS),
        column("t", CastableTypeId::TimeTZ), column("amount_id", CastableTypeId::BigInt)});
}

// An unknown name throws, so a misspelt column fails the test instead of comparing some other
// item.
const GroupByTransferableItem& entry(const GroupBySheetModel& model, const std::string& name)
{
    for (const auto& item : model.items())
        if (item.schemaItem.name == name)
            return item;
    throw std::out_of_range(name);
}

// Gives entries such as "qty:Average" in list order, so one comparison checks column, aggregation
// and position.
std::vector<std::string> aggregations(const GroupBySheetModel& model)
{
    std::vector<std::string> out;
    for (const auto& e : model.selectedAggregations())
        out.push_back(e.schemaItem.name + ":" + std::string(rawValue(e.aggregationType)));
    return out;
}

std::vector<std::string> names(const std::vector<GroupByTransferableItem>& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.schemaItem.name);
    return out;
}

TEST(SortBySheet, LevelsStartFromTheRequestAndEditInPlace)
{
    // The repeated "b" is deliberate input: its two levels have equal columns and orders, and only
    // their ids differ.
    SortBySheetModel model({"a", "b", "c"}, {"b", "a", "b"});
    ASSERT_EQ(model.levels().size(), 3u) << "repeated names give repeated levels";
    EXPECT_EQ(SortBySheetModel::levelLabel(0), "Sort by");
    EXPECT_EQ(SortBySheetModel::levelLabel(1), "Then by");
    // The id is taken before the move because the column name could not show which "b" ended up
    // first.
    const Uuid movedId = model.levels()[2].id;
    model.moveLevel(2, 0);
    EXPECT_EQ(model.levels()[0].id, movedId) << "the dragged level becomes the primary key";
    model.setOrder(0, SortOrder::reverse);
    // After the move the columns are b, b, a. Removing index 1 drops the other "b", leaving the
    // reversed one and "a", and addLevel then appends a second "a".
    model.removeLevels({model.levels()[1].id});
    model.addLevel();
    const auto descriptors = model.descriptors();
    ASSERT_EQ(descriptors.size(), 3u);
    EXPECT_EQ(descriptors[0], FrameSortDescriptor("b", SortOrder::reverse));
    EXPECT_EQ(descriptors[1], FrameSortDescriptor("a", SortOrder::forward));
    EXPECT_EQ(descriptors[2], FrameSortDescriptor("a", SortOrder::forward)) << "+ adds the first column, ascending";

    SortBySheetModel empty({}, {});
    EXPECT_FALSE(empty.canSort());
    // The call must be harmless with an empty column list, where there is no first column to copy.
    empty.addLevel();
    EXPECT_FALSE(empty.canSort()) << "no columns: nothing to add";
}

TEST(GroupBySheet, PreselectionSplitsByTypeAndIgnoresUnknownNames)
{
    // "qty" is numeric and becomes an aggregation, "region" is text and becomes a grouping column.
    // The unknown name is dropped and the second "region" adds no entry.
    const GroupBySheetModel model(salesSchema(), {"qty", "region", "missing", "region"});
    EXPECT_EQ(names(model.selectedColumns()), (std::vector<std::string> {"region"}));
    EXPECT_EQ(aggregations(model), (std::vector<std::string> {"qty:Average"}));
    EXPECT_TRUE(model.canGroup());
    EXPECT_FALSE(GroupBySheetModel(salesSchema(), {"qty"}).canGroup()) << "no grouping key yet";
}

TEST(GroupBySheet, DropsFollowTheAreasRules)
{
    GroupBySheetModel model(salesSchema(), {});
    // Runs a drop in the order the model expects: begin the drag, ask the area, then drop. A
    // refusal by the area and a drop that adds nothing both come back as false.
    const auto drop = [&](GroupByArea area, const GroupByTransferableItem& item, GroupBySourceType from) {
        model.beginDrag(from);
        if (!model.acceptsDrop(area))
            return false;
        return area == GroupByArea::groupBy ? model.dropOnGroupBy({item}) : model.dropOnAggregations({item});
    };
    // Repeated drops of one column do not duplicate an entry; each takes the next aggregation that
    // column does not use yet.
    for (int i = 0; i < 3; ++i)
        drop(GroupByArea::aggregations, entry(model, "amount"), GroupBySourceType::Items);
    EXPECT_EQ(aggregations(model),
        (std::vector<std::string> {"amount:Average", "amount:Geometric Average", "amount:Sum"}));

    // Eight drops are one more than a text column has aggregations, so the last one must add
    // nothing.
    for (int i = 0; i < 8; ++i)
        drop(GroupByArea::aggregations, entry(model, "region"), GroupBySourceType::Items);
    EXPECT_EQ(std::count_if(model.selectedAggregations().begin(), model.selectedAggregations().end(),
                  [](const auto& e) { return e.schemaItem.name == "region"; }),
        7) << "a text column takes its seven aggregations, then nothing";

    // The first drop adds "day" to the grouping columns. The second is accepted by the area but
    // refused by the duplicate check.
    EXPECT_TRUE(drop(GroupByArea::groupBy, entry(model, "day"), GroupBySourceType::Items));
    EXPECT_FALSE(drop(GroupByArea::groupBy, entry(model, "day"), GroupBySourceType::Items)) << "same column twice";
    EXPECT_FALSE(model.draggingSource()) << "a drop clears the source";

    // A "Group By" entry dragged onto "Aggregations" moves there.
    const GroupByTransferableItem grouped = model.selectedColumns().front();
    // The dragged entry was copied beforehand, since this drop removes the original from the
    // grouping list. It arrives last among the aggregations with Count.
    EXPECT_TRUE(drop(GroupByArea::aggregations, grouped, GroupBySourceType::SelectedColumns));
    EXPECT_TRUE(model.selectedColumns().empty());
    EXPECT_EQ(aggregations(model).back(), "day:Count");

    // An aggregation dragged to "Group By" moves only that entry.
    const GroupByTransferableItem sum = model.selectedAggregations()[2];
    // The "amount" entries were dropped first, so index 2 is "amount:Sum". Only that entry leaves;
    // Average and Geometric Average stay at 0 and 1.
    EXPECT_TRUE(drop(GroupByArea::groupBy, sum, GroupBySourceType::SelectedAggregations));
    EXPECT_EQ(names(model.selectedColumns()), (std::vector<std::string> {"amount"}));
    EXPECT_EQ(aggregations(model)[1], "amount:Geometric Average");
    // The list is stored so that both iterators of the count below belong to the same vector.
    const std::vector<std::string> afterMove = aggregations(model);
    EXPECT_EQ(std::count(afterMove.begin(), afterMove.end(), "amount:Sum"), 0);
    // Already grouped: the aggregation stays where it is.
    const GroupByTransferableItem average = model.selectedAggregations()[0];
    // "amount" became a grouping column in the previous move, so this drop is refused and the
    // source list must not lose the entry.
    EXPECT_FALSE(drop(GroupByArea::groupBy, average, GroupBySourceType::SelectedAggregations));
    EXPECT_EQ(aggregations(model)[0], "amount:Average");

    // No drag of this sheet in progress: no area is a target; an area never
    // takes its own rows.
    model.endDrag();
    // Without a running drag there is no source to judge, so even an area that could take rows
    // says no.
    EXPECT_FALSE(model.acceptsDrop(GroupByArea::groupBy));
    model.beginDrag(GroupBySourceType::SelectedColumns);
    EXPECT_FALSE(model.acceptsDrop(GroupByArea::groupBy));
    EXPECT_TRUE(model.acceptsDrop(GroupByArea::aggregations));

    // An entry naming no column of the frame (or another type) adds nothing.
    GroupByTransferableItem stranger = GroupByTransferableItem::make(column("secret", CastableTypeId::String),
        GroupBySourceType::Items, AggregationType::Count);
    GroupByTransferableItem retyped = entry(model, "qty");
    // The copy keeps the name "qty" but not its type, which shows that matching a column by name
    // alone is not enough.
    retyped.schemaItem.type = CastableType::String();
    model.beginDrag(GroupBySourceType::Items);
    // The drop is called directly, without asking the area first, so the refusal comes from the
    // check of the entries themselves.
    EXPECT_FALSE(model.dropOnGroupBy({stranger, retyped}));
}

TEST(GroupBySheet, StepHasAreaOrderAndNoGranularity)
{
    // "region" and "day" become grouping columns in that order, and "qty" starts the aggregations
    // with Average.
    GroupBySheetModel model(salesSchema(), {"region", "day", "qty"});
    model.beginDrag(GroupBySourceType::Items);
    model.dropOnAggregations({entry(model, "amount")});
    // The dropped "amount" follows "qty" at index 1. Changing it twice checks that the entry can
    // still be found and keeps its place after its aggregation changes.
    model.setAggregation(model.selectedAggregations()[1].id, AggregationType::Max);
    model.setAggregation(model.selectedAggregations()[1].id, AggregationType::Mode);
    // Moving index 1 to 0 turns region, day into day, region, and the step must list its grouping
    // columns in that new order.
    model.move(GroupByArea::groupBy, 1, 0);
    const GroupByTransform step = model.transform();
    EXPECT_EQ(step.groupingColumns, (std::vector<std::string> {"day", "region"}));
    EXPECT_EQ(step.groupingAggregates, (std::vector<GroupByAggregateItem> {{"qty", AggregationType::Average},
                                           {"amount", AggregationType::Mode}}));
    EXPECT_TRUE(step.groupingGranularities.empty());

    GroupBySheetModel text(salesSchema(), {"region"});
    text.beginDrag(GroupBySourceType::Items);
    text.dropOnAggregations({entry(text, "region")});
    // The drop gave the text column Count. Setting an aggregation that its type does not offer
    // leaves the entry unchanged.
    text.setAggregation(text.selectedAggregations()[0].id, AggregationType::Sum);
    EXPECT_EQ(text.selectedAggregations()[0].aggregationType, AggregationType::Count) << "Sum is not offered for text";
    EXPECT_EQ(GroupBySheetModel::allowedAggregations(CastableType::String()).size(), 7u);
    EXPECT_EQ(GroupBySheetModel::allowedAggregations(CastableType(CastableTypeId::Decimal)).size(), 15u);
}

// One filter and the column names it should leave, in schema order. The value is plain text
// because it may name a type group or be part of a name.
struct FilterCase {
    FilterType type;
    const char* value;
    std::vector<std::string> shown;
};

class GroupByColumnFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(GroupByColumnFilter, ShowsTheMatchingColumns)
{
    const GroupBySheetModel model(salesSchema(), {});
    Filter filter;
    filter.type = GetParam().type;
    filter.value = QString::fromUtf8(GetParam().value);
    EXPECT_EQ(names(model.filteredItems(FilterState {{filter}, {}})), GetParam().shown);
}

// The type cases compare groups, not type ids: "Decimal" finds the Double column but not the
// Decimal one, "Time" finds the Date column alone, and "Integer" covers Integer and BigInt. An
// unknown group matches nothing. "AM" finding "amount" shows that name matching ignores case.
INSTANTIATE_TEST_SUITE_P(Cases, GroupByColumnFilter,
    ::testing::Values(FilterCase {FilterType::Is, "Decimal", {"amount"}},
        FilterCase {FilterType::Is, "Time", {"day"}},
        FilterCase {FilterType::IsNot, "Time", {"region", "amount", "qty", "price", "at", "t", "amount_id"}},
        FilterCase {FilterType::Is, "Colour", {}}, FilterCase {FilterType::Is, "Integer", {"qty", "amount_id"}},
        FilterCase {FilterType::BeginsWith, "AM", {"amount", "amount_id"}},
        FilterCase {FilterType::EndsWith, "id", {"amount_id"}},
        FilterCase {FilterType::DoesNotContain, "a", {"region", "qty", "price", "t"}}));

TEST(GroupByColumnFilter, TokensAndTextCombine)
{
    const GroupBySheetModel model(salesSchema(), {});
    Filter integer;
    integer.type = FilterType::Is;
    integer.value = "Integer";
    Filter begins;
    begins.type = FilterType::BeginsWith;
    begins.value = "amount";
    // The type filter alone leaves "qty" and "amount_id", the prefix alone "amount" and
    // "amount_id". Only the column meeting both remains, so filters combine with "and".
    EXPECT_EQ(names(model.filteredItems(FilterState {{integer, begins}, {}})), (std::vector<std::string> {"amount_id"}));
    // Free text is searched inside the name and ignores case, so "ID" finds "amount_id" without a
    // filter token.
    EXPECT_EQ(names(model.filteredItems(FilterState {{}, "ID"})), (std::vector<std::string> {"amount_id"}));
}

TEST(GroupByPayload, JsonFormAndRoundTrip)
{
    ExtraTypeInfo info;
    info.precision = 10;
    info.scale = 2;
    const CastableType decimal(CastableTypeId::Decimal, info);
    // "DEC" differs from the name derived from the type, which makes it visible below that this
    // text does not survive the payload.
    GroupByTransferableItem item = GroupByTransferableItem::make(SchemaItem("price", decimal, "DEC"),
        GroupBySourceType::SelectedAggregations, AggregationType::StdDevPop);
    const Json json = item.toJson();
    EXPECT_EQ(json["source"], "SelectedAggregations");
    EXPECT_EQ(json["aggregationType"], "Population Std Dev.");
    EXPECT_EQ(json["schemaItem"]["type"]["typeInfo"], Json::parse(R"({"precision":10,"scale":2})"));
    // A type without precision or scale is written with its id alone, with no empty typeInfo
    // object.
    EXPECT_EQ(GroupByTransferableItem::make(column("s", CastableTypeId::String), GroupBySourceType::Items,
                  AggregationType::Count)
                  .toJson()["schemaItem"]["type"],
        Json::parse(R"({"id":"String"})"));

    const GroupByTransferableItem back = GroupByTransferableItem::fromJson(json);
    // The expected item gets the derived name before the comparison, because that is the one field
    // fromJson cannot restore.
    item.schemaItem.originalTypeName = decimal.stringTypeRepresentation();
    EXPECT_EQ(back, item) << "only the engine type text is read back from the type";

    // One entry: its JSON object itself, compact, keys in their order.
    std::unique_ptr<QMimeData> data(makeGroupByMimeData({item}));
    EXPECT_EQ(data->text().toStdString(), item.id) << "a text target receives the id";
    EXPECT_EQ(data->data(groupByItemMimeType()).toStdString(), item.toJson().dump());
    // In alphabetical order "aggregationType" would come first, so finding "id" shows that keys
    // keep the order in which toJson adds them.
    EXPECT_EQ(Json::parse(data->data(groupByItemMimeType()).toStdString()).begin().key(), "id");
    ASSERT_TRUE(readGroupByMimeData(*data));
    EXPECT_EQ(readGroupByMimeData(*data)->front(), item);
    // Several rows dragged at once: an array of the entries.
    const GroupByTransferableItem other = GroupByTransferableItem::make(column("s", CastableTypeId::String),
        GroupBySourceType::Items, AggregationType::Count);
    std::unique_ptr<QMimeData> both(makeGroupByMimeData({item, other}));
    // Comparing whole vectors checks the order of the entries as well as their content.
    EXPECT_EQ(readGroupByMimeData(*both), (std::vector {item, other}));
    EXPECT_EQ(both->text().toStdString(), item.id + "\n" + other.id);
    // Each text fails at another stage: a missing schemaItem, text that is not JSON, an array
    // element that is not an object, and a complete entry whose source is unknown.
    for (const char* bad : {R"({"id":"x"})", "not json", "[1]",
             R"({"id":"x","schemaItem":{"name":"a","type":{"id":"String"}},"source":"Elsewhere","aggregationType":"Count"})"}) {
        QMimeData broken;
        broken.setData(groupByItemMimeType(), bad);
        EXPECT_FALSE(readGroupByMimeData(broken)) << bad;
    }
}

TEST(SplitColumnSheet, ExpressionsQuoteTheColumnAndTheSeparator)
{
    // Both inputs contain the character that would end their own quoting. The double quote in the
    // name and the single quote in the separator must each come out doubled for the expression to
    // stay intact.
    const auto items = splitColumnExpressions("a\"b", "'", 2, true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].expression, "trim(split(\"a\"\"b\", '''')[1])");
    EXPECT_EQ(items[1].expression, "trim(split(\"a\"\"b\", '''')[2])");
    EXPECT_EQ(items[0].columnName, "a\"b_split_1");
    // The second new column is placed after the first new one, not after the source, so the parts
    // keep their order from left to right.
    EXPECT_EQ(items[1].placedAfterColumn, "a\"b_split_1");
    // Without trimming the split stands alone, and part numbers start at 1.
    EXPECT_EQ(splitColumnExpressions("city", " ", 1, false)[0].expression, "split(\"city\", ' ')[1]");
}

TEST(SplitColumnSheet, SettingsStayInRange)
{
    Document document;
    SplitColumnItem item;
    item.column = "city";
    // The item's frameId keeps its default, so the test is about the settings and not about a
    // preview.
    SplitColumnSheetModel model(document, item);
    EXPECT_EQ(model.numberOfColumns(), 2);
    // Values outside the range are moved to the nearest limit, not ignored: 11 gives 10 and 0
    // gives 1.
    model.setNumberOfColumns(11);
    EXPECT_EQ(model.numberOfColumns(), 10);
    model.setNumberOfColumns(0);
    EXPECT_EQ(model.numberOfColumns(), 1);
    model.setSeparator("");
    // The empty separator is stored as given; it is the ability to split that is lost.
    EXPECT_FALSE(model.canSplit());
}

// A typed text and its expected reading. The stored form can differ from the text because the
// value is printed again after parsing.
struct MergeCase {
    CastableTypeId type;
    const char* text;
    bool merges;
    const char* stored; // "" when it does not merge
};

class MergeNewValue : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeNewValue, ReadsTheTextAsTheColumnType)
{
    MergeValuesItem item;
    item.columnType = CastableType(GetParam().type);
    // The single null value only makes this a list merge and not a range. Reading the text depends
    // on the column type, so the list's content does not affect the outcome.
    item.values = std::vector<OptionalDatabaseValue> {std::nullopt};
    MergeValuesSheetModel model(item);
    model.setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(model.canMerge(), GetParam().merges);
    // A refusal text must exist exactly when merging is impossible, so the user is not left
    // without a reason.
    EXPECT_EQ(model.refusal().has_value(), !GetParam().merges);
    if (GetParam().merges) {
        // The outer optional is known to be filled here; this checks the inner one, since typed
        // text must give a real value and not NULL.
        ASSERT_TRUE(model.newValue()->has_value());
        EXPECT_EQ((*model.newValue())->toString(), GetParam().stored);
    }
}

// The two String cases separate text from null: an empty field is an empty string, and typing
// "NULL" gives those four letters. "1.50" is stored as "1.5", while a date that does not exist,
// such as 30 February, is refused.
INSTANTIATE_TEST_SUITE_P(Cases, MergeNewValue,
    ::testing::Values(MergeCase {CastableTypeId::Integer, "12", true, "12"},
        MergeCase {CastableTypeId::Integer, "twelve", false, ""}, MergeCase {CastableTypeId::Integer, "", false, ""},
        MergeCase {CastableTypeId::String, "", true, ""}, MergeCase {CastableTypeId::String, "NULL", true, "NULL"},
        MergeCase {CastableTypeId::Decimal, "1.50", true, "1.5"}, MergeCase {CastableTypeId::Decimal, "1,5", false, ""},
        MergeCase {CastableTypeId::Date, "2024-02-30", false, ""}, MergeCase {CastableTypeId::Bool, "true", true, "true"}));

TEST(MergeValuesSheet, TheNullRowMeansNullAndTitlesCountIt)
{
    MergeValuesItem item;
    item.columnType = CastableType(CastableTypeId::Integer);
    // The null entry counts in the title and is shown as a row of its own.
    item.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue(int32_t(4)), std::nullopt};
    MergeValuesSheetModel model(item);
    EXPECT_EQ(model.rows(), (std::vector<QString> {"4", "NULL"}));
    EXPECT_EQ(model.title(), "Merge 2 values into one");
    // Picking the null row leaves the text empty, which an Integer column would refuse, so
    // canMerge holds here only because of the null flag.
    model.selectRow(1);
    ASSERT_TRUE(model.canMerge());
    EXPECT_FALSE(model.newValue()->has_value()) << "the NULL row merges into NULL";
    model.setText("7");
    EXPECT_FALSE(model.mergesIntoNull()) << "typing ends the NULL choice";
    // Going back to an ordinary row puts its text in the field, replacing the typed "7".
    model.selectRow(0);
    EXPECT_EQ(model.text(), "4");

    MergeValuesItem range;
    range.columnType = CastableType::String();
    // The start has 13 characters and the end has one, so a single title shows both the shortened
    // and the untouched form.
    range.valueRange = ValueRange(AnyDatabaseValue("abcdefghijklm"), AnyDatabaseValue("z"));
    const MergeValuesSheetModel ranged(range);
    EXPECT_EQ(ranged.title(), "Merge values of range \"abcdefghij...\" to \"z\" into one");
    EXPECT_EQ(ranged.text(), "abcdefghijklm") << "the field starts with the whole start value";
}

} // namespace
} // namespace vorn
