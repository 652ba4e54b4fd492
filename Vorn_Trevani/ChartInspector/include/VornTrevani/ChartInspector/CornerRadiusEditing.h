#pragma once
// The corner-radius control's two modes and the four radii it reports:
// uniform (one slider and one field set all four corners) or per corner
// (four fields). Values travel in the chart's order: top left, top right,
// bottom right, bottom left; every reported radius is at least 0 (a value
// that is no number is 0).
//
// Main thread (owned by its view).

#include "ChartSpec/Values/Geometry.h"

namespace vorn::inspector {

class CornerRadiusEditing {
public:
    explicit CornerRadiusEditing(const chart::CornerRadii& radii = {});

    // Shows radii from outside: per corner exactly when they differ.
    void setRadii(const chart::CornerRadii& radii);

    [[nodiscard]] bool isPerCornerMode() const { return m_perCorner; }
    // What the uniform slider and field show.
    [[nodiscard]] double uniformValue() const { return m_uniform; }
    // What the four corner fields show.
    [[nodiscard]] const chart::CornerRadii& cornerValues() const { return m_corners; }

    // The slider or the uniform field changed: the uniform value, four times.
    [[nodiscard]] chart::CornerRadii uniformChanged(double value);
    // A corner field changed (index in the chart's order): the four corners.
    [[nodiscard]] chart::CornerRadii cornerChanged(int corner, double value);
    // What a commit in the current mode reports.
    [[nodiscard]] chart::CornerRadii committedRadii() const;
    // Flips the mode (leaving per corner keeps the top-left value; leaving
    // uniform gives every corner the uniform value) and returns the commit.
    [[nodiscard]] chart::CornerRadii toggleMode();

private:
    bool m_perCorner = false;
    double m_uniform = 0;
    chart::CornerRadii m_corners;
};

} // namespace vorn::inspector
