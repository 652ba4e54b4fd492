#pragma once
// The change-history page of one frame: the graph on its canvas, the bar
// of node actions (or of the open timeline edit or conflict resolution)
// and the bottom panel. It hosts the ChangeHistoryEditor over the frame,
// hears only its own frame's flow changes. Its registration gives the window
// the editor's undo manager, its unsaved edits (an open edit or conflict) and
// the frame an open edit works on. Edit › Duplicate on the page duplicates
// the document's chosen items, or with none chosen the page's frame.
//
// Main thread only.

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>
#include <VornTrevani/Platform/EditCommandResponder.h>

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace vorn {

class ChangeHistoryActionBar;
class ChangeHistoryBottomPanel;
class CollapsibleSplitView;
class DashedBorder;
class ConflictResolutionBar;
class DataFrame;
class GraphCanvasView;
class TimelineEditBar;

class ChangeHistoryView final : public QWidget, public EditCommandResponder, private ChangeHistoryHost {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    // The split of the page: the graph above, the bars as its divider, the
    // collapsible panel below (id "<frame id>-changeHistory").
    static constexpr int dividerHeight = 28;
    static constexpr int minimumCanvasHeight = 200;
    static constexpr int minimumBottomPanelHeight = 150;
    static constexpr double canvasHeightRatio = 0.6;

    explicit ChangeHistoryView(std::shared_ptr<DataFrame> frame, QWidget* parent = nullptr);
    ~ChangeHistoryView() override;

    [[nodiscard]] ChangeHistoryEditor& editor() noexcept { return *m_editor; }
    [[nodiscard]] GraphCanvasView* canvas() const noexcept { return m_canvas; }
    [[nodiscard]] ChangeHistoryBottomPanel* bottomPanel() const noexcept { return m_bottom; }
    [[nodiscard]] ConflictResolutionBar* conflictBar() const noexcept { return m_conflictBar; }
    [[nodiscard]] TimelineEditBar* timelineEditBar() const noexcept { return m_timelineBar; }
    [[nodiscard]] ChangeHistoryActionBar* actionBar() const noexcept { return m_actionBar; }
    [[nodiscard]] const std::shared_ptr<DataFrame>& dataFrame() const noexcept { return m_frame; }
    [[nodiscard]] CollapsibleSplitView* splitView() const noexcept { return m_split; }
    // The dashed frame around the graph while a conflict resolution is open
    // (orange, green once nothing remains); none before the first.
    [[nodiscard]] DashedBorder* conflictBorder() const noexcept { return m_conflictBorder; }
    // The panel grew by `panelChange` (shrank when negative): the graph
    // scrolls by half of it, never above its top.
    void adjustCanvasScroll(int panelChange);

    void selectNode(const GraphNodePtr& node, bool scroll);

    // EditCommandResponder: Duplicate.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

    // The drag of a node: the frame as it stood there, as this process's
    // own drag (ChangeHistoryNodeDrag).
    void startNodeDrag(const GraphNodePtr& node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // ChangeHistoryHost
    FlowDataFramePtr liveFlow() const override;
    void writeFlow(const FlowDataFramePtr& flow) override;
    Document* document() const override;
    bool confirmUnverifiedImpacts() override;
    void playCommitAnimation(std::function<void()> done) override;
    std::shared_ptr<DataFrame> timelineEditFrame() const override;

    void refreshBars();
    // The bar of the page's state (a conflict's, a timeline edit's or the
    // node actions), brought up to date.
    void showCurrentBar();
    void showConflictBorder(bool shown, bool resolved);
    void placeConflictBorder();
    // Previous (−1: the node's input) or Next (+1: its first output) of the
    // selected node; with none selected, the frame's last change.
    // The new frame of the node's state, named as the Create New Frame sheet says.
    void makeFrameFrom(const GraphNodePtr& node, const QString& name);
    void selectAdjacentChange(int step);
    void refreshSelection();
    void showNodeMenu(const GraphNodePtr& node, const QPoint& at);
    void createFrame(const GraphNodePtr& node);
    void showNotice(const QString& message);

    std::shared_ptr<DataFrame> m_frame;
    std::unique_ptr<ChangeHistoryEditor> m_editor;
    GraphCanvasView* m_canvas;
    QStackedWidget* m_bars;
    ChangeHistoryActionBar* m_actionBar;
    TimelineEditBar* m_timelineBar;
    ConflictResolutionBar* m_conflictBar;
    ChangeHistoryBottomPanel* m_bottom;
    CollapsibleSplitView* m_split = nullptr;
    DashedBorder* m_conflictBorder = nullptr;
    bool m_framed = false;
};

} // namespace vorn
