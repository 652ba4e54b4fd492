#pragma once
// The table of a frame inside its body: the frame's preview table, a loading
// veil while the preview is computed, and the owner side of the table's
// requests, which become undoable steps of the frame (or open the sheet the
// request needs). The table's selection is restored by undo along with the
// step.
//
// Follows the frame's controller: a new preview reloads the table (and makes
// it, the first time), the loading state shows the veil, new display
// settings change the cell font and column width.
//
// Main thread only. The frame must outlive the table.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"

#include "VornTrevani/Document/DataFrameSettings.h"


#include <memory>

namespace vorn {

class DataFrame;
class LoadingOverlayView;
class UndoManager;

// The cell font of a display setting; none when the named font is missing.
[[nodiscard]] std::optional<QFont> cellFont(const DataFrameSettings& settings);

class DataFrameTable : public DataFrameWidget, public PreviewTableDelegate {
    Q_OBJECT

public:
    DataFrameTable(DataFrame& frame, PreviewTableFeature features, QWidget* parent = nullptr);
    ~DataFrameTable() override;

    [[nodiscard]] PreviewTableController* previewTableController() const noexcept { return m_controller.get(); }
    [[nodiscard]] LoadingOverlayView* loadingOverlay() const noexcept { return m_loadingOverlay; }
    // The document's undo manager (none without a document).
    [[nodiscard]] UndoManager* undoManager() const;

    void applySettings(const DataFrameSettings& settings);
    // Reloads the table from the frame, making it when the frame first has a preview.
    void refresh();

    // --- PreviewTableDelegate.
    void previewTableRenameColumn(PreviewTableController&, const Uuid& frameId, const std::string& oldName,
        const std::string& newName) override;
    void previewTableDeleteColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names) override;
    void previewTableReorderColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names) override;
    void previewTableCastColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        const CastableType& type) override;
    void previewTableChangeText(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        TextChange change) override;
    void previewTableDuplicateColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names) override;
    void previewTableSplitColumn(PreviewTableController&, const Uuid& frameId, const std::string& name) override;
    void previewTableInsertColumn(PreviewTableController&, const Uuid& frameId, int64_t position) override;
    void previewTableSortColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        std::optional<SortOrder> order) override;
    void previewTableGroupBy(PreviewTableController&, const std::vector<std::string>& names) override;
    void previewTableDropDuplicates(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        DropDuplicatesKeepOption keep) override;
    void previewTableBeep() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // True when the request is this table's for this frame; beeps otherwise.
    bool accepts(const PreviewTableController& controller, const Uuid& frameId);
    // Runs `change` as one undo entry together with the restoring of the
    // table's current selection.
    void withSelectionUndo(const std::function<void(UndoManager*)>& change);
    void registerSelectionUndo(UndoManager& undoManager, PreviewTableState state);

    PreviewTableFeature m_features;
    std::unique_ptr<PreviewTableController> m_controller;
    QWidget* m_placeholder = nullptr;
    LoadingOverlayView* m_loadingOverlay = nullptr;
    std::optional<std::pair<QFont, double>> m_font;
};

} // namespace vorn
