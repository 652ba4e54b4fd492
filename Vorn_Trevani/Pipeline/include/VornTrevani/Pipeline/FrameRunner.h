#pragma once
// The running work of one frame, kept apart from what the document stores
// of it: the latest-wins runners of the frame's own computation and of its
// filtered preview, the activity task of its newest computation, and the
// order its distribution work goes in (the columns an operation asked for
// first, and the distributions grid that shows the frame).
//
// One per frame, made on first demand by frameRunner() and owned by the
// frame as its child object, so it lives exactly as long as the frame: past
// the frame's controller (which the document drops when the frame is
// removed and makes again when Undo brings it back), without a document
// (the frame's own computation, FramePipeline, runs where no controller
// serves the frame), and across a new id. A copy of a frame starts with
// none.
//
// Main thread only.

#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/ProcessManager.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;

class FrameRunner final : public QObject {
    Q_OBJECT

public:
    // Answers the columns a view of the frame shows, in its order.
    using VisibleColumns = std::function<std::vector<std::string>()>;

    ~FrameRunner() override;

    // Latest-wins runners of the frame's own copy of the pipeline: its
    // computation and, apart so that neither drops the other's results and
    // loading flags, its filtered preview.
    [[nodiscard]] const std::shared_ptr<ProcessManager>& processManager() const noexcept { return m_processManager; }
    [[nodiscard]] const std::shared_ptr<ProcessManager>& filterProcessManager() const noexcept
    {
        return m_filterProcessManager;
    }

    // The activity task of the frame's newest computation while someone
    // (the activity centre, the computation) still holds it.
    [[nodiscard]] std::shared_ptr<PreviewActivityTask> activePreviewTask() const { return m_activePreviewTask.lock(); }
    // A new computation's task: the previous one's progress is cancelled,
    // and the new one is held weakly.
    void replaceActivePreviewTask(const std::shared_ptr<PreviewActivityTask>& task);

    // The distributions grid showing this frame: while set (and the frame's
    // view is `distributions`) it answers the column names of the grid's
    // items in grid order. The grid sets it and gives it back when it goes.
    [[nodiscard]] const VisibleColumns& visibleDistributionColumns() const noexcept { return m_visibleDistributionColumns; }
    void setVisibleDistributionColumns(VisibleColumns columns);

    // The columns asked for first, as prioritizeColumns left them.
    [[nodiscard]] const std::vector<std::string>& columnsPriority() const noexcept { return m_columnsPriority; }
    // Rebuilds columnsPriority: the names without duplicates, then the grid's
    // visible columns not among them (distributions view with a grid only).
    void prioritizeColumns(const std::vector<std::string>& columns);
    // All schema column names in the order distribution work goes: the
    // selected columns of this frame, the prioritised ones, the grid's
    // visible columns (distributions view with a grid only), the neighbours
    // of the selection (two either side), then the rest in schema order.
    [[nodiscard]] std::vector<std::string> updateColumnsPriority(const std::vector<std::string>& schemaColumns) const;

private:
    // Made by frameRunner() only, as the frame's child.
    explicit FrameRunner(DataFrame& frame);
    friend FrameRunner& frameRunner(DataFrame& frame);

    [[nodiscard]] bool showsDistributionGrid() const;

    DataFrame& m_frame;
    std::shared_ptr<ProcessManager> m_processManager = std::make_shared<ProcessManager>();
    std::shared_ptr<ProcessManager> m_filterProcessManager = std::make_shared<ProcessManager>();
    std::weak_ptr<PreviewActivityTask> m_activePreviewTask;
    std::vector<std::string> m_columnsPriority;
    VisibleColumns m_visibleDistributionColumns;
};

// The frame's runner, made on first demand.
[[nodiscard]] FrameRunner& frameRunner(DataFrame& frame);
// The frame's runner when one was made (none otherwise): for readers that
// must not make one.
[[nodiscard]] const FrameRunner* existingFrameRunner(const DataFrame& frame);

} // namespace vorn
