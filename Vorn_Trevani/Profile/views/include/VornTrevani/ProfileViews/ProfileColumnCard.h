#pragma once
// One column's card in a profile tab: its name and type, a badge per alert
// of the column, its chart (the frame's distribution chart of the column:
// a histogram, a time histogram, true/false bars or the most frequent
// values, drawn as the distribution view draws it, with its hover readout
// and menus), its four figures, and for text columns the most frequent
// values with their counts. Configured again whenever the column's record
// changes; unchanged records are skipped. The chart holds a chart page only
// while attached (the card is in view or near it).
//
// Main thread.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <VornTrevani/Document/DataFrame.h>

#include <VornCore/Analyses/DistributionChartData.h>

#include <QFrame>

#include <optional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QToolButton;

namespace vorn {

class DistributionColumnChart;
class QQChartView;
class ScopeSegmentedControl;

class ProfileColumnCard final : public QFrame {
    Q_OBJECT

public:
    ProfileColumnCard(DataFramePtr frame, QWidget* parent = nullptr);

    void configure(const ProfileColumnData& column);
    // The frame's chart data of the column (none: no chart yet).
    void setChartData(const DistributionChartDataPtr& data, bool isLoading);
    void setAttached(bool attached);
    [[nodiscard]] DistributionColumnChart* chart() const noexcept { return m_chart; }
    [[nodiscard]] const std::optional<ProfileColumnData>& column() const noexcept { return m_column; }
    // The figures as shown, "title: value" per row (for tests and copying).
    [[nodiscard]] QStringList figureTexts() const;
    [[nodiscard]] QStringList badgeTexts() const;
    // A numeric column's chart choices: histogram or Q-Q, the fitted curves
    // over the histogram, the Q-Q view's reference distribution.
    [[nodiscard]] ScopeSegmentedControl* modeControl() const noexcept { return m_mode; }
    [[nodiscard]] QQChartView* qqChart() const noexcept { return m_qq; }
    void setDisplayMode(ProfileChartDisplayMode mode);
    void setOverlay(ProfileDistributionOverlay overlay, bool shown);
    void setQQComparison(ProfileDistributionOverlay overlay);

signals:
    // The user changed a chart choice; the record carries all of them.
    void chartChoicesChanged(const vorn::ProfileColumnData& column);

private:
    void applyChartChoices();
    void chooseChartChoices(ProfileColumnData column);

    DataFramePtr m_frame;
    std::optional<ProfileColumnData> m_column;
    DistributionColumnChart* m_chart = nullptr;
    DistributionChartDataPtr m_chartData;
    bool m_attached = false;
    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QHBoxLayout* m_badges = nullptr;
    QGridLayout* m_figures = nullptr;
    QLabel* m_values = nullptr;
    QVBoxLayout* m_chartSlot = nullptr;
    QWidget* m_choices = nullptr;
    ScopeSegmentedControl* m_mode = nullptr;
    QToolButton* m_curves = nullptr;
    QToolButton* m_comparison = nullptr;
    QQChartView* m_qq = nullptr;
    std::vector<QLabel*> m_badgeLabels;
    std::vector<std::pair<QLabel*, QLabel*>> m_rows;
};

} // namespace vorn
