/*
 * Holds the state of a corner radius editor with two modes, one radius for all corners or one for
 * each. Both sets of values are kept, and the mode decides which of them is committed.
 */
#include "VornTrevani/ChartInspector/CornerRadiusEditing.h"

namespace vorn::inspector {

CornerRadiusEditing::CornerRadiusEditing(const chart::CornerRadii& radii) { setRadii(radii); }

void CornerRadiusEditing::setRadii(const chart::CornerRadii& radii)
{
    // Exact comparison: the smallest difference between corners selects the mode with separate
    // values.
    m_perCorner = !(radii.topLeft == radii.topRight && radii.topLeft == radii.bottomRight && radii.topLeft == radii.bottomLeft);
    m_uniform = radii.topLeft;
    m_corners = chart::CornerRadii::unclamped(radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft);
}

chart::CornerRadii CornerRadiusEditing::uniformChanged(double value)
{
    // The separate corners are left as they were; toggleMode overwrites them when it switches to
    // that mode.
    m_uniform = value;
    return chart::CornerRadii::uniform(value);
}

chart::CornerRadii CornerRadiusEditing::cornerChanged(int corner, double value)
{
    switch (corner) {
    case 0: m_corners.topLeft = value; break;
    case 1: m_corners.topRight = value; break;
    case 2: m_corners.bottomRight = value; break;
    // Any number other than 0, 1 or 2 sets the bottom left corner.
    default: m_corners.bottomLeft = value; break;
    }
    return committedRadii();
}

chart::CornerRadii CornerRadiusEditing::committedRadii() const
{
    if (!m_perCorner)
        return chart::CornerRadii::uniform(m_uniform);
    return chart::CornerRadii(m_corners.topLeft, m_corners.topRight, m_corners.bottomRight, m_corners.bottomLeft);
}

chart::CornerRadii CornerRadiusEditing::toggleMode()
{
    m_perCorner = !m_perCorner;
    if (m_perCorner)
        m_corners = chart::CornerRadii::unclamped(m_uniform, m_uniform, m_uniform, m_uniform);
    else
        m_uniform = m_corners.topLeft;
    return committedRadii();
}

} // namespace vorn::inspector
