/*
 * Holds what the item panels share: sections built on first use, lookups in the delegate's live
 * chart, and the cycle of preview and commit. sendLivePatch() and previewItem() open a live phase
 * and suppress the selection chrome; commitItem(), endLivePhase() or settleLivePhase() closes it
 * and brings the chrome back.
 */
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include "ChartSpec/Chart/Chart.h"

namespace vorn::panels {

using namespace chart;

InspectorPanel::InspectorPanel(QObject* parent)
    : QObject(parent)
{
}

// A section with a parent is left to that parent, and one already deleted reads as null; only
// sections never placed in a widget are deleted here.
InspectorPanel::~InspectorPanel()
{
    for (const auto& section : m_owned)
        if (section && !section->parent())
            delete section.data();
}

const std::vector<inspector::CollapsibleSectionView*>& InspectorPanel::sections()
{
    if (!m_sections) {
        m_sections = makeSections();
        for (auto* section : *m_sections)
            m_owned.emplace_back(section);
    }
    return *m_sections;
}

void InspectorPanel::refresh(const ChartItem&) {}

std::vector<inspector::CollapsibleSectionView*> InspectorPanel::makeSections()
{
    return {};
}

std::optional<Color> InspectorPanel::chartBackgroundColor() const
{
    if (!m_delegate || !m_delegate->liveChart())
        return std::nullopt;
    return m_delegate->liveChart()->background;
}

std::optional<EdgeInsets> InspectorPanel::chartPadding() const
{
    if (!m_delegate || !m_delegate->liveChart())
        return std::nullopt;
    return m_delegate->liveChart()->margin;
}

const ChartItem* InspectorPanel::chartItem(const std::string& id) const
{
    if (!m_delegate || !m_delegate->liveChart())
        return nullptr;
    for (const ChartItem& item : m_delegate->liveChart()->items)
        if (item.id() == id)
            return &item;
    return nullptr;
}

void InspectorPanel::sendLivePatch(const PropertyPatch& patch)
{
    if (!m_delegate)
        return;
    m_livePhase = true;
    m_delegate->setSelectionChromeSuppressed(true);
    m_delegate->applyLivePatches({patch});
}

void InspectorPanel::previewItem(const ChartItem& item)
{
    if (!m_delegate || !m_delegate->liveChart())
        return;
    // The change is made in a copy, so the delegate's chart is not edited directly. If no item has
    // this id, nothing is pushed and no live phase starts.
    Chart preview = *m_delegate->liveChart();
    for (ChartItem& candidate : preview.items)
        if (candidate.id() == item.id()) {
            candidate = item;
            m_livePhase = true;
            m_delegate->setSelectionChromeSuppressed(true);
            m_delegate->pushChartLive(preview);
            return;
        }
}

bool InspectorPanel::commitItem(const ChartItem& item, const std::optional<PropertyPatch>& patch, const QString& actionName)
{
    if (!m_delegate)
        return false;
    // Committing can run code that destroys the delegate, so it is held by a QPointer and tested
    // again before the chrome is restored. The live phase ends even when the commit returns false.
    const QPointer<InspectorPanelDelegate> delegate = m_delegate;
    const bool committed = delegate->commitItemChange(item, patch, actionName);
    m_livePhase = false;
    if (delegate)
        delegate->setSelectionChromeSuppressed(false);
    return committed;
}

void InspectorPanel::endLivePhase(const std::string& itemId)
{
    if (!m_delegate)
        return;
    // The flag is cleared before the push and the refresh, so code they call already sees the
    // phase as ended. The chart is pushed again only if a preview was open.
    const bool wasLive = std::exchange(m_livePhase, false);
    if (wasLive && m_delegate->liveChart())
        m_delegate->pushChartLive(*m_delegate->liveChart());
    m_delegate->setSelectionChromeSuppressed(false);
    if (const ChartItem* item = chartItem(itemId)) {
        // refresh() gets a copy because the pointer leads into the live chart's items, which may
        // change while the controls are set.
        const ChartItem current = *item;
        refresh(current);
    }
}

// Closes the phase without pushing the chart or refreshing, unlike endLivePhase().
void InspectorPanel::settleLivePhase()
{
    m_livePhase = false;
    if (m_delegate)
        m_delegate->setSelectionChromeSuppressed(false);
}

void InspectorPanel::revealColumn(const QString& column)
{
    if (m_delegate)
        m_delegate->revealColumn(column);
}

} // namespace vorn::panels
