/*
 * Edits the label a mark carries: its font, format, colour, opacity, rotation and placement.
 * makeSections builds and wires the controls; load copies a label's values into them and sets
 * m_markId, which the handlers use to look the mark up afresh. A control in motion goes through
 * previewEdit, which draws an edited item without recording it, and a finished change goes through
 * commitEdit. An edit that is given up, or that turns out empty, goes to abandonEdit, and ending
 * the live phase brings the stored values back through refresh and load.
 */
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"

#include "MarkSectionLayout.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>

namespace vorn::panels {

using namespace chart;

MarkLabelsInspectorPanel::MarkLabelsInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> MarkLabelsInspectorPanel::makeSections()
{
    // The callbacks given to addColorRow and addButton are plain functions with no receiver whose
    // destruction would disconnect them, so they hold a guarded pointer and test it. The connect
    // calls name the panel as context and can capture it directly.
    const QPointer<MarkLabelsInspectorPanel> self(this);
    const Font initial = MarkLabel::defaultFont();

    // Font, colour and opacity
    auto* font = panelSection(tr("Font"), false);
    auto* rows = new inspector::InspectorControlsView;
    m_font = new FontSectionView(initial, rows);
    connect(m_font, &FontSectionView::fontPreviewed, this, [this](const Font& shown) {
        previewEdit([shown](const ChartItem& mark) { return labelFontEdit(mark, shown); });
    });
    connect(m_font, &FontSectionView::fontCommitted, this, [this](const Font& chosen) {
        commitFont([chosen](Font& changed) { changed = chosen; });
    });
    connect(m_font, &FontSectionView::previewWithdrawn, this, &MarkLabelsInspectorPanel::abandonEdit);
    rows->layout()->addWidget(m_font);
    rows->addSeparator();
    // Shown only while the labels show a column: constant text has no format.
    m_formatBlock = makeFormatBlock(rows);
    rows->layout()->addWidget(m_formatBlock);
    m_color = rows->addColorRow(
        tr("Color"), defaultLabelColor, true,
        [self](const Color& color) {
            if (self)
                self->previewEdit([color](const ChartItem& mark) { return labelColorEdit(mark, color); });
        },
        [self](const Color& color) {
            if (const ChartItem* mark = self ? self->currentMark() : nullptr)
                self->commitEdit(labelColorEdit(*mark, color));
        });
    QWidget* opacityRow = makeOpacityRow(rows);
    rows->layout()->addWidget(opacityRow);
    font->setContentView(rows);

    // Rotation
    auto* rotation = panelSection(tr("Rotation"), false);
    m_rotation = new RotationSectionView(0);
    connect(m_rotation, &RotationSectionView::rotationPreviewed, this, [this](double degrees) {
        previewEdit([degrees](const ChartItem& mark) { return labelRotationEdit(mark, degrees); });
    });
    connect(m_rotation, &RotationSectionView::rotationCommitted, this, [this](double degrees) {
        if (const ChartItem* mark = currentMark())
            commitEdit(labelRotationEdit(*mark, degrees));
    });
    connect(m_rotation, &RotationSectionView::previewWithdrawn, this, &MarkLabelsInspectorPanel::abandonEdit);
    setSingleContent(rotation, m_rotation);

    // Position
    auto* position = panelSection(tr("Position"), true);
    auto* buttons = new inspector::InspectorControlsView;
    // This caption is just the starting one: load changes it to match whether the label has a
    // stored placement.
    m_placement = buttons->addButton(tr("Automatic Placement"), [self] {
        if (const ChartItem* mark = self ? self->currentMark() : nullptr)
            self->commitEdit(labelPlacementReset(*mark));
    });
    m_remove = buttons->addButton(tr("Remove Labels"), [self] {
        if (const ChartItem* mark = self ? self->currentMark() : nullptr)
            self->commitEdit(labelsRemoved(*mark));
    });
    position->setContentView(buttons);

    return {font, rotation, position};
}

// The label format's row (with its rule below).
QWidget* MarkLabelsInspectorPanel::makeFormatBlock(QWidget* parent)
{
    // Title, input and rule sit in one widget so that load can show or hide all three with a
    // single call.
    auto* block = new QWidget(parent);
    auto* formatLayout = new QVBoxLayout(block);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    formatLayout->setSpacing(8);
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(8);
    auto* formatLabel = new QLabel(tr("Format"), block);
    formatLabel->setObjectName(QStringLiteral("LabelFormatTitle"));
    // The row titles read as the other rows': Format in the prominent 12-point
    // type, Opacity in the small secondary one.
    QFont prominent = formatLabel->font();
    prominent.setPointSizeF(12);
    formatLabel->setFont(prominent);
    // Ignored lets the title give up width in a narrow panel, down to the 20 pixels set below, so
    // a long translation does not widen the row.
    formatLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    formatLabel->setMinimumWidth(20);
    formatRow->addWidget(formatLabel, 1);
    m_format = new FormatInputView(block);
    formatRow->addWidget(m_format);
    formatLayout->addLayout(formatRow);
    auto* formatLine = new QFrame(block);
    formatLine->setFrameShape(QFrame::HLine);
    formatLine->setFrameShadow(QFrame::Sunken);
    formatLayout->addWidget(formatLine);
    // A format change is recorded at once, so this input has no preview to send and none to
    // withdraw.
    connect(m_format, &FormatInputView::formatChanged, this, [this](const TickFormat& format) {
        if (const ChartItem* mark = currentMark())
            commitEdit(labelFormatEdit(*mark, format));
    });
    return block;
}

QWidget* MarkLabelsInspectorPanel::makeOpacityRow(QWidget* parent)
{
    auto* opacityRow = new QWidget(parent);
    auto* opacityLayout = new QHBoxLayout(opacityRow);
    opacityLayout->setContentsMargins(0, 0, 0, 0);
    opacityLayout->setSpacing(8);
    auto* opacityLabel = new QLabel(tr("Opacity"), opacityRow);
    opacityLabel->setForegroundRole(QPalette::PlaceholderText);
    opacityLabel->setObjectName(QStringLiteral("LabelOpacityTitle"));
    QFont small = opacityLabel->font();
    small.setPointSizeF(11);
    opacityLabel->setFont(small);
    opacityLayout->addWidget(opacityLabel);
    m_opacity = new inspector::CommittingSlider(Qt::Horizontal, opacityRow);
    m_opacity->setRange(0, 100);
    m_opacity->setAccessibleName(tr("Opacity"));
    opacityLayout->addWidget(m_opacity, 1);
    // valueChanged also fires when the value is set by code or by keyboard. Previewing only while
    // the handle is held keeps those from starting a live phase; the value is recorded when
    // editEnded arrives.
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) {
        if (m_opacity->isSliderDown())
            previewEdit([value](const ChartItem& mark) { return labelOpacityEdit(mark, value / 100.0); });
    });
    connect(m_opacity, &inspector::CommittingSlider::editEnded, this, [this] {
        if (const ChartItem* mark = currentMark())
            commitEdit(labelOpacityEdit(*mark, m_opacity->value() / 100.0));
    });
    connect(m_opacity, &inspector::CommittingSlider::editAbandoned, this, &MarkLabelsInspectorPanel::abandonEdit);
    return opacityRow;
}

void MarkLabelsInspectorPanel::load(const std::string& markId)
{
    // The controls filled below are created in makeSections, so the sections have to be asked for
    // before anything is written to them.
    sections();
    const ChartItem* mark = chartItem(markId);
    const auto* label = mark ? labelOf(*mark) : nullptr;
    // Two cases stop here before any state changes: an item that labelOf gives no label slot for,
    // and a slot that is empty.
    if (!label || !label->has_value())
        return;
    m_markId = markId;
    const MarkLabel& shown = **label;
    m_font->showFont(shown.font);
    m_color->setValue(shown.color.value_or(defaultLabelColor));
    {
        // A load can arrive in mid-drag, with the slider still held down. Without the blocker the
        // setValue below would come back through valueChanged as a new preview.
        const QSignalBlocker quiet(m_opacity);
        // Rounding matters for the round trip: 0.29 times 100 is slightly under 29 in floating
        // point, and a plain cast would show 28 for a label recorded at 29 percent.
        m_opacity->setValue(int(std::lround(finiteClamped(shown.opacity, 0, 1, 1) * 100)));
    }
    m_rotation->setDegrees(shown.rotation);
    if (const auto* field = std::get_if<TextBinding::Field>(&shown.text.binding)) {
        m_formatBlock->show();
        m_format->setFormat(field->format, labelSample(field->name));
    } else {
        m_formatBlock->hide();
    }
    m_placement->setText(shown.placement ? tr("Reset to Automatic") : tr("Automatic Placement"));
}

void MarkLabelsInspectorPanel::refresh(const ChartItem& item)
{
    // A non-null answer says just that this item has a place for a label; load itself checks that
    // there is one.
    if (labelOf(item))
        load(item.id());
}

FormatPreviewSample MarkLabelsInspectorPanel::labelSample(const std::string& column) const
{
    // The sample is of the column's kind, so a date column's labels offer
    // date formats; its value is the largest the column holds, when known.
    if (!delegate())
        return {};
    // Temporal extents are milliseconds since 1970, as the sample reads them.
    const QString name = QString::fromStdString(column);
    const auto extent = delegate()->columnExtent(name);
    using Case = FormatPreviewSample::Case;
    // A column whose kind is not known is treated as numeric, and so gets a number sample.
    const DataKind kind = delegate()->columnKind(name).value_or(DataKind::numeric);
    const Case sample = kind == DataKind::categorical ? Case::text : kind == DataKind::temporal ? Case::date : Case::number;
    // For an extent of 2 to 40 the sample value is 40; with no extent the sample is made without a
    // value.
    return formatSample(sample, extent ? std::optional(extent->second) : std::nullopt);
}

const ChartItem* MarkLabelsInspectorPanel::currentMark() const
{
    return m_markId ? chartItem(*m_markId) : nullptr;
}

std::optional<MarkLabel> MarkLabelsInspectorPanel::currentLabel() const
{
    const ChartItem* mark = currentMark();
    const auto* label = mark ? labelOf(*mark) : nullptr;
    // Null from labelOf and an empty label both come out as nullopt, so callers have one case to
    // test.
    return label ? *label : std::nullopt;
}

void MarkLabelsInspectorPanel::previewEdit(const std::function<std::optional<MarkEdit>(const ChartItem&)>& rule)
{
    const ChartItem* mark = currentMark();
    if (!mark || !currentLabel())
        return;
    // Only the rule of the control that moved: the rest of the label is drawn
    // as stored. A step back to the stored value draws the mark as it is.
    const auto edit = rule(*mark);
    previewItem(edit ? edit->item : *mark);
}

void MarkLabelsInspectorPanel::commitFont(const std::function<void(Font&)>& change)
{
    const ChartItem* mark = currentMark();
    const auto label = currentLabel();
    if (!mark || !label)
        return;
    // The change works on a copy of the stored font, so the mark stays untouched until the edit is
    // recorded, and a change that sets just one property keeps the others.
    Font font = label->font;
    change(font);
    commitEdit(labelFontEdit(*mark, font));
}

void MarkLabelsInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    // When the rule finds nothing to record, the previews drawn on the way still have to be
    // withdrawn.
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void MarkLabelsInspectorPanel::abandonEdit()
{
    if (!m_markId || !delegate())
        return;
    endLivePhase(*m_markId); // reloads the labels through refresh
}

} // namespace vorn::panels
