#include "VornTrevani/ChartPanelsViews/AreaMarkInspectorPanel.h"

#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"
#include "MarkSectionLayout.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vorn::panels {

using namespace chart;
using InspectorSectionBuilder::DataRangeBound;

AreaMarkInspectorPanel::AreaMarkInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

QWidget* AreaMarkInspectorPanel::constantStrokeBlock() const
{
    return m_constantBlock.data();
}

QWidget* AreaMarkInspectorPanel::fieldStrokeBlock() const
{
    return m_fieldBlock.data();
}

std::vector<inspector::CollapsibleSectionView*> AreaMarkInspectorPanel::makeSections()
{
    const QPointer<AreaMarkInspectorPanel> self(this);
    const QString points = tr("pt");
    const auto liveWidth = [self](double width) {
        if (self)
            self->previewPatch([width](const std::string& id) { return PropertyPatch::strokeWidth(id, width); });
    };
    const auto commitWidth = [self](double width) {
        if (const AreaMark* area = self ? self->currentArea() : nullptr)
            self->commitEdit(areaStrokeWidthEdit(*area, width));
    };

    // Stroke: one of two blocks, by what the stroke is bound to.
    auto* stroke = markSection(tr("Stroke"), false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_constantBlock = new inspector::InspectorControlsView(content);
    m_colorWell = m_constantBlock->addColorRow(
        tr("Color"), Color::srgb(0, 0, 0), true,
        [self](const Color& color) {
            if (self)
                self->previewPatch([color](const std::string& id) { return PropertyPatch::strokeConstantColor(id, color); });
        },
        [self](const Color& color) {
            if (const AreaMark* area = self ? self->currentArea() : nullptr)
                self->commitEdit(areaStrokeColorEdit(*area, color));
        });
    m_constantBlock->addSeparator();
    const auto liveDash = [self](double) {
        if (self)
            self->previewPatch([self](const std::string& id) {
                return PropertyPatch::dashArray(id, dashArrayFor(self->m_dash->value(), self->m_gap->value()));
            });
    };
    const auto commitDash = [self](double) {
        if (const AreaMark* area = self ? self->currentArea() : nullptr)
            self->commitEdit(areaDashEdit(*area, self->m_dash->value(), self->m_gap->value()));
    };
    const auto inputs = m_constantBlock->addNumberFieldsRow({
        {tr("Width"), points, 0, 100, 0.5, 0, liveWidth, commitWidth},
        {tr("Dash"), points, 0, 100, 1, 0, liveDash, commitDash},
        {tr("Gap"), points, 0, 100, 1, 0, liveDash, commitDash},
    });
    m_constWidth = inputs[0];
    m_dash = inputs[1];
    m_gap = inputs[2];
    m_constantBlock->dashInputs() = {inputs[1], inputs[2]};
    column->addWidget(m_constantBlock);

    m_fieldBlock = new QWidget(content);
    auto* fieldColumn = new QVBoxLayout(m_fieldBlock);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(8);
    m_dataBacked = new DataBackedFillSectionView(m_fieldBlock);
    fieldColumn->addWidget(m_dataBacked);
    auto* widthRow = new QHBoxLayout;
    widthRow->setSpacing(8);
    auto* widthLabel = new QLabel(tr("Width"), m_fieldBlock);
    widthLabel->setForegroundRole(QPalette::PlaceholderText);
    widthRow->addWidget(widthLabel, 1);
    m_fieldWidth = new inspector::NumberInputView(m_fieldBlock);
    m_fieldWidth->setMinimumValue(0);
    m_fieldWidth->setMaximumValue(100);
    m_fieldWidth->setStepValue(0.5);
    m_fieldWidth->setSuffixText(points);
    m_fieldWidth->setFontSize(11);
    m_fieldWidth->setAccessibleName(tr("Width"));
    connect(m_fieldWidth, &inspector::NumberInputView::valueEdited, this, liveWidth);
    connect(m_fieldWidth, &inspector::NumberInputView::valueCommitted, this, commitWidth);
    widthRow->addWidget(m_fieldWidth);
    fieldColumn->addLayout(widthRow);
    column->addWidget(m_fieldBlock);
    m_fieldBlock->hide();
    for (auto* input : {m_constWidth.data(), m_dash.data(), m_gap.data(), m_fieldWidth.data()})
        connect(input, &inspector::NumberInputView::editAbandoned, this, &AreaMarkInspectorPanel::abandonEdit);
    connect(m_dataBacked, &DataBackedFillSectionView::editAbandoned, this, &AreaMarkInspectorPanel::abandonEdit);
    stroke->setContentView(content);

    // Fills
    auto* fills = markSection(tr("Fills"), false);
    m_fillChannel = new ColorChannelSectionView;
    ColorChannelSectionView::Handlers handlers;
    handlers.fillChanged = [self](const inspector::FillValue& fill) {
        const AreaMark* area = self ? self->currentArea() : nullptr;
        if (!area)
            return;
        if (const Color* color = fill.solidColor()) {
            self->sendLivePatch(PropertyPatch::fillConstantColor(area->id(), *color));
            return;
        }
        AreaMark copy = *area;
        copy.fill = bindingOfFill(fill);
        self->previewItem(ChartItem(std::move(copy)));
    };
    handlers.fillCommitted = [self](const inspector::FillValue& fill) {
        if (const AreaMark* area = self ? self->currentArea() : nullptr)
            self->commitEdit(areaFillEdit(*area, fill));
    };
    handlers.scaleEditors = [self](const QString&, const ColorScaleSpec&) -> std::optional<inspector::ScaleEditors> {
        if (!self || !self->m_markId)
            return std::nullopt;
        return self->scaleEditors(InspectorSectionBuilder::ColorTarget::fill);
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
        &AreaMarkInspectorPanel::abandonEdit);
    setSingleContent(fills, m_fillChannel);

    // Opacity
    auto* opacity = markSection(tr("Opacity"), true);
    m_opacity = new OpacityChannelSectionView;
    connect(m_opacity, &OpacityChannelSectionView::opacityEdited, this, [this](double value) {
        previewPatch([value](const std::string& id) { return PropertyPatch::opacity(id, value); });
    });
    connect(m_opacity, &OpacityChannelSectionView::opacityCommitted, this, [this](double value) {
        if (const AreaMark* area = currentArea())
            commitEdit(areaOpacityEdit(*area, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundEdited, this, [this](DataRangeBound bound, double value) {
        if (const AreaMark* area = currentArea())
            if (const auto edit = areaOpacityRangeEdit(*area, bound, value))
                previewItem(edit->item);
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundCommitted, this, [this](DataRangeBound bound, double value) {
        if (const AreaMark* area = currentArea())
            commitEdit(areaOpacityRangeEdit(*area, bound, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::revealRequested, this, &AreaMarkInspectorPanel::revealColumn);
    connect(m_opacity, &OpacityChannelSectionView::editAbandoned, this, &AreaMarkInspectorPanel::abandonEdit);
    setSingleContent(opacity, m_opacity);

    // Curve
    auto* curve = markSection(tr("Curve"), true);
    m_curve = new CurveSectionView;
    connect(m_curve, &CurveSectionView::curveChosen, this, [this](CurveType chosen) {
        if (const AreaMark* area = currentArea())
            commitEdit(areaCurveEdit(*area, chosen));
    });
    curve->setContentView(m_curve);

    return {stroke, fills, opacity, curve};
}

void AreaMarkInspectorPanel::refresh(const ChartItem& item)
{
    const AreaMark* area = item.as<AreaMark>();
    if (!area)
        return;
    sections();
    m_markId = area->id();
    const auto* field = area->stroke ? std::get_if<ColorBinding::Field>(&area->stroke->binding) : nullptr;
    const bool bound = field != nullptr;
    m_constantBlock->setVisible(!bound);
    m_fieldBlock->setVisible(bound);
    if (field) {
        m_fieldWidth->setValue(finiteClamped(area->strokeWidth, 0, 100));
        const QString column = QString::fromStdString(field->name);
        m_dataBacked->setEditors(scaleEditors(InspectorSectionBuilder::ColorTarget::stroke));
        const QPointer<AreaMarkInspectorPanel> self(this);
        m_dataBacked->setRevealAction([self, column] {
            if (self)
                self->revealColumn(column);
        });
        m_dataBacked->setBoundExtent(delegate() ? delegate()->columnExtent(column) : std::nullopt);
        m_dataBacked->setColumnLabel(column);
        if (field->scale.kind == ColorScaleKind::ordinal)
            m_dataBacked->showCategoryList(field->scale);
        else
            m_dataBacked->showRamp(field->scale);
    } else {
        m_colorWell->setValue(areaWellColor(area->stroke));
        m_constWidth->setValue(finiteClamped(area->strokeWidth, 0, 100));
        const DashFields dash = dashFields(area->dashArray);
        m_dash->setValue(dash.dash);
        m_gap->setValue(dash.gap);
    }
    m_fillChannel->configure(area->fill);
    m_opacity->configure(area->opacity);
    m_curve->showCurve(area->curve);
}

const AreaMark* AreaMarkInspectorPanel::currentArea() const
{
    if (!m_markId)
        return nullptr;
    const ChartItem* item = chartItem(*m_markId);
    return item ? item->as<AreaMark>() : nullptr;
}

void AreaMarkInspectorPanel::previewPatch(const std::function<PropertyPatch(const std::string& id)>& make)
{
    if (m_markId && currentArea())
        sendLivePatch(make(*m_markId));
}

void AreaMarkInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void AreaMarkInspectorPanel::abandonEdit()
{
    if (m_markId)
        endLivePhase(*m_markId);
}

inspector::ScaleEditors AreaMarkInspectorPanel::scaleEditors(InspectorSectionBuilder::ColorTarget target)
{
    const QPointer<AreaMarkInspectorPanel> self(this);
    inspector::ScaleEditors editors;
    editors.preview = [self, target](const InspectorSectionBuilder::ScaleTransform& transform) {
        const AreaMark* area = self ? self->currentArea() : nullptr;
        if (!area)
            return;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(ChartItem(*area), target, transform);
        if (edit && edit->patch)
            self->sendLivePatch(*edit->patch);
    };
    editors.commit = [self, target](const InspectorSectionBuilder::ScaleTransform& transform, const QString& actionName) {
        const AreaMark* area = self ? self->currentArea() : nullptr;
        if (!area)
            return;
        const ChartItem current(*area);
        const auto edit = InspectorSectionBuilder::colorScaleEdit(current, target, transform);
        if (!edit || edit->item == current) {
            self->abandonEdit();
            return;
        }
        self->commitItem(edit->item, edit->patch, actionName);
    };
    return editors;
}

} // namespace vorn::panels
