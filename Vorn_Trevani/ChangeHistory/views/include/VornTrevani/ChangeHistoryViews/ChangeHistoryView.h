#pragma once
// The change-history page of one frame: the graph on its canvas, the bar
// of node actions (or of the open timeline edit or conflict resolution)
// and the bottom panel. It hosts the ChangeHistoryEditor over the frame,
// hears only its own frame's flow changes and is the document's change-
// history page while it lives (an open edit is unsaved work).
//
// Main thread only.

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>

#include <QWidget>

#include <memory>

class QSplitter;
class QStackedWidget;

namespace vorn {

class ChangeHistoryActionBar;
class ChangeHistoryBottomPanel;
class ConflictResolutionBar;
class DataFrame;
class GraphCanvasView;
class TimelineEditBar;

class ChangeHistoryView final : public QWidget, private ChangeHistoryHost {
    Q_OBJECT

public:
    explicit ChangeHistoryView(std::shared_ptr<DataFrame> frame, QWidget* parent = nullptr);
    ~ChangeHistoryView() override;

    [[nodiscard]] ChangeHistoryEditor& editor() noexcept { return *m_editor; }
    [[nodiscard]] GraphCanvasView* canvas() const noexcept { return m_canvas; }
    [[nodiscard]] ChangeHistoryBottomPanel* bottomPanel() const noexcept { return m_bottom; }
    [[nodiscard]] ConflictResolutionBar* conflictBar() const noexcept { return m_conflictBar; }
    [[nodiscard]] TimelineEditBar* timelineEditBar() const noexcept { return m_timelineBar; }
    [[nodiscard]] ChangeHistoryActionBar* actionBar() const noexcept { return m_actionBar; }
    [[nodiscard]] const std::shared_ptr<DataFrame>& dataFrame() const noexcept { return m_frame; }

    void selectNode(const GraphNodePtr& node, bool scroll);

    // The drag of a node: the frame as it stood there, as this process's
    // own drag (ChangeHistoryNodeDrag).
    void startNodeDrag(const GraphNodePtr& node);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // ChangeHistoryHost
    FlowDataFramePtr liveFlow() const override;
    void writeFlow(const FlowDataFramePtr& flow) override;
    Document* document() const override;
    bool confirmUnverifiedImpacts() override;
    void playCommitAnimation(std::function<void()> done) override;

    void refreshBars();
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
    QSplitter* m_split = nullptr;
    bool m_framed = false;
};

} // namespace vorn
