#include "VornTrevani/TabsViews/TabBarContainer.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TabsViews/EditorTabBarLeadingAccessories.h"
#include "VornTrevani/TabsViews/EditorTabs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorn {

TabBarContainer::TabBarContainer(Document& document, RenameHandler rename, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("TabBarContainer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A read of the project replaces the tab bar manager: build the bar anew.
    connect(&document, &Document::managersReplaced, this, &TabBarContainer::rebind);
    rebind();
}

TabBarContainer::~TabBarContainer() = default;

void TabBarContainer::rebind()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    while (QLayoutItem* child = layout->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    m_accessories = nullptr;
    m_tabs = nullptr;
    DocumentTabBarManager* manager = m_document ? tabBarManager(*m_document) : nullptr;
    auto* row = new QWidget(this);
    row->setFixedHeight(tabBarHeight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    if (manager) {
        m_accessories = new EditorTabBarLeadingAccessories(*manager, row);
        m_tabs = new EditorTabs(*m_document, *manager, m_rename, row);
        rowLayout->addWidget(m_accessories);
        rowLayout->addWidget(m_tabs, 1);
    }
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setForegroundRole(QPalette::Mid);
    layout->addWidget(row);
    layout->addWidget(separator);
}

} // namespace vorn
