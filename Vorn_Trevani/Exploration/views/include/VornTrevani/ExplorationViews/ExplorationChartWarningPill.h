#pragma once
// The pill over the chart that counts the chart page's warnings about the
// drawn chart (an item it could not draw, a formula it refused) and opens a
// popover listing them. Hidden while there are none or while suppressed
// (the chart's elements are being edited).
//
// The pill paints itself: a capsule 22 points high in the window's light or
// dark tone with a hairline border, an orange warning triangle and the count
// beside it; it is as wide as those need plus 16. A click, Space or Return
// opens the popover under the "Chart Warnings" title (each message wraps at
// 260 points, the list at most 288 wide); a second click, Escape or a click
// elsewhere closes it.
//
// Main thread only.

#include "VornCharts/ChartViewCore.h"

#include <QAbstractButton>
#include <QPointer>

#include <vector>

namespace vorn {

namespace inspector {
class AnchoredPopup;
}

class ExplorationChartWarningPill final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ExplorationChartWarningPill(QWidget* parent = nullptr);
    ~ExplorationChartWarningPill() override;

    // A list equal to the shown one changes nothing; any other closes the
    // popover and shows its count.
    void setWarnings(std::vector<charts::ChartValidationWarning> warnings);
    void setSuppressed(bool suppressed);
    [[nodiscard]] const std::vector<charts::ChartValidationWarning>& warnings() const noexcept { return m_warnings; }

    // Opens the popover listing the warnings, or closes the open one; with
    // no warnings nothing happens.
    void toggleWarningsPopover();
    [[nodiscard]] bool isPopoverShown() const;
    // The open popover (none while closed).
    [[nodiscard]] QWidget* popover() const;
    // The messages the open popover lists (after its title).
    [[nodiscard]] QStringList listedMessages() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The count's width as drawn, rounded up: it never clips under any font.
    [[nodiscard]] int textAdvance() const;
    void updateVisibility();
    void closePopover();
    [[nodiscard]] QWidget* makeWarningsList() const;

    std::vector<charts::ChartValidationWarning> m_warnings;
    bool m_isSuppressed = false;
    QPointer<inspector::AnchoredPopup> m_popover;
};

} // namespace vorn
