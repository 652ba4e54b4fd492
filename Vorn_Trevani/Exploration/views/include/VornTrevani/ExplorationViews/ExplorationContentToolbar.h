#pragma once
// The bar above an exploration's chart: the chart type menu, "Swap Axes"
// and the BI mode switch. It only asks (intent signals); the page sets what
// it shows.
//
// Main thread only.

#include "VornTrevani/Exploration/ExplorationChartType.h"

#include <QToolBar>

class QActionGroup;
class QToolButton;

namespace vorn {

class ExplorationContentToolbar final : public QToolBar {
    Q_OBJECT

public:
    explicit ExplorationContentToolbar(QWidget* parent = nullptr);

    void setChartType(ExplorationChartType type);
    void setBIModeEnabled(bool enabled);
    // Swap needs a chart it can turn.
    void setSwapEnabled(bool enabled);

    [[nodiscard]] QToolButton* chartTypeButton() const noexcept { return m_typeButton; }
    [[nodiscard]] QAction* swapAxesAction() const noexcept { return m_swap; }
    [[nodiscard]] QAction* biModeAction() const noexcept { return m_biMode; }
    [[nodiscard]] QAction* chartTypeAction(ExplorationChartType type) const;

signals:
    void chartTypeChosen(vorn::ExplorationChartType type);
    void swapAxesRequested();
    void biModeToggled(bool enabled);

private:
    QToolButton* m_typeButton = nullptr;
    QActionGroup* m_types = nullptr;
    QAction* m_swap = nullptr;
    QAction* m_biMode = nullptr;
};

} // namespace vorn
