#pragma once
// The change events of a document's item list, sent by the items manager on
// Document::itemChange. The document itself never sends one.

#include <VornCore/Foundation/Uuid.h>

#include <QMetaType>

#include <vector>

namespace vorn {

struct DocumentItemChange {
    enum class Kind {
        itemRenamed,           // ids = {the renamed item}
        itemsAdded,            // ids = the items inserted or shown again, in the given order
        itemsRemoved,          // ids = the items removed or hidden, in the given order
        itemMoved,             // ids empty: the top-level order changed (setRootOrder); folder moves send folderChildrenChanged
        folderChildrenChanged, // ids = {the folder}
    };

    Kind kind = Kind::itemsAdded;
    std::vector<Uuid> ids;

    static DocumentItemChange itemRenamed(const Uuid& id) { return {Kind::itemRenamed, {id}}; }
    static DocumentItemChange itemsAdded(std::vector<Uuid> ids) { return {Kind::itemsAdded, std::move(ids)}; }
    static DocumentItemChange itemsRemoved(std::vector<Uuid> ids) { return {Kind::itemsRemoved, std::move(ids)}; }
    static DocumentItemChange folderChildrenChanged(const Uuid& folderId) { return {Kind::folderChildrenChanged, {folderId}}; }
    static DocumentItemChange rootOrderChanged() { return {Kind::itemMoved, {}}; }

    friend bool operator==(const DocumentItemChange&, const DocumentItemChange&) = default;
};

} // namespace vorn

Q_DECLARE_METATYPE(vorn::DocumentItemChange)
