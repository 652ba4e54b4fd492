#pragma once
// How the panels lay out a section: expanded, titled, and a single
// composite control pinned to the section's width. Private to the panels.

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include <QVBoxLayout>

namespace vorn::panels {

inline inspector::CollapsibleSectionView* panelSection(const QString& title, bool collapsible)
{
    auto* section = new inspector::CollapsibleSectionView(title, true);
    section->setAllowsCollapsing(collapsible);
    return section;
}

inline void setSingleContent(inspector::CollapsibleSectionView* section, QWidget* control)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(control);
    section->setContentView(content);
}

} // namespace vorn::panels
