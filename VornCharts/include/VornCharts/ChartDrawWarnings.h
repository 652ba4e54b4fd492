#pragma once
// The warnings of the page's last completed draw. The page reports a draw's
// warnings just before that draw completes and says nothing at all for a
// draw without any, so whoever shows them must let each completed draw
// replace the last one's: otherwise a chart that was mended keeps warning.
//
// Main thread only.

#include "VornCharts/ChartViewCore.h"

#include <QObject>

#include <vector>

namespace vorn::charts {

class ChartDrawWarnings final : public QObject {
    Q_OBJECT

public:
    explicit ChartDrawWarnings(ChartViewCore& core, QObject* parent = nullptr);

    // Those of the last completed draw; none before the first.
    [[nodiscard]] const std::vector<ChartValidationWarning>& warnings() const noexcept { return m_drawn; }

signals:
    // After every completed draw, with that draw's warnings (maybe none).
    void drawCompleted(const std::vector<ChartValidationWarning>& warnings);

private:
    std::vector<ChartValidationWarning> m_reported;
    std::vector<ChartValidationWarning> m_drawn;
};

} // namespace vorn::charts
