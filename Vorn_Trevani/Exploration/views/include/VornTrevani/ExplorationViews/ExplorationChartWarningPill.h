#pragma once
// The pill over the chart that counts the chart page's warnings about the
// drawn chart (an item it could not draw, a formula it refused) and opens a
// popover listing them. Hidden while there are none or while suppressed.
//
// Main thread only.

#include "VornCharts/ChartViewCore.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vorn {

class Popover;

class ExplorationChartWarningPill final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationChartWarningPill(QWidget* parent = nullptr);

    // A list equal to the shown one changes nothing; any other closes the
    // popover.
    void setWarnings(std::vector<charts::ChartValidationWarning> warnings);
    void setSuppressed(bool suppressed);
    [[nodiscard]] const std::vector<charts::ChartValidationWarning>& warnings() const noexcept { return m_warnings; }
    [[nodiscard]] Popover* popover() const noexcept { return m_popover; }
    // The messages the popover lists (after its title).
    [[nodiscard]] QStringList listedMessages() const;

private:
    void updateVisibility();
    void fillList();
    void closePopover();

    std::vector<charts::ChartValidationWarning> m_warnings;
    bool m_isSuppressed = false;
    Popover* m_popover = nullptr;
    QPointer<QWidget> m_list;
};

} // namespace vorn
