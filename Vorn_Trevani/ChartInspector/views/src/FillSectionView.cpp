/*
 * Edits one fill, either a solid colour or a gradient, through two rows of controls of which one
 * is shown at a time. load splits a fill into control values, and solidFill and gradientFill put
 * it together again, so the widgets hold the value being edited and only the choice between solid
 * and gradient is kept beside them. A load fills both rows, whichever is visible. Changes under
 * way go out as live reports and finished ones as commits, first to the callbacks given to
 * configure and then as signals.
 */
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"

#include "VornTrevani/ChartInspector/FillEditing.h"
#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/Controls/NumberText.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn::inspector {
namespace {

void configureWholeNumberInput(NumberInputView* input, double maximum, const QString& suffix)
{
    input->setMinimumValue(0);
    input->setMaximumValue(maximum);
    input->setStepValue(1);
    input->setFontSize(11);
    input->setShowsDecimal(false);
    input->setSuffixText(suffix);
    // As wide as the largest value's digits need: the 8-point inset before the
    // text, the line edit's 2 points either side of it, the 20-point suffix and
    // stepper place after it. A narrower field scrolls "100" to "00".
    const QLineEdit* field = input->inputTextField();
    // On a double, QString::number gives "360" for 360 but "1e+06" for a million, so this measure
    // suits only maxima below that.
    const int digits = textWidth(field->font(), QString::number(maximum));
    // Digits 21 wide give 8 + 2 + 21 + 2 + 20 = 53, which is used; digits 15 wide give 47, and the
    // floor of 50 holds.
    input->setFixedWidth(std::max(50, 8 + 2 + digits + 2 + 20));
}

// The button shows only a symbol, so the description serves as both tooltip and accessible name.
// The parent must not be null: its palette colours the icon, once, at the time of the call.
QPushButton* flipButton(const QString& symbol, const QString& description, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(symbolIcon(symbol, parent->palette().color(QPalette::ButtonText)));
    button->setAccessibleName(description);
    button->setToolTip(description);
    button->setFixedSize(26, 22);
    return button;
}

} // namespace

// The rows are parents of the inputs listed after them. Members are initialised in the order the
// class declares them, not in the order of this list, so the rows must be declared before their
// inputs.
FillSectionView::FillSectionView(const FillValue& fill, QWidget* parent)
    : QWidget(parent)
    , m_type(new SegmentedControl(QStringList {tr("Solid"), tr("Gradient")}, this))
    , m_standardRow(new QWidget(this))
    , m_color(new ColorInputView(m_standardRow))
    , m_hex(new HexInputView(m_standardRow))
    , m_opacity(new NumberInputView(m_standardRow))
    , m_gradientRow(new QWidget(this))
    , m_well(new GradientWellButton(m_gradientRow))
    , m_dial(new CommittingDial(m_gradientRow))
    , m_angle(new NumberInputView(m_gradientRow))
    , m_flipHorizontal(flipButton(QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"), tr("Flip Horizontal"), m_gradientRow))
    , m_flipVertical(flipButton(QStringLiteral("arrow.up.and.down.righttriangle.up.righttriangle.down"), tr("Flip Vertical"), m_gradientRow))
{
    m_type->setAccessibleName(tr("Fill type"));
    m_color->setLabel(tr("Color"));
    m_hex->setLabel(tr("Hex"));
    // Six digits after the "#" mark, whole.
    m_hex->setMinimumWidth(84);
    m_opacity->setLabel(tr("Opacity"));
    configureWholeNumberInput(m_opacity, 100, QStringLiteral("%"));
    m_angle->setLabel(tr("Angle"));
    configureWholeNumberInput(m_angle, 360, QStringLiteral("°"));
    m_dial->setRange(0, 360);
    // Wrapping joins the two ends of the range, so a turn past 360 goes on from 0 instead of
    // stopping.
    m_dial->setWrapping(true);
    m_dial->setFixedSize(36, 36);
    m_dial->setAccessibleName(tr("Angle"));
    m_well->setFixedHeight(24);

    layOut();
    connectSolidControls();
    connectGradientControls();

    // This has to be set before load, which ends in showBlock and picks the visible row by it.
    m_isGradient = fill.gradientSpec() != nullptr;
    load(fill);
}

// The type switch above the solid row (colour, hex, opacity) and the
// gradient row (the well, the angle and the flips).
void FillSectionView::layOut()
{
    auto* standard = new QHBoxLayout(m_standardRow);
    standard->setContentsMargins(0, 0, 0, 0);
    standard->setSpacing(5);
    standard->addWidget(m_color, 1, Qt::AlignTop);
    standard->addWidget(m_hex, 0, Qt::AlignTop);
    standard->addWidget(m_opacity, 0, Qt::AlignTop);

    auto* flips = new QWidget(m_gradientRow);
    // Made without a parent; addLayout below hands it to flipColumn, which then owns it.
    auto* flipButtons = new QHBoxLayout;
    flipButtons->setSpacing(4);
    flipButtons->addWidget(m_flipHorizontal);
    flipButtons->addWidget(m_flipVertical);
    auto* flipCaption = new QLabel(tr("Flip"), flips);
    QFont tiny = flipCaption->font();
    tiny.setPointSizeF(9);
    flipCaption->setFont(tiny);
    flipCaption->setForegroundRole(QPalette::PlaceholderText);
    auto* flipColumn = new QVBoxLayout(flips);
    flipColumn->setContentsMargins(0, 0, 0, 0);
    flipColumn->setSpacing(2);
    flipColumn->addLayout(flipButtons);
    flipColumn->addWidget(flipCaption, 0, Qt::AlignHCenter);

    auto* rotation = new QHBoxLayout;
    rotation->setSpacing(8);
    rotation->addWidget(m_dial, 0, Qt::AlignTop);
    rotation->addWidget(m_angle, 0, Qt::AlignTop);
    rotation->addStretch(1);
    rotation->addWidget(flips, 0, Qt::AlignTop);
    auto* gradient = new QVBoxLayout(m_gradientRow);
    gradient->setContentsMargins(0, 0, 0, 0);
    gradient->setSpacing(14);
    gradient->addWidget(m_well);
    gradient->addLayout(rotation);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_type);
    column->addWidget(m_standardRow);
    column->addWidget(m_gradientRow);
}

// The type switch and the solid row's controls, which keep each other in step.
void FillSectionView::connectSolidControls()
{
    // Index 1 is "Gradient", the second entry of the list given to m_type. The flag is set before
    // showBlock, which would otherwise select the old segment again. The hidden row keeps its
    // values, so switching to the other type and back commits the fill that was there before. A
    // switch is a finished change and sends no live report.
    connect(m_type, &SegmentedControl::segmentSelected, this, [this](int index) {
        m_isGradient = index == 1;
        showBlock();
        reportCommit(m_isGradient ? gradientFill() : solidFill());
    });
    connect(m_color, &ColorInputView::colorEdited, this, [this](const chart::Color& color) {
        m_hex->setText(fillHexText(color));
        m_opacity->setValue(opacityPercent(color));
        reportLive(FillValue::solid(color));
    });
    connect(m_color, &ColorInputView::colorCommitted, this, [this] { reportCommit(solidFill()); });
    // The hex text is read together with the present opacity. Text that gives no colour leaves
    // m_color as it was, and both handlers below then report nothing, so a half-typed value stays
    // inside the field.
    const auto hexColor = [this]() -> std::optional<chart::Color> {
        const std::optional<chart::Color> color = colorFromHexField(m_hex->text(), m_opacity->value());
        if (color)
            m_color->setValue(*color);
        return color;
    };
    connect(m_hex, &HexInputView::textEdited, this, [this, hexColor] {
        if (const std::optional<chart::Color> color = hexColor())
            reportLive(FillValue::solid(*color));
    });
    connect(m_hex, &HexInputView::editingEnded, this, [this, hexColor] {
        if (const std::optional<chart::Color> color = hexColor())
            reportCommit(FillValue::solid(*color));
    });
    // The new opacity is applied to the colour in m_color and stored back there. That step matters
    // for the commit below, because solidFill reads m_color alone and never looks at m_opacity.
    connect(m_opacity, &NumberInputView::valueEdited, this, [this](double percent) {
        const chart::Color color = colorWithOpacity(m_color->value(), percent);
        m_color->setValue(color);
        m_hex->setText(fillHexText(color));
        reportLive(FillValue::solid(color));
    });
    connect(m_opacity, &NumberInputView::valueCommitted, this, [this] { reportCommit(solidFill()); });
}

void FillSectionView::connectGradientControls()
{
    connect(m_angle, &NumberInputView::valueEdited, this, [this](double angle) {
        // Unblocked, a change of the dial would run its valueChanged handler, which writes the
        // rounded degrees over the angle just typed and reports the same edit a second time.
        const QSignalBlocker quiet(m_dial);
        m_dial->setValue(roundedToInt(angle));
        reportLive(gradientFill());
    });
    connect(m_angle, &NumberInputView::valueCommitted, this, [this] { reportCommit(gradientFill()); });
    // gradientFill takes its angle from m_angle, so the field has to follow the dial before the
    // report is made.
    connect(m_dial, &QDial::valueChanged, this, [this](int degrees) {
        m_angle->setValue(degrees);
        reportLive(gradientFill());
    });
    connect(m_dial, &CommittingDial::editEnded, this, [this] { reportCommit(gradientFill()); });
    connect(m_flipHorizontal, &QPushButton::clicked, this, [this] { flip(flippedHorizontally(m_angle->value())); });
    connect(m_flipVertical, &QPushButton::clicked, this, [this] { flip(flippedVertically(m_angle->value())); });
    connect(m_well, &GradientWellButton::stopsEdited, this, [this] { reportLive(gradientFill()); });
    connect(m_well, &GradientWellButton::stopsCommitted, this, [this] { reportCommit(gradientFill()); });
}

// Either callback may be empty; the signals are sent all the same. Both callbacks are replaced
// before the new fill is loaded.
void FillSectionView::configure(const FillValue& fill, std::function<void(const FillValue&)> onLive,
    std::function<void(const FillValue&)> onCommit)
{
    m_onLive = std::move(onLive);
    m_onCommit = std::move(onCommit);
    m_isGradient = fill.gradientSpec() != nullptr;
    load(fill);
}

// Leaves m_isGradient alone, so a caller sets it first.
void FillSectionView::load(const FillValue& fill)
{
    const FillControls controls = fillControls(fill);
    m_color->setValue(controls.color);
    m_hex->setText(controls.hex);
    m_opacity->setValue(controls.opacityPercent);
    m_well->setStops(controls.wellStops);
    setAngle(controls.angle);
    showBlock();
}

void FillSectionView::showBlock()
{
    m_type->setSelectedIndex(m_isGradient ? 1 : 0);
    m_standardRow->setVisible(!m_isGradient);
    m_gradientRow->setVisible(m_isGradient);
}

// The field takes the angle as given and the dial the nearest whole degree, since QDial holds
// integers: 44.6 puts the dial at 45. The blocker lasts to the end of the method and keeps that 45
// from being written back into the field.
void FillSectionView::setAngle(double angle)
{
    m_angle->setValue(angle);
    const QSignalBlocker quiet(m_dial);
    m_dial->setValue(roundedToInt(angle));
}

FillValue FillSectionView::solidFill() const { return FillValue::solid(m_color->value()); }

// Reads the field and not the dial, which has only the rounded angle.
FillValue FillSectionView::gradientFill() const { return FillValue::gradient(fillGradient(m_well->stops(), m_angle->value())); }

void FillSectionView::reportLive(const FillValue& fill)
{
    if (m_onLive)
        m_onLive(fill);
    Q_EMIT fillEdited(fill);
}

void FillSectionView::reportCommit(const FillValue& fill)
{
    if (m_onCommit)
        m_onCommit(fill);
    Q_EMIT fillCommitted(fill);
}

// A click has no stage of being under way, so the live report and the commit follow each other
// with the same fill. The angle is set first because gradientFill reads it from the controls.
void FillSectionView::flip(double angle)
{
    setAngle(angle);
    const FillValue fill = gradientFill();
    reportLive(fill);
    reportCommit(fill);
}

} // namespace vorn::inspector
