#pragma once
// The "Curve" section's content of the line and area panels: one pop-up,
// "Interpolation", of the six curves. `showCurve` selects a curve from code and
// reports nothing; a user's pick reports curveChosen, also for the curve
// already shown (the panel records nothing then, the mark being unchanged).
//
// Main thread only.

#include "ChartSpec/Values/CurveType.h"

#include <QWidget>

class QComboBox;

namespace vorn::panels {

class CurveSectionView : public QWidget {
    Q_OBJECT

public:
    explicit CurveSectionView(QWidget* parent = nullptr);

    void showCurve(chart::CurveType curve);
    [[nodiscard]] chart::CurveType shown() const noexcept { return m_shown; }
    [[nodiscard]] QComboBox* popUp() const { return m_popUp; }

Q_SIGNALS:
    void curveChosen(vorn::chart::CurveType curve);

private:
    chart::CurveType m_shown = chart::CurveType::linear;
    QComboBox* m_popUp = nullptr;
};

} // namespace vorn::panels
