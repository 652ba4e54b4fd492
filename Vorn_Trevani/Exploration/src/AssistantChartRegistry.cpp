/*
 * Keeps one table of chart operations per document, created on first request as the document's
 * child, so Qt deletes it with the document.
 */
#include "VornTrevani/Exploration/AssistantChartOperations.h"

#include "VornTrevani/Document/Document.h"

namespace vorn {

AssistantChartRegistry& AssistantChartRegistry::of(Document& document)
{
    if (auto* found = document.findChild<AssistantChartRegistry*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new AssistantChartRegistry(&document);
}

void AssistantChartRegistry::add(const Uuid& chartId, AssistantChartOperations* operations)
{
    // Stored before the signal, so a directly connected slot can already find it.
    m_entries[chartId] = operations;
    emit added(QString::fromStdString(chartId.toString()));
}

void AssistantChartRegistry::remove(const Uuid& chartId, const AssistantChartOperations* operations)
{
    // A late remove from replaced operations must not drop the newer entry under the same id.
    const auto found = m_entries.find(chartId);
    if (found != m_entries.end() && found->second == operations)
        m_entries.erase(found);
}

AssistantChartOperations* AssistantChartRegistry::find(const Uuid& chartId) const
{
    const auto found = m_entries.find(chartId);
    return found == m_entries.end() ? nullptr : found->second;
}

} // namespace vorn
