/*
 * Edits the scale and the domain of an axis. The controls are built in makeSections() and
 * afterwards only loaded: refresh() stores the axis id, and load() sets the values and shows the
 * blocks that domainRows() asks for. Edits go from a control's callback through current() to
 * commit(), which loads the controls again when nothing was committed. While m_loading is set, the
 * bound fields' callbacks do nothing.
 */
#include "VornTrevani/ChartPanelsViews/AxisItemInspectorPanel.h"

#include "ItemPanelRows.h"

#include <QCheckBox>
#include <QLayout>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <limits>

namespace vorn::panels {

using namespace chart;

namespace {

// Every scale, titled by its name with the first letter upper-cased.
const std::vector<std::pair<QString, ScaleType>>& scaleOptions()
{
    // Built on the first call and then kept unchanged, so a position in this list is also the
    // position in the pop-up; load() relies on that.
    static const std::vector<std::pair<QString, ScaleType>> options = [] {
        std::vector<std::pair<QString, ScaleType>> list;
        for (const auto& [scale, name] : EnumText<ScaleType>::cases) {
            QString title = QString::fromUtf8(name.data(), qsizetype(name.size()));
            title[0] = title[0].toUpper();
            list.emplace_back(title, scale);
        }
        return list;
    }();
    return options;
}

inspector::InspectorControlsView* block(QWidget* parent)
{
    auto* rows = new inspector::InspectorControlsView(parent);
    return rows;
}

} // namespace

AxisItemInspectorPanel::AxisItemInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> AxisItemInspectorPanel::makeSections()
{
    const QPointer<AxisItemInspectorPanel> self(this);

    auto* scale = panelSection(tr("Scale"), false);
    auto* scaleRows = new inspector::InspectorControlsView;
    m_scalePopUp = scaleRows->addPopUpRow<ScaleType>(std::nullopt, scaleOptions(), ScaleType::linear, false,
        [self](const ScaleType& chosen) {
            if (const AxisItem* axis = self ? self->current() : nullptr)
                self->commit(axisScaleEdit(*axis, chosen));
        });
    m_scalePopUp->setAccessibleName(tr("Scale"));
    scale->setContentView(scaleRows);

    auto* domain = panelSection(tr("Domain"), false);
    auto* domainRows = new inspector::InspectorControlsView;
    // The domain rows sit in three blocks so that load() can show or hide each group without
    // building any control again.
    m_automaticBlock = block(domainRows);
    m_automaticToggle = m_automaticBlock->addCheckboxRow(tr("Automatic"), true, true, [self](bool on) {
        if (const AxisItem* axis = self ? self->current() : nullptr)
            self->commit(axisAutomaticEdit(*axis, on, self->hints()));
    });
    m_niceBlock = block(domainRows);
    m_niceToggle = m_niceBlock->addCheckboxRow(tr("Nice Numbers"), false, true, [self](bool on) {
        if (const AxisItem* axis = self ? self->current() : nullptr)
            self->commit(axisNiceEdit(*axis, on));
    });
    m_manualBlock = block(domainRows);
    // Negated for the lower limit below, because numeric_limits<double>::min() is a tiny positive
    // number and would shut out zero and negative bounds.
    constexpr double largest = std::numeric_limits<double>::max();
    // Makes the callback for one bound. The inner lambda copies which, as the outer call is over
    // long before the field ends an edit.
    auto bound = [self](AxisBound which) {
        return [self, which](double value) {
            // A bound field hidden while it has the focus (the domain turned
            // automatic) ends its edit: that is no edit of the user's.
            if (self && self->m_loading)
                return;
            if (const AxisItem* axis = self ? self->current() : nullptr)
                self->commit(axisBoundEdit(*axis, which, value, self->hints()));
        };
    };
    m_minInput = addNumberRow(m_manualBlock, tr("Minimum"), {-largest, largest, false}, std::nullopt, 0, bound(AxisBound::minimum));
    m_maxInput = addNumberRow(m_manualBlock, tr("Maximum"), {-largest, largest, false}, std::nullopt, 1, bound(AxisBound::maximum));
    for (auto* rows : {m_automaticBlock.data(), m_niceBlock.data(), m_manualBlock.data()})
        domainRows->layout()->addWidget(rows);
    domain->setContentView(domainRows);
    return {scale, domain};
}

void AxisItemInspectorPanel::refresh(const ChartItem& item)
{
    const auto* axis = item.as<AxisItem>();
    if (!axis)
        return;
    // load() uses the controls that makeSections() creates, so the sections have to be asked for
    // first. The id must be stored before load() as well, since hints() reads it.
    sections();
    m_itemId = axis->id();
    load(*axis);
}

void AxisItemInspectorPanel::load(const AxisItem& axis)
{
    const QScopedValueRollback loading(m_loading, true);
    {
        // Keeps the pop-up from reporting the new index as a choice. A scale at the third place of
        // the list gives index 2; one that is not in the list shows the first entry.
        const QSignalBlocker quiet(m_scalePopUp);
        int index = 0;
        const auto& options = scaleOptions();
        for (size_t option = 0; option < options.size(); ++option)
            if (options[option].second == axis.scaleType) {
                index = int(option);
                break;
            }
        m_scalePopUp->setCurrentIndex(index);
    }
    const DomainRows rows = domainRows(axis, hints());
    m_automaticBlock->setVisible(rows.automaticShown);
    m_automaticToggle->checkbox()->setChecked(rows.automaticOn);
    m_niceBlock->setVisible(rows.niceShown);
    m_niceToggle->checkbox()->setChecked(rows.niceOn);
    m_manualBlock->setVisible(rows.boundsShown);
    // Without bounds the two fields keep the values they had.
    if (rows.bounds) {
        m_minInput->setValue(rows.bounds->first);
        m_maxInput->setValue(rows.bounds->second);
    }
}

const AxisItem* AxisItemInspectorPanel::current() const
{
    if (!m_itemId)
        return nullptr;
    const ChartItem* item = chartItem(*m_itemId);
    return item ? item->as<AxisItem>() : nullptr;
}

// The domain reported for the axis and the extent of its data, read from the delegate at each
// call; empty when no axis has been shown or there is no delegate.
AxisRangeHints AxisItemInspectorPanel::hints() const
{
    if (!m_itemId || !delegate())
        return {};
    return {delegate()->reportedAxisDomain(*m_itemId), delegate()->axisDataExtent(*m_itemId)};
}

void AxisItemInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (edit && commitItem(edit->item, edit->patch, edit->actionName))
        return;
    // Refused or unchanged: the controls show what the chart holds.
    if (const AxisItem* axis = current()) {
        // Loaded from a copy, so that no pointer into the chart is held while the controls are
        // being set.
        const AxisItem shown = *axis;
        load(shown);
    }
}

} // namespace vorn::panels
