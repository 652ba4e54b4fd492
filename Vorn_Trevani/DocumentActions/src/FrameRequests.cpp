/*
 * Posts requests for the views that show a frame on the shared notification centre, naming the
 * frame or editor area in the payload, so the sender needs no pointer to those views.
 */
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
    // int64_t can be a distinct type from qint64 on some platforms; the cast stores Qt's own
    // 64-bit type.
    NotificationCenter::shared().post(NotificationNames::jumpToRow(), nullptr,
        {{NotificationKeys::frameId(), uuidText(frameId)}, {NotificationKeys::rowNumber(), qint64(rowNumber)}});
}

QString editorAreaId(const Uuid& id, bool inTab)
{
    return uuidText(id) + QStringLiteral("-utilityArea-") + (inTab ? QStringLiteral("Tab") : QStringLiteral("Canvas"));
}

void postToggleEditorArea(const QString& areaId, bool collapse)
{
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        {{NotificationKeys::id(), areaId}, {NotificationKeys::isCollapsed(), collapse}});
}

void setEditorQuery(Document& document, const QString& query, DataFrame& frame)
{
    // Set first, so that an editor area opened by the request below already finds the new text in
    // the frame.
    frame.sqlQuery = query.toStdString();
    const DocumentTabBarManager* tabs = tabBarManager(document);
    // With a tab selected the area id ends in Tab; otherwise, also when there is no tab manager,
    // in Canvas. The final false asks the area to open.
    if (!frame.showEditor)
        postToggleEditorArea(editorAreaId(frame.id(), tabs && tabs->selectedTab()), false);
    NotificationCenter::shared().post(NotificationNames::setEditorQuery(), &frame, {{NotificationKeys::query(), query}});
}

} // namespace vorn
