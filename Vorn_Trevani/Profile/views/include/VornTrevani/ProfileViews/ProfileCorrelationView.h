#pragma once
// The correlation tile of a profile tab: a Heatmap / Table switch over the
// correlation case's result, drawn as a heatmap by the chart view (−1 red,
// 0 white, +1 blue, with its legend) or listed as a matrix of coefficients
// with three fraction digits. While a run has not brought its correlations
// yet it says "Computing correlations…"; a result without any pair says the
// correlations could not be generated. Each view keeps its last content
// until the next result replaces it.
//
// Main thread.

#include "VornTrevani/Profile/ProfileCorrelationMatrix.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QTableView;

namespace vorn {

class ScopeSegmentedControl;

namespace charts {
class ChartView;
}

class ProfileCorrelationView final : public QWidget {
    Q_OBJECT

public:
    enum class State { idle, running, result, empty };

    explicit ProfileCorrelationView(QWidget* parent = nullptr);

    // A new job started (clears the result flags) or ended.
    void setJobActive(bool active);
    // The correlation case's table of the latest run (none: not yet).
    void setResult(const std::shared_ptr<const AnyMaterializedFrame>& table);

    [[nodiscard]] State state() const noexcept;
    [[nodiscard]] ScopeSegmentedControl* modeControl() const noexcept { return m_mode; }
    [[nodiscard]] QTableView* table() const noexcept { return m_table; }
    [[nodiscard]] ProfileCorrelationTableModel& tableModel() const noexcept { return *m_model; }
    // The heatmap last installed (none before the first result with pairs).
    [[nodiscard]] const std::optional<chart::Chart>& heatmapSpec() const noexcept { return m_spec; }
    [[nodiscard]] QWidget* heatmap() const noexcept { return m_heatmap; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateVisibility();
    void installSpec();

    ScopeSegmentedControl* m_mode = nullptr;
    QWidget* m_heatmap = nullptr;
    charts::ChartView* m_chartView = nullptr;
    QTableView* m_table = nullptr;
    ProfileCorrelationTableModel* m_model = nullptr;
    QWidget* m_loading = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_empty = nullptr;
    std::shared_ptr<const AnyMaterializedFrame> m_lastTable;
    std::optional<chart::Chart> m_spec;
    bool m_specInstalled = false;
    bool m_jobActive = false;
    bool m_hasResult = false;
    bool m_hasValidCorrelations = false;
};

} // namespace vorn
