#pragma once
// The options of one column's chart, the content of the card's options
// popover and of its torn-off window: the title "Chart options" (not in the
// window, which has a title of its own), then Info — the Show nulls switch
// and the statistics (a histogram's Std Dev, IQR and Nulls; a time
// histogram's Min Value, Max Value and Nulls; the Nulls of true/false and
// value-count charts) — a histogram's Guidelines (the eight lines, ticked
// when drawn, and the user's percentile lines with Add Percentile…) and a
// time histogram's Time Unit.
//
// Every choice goes straight into the chart's model; the view follows the
// model (any change posted, from here, the other view or the chart), so the
// popover and its window always agree. A hovered row previews its line or
// date on the chart; its copy button puts the unformatted value on the
// clipboard and shows a check for a second.
//
// Main thread only. The chart outlives the view (the view is inside the
// chart's card or its popover).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace vorn {

class DistributionColumnChart;
class PercentileDialog;

class DistributionChartOptionsView final : public QWidget {
    Q_OBJECT

public:
    DistributionChartOptionsView(DistributionColumnChart& chart, bool detached, QWidget* parent = nullptr);

    [[nodiscard]] bool isDetached() const noexcept { return m_detached; }
    // Opens the dialog that adds a percentile line (a histogram's only).
    PercentileDialog* openPercentileDialog();

signals:
    void percentileDialogShown(PercentileDialog* dialog);

private:
    void rebuildIfNeeded();
    void rebuild();
    void update();
    [[nodiscard]] QString structureKey() const;

    DistributionColumnChart& m_chart;
    bool m_detached;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_body;
    QString m_structure;
    // Each refreshes one control from the model, signals blocked.
    std::vector<std::function<void()>> m_updaters;
};

} // namespace vorn
