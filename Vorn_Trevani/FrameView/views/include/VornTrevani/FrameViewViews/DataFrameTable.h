#pragma once
// The table of a frame inside its body: the frame's preview table, and
// around it a find bar above, a pane above the table where a new column's
// expression is written (it opens while the frame inserts a column, whose
// preview then stands in the table), a dashed border while a filter or
// query preview stands in for the frame's own, and a loading veil while the
// preview is computed.
//
// It is the owner side of the table's requests (the relay's signals), which
// become undoable steps of the frame (or open the sheet the request needs);
// the table's selection is restored by undo along with the step. Steps go to
// the undo scope whoever makes the table gives it: the change-history page's
// own stack, or the document's. Data files dropped on the table become
// frames of the document.
//
// Follows the frame's controller: a new preview reloads the table (and makes
// it, the first time), new display settings change the cell font and column
// width, the custom-column state opens and closes the insert pane, the
// preview type shows the border; the loading state (announced for every
// frame) shows the veil for this frame only.
//
// Main thread only. The frame must outlive the table.

#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/FrameView/ContainerType.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/TableGrid/TableGridAction.h"

#include "VornTrevani/Document/DataFrameSettings.h"

#include <QPointer>

#include <memory>

namespace vorn::editor {
class PillTextView;
}

namespace vorn {

class CollapsibleSplitView;
class DashedBorder;
class DataFrame;
class InsertColumnEditor;
class InsertedColumnModel;
class LoadingOverlayView;
class TableDiffAnnotation;
class TableGridFindBar;
class UndoManager;

class DataFrameTable : public DataFrameWidget {
    Q_OBJECT

public:
    static constexpr int insertColumnDividerSize = InsertColumnFooter::barHeight;
    using ColumnNames = PreviewTableRequestRelay::ColumnNames;
    using TextChange = PreviewTableRequestRelay::TextChange;

    // `undoScope` takes the table's steps and must outlive the table.
    DataFrameTable(DataFrame& frame, ContainerType containerType, PreviewTableFeature features, UndoManager& undoScope,
        QWidget* parent = nullptr);
    ~DataFrameTable() override;

    [[nodiscard]] PreviewTableController* previewTableController() const noexcept { return m_controller.get(); }
    [[nodiscard]] LoadingOverlayView* loadingOverlay() const noexcept { return m_loadingOverlay; }
    [[nodiscard]] DashedBorder* dashedBorder() const noexcept { return m_dashedBorder; }
    [[nodiscard]] CollapsibleSplitView* collapsibleSplitView() const noexcept { return m_split; }
    // Made when the insert-column pane first opens; null before.
    [[nodiscard]] InsertColumnEditor* insertColumnEditor() const noexcept { return m_insertColumnEditor; }
    [[nodiscard]] InsertColumnFooter* insertColumnFooter() const noexcept { return m_insertColumnFooter; }
    [[nodiscard]] QWidget* findBarContainer() const noexcept { return m_findBarContainer; }
    // Made when Find first opens it (most tables are never searched); null
    // before.
    [[nodiscard]] TableGridFindBar* findBar() const noexcept { return m_findBar; }
    // "<frame id>-insertColumn-<container>": the id the pane answers to.
    [[nodiscard]] QString insertColumnPaneId() const;

    // The undo scope the table was given.
    [[nodiscard]] UndoManager* undoManager() const noexcept { return &m_undoScope; }

    void applySettings(const DataFrameSettings& settings);
    // Reloads the table from the frame.
    void refresh();
    // The change-history annotation of this table, kept for a table made later.
    void setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation);

    // Insert Column: ends a column being inserted, else starts one at the
    // first selected column (the alert sound without one or without a table).
    void toggleInsertColumn();
    // Column > Split...: opens the split sheet for the first selected column
    // of the table. False (nothing opens) unless columnToSplit() names one.
    bool splitFirstSelectedColumn();
    // The column Split... would split: the first selected column of the
    // table, when the frame's schema has it as a text column (only text
    // splits); none otherwise.
    [[nodiscard]] std::optional<std::string> columnToSplit() const;
    // Split Column: the split sheet for the first selected column.
    void splitSelectedColumn();
    // The Edit menu's find items; false when the table cannot find (no table yet).
    bool performTextFinderAction(TableGridAction action);
    [[nodiscard]] bool validateTextFinderAction(TableGridAction action) const;
    // Gives the keyboard to the table as the document's selection asks;
    // false when it refuses (not shown, value counts selected, no column).
    bool becomeFirstResponder();

    // The column being inserted: its grid position, and its preview text.
    [[nodiscard]] std::optional<int64_t> customColumnIndex() const;
    [[nodiscard]] QString customColumnText(int64_t row) const;

    // --- The preview table's requests (its relay's signals), as steps of the
    // frame in the table's undo scope, each undone with the selection shown
    // before it.
    void previewTableRenameColumn(const std::string& oldName, const std::string& newName);
    void previewTableDeleteColumns(const ColumnNames& names);
    void previewTableReorderColumns(const ColumnNames& names);
    void previewTableCastColumns(const ColumnNames& names, const CastableType& type);
    void previewTableChangeText(const ColumnNames& names, TextChange change);
    void previewTableDuplicateColumns(const ColumnNames& names);
    void previewTableSplitColumn(const std::string& name);
    void previewTableInsertColumn(int64_t position);
    // No order: the Sort By sheet opens with these columns.
    void previewTableSortColumns(const ColumnNames& names, std::optional<SortOrder> order);
    void previewTableGroupBy(const ColumnNames& names);
    void previewTableDropDuplicates(const ColumnNames& names, DropDuplicatesKeepOption keep);
    // The document's alert sound (a refused request).
    void previewTableBeep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Makes the preview table once the frame has a preview; false before.
    bool makeController();
    // The frame's controller announced `changes`.
    void frameDidChange(FrameChanges changes);
    void viewStateDidChange(FrameChanges changes);
    void customColumnDidChange();
    void makeInsertColumnPane();
    // The find bar, made once the preview table is; null before.
    TableGridFindBar* makeFindBar();
    void insertColumnPaneDidCollapse(bool collapsed);
    void placeSplit();
    void selectFirstColumn();
    // Runs `change` as one undo entry together with the restoring of the
    // table's current selection.
    void withSelectionUndo(const std::function<void(UndoManager*)>& change);
    void registerSelectionUndo(UndoManager& undoManager, PreviewTableState state);

    PreviewTableFeature m_features;
    ContainerType m_containerType;
    UndoManager& m_undoScope;
    InsertColumnFooter* m_insertColumnFooter = nullptr;
    InsertColumnEditor* m_insertColumnEditor = nullptr;
    std::unique_ptr<PreviewTableController> m_controller;
    // After the controller: it reads the controller's model, and goes first.
    std::unique_ptr<InsertedColumnModel> m_insertedColumn;
    QWidget* m_splitHost = nullptr;
    CollapsibleSplitView* m_split = nullptr;
    QWidget* m_findBarContainer = nullptr;
    TableGridFindBar* m_findBar = nullptr;
    DashedBorder* m_dashedBorder = nullptr;
    LoadingOverlayView* m_loadingOverlay = nullptr;
    // A computation of the frame's preview runs (its loading flag is up).
    bool m_computing = false;
    QPointer<editor::PillTextView> m_editorTextView;
    std::shared_ptr<const TableDiffAnnotation> m_pendingDiffAnnotation;
    std::optional<std::pair<QFont, double>> m_font;
};

} // namespace vorn
