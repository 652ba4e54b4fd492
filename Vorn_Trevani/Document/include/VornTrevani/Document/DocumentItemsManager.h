#pragma once
// The one place through which items are created, added, hidden, deleted,
// renamed, replaced and filed into folders, so that each change reaches the
// document's item list (written back, observers told), the visible items,
// the canvas, the tabs, the selection, the connections, the frame controllers
// and the undo stack in the same call.
//
// Undo pairs: add ↔ delete (remove); delete ↔ add (re-adding items still in
// the document only shows them again); rename ↔ rename back; replace ↔
// replace back. insertItem, removeItems, createFrame and the folder edits
// register no undo of their own. Undo actions keep the items and connections
// they need and act on whatever document the manager has when they run.
//
// Names are compared exactly (canonically equivalent texts are equal; letter
// case matters; nothing is trimmed) with every item, hidden ones included.
//
// Main thread only. Owned by the document; stored nowhere but its root order.

#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DocumentServices.h"

#include <VornCore/Sources/AnyFlowSource.h>

#include <QObject>
#include <QPointer>

#include <optional>
#include <set>
#include <vector>

namespace vorn {

class DataFolder;
class DataFrame;
class UndoManager;

class DocumentItemsManager : public QObject {
    Q_OBJECT

public:
    // Reports, analytics, the file manager and the column descriptions go
    // through `services` (the document's).
    explicit DocumentItemsManager(DocumentServices services = {}, QObject* parent = nullptr);

    [[nodiscard]] Document* document() const;
    void setDocument(Document* document);

    // The items that are not hidden, in list order (published).
    [[nodiscard]] const std::vector<AnyDocumentItem>& visibleItems() const noexcept { return m_visibleItems; }
    void setVisibleItems(std::vector<AnyDocumentItem> items);
    // The top level of the sidebar; read and written by the sidebar.
    std::vector<Uuid> rootOrder;
    // The folders the sidebar shows open; read and written by the sidebar,
    // stored with the layout so that a reopened project opens them again.
    std::set<Uuid> expandedFolderIds;
    // Replaces rootOrder and announces it (itemMoved, no ids), so that the
    // sidebar follows an order an undo puts back.
    void setRootOrder(std::vector<Uuid> order);

    // --- Naming.
    // The base name, else base + "_" + the smallest free counter from 1.
    [[nodiscard]] std::string uniqueName(const std::string& baseName) const;
    // None when `item` may take the name, else the message for the user.
    [[nodiscard]] std::optional<std::string> checkNameAvailability(const DocumentItem* item, const std::string& name) const;

    // --- Creating and adding.
    // A new frame over the source named uniquely after its title; at `rect`,
    // else at the canvas's visible content rectangle, else hidden. Not added.
    std::shared_ptr<DataFrame> createFrame(const AnyFlowSource& source, std::optional<QRectF> rect = std::nullopt);
    // Inserts with undo (the undo removes the items for good).
    void addItem(const std::vector<DocumentItemPtr>& items, bool autoFocus);
    // Inserts without undo: shows items already present, appends the others.
    void insertItem(const std::vector<DocumentItemPtr>& items, bool autoFocus);

    // --- Hiding and deleting.
    // remove = true deletes the items and the charts built on deleted frames,
    // with their connections; false hides them. With undo.
    void deleteItems(const std::vector<DocumentItemPtr>& items, bool remove);
    void removeItems(const std::vector<DocumentItemPtr>& items, bool remove, bool closeTabs);
    // The items followed by the charts built on any frame among them.
    static std::vector<DocumentItemPtr> linkedCharts(const std::vector<DocumentItemPtr>& items,
        const std::vector<DocumentItemPtr>& allItems);

    // --- Renaming: none on success, else the message for the user.
    std::optional<std::string> renameItem(const Uuid& id, const std::string& name, UndoManager* undoManager);

    // --- Replacing, undoable as one group.
    void replaceItem(const DocumentItemPtr& oldItem, const DocumentItemPtr& newItem);

    // --- Folders.
    void removeFromFolder(const Uuid& folderId, const Uuid& itemId);
    // A negative index or one past the children appends.
    void moveItems(const Uuid& folderId, const Uuid& itemId, long index);
    [[nodiscard]] std::shared_ptr<DataFolder> parentFolder(const Uuid& itemId) const;

    // Reveals the local files behind the given frames in the file manager.
    void showInFinder(const std::vector<Uuid>& ids);

    [[nodiscard]] Json toJson() const;
    static std::unique_ptr<DocumentItemsManager> fromJson(const Json& value);

    // Canonical composition (NFC) for name comparison.
    static std::string normalizedName(const std::string& name);

signals:
    void visibleItemsChanged();
    // The advisories rename the item from here.
    void itemRenamed(const vorn::Uuid& id, const QString& name);

private:
    void writeBack();
    void registerUndo(const std::function<void(DocumentItemsManager&)>& action);

    DocumentServices m_services;
    QPointer<QObject> m_document;
    std::vector<AnyDocumentItem> m_visibleItems;
};

} // namespace vorn
