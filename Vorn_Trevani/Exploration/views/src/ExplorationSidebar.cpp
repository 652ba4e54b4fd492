/*
 * Switches a sidebar between a list of columns and the chart's structure, and builds the settings
 * key for a chart's splitter. A choice in the segmented control and a call to setSelectedScope
 * both store the scope, switch the pane and emit scopeSelected.
 */
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"

#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorn {

// The key is a fixed prefix plus the chart's id; toUpper applies to the id alone. With the
// ignore-state argument there is no key, so callers must handle nullopt.
std::optional<QString> explorationSplitterSettingsKey(const Uuid& chartId, const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("-ApplePersistenceIgnoreState")))
        return std::nullopt;
    return QStringLiteral("ExplorationViewController") + QString::fromStdString(chartId.toString()).toUpper();
}

ExplorationSidebar::ExplorationSidebar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationSidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    m_scope = new ScopeSegmentedControl({tr("Columns"), tr("Structure")}, this);
    m_scope->setAccessibleName(tr("Sidebar scope"));
    layout->addWidget(m_scope, 0, Qt::AlignHCenter);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);
    m_panes = new QStackedWidget(this);
    m_columns = new ExplorationColumnsView(m_panes);
    m_structure = new ExplorationStructureView(m_panes);
    m_panes->addWidget(m_columns);
    m_panes->addWidget(m_structure);
    layout->addWidget(m_panes, 1);
    connect(m_scope, &ScopeSegmentedControl::indexSelected, this, [this](int index) {
        // Indexes follow the order of the labels given to the control, 0 for columns and 1 for
        // structure. Any other index leaves the scope as it is.
        if (index != 0 && index != 1)
            return;
        m_selectedScope = index == 1 ? ExplorationSidebarScope::chartStructure : ExplorationSidebarScope::columns;
        showSelectedScope();
        emit scopeSelected(m_selectedScope);
    });
    showSelectedScope();
}

void ExplorationSidebar::setSelectedScope(ExplorationSidebarScope scope)
{
    // Stops a repeated call from emitting again.
    if (scope == m_selectedScope)
        return;
    m_selectedScope = scope;
    // The cast needs the enum values to match the segment order: columns 0, chartStructure 1.
    m_scope->setSelectedIndex(int(scope));
    showSelectedScope();
    emit scopeSelected(scope);
}

void ExplorationSidebar::showSelectedScope()
{
    // The two views are unrelated pointer types, so the conditional needs both cast to their
    // common base.
    m_panes->setCurrentWidget(m_selectedScope == ExplorationSidebarScope::chartStructure
            ? static_cast<QWidget*>(m_structure)
            : static_cast<QWidget*>(m_columns));
}

} // namespace vorn
