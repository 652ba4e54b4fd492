#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"

#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "MarkSectionLayout.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/Controls/SystemColors.h"

namespace vorn::panels {

using namespace chart;
using inspector::FillValue;

BarMarkInspectorPanel::BarMarkInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> BarMarkInspectorPanel::makeSections()
{
    const QPointer<BarMarkInspectorPanel> self(this);

    // Fills
    auto* fills = markSection(tr("Fills"), false);
    m_fillChannel = new ColorChannelSectionView;
    ColorChannelSectionView::Handlers handlers;
    handlers.fillChanged = [self](const FillValue& fill) {
        const BarMark* bar = self ? self->currentBar() : nullptr;
        if (!bar)
            return;
        if (const Color* color = fill.solidColor()) {
            self->sendLivePatch(PropertyPatch::fillConstantColor(bar->id(), *color));
            return;
        }
        BarMark copy = *bar;
        copy.fill = bindingOfFill(fill);
        self->previewItem(ChartItem(std::move(copy)));
    };
    handlers.fillCommitted = [self](const FillValue& fill) {
        if (const BarMark* bar = self ? self->currentBar() : nullptr)
            self->commitEdit(barFillEdit(*bar, fill));
    };
    handlers.scaleEditors = [self](const QString&, const ColorScaleSpec&) {
        return self ? self->fillScaleEditors() : std::nullopt;
    };
    handlers.dataExtent = [self](const QString& column) -> inspector::DataExtent {
        return self && self->delegate() ? self->delegate()->columnExtent(column) : std::nullopt;
    };
    handlers.revealColumn = [self](const QString& column) {
        if (self)
            self->revealColumn(column);
    };
    m_fillChannel->setHandlers(std::move(handlers));
    connect(m_fillChannel->dataBackedEditor(), &DataBackedFillSectionView::editAbandoned, this,
        &BarMarkInspectorPanel::abandonEdit);
    setSingleContent(fills, m_fillChannel);

    // Border
    auto* border = markSection(tr("Border"), false);
    auto* rows = new inspector::InspectorControlsView;
    m_borderColorWell = rows->addColorRow(
        tr("Color"), systemColors::gray, true,
        [self](const Color& color) {
            if (self && self->m_markId && self->currentBar())
                self->sendLivePatch(PropertyPatch::strokeConstantColor(*self->m_markId, color));
        },
        [self](const Color& color) {
            if (const BarMark* bar = self ? self->currentBar() : nullptr)
                self->commitEdit(barBorderColorEdit(*bar, color));
        });
    rows->addSeparator();
    const auto liveDash = [self](double) {
        if (self && self->m_markId && self->currentBar())
            self->sendLivePatch(PropertyPatch::dashArray(
                *self->m_markId, dashArrayFor(self->m_dashInput->value(), self->m_gapInput->value())));
    };
    const auto commitDash = [self](double) {
        if (const BarMark* bar = self ? self->currentBar() : nullptr)
            self->commitEdit(barDashEdit(*bar, self->m_dashInput->value(), self->m_gapInput->value()));
    };
    const QString points = tr("pt");
    const auto inputs = rows->addNumberFieldsRow({
        {tr("Width"), points, 0, 100, 0.5, 0,
            [self](double width) {
                if (self && self->m_markId && self->currentBar())
                    self->sendLivePatch(PropertyPatch::strokeWidth(*self->m_markId, width));
            },
            [self](double width) {
                if (const BarMark* bar = self ? self->currentBar() : nullptr)
                    self->commitEdit(barBorderWidthEdit(*bar, width));
            }},
        {tr("Dash"), points, 0, 100, 1, 0, liveDash, commitDash},
        {tr("Gap"), points, 0, 100, 1, 0, liveDash, commitDash},
    });
    m_widthInput = inputs[0];
    m_dashInput = inputs[1];
    m_gapInput = inputs[2];
    rows->dashInputs() = {inputs[1], inputs[2]};
    for (auto* input : inputs)
        connect(input, &inspector::NumberInputView::editAbandoned, this, &BarMarkInspectorPanel::abandonEdit);
    border->setContentView(rows);

    // Corners
    auto* corners = markSection(tr("Corners"), true);
    m_cornerControl = new inspector::CornerRadiusControlView(CornerRadii::zero());
    connect(m_cornerControl, &inspector::CornerRadiusControlView::radiiChanged, this, [this](const CornerRadii& radii) {
        if (const BarMark* bar = currentBar()) {
            BarMark copy = *bar;
            copy.cornerRadius = radii;
            previewItem(ChartItem(std::move(copy)));
        }
    });
    connect(m_cornerControl, &inspector::CornerRadiusControlView::radiiCommitted, this, [this](const CornerRadii& radii) {
        if (const BarMark* bar = currentBar())
            commitEdit(barCornersEdit(*bar, radii));
    });
    connect(m_cornerControl->slider(), &inspector::CommittingSlider::editAbandoned, this, &BarMarkInspectorPanel::abandonEdit);
    connect(m_cornerControl->uniformInput(), &inspector::NumberInputView::editAbandoned, this,
        &BarMarkInspectorPanel::abandonEdit);
    setSingleContent(corners, m_cornerControl);

    return {fills, border, corners};
}

void BarMarkInspectorPanel::refresh(const ChartItem& item)
{
    const BarMark* bar = item.as<BarMark>();
    if (!bar)
        return;
    sections();
    m_markId = bar->id();
    m_fillChannel->configure(bar->fill);
    m_borderColorWell->setValue(borderWellColor(bar->stroke));
    m_widthInput->setValue(finiteClamped(bar->strokeWidth, 0, 100));
    const DashFields dash = dashFields(bar->dashArray);
    m_dashInput->setValue(dash.dash);
    m_gapInput->setValue(dash.gap);
    m_cornerControl->setRadii(bar->cornerRadius);
}

const BarMark* BarMarkInspectorPanel::currentBar() const
{
    if (!m_markId)
        return nullptr;
    const ChartItem* item = chartItem(*m_markId);
    return item ? item->as<BarMark>() : nullptr;
}

void BarMarkInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void BarMarkInspectorPanel::abandonEdit()
{
    if (m_markId)
        endLivePhase(*m_markId);
}

std::optional<inspector::ScaleEditors> BarMarkInspectorPanel::fillScaleEditors()
{
    if (!m_markId)
        return std::nullopt;
    const QPointer<BarMarkInspectorPanel> self(this);
    inspector::ScaleEditors editors;
    editors.preview = [self](const InspectorSectionBuilder::ScaleTransform& transform) {
        const BarMark* bar = self ? self->currentBar() : nullptr;
        if (!bar)
            return;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(ChartItem(*bar), InspectorSectionBuilder::ColorTarget::fill, transform);
        if (edit && edit->patch)
            self->sendLivePatch(*edit->patch);
    };
    editors.commit = [self](const InspectorSectionBuilder::ScaleTransform& transform, const QString& actionName) {
        const BarMark* bar = self ? self->currentBar() : nullptr;
        if (!bar)
            return;
        const ChartItem current(*bar);
        const auto edit = InspectorSectionBuilder::colorScaleEdit(current, InspectorSectionBuilder::ColorTarget::fill, transform);
        if (!edit || edit->item == current) {
            self->abandonEdit(); // the same scale again records nothing
            return;
        }
        self->commitItem(edit->item, edit->patch, actionName);
    };
    return editors;
}

} // namespace vorn::panels
