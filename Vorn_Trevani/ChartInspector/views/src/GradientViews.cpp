/*
 * Provides a gradient well, a button with a gradient swatch, and the popup it opens with a stop
 * editor, a Linear/Step switch and a grid of presets. Changes travel upward by signals from the
 * editor or presets to GradientWellPopoverContent and on to GradientWellButton, with edits under
 * way and finished ones on separate signals; setStops carries a gradient down again. The button's
 * swatch holds the current stops and mode, and the popup, made at the first opening, is handed
 * both at each opening. GradientEditorView paints and passes input on, while its m_editing object
 * keeps the stops and the selection.
 */
#include "VornTrevani/ChartInspectorViews/GradientViews.h"

#include "VornTrevani/ChartInspector/GradientPresets.h"
#include "VornTrevani/ChartInspector/RememberedChoices.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/DisclosureSectionView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartInspectorViews/SwatchGrid.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn::inspector {

GradientSwatchView::GradientSwatchView(QWidget* parent)
    : QWidget(parent)
{
    // The swatch is only a picture inside the button, so the mouse events must reach the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientSwatchView::setStops(ColorStops stops)
{
    m_stops = std::move(stops);
    update();
}

void GradientSwatchView::setStepMode(bool stepMode)
{
    m_stepMode = stepMode;
    update();
}

void GradientSwatchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip has to be in place before the stops are drawn, as it is what rounds their corners.
    clipToRoundedRect(painter, QRectF(rect()), 4);
    drawStops(painter, QRectF(rect()), m_stops, m_stepMode);
}

// ---- The stop editor.

GradientEditorView::GradientEditorView(QWidget* parent)
    : QWidget(parent)
    , m_well(new ColorWellButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(int(GradientStopEditing::preferredHeight));
    setAccessibleName(tr("Gradient editor"));
    // Placed by hand, since the editor has no layout; updateStopColorWell decides when it is
    // visible.
    m_well->setGeometry(0, 50, 72, 24);
    m_well->setAccessibleName(tr("Stop color"));
    m_well->hide();
    // The colour well depends on the selection just as the painting does, so both are refreshed
    // together.
    connect(&m_editing, &GradientStopEditing::displayChanged, this, [this] {
        updateStopColorWell();
        update();
    });
    connect(&m_editing, &GradientStopEditing::stopsChanged, this, &GradientEditorView::stopsEdited);
    connect(&m_editing, &GradientStopEditing::stopsCommitted, this, &GradientEditorView::stopsCommitted);
    connect(&m_editing, &GradientStopEditing::stopSelected, this, &GradientEditorView::stopSelected);
    connect(m_well, &ColorWellButton::colorEdited, this, [this](const chart::Color& color) { m_editing.setSelectedColor(color); });
    // The commit brings no colour with it: it sends the stops as m_editing holds them, with
    // whatever colorEdited has put there before.
    connect(m_well, &ColorWellButton::colorCommitted, this, [this] { Q_EMIT stopsCommitted(m_editing.stops()); });
    updateStopColorWell();
}

void GradientEditorView::setStops(ColorStops stops) { m_editing.setStops(std::move(stops)); }

// The well is shown only while there is a selected colour, and takes that colour each time.
void GradientEditorView::updateStopColorWell()
{
    const std::optional<chart::Color> color = m_editing.selectedColor();
    m_well->setVisible(color.has_value());
    if (color)
        m_well->setColor(*color);
}

void GradientEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = GradientStopEditing::barRect(width());
    // In a very narrow widget no width is left for the bar, and only the handles are painted.
    if (bar.width() > 0) {
        painter.save();
        clipToRoundedRect(painter, bar, 4);
        // The editor's bar is always linear.
        if (m_editing.stops().size() >= 2)
            drawStops(painter, bar, m_editing.stops(), false);
        else
            drawCheckerboard(painter, bar, 4);
        // The clip must be gone before the outline is drawn. A pen 2 wide lies half outside the
        // bar, and that half would be cut away, as would parts of the handles reaching beyond the
        // bar.
        painter.restore();
        drawTrackGloss(painter, bar, 4);
        // The keyboard's focus shows as the bar's outline in the accent colour.
        painter.setPen(hasFocus() ? QPen(palette().color(QPalette::Highlight), 2) : QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bar, 4, 4);
    }
    const std::optional<int> selected = m_editing.selectedIndex();
    // Painted in list order, so where handles overlap the later stop lies on top.
    for (int i = 0; i < int(m_editing.stops().size()); ++i) {
        const ColorScaleStop& stop = m_editing.stops()[size_t(i)];
        const QRectF frame = GradientStopEditing::handleFrame(stop.position, width());
        const bool isSelected = selected == i;
        painter.setBrush(palette().color(QPalette::Base));
        painter.setPen(isSelected ? QPen(palette().color(QPalette::Highlight), 2) : QPen(palette().color(QPalette::Mid), 1));
        // The outer disc is inset by 1 and the coloured one below by 3, which leaves a ring in the
        // Base colour between them. In a frame 14 across, the discs measure 12 and 8.
        painter.drawEllipse(frame.adjusted(1, 1, -1, -1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(stop.color));
        painter.drawEllipse(frame.adjusted(3, 3, -3, -3));
    }
}

// Any button takes the focus, so that the keys handled below act on this editor, but only the left
// one starts a press.
void GradientEditorView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_editing.press(event->position(), width());
}

void GradientEditorView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        m_editing.drag(event->position(), width());
}

void GradientEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_editing.release();
}

void GradientEditorView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu appears only where m_editing accepts the press, and its action deletes the stop
    // selected there.
    if (!m_editing.contextPress(event->pos(), width()))
        return;
    QMenu menu(this);
    menu.addAction(tr("Delete Stop"), this, [this] { m_editing.deleteSelectedStop(); });
    // exec returns only once the menu has closed, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}

void GradientEditorView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        m_editing.deleteSelectedStop();
        return;
    }
    // Left and Right walk the stops along the bar; with Shift they move the
    // selected stop by a hundredth of it.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // macOS reports the arrow keys with KeypadModifier set. It is masked out above, since neither
    // comparison would match with it. Arrows with other modifiers, such as Ctrl, fall through to
    // the base class.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        const int direction = event->key() == Qt::Key_Left ? -1 : 1;
        if (modifiers == Qt::ShiftModifier)
            m_editing.nudgeSelected(direction * keyboardStep);
        else
            m_editing.selectNeighbour(direction);
        return;
    }
    // The base class leaves unused keys ignored, so they go on to the parent widget; the keys
    // handled above return earlier and stop here.
    QWidget::keyPressEvent(event);
}

// ---- The popover.

GradientWellPopoverContent::GradientWellPopoverContent(QWidget* parent)
    : QWidget(parent)
    , m_editor(new GradientEditorView(this))
    , m_mode(new SegmentedControl(QStringList {tr("Linear"), tr("Step")}, this))
    , m_presetPicker(new QComboBox(this))
    , m_presetGrid(new SwatchGridView(GridMetrics {3, 3, 28, 4}, this))
    , m_editorSection(new DisclosureSectionView(tr("Gradient Editor"), this))
    , m_presetsSection(new DisclosureSectionView(tr("Presets"), this))
{
    m_mode->setSelectedIndex(0);
    m_mode->setFocusPolicy(Qt::NoFocus);
    m_mode->setAccessibleName(tr("Gradient mode"));
    m_editor->setFixedWidth(225);
    auto* editorBlock = new QWidget(this);
    auto* editorColumn = new QVBoxLayout(editorBlock);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(8);
    editorColumn->addWidget(m_mode, 0, Qt::AlignLeft);
    editorColumn->addWidget(m_editor);
    m_editorSection->setContentView(editorBlock);

    // Entries are added in the order of the collections, so an index in the picker is also an
    // index into them. showPresetCollection and the remembered choice both rely on this.
    const std::vector<GradientPresetCollection> collections = GradientPresetCollection::all();
    for (const GradientPresetCollection& collection : collections)
        m_presetPicker->addItem(collection.name);
    m_presetPicker->setFixedWidth(225);
    m_presetPicker->setAccessibleName(tr("Preset collection"));
    m_presetGrid->setFixedSize(225, 96);
    m_presetGrid->setAccessibleName(tr("Presets"));
    auto* presetsBlock = new QWidget(this);
    auto* presetsColumn = new QVBoxLayout(presetsBlock);
    presetsColumn->setContentsMargins(0, 0, 0, 0);
    presetsColumn->setSpacing(6);
    presetsColumn->addWidget(m_presetPicker);
    presetsColumn->addWidget(m_presetGrid);
    m_presetsSection->setContentView(presetsBlock);
    showPresetCollection(rememberedIndexWithin(QSettings(), lastPresetIndexKey, int(collections.size())));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(m_editorSection);
    column->addWidget(m_presetsSection);

    connect(m_editor, &GradientEditorView::stopsEdited, this, &GradientWellPopoverContent::stopsEdited);
    connect(m_editor, &GradientEditorView::stopsCommitted, this, &GradientWellPopoverContent::stopsCommitted);
    connect(m_mode, &SegmentedControl::segmentSelected, this, [this](int index) { Q_EMIT modeChanged(index == 1); });
    // activated is sent only when the user chooses an entry. The setCurrentIndex call in
    // showPresetCollection therefore does not come back here, and showing the remembered
    // collection at the start does not write the setting again.
    connect(m_presetPicker, &QComboBox::activated, this, [this](int index) {
        showPresetCollection(index);
        QSettings settings;
        rememberIndex(settings, lastPresetIndexKey, index);
    });
    connect(m_presetGrid, &SwatchGridView::itemChosen, this, [this](int item) {
        const std::vector<SwatchItem>& presets = m_presetGrid->gridModel()->items();
        if (item < 0 || item >= int(presets.size()))
            return;
        // Choosing a preset is complete in one click, so it is sent as an edit and then as a
        // commit. The editor is given the stops first and already shows them when the signals go
        // out.
        const ColorStops stops = presets[size_t(item)].stops;
        m_editor->setStops(stops);
        Q_EMIT stopsEdited(stops);
        Q_EMIT stopsCommitted(stops);
    });
    // Opening or closing a section changes the height needed, and the button passes this signal to
    // the popup's refit.
    for (DisclosureSectionView* section : {m_editorSection, m_presetsSection})
        connect(section, &DisclosureSectionView::expandedChanged, this, &GradientWellPopoverContent::contentResized);
}

// An index outside the list changes nothing: picker, grid and m_presetIndex keep their state.
void GradientWellPopoverContent::showPresetCollection(int index)
{
    const std::vector<GradientPresetCollection> collections = GradientPresetCollection::all();
    if (index < 0 || index >= int(collections.size()))
        return;
    m_presetIndex = index;
    m_presetPicker->setCurrentIndex(index);
    std::vector<SwatchItem> items;
    for (const GradientPreset& preset : collections[size_t(index)].presets)
        items.push_back(SwatchItem {preset.name, preset.stops});
    m_presetGrid->setItems(std::move(items));
}

void GradientWellPopoverContent::setStops(const ColorStops& stops) { m_editor->setStops(stops); }

void GradientWellPopoverContent::setStepMode(bool stepMode) { m_mode->setSelectedIndex(stepMode ? 1 : 0); }

// ---- The well.

GradientWellButton::GradientWellButton(QWidget* parent)
    : WellButton(new GradientSwatchView, parent)
    , m_swatch(findChild<GradientSwatchView*>())
{
    // m_swatch was looked up by findChild, so the WellButton constructor must already have placed
    // the swatch among its descendants; it is used here at once.
    m_swatch->setStops(defaultColorStops());
    setAccessibleName(tr("Gradient picker"));
}

// Asks the swatch, so the stops painted and the stops given out are the same.
const ColorStops& GradientWellButton::stops() const { return m_swatch->stops(); }

// The popup's content is passed the stops only once it exists; showPopover hands them over at its
// making. The popup's own edits also come through here on their way out.
void GradientWellButton::setStops(ColorStops stops)
{
    m_swatch->setStops(std::move(stops));
    if (m_content)
        m_content->setStops(m_swatch->stops());
    valueChanged();
}

bool GradientWellButton::isStepMode() const { return m_swatch->isStepMode(); }

// Sends no modeChanged itself; that signal goes out from the popup's handler in showPopover.
void GradientWellButton::setStepMode(bool stepMode)
{
    m_swatch->setStepMode(stepMode);
    if (m_content)
        m_content->setStepMode(stepMode);
}

QString GradientWellButton::accessibleValue() const { return tr("%n stops", nullptr, int(stops().size())); }

void GradientWellButton::showPopover()
{
    // Content, popup and connections are made once, at the first opening. Connecting again at
    // later openings would deliver each edit several times.
    if (!m_content) {
        m_content = new GradientWellPopoverContent;
        m_popover = new AnchoredPopup(m_content, this);
        connect(m_content, &GradientWellPopoverContent::stopsEdited, this, [this](const ColorStops& stops) {
            // The stops are stored before the signal is sent, because a listener may read them
            // back from the button instead of taking them from the signal. FillSectionView does
            // so: its handlers build the gradient from stops().
            setStops(stops);
            Q_EMIT stopsEdited(stops);
        });
        connect(m_content, &GradientWellPopoverContent::stopsCommitted, this, [this](const ColorStops& stops) {
            setStops(stops);
            Q_EMIT stopsCommitted(stops);
        });
        connect(m_content, &GradientWellPopoverContent::modeChanged, this, [this](bool stepMode) {
            setStepMode(stepMode);
            Q_EMIT modeChanged(stepMode);
        });
        connect(m_content, &GradientWellPopoverContent::contentResized, m_popover, &AnchoredPopup::refit);
        connect(m_popover, &AnchoredPopup::shown, this, [this] { Q_EMIT popoverVisibilityChanged(true); });
        connect(m_popover, &AnchoredPopup::closed, this, [this] { Q_EMIT popoverVisibilityChanged(false); });
    }
    // The state is handed over before the popup is shown, so it opens with the button's current
    // gradient and mode.
    m_content->setStops(stops());
    m_content->setStepMode(isStepMode());
    m_popover->showAtAnchor();
}

} // namespace vorn::inspector
