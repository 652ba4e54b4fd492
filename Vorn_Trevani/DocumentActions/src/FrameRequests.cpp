#include "VornTrevani/DocumentActions/FrameRequests.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

namespace {

QString uuidText(const Uuid& id)
{
    return QString::fromStdString(id.toString());
}

} // namespace

void postGoToColumn(const Uuid& frameId, const QString& column)
{
    NotificationCenter::shared().post(NotificationNames::goToColumn(), nullptr,
        {{NotificationKeys::frameId(), uuidText(frameId)}, {NotificationKeys::column(), column}});
}

void postJumpToRow(const Uuid& frameId, int64_t rowNumber)
{
    NotificationCenter::shared().post(NotificationNames::jumpToRow(), nullptr,
        {{NotificationKeys::frameId(), uuidText(frameId)}, {NotificationKeys::rowNumber(), qint64(rowNumber)}});
}

void setEditorQuery(Document& document, const QString& query, DataFrame& frame)
{
    frame.sqlQuery = query.toStdString();
    const DocumentTabBarManager* tabs = tabBarManager(document);
    const bool inTab = tabs && tabs->selectedTab();
    const QString area = uuidText(frame.id()) + QStringLiteral("-utilityArea-") + (inTab ? QStringLiteral("Tab") : QStringLiteral("Canvas"));
    NotificationCenter& center = NotificationCenter::shared();
    if (!frame.showEditor)
        center.post(NotificationNames::toggleCollapsibleView(), nullptr,
            {{NotificationKeys::id(), area}, {NotificationKeys::isCollapsed(), false}});
    center.post(NotificationNames::setEditorQuery(), &frame, {{NotificationKeys::query(), query}});
}

} // namespace vorn
