/*
 * Gathers the column statistics and row count that a layout query needs. Column facts are looked
 * up directly, while an unknown row count is fetched on a thread pool and delivered through the
 * collector's event loop. One request is pending at a time: a new one raises the token and answers
 * the old one with nullopt, so its late result is ignored.
 */
#include "VornTrevani/Exploration/ShelfStatisticsCollector.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/FrameShape.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <exception>

namespace vorn {

namespace {

Q_LOGGING_CATEGORY(lcShelfStatistics, "vorn.exploration.shelfStatistics")

} // namespace

ShelfStatisticsMap collectShelfColumnStatistics(const std::vector<std::string>& columns,
    const std::function<std::optional<CastableType>(const std::string&)>& typeOf,
    const std::function<std::optional<int64_t>(const std::string&)>& distinctCountOf)
{
    ShelfStatisticsMap out;
    for (const std::string& column : columns) {
        if (out.contains(column))
            continue;
        // A column of unknown type is left out altogether, and its distinct count is not asked
        // for.
        if (const auto type = typeOf(column))
            out.emplace(column, shelfColumnStatistics(*type, distinctCountOf(column)));
    }
    return out;
}

ShelfStatisticsCollector::ShelfStatisticsCollector(QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , m_pool(pool ? pool : &backgroundPool())
{
}

// A callback still waiting is answered with nullopt here, not silently dropped.
ShelfStatisticsCollector::~ShelfStatisticsCollector() { supersede(); }

void ShelfStatisticsCollector::supersede()
{
    // Raised before the callback runs, so a job still at work finds its token outdated. The
    // exchange clears m_pending first for the same reason: the callback may start a new request.
    ++m_token;
    if (auto pending = std::exchange(m_pending, nullptr))
        pending(std::nullopt);
}

void ShelfStatisticsCollector::collect(ShelfStatisticsMap statistics, ShelfRowCountSource source, Callback callback)
{
    supersede();
    // Answers before collect returns, so callers must be ready for a callback during the call.
    // Without an engine or a frame the row count stays unknown.
    if (source.knownRowCount || !source.engine || !source.frame) {
        callback(CollectedShelfStatistics {source.knownRowCount, std::move(statistics)});
        return;
    }
    const uint64_t token = m_token;
    m_pending = std::move(callback);
    m_pendingStatistics = std::move(statistics);
    QPointer<ShelfStatisticsCollector> self(this);
    // The job carries its own source and token; the statistics wait in m_pendingStatistics and are
    // not touched by the worker.
    m_pool->start([self, token, source = std::move(source)] {
        std::optional<int64_t> rows;
        try {
            // If this throws, rows stays empty and the statistics are still delivered, with an
            // unknown row count.
            rows = source.engine->getShape(*source.frame, source.credentials).nRows;
        } catch (const std::exception&) {
            // Engine messages may quote the user's data: log only the step.
            qCDebug(lcShelfStatistics) << "row count failed";
        }
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, token, rows] {
                if (!self || token != self->m_token)
                    return; // superseded: already answered none
                // Taken out before the call, so that the callback can start a new collect without
                // its pending request being overwritten.
                auto pending = std::exchange(self->m_pending, nullptr);
                if (pending)
                    pending(CollectedShelfStatistics {rows, std::move(self->m_pendingStatistics)});
            },
            Qt::QueuedConnection);
    });
}

} // namespace vorn
