#pragma once
// Shows one frame's computed preview in a TableGrid, in three parts with one
// job each: the model adapter turns the frame's preview into the model the
// grid reads and keeps the widths and selection across recomputations
// (PreviewTableModelAdapter); the menu builder answers the grid's menu
// requests (PreviewTableMenuBuilder); the request relay carries what the user
// asks to the frame and to the table's owner as request signals
// (PreviewTableRequestRelay). The controller holds the grid and the parts,
// and answers the application's "goToColumn" and "jumpToRow" for its frame.
//
// The owner calls reload() when the frame's preview changes and connects the
// relay's requests to the frame's column operations. While a column is being
// written (with the custom-column preview feature) an animated dashed border
// outlines it below the titles, following it as the columns scroll and
// resize.
//
// Main thread only. The frame must outlive the controller.

#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornTrevani/FrameViewViews/PreviewTableMenuBuilder.h"
#include "VornTrevani/FrameViewViews/PreviewTableModelAdapter.h"
#include "VornTrevani/FrameViewViews/PreviewTableRequestRelay.h"

#include <QFont>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace vorn {

class DashedBorder;
class DataFrame;
class InsertedColumnModel;
class TableGrid;
class UndoManager;

class PreviewTableController : public QWidget {
    Q_OBJECT

public:
    // Null when the frame has no preview yet. `undoScope` takes the steps the
    // table makes itself (typed cell edits); none: they are not undoable.
    static std::unique_ptr<PreviewTableController> make(DataFrame& frame, PreviewTableFeature features,
        UndoManager* undoScope, QWidget* parent = nullptr);
    ~PreviewTableController() override;

    [[nodiscard]] TableGrid* tableGrid() const noexcept { return m_grid; }
    [[nodiscard]] PreviewTableModel& model() noexcept { return m_adapter->model(); }
    [[nodiscard]] const PreviewTableModel& model() const noexcept { return m_adapter->model(); }
    [[nodiscard]] PreviewTableFeature features() const noexcept { return m_features; }
    [[nodiscard]] const PreviewTableViewState& viewState() const noexcept { return m_adapter->viewState(); }
    [[nodiscard]] PreviewTableModelAdapter& adapter() const noexcept { return *m_adapter; }
    [[nodiscard]] PreviewTableMenuBuilder& menus() const noexcept { return *m_menus; }
    [[nodiscard]] PreviewTableRequestRelay& requests() const noexcept { return *m_requests; }

    // Takes the frame's new preview (nothing changes when it has none).
    void reload(DataFrame& frame);
    // The cell font and the default column width of the frame's settings;
    // widths stored for every column stay as they are (the default is then
    // that of columns to come), otherwise every column takes the new width.
    void setCellFont(const QFont& font, double columnWidth);
    // While a column is being written the grid shows `inserted`; none: the preview.
    void showInsertedColumn(InsertedColumnModel* inserted);
    // The outline of the column being written; none without the feature.
    [[nodiscard]] DashedBorder* insertedColumnBorder() const noexcept { return m_insertedColumnBorder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewTableController(DataFrame& frame, PreviewTableSnapshot snapshot, PreviewTableFeature features,
        UndoManager* undoScope, QWidget* parent);
    void goToColumn(const QVariantMap& userInfo);
    void jumpToRow(const QVariantMap& userInfo);
    // Lays the border over the column being written, clipped to the cells
    // in view (below the titles, right of the row numbers); hidden while no
    // column is being written or it is scrolled out of view.
    void placeInsertedColumnBorder();

    PreviewTableFeature m_features;
    // Before the grid: the grid asks it (its policy) until the grid goes.
    PreviewTableModelAdapter* m_adapter = nullptr;
    TableGrid* m_grid = nullptr;
    PreviewTableRequestRelay* m_requests = nullptr;
    PreviewTableMenuBuilder* m_menus = nullptr;
    DashedBorder* m_insertedColumnBorder = nullptr;
};

} // namespace vorn
