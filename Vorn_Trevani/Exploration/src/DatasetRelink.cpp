#include "VornTrevani/Exploration/DatasetRelink.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

namespace vorn {

namespace {

// Sets the frame and registers the step that sets `other` back, which in
// turn registers this one again (undo's registration becomes the redo).
void setFrameRegistering(const QPointer<DataChart>& chart, const std::optional<Uuid>& frame,
    const std::optional<Uuid>& other, const QPointer<QObject>& target, const QPointer<ObservableUndoManager>& undo)
{
    if (!chart)
        return;
    chart->setDatasetFrameId(frame);
    // Registered under the target's address only: a step of a chart that is
    // gone does nothing, and no removal runs while a document is torn down.
    if (undo && target)
        undo->registerUndo(static_cast<const void*>(target.data()),
            [chart, other, frame, target, undo] { setFrameRegistering(chart, other, frame, target, undo); });
}

} // namespace

std::vector<DatasetChoice> datasetChoices(const Document& document)
{
    std::vector<DatasetChoice> out;
    for (const auto& frame : document.frames())
        if (!frame->isHidden())
            out.push_back({frame->id(), QString::fromStdString(frame->name())});
    return out;
}

DatasetRelink relinkChartDataset(DataChart& chart, const Uuid& frameId, ObservableUndoManager* undoManager)
{
    const std::optional<Uuid> previous = chart.datasetFrameId();
    if (previous == frameId)
        return {};
    DatasetRelink out;
    out.changed = true;
    // A target of its own per relink: taking one relink back drops its steps
    // and no other's.
    if (undoManager)
        out.undoTarget = new QObject(&chart);
    setFrameRegistering(QPointer<DataChart>(&chart), frameId, previous, out.undoTarget,
        QPointer<ObservableUndoManager>(undoManager));
    return out;
}

void revertChartDatasetRelink(DataChart& chart, const std::optional<Uuid>& previous, const DatasetRelink& relink,
    ObservableUndoManager* undoManager)
{
    if (!relink.changed)
        return;
    if (undoManager && relink.undoTarget)
        undoManager->removeAllActions(static_cast<const void*>(relink.undoTarget.data()));
    delete relink.undoTarget.data();
    chart.setDatasetFrameId(previous);
}

} // namespace vorn
