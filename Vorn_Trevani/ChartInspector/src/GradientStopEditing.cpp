#include "VornTrevani/ChartInspector/GradientStopEditing.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <algorithm>
#include <numeric>

namespace vorn::inspector {

GradientStopEditing::GradientStopEditing(QObject* parent)
    : QObject(parent)
    , m_stops(defaultColorStops())
{
}

void GradientStopEditing::setStops(ColorStops stops)
{
    m_stops = std::move(stops);
    Q_EMIT displayChanged();
}

bool GradientStopEditing::hasValidSelection() const { return m_selected && *m_selected >= 0 && *m_selected < int(m_stops.size()); }

std::optional<chart::Color> GradientStopEditing::selectedColor() const
{
    if (!hasValidSelection())
        return std::nullopt;
    return m_stops[size_t(*m_selected)].color;
}

QRectF GradientStopEditing::barRect(double width) { return QRectF(7, 0, width - 14, barHeight); }

QRectF GradientStopEditing::handleFrame(double position, double width)
{
    return QRectF(7 + position * (width - 14) - 7, 27, handleSize, handleSize);
}

std::optional<int> GradientStopEditing::handleAt(QPointF point, double width) const
{
    for (int i = int(m_stops.size()) - 1; i >= 0; --i) {
        if (handleFrame(m_stops[size_t(i)].position, width).adjusted(-4, -4, 4, 4).contains(point))
            return i;
    }
    return std::nullopt;
}

chart::Color GradientStopEditing::colorAt(double t) const { return sampleStops(m_stops, t, systemColors::black); }

double GradientStopEditing::positionAt(double x, double width) { return std::clamp((x - 7) / (width - 14), 0.0, 1.0); }

void GradientStopEditing::press(QPointF point, double width)
{
    if (const std::optional<int> hit = handleAt(point, width)) {
        m_selected = *hit;
        m_dragging = true;
        Q_EMIT displayChanged();
        Q_EMIT stopSelected(m_selected);
        return;
    }
    const QRectF bar = barRect(width);
    if (bar.width() <= 0 || point.x() < bar.left() || point.x() > bar.right() || point.y() < bar.top() || point.y() > bar.bottom())
        return;
    const double t = positionAt(point.x(), width);
    const chart::Color color = colorAt(t);
    m_stops.push_back(ColorScaleStop {t, color});
    m_stops = orderedStops(std::move(m_stops));
    m_selected.reset();
    for (size_t i = 0; i < m_stops.size(); ++i) {
        if (m_stops[i].position == t) {
            m_selected = int(i);
            break;
        }
    }
    Q_EMIT displayChanged();
    Q_EMIT stopsChanged(m_stops);
    Q_EMIT stopsCommitted(m_stops);
    Q_EMIT stopSelected(m_selected);
}

void GradientStopEditing::drag(QPointF point, double width)
{
    if (!m_dragging || !hasValidSelection())
        return;
    m_stops[size_t(*m_selected)].position = positionAt(point.x(), width);
    Q_EMIT displayChanged();
    Q_EMIT stopsChanged(m_stops);
}

void GradientStopEditing::release()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    std::optional<ColorScaleStop> remembered;
    if (hasValidSelection())
        remembered = m_stops[size_t(*m_selected)];
    m_stops = orderedStops(std::move(m_stops));
    m_selected.reset();
    if (remembered) {
        for (size_t i = 0; i < m_stops.size(); ++i) {
            if (m_stops[i] == *remembered) {
                m_selected = int(i);
                break;
            }
        }
    }
    Q_EMIT displayChanged();
    Q_EMIT stopsCommitted(m_stops);
}

bool GradientStopEditing::contextPress(QPointF point, double width)
{
    const std::optional<int> hit = handleAt(point, width);
    if (!hit)
        return false;
    m_selected = *hit;
    Q_EMIT displayChanged();
    Q_EMIT stopSelected(m_selected);
    return m_stops.size() > 2;
}

void GradientStopEditing::deleteSelectedStop()
{
    if (!hasValidSelection() || m_stops.size() < 3)
        return;
    m_stops.erase(m_stops.begin() + *m_selected);
    m_selected.reset();
    Q_EMIT displayChanged();
    Q_EMIT stopSelected(std::nullopt);
    Q_EMIT stopsChanged(m_stops);
    Q_EMIT stopsCommitted(m_stops);
}

void GradientStopEditing::setSelectedColor(const chart::Color& color)
{
    if (!hasValidSelection())
        return;
    m_stops[size_t(*m_selected)].color = color;
    Q_EMIT displayChanged();
    Q_EMIT stopsChanged(m_stops);
}

std::vector<int> GradientStopEditing::orderAlongTheBar() const
{
    std::vector<int> order(m_stops.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [this](int a, int b) { return m_stops[size_t(a)].position < m_stops[size_t(b)].position; });
    return order;
}

void GradientStopEditing::selectNeighbour(int direction)
{
    if (m_dragging || m_stops.empty())
        return;
    const std::vector<int> order = orderAlongTheBar();
    int rank = direction > 0 ? 0 : int(order.size()) - 1;
    if (hasValidSelection()) {
        rank = int(std::find(order.begin(), order.end(), *m_selected) - order.begin()) + direction;
        if (rank < 0 || rank >= int(order.size()))
            return;
    }
    m_selected = order[size_t(rank)];
    Q_EMIT displayChanged();
    Q_EMIT stopSelected(m_selected);
}

void GradientStopEditing::nudgeSelected(double delta)
{
    if (m_dragging || !hasValidSelection())
        return;
    ColorScaleStop& stop = m_stops[size_t(*m_selected)];
    const double moved = std::clamp(stop.position + delta, 0.0, 1.0);
    if (moved == stop.position)
        return;
    stop.position = moved;
    // Sorted as a release sorts, the selection following the moved stop
    // itself (not a twin with the same position and colour).
    const std::vector<int> order = orderAlongTheBar();
    ColorStops sorted;
    sorted.reserve(m_stops.size());
    for (int index : order)
        sorted.push_back(m_stops[size_t(index)]);
    const int selected = int(std::find(order.begin(), order.end(), *m_selected) - order.begin());
    const bool reselected = selected != *m_selected;
    m_stops = std::move(sorted);
    m_selected = selected;
    Q_EMIT displayChanged();
    if (reselected)
        Q_EMIT stopSelected(m_selected);
    Q_EMIT stopsChanged(m_stops);
    Q_EMIT stopsCommitted(m_stops);
}

} // namespace vorn::inspector
