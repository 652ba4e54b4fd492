#include "VornTrevani/SidebarViews/SidebarView.h"

#include "VornTrevani/Document/Document.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vorn {

SidebarView::SidebarView(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("Sidebar"));
    auto* title = new QLabel(tr("Project"), this);
    title->setForegroundRole(QPalette::PlaceholderText);
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Read by assistive technology under the title above it.
    m_list->setAccessibleName(title->text());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_list, 1);
    connect(&document, &Document::itemsChanged, this, &SidebarView::refresh);
    refresh();
}

void SidebarView::refresh()
{
    m_list->clear();
    if (!m_document)
        return;
    for (const DocumentItemPtr& item : m_document->items()) {
        if (!item->isHidden())
            m_list->addItem(QString::fromStdString(item->name()));
    }
}

} // namespace vorn
