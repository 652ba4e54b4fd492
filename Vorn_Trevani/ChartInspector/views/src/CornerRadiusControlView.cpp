/*
 * Edits corner radii either as one value, with a slider and a number field, or as four separate
 * fields, and a toggle switches between the two. m_editing holds the radii and the mode: handlers
 * pass it each new value and emit the radii it returns, as radiiChanged during an edit and
 * radiiCommitted at its end. showValues and showMode carry its state back to the controls.
 */
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"

#include "VornTrevani/Controls/NumberText.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::inspector {
namespace {

NumberInputView* radiusInput(QWidget* parent, const QString& name)
{
    auto* input = new NumberInputView(parent);
    // The fields take whole numbers from 0 to 500, the same range as the slider.
    input->setMinimumValue(0);
    input->setMaximumValue(500);
    input->setStepValue(1);
    input->setShowsDecimal(false);
    input->setFontSize(11);
    input->inputTextField()->setAccessibleName(name);
    return input;
}

} // namespace

CornerRadiusControlView::CornerRadiusControlView(const chart::CornerRadii& radii, QWidget* parent)
    : QWidget(parent)
    , m_editing(radii)
    , m_toggle(new QToolButton(this))
    , m_uniformRow(new QWidget(this))
    , m_slider(new CommittingSlider(Qt::Horizontal, m_uniformRow))
    , m_uniform(radiusInput(m_uniformRow, tr("Corner radius")))
    , m_cornerGrid(new QWidget(this))
{
    m_toggle->setAutoRaise(true);
    m_toggle->setFixedSize(24, 24);
    m_toggle->setAccessibleName(tr("Toggle per-corner editing"));
    m_toggle->setToolTip(tr("Toggle per-corner editing"));
    auto* header = new QHBoxLayout;
    header->addStretch(1);
    header->addWidget(m_toggle);

    m_slider->setRange(0, 500);
    m_slider->setAccessibleName(tr("Corner radius"));
    m_uniform->setFixedWidth(66);
    auto* uniform = new QHBoxLayout(m_uniformRow);
    uniform->setContentsMargins(0, 0, 0, 0);
    uniform->addWidget(m_slider, 7);
    uniform->addWidget(m_uniform, 0);

    // Rows of the grid: top left, top right; bottom left, bottom right.
    static const char* const glyphs[4] = {"\u231C", "\u231D", "\u231F", "\u231E"};
    const QString names[4] = {tr("Top left radius"), tr("Top right radius"), tr("Bottom right radius"), tr("Bottom left radius")};
    // The index runs clockwise from the top left, and the glyphs, names, cells, m_corners and the
    // values in showValues share it. Corner 2 is bottom right, so it goes to row 1, column 1, and
    // corner 3 to row 1, column 0. A change of order must be made in all of them.
    static constexpr int cells[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto* grid = new QGridLayout(m_cornerGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (int corner = 0; corner < 4; ++corner) {
        m_corners[size_t(corner)] = radiusInput(m_cornerGrid, names[corner]);
        auto* glyph = new QLabel(QString::fromUtf8(glyphs[corner]), m_cornerGrid);
        QFont font = glyph->font();
        font.setPointSizeF(13);
        glyph->setFont(font);
        glyph->setForegroundRole(QPalette::PlaceholderText);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(glyph);
        cell->addWidget(m_corners[size_t(corner)], 1);
        grid->addLayout(cell, cells[corner][0], cells[corner][1]);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(header);
    column->addWidget(m_uniformRow);
    column->addWidget(m_cornerGrid);

    connect(m_toggle, &QToolButton::clicked, this, &CornerRadiusControlView::toggleMode);
    // Moving the slider writes its value into the field and reports a preview; the editEnded
    // handler below then reads the final value from that field.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_uniform->setValue(value);
        Q_EMIT radiiChanged(m_editing.uniformChanged(value));
    });
    connect(m_slider, &CommittingSlider::editEnded, this, [this] { Q_EMIT radiiCommitted(m_editing.uniformChanged(m_uniform->value())); });
    connect(m_uniform, &NumberInputView::valueEdited, this, [this](double value) {
        // Unblocked, the slider's valueChanged would write its whole number back into the field
        // being edited and emit radiiChanged a second time.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(roundedToInt(value));
        Q_EMIT radiiChanged(m_editing.uniformChanged(value));
    });
    connect(m_uniform, &NumberInputView::valueCommitted, this,
        [this](double value) { Q_EMIT radiiCommitted(m_editing.uniformChanged(value)); });
    for (int corner = 0; corner < 4; ++corner) {
        // The corner is captured by value, since the loop variable is gone by the time the signal
        // fires.
        connect(m_corners[size_t(corner)], &NumberInputView::valueEdited, this,
            [this, corner](double value) { Q_EMIT radiiChanged(m_editing.cornerChanged(corner, value)); });
        connect(m_corners[size_t(corner)], &NumberInputView::valueCommitted, this,
            [this, corner](double value) { Q_EMIT radiiCommitted(m_editing.cornerChanged(corner, value)); });
    }
    showValues();
    showMode();
}

void CornerRadiusControlView::setRadii(const chart::CornerRadii& radii)
{
    m_editing.setRadii(radii);
    showValues();
    showMode();
}

void CornerRadiusControlView::toggleMode()
{
    // m_editing returns the radii to commit after the switch. The controls are refreshed before
    // the commit goes out, so a listener that answers with setRadii finds them already in the new
    // mode.
    const chart::CornerRadii committed = m_editing.toggleMode();
    showValues();
    showMode();
    Q_EMIT radiiCommitted(committed);
}

void CornerRadiusControlView::showValues()
{
    {
        // Loading values is not a user's edit; the blocker stops the slider's valueChanged from
        // emitting radiiChanged.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(roundedToInt(m_editing.uniformValue()));
    }
    m_uniform->setValue(m_editing.uniformValue());
    const chart::CornerRadii& corners = m_editing.cornerValues();
    const double values[4] = {corners.topLeft, corners.topRight, corners.bottomRight, corners.bottomLeft};
    // The controls of the hidden mode are filled as well, so showMode has no values to load.
    for (int corner = 0; corner < 4; ++corner)
        m_corners[size_t(corner)]->setValue(values[corner]);
}

void CornerRadiusControlView::showMode()
{
    const bool perCorner = m_editing.isPerCornerMode();
    m_uniformRow->setVisible(!perCorner);
    m_cornerGrid->setVisible(perCorner);
    // The same symbol serves both modes; its colour tells them apart, highlighted for per-corner
    // editing.
    m_toggle->setIcon(symbolIcon(QStringLiteral("link"),
        perCorner ? palette().color(QPalette::Highlight) : palette().color(QPalette::PlaceholderText)));
}

} // namespace vorn::inspector
