/*
 * Keeps the columns of a frame and the two lists picked from them, and turns those two lists into
 * one group-by step. acceptsDrop answers from the drag source that beginDrag recorded; the drop
 * methods check the entries against the frame's columns, add newly made ones and end the drag.
 * Columns are recognised by name and type, while entries are removed and changed by id, so an id
 * has to be unique within its list. The model holds no link to the frame, so loading and applying
 * each look the frame up by its id.
 */
#include "VornTrevani/TransformSheets/GroupBySheetModel.h"

#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"

#include <algorithm>

namespace vorn {

namespace {

// Compares the name alone and exactly, upper and lower case included, because a grouping key
// reaches the step as nothing but its name.
bool hasColumnNamed(const std::vector<GroupByTransferableItem>& list, const std::string& name)
{
    return std::ranges::any_of(list, [&](const GroupByTransferableItem& e) { return e.schemaItem.name == name; });
}

// Hands back a reference to one of the two lists passed in, so remove and move change the model's
// own list. A caller that stored the result by value would edit a copy.
std::vector<GroupByTransferableItem>& listOf(GroupByArea area, std::vector<GroupByTransferableItem>& columns,
    std::vector<GroupByTransferableItem>& aggregations)
{
    return area == GroupByArea::groupBy ? columns : aggregations;
}

// An id that is not in the list changes nothing, so a drop still adds its new entry when the
// original is already gone.
void removeId(std::vector<GroupByTransferableItem>& list, const std::string& id)
{
    std::erase_if(list, [&](const GroupByTransferableItem& e) { return e.id == id; });
}

// The type set a "Type" filter value names; none for any other value.
std::optional<std::vector<CastableTypeId>> typeSet(const QString& value)
{
    using T = CastableTypeId;
    // The value is compared exactly, so "string" in lower case names no type set.
    if (value == u"String")
        return std::vector {T::String};
    if (value == u"Boolean")
        return std::vector {T::Bool};
    if (value == u"Integer")
        return std::vector {T::TinyInt, T::SmallInt, T::Integer, T::BigInt, T::UTinyInt, T::USmallInt, T::UInteger,
            T::UBigInt};
    if (value == u"Decimal")
        return std::vector {T::Float, T::Double};
    if (value == u"Time")
        return std::vector {T::Time, T::Date, T::Timestamp, T::TimestampMS, T::TimestampNS, T::TimestampTZ};
    // None is kept apart from a set so that groupByColumnMatches can tell an unknown value from a
    // type the column does not have.
    return std::nullopt;
}

} // namespace

GroupBySheetModel::GroupBySheetModel(const Schema& schema, const std::vector<std::string>& preselected)
{
    for (const SchemaItem& column : schema.columns)
        m_items.push_back(GroupByTransferableItem::make(column, GroupBySourceType::Items,
            column.type.isNumeric() ? AggregationType::Average : AggregationType::Count));
    // Walks the frame's columns rather than the requested names. That skips unknown names, takes a
    // repeated name once and keeps the frame's order: with columns a, b and the request b, a, b,
    // the order is a, then b.
    for (const GroupByTransferableItem& item : m_items) {
        if (std::find(preselected.begin(), preselected.end(), item.schemaItem.name) == preselected.end())
            continue;
        (item.schemaItem.type.isNumeric() ? m_aggregations : m_columns).push_back(item);
    }
}

// The order of the list matters beyond the picker: dropOnAggregations gives a column the first
// aggregation in it that is still free.
std::span<const AggregationType> GroupBySheetModel::allowedAggregations(const CastableType& type)
{
    if (type.isNumeric())
        return allAggregationTypes;
    return nonNumericalAggregationTypes;
}

QString GroupBySheetModel::aggregationIdentifier(AggregationType aggregation)
{
    // There is no default label, so a compiler can warn when an enumerator has no case. The empty
    // text below is reached only by a value that is none of those listed.
    switch (aggregation) {
    case AggregationType::Average: return QStringLiteral("Average");
    case AggregationType::GeoAverage: return QStringLiteral("GeoAverage");
    case AggregationType::Sum: return QStringLiteral("Sum");
    case AggregationType::Median: return QStringLiteral("Median");
    case AggregationType::Product: return QStringLiteral("Product");
    case AggregationType::StdDev: return QStringLiteral("StdDev");
    case AggregationType::StdDevPop: return QStringLiteral("StdDevPop");
    case AggregationType::Variance: return QStringLiteral("Variance");
    case AggregationType::Count: return QStringLiteral("Count");
    case AggregationType::CountDistinct: return QStringLiteral("CountDistinct");
    case AggregationType::Max: return QStringLiteral("Max");
    case AggregationType::Min: return QStringLiteral("Min");
    case AggregationType::Mode: return QStringLiteral("Mode");
    case AggregationType::FirstValue: return QStringLiteral("FirstValue");
    case AggregationType::LastValue: return QStringLiteral("LastValue");
    }
    return {};
}

bool GroupBySheetModel::acceptsDrop(GroupByArea area) const
{
    // This must come first, because the source is dereferenced below. A drag from the column list
    // then suits both areas, and a drag from one area suits just the other.
    if (!m_draggingSource)
        return false;
    return area == GroupByArea::groupBy ? *m_draggingSource != GroupBySourceType::SelectedColumns
                                        : *m_draggingSource != GroupBySourceType::SelectedAggregations;
}

// The type has to agree as well as the name: a payload that calls "price" a text column is refused
// when the frame holds it as a number.
bool GroupBySheetModel::namesFrameColumn(const GroupByTransferableItem& item) const
{
    return std::ranges::any_of(m_items, [&](const GroupByTransferableItem& column) {
        return column.schemaItem.name == item.schemaItem.name && column.schemaItem.type == item.schemaItem.type;
    });
}

bool GroupBySheetModel::dropOnGroupBy(const std::vector<GroupByTransferableItem>& dropped)
{
    bool changed = false;
    for (const GroupByTransferableItem& d : dropped) {
        // The test sees entries added earlier in this same loop, so a column dropped twice at once
        // is added once. It also runs before any removal, so a refused entry stays where it was.
        if (!namesFrameColumn(d) || hasColumnNamed(m_columns, d.schemaItem.name)
            || d.source == GroupBySourceType::SelectedColumns)
            continue;
        if (d.source == GroupBySourceType::SelectedAggregations)
            removeId(m_aggregations, d.id);
        // The new entry gets its own id. Its aggregation is a mere filler, since transform reads
        // only the name of a grouping key.
        m_columns.push_back(GroupByTransferableItem::make(d.schemaItem, GroupBySourceType::SelectedColumns,
            AggregationType::Average));
        changed = true;
    }
    // Runs even when every entry was refused; otherwise acceptsDrop would go on answering for a
    // drag that is over.
    endDrag();
    return changed;
}

// Callers should ask acceptsDrop first, because this method does not itself turn away an entry
// that came from Aggregations.
bool GroupBySheetModel::dropOnAggregations(const std::vector<GroupByTransferableItem>& dropped)
{
    bool changed = false;
    for (const GroupByTransferableItem& d : dropped) {
        if (!namesFrameColumn(d))
            continue;
        // A column may stand here several times, but a drop never repeats a pair of column and
        // aggregation. If "price" already has Average, dropping it twice at once gives GeoAverage
        // and then Sum. When nothing is free the loop runs out and the entry is skipped.
        for (const AggregationType aggregation : allowedAggregations(d.schemaItem.type)) {
            const bool taken = std::ranges::any_of(m_aggregations, [&](const GroupByTransferableItem& e) {
                return e.schemaItem.name == d.schemaItem.name && e.aggregationType == aggregation;
            });
            if (taken)
                continue;
            // Done only once a free aggregation is found, so a refused entry is not lost from
            // "Group By".
            if (d.source == GroupBySourceType::SelectedColumns)
                removeId(m_columns, d.id);
            m_aggregations.push_back(
                GroupByTransferableItem::make(d.schemaItem, GroupBySourceType::SelectedAggregations, aggregation));
            changed = true;
            // Stops after one aggregation; without it a single drop would add all that are still
            // free.
            break;
        }
    }
    endDrag();
    return changed;
}

void GroupBySheetModel::remove(GroupByArea area, const std::set<std::string>& ids)
{
    std::erase_if(listOf(area, m_columns, m_aggregations),
        [&](const GroupByTransferableItem& e) { return ids.count(e.id) > 0; });
}

void GroupBySheetModel::move(GroupByArea area, size_t from, size_t to)
{
    auto& list = listOf(area, m_columns, m_aggregations);
    // Also turns away an empty list, for which size() - 1 below would wrap round to a huge number.
    if (from >= list.size())
        return;
    // The target is the entry's final place, counted after it has been taken out. Moving 0 to 2 in
    // A, B, C, D gives B, C, A, D, and a target of 9 is cut to 3, the end.
    to = std::min(to, list.size() - 1);
    GroupByTransferableItem entry = list[from];
    list.erase(list.begin() + std::ptrdiff_t(from));
    list.insert(list.begin() + std::ptrdiff_t(to), std::move(entry));
}

void GroupBySheetModel::setAggregation(const std::string& id, AggregationType aggregation)
{
    for (GroupByTransferableItem& entry : m_aggregations) {
        if (entry.id != id)
            continue;
        const auto allowed = allowedAggregations(entry.schemaItem.type);
        // An aggregation the column's type does not allow leaves the entry as it was, and the
        // caller is not told.
        if (std::find(allowed.begin(), allowed.end(), aggregation) != allowed.end())
            entry.aggregationType = aggregation;
    }
}

bool groupByColumnMatches(const GroupByTransferableItem& item, const Filter& filter)
{
    const QString name = QString::fromStdString(item.schemaItem.name).toLower();
    const QString text = filter.value.toLower();
    switch (filter.type) {
    case FilterType::Is:
    case FilterType::IsNot: {
        const std::optional<std::vector<CastableTypeId>> set = typeSet(filter.value);
        // An unknown type name matches no column under either filter. Without this, "is not" would
        // have no set to test against.
        if (!set)
            return false;
        const bool in = std::find(set->begin(), set->end(), item.schemaItem.type.id) != set->end();
        return filter.type == FilterType::Is ? in : !in;
    }
    case FilterType::Contains: return name.contains(text);
    case FilterType::DoesNotContain: return !name.contains(text);
    case FilterType::BeginsWith: return name.startsWith(text);
    case FilterType::EndsWith: return name.endsWith(text);
    }
    return false;
}

std::vector<GroupByTransferableItem> GroupBySheetModel::filteredItems(const FilterState& filter) const
{
    std::vector<GroupByTransferableItem> out;
    const QString text = filter.value.toLower();
    for (const GroupByTransferableItem& item : m_items) {
        // A column must pass all the filters and also contain the typed text. With no filters and
        // no text, all_of over nothing is true and the whole list comes back.
        const bool passes = std::ranges::all_of(filter.filters, [&](const Filter& f) { return groupByColumnMatches(item, f); });
        if (passes && (text.isEmpty() || QString::fromStdString(item.schemaItem.name).toLower().contains(text)))
            out.push_back(item);
    }
    return out;
}

// The order of both lists carries over into the step, so what move does in an area shows in the
// transform.
GroupByTransform GroupBySheetModel::transform() const
{
    std::vector<std::string> columns;
    for (const GroupByTransferableItem& entry : m_columns)
        columns.push_back(entry.schemaItem.name);
    std::vector<GroupByAggregateItem> aggregates;
    for (const GroupByTransferableItem& entry : m_aggregations)
        aggregates.emplace_back(entry.schemaItem.name, entry.aggregationType);
    return GroupByTransform(std::move(columns), std::move(aggregates), {});
}

std::optional<GroupBySheetModel> loadGroupBySheet(const Document& document, const GroupByItem& item)
{
    const std::shared_ptr<const Schema> schema = sheetSchema(document, item.frameId);
    if (!schema)
        return std::nullopt;
    return GroupBySheetModel(*schema, item.columns);
}

bool applyGroupBySheet(Document& document, const GroupByItem& item, const GroupBySheetModel& model)
{
    const std::shared_ptr<DataFrame> frame = sheetFrame(document, item.frameId);
    // canGroup is asked again here, so a step with an empty side is never appended, whatever the
    // caller checked.
    if (!frame || !model.canGroup())
        return false;
    GroupByTransform step = model.transform();
    // Has to come before the step is moved into addTransforms below, because it still reads the
    // step's grouping columns.
    frameRunner(*frame).prioritizeColumns(step.groupingColumns);
    const QVariantMap properties {{QStringLiteral("n_columns"), qlonglong(model.selectedColumns().size())},
        {QStringLiteral("n_aggregates"), qlonglong(model.selectedAggregations().size())}};
    addTransforms(*frame, {AnyTransform(std::move(step))}, &document.undoManager());
    // Reported after the step is appended; the early return above means that a missing frame
    // reports nothing.
    document.services().track(QStringLiteral("Group By Columns"), properties);
    return true;
}

} // namespace vorn
