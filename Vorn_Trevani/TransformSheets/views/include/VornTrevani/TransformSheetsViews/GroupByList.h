#pragma once
// One list of the group-by sheet: the frame's columns (a drag source only)
// or one of the two areas (drag source and drop target). Rows are dragged
// with the sheet's payload; a drop is handed to the sheet on a later turn
// of the event loop, once the drag has ended; a drag inside an area
// reorders it. Each drag has its key: Return takes the selected rows (or
// the current one) where a drop would — a column to "Group By", with Shift
// to "Aggregations", an area's entry to the other area —, Delete removes
// an area's entries, Alt+Up and Alt+Down move one within its area.
// Aggregation rows carry a picker of their allowed aggregations.
//
// Main thread only. Owned by its GroupBySheet.

#include "VornTrevani/TransformSheets/GroupBySheetModel.h"

#include <QListWidget>

namespace vorn {

class GroupBySheet;

class GroupByList : public QListWidget {
    Q_OBJECT

public:
    // `area`: none for the column list.
    GroupByList(GroupBySheet& sheet, GroupBySourceType source, std::optional<GroupByArea> area, QWidget* parent);

    void setEntries(const std::vector<GroupByTransferableItem>& entries);
    [[nodiscard]] const std::vector<GroupByTransferableItem>& entries() const noexcept { return m_entries; }
    // The message shown over an empty list.
    void setEmptyText(const QString& text);

    // The payload of these rows (for tests, and what a drag of them carries).
    [[nodiscard]] QMimeData* payload(const QList<QListWidgetItem*>& rows) const;
    [[nodiscard]] bool canTake(const QMimeData* data) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The selected rows' entries, else the current row's.
    [[nodiscard]] std::vector<GroupByTransferableItem> chosenEntries() const;
    void keepCurrentRow(int row);

    GroupBySheet& m_sheet;
    GroupBySourceType m_source;
    std::optional<GroupByArea> m_area;
    std::vector<GroupByTransferableItem> m_entries;
    QString m_emptyText;
};

} // namespace vorn
