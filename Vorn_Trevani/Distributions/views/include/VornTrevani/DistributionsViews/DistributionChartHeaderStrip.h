#pragma once
// The two lines over an expanded distribution chart — what the pointer is
// over, and how many rows with their share — in the charts' header fonts
// (monospaced, 12 pt semibold over 10 pt medium), each line centred on the
// chart position it speaks of and kept inside the strip by the chart kind's
// rule. Without a position the lines stay where they were.
//
// Main thread only.

#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace vorn {

// How a line is kept inside the strip: the histogram and time headers pull
// it back from `limit` only when it does not already start left of 0; the
// value-count and true/false headers keep it inside the strip's width, the
// left edge winning.
struct DistributionChartHeaderPlacement {
    enum class Rule { centred, clamped };
    Rule rule = Rule::clamped;
    // The right bound of a centred line (the plot's width); the strip's
    // width when none.
    std::optional<double> limit;
};

class DistributionChartHeaderStrip : public QWidget {
    Q_OBJECT

public:
    explicit DistributionChartHeaderStrip(QWidget* parent = nullptr);

    static constexpr int stripHeight = 28;

    void showText(const DistributionChartHeaderText& text, DistributionChartHeaderPlacement placement = {});

    [[nodiscard]] QLabel* primaryLabel() const noexcept { return m_primary; }
    [[nodiscard]] QLabel* secondaryLabel() const noexcept { return m_secondary; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QLabel* m_primary = nullptr;
    QLabel* m_secondary = nullptr;
    std::optional<double> m_centerX;
    DistributionChartHeaderPlacement m_placement;
};

} // namespace vorn
