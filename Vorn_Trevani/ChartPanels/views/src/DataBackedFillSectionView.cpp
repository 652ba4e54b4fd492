/*
 * Edits the colour scale of a fill that follows a data column: a gradient with a minimum and a
 * maximum, or a list of category colours. showRamp() and showCategoryList() load a scale, and each
 * hides the block of the other. An edit is turned into a Transform, a function from one scale to
 * the next, and handed to m_editors by preview() while it is under way or by commit() at its end.
 * Since the transform receives the scale as an argument, an edit changes its own part and need not
 * rely on the scale last shown here.
 */
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"

#include "DataSourceRow.h"

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::panels {

using namespace chart;
using InspectorSectionBuilder::DataRangeBound;

DataBackedFillSectionView::DataBackedFillSectionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DataBackedFillSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    const DataSourceRow source = makeDataSourceRow(this);
    m_columnLabel = source.column;
    m_columnLabel->setObjectName(QStringLiteral("DataBackedFillColumn"));
    m_reveal = source.reveal;
    m_reveal->setObjectName(QStringLiteral("DataBackedFillReveal"));
    // The callback is looked up at the click, so it can be set or replaced after construction;
    // without one the click does nothing.
    connect(m_reveal, &QToolButton::clicked, this, [this] {
        if (m_onReveal)
            m_onReveal();
    });
    layout->addWidget(source.row);

    m_rampBlock = new QWidget(this);
    auto* ramp = new QVBoxLayout(m_rampBlock);
    ramp->setContentsMargins(0, 0, 0, 0);
    ramp->setSpacing(6);
    m_rampWell = new inspector::GradientWellButton(m_rampBlock);
    m_rampWell->setFixedHeight(24);
    ramp->addWidget(m_rampWell);
    connect(m_rampWell, &inspector::GradientWellButton::stopsEdited, this, [this](const inspector::ColorStops& stops) {
        // The colours are copied into the transform, which may run after the stops are gone. Kind
        // and domain come from the scale passed in, so a gradient edit hands both on as they are.
        const auto colors = InspectorSectionBuilder::paletteColors(stops);
        preview([colors](const ColorScaleSpec& scale) {
            return InspectorSectionBuilder::scaleSettingPalette(scale.kind, scale.domain, colors);
        });
    });
    connect(m_rampWell, &inspector::GradientWellButton::stopsCommitted, this, [this](const inspector::ColorStops& stops) {
        const auto colors = InspectorSectionBuilder::paletteColors(stops);
        commit(
            [colors](const ColorScaleSpec& scale) {
                return InspectorSectionBuilder::scaleSettingPalette(scale.kind, scale.domain, colors);
            },
            tr("Change Color Mapping"));
    });
    // Builds one bound field and adds it to the ramp block, so the order of the two calls below is
    // the order on screen. The connected lambdas copy the bound and do not touch this helper's
    // locals after the constructor ends.
    const auto boundInput = [this, ramp](const QString& title, DataRangeBound bound) {
        auto* input = new inspector::NumberInputView(m_rampBlock);
        input->setLabel(title);
        input->setFontSize(11);
        // Typing previews; only the end of the edit is an undo step.
        connect(input, &inspector::NumberInputView::valueEdited, this,
            [this, bound](double value) { preview(boundTransform(bound, value)); });
        connect(input, &inspector::NumberInputView::valueCommitted, this,
            [this, bound](double value) { commit(boundTransform(bound, value), tr("Change Color Range")); });
        connect(input, &inspector::NumberInputView::editAbandoned, this, &DataBackedFillSectionView::editAbandoned);
        ramp->addWidget(input);
        return input;
    };
    m_minimum = boundInput(tr("Minimum"), DataRangeBound::minimum);
    m_maximum = boundInput(tr("Maximum"), DataRangeBound::maximum);
    m_minimum->setObjectName(QStringLiteral("DataBackedFillMinimum"));
    m_maximum->setObjectName(QStringLiteral("DataBackedFillMaximum"));
    layout->addWidget(m_rampBlock);

    m_categoryBlock = new QWidget(this);
    m_categoryLayout = new QVBoxLayout(m_categoryBlock);
    m_categoryLayout->setContentsMargins(0, 0, 0, 0);
    m_categoryLayout->setSpacing(4);
    layout->addWidget(m_categoryBlock);
}

void DataBackedFillSectionView::setColumnLabel(const QString& column)
{
    m_columnLabel->setText(column);
    // The label can be narrower than its text, as makeDataSourceRow lets it shrink; the tooltip
    // keeps the full name readable.
    m_columnLabel->setToolTip(column);
}

void DataBackedFillSectionView::showRamp(const ColorScaleSpec& scale)
{
    m_categoryBlock->hide();
    m_rampBlock->show();
    // Stops and bounds come from a single load, so the gradient and the two numbers describe the
    // same scale and extent.
    const inspector::RampLoad load = inspector::rampLoad(scale, m_boundExtent);
    m_rampWell->setStops(load.stops);
    m_minimum->setValue(load.minimum);
    m_maximum->setValue(load.maximum);
}

// Rows follow the order of categoryEntries, which need not be the order of the category indices.
// m_order translates: with {2, 0, 1}, row 0 stands for category 2.
void DataBackedFillSectionView::showCategoryList(const ColorScaleSpec& scale)
{
    m_rampBlock->hide();
    m_categoryBlock->show();
    const std::vector<inspector::CategoryEntry> entries = inspector::categoryEntries(scale);
    QStringList titles;
    std::vector<int> order;
    for (const auto& entry : entries) {
        titles << entry.title;
        order.push_back(entry.index);
    }
    // Set before the early return below, because equal titles can come with other indices and the
    // connected handlers read m_order at the time of the edit.
    m_order = order;
    // With the same titles in the same order just the wells are recoloured. The list widget
    // survives, which matters when an edit in that list is what led here.
    if (titles == m_titles && m_list && m_list->entryCount() == int(entries.size())) {
        for (size_t row = 0; row < entries.size(); ++row)
            m_list->well(int(row))->setColor(entries[row].color);
        return;
    }
    m_titles = titles;
    if (m_list) {
        // The old list may be the sender of the edit that led here.
        m_list->hide();
        // Deletion waits for the event loop, so the old list leaves the layout at once and does
        // not take up room beside the new one.
        m_categoryLayout->removeWidget(m_list);
        m_list->deleteLater();
    }
    std::vector<inspector::CategoryColorListView::Entry> rows;
    for (const auto& entry : entries)
        rows.push_back({entry.title, entry.color});
    m_list = new inspector::CategoryColorListView(std::move(rows), m_categoryBlock);
    m_categoryLayout->addWidget(m_list);
    // Turns a row into a change of one category's colour, or into nothing when m_order has no such
    // row. The category index is copied, so a later change of m_order cannot point the transform
    // at another category.
    const auto recolour = [this](int row, const Color& color) -> std::optional<Transform> {
        if (row < 0 || row >= int(m_order.size()))
            return std::nullopt;
        const int category = m_order[size_t(row)];
        return Transform([category, color](const ColorScaleSpec& current) {
            return InspectorSectionBuilder::scaleSettingCategoryColor(current, category, color);
        });
    };
    connect(m_list, &inspector::CategoryColorListView::colorEdited, this, [this, recolour](int row, const Color& color) {
        if (const auto transform = recolour(row, color))
            preview(*transform);
    });
    connect(m_list, &inspector::CategoryColorListView::colorCommitted, this, [this, recolour](int row, const Color& color) {
        if (const auto transform = recolour(row, color))
            commit(*transform, tr("Change Color Mapping"));
    });
    connect(m_list, &inspector::CategoryColorListView::paletteChosen, this, [this](const std::vector<Color>& colors) {
        // Keeps the order on screen at the moment of the choice, since the commit may lead back to
        // showCategoryList() and replace m_order. A palette is committed directly, with no preview
        // before it.
        const std::vector<int> shown = m_order;
        commit(
            [colors, shown](const ColorScaleSpec& current) {
                return InspectorSectionBuilder::scaleApplyingColorsInOrder(current, colors, shown);
            },
            tr("Change Palette"));
    });
}

// Hands over the function, not a finished scale. Without editors, or without a preview function in
// them, the edit is dropped silently; commit() does the same.
void DataBackedFillSectionView::preview(const Transform& transform)
{
    if (m_editors && m_editors->preview)
        m_editors->preview(transform);
}

void DataBackedFillSectionView::commit(const Transform& transform, const QString& actionName)
{
    if (m_editors && m_editors->commit)
        m_editors->commit(transform, actionName);
}

DataBackedFillSectionView::Transform DataBackedFillSectionView::boundTransform(DataRangeBound bound, double value) const
{
    // The extent is copied and the view itself is not captured, so the transform stays valid and
    // keeps its meaning when the view later shows another column or is destroyed.
    const inspector::DataExtent extent = m_boundExtent;
    return [bound, value, extent](const ColorScaleSpec& scale) { return scaleWithDomainBound(scale, bound, value, extent); };
}

} // namespace vorn::panels
