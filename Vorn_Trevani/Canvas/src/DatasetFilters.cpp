/*
 * Turns a range or box selected in a chart into filter rules on dataset columns, offers them as
 * menu entries, and applies chosen rules to the frames connected read/write to the chart.
 * datasetFilter maps the selection's axes to columns and lets qualify refuse the unsuitable ones;
 * the menu entries carry their own rules, so applyDatasetFilter needs no selection. The kinds from
 * datasetColumnKinds decide both which columns qualify and whether bounds become numbers or dates.
 */
#include "VornTrevani/Canvas/DatasetFilters.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Charts/FirstMarkColumns.h"

#include <VornCore/Values/Date.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace vorn {

namespace {

struct Bounds {
    // Either end may be missing, as in a half-open range; qualify then refuses the axis.
    std::optional<double> from;
    std::optional<double> to;
};

OptionalDatabaseValue ruleValue(double value, chart::DataKind kind)
{
    // Temporal chart values count milliseconds while Date takes seconds, so 1704067200000 becomes
    // 1704067200.
    if (kind == chart::DataKind::temporal)
        return AnyDatabaseValue(Date::fromSecondsSince1970(value / 1000.0));
    return AnyDatabaseValue(value);
}

// The axis's column when it may be filtered by the selection's bounds.
struct QualifiedAxis {
    std::string column;
    chart::DataKind kind;
    // Ordered by qualify, the lower bound first, whichever way the selection was dragged.
    DataDomain domain;
};

std::optional<QualifiedAxis> qualify(const std::optional<std::string>& column, const Bounds& bounds,
    const ExplorationAggregateState& aggregate, const ColumnKinds& kinds)
{
    if (!column || !bounds.from || !bounds.to)
        return std::nullopt;
    // A column the schema does not know is refused just like a categorical one, which has no
    // numeric range to compare with.
    const auto kind = kinds.find(*column);
    if (kind == kinds.end() || kind->second == chart::DataKind::categorical)
        return std::nullopt;
    if (aggregate.isActive()) {
        // Aggregated rows stand for groups: only a grouping column names
        // source rows the selection covers.
        const auto grouping = aggregate.effectiveGroupingColumns();
        // The series column splits rows into groups too, so it counts even when it is not among
        // the grouping columns.
        const bool grouped = std::find(grouping.begin(), grouping.end(), *column) != grouping.end()
            || (aggregate.seriesColumn && *aggregate.seriesColumn == *column);
        if (!grouped)
            return std::nullopt;
    }
    // A range dragged from 9 back to 5 has to become 5 to 9, as BETWEEN takes its lower value
    // first.
    const double lower = std::min(*bounds.from, *bounds.to);
    const double upper = std::max(*bounds.from, *bounds.to);
    return QualifiedAxis {*column, kind->second, {lower, upper}};
}

FilterRule rangeRule(const QualifiedAxis& axis, ComparisonOperator op)
{
    // Keep and remove rules are built from the same two values and differ in the operator alone,
    // so they split the rows at the same bounds.
    return FilterRule {axis.column, op, {ruleValue(axis.domain.first, axis.kind), ruleValue(axis.domain.second, axis.kind)}};
}

std::optional<std::string> axisColumn(const ShelfColumns& columns, ExplorationShelfKey key)
{
    const auto found = columns.find(key);
    return found == columns.end() ? std::nullopt : std::optional<std::string>(found->second);
}

QString translated(const char* text)
{
    return QCoreApplication::translate("DatasetFilters", text);
}

} // namespace

// Types that are neither date nor numeric count as categorical and can therefore never be filtered
// by a range. If a name occurs twice, the later item decides.
ColumnKinds datasetColumnKinds(const std::vector<SchemaItem>& schema)
{
    ColumnKinds kinds;
    for (const SchemaItem& item : schema) {
        if (item.type.isDate())
            kinds[item.name] = chart::DataKind::temporal;
        else if (item.type.isNumeric())
            kinds[item.name] = chart::DataKind::numeric;
        else
            kinds[item.name] = chart::DataKind::categorical;
    }
    return kinds;
}

// Gives nothing when no axis of the selection qualifies. Orientation matters for a range event
// alone, since a box brings bounds for both axes.
std::optional<DatasetFilterSelection> datasetFilter(const ChartSelectionEvent& event, const chart::Chart& chart,
    ChartSelectionOrientation orientation, const ExplorationAggregateState& aggregate, const ColumnKinds& kinds)
{
    const ShelfColumns columns = firstMarkAxisColumns(chart);
    const auto xColumn = axisColumn(columns, ExplorationShelfKey::bottom);
    const auto yColumn = axisColumn(columns, ExplorationShelfKey::left);
    DatasetFilterSelection out;

    if (const auto* range = std::get_if<chart::RangeEvent>(&event)) {
        const bool vertical = orientation == ChartSelectionOrientation::vertical;
        // A vertical range has its bounds along x and a horizontal one along y, although the event
        // calls them x0 and x1 either way.
        const auto axis = qualify(vertical ? xColumn : yColumn, {range->x0, range->x1}, aggregate, kinds);
        if (!axis)
            return std::nullopt;
        out.interactionId = range->interactionId;
        out.keepRules = {rangeRule(*axis, ComparisonOperator::BETWEEN)};
        out.removeRules = std::vector<FilterRule> {rangeRule(*axis, ComparisonOperator::NOT_BETWEEN)};
        (vertical ? out.xDomain : out.yDomain) = axis->domain;
        return out;
    }

    const auto& box = std::get<chart::RectSelectEvent>(event);
    const auto x = qualify(xColumn, {box.x0, box.x1}, aggregate, kinds);
    const auto y = qualify(yColumn, {box.y0, box.y1}, aggregate, kinds);
    // One qualifying axis is enough: a box over a numeric x and a categorical y still filters by
    // x.
    if (!x && !y)
        return std::nullopt;
    out.interactionId = box.interactionId;
    std::vector<FilterRule> remove;
    for (const auto* axis : {&x, &y}) {
        if (!*axis)
            continue;
        // Rules within one step must all hold, so two BETWEEN rules keep exactly the rows inside
        // the box. The x rule comes first.
        out.keepRules.push_back(rangeRule(**axis, ComparisonOperator::BETWEEN));
        remove.push_back(rangeRule(**axis, ComparisonOperator::NOT_BETWEEN));
    }
    // Removing a box means rows outside either range, which one step of
    // rules (all of which must hold) cannot say: only a one-axis box offers it.
    if (out.keepRules.size() == 1)
        out.removeRules = std::move(remove);
    if (x)
        out.xDomain = x->domain;
    if (y)
        out.yDomain = y->domain;
    return out;
}

bool hasReadWriteConnection(const Document& document, const Uuid& chartId)
{
    const CanvasConnections* connections = canvasConnections(document);
    if (!connections)
        return false;
    // Connections in read mode do not count, and neither does a read/write connection of another
    // chart.
    return std::any_of(connections->connections().begin(), connections->connections().end(),
        [&](const CanvasConnection& connection) {
            return connection.dataChartId == chartId && connection.mode == CanvasConnection::Mode::readWrite;
        });
}

std::vector<DatasetFilterMenuEntry> datasetFilterMenuEntries(const DatasetFilterSelection& selection,
    bool readWrite)
{
    std::vector<DatasetFilterMenuEntry> entries;
    // The keep entry carries the domains, so that the chart's axes can follow the rows that
    // remain; the remove entry leaves them empty.
    entries.push_back({DatasetFilterMenuEntry::Action::keepOnly, translated(QT_TRANSLATE_NOOP("DatasetFilters", "Keep Only in Dataset")), true, {},
        selection.keepRules, selection.xDomain, selection.yDomain, selection.interactionId});
    if (selection.removeRules)
        entries.push_back({DatasetFilterMenuEntry::Action::remove, translated(QT_TRANSLATE_NOOP("DatasetFilters", "Remove from Dataset")), true, {},
            *selection.removeRules, std::nullopt, std::nullopt, selection.interactionId});
    // Entries are disabled rather than left out, so the tooltip can tell the user what to change.
    if (!readWrite) {
        for (DatasetFilterMenuEntry& entry : entries) {
            entry.enabled = false;
            entry.toolTip = translated(QT_TRANSLATE_NOOP("DatasetFilters", "Set the connection to read/write to filter the dataset"));
        }
    }
    return entries;
}

// Appends the rules to the pipelines of the frames connected read/write to the chart, as one named
// undo step. Targets are gathered first and changed afterwards, so nothing is touched until the
// whole list is known.
DatasetFilterOutcome applyDatasetFilter(Document& document, const Uuid& chartId, const std::vector<FilterRule>& rules,
    const QString& actionName)
{
    DatasetFilterOutcome outcome;
    const CanvasConnections* connections = canvasConnections(document);
    if (!connections || rules.empty())
        return outcome;

    std::vector<std::shared_ptr<DataFrame>> targets;
    for (const CanvasConnection& connection : connections->connections()) {
        if (connection.dataChartId != chartId || connection.mode != CanvasConnection::Mode::readWrite)
            continue;
        auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(connection.dataFrameId));
        // The cast gives null for a missing item or one that is not a frame. The search keeps a
        // frame with two connections to this chart from being filtered twice.
        if (!frame || std::find(targets.begin(), targets.end(), frame) != targets.end())
            continue;
        // A frame whose columns are known and lack a rule's column is left
        // alone: its pipeline would only fail.
        if (frame->state() && frame->state()->schema) {
            const auto& schema = frame->state()->schema->columns;
            // Every rule needs its column, because a step with one unknown column would fail as a
            // whole. A frame whose schema is not known yet skips this test and is filtered.
            const bool hasAll = std::all_of(rules.begin(), rules.end(), [&](const FilterRule& rule) {
                return std::any_of(schema.begin(), schema.end(),
                    [&](const SchemaItem& item) { return item.name == rule.column; });
            });
            if (!hasAll) {
                outcome.skippedFrameNames.push_back(frame->name());
                continue;
            }
        }
        targets.push_back(std::move(frame));
    }
    // Returning before the grouping opens leaves no empty undo step behind, while the skipped
    // names still reach the caller.
    if (targets.empty())
        return outcome;

    UndoManager& undo = document.undoManager();
    // The grouping joins the changes of all targets, so one undo takes them back together. It must
    // be closed again below, after the name is set.
    undo.beginUndoGrouping();
    for (const auto& frame : targets) {
        applyFilterRules(*frame, rules, &undo);
        outcome.filteredFrames.push_back(frame->id());
    }
    undo.setActionName(actionName.toStdString());
    undo.endUndoGrouping();
    return outcome;
}

// An empty list gives an empty string, which callers can take as nothing to report.
QString skippedFramesMessage(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    QStringList quoted;
    for (const std::string& name : names)
        quoted << QStringLiteral("“%1”").arg(QString::fromStdString(name));
    return QCoreApplication::translate("DatasetFilters",
        "Not filtered, for lack of a column the selection filters by: %1")
        .arg(quoted.join(QStringLiteral(", ")));
}

} // namespace vorn
