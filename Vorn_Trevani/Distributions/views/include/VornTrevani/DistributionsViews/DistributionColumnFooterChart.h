#pragma once
// The thin bar under an expanded distribution chart: the chart's options
// (a popover, torn off into a window titled "<column> chart options"), for
// text columns the warning "Showing only first 30 values." while the chart
// holds that many values, the column's own window, and at the right edge
// the button that collapses the chart again.
//
// The chart (DistributionColumnChart) owns the bar and says when its
// buttons act (setButtonsEnabled: expanded, with data, not computing).
//
// Main thread only. The chart must outlive the bar (it owns it).

#include <VornCore/Types/CastableType.h>

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace vorn {

class AccessoryBarIconButton;
class DistributionColumnChart;
class Popover;

class DistributionColumnFooterChart final : public QWidget {
    Q_OBJECT

public:
    // The bar's height while the chart is expanded.
    static constexpr int expandedHeight = 28;
    // A text chart draws at most this many values.
    static constexpr int warningThreshold = 30;

    DistributionColumnFooterChart(DistributionColumnChart& chart, std::function<void()> onClose, QWidget* parent = nullptr);

    // The options button and the window button act only while the chart is
    // expanded with data; the close button always.
    void setButtonsEnabled(bool enabled);
    // Shows the warning when a text chart's data holds at least 30 values.
    void updateWarning();

    [[nodiscard]] Popover* optionsPopover() const noexcept { return m_options; }
    [[nodiscard]] QToolButton* closeButton() const noexcept;
    [[nodiscard]] QToolButton* openInWindowButton() const noexcept;
    // None for columns of another type than text.
    [[nodiscard]] QLabel* warningText() const noexcept { return m_warningText; }
    [[nodiscard]] QLabel* warningImage() const noexcept { return m_warningImage; }

signals:
    void openInWindowRequested();

private:
    DistributionColumnChart& m_chart;
    Popover* m_options = nullptr;
    AccessoryBarIconButton* m_close = nullptr;
    AccessoryBarIconButton* m_openIn = nullptr;
    QLabel* m_warningImage = nullptr;
    QLabel* m_warningText = nullptr;
};

} // namespace vorn
