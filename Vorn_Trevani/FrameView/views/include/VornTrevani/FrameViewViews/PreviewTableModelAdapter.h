#pragma once
// A frame's computed preview made the model its preview table's grid reads
// (PreviewTableModel), and what the table shows kept across recomputations:
// the column widths (the grid asks them of this adapter, its policy) and,
// carried with them over the frame's step list, the grid's selection —
// restored exactly when steps are undone. While a column is being written
// the grid reads the preview with the new column among its columns
// (InsertedColumnModel) and the widths follow. It also answers the filter
// button in column titles: whether a column is filtered.
//
// Main thread only. The frame must outlive the adapter; the grid it shows in
// is not owned.

#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornTrevani/FrameView/PreviewTableModel.h"
#include "VornTrevani/FrameView/PreviewTableViewState.h"
#include "VornTrevani/FrameViewViews/FilterAccessoryDelegate.h"
#include "VornTrevani/Platform/PerformanceTracker.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <optional>

namespace vorn {

class DataFrame;
class FilterPanelController;
class InsertedColumnModel;
class TableGrid;

class PreviewTableModelAdapter : public QObject, public TableGridPolicy, public FilterAccessoryDelegate {
    Q_OBJECT

public:
    PreviewTableModelAdapter(DataFrame& frame, PreviewTableSnapshot snapshot, PreviewTableFeature features,
        QObject* parent = nullptr);
    ~PreviewTableModelAdapter() override;

    // Shows the preview in `grid` (made with this adapter as its policy): its
    // model, identity, cell font, the selection to start with, and the
    // widths it reports.
    void show(TableGrid& grid);

    [[nodiscard]] DataFrame& frame() const noexcept { return *m_frame; }
    [[nodiscard]] PreviewTableModel& model() noexcept { return *m_model; }
    [[nodiscard]] const PreviewTableModel& model() const noexcept { return *m_model; }
    [[nodiscard]] const PreviewTableViewState& viewState() const noexcept { return m_state; }

    // Takes the frame's new preview (nothing changes when it has none).
    void reload(DataFrame& frame);
    // The cell font and the default column width of the frame's settings,
    // applied on the next turn of the event loop (a call made while the grid
    // draws is safe). A width stored for every column keeps them all; when
    // the counts differ every column takes the new width.
    void setCellFont(const QFont& font, double columnWidth);

    // A column operation asked of the frame (a delete, rename or reorder):
    // its interval ("deleteColumn", "renameColumn", "reorderColumns") runs
    // until the next reload shows the recomputed preview; a new one ends the
    // one before.
    void beginColumnOperation(PointOfInterest operation);

    // While a column is being written the grid shows `inserted`; none: the
    // preview itself.
    void showInsertedColumn(InsertedColumnModel* inserted);
    [[nodiscard]] InsertedColumnModel* insertedColumn() const noexcept { return m_inserted; }
    // The preview's column under a grid column; none for the column being written.
    [[nodiscard]] std::optional<int64_t> previewColumn(int64_t gridColumn) const;

    // --- TableGridPolicy.
    [[nodiscard]] std::optional<double> columnWidth(const TableGrid& grid, int64_t column) const override;
    // Whole columns copy as the columns payload (a paste rebuilds them in
    // another frame) beside their tab-separated cells.
    bool copyCells(TableGrid& grid, const IndexSet& columns, const IndexSet& rows) override;
    // A columns payload pastes into this frame: the insert-columns sheet
    // (before the one selected column, if any), or a new frame of them.
    [[nodiscard]] bool canPaste(const TableGrid& grid) const override;
    bool pasteCells(TableGrid& grid, const IndexSet& columns, const IndexSet& rows) override;
    // Columns of a frame dropped here (this one's own too: they go in again,
    // joined to it) open the insert-columns sheet with the drop's place.
    std::optional<bool> dropExternalColumns(TableGrid& grid, int64_t dropColumn, const QMimeData& payload) override;

    // The quick look of a column (Show Details, Space): its name, the
    // engine's name of its type and its description from the frame's data
    // dictionary, with the way into the dictionary (which closes the quick
    // look). None for the column being written.
    QWidget* quickLookView(TableGrid& grid, int64_t column) override;

    // The filter button in each column title (with the column filters feature).
    std::shared_ptr<TableGridHeaderAccessory> headerAccessory(TableGrid& grid, int64_t column) override;

    // --- FilterAccessoryDelegate: the column's filter panel, in a floating
    // window of its own (one per table).
    bool showFilterPanel(const PreviewTableFilterAccessory* accessory, int64_t column, const QPointF& screenPoint) override;
    [[nodiscard]] bool isColumnFiltered(int64_t column) const override;
    [[nodiscard]] std::optional<int64_t> filterPanelColumn() const override;
    [[nodiscard]] FilterPanelController& filterPanelController() const noexcept { return *m_filterPanel; }

private:
    void setWidth(int64_t gridColumn, double width);
    // The frame and column names of a drag of whole columns, and the
    // frame's project (its file's bytes), which another open project's
    // canvas builds a frame of the columns from.
    void writeColumnDragPayload(const IndexSet& columns, QMimeData& payload) const;
    [[nodiscard]] std::vector<std::string> previewColumnNames(const IndexSet& gridColumns) const;

    DataFrame* m_frame;
    PreviewTableFeature m_features;
    PreviewTableModel* m_model = nullptr;
    PreviewTableViewState m_state;
    QPointer<TableGrid> m_grid;
    InsertedColumnModel* m_inserted = nullptr;
    // The width of the column being written, once resized.
    std::optional<double> m_insertedWidth;
    FilterPanelController* m_filterPanel;
    std::optional<SignpostInterval> m_columnOperation;
};

} // namespace vorn
