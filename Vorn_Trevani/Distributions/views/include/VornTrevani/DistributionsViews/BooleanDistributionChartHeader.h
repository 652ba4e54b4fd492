#pragma once
// The read-out above a true/false chart: while the pointer rests on a bar,
// its name ("True", "False", "Null Values") over its count and share
// ("3 (75.00%)"), both centred on the bar and kept inside the header; empty
// otherwise. Follows the model's hover, data and bar-position changes
// (only this model's), so every boolean chart — a frame's card, a profile
// card — shows the same read-out.
//
// Main thread only. The model must outlive the header.

#include <QWidget>

#include <optional>

class QLabel;

namespace vorn {

class BooleanDistributionChartModel;

class BooleanDistributionChartHeader : public QWidget {
    Q_OBJECT

public:
    BooleanDistributionChartHeader(const BooleanDistributionChartModel& model, QWidget* parent = nullptr);

    // Reads both lines from the model again.
    virtual void refresh();

    [[nodiscard]] QLabel* primaryLabel() const noexcept { return m_primary; }
    [[nodiscard]] QLabel* secondaryLabel() const noexcept { return m_secondary; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    const BooleanDistributionChartModel& m_model;
    QLabel* m_primary = nullptr;
    QLabel* m_secondary = nullptr;
    // Where the lines centre; without a position they stay where they were.
    std::optional<double> m_centerX;
};

} // namespace vorn
