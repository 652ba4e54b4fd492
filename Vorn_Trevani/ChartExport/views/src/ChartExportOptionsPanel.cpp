/*
 * Builds the settings column of the export sheet: a title, two folding sections in a scroll area,
 * the thumbnail, and the Cancel and Export buttons. The inputs pass their values to the
 * ChartExportOptions object and keep no settings of their own; its settingsChanged brings control
 * back to refreshControls, which rewrites the controls from the options. A change that moves
 * several values at once, such as a preset, so reaches the inputs without their knowing of each
 * other. Both sections must be built before the first refresh, because it writes through the
 * pointers they set.
 */
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"

#include "VornTrevani/ChartExportViews/ChartExportPresetPicker.h"
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorn {

namespace {

using inspector::InspectorControlsView;

QFrame* separatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

// The Ignored width policy with a minimum of 20 pixels lets a long caption be cut short instead of
// pushing its control out of the narrow panel.
QLabel* prominentCaption(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    font.setPointSizeF(12);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(20);
    return label;
}

// A caption and its number input or read-out side by side across the
// section, the caption in the panel's own type.
void addLabelledRow(InspectorControlsView* rows, const QString& title, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel* caption = prominentCaption(title, rows);
    caption->setBuddy(control);
    // Stretch 1 against 0 gives the spare width to the caption, so the controls of successive rows
    // end at the same right edge.
    row->addWidget(caption, 1, Qt::AlignVCenter);
    row->addWidget(control, 0, Qt::AlignVCenter);
    control->setAccessibleName(title);
    // The cast is unchecked: `rows` must have a vertical box layout, which makeCanvasSizeSection
    // relies on too.
    static_cast<QVBoxLayout*>(rows->layout())->addLayout(row);
}

} // namespace

// The members are made in the initializer list because the section builders need them: they read
// m_options for starting values and place m_presetButton and m_outputLabel in their rows.
ChartExportOptionsPanel::ChartExportOptionsPanel(ChartExportSettings settings, QWidget* parent)
    : QWidget(parent)
    , m_options(new ChartExportOptions(settings, this))
    , m_presetButton(new ChartExportPresetButton(this))
    , m_outputLabel(new QLabel(this))
    , m_thumbnailView(new ChartExportThumbnailView(this))
    , m_cancelButton(new QPushButton(tr("Cancel"), this))
    , m_exportButton(new QPushButton(tr("Export"), this))
{
    setObjectName(QStringLiteral("ChartExportOptionsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 12);
    layout->setSpacing(0);

    auto* title = new QLabel(tr("Export Chart"), this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(separatorLine(this));

    auto* scroll = new QScrollArea(this);
    // Tab stops at the settings themselves; the area scrolls to the one
    // that takes the keyboard.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized to the viewport, so there is normally nothing to scroll sideways; a
    // row whose minimum width exceeds the panel's would be cut off at the right.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* document = new QWidget(scroll);
    auto* stack = new QVBoxLayout(document);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeCanvasSizeSection());
    stack->addWidget(makeFormatSection());
    stack->addStretch(1);
    scroll->setWidget(document);
    // The scroll area alone stretches, so the thumbnail and the buttons keep their place below it
    // while the settings scroll.
    layout->addWidget(scroll, 1);

    auto* thumbnailRow = new QHBoxLayout;
    thumbnailRow->setContentsMargins(12, 8, 12, 12);
    thumbnailRow->addWidget(m_thumbnailView);
    layout->addLayout(thumbnailRow);
    layout->addWidget(separatorLine(this));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 12, 12, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_exportButton);
    layout->addLayout(buttons);
    m_exportButton->setObjectName(QStringLiteral("ChartExportButton"));
    m_exportButton->setDefault(true);
    m_exportButton->setAutoDefault(true);
    // In a dialog an auto-default button becomes the default one while it has the focus. Cancel
    // opts out, so Return goes on pressing Export even when the focus is on Cancel.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &ChartExportOptionsPanel::cancelRequested);
    // The problem is asked for again at the click, because refreshControls is not the only one to
    // set the button's enabled state: the sheet also switches it on when a capture has answered.
    connect(m_exportButton, &QPushButton::clicked, this, [this] {
        if (m_options->exportProblem().isEmpty())
            emit exportRequested();
    });

    connect(m_presetButton, &ChartExportPresetButton::clicked, this, &ChartExportOptionsPanel::showPresetPicker);
    connect(m_options, &ChartExportOptions::settingsChanged, this, &ChartExportOptionsPanel::refreshControls);
    // No settingsChanged has reached this panel yet, so the first fill is called by hand; until
    // then the number inputs have no value, suffix or real limits.
    refreshControls();
}

QWidget* ChartExportOptionsPanel::makeCanvasSizeSection()
{
    auto* section = new inspector::CollapsibleSectionView(tr("Canvas Size"), true, this);
    auto* rows = new InspectorControlsView(section);
    rows->setContentsMargins(0, 0, 0, 0);
    static_cast<QVBoxLayout*>(rows->layout())->addWidget(m_presetButton);

    // Makes the width or the height input. `edge` is captured by value in the commit handler,
    // which outlives this call.
    const auto numberInput = [this](ChartExportOptions::Edge edge) {
        auto* input = new inspector::NumberInputView(this);
        // The range is left wide open until refreshControls sets the limits of the current unit.
        // lowest() is needed here, as min() of a double is the smallest positive number, not the
        // most negative one.
        input->setMinimumValue(std::numeric_limits<double>::lowest());
        input->setMaximumValue(std::numeric_limits<double>::max());
        input->setStepValue(1);
        input->setFontSize(11);
        input->setFixedWidth(110);
        connect(input, &inspector::NumberInputView::valueCommitted, this,
            [this, edge](double value) { m_options->setDimension(edge, value); });
        return input;
    };
    m_widthInput = numberInput(ChartExportOptions::Edge::width);
    m_widthInput->setObjectName(QStringLiteral("ChartExportWidth"));
    addLabelledRow(rows, tr("Width"), m_widthInput);
    m_heightInput = numberInput(ChartExportOptions::Edge::height);
    m_heightInput->setObjectName(QStringLiteral("ChartExportHeight"));
    addLabelledRow(rows, tr("Height"), m_heightInput);

    std::vector<std::pair<QString, ChartExportUnit>> units;
    // The entries must stand in the order of the enum's values, starting at 0: refreshControls
    // selects the entry by int(settings.unit).
    for (ChartExportUnit unit : allChartExportUnits)
        units.emplace_back(title(unit), unit);
    m_unitPopUp = rows->addPopUpRow<ChartExportUnit>(tr("Units"), std::move(units), m_options->settings().unit, true,
        [this](ChartExportUnit unit) { m_options->setUnit(unit); });
    m_unitPopUp->setObjectName(QStringLiteral("ChartExportUnit"));
    m_unitPopUp->setAccessibleName(tr("Units"));

    m_aspectLockInput = rows->addCheckboxRow(tr("Lock Aspect Ratio"), m_options->isAspectLocked(), true,
        [this](bool on) { m_options->setAspectLocked(on); });
    section->setContentView(rows);
    return section;
}

QWidget* ChartExportOptionsPanel::makeFormatSection()
{
    auto* section = new inspector::CollapsibleSectionView(tr("Format"), true, this);
    auto* rows = new InspectorControlsView(section);
    rows->setContentsMargins(0, 0, 0, 0);

    std::vector<std::pair<QString, ChartExportFormat>> formats;
    // As with the units, the list order must match the enum's values, since refreshControls uses
    // int(settings.format) as the index.
    for (ChartExportFormat format : allChartExportFormats)
        formats.emplace_back(displayName(format), format);
    m_formatPopUp = rows->addPopUpRow<ChartExportFormat>(tr("Format"), std::move(formats), m_options->settings().format,
        true, [this](ChartExportFormat format) { m_options->setFormat(format); });
    m_formatPopUp->setObjectName(QStringLiteral("ChartExportFormat"));
    m_formatPopUp->setAccessibleName(tr("Format"));

    // Segments count from 0 and scales from 1: a scale of 2 selects index 1, and a click on the
    // third segment, index 2, sets a scale of 3. A segment added here must keep the scales
    // consecutive.
    m_scaleControl = rows->addSegmentedRow(tr("Scale"), {QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("3x")},
        m_options->settings().scale - 1, [this](int index) { m_options->setScale(index + 1); });

    QFont small = m_outputLabel->font();
    small.setPointSizeF(11);
    m_outputLabel->setFont(small);
    m_outputLabel->setForegroundRole(QPalette::PlaceholderText);
    m_outputLabel->setTextFormat(Qt::PlainText);
    m_outputLabel->setWordWrap(true);
    m_outputLabel->setObjectName(QStringLiteral("ChartExportOutput"));
    addLabelledRow(rows, tr("Output"), m_outputLabel);

    m_transparentInput = rows->addCheckboxRow(tr("Transparent Background"), m_options->transparencyChecked(), true,
        [this](bool on) { m_options->setTransparent(on); });
    section->setContentView(rows);
    return section;
}

// Writes the options' state into the controls, once from the constructor and then after each
// settingsChanged.
void ChartExportOptionsPanel::refreshControls()
{
    const ChartExportSettings& settings = m_options->settings();
    // Suffix, decimals and limits go in before the values below, so that after a change of unit
    // the new number is not set while the old unit's limits still stand.
    for (inspector::NumberInputView* input : {m_widthInput, m_heightInput}) {
        input->setSuffixText(suffix(settings.unit));
        input->setShowsDecimal(m_options->showsDecimals());
        input->setMinimumValue(m_options->displayMinimum());
        input->setMaximumValue(m_options->displayMaximum());
    }
    m_widthInput->setValue(m_options->displayValue(ChartExportOptions::Edge::width));
    m_heightInput->setValue(m_options->displayValue(ChartExportOptions::Edge::height));
    m_unitPopUp->setCurrentIndex(int(settings.unit));
    m_formatPopUp->setCurrentIndex(int(settings.format));
    m_scaleControl->setSelectedIndex(settings.scale - 1);

    m_presetButton->setPresetName(m_options->presetName());
    m_presetButton->setPreviewSize(QSizeF(settings.width, settings.height));
    m_presetButton->setSubtitle(m_options->sizeDescription());

    m_outputLabel->setText(m_options->outputText());
    // Whether the box can be used and whether it is ticked are separate answers of the options, so
    // a disabled box still shows the state they report. The row and its inner checkbox are both
    // switched.
    m_transparentInput->setEnabled(m_options->transparencyEnabled());
    m_transparentInput->checkbox()->setEnabled(m_options->transparencyEnabled());
    m_transparentInput->checkbox()->setChecked(m_options->transparencyChecked());

    // One text decides three things: an empty problem enables Export, clears its tooltip and lifts
    // the thumbnail's refusal to be dragged; any other text blocks both ways out and gives the
    // reason in both places.
    const QString problem = m_options->exportProblem();
    m_exportButton->setEnabled(problem.isEmpty());
    m_exportButton->setToolTip(problem);
    m_thumbnailView->setDragRefusal(problem);
}

void ChartExportOptionsPanel::showPresetPicker()
{
    // One picker at a time. The popup deletes itself when it closes, so m_presetPopup must read
    // null after that, or the button would stop answering.
    if (m_presetPopup)
        return;
    const ChartExportSettings& settings = m_options->settings();
    m_presetPopup = new ChartExportPresetPopup(QSizeF(settings.width, settings.height), this);
    // The chosen size goes to the options alone; the button's name, picture and subtitle follow
    // through settingsChanged and refreshControls.
    connect(m_presetPopup, &ChartExportPresetPopup::presetChosen, this,
        [this](const ChartExportPreset& preset) { m_options->applySize(preset.size.width(), preset.size.height()); });
    m_presetPopup->showBelow(m_presetButton);
}

} // namespace vorn
