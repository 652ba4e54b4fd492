#pragma once
// A frame's computed preview as a Qt table model: one row per preview row,
// one column per preview column, read from the preview objects as they are
// asked for (the streamed preview pulls its batches lazily), so a reset costs
// the same at a million rows as at ten and no cell is ever copied. The
// preview table's grid reads it; lists and other tables of a frame's preview
// may read it the same way.
//
// Roles (TableGridItemRoles.h names the shared ones):
// - cells: Qt::DisplayRole and Qt::EditRole, the display text (a QString; no
//   value for NULL, and a materialized cell that cannot be read is the empty
//   text, which differs from NULL); TableGridRole::isNull; columnType (the
//   type's name); diffMark (the change-history mark, while one is set);
// - horizontal header: Qt::DisplayRole and Qt::EditRole, the column's name
//   (or the title the user typed, until a preview with other data comes);
//   columnType; diffMark; deletedColumnsBefore and deletedColumnsAfter;
//   dateInputMode (by the column's type);
// - vertical header: Qt::DisplayRole, the row number counted from 1.
// flags() makes cells editable (Qt::ItemIsEditable) while the model is made
// editable, except in list and array columns. Rows beyond what a model can
// count (2^31 − 1) are not shown.
//
// Main thread only: the streamed preview reads its batches as cells are asked.

#include "VornTrevani/FrameView/PreviewTableSnapshot.h"
#include "VornTrevani/TableGrid/TableDiffAnnotation.h"

#include <QAbstractTableModel>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class PreviewTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PreviewTableModel(QObject* parent = nullptr);
    ~PreviewTableModel() override;

    // Shows a preview (none: an empty table), as one reset. The titles the
    // user typed stay only while the new preview shows the same data.
    void setSnapshot(std::optional<PreviewTableSnapshot> snapshot);
    [[nodiscard]] const std::optional<PreviewTableSnapshot>& snapshot() const noexcept { return m_snapshot; }
    // Whether the preview shown is `snapshot`'s (the same preview objects).
    [[nodiscard]] bool showsSameData(const PreviewTableSnapshot& snapshot) const;

    // The snapshot's values (none, empty or 0 without one).
    [[nodiscard]] Uuid id() const;
    [[nodiscard]] const std::vector<AnyTransform>& transforms() const;
    [[nodiscard]] const std::vector<std::string>& columnNames() const noexcept { return m_names; }
    [[nodiscard]] const std::vector<CastableType>& columnTypes() const noexcept { return m_types; }
    [[nodiscard]] std::optional<CastableType> columnType(int64_t column) const;
    // The cell's display text; none for NULL (see the class comment).
    [[nodiscard]] std::optional<QString> text(int64_t column, int64_t row) const;

    // Cells become editable in place (flags); off until set.
    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const noexcept { return m_editable; }
    // Whether a cell of `column` may be edited: the model is editable and the
    // column's type is neither a list nor an array.
    [[nodiscard]] bool isColumnEditable(int64_t column) const;

    // The marks of a change-history step, drawn over cells and titles; none
    // for no marks.
    void setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation);
    [[nodiscard]] const std::shared_ptr<const TableDiffAnnotation>& diffAnnotation() const noexcept
    {
        return m_annotation;
    }

    // A title the user typed (setHeaderData with Qt::EditRole), shown in
    // place of the column's name until forgotten or a preview with other
    // data arrives.
    [[nodiscard]] std::optional<QString> pendingTitle(int column) const;
    void forgetPendingTitle(int column);

    // ----- QAbstractTableModel -----
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    [[nodiscard]] QString title(int column) const;
    // The value of one role of a cell whose text was read once.
    [[nodiscard]] QVariant cellRole(const QModelIndex& index, int role, const std::optional<QString>& text) const;
    void announceMarks();

    std::optional<PreviewTableSnapshot> m_snapshot;
    // Read once per preview: every title and cell asks for them.
    std::vector<std::string> m_names;
    std::vector<CastableType> m_types;
    std::map<int, QString> m_pendingTitles;
    std::shared_ptr<const TableDiffAnnotation> m_annotation;
    bool m_editable = false;
};

} // namespace vorn
