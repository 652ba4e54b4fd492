/*
 * Shows a legend's layout, position and frame settings and writes changes back to the chart.
 * makeSections() binds each control to a rule that takes the current legend and the new value and
 * returns an optional edit; commit() applies it, while the two colour rows also send theirs to
 * preview() during editing. refresh() runs the other way, recording the id and copying the
 * legend's values into the controls. It also runs after a change that comes to nothing, so that
 * the controls fall back to what the chart holds.
 */
#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"

#include "ItemPanelRows.h"

#include "VornTrevani/ChartPanelsViews/ItemAnchorHost.h"

#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>

namespace vorn::panels {

using namespace chart;

namespace {

// The position in this list is also the pop-up's index: refresh() searches the same list to find
// which row to select.
std::vector<std::pair<QString, LegendEntryOrder>> orderOptions()
{
    return {{LegendItemInspectorPanel::tr("Automatic"), LegendEntryOrder::automatic},
        {LegendItemInspectorPanel::tr("Reversed"), LegendEntryOrder::reversed}};
}

} // namespace

LegendItemInspectorPanel::LegendItemInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> LegendItemInspectorPanel::makeSections()
{
    const QPointer<LegendItemInspectorPanel> self(this);
    // Each handler reads the legend as the live chart holds it now.
    auto withLegend = [self](auto rule) {
        // Turns a rule into a handler. The generic parameter lets one wrapper serve segments,
        // switches, numbers and colours; the handler does nothing once the panel or the legend is
        // gone.
        return [self, rule](auto value) {
            if (const LegendItem* legend = self ? self->current() : nullptr)
                self->commit(rule(*legend, value));
        };
    };

    auto* legendSection = panelSection(tr("Legend"), true);
    auto* legendRows = new inspector::InspectorControlsView;
    m_layout = legendRows->addSegmentedRow(tr("Layout"), {tr("Vertical"), tr("Horizontal")}, 0,
        withLegend([](const LegendItem& legend, int segment) {
            // Segment 1 is horizontal and any other is vertical, the same mapping that refresh()
            // uses in reverse.
            return legendOrientationEdit(legend, segment == 1 ? LegendOrientation::horizontal : LegendOrientation::vertical);
        }));
    m_order = legendRows->addPopUpRow<LegendEntryOrder>(tr("Order"), orderOptions(), LegendEntryOrder::automatic, false,
        withLegend([](const LegendItem& legend, const LegendEntryOrder& order) { return legendOrderEdit(legend, order); }));
    // A count of entries, so the row has no unit; the range comes from the rules, not from this
    // panel.
    m_maxEntries = addNumberRow(legendRows, tr("Max Entries"), legendNumberRange(LegendNumber::maxEntries), std::nullopt, 0,
        withLegend([](const LegendItem& legend, double value) {
            return legendNumberEdit(legend, LegendNumber::maxEntries, value);
        }));
    legendSection->setContentView(legendRows);

    auto* position = panelSection(tr("Position"), true);
    auto* positionRows = new inspector::InspectorControlsView;
    m_anchor = positionRows->addAnchorRow(tr("Anchor"), Anchor::topRight, false, [self](Anchor anchor) {
        const LegendItem* legend = self ? self->current() : nullptr;
        if (!legend)
            return;
        // anchorOnPage gets the first chance to place the legend. Only when it returns false is
        // the anchor committed as an ordinary edit, so one pick is not applied twice.
        if (!anchorOnPage(self->delegate(), legend->id(), anchor)) {
            self->commit(legendAnchorEdit(*legend, anchor));
            return;
        }
        // The grid shows the anchor the legend has, recorded or not.
        if (const LegendItem* now = self ? self->current() : nullptr) {
            // The legend is fetched again after the call, which may have changed the chart, and
            // copied so that refresh() does not read from the live chart's own item.
            const ChartItem shown = ChartItem(*now);
            self->refresh(shown);
        }
    });
    position->setContentView(positionRows);

    auto* frame = panelSection(tr("Frame"), true);
    auto* frameRows = new inspector::InspectorControlsView;
    m_backgroundToggle = frameRows->addCheckboxRow(tr("Background"), false, false,
        withLegend([](const LegendItem& legend, bool on) { return legendBackgroundToggle(legend, on); }));
    // The colour row sits in a block of its own so that refresh() can hide it whole while the
    // legend has no background. The border block below works the same way.
    m_fillBlock = new inspector::InspectorControlsView(frameRows);
    // Two handlers share one rule: the first only previews the colour while it is being edited,
    // the second commits it.
    m_fillColor = m_fillBlock->addColorRow(tr("Fill"), defaultLegendFill(), false,
        [self](const Color& color) {
            if (const LegendItem* legend = self ? self->current() : nullptr)
                self->preview(legendBackgroundColorEdit(*legend, color));
        },
        withLegend([](const LegendItem& legend, const Color& color) { return legendBackgroundColorEdit(legend, color); }));
    frameRows->layout()->addWidget(m_fillBlock);
    m_borderToggle = frameRows->addCheckboxRow(tr("Border"), false, false,
        withLegend([](const LegendItem& legend, bool on) { return legendBorderToggle(legend, on); }));
    m_borderBlock = new inspector::InspectorControlsView(frameRows);
    m_borderColor = m_borderBlock->addColorRow(tr("Border Color"), defaultLegendBorder(), false,
        [self](const Color& color) {
            if (const LegendItem* legend = self ? self->current() : nullptr)
                self->preview(legendBorderColorEdit(*legend, color));
        },
        withLegend([](const LegendItem& legend, const Color& color) { return legendBorderColorEdit(legend, color); }));
    frameRows->layout()->addWidget(m_borderBlock);
    m_cornerRadius = addNumberRow(frameRows, tr("Corner Radius"), legendNumberRange(LegendNumber::cornerRadius), tr("pt"), 0,
        withLegend([](const LegendItem& legend, double value) {
            return legendNumberEdit(legend, LegendNumber::cornerRadius, value);
        }));
    m_padding = addNumberRow(frameRows, tr("Padding"), legendNumberRange(LegendNumber::padding), tr("pt"), 0,
        withLegend([](const LegendItem& legend, double value) {
            return legendNumberEdit(legend, LegendNumber::padding, value);
        }));
    frame->setContentView(frameRows);

    return {legendSection, position, frame};
}

// An item that is not a legend leaves the panel as it was. For a legend, sections() must run first
// because it creates the controls set below.
void LegendItemInspectorPanel::refresh(const ChartItem& item)
{
    const auto* legend = item.as<LegendItem>();
    if (!legend)
        return;
    sections();
    m_itemId = legend->id();
    m_layout->setSelectedIndex(legend->orientation == LegendOrientation::horizontal ? 1 : 0);
    const auto options = orderOptions();
    // Stays 0, the Automatic row, if the legend's order is not in the list.
    int order = 0;
    for (size_t index = 0; index < options.size(); ++index)
        if (options[index].second == legend->entryOrder) {
            order = int(index);
            break;
        }
    m_order->setCurrentIndex(order);
    m_maxEntries->setValue(legendNumber(*legend, LegendNumber::maxEntries));
    // Written only when it differs, so a refresh with the same anchor leaves the grid alone.
    if (m_anchor->value() != legendAnchor(*legend))
        m_anchor->setValue(legendAnchor(*legend));
    const LegendStyle& style = legend->style;
    // The optional colour is itself the switch: having a value means on. When it is empty the
    // colour row is hidden and keeps its last value, since there is none to show.
    m_backgroundToggle->checkbox()->setChecked(style.backgroundColor.has_value());
    m_fillBlock->setVisible(style.backgroundColor.has_value());
    if (style.backgroundColor)
        m_fillColor->setValue(*style.backgroundColor);
    m_borderToggle->checkbox()->setChecked(style.borderColor.has_value());
    m_borderBlock->setVisible(style.borderColor.has_value());
    if (style.borderColor)
        m_borderColor->setValue(*style.borderColor);
    m_cornerRadius->setValue(style.cornerRadius);
    m_padding->setValue(style.padding);
}

// Looks the legend up by id on each call. The pointer leads into the live chart and holds only
// until that changes; it is null if the id is unset or gone, or names another kind of item.
const LegendItem* LegendItemInspectorPanel::current() const
{
    if (!m_itemId)
        return nullptr;
    const ChartItem* item = chartItem(*m_itemId);
    return item ? item->as<LegendItem>() : nullptr;
}

// An empty edit pushes nothing, so an earlier preview stays on the chart until commit() settles
// it.
void LegendItemInspectorPanel::preview(const std::optional<MarkEdit>& edit)
{
    if (edit)
        previewItem(edit->item);
}

// The order of the cases matters. An edit is applied and closes any live phase; without one, an
// open phase is ended, and endLivePhase() refreshes the controls itself; only when neither applies
// is the refresh made here.
void LegendItemInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else if (m_itemId && isInLivePhase())
        endLivePhase(*m_itemId);
    else if (const LegendItem* legend = current()) {
        // Nothing changed (the shown anchor picked again, a number typed
        // back): the controls show the legend as it is.
        const ChartItem shown = ChartItem(*legend);
        refresh(shown);
    }
}

} // namespace vorn::panels
