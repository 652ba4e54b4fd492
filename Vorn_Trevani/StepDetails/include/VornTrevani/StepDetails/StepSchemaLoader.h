#pragma once
// The columns a step of a frame reads: the schema of the frame's source
// followed by the steps before it, asked of the document's engine on a
// worker thread over a snapshot taken when `load` is called. The newest
// load wins: an older answer arriving late is dropped, and so is every
// answer after the loader is destroyed.
//
// Main thread only; `loaded` is emitted on the main thread, never inside
// `load`.

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/Schema.h>

#include <QObject>

#include <cstdint>
#include <optional>

namespace vorn {

class Document;

class StepSchemaLoader final : public QObject {
    Q_OBJECT

public:
    explicit StepSchemaLoader(QObject* parent = nullptr);

    // Starts reading the schema of `frame` with its first `stepCount` steps
    // (all when it has fewer). Without a document or an engine the answer is
    // a failure, posted like any other.
    void load(Document* document, const FlowDataFrame& frame, size_t stepCount);
    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }

signals:
    // The schema, or none when the engine could not compute it.
    void loaded(const std::optional<vorn::Schema>& schema);
    void loadingChanged(bool loading);

private:
    void finish(uint64_t generation, const std::optional<Schema>& schema);

    uint64_t m_generation = 0;
    bool m_loading = false;
};

} // namespace vorn
