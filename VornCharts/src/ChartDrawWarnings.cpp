/*
 * Keeps the last reported validation warnings until the render completes, then publishes them with
 * that drawing and empties the store, so a draw without warnings publishes an empty list.
 */
#include "VornCharts/ChartDrawWarnings.h"

#include <utility>

namespace vorn::charts {

ChartDrawWarnings::ChartDrawWarnings(ChartViewCore& core, QObject* parent)
    : QObject(parent)
{
    connect(&core, &ChartViewCore::validationWarnings, this,
        [this](const std::vector<ChartValidationWarning>& warnings) { m_reported = warnings; });
    connect(&core, &ChartViewCore::renderCompleted, this, [this] {
        m_drawn = std::exchange(m_reported, {});
        emit drawCompleted(m_drawn);
    });
}

} // namespace vorn::charts
