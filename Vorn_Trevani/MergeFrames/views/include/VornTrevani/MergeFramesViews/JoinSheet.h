#pragma once
// The sheet of a join's keys and kind, in its two uses: "Configure Join"
// (two frames become their join) and "Configure Incoming Columns" (columns
// of another frame brought in by a join). A table of keys (frame 1's column,
// the comparator, frame 2's column, each cell a menu), "+" and "−" for keys,
// the "Type" menu with the diagram beside it, and "Cancel" / "Join" ("Join",
// the default button, needs a key). A key added grows into its row; a key
// removed fades out where it stood (the keys themselves change at once).
//
// It loads when made; when a frame is missing or not computed yet (or, for a
// join, the frames' data lives in two places, which posts the alert) it
// closes itself on the next turn. Escape and "Cancel" close it at any time
// and change nothing.
//
// Main thread only. The document must outlive the sheet.

#include "VornTrevani/MergeFrames/JoinSheetModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vorn {

class JoinTypePicker;

class JoinSheet : public QDialog {
    Q_OBJECT

public:
    JoinSheet(Document& document, const JoinItem& request, QWidget* parent = nullptr);
    JoinSheet(Document& document, const InsertColumnsItem& request, QWidget* parent = nullptr);

    [[nodiscard]] JoinSheetModel& model() noexcept { return *m_model; }
    [[nodiscard]] JoinSheetModel::LoadResult loadResult() const noexcept { return m_loadResult; }
    [[nodiscard]] QTableWidget* keyTable() const noexcept { return m_table; }
    [[nodiscard]] QToolButton* addKeyButton() const noexcept { return m_add; }
    [[nodiscard]] QToolButton* removeKeyButton() const noexcept { return m_remove; }
    [[nodiscard]] QComboBox* typeMenu() const noexcept { return m_type; }
    [[nodiscard]] JoinTypePicker* diagram() const noexcept { return m_diagram; }
    [[nodiscard]] QPushButton* joinButton() const noexcept { return m_join; }
    // The menu of a key cell (column 0, 1 or 2 of row `row`).
    [[nodiscard]] QToolButton* cellButton(int row, int column) const;

private:
    void build(const QString& title);
    void load();
    void refresh();
    void fillCellMenu(QToolButton& button, const FrameJoinComparison& key, int column);
    void addKey();
    void removeSelectedKey();
    // The row grows from nothing to its height.
    void growRow(int row);
    // A picture of the row as it was, fading and folding away over the table.
    void fadeOutRow(const QPixmap& picture, int top);
    [[nodiscard]] std::optional<Uuid> selectedKey() const;

    JoinSheetModel* m_model = nullptr;
    JoinSheetModel::LoadResult m_loadResult = JoinSheetModel::LoadResult::missingFrame;
    QTableWidget* m_table = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_remove = nullptr;
    QComboBox* m_type = nullptr;
    JoinTypePicker* m_diagram = nullptr;
    QPushButton* m_join = nullptr;
    std::optional<Uuid> m_selected;
};

} // namespace vorn
