/*
 * Shows a frame's font, text size and column width and writes the user's changes back to it. Each
 * control copies the frame's settings, changes one field and passes the whole to
 * changeFrameSettings. The controller's stateChanged signal leads back to showSettings, which sets
 * the controls with their signals blocked, so that showing a setting does not write it again.
 */
#include "VornTrevani/InspectorViews/FrameSettingsSection.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/DocumentViews/FrameTableFont.h"
#include "VornTrevani/Inspector/FrameSettingsSteps.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Drawn at the parent's pixel ratio, so the symbol stays sharp on dense screens.
QLabel* symbolLabel(const QString& symbol, int side, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, QSize(side, side), color, parent->devicePixelRatioF()));
    return label;
}

// A slider between its two symbols.
QWidget* sliderRow(QSlider* slider, QLabel* minimum, QLabel* maximum, QWidget* parent)
{
    // Adding the widgets to this layout makes `row` their parent, whichever parent they were
    // created with.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(minimum);
    layout->addWidget(slider, 1);
    layout->addWidget(maximum);
    return row;
}

} // namespace

namespace {

// A slider over `steps` settings, one step a key or a click.
QSlider* stepSlider(const QString& objectName, const QString& accessibleName, int steps, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(objectName);
    slider->setAccessibleName(accessibleName);
    // Positions are indexes into a table of settings: five steps give 0 to 4.
    slider->setRange(0, steps - 1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    // valueChanged comes while the handle is being dragged, so the frame follows the slider before
    // it is released.
    slider->setTracking(true);
    return slider;
}

} // namespace

FrameSettingsSection::FrameSettingsSection(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("FrameSettingsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    auto* header = new QLabel(tr("Style"), this);
    QFont headline = header->font();
    headline.setBold(true);
    header->setFont(headline);
    header->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(header);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(2);
    form->setVerticalSpacing(10);
    form->setColumnStretch(1, 1);

    auto* fontLabel = new QLabel(tr("Font"), this);
    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("FontPicker"));
    m_font->setAccessibleName(tr("Font"));
    // The monospaced choice names the family this machine draws it with.
    m_font->addItem(monospacedFamilyName(), int(FontType::mono));
    m_font->addItem(QStringLiteral("Times New Roman"), int(FontType::timesNewRoman));
    m_font->addItem(QStringLiteral("Calibri"), int(FontType::calibri));
    m_font->addItem(tr("System Default"), int(FontType::system));
    fontLabel->setBuddy(m_font);
    form->addWidget(fontLabel, 0, 0);
    form->addWidget(m_font, 0, 1);

    const QColor symbols = palette().color(QPalette::PlaceholderText);
    auto* sizeLabel = new QLabel(tr("Text Size"), this);
    m_fontSize = stepSlider(QStringLiteral("TextSizeSlider"), tr("Text Size"), int(frameFontSizes.size()), this);
    sizeLabel->setBuddy(m_fontSize);
    form->addWidget(sizeLabel, 1, 0);
    form->addWidget(sliderRow(m_fontSize, symbolLabel(QStringLiteral("textformat.size"), 9, symbols, this),
                        symbolLabel(QStringLiteral("textformat.size"), 14, symbols, this), this),
        1, 1);

    auto* widthLabel = new QLabel(tr("Columns Width"), this);
    m_columnsWidth = stepSlider(QStringLiteral("ColumnsWidthSlider"), tr("Columns Width"), int(frameColumnWidths.size()), this);
    widthLabel->setBuddy(m_columnsWidth);
    form->addWidget(widthLabel, 2, 0);
    form->addWidget(sliderRow(m_columnsWidth,
                        symbolLabel(QStringLiteral("arrow.right.and.line.vertical.and.arrow.left"), 9, symbols, this),
                        symbolLabel(QStringLiteral("arrow.left.and.line.vertical.and.arrow.right"), 9, symbols, this), this),
        2, 1);
    layout->addLayout(form);
    layout->addStretch(1);

    // The controls get their values before they are connected, so filling them in cannot change
    // the frame.
    showSettings();
    connectControls();
}

void FrameSettingsSection::connectControls()
{
    // activated fires only when the user picks an entry, unlike valueChanged of the sliders, which
    // also answers setValue.
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        DataFrameSettings settings = dataFrame().settings;
        settings.font = FontType(m_font->itemData(index).toInt());
        changeFrameSettings(dataFrame(), settings);
    });
    connect(m_fontSize, &QSlider::valueChanged, this, [this](int position) {
        // Starting from a copy of the present settings keeps the font and column width as they
        // are.
        DataFrameSettings settings = dataFrame().settings;
        settings.fontSize = fontSizeAt(position);
        changeFrameSettings(dataFrame(), settings);
    });
    connect(m_columnsWidth, &QSlider::valueChanged, this, [this](int position) {
        DataFrameSettings settings = dataFrame().settings;
        settings.columnsWidth = columnsWidthAt(position);
        changeFrameSettings(dataFrame(), settings);
    });
    // Without a controller the controls still write to the frame, but changes made elsewhere are
    // not shown.
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChange::settings)
                showSettings();
        });
}

// Copies the frame's settings into the controls. The three blockers last until the method returns;
// without the slider ones, setValue would call changeFrameSettings from inside a refresh.
void FrameSettingsSection::showSettings()
{
    const DataFrameSettings& settings = dataFrame().settings;
    const QSignalBlocker fontBlocker(m_font);
    const QSignalBlocker sizeBlocker(m_fontSize);
    const QSignalBlocker widthBlocker(m_columnsWidth);
    // findData gives -1 for a font that is not in the list; the maximum turns that into 0, the
    // monospaced entry.
    m_font->setCurrentIndex(std::max(0, m_font->findData(int(settings.font))));
    // The inverse direction of fontSizeAt: a stored size becomes a slider position.
    m_fontSize->setValue(fontSizePosition(settings.fontSize));
    m_columnsWidth->setValue(columnsWidthPosition(settings.columnsWidth));
}

} // namespace vorn
