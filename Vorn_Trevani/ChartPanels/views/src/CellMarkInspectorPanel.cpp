#include "VornTrevani/ChartPanelsViews/CellMarkInspectorPanel.h"

#include "MarkSectionLayout.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"

#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

namespace vorn::panels {

using namespace chart;
using inspector::FillValue;
using InspectorSectionBuilder::DataRangeBound;

CellMarkInspectorPanel::CellMarkInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> CellMarkInspectorPanel::makeSections()
{
    const QPointer<CellMarkInspectorPanel> self(this);

    auto* fills = markSection(tr("Fills"), false);
    m_fillChannel = new ColorChannelSectionView;
    ColorChannelSectionView::Handlers handlers;
    handlers.fillChanged = [self](const FillValue& fill) {
        if (const CellMark* cell = self ? self->currentCell() : nullptr) {
            CellMark copy = *cell;
            copy.fill = bindingOfFill(fill);
            self->previewItem(ChartItem(std::move(copy)));
        }
    };
    handlers.fillCommitted = [self](const FillValue& fill) {
        if (const CellMark* cell = self ? self->currentCell() : nullptr)
            self->commitEdit(cellFillEdit(*cell, fill));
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
        &CellMarkInspectorPanel::abandonEdit);
    setSingleContent(fills, m_fillChannel);

    auto* opacity = markSection(tr("Opacity"), true);
    m_opacity = new OpacityChannelSectionView;
    connect(m_opacity, &OpacityChannelSectionView::opacityEdited, this, [this](double value) {
        if (m_markId && currentCell())
            sendLivePatch(PropertyPatch::opacity(*m_markId, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::opacityCommitted, this, [this](double value) {
        if (const CellMark* cell = currentCell())
            commitEdit(cellOpacityEdit(*cell, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundEdited, this, [this](DataRangeBound bound, double value) {
        if (const CellMark* cell = currentCell())
            if (const auto edit = cellOpacityRangeEdit(*cell, bound, value))
                previewItem(edit->item);
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundCommitted, this, [this](DataRangeBound bound, double value) {
        if (const CellMark* cell = currentCell())
            commitEdit(cellOpacityRangeEdit(*cell, bound, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::revealRequested, this, &CellMarkInspectorPanel::revealColumn);
    connect(m_opacity, &OpacityChannelSectionView::editAbandoned, this, &CellMarkInspectorPanel::abandonEdit);
    setSingleContent(opacity, m_opacity);

    auto* corners = markSection(tr("Corners"), true);
    m_cornerControl = new inspector::CornerRadiusControlView(CornerRadii::zero());
    connect(m_cornerControl, &inspector::CornerRadiusControlView::radiiChanged, this, [this](const CornerRadii& radii) {
        if (const CellMark* cell = currentCell()) {
            CellMark copy = *cell;
            copy.cornerRadius = radii;
            previewItem(ChartItem(std::move(copy)));
        }
    });
    connect(m_cornerControl, &inspector::CornerRadiusControlView::radiiCommitted, this, [this](const CornerRadii& radii) {
        if (const CellMark* cell = currentCell())
            commitEdit(cellCornersEdit(*cell, radii));
    });
    connect(m_cornerControl->slider(), &inspector::CommittingSlider::editAbandoned, this, &CellMarkInspectorPanel::abandonEdit);
    connect(m_cornerControl->uniformInput(), &inspector::NumberInputView::editAbandoned, this,
        &CellMarkInspectorPanel::abandonEdit);
    setSingleContent(corners, m_cornerControl);

    return {fills, opacity, corners};
}

void CellMarkInspectorPanel::refresh(const ChartItem& item)
{
    const CellMark* cell = item.as<CellMark>();
    if (!cell)
        return;
    sections();
    m_markId = cell->id();
    m_fillChannel->configure(cell->fill);
    m_opacity->configure(cell->opacity);
    m_cornerControl->setRadii(cell->cornerRadius);
}

const CellMark* CellMarkInspectorPanel::currentCell() const
{
    if (!m_markId)
        return nullptr;
    const ChartItem* item = chartItem(*m_markId);
    return item ? item->as<CellMark>() : nullptr;
}

void CellMarkInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void CellMarkInspectorPanel::abandonEdit()
{
    if (m_markId)
        endLivePhase(*m_markId);
}

std::optional<inspector::ScaleEditors> CellMarkInspectorPanel::fillScaleEditors()
{
    if (!m_markId)
        return std::nullopt;
    const QPointer<CellMarkInspectorPanel> self(this);
    inspector::ScaleEditors editors;
    editors.preview = [self](const InspectorSectionBuilder::ScaleTransform& transform) {
        const CellMark* cell = self ? self->currentCell() : nullptr;
        if (!cell)
            return;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(ChartItem(*cell), InspectorSectionBuilder::ColorTarget::fill, transform);
        if (edit && edit->patch)
            self->sendLivePatch(*edit->patch);
    };
    editors.commit = [self](const InspectorSectionBuilder::ScaleTransform& transform, const QString& actionName) {
        const CellMark* cell = self ? self->currentCell() : nullptr;
        if (!cell)
            return;
        const ChartItem current(*cell);
        const auto edit = InspectorSectionBuilder::colorScaleEdit(current, InspectorSectionBuilder::ColorTarget::fill, transform);
        if (!edit || edit->item == current) {
            self->abandonEdit();
            return;
        }
        self->commitItem(edit->item, edit->patch, actionName);
    };
    return editors;
}

} // namespace vorn::panels
