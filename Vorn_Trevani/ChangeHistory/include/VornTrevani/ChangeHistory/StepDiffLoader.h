#pragma once
// What the last step of a frame did to its table, for the change overlay
// of the change history's preview: the schemas and shapes of the frame
// with and without that step, read from the document's engine on a worker
// over a snapshot, compared into a TableDiff on the main thread. The newest
// load wins: an older answer arriving late is dropped, and so is every
// answer after the loader is destroyed.
//
// Main thread only.

#include <VornTrevani/TableGrid/TableDiff.h>

#include <VornCore/Frame/FlowDataFrame.h>

#include <QObject>

#include <functional>
#include <optional>

namespace vorn {

class Document;

class StepDiffLoader final : public QObject {
    Q_OBJECT

public:
    explicit StepDiffLoader(QObject* parent = nullptr);

    // `done` runs on the main thread, never inside `load`: with the diff of
    // the frame's last step, or none for a frame without steps, without an
    // engine or when a schema cannot be read (a shape that cannot be read
    // leaves its row count absent).
    void load(Document* document, const FlowDataFramePtr& frame, std::function<void(std::optional<TableDiff>)> done);
    // Drops the answer of the running load.
    void cancel() { ++m_generation; }

private:
    uint64_t m_generation = 0;
};

} // namespace vorn
