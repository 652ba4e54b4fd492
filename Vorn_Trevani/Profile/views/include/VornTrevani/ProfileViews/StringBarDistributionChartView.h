#pragma once
// A text column's card chart (StringBarChartRows): its ten most frequent
// values as horizontal bars, labels on the left, drawn by a chart view for
// which this view answers the data table and the items. It has no hover
// readout, range or menu. The chart view (a chart page from the pool) is
// held only while attached — the card is in view or near it — and is given
// the current rows when it comes; without a chart page maker (widget tests)
// the rows are kept and nothing is drawn.
//
// Main thread.

#include "VornTrevani/Profile/ProfileStringBarChart.h"

#include <VornCharts/ChartViewCore.h>

#include <VornCore/Preview/ValueCountsColumn.h>

#include <QWidget>

namespace vorn {

namespace charts {
class ChartView;
}

class StringBarDistributionChartView final : public QWidget, public charts::ChartViewDataSource {
    Q_OBJECT

public:
    explicit StringBarDistributionChartView(QWidget* parent = nullptr);
    using QWidget::update;
    ~StringBarDistributionChartView() override;

    void update(const std::string& columnName, const ValueCountsColumn& valueCounts);
    void update(const std::string& columnName, const std::vector<FrequencyEntry>& frequencies);
    void setAttached(bool attached);
    [[nodiscard]] bool isAttached() const noexcept { return m_attached; }

    [[nodiscard]] const std::vector<StringDistributionChartDataPoint>& chartRows() const noexcept { return m_rows.rows(); }
    [[nodiscard]] charts::ChartView* chartView() const noexcept { return m_chartView; }
    // How often the chart was drawn again with new rows.
    [[nodiscard]] int reloadCount() const noexcept { return m_reloads; }

    // ChartViewDataSource
    chart::DataTable chartViewData() override;
    std::vector<chart::ChartItem> chartViewItems(const chart::DataTable& data) override;

private:
    void reload();

    StringBarChartRows m_rows;
    charts::ChartView* m_chartView = nullptr;
    bool m_attached = false;
    int m_reloads = 0;
};

} // namespace vorn
