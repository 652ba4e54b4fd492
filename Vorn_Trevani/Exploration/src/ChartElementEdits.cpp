/*
 * Builds edited copies of a chart for changes to single elements: showing and hiding, restacking,
 * deleting, duplicating, nudging and renaming. An edit function finds what the id names, changes a
 * copy and returns it with a translated action name, a flag for clearing the page selection and,
 * for an appended item, its id. The given chart stays as it was, and an empty result means the id
 * does not fit the edit. The edited charts carry no animation.
 */
#include "VornTrevani/Exploration/ChartElementEdits.h"

#include "VornTrevani/ChartInspector/AnnotationComponents.h"
#include "VornTrevani/ChartPanels/ItemPlacement.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartStructureTree.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <ChartSpec/Codec/JsonCodec.h>

#include <VornCore/Foundation/Uuid.h>

#include <QCoreApplication>

#include <map>

namespace vorn {

using namespace chart;

namespace {

// Looks the text up when the edit is made. The callers mark their literals with QT_TRANSLATE_NOOP
// under this same context, since the translation tools cannot collect a text passed as a variable.
QString actionText(const char* source)
{
    return QCoreApplication::translate("ChartElementEdits", source);
}

// The common last step of most edits. It leaves the selection flag false and the added id empty,
// so a deletion that must clear the selection sets the flag on the result.
ChartElementEdit edit(Chart chart, const char* actionName)
{
    chart.animation.reset();
    return {std::move(chart), actionText(actionName), false, std::nullopt};
}

// The chart with the first item of the item's id replaced.
Chart replacing(const Chart& chart, ChartItem item)
{
    Chart changed = chart;
    // The lookup uses the changed item's own id, so an edit passed in here must not alter the id.
    // With no match the copy comes back unchanged.
    if (ChartItem* found = findItem(changed, item.id()))
        *found = std::move(item);
    return changed;
}

// The lens found for the key reads one line's style out of the geometry and writes it back, so
// this code need not know which geometry the annotation has. An unknown key, or an id that is not
// an annotation, gives no edit.
std::optional<ChartElementEdit> settingComponentVisible(const Chart& chart, const std::string& annotationId,
    const std::string& key, bool visible, const char* actionName)
{
    const auto lens = InspectorSectionBuilder::annotationLineLens(key);
    const ChartItem* item = findItem(chart, annotationId);
    const auto* annotation = item ? item->as<AnnotationItem>() : nullptr;
    if (!lens || !annotation)
        return std::nullopt;
    AnnotationItem changed = *annotation;
    AnnotationLineStyle style = lens->get(changed.geometry);
    style.visible = visible;
    changed.geometry = lens->set(changed.geometry, style);
    return edit(replacing(chart, changed), actionName);
}

// Shifts whichever form the position has. A relative one keeps its anchor and only its offsets
// grow: an offsetX of 5 moved by 14 becomes 19.
ChartItem moved(ChartItem item, double dx, double dy)
{
    ItemPosition& position = item.fields().position;
    if (auto* absolute = std::get_if<ItemPosition::Absolute>(&position.value)) {
        absolute->x += dx;
        absolute->y += dy;
    } else if (auto* relative = std::get_if<ItemPosition::Relative>(&position.value)) {
        relative->offsetX += dx;
        relative->offsetY += dy;
    }
    return item;
}

// An item that isChartItem() turns down is treated like a missing id, which is what keeps it from
// being duplicated or deleted as a whole.
const ChartItem* userElement(const Chart& chart, std::string_view id)
{
    const ChartItem* item = findItem(chart, id);
    return item && isChartItem(*item) ? item : nullptr;
}

// The mark of a data-labels id when it has labels.
const ChartItem* labeledMark(const Chart& chart, std::string_view id)
{
    const auto markId = markIdForLabelsElement(id);
    const ChartItem* item = markId ? findItem(chart, *markId) : nullptr;
    // There are two ways to have no labels: a null pointer for an item that cannot carry them, and
    // an empty optional for a mark that has none now.
    const auto* label = item ? markLabel(*item) : nullptr;
    return label && label->has_value() ? item : nullptr;
}

} // namespace

// Tries the special id forms first, in the order grid, axis part, annotation label, annotation
// line, and takes the id as a whole item last. An id with "::" whose part is unknown or whose
// owner is not an axis falls through to the later forms.
std::optional<ChartElementEdit> settingElementVisible(const Chart& chart, std::string_view id, bool visible,
    const ChartTheme& theme)
{
    if (const auto edge = gridEdge(id)) {
        // A grid id names an edge and not an item, so the first axis on that edge is the one
        // changed.
        const auto found = std::find_if(chart.items.begin(), chart.items.end(), [edge](const ChartItem& item) {
            const auto* axis = item.as<AxisItem>();
            return axis && axis->axisEdge == *edge;
        });
        if (found == chart.items.end())
            return std::nullopt;
        Chart changed = chart;
        // The iterator belongs to the original chart. Its index is used instead, as the copy holds
        // the items in the same order.
        auto& axis = *changed.items[size_t(found - chart.items.begin())].as<AxisItem>();
        // Hiding drops the grid with its settings, so showing it again brings the theme's grid. A
        // grid that is already there keeps its own look.
        if (!visible)
            axis.grid.reset();
        else if (!axis.grid)
            axis.grid = theme.grid();
        return edit(std::move(changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Toggle Grid"));
    }
    if (const auto split = splitElementPart(id)) {
        const auto part = axisPartFromRawValue(split->second);
        const ChartItem* item = part ? findItem(chart, split->first) : nullptr;
        if (const auto* axis = item ? item->as<AxisItem>() : nullptr) {
            // The conditional picks the field to assign to. The last branch is the label, because
            // axisPartFromRawValue() returns only line, ticks or label.
            AxisItem changed = *axis;
            (*part == AxisPart::line ? changed.style.lineVisible
                : *part == AxisPart::ticks ? changed.style.ticksVisible
                                           : changed.style.labelVisible) = visible;
            return edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Toggle Visibility"));
        }
    }
    if (const auto annotationId = annotationIdForLabelElement(id)) {
        const ChartItem* item = findItem(chart, *annotationId);
        const auto* annotation = item ? item->as<AnnotationItem>() : nullptr;
        if (!annotation)
            return std::nullopt;
        AnnotationItem changed = *annotation;
        changed.labelVisible = visible;
        // A label shown without text gets a default one. Hiding leaves the text alone, so it is
        // there when the label is shown again.
        if (visible && (!changed.label || changed.label->empty()))
            changed.label = QCoreApplication::translate("ChartElementEdits", "Annotation").toStdString();
        return edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Toggle Visibility"));
    }
    if (const auto component = splitAnnotationComponent(id))
        return settingComponentVisible(chart, component->first, component->second, visible,
            QT_TRANSLATE_NOOP("ChartElementEdits", "Toggle Visibility"));
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    ChartItem changed = *item;
    changed.fields().visible = visible;
    return edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Toggle Visibility"));
}

// The first id gets the highest z-index: for a, b, c the values are 2, 1, 0. Items that are not
// listed keep the value they had.
ChartElementEdit reorderingItems(const Chart& chart, const std::vector<std::string>& frontFirst, const QString& actionName)
{
    std::map<std::string, int64_t> values;
    const auto count = static_cast<int64_t>(frontFirst.size());
    for (int64_t index = 0; index < count; ++index)
        values[frontFirst[size_t(index)]] = count - 1 - index;
    Chart changed = chart;
    changed.animation.reset();
    for (ChartItem& item : changed.items)
        if (const auto found = values.find(item.id()); found != values.end())
            item.fields().zIndex = found->second;
    return {std::move(changed), actionName, false, std::nullopt};
}

// Swaps the element with the one step places away, then renumbers the whole stack. The list is
// handed on as front first, so for a, b, c a step of 1 on a gives b, a, c and moves a one place
// back.
std::optional<ChartElementEdit> movingElementInStack(const Chart& chart, std::string_view id, int step,
    const QString& actionName)
{
    std::vector<std::string> ids;
    for (const size_t index : stackingOrder(chart.items))
        ids.push_back(chart.items[index].id());
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end())
        return std::nullopt;
    const auto from = found - ids.begin();
    const auto to = from + step;
    // A target past either end gives no edit. The indexes are signed, so a step before the front
    // shows up as a negative number.
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(ids.size()))
        return std::nullopt;
    std::swap(ids[size_t(from)], ids[size_t(to)]);
    return reorderingItems(chart, ids, actionName);
}

// Narrower than renamingElement(), which also accepts a legend.
bool canRenameElement(const Chart& chart, std::string_view id)
{
    const ChartItem* item = findItem(chart, id);
    return item && (item->kind() == ChartItemKind::text || item->kind() == ChartItemKind::axis);
}

bool canDuplicateElement(const Chart& chart, std::string_view id)
{
    return userElement(chart, id) != nullptr;
}

bool canNudgeElement(const Chart& chart, std::string_view id)
{
    const ChartItem* item = findItem(chart, id);
    return item && item->kind() == ChartItemKind::text;
}

// Ids of annotation labels and lines are accepted by their form alone. deletingElement() looks the
// annotation up afterwards and can still return no edit.
bool canDeleteElement(const Chart& chart, std::string_view id)
{
    if (annotationIdForLabelElement(id) || splitAnnotationComponent(id))
        return true;
    if (labeledMark(chart, id))
        return true;
    return userElement(chart, id) != nullptr;
}

// What deleting means depends on the id: an annotation label loses its text, an annotation line is
// only hidden and stays selected, a mark's data labels are removed, and otherwise the whole item
// goes.
std::optional<ChartElementEdit> deletingElement(const Chart& chart, std::string_view id)
{
    if (!canDeleteElement(chart, id))
        return std::nullopt;
    if (const auto annotationId = annotationIdForLabelElement(id)) {
        const ChartItem* item = findItem(chart, *annotationId);
        const auto* annotation = item ? item->as<AnnotationItem>() : nullptr;
        if (!annotation)
            return std::nullopt;
        AnnotationItem changed = *annotation;
        changed.label.reset();
        // The offsets go with the text, so a label added later does not start at the old label's
        // place.
        changed.labelOffsetX.reset();
        changed.labelOffsetY.reset();
        ChartElementEdit result =
            edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Delete Annotation Label"));
        result.clearsPageSelection = true;
        return result;
    }
    if (const auto component = splitAnnotationComponent(id))
        return settingComponentVisible(chart, component->first, component->second, false,
            QT_TRANSLATE_NOOP("ChartElementEdits", "Toggle Visibility"));
    if (const ChartItem* mark = labeledMark(chart, id)) {
        // The dereference relies on labeledMark(), which returns an item only when
        // ExplorationMark::from() accepts it.
        ChartElementEdit result = edit(replacing(chart, ExplorationMark::from(*mark)->withLabel(std::nullopt)),
            QT_TRANSLATE_NOOP("ChartElementEdits", "Remove Data Labels"));
        result.clearsPageSelection = true;
        return result;
    }
    Chart changed = chart;
    std::erase_if(changed.items, [id](const ChartItem& item) { return item.id() == id; });
    ChartElementEdit result = edit(std::move(changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Delete Element"));
    result.clearsPageSelection = true;
    return result;
}

std::string copiedItemId(const ChartItem& item)
{
    const char* prefix = item.kind() == ChartItemKind::text ? "text-" : item.kind() == ChartItemKind::image ? "image-" : "item-";
    return prefix + Uuid::random().toString().substr(0, 8);
}

// Changes the id in the item's JSON form and decodes it again, which works for the item kinds
// without a branch for each. A standard exception from encoding or decoding becomes an empty
// result.
std::optional<ChartItem> itemWithNewId(const ChartItem& item, const std::string& id)
{
    try {
        Json json = encodeChartItem(item);
        if (!json.is_object())
            return std::nullopt;
        json["id"] = id;
        return decodeChartItem(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Shifts the copy so that it does not lie exactly over its source: an absolute position of 100, 50
// becomes 114, 64.
ChartItem offsetForCopy(ChartItem item)
{
    return moved(std::move(item), 14, 14);
}

ChartElementEdit appendingItem(const Chart& chart, ChartItem item, const QString& actionName)
{
    Chart changed = chart;
    changed.animation.reset();
    // Read before the item is moved into the chart, because the edit also reports the id of the
    // added item.
    std::string id = item.id();
    changed.items.push_back(std::move(item));
    return {std::move(changed), actionName, false, std::move(id)};
}

// The caller supplies the id maker, which is given the source item; copiedItemId() has the right
// shape for it.
std::optional<ChartElementEdit> duplicatingElement(const Chart& chart, std::string_view id,
    const std::function<std::string(const ChartItem&)>& newId)
{
    const ChartItem* item = userElement(chart, id);
    if (!item)
        return std::nullopt;
    auto copy = itemWithNewId(*item, newId(*item));
    if (!copy)
        return std::nullopt;
    return appendingItem(chart, offsetForCopy(std::move(*copy)), actionText(QT_TRANSLATE_NOOP("ChartElementEdits", "Duplicate")));
}

std::optional<ChartElementEdit> nudgingElement(const Chart& chart, std::string_view id, double dx, double dy)
{
    if (!canNudgeElement(chart, id))
        return std::nullopt;
    // The lookup cannot be null here, as canNudgeElement() has just found the item.
    return edit(replacing(chart, moved(*findItem(chart, id), dx, dy)), QT_TRANSLATE_NOOP("ChartElementEdits", "Move Element"));
}

// A text item keeps the text just as typed, spaces and all, and may become empty. An axis label or
// legend title is trimmed, and blank text removes it: " Sales " is stored as "Sales", while three
// spaces store nothing.
std::optional<ChartElementEdit> renamingElement(const Chart& chart, std::string_view id, const QString& text)
{
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    const QString trimmed = text.trimmed();
    const auto trimmedOrNone = trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString());
    if (const auto* textItem = item->as<TextItem>()) {
        TextItem changed = *textItem;
        changed.text = text.toStdString();
        return edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Edit Text"));
    }
    if (const auto* axis = item->as<AxisItem>()) {
        AxisItem changed = *axis;
        changed.label = trimmedOrNone;
        return edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Change Axis Label"));
    }
    if (const auto* legend = item->as<LegendItem>()) {
        LegendItem changed = *legend;
        changed.title = trimmedOrNone;
        return edit(replacing(chart, changed), QT_TRANSLATE_NOOP("ChartElementEdits", "Change Legend Title"));
    }
    return std::nullopt;
}

} // namespace vorn
