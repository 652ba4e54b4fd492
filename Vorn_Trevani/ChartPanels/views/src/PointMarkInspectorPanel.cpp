#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"

#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"
#include "MarkSectionLayout.h"

#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vorn::panels {

using namespace chart;
using inspector::FillValue;
using InspectorSectionBuilder::DataRangeBound;
using InspectorSectionBuilder::RangeChannel;

namespace {

// The shapes in menu order; the titles are the shapes' own names.
std::vector<std::pair<QString, PointShape>> shapeOptions()
{
    return {{QStringLiteral("Circle"), PointShape::circle}, {QStringLiteral("Square"), PointShape::square},
        {QStringLiteral("Diamond"), PointShape::diamond}, {QStringLiteral("Triangle"), PointShape::triangle},
        {QStringLiteral("Cross"), PointShape::cross}};
}

} // namespace

PointMarkInspectorPanel::PointMarkInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> PointMarkInspectorPanel::makeSections()
{
    const QPointer<PointMarkInspectorPanel> self(this);

    auto* fills = markSection(tr("Fills"), false);
    m_fillChannel = new ColorChannelSectionView;
    ColorChannelSectionView::Handlers handlers;
    handlers.fillChanged = [self](const FillValue& fill) {
        const PointMark* point = self ? self->currentPoint() : nullptr;
        if (!point)
            return;
        if (fill.solidColor()) {
            self->sendLivePatch(PropertyPatch::fill(point->id(), bindingOfFill(fill)));
            return;
        }
        PointMark copy = *point;
        copy.fill = bindingOfFill(fill);
        self->previewItem(ChartItem(std::move(copy)));
    };
    handlers.fillCommitted = [self](const FillValue& fill) {
        if (const PointMark* point = self ? self->currentPoint() : nullptr)
            self->commitEdit(pointFillEdit(*point, fill));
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
        &PointMarkInspectorPanel::abandonEdit);
    setSingleContent(fills, m_fillChannel);

    auto* opacity = markSection(tr("Opacity"), false);
    m_opacity = new OpacityChannelSectionView;
    connect(m_opacity, &OpacityChannelSectionView::opacityEdited, this, [this](double value) {
        if (m_markId)
            previewPatch(PropertyPatch::opacity(*m_markId, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::opacityCommitted, this, [this](double value) {
        if (const PointMark* point = currentPoint())
            commitEdit(pointOpacityEdit(*point, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundEdited, this, [this](DataRangeBound bound, double value) {
        if (const PointMark* point = currentPoint())
            if (const auto edit = pointRangeEdit(*point, RangeChannel::opacity, bound, value))
                previewItem(edit->item);
    });
    connect(m_opacity, &OpacityChannelSectionView::rangeBoundCommitted, this, [this](DataRangeBound bound, double value) {
        if (const PointMark* point = currentPoint())
            commitEdit(pointRangeEdit(*point, RangeChannel::opacity, bound, value));
    });
    connect(m_opacity, &OpacityChannelSectionView::revealRequested, this, &PointMarkInspectorPanel::revealColumn);
    connect(m_opacity, &OpacityChannelSectionView::editAbandoned, this, &PointMarkInspectorPanel::abandonEdit);
    setSingleContent(opacity, m_opacity);

    auto* marker = markSection(tr("Marker"), false);
    auto* rows = new inspector::InspectorControlsView;
    auto* sizeRow = new QWidget(rows);
    auto* size = new QHBoxLayout(sizeRow);
    size->setContentsMargins(0, 0, 0, 0);
    size->setSpacing(8);
    m_sizeLabel = new QLabel(tr("Size"), sizeRow);
    m_sizeLabel->setForegroundRole(QPalette::PlaceholderText);
    size->addWidget(m_sizeLabel, 1);
    m_sizeInput = new inspector::NumberInputView(sizeRow);
    m_sizeInput->setMinimumValue(1);
    m_sizeInput->setMaximumValue(2000);
    m_sizeInput->setStepValue(1);
    m_sizeInput->setSuffixText(tr("pt"));
    m_sizeInput->setFontSize(11);
    m_sizeInput->setValue(36);
    m_sizeInput->setAccessibleName(tr("Size"));
    size->addWidget(m_sizeInput);
    connect(m_sizeInput, &inspector::NumberInputView::valueEdited, this, [this](double value) {
        if (m_markId)
            previewPatch(PropertyPatch::markerSize(*m_markId, value));
    });
    connect(m_sizeInput, &inspector::NumberInputView::valueCommitted, this, [this](double value) {
        if (const PointMark* point = currentPoint())
            commitEdit(pointSizeEdit(*point, value));
    });
    connect(m_sizeInput, &inspector::NumberInputView::editAbandoned, this, &PointMarkInspectorPanel::abandonEdit);
    rows->layout()->addWidget(sizeRow);
    m_sizeRange = new DataBackedRangeSectionView(rows);
    m_sizeRange->setLimits(1, 2000, 1, tr("pt"));
    m_sizeRange->hide();
    connect(m_sizeRange, &DataBackedRangeSectionView::boundEdited, this, [this](DataRangeBound bound, double value) {
        if (const PointMark* point = currentPoint())
            if (const auto edit = pointRangeEdit(*point, RangeChannel::markerSize, bound, value))
                previewItem(edit->item);
    });
    connect(m_sizeRange, &DataBackedRangeSectionView::boundCommitted, this, [this](DataRangeBound bound, double value) {
        if (const PointMark* point = currentPoint())
            commitEdit(pointRangeEdit(*point, RangeChannel::markerSize, bound, value));
    });
    connect(m_sizeRange, &DataBackedRangeSectionView::revealRequested, this, &PointMarkInspectorPanel::revealColumn);
    connect(m_sizeRange, &DataBackedRangeSectionView::editAbandoned, this, &PointMarkInspectorPanel::abandonEdit);
    rows->layout()->addWidget(m_sizeRange);
    m_shapePopUp = rows->addPopUpRow<PointShape>(tr("Shape"), shapeOptions(), PointShape::circle, false,
        [self](const PointShape& shape) {
            if (const PointMark* point = self ? self->currentPoint() : nullptr)
                self->commitEdit(pointShapeEdit(*point, shape));
        });
    m_shapePopUp->setObjectName(QStringLiteral("ShapePopUp"));
    marker->setContentView(rows);

    return {fills, opacity, marker};
}

void PointMarkInspectorPanel::refresh(const ChartItem& item)
{
    const PointMark* point = item.as<PointMark>();
    if (!point)
        return;
    sections();
    m_markId = point->id();
    m_fillChannel->configure(point->fill);
    m_opacity->configure(point->opacity);
    const PointShape shape = shownShape(point->shape);
    const auto options = shapeOptions();
    for (size_t index = 0; index < options.size(); ++index)
        if (options[index].second == shape)
            m_shapePopUp->setCurrentIndex(int(index));
    if (const auto* field = std::get_if<NumberBinding::Field>(&point->markerSize.binding)) {
        m_sizeLabel->parentWidget()->hide();
        m_sizeRange->show();
        m_sizeRange->configure(QString::fromStdString(field->name), field->minimum, field->maximum);
    } else {
        m_sizeRange->hide();
        m_sizeLabel->parentWidget()->show();
        m_sizeInput->setValue(finiteClamped(std::get<NumberBinding::Constant>(point->markerSize.binding).value, 1, 2000, 36));
    }
}

const PointMark* PointMarkInspectorPanel::currentPoint() const
{
    if (!m_markId)
        return nullptr;
    const ChartItem* item = chartItem(*m_markId);
    return item ? item->as<PointMark>() : nullptr;
}

void PointMarkInspectorPanel::previewPatch(const PropertyPatch& patch)
{
    if (currentPoint())
        sendLivePatch(patch);
}

void PointMarkInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void PointMarkInspectorPanel::abandonEdit()
{
    if (m_markId)
        endLivePhase(*m_markId);
}

std::optional<inspector::ScaleEditors> PointMarkInspectorPanel::fillScaleEditors()
{
    if (!m_markId)
        return std::nullopt;
    const QPointer<PointMarkInspectorPanel> self(this);
    inspector::ScaleEditors editors;
    editors.preview = [self](const InspectorSectionBuilder::ScaleTransform& transform) {
        const PointMark* point = self ? self->currentPoint() : nullptr;
        if (!point)
            return;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(ChartItem(*point), InspectorSectionBuilder::ColorTarget::fill, transform);
        if (edit && edit->patch)
            self->sendLivePatch(*edit->patch);
    };
    editors.commit = [self](const InspectorSectionBuilder::ScaleTransform& transform, const QString& actionName) {
        const PointMark* point = self ? self->currentPoint() : nullptr;
        if (!point)
            return;
        const ChartItem current(*point);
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
