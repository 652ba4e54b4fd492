#pragma once
// The first side of a chart's tab: one of two panes of the same chart
// under a two-button scope bar, the chart's source columns ("Columns") and
// its structure outline ("Structure"). The scope also decides the mode of
// the whole tab: element editing in Structure, the shelves in Columns (the
// page listens to scopeSelected).
//
// Main thread only.

#include <QWidget>

class QStackedWidget;

namespace vorn {

class ExplorationColumnsView;
class ExplorationStructureView;
class ScopeSegmentedControl;

enum class ExplorationSidebarScope { columns = 0, chartStructure = 1 };

class ExplorationSidebar final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationSidebar(QWidget* parent = nullptr);

    [[nodiscard]] ExplorationColumnsView* columnsView() const noexcept { return m_columns; }
    [[nodiscard]] ExplorationStructureView* structureView() const noexcept { return m_structure; }
    [[nodiscard]] ScopeSegmentedControl* scopeControl() const noexcept { return m_scope; }
    [[nodiscard]] ExplorationSidebarScope selectedScope() const noexcept { return m_selectedScope; }

    // From code (a rename asked for elsewhere): shows the pane and tells
    // scopeSelected, unless the scope is already the selected one.
    void setSelectedScope(ExplorationSidebarScope scope);

signals:
    // The user chose a scope (also the current one again), or code changed it.
    void scopeSelected(vorn::ExplorationSidebarScope scope);

private:
    void showSelectedScope();

    ScopeSegmentedControl* m_scope = nullptr;
    QStackedWidget* m_panes = nullptr;
    ExplorationColumnsView* m_columns = nullptr;
    ExplorationStructureView* m_structure = nullptr;
    ExplorationSidebarScope m_selectedScope = ExplorationSidebarScope::columns;
};

} // namespace vorn
