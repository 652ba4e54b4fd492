#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "TabsLogging.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <utility>

namespace vorn {

DocumentTabBarItem::DocumentTabBarItem(const Uuid& id, QString name, DocumentItemType itemType,
                                       FlowSourceLocation sourceLocation)
    : m_id(id)
    , m_name(std::move(name))
    , m_itemType(itemType)
    , m_sourceLocation(sourceLocation)
{
}

DocumentTabBarItemPtr DocumentTabBarItem::frame(const Uuid& frameId, const QString& frameName,
                                                FlowSourceLocation location)
{
    return std::make_shared<DocumentTabBarItem>(frameId, frameName, DocumentItemType::Frame, location);
}

DocumentTabBarItemPtr DocumentTabBarItem::framePage(DocumentItemType kind, const Uuid& frameId, QString title,
                                                    FlowSourceLocation location)
{
    return std::make_shared<DocumentTabBarItem>(derivedUuid(frameId, kind.name()), std::move(title), kind, location);
}

DocumentTabBarItemPtr DocumentTabBarItem::changeHistory(const Uuid& frameId, const QString& frameName,
                                                        FlowSourceLocation location)
{
    return framePage(framePageKinds::changeHistory, frameId,
        QCoreApplication::translate("vorn::DocumentTabBarItem", "Change History for \u201C%1\u201D").arg(frameName), location);
}

DocumentTabBarItemPtr DocumentTabBarItem::profile(const Uuid& frameId, const QString& frameName,
                                                  FlowSourceLocation location)
{
    return framePage(framePageKinds::profile, frameId,
        QCoreApplication::translate("vorn::DocumentTabBarItem", "Profile for \u201C%1\u201D").arg(frameName), location);
}

DocumentTabBarItemPtr DocumentTabBarItem::dictionary(const Uuid& frameId, const QString& frameName,
                                                     FlowSourceLocation location)
{
    return framePage(framePageKinds::dictionary, frameId,
        QCoreApplication::translate("vorn::DocumentTabBarItem", "Dictionary for %1").arg(frameName), location);
}

DocumentTabBarItemPtr DocumentTabBarItem::exploration(const Uuid& chartId, const QString& chartName)
{
    return std::make_shared<DocumentTabBarItem>(chartId, chartName, DocumentItemType::Exploration,
                                                FlowSourceLocation::local);
}

DocumentTabBarItemPtr DocumentTabBarItem::forItem(DocumentItemType type, const Uuid& id, const QString& name,
                                                  FlowSourceLocation location)
{
    if (type == DocumentItemType::Frame)
        return frame(id, name, location);
    if (type == DocumentItemType::Exploration)
        return exploration(id, name);
    if (type == DocumentItemType::Folder) {
        qCCritical(lcTabs, "Folders cannot be opened in a tab.");
        return nullptr;
    }
    return std::make_shared<DocumentTabBarItem>(id, name, type, location);
}

namespace {

QString frameName(const DataFrame& frame)
{
    return QString::fromStdString(frame.flowDataFrame()->name());
}

FlowSourceLocation frameLocation(const DataFrame& frame)
{
    return frame.flowDataFrame()->source().flowSourceLocation();
}

} // namespace

DocumentTabBarItemPtr DocumentTabBarItem::frame(const DataFrame& frame)
{
    return DocumentTabBarItem::frame(frame.id(), frameName(frame), frameLocation(frame));
}

DocumentTabBarItemPtr DocumentTabBarItem::framePage(DocumentItemType kind, const DataFrame& frame, QString title)
{
    return framePage(kind, frame.id(), std::move(title), frameLocation(frame));
}

DocumentTabBarItemPtr DocumentTabBarItem::changeHistory(const DataFrame& frame)
{
    return changeHistory(frame.id(), frameName(frame), frameLocation(frame));
}

DocumentTabBarItemPtr DocumentTabBarItem::profile(const DataFrame& frame)
{
    return profile(frame.id(), frameName(frame), frameLocation(frame));
}

DocumentTabBarItemPtr DocumentTabBarItem::dictionary(const DataFrame& frame)
{
    return dictionary(frame.id(), frameName(frame), frameLocation(frame));
}

DocumentTabBarItemPtr DocumentTabBarItem::forItem(const DocumentItem& item)
{
    if (const auto* dataFrame = dynamic_cast<const DataFrame*>(&item))
        return frame(*dataFrame);
    return forItem(item.type(), item.id(), item.qName(), FlowSourceLocation::local);
}

std::optional<QString> DocumentTabBarItem::iconSymbolName() const
{
    const std::optional<TabKind> kind = findTabKind(m_itemType);
    if (!kind || kind->iconSymbol.empty())
        return std::nullopt;
    return QString::fromUtf8(kind->iconSymbol.data(), qsizetype(kind->iconSymbol.size()));
}

Json DocumentTabBarItem::toJson() const
{
    Json object = Json::object();
    object["id"] = vorn::toJson(m_id);
    object["name"] = m_name.toStdString();
    object["itemType"] = vorn::toJson(m_itemType);
    object["sourceLocation"] = vorn::toJson(m_sourceLocation);
    return object;
}

DocumentTabBarItemPtr DocumentTabBarItem::fromJson(const Json& value)
{
    json::requireObject(value, "a tab item");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\" of a tab item");
    const std::string name = json::string(value, "name");
    const DocumentItemType itemType = tabKindFromJson(json::member(value, "itemType"));
    const FlowSourceLocation location = flowSourceLocationFromJson(json::member(value, "sourceLocation"));
    return std::make_shared<DocumentTabBarItem>(id, QString::fromStdString(name), itemType, location);
}

size_t qHash(const DocumentTabBarItem& item, size_t seed) noexcept
{
    const auto& bytes = item.id().bytes();
    return qHashBits(bytes.data(), bytes.size(), seed);
}

} // namespace vorn
