#pragma once
// What one tab of a document window shows: a document item (a data frame or
// a chart) or a page of a frame (its change history, profile or data
// dictionary).
//
// Identity is the id alone: two items with the same id are the same tab,
// whatever their names (equality and hashing). Items order by name, as plain
// code-unit comparison. Page tabs of a frame have ids derived from the
// frame's id, so the same page has the same id in every run and every copy of
// the project.
//
// Shared: one instance is held at once by a tab bar manager's tab set,
// history entries and selected and temporary slots (std::shared_ptr), so a
// rename through the manager reaches all of them. Only the name changes.
//
// Stored form: {"id", "name", "itemType", "sourceLocation"}, all required.
//
// Main thread only.

#include "VornTrevani/Document/DocumentItemType.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Sources/FlowSource.h>

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>

namespace vorn {

class DataFrame;
class DocumentItem;
class DocumentTabBarItem;
using DocumentTabBarItemPtr = std::shared_ptr<DocumentTabBarItem>;

class DocumentTabBarItem {
public:
    DocumentTabBarItem(const Uuid& id, QString name, DocumentItemType itemType, FlowSourceLocation sourceLocation);

    // The tab of a frame: the frame's id and name, kind Frame.
    static DocumentTabBarItemPtr frame(const Uuid& frameId, const QString& frameName, FlowSourceLocation location);
    // The tab of a page of a frame: its id derived from the frame's with the
    // kind's name (as projects store it), titled `title`.
    static DocumentTabBarItemPtr framePage(DocumentItemType kind, const Uuid& frameId, QString title,
                                           FlowSourceLocation location);
    // The pages of a frame that other features open by name:
    // Change History for “<name>”, Profile for “<name>”, Dictionary for <name>.
    static DocumentTabBarItemPtr changeHistory(const Uuid& frameId, const QString& frameName,
                                               FlowSourceLocation location);
    static DocumentTabBarItemPtr profile(const Uuid& frameId, const QString& frameName, FlowSourceLocation location);
    static DocumentTabBarItemPtr dictionary(const Uuid& frameId, const QString& frameName,
                                            FlowSourceLocation location);
    // The tab of a chart item: its id and name, kind Exploration, location local.
    static DocumentTabBarItemPtr exploration(const Uuid& chartId, const QString& chartName);

    // The tab of a document item of the given kind: a Frame item gives its
    // frame tab, an Exploration item its chart tab, any other kind an item of
    // that kind. A Folder is never opened in a tab: callers filter folders
    // out, and a folder given here is reported as a programming error
    // ("Folders cannot be opened in a tab.") and answers nullptr.
    static DocumentTabBarItemPtr forItem(DocumentItemType type, const Uuid& id, const QString& name,
                                         FlowSourceLocation location);

    // The same tabs made from the document's items. The frame's name and its
    // source's location are read now: a later rename reaches the tab only
    // through the tab bar manager's renameTabs.
    static DocumentTabBarItemPtr frame(const DataFrame& frame);
    static DocumentTabBarItemPtr framePage(DocumentItemType kind, const DataFrame& frame, QString title);
    static DocumentTabBarItemPtr changeHistory(const DataFrame& frame);
    static DocumentTabBarItemPtr profile(const DataFrame& frame);
    static DocumentTabBarItemPtr dictionary(const DataFrame& frame);
    // The tab of any document item, by its kind as above (an item of kind
    // Frame that is no DataFrame counts as local); a folder answers nullptr
    // with the programming-error report.
    static DocumentTabBarItemPtr forItem(const DocumentItem& item);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const QString& name() const noexcept { return m_name; }
    [[nodiscard]] DocumentItemType itemType() const noexcept { return m_itemType; }
    [[nodiscard]] FlowSourceLocation sourceLocation() const noexcept { return m_sourceLocation; }

    // Only the tab bar manager renames (so that it can announce the change).
    void setName(const QString& name) { m_name = name; }

    // The symbol image of the tab; none for a frame tab, which shows the
    // frame-source image of its source location instead.
    [[nodiscard]] std::optional<QString> iconSymbolName() const;

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError when a key is missing or has a value of the wrong type.
    static DocumentTabBarItemPtr fromJson(const Json& value);

    friend bool operator==(const DocumentTabBarItem& a, const DocumentTabBarItem& b) noexcept
    {
        return a.m_id == b.m_id;
    }
    friend bool operator<(const DocumentTabBarItem& a, const DocumentTabBarItem& b) noexcept
    {
        return a.m_name < b.m_name;
    }
    friend bool operator>(const DocumentTabBarItem& a, const DocumentTabBarItem& b) noexcept { return b < a; }
    friend bool operator<=(const DocumentTabBarItem& a, const DocumentTabBarItem& b) noexcept { return !(b < a); }
    friend bool operator>=(const DocumentTabBarItem& a, const DocumentTabBarItem& b) noexcept { return !(a < b); }

private:
    Uuid m_id;
    QString m_name;
    DocumentItemType m_itemType;
    FlowSourceLocation m_sourceLocation;
};

// Whether two (possibly null) items are the same tab (equal ids).
[[nodiscard]] inline bool isSameTab(const DocumentTabBarItemPtr& a, const DocumentTabBarItemPtr& b) noexcept
{
    return a && b && a->id() == b->id();
}

size_t qHash(const DocumentTabBarItem& item, size_t seed = 0) noexcept;

} // namespace vorn
