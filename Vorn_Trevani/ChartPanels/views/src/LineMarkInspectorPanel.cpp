#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"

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

LineMarkInspectorPanel::LineMarkInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

QWidget* LineMarkInspectorPanel::constantStrokeBlock() const
{
    return m_constantBlock.data();
}

QWidget* LineMarkInspectorPanel::fieldStrokeBlock() const
{
    return m_fieldBlock.data();
}

std::vector<inspector::CollapsibleSectionView*> LineMarkInspectorPanel::makeSections()
{
    const QPointer<LineMarkInspectorPanel> self(this);
    const QString points = tr("pt");
    const auto liveWidth = [self](double width) {
        if (self)
            self->previewPatch([width](const std::string& id) { return PropertyPatch::strokeWidth(id, width); });
    };
    const auto commitWidth = [self](double width) {
        if (const LineMark* line = self ? self->currentLine() : nullptr)
            self->commitEdit(lineStrokeWidthEdit(*line, width));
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
            if (const LineMark* line = self ? self->currentLine() : nullptr)
                self->commitEdit(lineStrokeColorEdit(*line, color));
        });
    m_constantBlock->addSeparator();
    const auto liveDash = [self](double) {
        if (self)
            self->previewPatch([self](const std::string& id) {
                return PropertyPatch::dashArray(id, dashArrayFor(self->m_dash->value(), self->m_gap->value()));
            });
    };
    const auto commitDash = [self](double) {
        if (const LineMark* line = self ? self->currentLine() : nullptr)
            self->commitEdit(lineDashEdit(*line, self->m_dash->value(), self->m_gap->value()));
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
        connect(input, &inspector::NumberInputView::editAbandoned, this, &LineMarkInspectorPanel::abandonEdit);
    connect(m_dataBacked, &DataBackedFillSectionView::editAbandoned, this, &LineMarkInspectorPanel::abandonEdit);
    stroke->setContentView(content);

    // Opacity
    auto* opacity = markSection(tr("Opacity"), true);
    m_opacity = new OpacityChannelSectionView;
    connect(m_opacity, &OpacityChannelSectionView::opacityEdited, this, [this](double value) {
        previewPatch([value](const std::string& id) { return PropertyPatch::opacity(id, value); });
    });
    connect(m_opacity, &OpacityChannelSectionView::opacityCommitted, this, [this](double value) {
        if (const LineMark* line = currentLine())
            commitEdit(lineOpacityEdit(*line, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundEdited, this, [this](DataRangeBound bound, double value) {
        if (const LineMark* line = currentLine())
            if (const auto edit = lineOpacityRangeEdit(*line, bound, value))
                previewItem(edit->item);
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundCommitted, this, [this](DataRangeBound bound, double value) {
        if (const LineMark* line = currentLine())
            commitEdit(lineOpacityRangeEdit(*line, bound, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::revealRequested, this, &LineMarkInspectorPanel::revealColumn);
    connect(m_opacity, &OpacityChannelSectionView::editAbandoned, this, &LineMarkInspectorPanel::abandonEdit);
    setSingleContent(opacity, m_opacity);

    // Curve
    auto* curve = markSection(tr("Curve"), true);
    m_curve = new CurveSectionView;
    connect(m_curve, &CurveSectionView::curveChosen, this, [this](CurveType chosen) {
        if (const LineMark* line = currentLine())
            commitEdit(lineCurveEdit(*line, chosen));
    });
    curve->setContentView(m_curve);

    return {stroke, opacity, curve};
}

void LineMarkInspectorPanel::refresh(const ChartItem& item)
{
    const LineMark* line = item.as<LineMark>();
    if (!line)
        return;
    sections();
    m_markId = line->id();
    const bool bound = std::holds_alternative<ColorBinding::Field>(line->stroke.binding);
    m_constantBlock->setVisible(!bound);
    m_fieldBlock->setVisible(bound);
    if (const auto* field = std::get_if<ColorBinding::Field>(&line->stroke.binding)) {
        m_fieldWidth->setValue(finiteClamped(line->strokeWidth, 0, 100));
        const QString column = QString::fromStdString(field->name);
        m_dataBacked->setEditors(strokeScaleEditors());
        const QPointer<LineMarkInspectorPanel> self(this);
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
        m_colorWell->setValue(lineWellColor(line->stroke));
        m_constWidth->setValue(finiteClamped(line->strokeWidth, 0, 100));
        const DashFields dash = dashFields(line->dashArray);
        m_dash->setValue(dash.dash);
        m_gap->setValue(dash.gap);
    }
    m_opacity->configure(line->opacity);
    m_curve->showCurve(line->curve);
}

const LineMark* LineMarkInspectorPanel::currentLine() const
{
    if (!m_markId)
        return nullptr;
    const ChartItem* item = chartItem(*m_markId);
    return item ? item->as<LineMark>() : nullptr;
}

void LineMarkInspectorPanel::previewPatch(const std::function<PropertyPatch(const std::string& id)>& make)
{
    if (m_markId && currentLine())
        sendLivePatch(make(*m_markId));
}

void LineMarkInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void LineMarkInspectorPanel::abandonEdit()
{
    if (m_markId)
        endLivePhase(*m_markId);
}

inspector::ScaleEditors LineMarkInspectorPanel::strokeScaleEditors()
{
    const QPointer<LineMarkInspectorPanel> self(this);
    inspector::ScaleEditors editors;
    editors.preview = [self](const InspectorSectionBuilder::ScaleTransform& transform) {
        const LineMark* line = self ? self->currentLine() : nullptr;
        if (!line)
            return;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(ChartItem(*line), InspectorSectionBuilder::ColorTarget::stroke, transform);
        if (edit && edit->patch)
            self->sendLivePatch(*edit->patch);
    };
    editors.commit = [self](const InspectorSectionBuilder::ScaleTransform& transform, const QString& actionName) {
        const LineMark* line = self ? self->currentLine() : nullptr;
        if (!line)
            return;
        const ChartItem current(*line);
        const auto edit = InspectorSectionBuilder::colorScaleEdit(current, InspectorSectionBuilder::ColorTarget::stroke, transform);
        if (!edit || edit->item == current) {
            self->abandonEdit();
            return;
        }
        self->commitItem(edit->item, edit->patch, actionName);
    };
    return editors;
}

} // namespace vorn::panels
