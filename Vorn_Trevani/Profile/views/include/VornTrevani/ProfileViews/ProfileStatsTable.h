#pragma once
// The frame-wide statistics of a profile summary: one row per statistic,
// its title on the left and its value on the right ("1,234  (12.5%)", an
// em dash until it is known), rows striped. New numbers for the same
// statistics change the labels in place, each changed label cross-fading
// from its old text to the new over 0.25 s; other statistics, or another
// order, build the rows again.
//
// Main thread.

#include "VornTrevani/Profile/ProfileStatistic.h"

#include <QFrame>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vorn {

class ProfileStatsTable final : public QFrame {
    Q_OBJECT

public:
    static constexpr int rowHeight = 36;
    static constexpr int fadeMilliseconds = 250;

    explicit ProfileStatsTable(QWidget* parent = nullptr);

    void update(const std::vector<ProfileStatisticValue>& values);

    [[nodiscard]] const std::vector<ProfileStatisticValue>& values() const noexcept { return m_values; }
    // The value label of each row, in order (tests read them).
    [[nodiscard]] const std::vector<QLabel*>& valueLabels() const noexcept { return m_valueLabels; }
    // Cross-fades under way (one per changed label).
    [[nodiscard]] int runningFades() const noexcept { return m_runningFades; }
    // How many times the rows were built.
    [[nodiscard]] int rebuildCount() const noexcept { return m_rebuilds; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void crossFade(QLabel* label, const QString& text);

    class RoundedBorder;
    RoundedBorder* m_border = nullptr;

    std::vector<ProfileStatisticValue> m_values;
    QVBoxLayout* m_rows = nullptr;
    std::vector<QWidget*> m_rowWidgets;
    std::vector<QLabel*> m_valueLabels;
    int m_runningFades = 0;
    int m_rebuilds = 0;
};

} // namespace vorn
