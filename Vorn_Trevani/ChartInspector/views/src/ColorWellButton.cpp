/*
 * Implements a button that shows a colour and opens a popover to change it. The popover holds a
 * picker, palette swatches and a wheel button that opens a QColorDialog; whichever is used, the
 * popover contents report edits while the colour moves and a commit at the end. The button copies
 * edits into its swatch and passes both signals on. The swatch holds the button's colour and
 * dynamic state, and the popover is loaded from it at each opening.
 */
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"

#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/ColorPaletteInput.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/DisclosureSectionView.h"
#include "VornTrevani/ChartInspectorViews/HsbColorPickerView.h"
#include "VornTrevani/Controls/SharedDefaults.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::inspector {

ColorSwatchView::ColorSwatchView(QWidget* parent)
    : QWidget(parent)
    , color(sharedDefaults::initialPickedColor)
    , darkColor(sharedDefaults::wellDarkColor)
    , lightColor(sharedDefaults::wellLightColor)
{
    // Lets clicks through to the button that the swatch lies on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColorSwatchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    clipToRoundedRect(painter, area, 4);
    drawCheckerboard(painter, area, 4);
    // The rect is split along the diagonal from top left to bottom right: the light colour fills
    // the upper right half and the dark one the lower left, and the plain colour is not drawn.
    if (isContrastMode) {
        QPainterPath light;
        light.moveTo(area.topLeft());
        light.lineTo(area.topRight());
        light.lineTo(area.bottomRight());
        light.closeSubpath();
        painter.fillPath(light, toQColor(lightColor));
        QPainterPath dark;
        dark.moveTo(area.topLeft());
        dark.lineTo(area.bottomRight());
        dark.lineTo(area.bottomLeft());
        dark.closeSubpath();
        painter.fillPath(dark, toQColor(darkColor));
        return;
    }
    painter.fillRect(area, toQColor(color));
}

ColorWellPopoverContent::ColorWellPopoverContent(std::vector<ColorPalette> palettes, QWidget* dialogHost, QWidget* parent)
    : QWidget(parent)
    , m_color(sharedDefaults::initialPickedColor)
    , m_dialogHost(dialogHost)
    , m_picker(new HsbColorPickerView(this))
    , m_palette(new ColorPaletteInput(std::move(palettes), this))
    , m_dynamicToggle(new QCheckBox(tr("Dynamic"), this))
    , m_pickerSection(new DisclosureSectionView(tr("Color Picker"), this))
    , m_swatchesSection(new DisclosureSectionView(tr("Swatches"), this))
    , m_wheel(new QToolButton(this))
{
    QFont small = m_dynamicToggle->font();
    small.setPointSizeF(11);
    m_dynamicToggle->setFont(small);
    m_dynamicToggle->hide();
    //: Accessibility description for the color wheel button
    m_wheel->setAccessibleName(tr("Color wheel"));
    m_wheel->setToolTip(tr("Color wheel"));
    m_wheel->setAutoRaise(true);
    m_wheel->setIcon(symbolIcon(QStringLiteral("circle.lefthalf.filled"), palette().color(QPalette::ButtonText)));
    m_pickerSection->setAccessoryView(m_wheel);
    m_pickerSection->setContentView(m_picker);
    m_swatchesSection->setContentView(m_palette);
    m_picker->setFixedWidth(225);
    m_palette->setFixedSize(225, 150);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(m_dynamicToggle);
    column->addWidget(m_pickerSection);
    column->addWidget(m_swatchesSection);

    // The picker already shows this colour, so only m_color is updated; calling setColor here
    // would feed the value back into the picker in mid-edit.
    connect(m_picker, &HsbColorPickerView::colorEdited, this, [this](const chart::Color& color) {
        m_color = color;
        Q_EMIT colorEdited(color);
    });
    connect(m_picker, &HsbColorPickerView::colorCommitted, this, &ColorWellPopoverContent::colorCommitted);
    // A swatch click is a whole edit: the picker is brought into step, then the edit is reported
    // ahead of its commit.
    connect(m_palette, &ColorPaletteInput::colorSelected, this, [this](const chart::Color& color) {
        setColor(color);
        Q_EMIT colorEdited(color);
        Q_EMIT colorCommitted(color);
    });
    // clicked comes from the user alone, so setChecked in applyDynamicState does not lead back
    // here. The sections are shown or hidden before contentResized goes out, so the popup is
    // refitted to the new contents.
    connect(m_dynamicToggle, &QCheckBox::clicked, this, [this](bool on) {
        setDynamic(on);
        Q_EMIT dynamicToggled(on);
        Q_EMIT contentResized();
    });
    connect(m_wheel, &QToolButton::clicked, this, &ColorWellPopoverContent::showSystemColorPanel);
    for (DisclosureSectionView* section : {m_pickerSection, m_swatchesSection})
        connect(section, &DisclosureSectionView::expandedChanged, this, &ColorWellPopoverContent::contentResized);
    m_picker->setColor(m_color);
    applyDynamicState();
}

void ColorWellPopoverContent::setColor(const chart::Color& color)
{
    m_color = color;
    m_picker->setColor(color);
}

void ColorWellPopoverContent::setPalettes(std::vector<ColorPalette> palettes) { m_palette->setPalettes(std::move(palettes)); }

void ColorWellPopoverContent::setShowsDynamicToggle(bool shows) { m_dynamicToggle->setVisible(shows); }

void ColorWellPopoverContent::setDynamic(bool dynamic)
{
    m_dynamic = dynamic;
    applyDynamicState();
}

void ColorWellPopoverContent::applyDynamicState()
{
    m_dynamicToggle->setChecked(m_dynamic);
    m_pickerSection->setVisible(!m_dynamic);
    m_swatchesSection->setVisible(!m_dynamic);
}

void ColorWellPopoverContent::showSystemColorPanel()
{
    // The dialog is made on first use and kept for later calls. Its parent is the host window
    // while there is one, else this widget; being non-modal, it leaves the other windows usable.
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_dialogHost ? m_dialogHost.data() : this);
        m_dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        m_dialog->setWindowModality(Qt::NonModal);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, &ColorWellPopoverContent::dialogColorChanged);
        connect(m_dialog, &QColorDialog::finished, this, &ColorWellPopoverContent::dialogFinished);
    }
    // The opening colour is kept so that a cancel can restore it after previews have overwritten
    // m_color.
    m_colorAtDialogOpen = m_color;
    m_dialogChangedColor = false;
    {
        // Unblocked, setCurrentColor could emit currentColorChanged, and dialogColorChanged would
        // count it as the user's change, so a plain cancel would send an edit and a commit.
        const QSignalBlocker quiet(m_dialog);
        m_dialog->setCurrentColor(toQColor(m_color));
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ColorWellPopoverContent::dialogColorChanged(const QColor& color)
{
    const chart::Color picked = fromQColor(color);
    m_dialogChangedColor = true;
    setColor(picked);
    Q_EMIT colorEdited(picked);
}

void ColorWellPopoverContent::dialogFinished(int result)
{
    // Accepting reports an edit if the chosen colour is not yet in m_color, then commits if
    // anything changed. Opened on red and previewed as blue, the dialog commits blue when
    // accepted; when cancelled it sends red as an edit and a commit. A cancel without previews
    // sends nothing.
    if (result == QDialog::Accepted) {
        const chart::Color chosen = fromQColor(m_dialog->selectedColor().isValid() ? m_dialog->selectedColor() : m_dialog->currentColor());
        if (!(chosen == m_color)) {
            setColor(chosen);
            Q_EMIT colorEdited(chosen);
            m_dialogChangedColor = true;
        }
        if (m_dialogChangedColor)
            Q_EMIT colorCommitted(m_color);
    } else if (m_dialogChangedColor) {
        // Cancelled after previews: the colour it opened with, committed, so
        // the owner's preview ends.
        setColor(m_colorAtDialogOpen);
        Q_EMIT colorEdited(m_colorAtDialogOpen);
        Q_EMIT colorCommitted(m_colorAtDialogOpen);
    }
    m_dialogChangedColor = false;
    // The keys go back to the window that asked, to the control it had on;
    // left to the desktop, they may go nowhere.
    if (m_dialogHost)
        m_dialogHost->window()->activateWindow();
}

// The new swatch is handed to the base class, and findChild gets it back. This needs WellButton's
// constructor to have placed it among the button's children before m_swatch is initialised.
ColorWellButton::ColorWellButton(QWidget* parent)
    : WellButton(new ColorSwatchView, parent)
    , m_palettes(ColorPalette::defaultPalettes())
    , m_swatch(findChild<ColorSwatchView*>())
{
    //: The accessibility label of a colour well
    setAccessibleName(tr("Color picker"));
}

// Sets the colour from outside: the swatch follows, as do the popover contents once they exist,
// and colorEdited is not emitted here.
void ColorWellButton::setColor(const chart::Color& color)
{
    m_swatch->color = color;
    m_swatch->update();
    if (m_content)
        m_content->setColor(color);
    valueChanged();
}

void ColorWellButton::setPalettes(std::vector<ColorPalette> palettes)
{
    m_palettes = std::move(palettes);
    if (m_content)
        m_content->setPalettes(m_palettes);
}

void ColorWellButton::setDynamic(bool dynamic)
{
    m_swatch->isContrastMode = dynamic;
    m_swatch->update();
    if (m_content)
        m_content->setDynamic(dynamic);
}

void ColorWellButton::setDarkColor(const chart::Color& color)
{
    m_swatch->darkColor = color;
    // Outside contrast mode the colour is just stored, as paintEvent does not draw it.
    if (m_swatch->isContrastMode)
        m_swatch->update();
}

void ColorWellButton::setLightColor(const chart::Color& color)
{
    m_swatch->lightColor = color;
    if (m_swatch->isContrastMode)
        m_swatch->update();
}

QString ColorWellButton::accessibleValue() const { return rgbHexDigits(m_swatch->color); }

void ColorWellButton::showPopover()
{
    // Built on the first opening and reused. Until then m_content is null, which is why the
    // setters test it.
    if (!m_content) {
        m_content = new ColorWellPopoverContent(m_palettes, window());
        m_popover = new AnchoredPopup(m_content, this);
        // The swatch is updated directly and not through setColor, which would push the colour
        // back into the picker it came from.
        connect(m_content, &ColorWellPopoverContent::colorEdited, this, [this](const chart::Color& color) {
            m_swatch->color = color;
            m_swatch->update();
            valueChanged();
            Q_EMIT colorEdited(color);
        });
        connect(m_content, &ColorWellPopoverContent::colorCommitted, this, &ColorWellButton::colorCommitted);
        // setDynamic also calls back into the contents, which already hold this state; the round
        // trip ends there because the contents emit dynamicToggled on a click and not from
        // setDynamic.
        connect(m_content, &ColorWellPopoverContent::dynamicToggled, this, [this](bool dynamic) {
            setDynamic(dynamic);
            Q_EMIT dynamicToggled(dynamic);
        });
        connect(m_content, &ColorWellPopoverContent::contentResized, m_popover, &AnchoredPopup::refit);
        connect(m_popover, &AnchoredPopup::shown, this, [this] { Q_EMIT popoverVisibilityChanged(true); });
        connect(m_popover, &AnchoredPopup::closed, this, [this] { Q_EMIT popoverVisibilityChanged(false); });
    }
    // Freshly built contents start from a default colour, so the swatch's colour and mode are
    // copied in at each opening, before the popup is shown.
    m_content->setColor(m_swatch->color);
    m_content->setShowsDynamicToggle(m_showsDynamicToggle);
    m_content->setDynamic(m_swatch->isContrastMode);
    m_popover->showAtAnchor();
}

} // namespace vorn::inspector
