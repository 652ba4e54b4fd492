#pragma once
// The first side of a chart's tab: one of two panes of the same chart
// under a two-button scope bar, the chart's source columns ("Columns") and
// its structure outline ("Structure"). The scope also decides the mode of
// the whole tab: element editing in Structure, the shelves in Columns (the
// page listens to scopeSelected).
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace vorn {

class ExplorationColumnsView;
class ExplorationStructureView;
class ScopeSegmentedControl;

enum class ExplorationSidebarScope { columns = 0, chartStructure = 1 };

// The settings key under which a chart's tab keeps its sidebar's width, one
// per chart ("ExplorationViewController" and the chart's id in upper case);
// none when the process was started with "-ApplePersistenceIgnoreState",
// which keeps no window state.
[[nodiscard]] std::optional<QString> explorationSplitterSettingsKey(const Uuid& chartId, const QStringList& arguments);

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
