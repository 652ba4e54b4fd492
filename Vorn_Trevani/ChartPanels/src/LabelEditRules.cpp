/*
 * Edits the optional label that bar, line, area, point and cell marks carry. Most edits go through
 * editingLabel, which copies the mark, lets a callable change the label in the copy and returns
 * nothing if there is no label or no difference. The MarkEdits hold the whole changed mark and no
 * patch.
 */
#include "VornTrevani/ChartPanels/LabelEditRules.h"

#include "EditOutcome.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ChartInspector/TextItemPanelConfiguration.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>

namespace vorn::panels {

using namespace chart;

namespace {

using rules::actionName;

// Must cover the same kinds as labelOf: callers check with labelOf and then dereference this
// result unchecked.
std::optional<MarkLabel>* mutableLabel(ChartItem& item)
{
    if (auto* bar = item.as<BarMark>())
        return &bar->label;
    if (auto* line = item.as<LineMark>())
        return &line->label;
    if (auto* area = item.as<AreaMark>())
        return &area->label;
    if (auto* point = item.as<PointMark>())
        return &point->label;
    if (auto* cell = item.as<CellMark>())
        return &cell->label;
    return nullptr;
}

// The mark with its label changed; none without a label, or unchanged.
std::optional<MarkEdit> editingLabel(const ChartItem& mark, const std::function<void(MarkLabel&)>& change, const QString& name)
{
    const auto* label = labelOf(mark);
    if (!label || !label->has_value())
        return std::nullopt;
    ChartItem changed = mark;
    change(**mutableLabel(changed));
    if (changed == mark)
        return std::nullopt;
    return MarkEdit {std::move(changed), std::nullopt, name};
}

} // namespace

std::optional<std::string> markIdOfLabels(std::string_view elementId)
{
    constexpr std::string_view suffix = "::labels";
    const size_t at = elementId.rfind(suffix);
    // Accepts the suffix only at the very end and with an id before it. "bar-1::labels" gives
    // "bar-1"; "::labels" alone gives nothing. npos is tested first, before it enters the sum.
    if (at == std::string_view::npos || at + suffix.size() != elementId.size() || at == 0)
        return std::nullopt;
    return std::string(elementId.substr(0, at));
}

// Null means the kind has no label at all; a pointer to an empty optional means the mark has none
// now. Callers must test both. The pointer refers into `item`.
const std::optional<MarkLabel>* labelOf(const ChartItem& item)
{
    if (const auto* bar = item.as<BarMark>())
        return &bar->label;
    if (const auto* line = item.as<LineMark>())
        return &line->label;
    if (const auto* area = item.as<AreaMark>())
        return &area->label;
    if (const auto* point = item.as<PointMark>())
        return &point->label;
    if (const auto* cell = item.as<CellMark>())
        return &cell->label;
    return nullptr;
}

// The inspector:: qualifier matters: without it the function would call itself.
double normalizedRotation(double degrees)
{
    // The text items' rule, once more for a number that is none.
    return std::isfinite(degrees) ? inspector::normalizedRotation(degrees) : 0;
}

std::optional<MarkEdit> labelFontEdit(const ChartItem& mark, const Font& font)
{
    // Checked here as well, because the current font is read before editingLabel runs.
    const auto* label = labelOf(mark);
    if (!label || !label->has_value())
        return std::nullopt;
    Font limited = font;
    limited.size = finiteClamped(font.size, 1, 1000, (*label)->font.size);
    const QString name = InspectorSectionBuilder::fontChangeActionName((*label)->font, limited);
    return editingLabel(mark, [&limited](MarkLabel& changed) { changed.font = limited; }, name);
}

std::optional<MarkEdit> labelColorEdit(const ChartItem& mark, const Color& color)
{
    return editingLabel(mark, [&color](MarkLabel& label) { label.color = color; }, actionName(QT_TRANSLATE_NOOP("ChartPanels", "Change Text Color")));
}

std::optional<MarkEdit> labelOpacityEdit(const ChartItem& mark, double opacity)
{
    const double value = finiteClamped(opacity, 0, 1, 1);
    return editingLabel(mark, [value](MarkLabel& label) { label.opacity = value; }, actionName(QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity")));
}

std::optional<MarkEdit> labelRotationEdit(const ChartItem& mark, double degrees)
{
    const double value = normalizedRotation(degrees);
    return editingLabel(mark, [value](MarkLabel& label) { label.rotation = value; }, actionName(QT_TRANSLATE_NOOP("ChartPanels", "Rotate Labels")));
}

std::optional<MarkEdit> labelFormatEdit(const ChartItem& mark, const TickFormat& format)
{
    return editingLabel(
        mark,
        [&format](MarkLabel& label) {
            // Only a field binding has a format. Other text stays unchanged, so editingLabel
            // returns no edit.
            if (auto* field = std::get_if<TextBinding::Field>(&label.text.binding))
                field->format = format;
        },
        actionName(QT_TRANSLATE_NOOP("ChartPanels", "Change Format")));
}

std::optional<MarkEdit> labelPlacementReset(const ChartItem& mark)
{
    return editingLabel(mark, [](MarkLabel& label) { label.placement.reset(); }, actionName(QT_TRANSLATE_NOOP("ChartPanels", "Reset Label Placement")));
}

// Bypasses editingLabel, whose callable sees the label itself and cannot empty the optional around
// it.
std::optional<MarkEdit> labelsRemoved(const ChartItem& mark)
{
    const auto* label = labelOf(mark);
    if (!label || !label->has_value())
        return std::nullopt;
    ChartItem changed = mark;
    mutableLabel(changed)->reset();
    return MarkEdit {std::move(changed), std::nullopt, actionName(QT_TRANSLATE_NOOP("ChartPanels", "Remove Data Labels"))};
}

} // namespace vorn::panels
