#pragma once
// The facts a shelf resolution sends about the bound columns: each column's
// kind, distinct count and integer flag from the source's types and value
// counts, and the source's row count. The row count is the frame's known
// shape when there is one, else counted by the engine on a worker, never on
// the main thread. Only the newest collection answers with its facts; an
// older one (or one still running when the collector goes) answers none, so
// its edit can be told it was not applied.
//
// Main thread: collect and every callback. The engine work runs on the
// given thread pool over a frame snapshot.

#include "VornTrevani/Exploration/ShelfResolution.h"

#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Preview/AnalysisFrame.h>

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace vorn {

class PreviewEngine;

// Columns without a type get no entry; repeats collapse.
[[nodiscard]] ShelfStatisticsMap collectShelfColumnStatistics(const std::vector<std::string>& columns,
    const std::function<std::optional<CastableType>(const std::string&)>& typeOf,
    const std::function<std::optional<int64_t>(const std::string&)>& distinctCountOf);

struct ShelfRowCountSource {
    // The frame's computed shape, when known: no engine call.
    std::optional<int64_t> knownRowCount;
    // Without an engine and frame (no usable source) the count is absent.
    std::shared_ptr<const PreviewEngine> engine;
    std::shared_ptr<const AnalysisFrame> frame;
    ExternalCredentials credentials;
};

struct CollectedShelfStatistics {
    // Absent when unknown or the engine failed.
    std::optional<int64_t> rowCount;
    ShelfStatisticsMap statistics;
};

class ShelfStatisticsCollector final : public QObject {
    Q_OBJECT

public:
    // None: a newer collection superseded this one, or the collector went.
    using Callback = std::function<void(std::optional<CollectedShelfStatistics>)>;

    // `pool` runs the engine work (the global pool when null).
    explicit ShelfStatisticsCollector(QThreadPool* pool = nullptr, QObject* parent = nullptr);
    ~ShelfStatisticsCollector() override;

    // Answers at once when no engine call is needed, else from the event loop.
    void collect(ShelfStatisticsMap statistics, ShelfRowCountSource source, Callback callback);
    [[nodiscard]] bool isCounting() const noexcept { return static_cast<bool>(m_pending); }

private:
    void supersede();

    QThreadPool* m_pool;
    uint64_t m_token = 0;
    Callback m_pending;
    ShelfStatisticsMap m_pendingStatistics;
};

} // namespace vorn
