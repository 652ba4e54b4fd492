#pragma once
// The lower pane of the change-history page: the selected node's detail
// view (or, for a node without one, the steps up to it under "Changes (n)")
// beside the frame as it stood there in a preview table; with nothing
// selected "Changes" over an empty list and "Select a node to view data". With the
// rename step's Save and Cancel while it is edited, and on request the
// change overlay (what the node's step did to the table: its columns marked,
// the row count's change in the footer); during a timeline edit,
// the editing frame in its own table, where the column menus add the steps
// to insert.
//
// Each frame shown here is internal: never an item of the document, its
// controller made when shown and removed when it goes. What a node's frame
// computed is kept for the node: going back to a node shows its rows,
// schema and counts again at once and computes nothing. Graph nodes get
// new ids on every rebuild of the graph, which drops the kept previews
// (forgetPreviews). Main thread only.

#include <VornTrevani/ChangeHistory/NodeGraph.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/TableGrid/TableDiff.h>

#include <QWidget>

#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;

namespace vorn {

class ChangeHistoryDetailView;
class ChangeSummaryList;
class DashedBorder;
class DataFrame;
class Document;
class StepDiffLoader;
class UndoManager;

class ChangeHistoryBottomPanel final : public QWidget {
    Q_OBJECT

public:
    // `pageUndo`, the page's own undo stack, takes the steps made in the
    // tables shown here (none: the document's); it must outlive the panel.
    ChangeHistoryBottomPanel(Document* document, UndoManager* pageUndo, QWidget* parent = nullptr);
    ~ChangeHistoryBottomPanel() override;

    // `state`: the holding frame up to the node; `index`: the step (none for
    // a source).
    void showNode(const GraphNode& node, const FlowDataFramePtr& state, std::optional<size_t> index);
    void clear();
    // The graph was rebuilt: no node the kept previews belong to is met again.
    void forgetPreviews();
    [[nodiscard]] size_t keptPreviewCount() const noexcept { return m_previewCache.size(); }
    // The editing frame of a timeline edit (none: back to the node view).
    void showTimelineEditFrame(const FlowDataFramePtr& editingFlow);
    [[nodiscard]] const std::shared_ptr<DataFrame>& timelineEditFrame() const noexcept { return m_editingFrame; }
    // What the editing frame's query editor reads in place of the document's
    // frames, and where its Apply goes (true: taken).
    void setTimelineEditQueryHooks(
        std::map<Uuid, FlowDataFramePtr> overrides, std::function<bool(const FlowDataFramePtr& queryFlow)> apply);

    [[nodiscard]] bool canEdit() const;
    // Edit mode: the step's editor takes the keyboard; Tab goes from its
    // fields to Cancel and Save before the rows.
    void beginEdit();
    [[nodiscard]] ChangeHistoryDetailView* detailView() const noexcept { return m_detail.get(); }
    [[nodiscard]] const std::shared_ptr<DataFrame>& previewFrame() const noexcept { return m_previewFrame; }
    [[nodiscard]] QWidget* previewView() const noexcept { return m_previewView; }
    [[nodiscard]] ChangeSummaryList* changeSummary() const noexcept { return m_changeSummary; }
    [[nodiscard]] QLabel* placeholder() const noexcept { return m_empty; }
    // Edit mode: the bar under the step editor and the border around it.
    [[nodiscard]] QWidget* editBar() const noexcept { return m_editBar; }
    [[nodiscard]] QPushButton* editCancelButton() const noexcept { return m_editCancel; }
    [[nodiscard]] QPushButton* editSaveButton() const noexcept { return m_editSave; }
    [[nodiscard]] DashedBorder* editBorder() const noexcept { return m_editBorder; }

    // The least widths of the two panes.
    static constexpr int minimumSummaryWidth = 200;
    static constexpr int minimumDetailWidth = 300;

    // The change overlay on the preview, kept across selections while shown.
    void setDiffOverlayShown(bool shown);
    [[nodiscard]] bool isDiffOverlayShown() const noexcept { return m_diffShown; }
    // The diff the overlay shows, none while it shows nothing.
    [[nodiscard]] const std::optional<TableDiff>& shownDiff() const noexcept { return m_diff; }

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // Save of an edited step: the replacement the detail view handed back.
    void editSaved(const vorn::AnyTransform& replacement);
    // The edit ended (saved, cancelled or refused); its bar is gone.
    void editFinished();
    void editingFlowReplaced(const std::shared_ptr<vorn::FlowDataFrame>& flow);
    void diffOverlayChanged();

private:
    // Bound, the frame computes itself; unbound, it shows only what it is given.
    std::shared_ptr<DataFrame> makeInternalFrame(const FlowDataFramePtr& flow, bool bind = true);
    // Keeps what the shown node's frame computed, once it is complete.
    void keepShownPreview();
    void dropFrame(std::shared_ptr<DataFrame>& frame, QWidget*& view);
    // Removes the frame's controller and its advisories from the document.
    void releaseFrame(const std::shared_ptr<DataFrame>& frame);
    // The shown node's frame leaves the panel: its computation stops, its
    // view hides, and both go with the next node's view being made (or at
    // once with `now`).
    void retirePreview(bool now);
    void dropRetiredPreviews();
    // Makes the table of the shown node's frame, once the frame's
    // computation has gone to its worker (posted after the frame is bound).
    void makePreviewView();
    void endEdit();
    void refreshDiffOverlay();
    void showDiff(std::optional<TableDiff> diff);
    // Configures the detail view with the shown step; with `readsEngine`
    // false its models read no columns from the engine yet.
    void configureDetail(bool readsEngine);
    // Once the preview's rows show (or it failed), the detail view reads
    // what it needs of the engine: its reads never hold the rows back.
    void configureDetailWhenPreviewShows();

    Document* m_document;
    UndoManager* m_pageUndo;
    QStackedWidget* m_stack;
    QSplitter* m_split;
    QWidget* m_previewHost;
    QWidget* m_detailHost;
    QWidget* m_editBar;
    QPushButton* m_editCancel;
    QPushButton* m_editSave;
    DashedBorder* m_editBorder;
    QLabel* m_empty;
    ChangeSummaryList* m_changeSummary;
    bool m_placedDivider = false;
    std::shared_ptr<DataFrame> m_previewFrame;
    QWidget* m_previewView = nullptr;
    // The graph node whose frame is shown, and what each node's frame computed.
    std::optional<Uuid> m_shownNodeId;
    std::unordered_map<Uuid, FrameStatePtr> m_previewCache;
    // Frames shown before, with their hidden views, until they are dropped.
    std::vector<std::pair<std::shared_ptr<DataFrame>, QWidget*>> m_retired;
    std::unique_ptr<ChangeHistoryDetailView> m_detail;
    bool m_detailReadsEngine = false;
    QMetaObject::Connection m_previewShown;
    FlowDataFramePtr m_state;
    std::optional<size_t> m_index;
    std::shared_ptr<DataFrame> m_editingFrame;
    QWidget* m_editingView = nullptr;
    StepDiffLoader* m_diffLoader;
    bool m_diffShown = false;
    std::optional<TableDiff> m_diff;
};

} // namespace vorn
