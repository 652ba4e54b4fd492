/*
 * Turns the pointer positions of a tab drag into a drawing offset for the dragged tab and into
 * swaps in m_openedTabs. dragChanged makes at most one swap with a neighbour per call and returns
 * true just when it did. Widths and frames are looked up by tab id, and a missing one means no
 * swap.
 */
#include "VornTrevani/Tabs/TabDragReorder.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double TabDragReorder::offset(const Uuid& id) const
{
    const auto it = m_offsets.find(id);
    return it == m_offsets.end() ? 0 : it->second;
}

bool TabDragReorder::dragChanged(const Uuid& id, double startX, double x)
{
    if (closeButtonGestureActive)
        return false;
    if (m_draggingTabId != id) {
        m_draggingTabId = id;
        m_startLocation = startX;
        m_lastLocation = x;
    }
    const qsizetype index = m_openedTabs.indexOf(id);
    const auto width = m_widths.find(id);
    if (!m_startLocation || index < 0 || width == m_widths.end() || !m_lastLocation)
        return false;
    const double start = *m_startLocation;
    const double last = *m_lastLocation;
    const double w = width->second;
    m_offsets[id] = x - start;

    if (index > 0 && x - last < 0) {
        const Uuid previous = m_openedTabs.at(index - 1);
        const auto frame = m_frames.find(previous);
        const auto previousWidth = m_widths.find(previous);
        if (frame == m_frames.end() || previousWidth == m_widths.end())
            return false;
        const double p = previousWidth->second;
        // With a previous tab from 0 to 100 and a dragged tab 100 wide, both terms give 90, so the
        // swap comes once x is below 90.
        const double threshold = std::max(frame->second.right() - 0.1 * p, frame->second.left() + 0.9 * w);
        if (x < threshold) {
            // Start and offset shift by the same amount, so the offset stays x minus start. With
            // start 150, x 89 and p 100, start becomes 51 and the offset goes from -61 to 38.
            m_startLocation = start - (p - 1);
            m_offsets[id] += p - 1;
            m_openedTabs.move(index - 1, index);
            return true;
        }
    } else if (index < m_openedTabs.size() - 1 && x - last > 0) {
        const Uuid next = m_openedTabs.at(index + 1);
        const auto frame = m_frames.find(next);
        const auto nextWidth = m_widths.find(next);
        if (frame == m_frames.end() || nextWidth == m_widths.end())
            return false;
        const double n = nextWidth->second;
        const double threshold = std::min(frame->second.left() + 0.1 * n, frame->second.right() - 0.9 * w);
        if (x > threshold) {
            m_startLocation = start + (n - 1);
            m_offsets[id] -= n - 1;
            m_openedTabs.move(index + 1, index);
            return true;
        }
    }
    // The sample moves on only after sampleDistance, so the direction of the drag is judged over a
    // stretch and not between two neighbouring events.
    if (!(m_lastLocation && std::abs(x - *m_lastLocation) < sampleDistance))
        m_lastLocation = x;
    return false;
}

void TabDragReorder::dragEnded()
{
    m_startLocation.reset();
    m_lastLocation.reset();
    m_offsets.clear();
}

} // namespace vorn
