#pragma once
// The base of every panel that edits one element of an exploration's chart.
// A panel is a plain object that owns its sections (built once, on the first
// read of `sections`), loads the selected element into its controls in
// `refresh`, and turns edits into changes of the live chart in three ways:
//
//   sendLivePatch  one property shown on the page; nothing recorded
//   previewItem    the element replaced on the page; nothing recorded
//   commitItem     the element replaced in the live chart, one undo step
//
// A preview starts a live phase (the page hides its selection chrome); the
// phase always ends: with a commit, or — when an edit ends leaving the
// element as it was, or on text that does not read — by `endLivePhase`,
// which shows the live chart again, reloads the controls and brings the
// chrome back.
//
// The delegate (the exploration's page) is held weakly: once it goes, every
// operation does nothing. Handlers look their element up again by id, so an
// element that vanished makes an edit do nothing.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorChannelSection.h"

#include "ChartSpec/Patches/PropertyPatch.h"
#include "ChartSpec/Values/Color.h"
#include "ChartSpec/Values/DataTable.h"
#include "ChartSpec/Values/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::chart {
struct Chart;
class ChartItem;
}

namespace vorn::inspector {
class CollapsibleSectionView;
}

namespace vorn::panels {

// What a panel needs of the page that shows it. Tests fake it.
class InspectorPanelDelegate : public QObject {
public:
    using QObject::QObject;

    // The chart being edited; none until one is loaded.
    [[nodiscard]] virtual const std::optional<chart::Chart>& liveChart() const = 0;
    // Live: the patches applied on the page, which keeps its data.
    virtual void applyLivePatches(const std::vector<chart::PropertyPatch>& patches) = 0;
    // Live: this chart drawn instead of the live one, the page keeping its data.
    virtual void pushChartLive(const chart::Chart& chart) = 0;
    // The item replaces the one with its id in the live chart, as one undo
    // step under the name; false when the chart holds no such item.
    virtual bool commitItemChange(const chart::ChartItem& item, const std::optional<chart::PropertyPatch>& patch,
        const QString& actionName) = 0;
    virtual void setSelectionChromeSuppressed(bool suppressed) = 0;
    // The numeric extent of a column's values, when known.
    [[nodiscard]] virtual inspector::DataExtent columnExtent(const QString& column) const = 0;
    // Shows the column in the exploration's column list.
    virtual void revealColumn(const QString& column) = 0;
    // The domain the page last drew the axis with, in the axis's units (a
    // time axis in milliseconds since 1970), once the page has told one.
    [[nodiscard]] virtual inspector::DataExtent reportedAxisDomain(const std::string& /*axisId*/) const
    {
        return std::nullopt;
    }
    // The extent of the data the axis shows, once the page has summarised it.
    [[nodiscard]] virtual inspector::DataExtent axisDataExtent(const std::string& /*axisId*/) const
    {
        return std::nullopt;
    }

    // ---- the chart's own settings and pictures. A page without them keeps
    // these answers: nothing is changed and nothing is offered.
    // The theme the chart is styled with.
    [[nodiscard]] virtual std::string themeId() const { return "default"; }
    // False when the theme was not applied (the user declined).
    virtual bool applyTheme(const std::string& /*themeId*/) { return false; }
    // One undo step under the name; false when nothing was recorded.
    virtual bool setChartBackground(const std::optional<chart::Color>& /*color*/, const QString& /*actionName*/)
    {
        return false;
    }
    // False when refused (they would leave no plot area) or not recorded.
    virtual bool setPlotMargins(const chart::EdgeInsets& /*insets*/) { return false; }
    virtual void resetPlotArea() { }
    // The inspector shows the current selection again (after an edit the
    // page declined).
    virtual void refreshInspector() { }
    // The pin guides of free-standing items, a setting of the page.
    [[nodiscard]] virtual bool showsPinGuides() const { return false; }
    virtual void setShowsPinGuides(bool /*on*/) { }
    // A picture file read and stored off the main thread; the answer comes
    // on the main thread: the stored asset, or none when the file is no
    // picture the chart can show (the page has said why).
    struct ImportedImage {
        std::string assetId;
        int64_t pixelWidth = 0;
        int64_t pixelHeight = 0;
    };
    virtual void importImage(const QString& /*path*/, std::function<void(std::optional<ImportedImage>)> done)
    {
        if (done)
            done(std::nullopt);
    }
    // The kind of a column's values (numbers, dates, text), when known: a
    // label's format is previewed on a value of that kind.
    [[nodiscard]] virtual std::optional<chart::DataKind> columnKind(const QString&) const { return std::nullopt; }
};

class InspectorPanel : public QObject {
    Q_OBJECT

public:
    explicit InspectorPanel(QObject* parent = nullptr);
    // Deletes the sections no one has taken into a widget tree.
    ~InspectorPanel() override;

    void setDelegate(InspectorPanelDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] InspectorPanelDelegate* delegate() const { return m_delegate.data(); }

    // Built by makeSections on the first read, then the same objects.
    const std::vector<inspector::CollapsibleSectionView*>& sections();

    // Loads the element into the controls; an element of another kind
    // changes nothing.
    virtual void refresh(const chart::ChartItem& item);

    [[nodiscard]] std::optional<chart::Color> chartBackgroundColor() const;
    [[nodiscard]] std::optional<chart::EdgeInsets> chartPadding() const;
    // The live chart's item with the id; none without a delegate or chart.
    [[nodiscard]] const chart::ChartItem* chartItem(const std::string& id) const;

    void sendLivePatch(const chart::PropertyPatch& patch);
    // The live chart with this item in place of the one with its id, drawn;
    // an id the chart does not hold draws nothing.
    void previewItem(const chart::ChartItem& item);
    // True when an undo step was recorded. The selection chrome is shown
    // again either way.
    bool commitItem(const chart::ChartItem& item, const std::optional<chart::PropertyPatch>& patch,
        const QString& actionName);
    // An edit ended without a change: the page shows the live chart again
    // (when something was previewed), the element is loaded again and the
    // chrome shown.
    void endLivePhase(const std::string& itemId);
    // A chart setting (not an item) was committed by the panel itself: the
    // live phase ends without a push, and the chrome is shown again.
    void settleLivePhase();
    void revealColumn(const QString& column);

    [[nodiscard]] bool isInLivePhase() const noexcept { return m_livePhase; }

protected:
    virtual std::vector<inspector::CollapsibleSectionView*> makeSections();

private:
    QPointer<InspectorPanelDelegate> m_delegate;
    std::optional<std::vector<inspector::CollapsibleSectionView*>> m_sections;
    std::vector<QPointer<inspector::CollapsibleSectionView>> m_owned;
    bool m_livePhase = false;
};

} // namespace vorn::panels
