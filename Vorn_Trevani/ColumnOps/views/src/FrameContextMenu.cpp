#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPointer>

namespace vorn {

FrameContextMenu::FrameContextMenu(Document& document, DataFrame& targetFrame, std::set<Uuid> selectedFrames,
    std::function<void()> rename, bool isCanvas, QWidget* parent)
    : QMenu(tr("Frame"), parent)
    , m_frame(targetFrame)
    , m_selectedFrames(std::move(selectedFrames))
{
    setObjectName(QStringLiteral("FrameContextMenu"));
    QPointer<Document> guard(&document);
    QPointer<DataFrame> frame(&targetFrame);
    auto open = [guard, frame](auto make) {
        if (!guard || !frame)
            return;
        if (DocumentTabBarManager* tabs = tabBarManager(*guard))
            tabs->openTab(make(*frame), false);
    };
    const bool hasTabs = tabBarManager(document) != nullptr;
    m_changeHistory = addAction(tr("Show Change History"));
    connect(m_changeHistory, &QAction::triggered, this,
        [open] { open([](const DataFrame& item) { return DocumentTabBarItem::changeHistory(item); }); });
    m_dictionary = addAction(tr("Show Dictionary"));
    connect(m_dictionary, &QAction::triggered, this,
        [open] { open([](const DataFrame& item) { return DocumentTabBarItem::dictionary(item); }); });
    addSeparator();
    m_openInTab = addAction(tr("Open in Tab"));
    connect(m_openInTab, &QAction::triggered, this,
        [open] { open([](const DataFrame& item) { return DocumentTabBarItem::frame(item); }); });
    m_openInCanvas = addAction(tr("Open in Canvas"));
    connect(m_openInCanvas, &QAction::triggered, this, [guard] {
        if (guard)
            if (DocumentTabBarManager* tabs = tabBarManager(*guard))
                tabs->setSelectedTab(nullptr);
    });
    for (QAction* action : { m_changeHistory, m_dictionary, m_openInTab, m_openInCanvas })
        action->setEnabled(hasTabs);
    if (hasTabs && !tabBarManager(document)->hasPage(DocumentItemType::ChangeHistory))
        m_changeHistory->setEnabled(false);
    if (isCanvas)
        m_openInCanvas->setEnabled(false);
    addSeparator();
    m_rename = addAction(tr("Rename…"));
    connect(m_rename, &QAction::triggered, this, [rename] {
        if (rename)
            rename();
    });
    m_rename->setEnabled(static_cast<bool>(rename));
}

std::set<Uuid> FrameContextMenu::targetFrameIds() const
{
    if (m_selectedFrames.count(m_frame.id()))
        return m_selectedFrames;
    return { m_frame.id() };
}

} // namespace vorn
