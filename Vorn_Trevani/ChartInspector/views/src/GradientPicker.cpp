/*
 * Edits a list of gradient points by draggable handles over a bar, with a number field and a
 * colour patch for the selected point. GradientPicker holds the working list in m_points; its
 * child widgets show that list or send changes back to it. A change is written to m_points first,
 * then pointsEdited refreshes the bar and emits the whole list. Handles are tied to points by
 * index, so the list is never reordered, and they are rebuilt after a resize, a typed position or
 * a deletion, but not during a drag.
 */
#include "VornTrevani/ChartInspectorViews/GradientPicker.h"

#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ControlsViews/NumericInputView.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace vorn::inspector {

ColorPickerView::ColorPickerView(std::optional<chart::Color> color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setAccessibleName(tr("Stop color"));
    setCursor(Qt::PointingHandCursor);
}

void ColorPickerView::setSelectedColor(std::optional<chart::Color> color)
{
    m_color = color;
    update();
}

void ColorPickerView::openColorPicker()
{
    if (!isEnabled())
        return;
    // Made at the first opening and reused after that, so its signal is connected only once.
    if (!m_dialog) {
        m_dialog = new QColorDialog(window());
        m_dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog | QColorDialog::NoButtons);
        m_dialog->setWindowModality(Qt::NonModal);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
            // The dialog is not modal and can still be open when the selection is gone.
            // GradientPicker disables this view then, and colours picked in that time are dropped.
            if (!isEnabled())
                return;
            const chart::Color picked = fromQColor(color);
            setSelectedColor(picked);
            Q_EMIT colorChanged(picked);
        });
    }
    {
        // Setting the dialog's colour emits currentColorChanged. Without the blocker, merely
        // opening the dialog could count as a pick, and an unset colour would turn into the white
        // used here as the starting point.
        const QSignalBlocker quiet(m_dialog);
        m_dialog->setCurrentColor(toQColor(m_color.value_or(chart::Color::srgb(1, 1, 1))));
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ColorPickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area(rect());
    if (!isEnabled()) {
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 1));
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    // Painted first, so that it shows through a translucent colour.
    drawCheckerboard(painter, area, 10);
    if (m_color)
        painter.fillRect(area, toQColor(*m_color));
    painter.setPen(QPen(toQColor(chart::Color::srgb(2.0 / 3, 2.0 / 3, 2.0 / 3)), 1));
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

void ColorPickerView::mousePressEvent(QMouseEvent*) { openColorPicker(); }

void ColorPickerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
}

GradientBar::GradientBar(QWidget* parent)
    : QWidget(parent)
{
    // Presses on the bar pass through to the picker below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientBar::setPoints(std::vector<GradientPoint> points)
{
    m_points = std::move(points);
    update();
}

void GradientBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area(rect());
    drawCheckerboard(painter, area, 10);
    if (m_points.size() < 2)
        return;
    std::vector<GradientPoint> sorted = m_points;
    // A copy is sorted, as handles and selection refer to points by their place in the unsorted
    // list. The stable sort keeps points of equal value in list order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
    const double first = sorted.front().value;
    const double last = sorted.back().value;
    // With all points at one value the division below would be by zero, so only the checkerboard
    // is shown.
    if (first == last)
        return;
    QLinearGradient gradient(area.topLeft(), area.topRight());
    // The lowest value maps to 0 and the highest to 1. For points at 10, 20 and 50, the middle one
    // lands at (20 - 10) / (50 - 10) = 0.25.
    for (const GradientPoint& point : sorted)
        gradient.setColorAt((point.value - first) / (last - first), toQColor(point.color));
    painter.fillRect(area, gradient);
}

GradientPickerHandler::GradientPickerHandler(QWidget* parent)
    : QWidget(parent)
{
    resize(20, 20);
    setCursor(Qt::SizeHorCursor);
}

void GradientPickerHandler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor unselected = palette().color(QPalette::Mid);
    painter.setBrush(isSelected ? palette().color(QPalette::Highlight) : unselected);
    painter.setPen(QPen(toQColor(chart::Color::srgb(2.0 / 3, 2.0 / 3, 2.0 / 3)), 1));
    painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
}

void GradientPickerHandler::mousePressEvent(QMouseEvent* event)
{
    // Scene coordinates are used because the handle moves under the pointer, which would shift
    // positions measured from the handle itself.
    m_lastPress = event->scenePosition();
    // Selection is the picker's.
    Q_EMIT pressed();
}

void GradientPickerHandler::mouseMoveEvent(QMouseEvent* event)
{
    const double delta = event->scenePosition().x() - m_lastPress.x();
    m_lastPress = event->scenePosition();
    const QRectF candidate = QRectF(geometry()).translated(delta, 0);
    // A step that would not fit is refused whole: the handle stays put and no signal is sent.
    if (!parentWidget() || !gradientHandleFits(candidate, parentWidget()->width()))
        return;
    // The widget lands on whole pixels, while the signal carries the centre before rounding.
    move(candidate.topLeft().toPoint());
    Q_EMIT moved(candidate.center().x());
}

GradientPicker::GradientPicker(std::vector<GradientPoint> points, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_bar(new GradientBar(this))
    , m_valueInput(new NumericInputView(this))
    , m_colorPicker(new ColorPickerView(std::nullopt, this))
    , m_delete(new QToolButton(this))
{
    setAccessibleName(tr("Gradient stops"));
    m_delete->setIcon(symbolIcon(QStringLiteral("minus"), Qt::red));
    m_delete->setAccessibleName(tr("Delete stop"));
    m_delete->setToolTip(tr("Delete stop"));
    m_valueInput->setAccessibleName(tr("Stop position"));
    m_bar->setPoints(m_points);
    connect(m_delete, &QToolButton::clicked, this, &GradientPicker::deletePoint);
    connect(m_valueInput, &NumericInputView::valueEdited, this, [this](std::optional<double> edited) {
        if (!edited || !m_selected)
            return;
        m_points[size_t(*m_selected)].value = *edited;
        pointsEdited();
        // A typed position can widen or narrow the range, which shifts the other handles too, so
        // all are placed anew. An emptied field ends above without a change.
        layOutHandles();
        showSelection();
    });
    connect(m_colorPicker, &ColorPickerView::colorChanged, this, [this](const chart::Color& color) {
        if (!m_selected)
            return;
        m_points[size_t(*m_selected)].color = color;
        pointsEdited();
    });
    showSelection();
}

void GradientPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar lies just under the handles, the controls under the bar.
    const int middle = height() / 2;
    m_bar->setGeometry(int(gradientPickerPadding), middle - int(gradientPickerPadding), width() - 2 * int(gradientPickerPadding), 16);
    // At a height of 60 the middle is 30 and the controls begin at 46.
    const int controlsTop = middle + 16;
    m_valueInput->setGeometry(int(gradientPickerPadding), controlsTop, 70, 20);
    m_colorPicker->setGeometry(int(gradientPickerPadding) + 78, controlsTop, 40, 20);
    m_delete->setGeometry(width() - int(gradientPickerPadding) - 22, controlsTop - 1, 22, 22);
    layOutHandles();
}

void GradientPicker::layOutHandles()
{
    for (GradientPickerHandler* handle : m_handles)
        handle->deleteLater();
    m_handles.clear();
    // This range stays in force until the next layout. A drag turns pixels into values with it, so
    // the handles at rest keep matching their points. Without a range no handles are made.
    m_range = gradientPointRange(m_points);
    if (!m_range || width() <= 0)
        return;
    for (int i = 0; i < int(m_points.size()); ++i) {
        auto* handle = new GradientPickerHandler(this);
        handle->isSelected = m_selected == i;
        handle->setGeometry(gradientHandleFrame(m_points[size_t(i)].value, *m_range, width(), height()).toRect());
        // Each handle keeps its index by value, so it is valid only while the points keep their
        // places.
        connect(handle, &GradientPickerHandler::pressed, this, [this, i] { select(i); });
        connect(handle, &GradientPickerHandler::moved, this, [this, i](double centreX) { handleMoved(i, centreX); });
        handle->show();
        m_handles.push_back(handle);
    }
}

void GradientPicker::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    for (int i = 0; i < int(m_handles.size()); ++i) {
        if (QRectF(m_handles[size_t(i)]->geometry()).contains(point)) {
            select(i);
            return;
        }
    }
}

void GradientPicker::select(std::optional<int> index)
{
    m_selected = index;
    showSelection();
}

// Brings field, patch, handles and delete button in line with m_selected. An index outside the
// list counts as no selection, which empties and disables the field and the patch.
void GradientPicker::showSelection()
{
    const bool valid = m_selected && *m_selected >= 0 && *m_selected < int(m_points.size());
    m_valueInput->setDisabled(!valid);
    m_valueInput->setValue(valid ? std::optional<double>(m_points[size_t(*m_selected)].value) : std::nullopt);
    m_colorPicker->setEnabled(valid);
    m_colorPicker->setSelectedColor(valid ? std::optional<chart::Color>(m_points[size_t(*m_selected)].color) : std::nullopt);
    for (int i = 0; i < int(m_handles.size()); ++i) {
        m_handles[size_t(i)]->isSelected = valid && *m_selected == i;
        m_handles[size_t(i)]->update();
    }
    const bool deletable = gradientPointDeletable(valid ? m_selected : std::nullopt, m_points.size());
    m_delete->setEnabled(deletable);
    m_delete->setIcon(symbolIcon(QStringLiteral("minus"), deletable ? QColor(Qt::red) : QColor(Qt::gray)));
}

void GradientPicker::pointsEdited()
{
    m_bar->setPoints(m_points);
    Q_EMIT pointsChanged(m_points);
}

void GradientPicker::handleMoved(int index, double centreX)
{
    if (!m_range || index >= int(m_points.size()))
        return;
    m_points[size_t(index)].value = gradientValueAt(centreX, *m_range, width());
    pointsEdited();
    // Only the field needs refreshing here, as the dragged handle has already moved itself.
    if (m_selected == index)
        m_valueInput->setValue(m_points[size_t(index)].value);
}

void GradientPicker::deletePoint()
{
    if (!m_selected || !gradientPointDeletable(m_selected, m_points.size()))
        return;
    m_points.erase(m_points.begin() + *m_selected);
    pointsEdited();
    // The old index would now name the following point, or none: after deleting index 2 of three
    // points, 2 lies past the end. The handles carry indices too, so they are rebuilt before
    // showSelection marks them.
    m_selected.reset();
    layOutHandles();
    showSelection();
}

} // namespace vorn::inspector
