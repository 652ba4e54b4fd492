#pragma once
// The bar above an exploration's chart: the chart type menu, "Swap Axes",
// the sort menu, "Zoom to Fit" and the BI mode switch. It only asks (intent signals); the page sets what
// it shows.
//
// Main thread only.

#include "VornTrevani/Exploration/AxisSortMenu.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"

#include <QPointer>

#include <QToolBar>

class QActionGroup;
class QMenu;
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
    // Sort and Zoom to Fit need a chart.
    void setChartCommandsEnabled(bool enabled);
    // Pops the sort menu up under the sort button: the descriptor's entries
    // (its current sort checked), or "Nothing to Sort" without one.
    void popUpSortMenu(const std::optional<SortMenuDescriptor>& descriptor);

    [[nodiscard]] QToolButton* chartTypeButton() const noexcept { return m_typeButton; }
    [[nodiscard]] QAction* swapAxesAction() const noexcept { return m_swap; }
    [[nodiscard]] QAction* biModeAction() const noexcept { return m_biMode; }
    [[nodiscard]] QToolButton* sortButton() const noexcept { return m_sortButton; }
    [[nodiscard]] QAction* zoomToFitAction() const noexcept { return m_zoom; }
    // The sort menu last popped up, while it exists.
    [[nodiscard]] QMenu* sortMenu() const;
    [[nodiscard]] QAction* chartTypeAction(ExplorationChartType type) const;

signals:
    void chartTypeChosen(vorn::ExplorationChartType type);
    void swapAxesRequested();
    void zoomToFitRequested();
    // The sort button was pressed: the owner answers with popUpSortMenu.
    void sortMenuRequested();
    void sortChosen(const std::string& axisId, const std::optional<vorn::chart::AxisSort>& sort);
    void biModeToggled(bool enabled);

private:
    QToolButton* m_typeButton = nullptr;
    QActionGroup* m_types = nullptr;
    QAction* m_swap = nullptr;
    QAction* m_biMode = nullptr;
    QToolButton* m_sortButton = nullptr;
    QAction* m_zoom = nullptr;
    QPointer<QMenu> m_sortMenu;
};

} // namespace vorn
