/*
 * Captures what a frame's preview table needs, so that it can be read without going back to the
 * frame. make() takes the frame's id, its transforms and one of two data sources, preferring the
 * Arrow preview over the materialized one. The accessors test the sources in that same order and
 * fall back to empty results when neither is set.
 */
#include "VornTrevani/FrameView/PreviewTableSnapshot.h"

#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"

namespace vorn {

// Yields nullopt when the state has no preview of either kind. A frame without a flow data frame
// still gets a snapshot, with its transforms left at their default.
std::optional<PreviewTableSnapshot> PreviewTableSnapshot::make(const DataFrame& frame)
{
    const FrameState& state = *frame.state();
    if (!state.arrowPreview && !state.preview)
        return std::nullopt;
    PreviewTableSnapshot snapshot;
    snapshot.m_id = frame.id();
    if (frame.flowDataFrame())
        snapshot.m_transforms = frame.flowDataFrame()->transforms();
    if (state.arrowPreview)
        snapshot.m_arrowData = state.arrowPreview;
    else
        snapshot.m_materialized = state.preview;
    return snapshot;
}

std::vector<std::string> PreviewTableSnapshot::columnNames() const
{
    if (m_arrowData)
        return m_arrowData->columnNames();
    return m_materialized ? m_materialized->columnNames() : std::vector<std::string>{};
}

std::vector<CastableType> PreviewTableSnapshot::columnTypes() const
{
    if (m_arrowData)
        return m_arrowData->columnTypes();
    return m_materialized ? m_materialized->columnTypes() : std::vector<CastableType>{};
}

int64_t PreviewTableSnapshot::columnCount() const
{
    if (m_arrowData)
        return m_arrowData->columnCount();
    return m_materialized ? m_materialized->nColumns() : 0;
}

int64_t PreviewTableSnapshot::rowCount() const
{
    if (m_arrowData)
        return m_arrowData->nRows();
    return m_materialized ? m_materialized->nRows() : 0;
}

// Nullopt stands for a null cell or for no data at all. A failed read from the materialized source
// gives an empty string instead, so it shows as blank and not as null.
std::optional<QString> PreviewTableSnapshot::text(int64_t column, int64_t row) const
{
    if (m_arrowData) {
        const auto value = m_arrowData->stringValue(column, row);
        return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
    }
    if (!m_materialized)
        return std::nullopt;
    const auto [ok, value] = m_materialized->getStringAt(column, row);
    if (!ok)
        return QString();
    return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
}

// Leaves id and transforms out, so snapshots of different frames can match.
bool PreviewTableSnapshot::showsSameData(const PreviewTableSnapshot& other) const
{
    return m_arrowData == other.m_arrowData && m_materialized == other.m_materialized;
}

} // namespace vorn
