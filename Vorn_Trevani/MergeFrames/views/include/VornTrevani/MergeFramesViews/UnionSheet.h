#pragma once
// "Configure Union": the mapping of frame 1's columns onto frame 2's with
// each output column's type, the engine's suggestion to start with. Each
// column cell is a menu of its frame's columns and NULL; "Remove unmatched
// columns" strikes the unmatched rows through in red (the union keeps only
// matched rows either way). A spinner turns while the engine works (on a
// worker); an engine failure is shown in the sheet. "Union", the default
// button, needs at least one matched row, and says so while there is none.
//
// It closes itself when a frame is missing or not computed yet, or when the
// frames' data lives in two places (the alert is posted). Escape and
// "Cancel" close it at any time, also while it loads, and change nothing.
//
// Main thread only. The document must outlive the sheet.

#include "VornTrevani/MergeFrames/UnionSheetModel.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vorn {

class UnionSheet : public QDialog {
    Q_OBJECT

public:
    UnionSheet(Document& document, const UnionItem& request, QWidget* parent = nullptr);

    [[nodiscard]] UnionSheetModel& model() noexcept { return *m_model; }
    [[nodiscard]] UnionSheetModel::LoadResult loadResult() const noexcept { return m_loadResult; }
    [[nodiscard]] QTableWidget* mappingTable() const noexcept { return m_table; }
    [[nodiscard]] QCheckBox* removeUnmatchedBox() const noexcept { return m_removeUnmatched; }
    [[nodiscard]] QPushButton* unionButton() const noexcept { return m_union; }
    [[nodiscard]] QProgressBar* spinner() const noexcept { return m_spinner; }
    [[nodiscard]] QLabel* messageLabel() const noexcept { return m_message; }
    [[nodiscard]] QToolButton* cellButton(int row, int column) const;

private:
    void refresh();

    UnionSheetModel* m_model = nullptr;
    UnionSheetModel::LoadResult m_loadResult = UnionSheetModel::LoadResult::missingFrame;
    QTableWidget* m_table = nullptr;
    QCheckBox* m_removeUnmatched = nullptr;
    QPushButton* m_union = nullptr;
    QProgressBar* m_spinner = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace vorn
