/*
 * Switches between two editors according to the colour binding: one for a constant colour or
 * gradient, one for colours scaled from a column. Edits and column requests travel back through
 * the delegate. The two free functions prepare what the scaled editor shows, a sorted category
 * list or a ramp with its bounds.
 */
#include "VornTrevani/ChartInspector/ColorChannelSection.h"

namespace vorn::inspector {

ColorChannelSection::ColorChannelSection(ConstantFillEditor& constant, DataBackedFillEditor& dataBacked, QObject* parent)
    : QObject(parent)
    , m_constant(constant)
    , m_dataBacked(dataBacked)
{
}

void ColorChannelSection::configure(const chart::ColorBinding& binding)
{
    if (const auto* field = std::get_if<chart::ColorBinding::Field>(&binding.binding)) {
        m_constant.setEditorVisible(false);
        m_dataBacked.setEditorVisible(true);
        // Without a delegate the editors are already switched, but the scaled editor keeps its
        // earlier contents.
        if (!m_delegate)
            return;
        const QString column = QString::fromStdString(field->name);
        std::optional<ScaleEditors> editors = m_delegate->scaleEditors(column, field->scale);
        // The delegate is tested again after scaleEditors; if it was cleared during that call, the
        // extent is empty.
        const DataExtent extent = m_delegate ? m_delegate->dataExtent(column) : DataExtent {};
        m_dataBacked.setEditors(std::move(editors));
        // The action can run long after this call, so it holds a guarded pointer to the section
        // and its own copy of the column name, and looks up the delegate when it runs.
        m_dataBacked.setRevealAction([section = QPointer<ColorChannelSection>(this), column] {
            if (section && section->m_delegate)
                section->m_delegate->revealColumn(column);
        });
        m_dataBacked.setBoundExtent(extent);
        m_dataBacked.setColumnLabel(column);
        if (field->scale.kind == chart::ColorScaleKind::ordinal)
            m_dataBacked.showCategoryList(field->scale);
        else
            m_dataBacked.showRamp(field->scale);
        return;
    }
    m_dataBacked.setEditorVisible(false);
    m_constant.setEditorVisible(true);
    // Whatever is neither a field nor a constant must be a gradient here; std::get throws
    // otherwise.
    const FillValue fill = std::holds_alternative<chart::ColorBinding::Constant>(binding.binding)
        ? FillValue::solid(std::get<chart::ColorBinding::Constant>(binding.binding).color)
        : FillValue::gradient(std::get<chart::ColorBinding::Gradient>(binding.binding).gradient);
    const QPointer<ColorChannelSection> section(this);
    m_constant.configure(
        fill,
        [section](const FillValue& value) {
            if (section && section->m_delegate)
                section->m_delegate->fillChanged(value);
        },
        [section](const FillValue& value) {
            if (section && section->m_delegate)
                section->m_delegate->fillCommitted(value);
        });
}

std::vector<CategoryEntry> categoryEntries(const chart::ColorScaleSpec& scale)
{
    // Each entry keeps its palette index, not its row: an ordinal domain of "b", "a" gives "a"
    // with index 1, then "b" with index 0. The order is computed from the same arguments as the
    // palette, which keeps the index in range.
    const std::vector<chart::Color> palette = InspectorSectionBuilder::cycledPalette(scale.kind, scale.range, scale.domain);
    std::vector<CategoryEntry> entries;
    for (const int index : InspectorSectionBuilder::categoryOrder(scale.kind, scale.range, scale.domain))
        entries.push_back(CategoryEntry {index, InspectorSectionBuilder::categoryTitle(scale.kind, scale.domain, index), palette[size_t(index)]});
    return entries;
}

RampLoad rampLoad(const chart::ColorScaleSpec& scale, const DataExtent& extent)
{
    RampLoad load;
    load.stops = InspectorSectionBuilder::paletteStops(scale.range);
    // A numeric domain in the scale wins over the extent of the data. With neither, the load keeps
    // its initial bounds.
    if (const auto bounds = InspectorSectionBuilder::numericDomainExtent(scale.domain)) {
        load.minimum = bounds->first;
        load.maximum = bounds->second;
    } else if (extent) {
        load.minimum = extent->first;
        load.maximum = extent->second;
    }
    return load;
}

} // namespace vorn::inspector
