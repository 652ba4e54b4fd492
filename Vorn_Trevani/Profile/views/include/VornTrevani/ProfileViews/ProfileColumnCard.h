#pragma once
// One column's card in a profile tab: its name and type, a badge per alert
// of the column, its chart (from the column's record: a histogram, a time
// histogram or true/false bars drawn as the distribution view draws them,
// with their hover readout and menus; a text column's ten most frequent
// values as horizontal bars, StringBarDistributionChartView) and its four
// figures. Configured again whenever the column's record changes;
// unchanged records are skipped, and the chart's data are rebuilt only when
// the record's engine objects changed. The chart holds a chart page only
// while attached (the card is in view or near it).
//
// The card grid reuses cards as they scroll: a card given back the column
// it showed last keeps its chart and the chart's state.
//
// Main thread.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <VornTrevani/Document/DocumentFwd.h>

#include <VornCore/Analyses/DistributionChartData.h>

#include <QFrame>

#include <optional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;
class QToolButton;

namespace vorn {

class DistributionColumnChart;
class QQChartView;
class StringBarDistributionChartView;

class ProfileColumnCard final : public QFrame {
    Q_OBJECT

public:
    ProfileColumnCard(DataFramePtr frame, QWidget* parent = nullptr);

    // `isFetching`: the chart's data are on their way (the chart says so).
    void configure(const ProfileColumnData& column, bool isFetching = false);
    void setAttached(bool attached);
    // The chart of a column of any kind but text (none for text).
    [[nodiscard]] DistributionColumnChart* chart() const noexcept { return m_chart; }
    // A text column's chart (none for the other kinds).
    [[nodiscard]] StringBarDistributionChartView* stringBarChart() const noexcept { return m_stringBars; }
    [[nodiscard]] const std::optional<ProfileColumnData>& column() const noexcept { return m_column; }
    // The figures as shown, "title: value" per row (for tests and copying).
    [[nodiscard]] QStringList figureTexts() const;
    [[nodiscard]] QStringList badgeTexts() const;
    // A numeric column's chart choices: histogram or Q-Q, the fitted curves
    // over the histogram, the Q-Q view's reference distribution, all in the
    // menu of the options button.
    [[nodiscard]] QToolButton* optionsButton() const noexcept { return m_options; }
    // The options menu as it opens now (the caller owns it).
    [[nodiscard]] QMenu* buildOptionsMenu();
    [[nodiscard]] QQChartView* qqChart() const noexcept { return m_qq; }
    void setDisplayMode(ProfileChartDisplayMode mode);
    void setOverlay(ProfileDistributionOverlay overlay, bool shown);
    void setQQComparison(ProfileDistributionOverlay overlay);

signals:
    // The user changed a chart choice; the record carries all of them.
    void chartChoicesChanged(const vorn::ProfileColumnData& column);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyChartChoices();
    // A text column's bars: made for it, fed its record's rows.
    void configureStringBars(const ProfileColumnData& column, bool newColumn);
    void chooseChartChoices(ProfileColumnData column);
    [[nodiscard]] std::shared_ptr<const BinnedDistributionColumn> histogram() const;
    // The histogram is there and the overlay can be fitted to it.
    [[nodiscard]] bool overlayApplies(ProfileDistributionOverlay overlay) const;

    DataFramePtr m_frame;
    std::optional<ProfileColumnData> m_column;
    DistributionColumnChart* m_chart = nullptr;
    StringBarDistributionChartView* m_stringBars = nullptr;
    DistributionChartDataPtr m_chartData;
    bool m_isFetching = false;
    bool m_attached = false;
    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QHBoxLayout* m_badges = nullptr;
    QGridLayout* m_figures = nullptr;
    QVBoxLayout* m_chartSlot = nullptr;
    QWidget* m_choices = nullptr;
    QToolButton* m_options = nullptr;
    QQChartView* m_qq = nullptr;
    std::vector<QLabel*> m_badgeLabels;
    std::vector<std::pair<QLabel*, QLabel*>> m_rows;
};

} // namespace vorn
