/*
 * Builds the fill, opacity and marker sections for a point mark and loads a mark's values into
 * them. makeSections creates the controls and wires them: size edits preview while they are in
 * progress, and finished values go through commitEdit. The callbacks fetch the mark with
 * current<PointMark>() when they run, so an edit starts from the mark as it is then. Marker size
 * has two controls in the same place, a number input for a constant and a range view for a data
 * field, and refresh decides which one shows.
 */
#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"

#include "MarkPanelSections.h"
#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"

namespace vorn::panels {

using namespace chart;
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
    : MarkInspectorPanel(&holds<PointMark>, parent)
{
}

std::vector<inspector::CollapsibleSectionView*> PointMarkInspectorPanel::makeSections()
{
    // The pop-up row takes a plain callback with no receiver object, so it checks this pointer
    // before use. The connect calls below name the panel as context, and Qt drops those
    // connections when the panel is destroyed.
    const QPointer<PointMarkInspectorPanel> self(this);

    auto* fills = fillSection<PointMark>(SolidFillPreview::fillPatch, &pointFillEdit, m_fillChannel);
    auto* opacity = opacitySection<PointMark>(false, &pointOpacityEdit,
        [](const PointMark& point, DataRangeBound bound, double value) {
            return pointRangeEdit(point, RangeChannel::opacity, bound, value);
        },
        m_opacity);

    auto* marker = panelSection(tr("Marker"), false);
    auto* rows = new inspector::InspectorControlsView;
    auto* sizeRow = new QWidget(rows);
    auto* size = new QHBoxLayout(sizeRow);
    size->setContentsMargins(0, 0, 0, 0);
    size->setSpacing(8);
    m_sizeLabel = new QLabel(tr("Size"), sizeRow);
    m_sizeLabel->setForegroundRole(QPalette::PlaceholderText);
    QFont labelFont = m_sizeLabel->font();
    labelFont.setPointSizeF(11);
    m_sizeLabel->setFont(labelFont);
    size->addWidget(m_sizeLabel, 1);
    m_sizeInput = new inspector::NumberInputView(sizeRow);
    // The range 1 to 2000 also appears in the limits of m_sizeRange and in the clamp in refresh;
    // change all three together.
    m_sizeInput->setMinimumValue(1);
    m_sizeInput->setMaximumValue(2000);
    m_sizeInput->setStepValue(1);
    m_sizeInput->setSuffixText(tr("pt"));
    m_sizeInput->setFontSize(11);
    m_sizeInput->setValue(36);
    m_sizeInput->setAccessibleName(tr("Size"));
    size->addWidget(m_sizeInput);
    // The preview is given as a function from mark id to patch, with the value captured by copy.
    connect(m_sizeInput, &inspector::NumberInputView::valueEdited, this, [this](double value) {
        previewPatch([value](const std::string& id) { return PropertyPatch::markerSize(id, value); });
    });
    connect(m_sizeInput, &inspector::NumberInputView::valueCommitted, this, [this](double value) {
        if (const PointMark* point = current<PointMark>())
            commitEdit(pointSizeEdit(*point, value));
    });
    connect(m_sizeInput, &inspector::NumberInputView::editAbandoned, this, &PointMarkInspectorPanel::abandonEdit);
    rows->layout()->addWidget(sizeRow);
    m_sizeRange = new DataBackedRangeSectionView(rows);
    m_sizeRange->setLimits(1, 2000, 1, tr("pt"));
    // Hidden at first, so the row starts with the constant input alone until refresh has seen the
    // binding.
    m_sizeRange->hide();
    // A bound is previewed as a whole item, not as a patch. When pointRangeEdit yields no edit,
    // nothing is sent.
    connect(m_sizeRange, &DataBackedRangeSectionView::boundEdited, this, [this](DataRangeBound bound, double value) {
        if (const PointMark* point = current<PointMark>())
            if (const auto edit = pointRangeEdit(*point, RangeChannel::markerSize, bound, value))
                previewItem(edit->item);
    });
    // Here the optional edit is passed on even when empty, which leaves that case to commitEdit.
    connect(m_sizeRange, &DataBackedRangeSectionView::boundCommitted, this, [this](DataRangeBound bound, double value) {
        if (const PointMark* point = current<PointMark>())
            commitEdit(pointRangeEdit(*point, RangeChannel::markerSize, bound, value));
    });
    connect(m_sizeRange, &DataBackedRangeSectionView::revealRequested, this, &PointMarkInspectorPanel::revealColumn);
    connect(m_sizeRange, &DataBackedRangeSectionView::editAbandoned, this, &PointMarkInspectorPanel::abandonEdit);
    rows->layout()->addWidget(m_sizeRange);
    m_shapePopUp = rows->addPopUpRow<PointShape>(tr("Shape"), shapeOptions(), PointShape::circle, false,
        [self](const PointShape& shape) {
            if (const PointMark* point = self ? self->current<PointMark>() : nullptr)
                self->commitEdit(pointShapeEdit(*point, shape));
        });
    m_shapePopUp->setObjectName(QStringLiteral("ShapePopUp"));
    marker->setContentView(rows);

    return {fills, opacity, marker};
}

void PointMarkInspectorPanel::refresh(const ChartItem& item)
{
    // An item that load turns down ends the refresh before it touches a control.
    const PointMark* point = load<PointMark>(item);
    if (!point)
        return;
    m_fillChannel->configure(point->fill);
    m_opacity->configure(point->opacity);
    // The pop-up is set by position in shapeOptions, so its rows and this list must keep the same
    // order: triangle is found at index 3. A shape that is not in the list would leave the
    // selection as it was.
    const PointShape shape = shownShape(point->shape);
    const auto options = shapeOptions();
    for (size_t index = 0; index < options.size(); ++index)
        if (options[index].second == shape)
            m_shapePopUp->setCurrentIndex(int(index));
    // The binding is a variant. A field brings its column name and both bounds; the else branch
    // relies on a constant, since std::get throws on any other alternative.
    if (const auto* field = std::get_if<NumberBinding::Field>(&point->markerSize.binding)) {
        // The label stays: it says what the range below it sizes.
        m_sizeInput->hide();
        m_sizeRange->show();
        m_sizeRange->configure(QString::fromStdString(field->name), field->minimum, field->maximum);
    } else {
        m_sizeRange->hide();
        m_sizeInput->show();
        // The value is fitted to the input's own limits, and 36 is the size the input was created
        // with.
        m_sizeInput->setValue(finiteClamped(std::get<NumberBinding::Constant>(point->markerSize.binding).value, 1, 2000, 36));
    }
}

} // namespace vorn::panels
