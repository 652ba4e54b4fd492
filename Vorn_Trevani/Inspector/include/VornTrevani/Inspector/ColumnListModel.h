#pragma once
// The rows of the inspector's column list: one per column the "Frame
// composition" tab displays, with its name and type, as a Qt list model.
//
// The model holds its own copy of the rows: an edit (a rename, a delete, a
// drop) changes the copy at once, before the frame has recomputed its
// schema; the tab's next update replaces the copy with the frame's columns.
//
// Renaming in place writes the name (EditRole) and tells the owner with
// nameEdited; an unchanged name is no edit. Drags carry the frame id, the
// names of the dragged rows, this list's row number and this list's own
// token, so a drop is taken only from this very list (another window's list
// of the same frame is another list), never while the list shows a sorted
// or filtered view; dropRequested asks the owner to move the selected rows.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QAbstractListModel>
#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class ColumnListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        typeTextRole = Qt::UserRole + 1, // the type's display text, or the engine's text when unsupported
        unsupportedTypeRole,             // bool
        typeToolTipRole,                 // the unsupported-type tip, else empty
    };

    // The pasteboard formats of a dragged row.
    static QString rowMimeType() { return QStringLiteral("private.inspector-column-row"); }
    static QString listMimeType() { return QStringLiteral("private.inspector-column-list"); }

    explicit ColumnListModel(QObject* parent = nullptr);

    // The listed frame (none: no frame, nothing can be dropped or dragged).
    void setFrameId(std::optional<Uuid> frameId);
    [[nodiscard]] const std::optional<Uuid>& frameId() const noexcept { return m_frameId; }
    // True while the tab shows a sorted or filtered view: drops are refused.
    void setDisplaySortActive(bool active) { m_displaySortActive = active; }
    [[nodiscard]] bool displaySortActive() const noexcept { return m_displaySortActive; }

    // Replaces the rows (a model reset, also when they are equal).
    void setColumns(std::vector<SchemaItem> columns);
    [[nodiscard]] const std::vector<SchemaItem>& columns() const noexcept { return m_columns; }
    [[nodiscard]] std::vector<std::string> names() const;
    [[nodiscard]] std::vector<std::string> names(const std::vector<int>& rows) const;
    // Edits of the copy, announced as Qt's row signals.
    void setName(int row, const std::string& name);
    void removeRowsAt(std::vector<int> rows);
    void setOrder(const std::vector<std::string>& names);

    // What Copy puts on the clipboard: the names, one per line, no line
    // break at the end (empty without names).
    static QString copyText(const std::vector<std::string>& names);

    // The token a drag from this list carries.
    [[nodiscard]] const QByteArray& listToken() const noexcept { return m_token; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

signals:
    // A name edited in place (not the same as before), the copy already changed.
    void nameEdited(int row, const std::string& oldName, const std::string& newName);
    // A drop of this list's own rows above `row` (0 … rowCount()).
    void dropRequested(int row);

private:
    std::vector<SchemaItem> m_columns;
    std::optional<Uuid> m_frameId;
    bool m_displaySortActive = false;
    QByteArray m_token;
};

} // namespace vorn
