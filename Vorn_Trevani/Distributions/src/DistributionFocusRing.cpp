/*
 * Keeps the one set of columns, within one frame, that currently has the focus ring, shared
 * through a single instance, and signals when that set changes.
 */
#include "VornTrevani/Distributions/DistributionFocusRing.h"

#include <algorithm>

namespace vorn {

DistributionFocusRing& DistributionFocusRing::application()
{
    static DistributionFocusRing ring;
    return ring;
}

void DistributionFocusRing::show(const Uuid& frameId, std::vector<std::string> columns)
{
    Ringed ringed {frameId, std::move(columns)};
    // Showing the same frame and the same columns in the same order again sends no signal.
    if (m_ringed == ringed)
        return;
    m_ringed = std::move(ringed);
    emit changed();
}

void DistributionFocusRing::hide()
{
    if (!m_ringed)
        return;
    m_ringed.reset();
    emit changed();
}

bool DistributionFocusRing::rings(const Uuid& frameId, const std::string& column) const
{
    return m_ringed && m_ringed->frameId == frameId && std::ranges::find(m_ringed->columns, column) != m_ringed->columns.end();
}

} // namespace vorn
