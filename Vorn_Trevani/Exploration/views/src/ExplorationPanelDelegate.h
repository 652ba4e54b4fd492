#pragma once
// The page's side of the inspector panels: the tab's live chart (its
// commit), live previews on its chart view and the commits of the panels'
// edits as undo steps (its item edits).
//
// Previews go through the tab's preview queue, which the direct
// edits on the chart page share: the newest preview waits for the page's
// draw of the one before it. A commit drops what is still waiting, so no
// stale preview is drawn over a committed chart; an item's commit keeps
// its patch, so the page is not mounted again for a value it already shows.
//
// Main thread only. The tab's commit, preview queue and item edits, the
// document and the chart view core are held weakly: without the first three
// (the tab taken apart) the delegate does nothing.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ItemAnchorHost.h"

#include <QPointer>

#include <functional>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class ChartPreviewQueue;
class Document;
class ExplorationChartCommit;
class ExplorationItemEdits;

class ExplorationPanelDelegate final : public panels::InspectorPanelDelegate, public panels::ItemAnchorHost {
public:
    ExplorationPanelDelegate(ExplorationChartCommit& commit, ChartPreviewQueue& previews, ExplorationItemEdits& items,
        Document& document, charts::ChartViewCore& chartView, std::function<void(const QString&)> revealColumn,
        QObject* parent = nullptr);

    [[nodiscard]] const std::optional<chart::Chart>& liveChart() const override;
    void applyLivePatches(const std::vector<chart::PropertyPatch>& patches) override;
    void pushChartLive(const chart::Chart& chart) override;
    bool commitItemChange(const chart::ChartItem& item, const std::optional<chart::PropertyPatch>& patch,
        const QString& actionName) override;
    void setSelectionChromeSuppressed(bool suppressed) override;
    [[nodiscard]] inspector::DataExtent columnExtent(const QString& column) const override;
    void revealColumn(const QString& column) override;
    [[nodiscard]] inspector::DataExtent reportedAxisDomain(const std::string& axisId) const override;
    [[nodiscard]] inspector::DataExtent axisDataExtent(const std::string& axisId) const override;
    [[nodiscard]] std::string themeId() const override;
    bool applyTheme(const std::string& themeId) override;
    bool setChartBackground(const std::optional<chart::Color>& color, const QString& actionName) override;
    bool setPlotMargins(const chart::EdgeInsets& insets) override;
    void resetPlotArea() override;
    void refreshInspector() override;
    [[nodiscard]] bool showsPinGuides() const override;
    void setShowsPinGuides(bool on) override;
    // Read and decoded on the background pool, stored in the document's
    // assets on the main thread; a file that is no picture gets the
    // "Couldn't Add Image" alert.
    void importImage(const QString& path, std::function<void(std::optional<ImportedImage>)> done) override;
    // How the inspector is shown again for the current selection.
    void setRefreshInspector(std::function<void()> refresh) { m_refreshInspector = std::move(refresh); }
    [[nodiscard]] std::optional<chart::DataKind> columnKind(const QString& column) const override;
    // The item keeps its place in the plot as drawn now and is pinned.
    void setItemAnchor(const std::string& id, chart::Anchor anchor) override;

private:
    // Runs a panel's commit after dropping its waiting previews; when the
    // live chart is left as it was, the page is brought back to it.
    bool committingOverPreviews(const std::function<bool()>& commit);
    // Whether the tab's roles are all there still.
    [[nodiscard]] bool reachesTab() const;
    QPointer<ExplorationChartCommit> m_commit;
    QPointer<ChartPreviewQueue> m_previews;
    QPointer<ExplorationItemEdits> m_items;
    QPointer<Document> m_document;
    QPointer<charts::ChartViewCore> m_chartView;
    std::function<void(const QString&)> m_revealColumn;
    std::function<void()> m_refreshInspector;
};

} // namespace vorn
