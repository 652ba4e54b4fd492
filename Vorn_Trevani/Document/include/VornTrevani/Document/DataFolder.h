#pragma once
// A folder of the project sidebar: a document item that lists the ids of its
// children in order (folders may nest). The children stay in the document's
// item list; a folder never opens in a tab.
//
// Stored as {"id", "name", "childrenIds", "isHidden"}; the rectangle and the
// stacking value are not stored (zero after reading). Callers keep the child
// ids meaningful; the folder does not check them.
//
// Main thread only.

#include "VornTrevani/Document/DocumentItem.h"

#include <vector>

namespace vorn {

class DataFolder final : public DocumentItem {
    Q_OBJECT

public:
    // A new random id, zero rectangle, z-order 0, not hidden. Callers make the
    // name unique first (DocumentItemsManager::uniqueName).
    DataFolder(Document* document, std::string name, std::vector<Uuid> childrenIds);
    static std::shared_ptr<DataFolder> make(Document* document, std::string name, std::vector<Uuid> childrenIds = {});

    [[nodiscard]] Uuid id() const override { return m_id; }
    void renewId(const Uuid& id) override { m_id = id; }
    [[nodiscard]] DocumentItemType type() const override { return DocumentItemType::Folder; }
    [[nodiscard]] std::string name() const override { return m_name; }
    void setName(std::string name) override;
    [[nodiscard]] QRectF rect() const override { return m_rect; }
    void setRect(const QRectF& rect) override;
    [[nodiscard]] double zOrder() const override { return m_zOrder; }
    void setZOrder(double zOrder) override;

    [[nodiscard]] const std::vector<Uuid>& childrenIds() const noexcept { return m_childrenIds; }
    void setChildrenIds(std::vector<Uuid> ids);

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::optional<Json> writeRecord(SaveFindings& findings) override;
    // Children that are no item.
    void auditReferences(IntegrityAudit& audit) const override;
    // "id" and "name" required; "childrenIds" and "isHidden" may be absent or null.
    static std::shared_ptr<DataFolder> fromJson(const Json& value);

signals:
    void childrenIdsChanged();

private:
    DataFolder(const Uuid& id, std::string name, std::vector<Uuid> childrenIds, bool isHidden);

    Uuid m_id;
    std::string m_name;
    std::vector<Uuid> m_childrenIds;
    QRectF m_rect;
    double m_zOrder = 0;
};

using DataFolderPtr = std::shared_ptr<DataFolder>;

} // namespace vorn
