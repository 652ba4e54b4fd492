#pragma once
// Reconnecting a chart whose dataset frame is gone (deleted, or a reference
// that names no frame of the project) to a frame of its document: the frames
// the user can choose, and the relink itself as one undoable step.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class DataChart;
class Document;
class ObservableUndoManager;

struct DatasetChoice {
    Uuid frameId;
    QString name;
    friend bool operator==(const DatasetChoice&, const DatasetChoice&) = default;
};

// The document's frames that are not hidden, in the document's item order,
// each under its pipeline's name. The chart's current frame is among them.
[[nodiscard]] std::vector<DatasetChoice> datasetChoices(const Document& document);

// What a relink did: whether the chart's frame changed, and the object its
// undo step is registered under (owned by the chart; none without an undo
// manager), through which the step can be taken back.
struct DatasetRelink {
    bool changed = false;
    QPointer<QObject> undoTarget;
};

// The chart reads `frameId` from now on. With an undo manager the change is
// one step that undo reverts (and redo makes again); it carries no action
// name of its own. Nothing changes, and nothing is recorded, when the chart
// reads that frame already.
DatasetRelink relinkChartDataset(DataChart& chart, const Uuid& frameId, ObservableUndoManager* undoManager);

// Takes back the relink just made, as if it had never been: the chart reads
// `previous` again and the relink's undo and redo steps are dropped (a load
// from the new frame failed, so the relink did not stand).
void revertChartDatasetRelink(DataChart& chart, const std::optional<Uuid>& previous, const DatasetRelink& relink,
    ObservableUndoManager* undoManager);

} // namespace vorn
