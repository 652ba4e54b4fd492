/*
 * Describes a chart's items as a tree of rows with names, symbols, visibility and permitted
 * actions. makeStructureItemNodes walks the items in stackingOrder, names each one and hangs its
 * parts below it through childrenOf. makePlotAreaNode then puts those rows under a single root,
 * and groupWarningsByItemId sorts messages by the item ids the rows carry. Nothing here changes
 * the chart; the rows are rebuilt from the items passed in.
 */
#include "VornTrevani/Exploration/ChartStructureTree.h"

#include "VornTrevani/ChartInspector/AnnotationComponents.h"
#include "VornTrevani/ChartPanels/ItemPlacement.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>

namespace vorn {

using namespace chart;

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks. With another context the lookup
// finds no translation and returns the English source.
QString text(const char* source)
{
    return QCoreApplication::translate("ChartStructure", source);
}

QString fromUtf8(const std::string& value)
{
    return QString::fromStdString(value);
}

// The name is a literal marked for translation and is translated here, so callers pass the source
// text, not a translated one.
StructureNode partNode(std::string id, const char* name, std::string symbol, bool visible)
{
    StructureNode node;
    node.id = std::move(id);
    node.name = text(name);
    node.symbol = std::move(symbol);
    node.visible = visible;
    return node;
}

// A legend is drawn as a colour scale when its mark is coloured through a
// sequential or diverging scale.
bool usesColorScale(const LegendItem& legend, const std::vector<ChartItem>& items)
{
    if (legend.source.channel != LegendChannel::color)
        return false;
    // The legend refers to its mark by id, which is why the whole item list is needed. If the mark
    // is gone, or is not one ExplorationMark accepts, the legend counts as having symbols.
    const auto found = std::find_if(items.begin(), items.end(),
        [&legend](const ChartItem& item) { return item.id() == legend.source.markId; });
    if (found == items.end() || !ExplorationMark::from(*found))
        return false;
    const ColorBinding* binding = nullptr;
    // Lines carry their colour in the stroke, other marks in the fill. The visit compiles for
    // every kind, so the constexpr tests skip kinds without a fill, or with one of another type,
    // and leave the binding null.
    if (const auto* line = found->as<LineMark>())
        binding = &line->stroke;
    else
        std::visit(
            [&binding](const auto& kind) {
                if constexpr (requires { kind.fill; }) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(kind.fill)>, ColorBinding>)
                        binding = &kind.fill;
                }
            },
            found->kinds());
    // Only a colour bound to a field has a scale; with any other binding the pointer is null and
    // the answer is false.
    const auto* field = binding ? std::get_if<ColorBinding::Field>(&binding->binding) : nullptr;
    return field && (field->scale.kind == ColorScaleKind::sequential || field->scale.kind == ColorScaleKind::diverging);
}

const char* axisEdgeName(AxisEdge edge)
{
    switch (edge) {
    case AxisEdge::top: return QT_TRANSLATE_NOOP("ChartStructure", "Top Axis");
    case AxisEdge::bottom: return QT_TRANSLATE_NOOP("ChartStructure", "Bottom Axis");
    case AxisEdge::left: return QT_TRANSLATE_NOOP("ChartStructure", "Left Axis");
    case AxisEdge::right: return QT_TRANSLATE_NOOP("ChartStructure", "Right Axis");
    case AxisEdge::horizontalCenter: return QT_TRANSLATE_NOOP("ChartStructure", "Center X Axis");
    case AxisEdge::verticalCenter: return QT_TRANSLATE_NOOP("ChartStructure", "Center Y Axis");
    }
    // Reached only by a value outside the listed edges.
    return "";
}

// Part ids extend the item's id, as in "x::label" for item "x", so a row leads back to its item.
// Axis grid rows are the exception. Kinds without a branch here get no children.
std::vector<StructureNode> childrenOf(const ChartItem& item, const std::vector<ChartItem>& items)
{
    std::vector<StructureNode> children;
    const std::string& id = item.id();
    if (const auto* axis = item.as<AxisItem>()) {
        // Elements of an initializer list are const, so the loop takes each node by value; that
        // copy can be changed and moved. The grid row takes its id from the axis edge instead of
        // the item, and it counts as visible when the axis has a grid at all.
        for (StructureNode node : {partNode(id + "::line", QT_TRANSLATE_NOOP("ChartStructure", "Line"), "line.diagonal",
                                       axis->style.lineVisible),
                 partNode(id + "::ticks", QT_TRANSLATE_NOOP("ChartStructure", "Ticks"), "ruler.fill", axis->style.ticksVisible),
                 partNode("grid-" + std::string(rawValue(axis->axisEdge)), QT_TRANSLATE_NOOP("ChartStructure", "Grid Lines"),
                     "grid", axis->grid.has_value())}) {
            node.canToggleVisibility = true;
            children.push_back(std::move(node));
        }
        // An axis without label text has no label row, whereas an annotation below keeps its row
        // and shows it as hidden.
        if (axis->label && !axis->label->empty()) {
            StructureNode label = partNode(id + "::label", QT_TRANSLATE_NOOP("ChartStructure", "Label"), "textformat",
                axis->style.labelVisible);
            label.canToggleVisibility = true;
            children.push_back(std::move(label));
        }
    } else if (const auto* annotation = item.as<AnnotationItem>()) {
        for (const auto& component : InspectorSectionBuilder::annotationComponentDescriptors(annotation->geometry)) {
            StructureNode node;
            node.id = id + "::comp::" + component.key;
            node.name = component.title;
            node.symbol = component.symbol;
            node.visible = component.visible;
            children.push_back(std::move(node));
        }
        // Both text and the flag are needed: labelVisible set on an empty label still gives a
        // hidden row.
        const bool hasLabel = annotation->label && !annotation->label->empty();
        children.push_back(partNode(id + "::label", QT_TRANSLATE_NOOP("ChartStructure", "Label"), "textformat",
            hasLabel && annotation->labelVisible));
        // Runs after the label row is added, so the components and the label alike can be hidden
        // and deleted.
        for (StructureNode& node : children)
            node.canToggleVisibility = node.isDeletable = true;
    } else if (const auto* legend = item.as<LegendItem>()) {
        children.push_back(partNode(id + "::title", QT_TRANSLATE_NOOP("ChartStructure", "Title"), "textformat", true));
        // A legend has either a colour scale row or a symbols row, never both. Its rows are always
        // marked visible and are given no toggle here.
        if (usesColorScale(*legend, items))
            children.push_back(partNode(id + "::gradient", QT_TRANSLATE_NOOP("ChartStructure", "Color Scale"),
                "circle.righthalf.filled", true));
        else
            children.push_back(partNode(id + "::symbols", QT_TRANSLATE_NOOP("ChartStructure", "Symbols"), "square.fill", true));
        children.push_back(partNode(id + "::labels", QT_TRANSLATE_NOOP("ChartStructure", "Labels"), "text.alignleft", true));
    } else if (const auto* label = markLabel(item); label && label->has_value()) {
        // markLabel gives a pointer to an optional, so both must be present: a mark that could
        // have a label but has none gets no row.
        StructureNode node = partNode(id + "::labels", QT_TRANSLATE_NOOP("ChartStructure", "Labels"), "textformat", true);
        node.isDeletable = true;
        children.push_back(std::move(node));
    }
    return children;
}

} // namespace

// Returns indices into items, topmost first, and leaves the items themselves in place.
std::vector<size_t> stackingOrder(const std::vector<ChartItem>& items)
{
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t {0});
    // Stability matters for equal zIndex values, which keep their list order: zIndex {1, 3, 1}
    // gives {1, 0, 2}. An unstable sort could swap such rows between rebuilds.
    std::stable_sort(order.begin(), order.end(),
        [&items](size_t a, size_t b) { return items[a].fields().zIndex > items[b].fields().zIndex; });
    return order;
}

// The item's own text comes first, and an empty string counts as no text. The translated kind name
// is the fallback. The results of as are dereferenced without a null check because the case has
// already fixed the kind.
QString structureItemName(const ChartItem& item)
{
    switch (item.kind()) {
    case ChartItemKind::axis: {
        const auto& axis = *item.as<AxisItem>();
        return axis.label && !axis.label->empty() ? fromUtf8(*axis.label) : text(axisEdgeName(axis.axisEdge));
    }
    case ChartItemKind::text: {
        const auto& textItem = *item.as<TextItem>();
        return textItem.text.empty() ? text(QT_TRANSLATE_NOOP("ChartStructure", "Text")) : fromUtf8(textItem.text);
    }
    case ChartItemKind::annotation: {
        const auto& annotation = *item.as<AnnotationItem>();
        return annotation.label && !annotation.label->empty() ? fromUtf8(*annotation.label)
                                                              : text(QT_TRANSLATE_NOOP("ChartStructure", "Annotation"));
    }
    case ChartItemKind::legend: {
        const auto& legend = *item.as<LegendItem>();
        return legend.title && !legend.title->empty() ? fromUtf8(*legend.title)
                                                      : text(QT_TRANSLATE_NOOP("ChartStructure", "Legend"));
    }
    case ChartItemKind::bar: return text(QT_TRANSLATE_NOOP("ChartStructure", "Bars"));
    case ChartItemKind::line: return text(QT_TRANSLATE_NOOP("ChartStructure", "Line"));
    case ChartItemKind::area: return text(QT_TRANSLATE_NOOP("ChartStructure", "Area"));
    case ChartItemKind::point: return text(QT_TRANSLATE_NOOP("ChartStructure", "Points"));
    case ChartItemKind::cell: return text(QT_TRANSLATE_NOOP("ChartStructure", "Cells"));
    case ChartItemKind::rect: return text(QT_TRANSLATE_NOOP("ChartStructure", "Rectangle"));
    case ChartItemKind::image: return text(QT_TRANSLATE_NOOP("ChartStructure", "Image"));
    // These kinds have no name of their own and fall through to the item's id. Listing them, with
    // no default, lets the compiler warn when a new kind is added.
    case ChartItemKind::rule:
    case ChartItemKind::functionPlot: break;
    }
    return fromUtf8(item.id());
}

std::string structureItemSymbol(const ChartItem& item)
{
    switch (item.kind()) {
    case ChartItemKind::axis: return "ruler";
    case ChartItemKind::text: return "textformat";
    case ChartItemKind::annotation: return "tag";
    case ChartItemKind::legend: return "list.bullet.rectangle";
    case ChartItemKind::bar: return "chart.bar.fill";
    case ChartItemKind::line: return "chart.xyaxis.line";
    case ChartItemKind::area: return "triangle.fill";
    case ChartItemKind::point: return "circle.fill";
    case ChartItemKind::cell: return "square.grid.3x3.fill";
    case ChartItemKind::rect: return "rectangle.fill";
    case ChartItemKind::image: return "photo";
    case ChartItemKind::rule:
    case ChartItemKind::functionPlot: break;
    }
    return "square.on.square";
}

// One row per item, in stacking order rather than list order, so a row's position is not an index
// into items.
std::vector<StructureNode> makeStructureItemNodes(const std::vector<ChartItem>& items)
{
    std::vector<StructureNode> nodes;
    for (const size_t index : stackingOrder(items)) {
        const ChartItem& item = items[index];
        const ChartItemKind kind = item.kind();
        StructureNode node;
        node.id = item.id();
        node.name = structureItemName(item);
        node.symbol = structureItemSymbol(item);
        node.visible = item.fields().visible;
        node.isReorderable = node.canToggleVisibility = true;
        // For these three kinds structureItemName shows the item's own text. Annotations do so
        // too, but are not renamable here.
        node.isRenamable = kind == ChartItemKind::text || kind == ChartItemKind::axis || kind == ChartItemKind::legend;
        // payloadForCopy applies the same isChartItem test, so an item offered for duplication
        // also passes it there.
        node.isDeletable = node.isDuplicable = isChartItem(item);
        node.collapsesByDefault = kind == ChartItemKind::axis;
        // The full list goes along because a legend must look up the mark it describes.
        node.children = childrenOf(item, items);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Takes the rows by value and moves them in, so a caller that moves its list pays for no copy. The
// root's id is fixed and belongs to no item.
StructureNode makePlotAreaNode(std::vector<StructureNode> itemNodes)
{
    StructureNode root;
    root.id = "__background__";
    root.name = text(QT_TRANSLATE_NOOP("ChartStructure", "Plot Area"));
    root.symbol = "rectangle.dashed";
    root.children = std::move(itemNodes);
    return root;
}

// Messages for one item keep the order of the warnings. A warning without an item id is left out,
// so callers that want it must read the original list.
std::map<std::string, std::vector<std::string>> groupWarningsByItemId(const std::vector<StructureWarning>& warnings)
{
    std::map<std::string, std::vector<std::string>> grouped;
    for (const StructureWarning& warning : warnings)
        if (warning.itemId)
            grouped[*warning.itemId].push_back(warning.message);
    return grouped;
}

} // namespace vorn
