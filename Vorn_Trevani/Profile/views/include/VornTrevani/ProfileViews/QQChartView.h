#pragma once
// A numeric column's Q-Q chart: its sample quantiles (bin midpoints)
// against the quantiles of a fitted reference distribution, over the
// pointwise 95 % envelope and the dashed identity line, both axes over the
// data's padded domain. Painted with QPainter, following the palette.
//
// Main thread.

#include "VornTrevani/Profile/ProfileOverlayFits.h"

#include <QWidget>

#include <optional>

namespace vorn {

class QQChartView final : public QWidget {
    Q_OBJECT

public:
    explicit QQChartView(QWidget* parent = nullptr);

    // None: a clear view.
    void setData(std::optional<QQChartData> data);
    [[nodiscard]] const std::optional<QQChartData>& data() const noexcept { return m_data; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QQChartData> m_data;
};

} // namespace vorn
