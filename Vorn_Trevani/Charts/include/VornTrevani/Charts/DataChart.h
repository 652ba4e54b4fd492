#pragma once
// The chart item of a project (kind Exploration), as far as the document
// model needs it: identity, name, hidden flag, the data it reads (dataset
// frame, dynamic frame), its specification text and its canvas link.
//
// The chart's record (an element of the project's "explorations" array) is
// owned by the chart editor's model; this item keeps the whole record as it
// was read and writes it back with only the fields above brought up to date,
// so every key it does not interpret survives open and save unchanged. The
// members it interprets are written first, always in the same order (the
// four states always), then the others as stored, then "links".
//
// Reading checks what this item interprets and fails the record otherwise:
// "id" (UUID) and "name" (string) are required; "schemaVersion" must be an
// integer when present; "datasetFrameId" and "dynamicFrameId" UUIDs,
// "chartSpecJSON" a string, "isHidden" a Boolean, "links" an array of link
// objects with a string "type" (a "canvas" link needs "id", "rect" and
// "zOrder"), each when present and not null.
//
// "themeId" (a string, "default" when absent) and "plotsAllPoints" (a
// Boolean, false when absent) are interpreted too and fail the record when
// they have another type.
//
// The exploration's four stored states ("aggregateState", "shelfLayout",
// "filterState", "interactionState") are interpreted too, but a state that does not read does
// not fail the chart: the chart gets that state's default, remembers which
// states were unreadable (its editor shows the unreadable-chart notice) and
// writes the stored value back unchanged until the state is set anew. A
// chart without "shelfLayout" gets one built from its aggregate state.
//
// The charts are stored in the project's "explorations" array; older files
// also hold "canvasCharts", converted on reading (DataChart::itemKind).
//
// Main thread only. Owned by the document.

#include "VornTrevani/Charts/ChartExportSettings.h"
#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ExplorationFilterState.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/Charts/ShelfLayout.h"
#include "VornTrevani/Document/CanvasGeometry.h"
#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DocumentManager.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Where a chart is shown on the canvas.
struct CanvasChartLink {
    Uuid id;
    QRectF rect;
    double zOrder = 0;
    friend bool operator==(const CanvasChartLink&, const CanvasChartLink&) = default;

    // {"type":"canvas","id","rect","zOrder"}
    [[nodiscard]] Json toJson(const NonFiniteReporter& report = {}) const;
    static CanvasChartLink fromJson(const Json& value);
};

struct LegacyCanvasChart;

class DataChart final : public DocumentItem {
    Q_OBJECT

public:
    // A new chart record {"schemaVersion":3,"id","name","isHidden":false};
    // its theme is the one last applied to any chart (the setting
    // lastAppliedThemeKey), else the appearance's (AppearanceTheme.h).
    DataChart(Document* document, std::string name, std::optional<Uuid> datasetFrameId);
    // The setting under which the chart editor keeps the theme it applied last.
    static constexpr const char* lastAppliedThemeKey = "Charts.Theme.LastApplied";
    static std::shared_ptr<DataChart> make(Document* document, std::string name = "Chart",
        std::optional<Uuid> datasetFrameId = std::nullopt);
    // A copy of `source` for `document` (paste, duplicate): a fresh id, the
    // source's name, data binding, specification, states, theme and export
    // settings, and every member kept for later versions; no links, not
    // hidden, no undo history. The caller gives it its own name and place.
    static std::shared_ptr<DataChart> copying(Document* document, const DataChart& source);

    [[nodiscard]] Uuid id() const override { return m_id; }
    // The record is written with the item's id, so it follows.
    void renewId(const Uuid& id) override { m_id = id; }
    [[nodiscard]] DocumentItemType type() const override { return DocumentItemType::Exploration; }
    [[nodiscard]] std::string name() const override { return m_name; }
    void setName(std::string name) override;
    // The canvas link's rectangle and z-order; zero without a canvas link,
    // where setting them changes nothing.
    [[nodiscard]] QRectF rect() const override;
    void setRect(const QRectF& rect) override;
    [[nodiscard]] double zOrder() const override;
    // A chart is on the canvas exactly while it has a canvas link.
    [[nodiscard]] bool isPlacedOnCanvas() const override { return m_canvasLink.has_value(); }
    void setZOrder(double zOrder) override;

    // The frame the chart reads; deleting that frame deletes the chart.
    [[nodiscard]] std::optional<Uuid> datasetFrameId() const override { return m_datasetFrameId; }
    void setDatasetFrameId(std::optional<Uuid> id);
    [[nodiscard]] const std::optional<Uuid>& dynamicFrameId() const noexcept { return m_dynamicFrameId; }
    void setDynamicFrameId(std::optional<Uuid> id);
    [[nodiscard]] const std::optional<std::string>& chartSpecJSON() const noexcept { return m_chartSpecJSON; }
    void setChartSpecJSON(std::optional<std::string> spec);
    // The theme the chart is styled with ("default", "dark", …); the editor
    // sets it with each applied theme.
    [[nodiscard]] const std::string& themeId() const noexcept { return m_themeId; }
    void setThemeId(std::string themeId);
    // The user chose to draw every row although the source has more than the
    // point limit; saved with the chart. A change marks the document edited
    // (plotsAllPointsChanged follows).
    [[nodiscard]] bool plotsAllPoints() const noexcept { return m_plotsAllPoints; }
    void setPlotsAllPoints(bool plotsAllPoints);
    // Never configured: reads `frameId`, has no specification, no query, no
    // links, and default shelves, aggregation and filters.
    [[nodiscard]] bool isPristine(const Uuid& frameId) const;
    [[nodiscard]] const ShelfLayout& shelfLayout() const noexcept { return m_shelfLayout; }
    void setShelfLayout(ShelfLayout layout);
    [[nodiscard]] const ExplorationAggregateState& aggregateState() const noexcept { return m_aggregateState; }
    void setAggregateState(ExplorationAggregateState state);
    [[nodiscard]] const ExplorationFilterState& filterState() const noexcept { return m_filterState; }
    void setFilterState(ExplorationFilterState state);
    // The pointer interactions the chart shows; saved with it.
    [[nodiscard]] const ExplorationInteractionState& interactionState() const noexcept { return m_interactionState; }
    void setInteractionState(ExplorationInteractionState state);
    // The record keys of the states that did not read ("aggregateState",
    // "shelfLayout", "filterState", "interactionState"), in that order; setting a state takes
    // its key off the list.
    [[nodiscard]] const std::vector<std::string>& unreadableStates() const noexcept { return m_unreadableStates; }
    [[nodiscard]] bool hasUnreadableState() const noexcept { return !m_unreadableStates.empty(); }
    // How the chart was last exported as an image ("chartExportSettings"),
    // read leniently; none when absent or unreadable (an unreadable value is
    // written back as it is until settings are stored).
    [[nodiscard]] std::optional<ChartExportSettings> chartExportSettings() const;
    // Stores the settings and marks the document edited; settings equal to
    // the stored ones change nothing.
    void updateChartExportSettings(const ChartExportSettings& settings);
    // The "type" of every link the chart holds, in the order it writes them
    // ("canvas"; a later version's type as stored; empty when it has none).
    [[nodiscard]] std::vector<std::string> linkTypes() const;
    [[nodiscard]] const std::optional<CanvasChartLink>& canvasLink() const noexcept { return m_canvasLink; }
    // Replaces every canvas link (none removes them); other links keep their order.
    void setCanvasLink(std::optional<CanvasChartLink> link);

    [[nodiscard]] Json toJson(const NonFiniteReporter& report = {}) const;
    static std::shared_ptr<DataChart> fromJson(const Json& value);

    // DocumentItem
    [[nodiscard]] std::optional<Json> writeRecord(SaveFindings& findings) override;
    // A dataset that is no frame item, a dynamic frame the document lacks.
    void auditReferences(IntegrityAudit& audit) const override;
    // The image items of its specification (chartImageAssetIds).
    [[nodiscard]] std::vector<std::string> imageAssetIds() const override;
    // The chart's record under a fresh id, with one canvas link (fresh id)
    // at this chart's place; none when the chart is not on the canvas.
    [[nodiscard]] std::shared_ptr<DocumentItem> canvasCopy() const override;

    // The charts' registration with the documents: "explorations", with the
    // legacy "canvasCharts" converted (convertLegacyCanvasCharts).
    static DocumentItemKind itemKind();

signals:
    void chartChanged();
    void plotsAllPointsChanged();

private:
    DataChart(const Uuid& id, Json record);
    // Builds a merged chart from another chart's record.
    friend std::vector<std::shared_ptr<DataChart>> convertLegacyCanvasCharts(
        const std::vector<std::shared_ptr<DataChart>>& explorations, const std::vector<LegacyCanvasChart>& legacy);

    Uuid m_id;
    std::string m_name;
    std::optional<Uuid> m_datasetFrameId;
    std::optional<Uuid> m_dynamicFrameId;
    std::optional<std::string> m_chartSpecJSON;
    std::string m_themeId = "default";
    bool m_plotsAllPoints = false;
    // Reads the three states from m_record (fromJson).
    void readStates();
    void markReadable(const char* key);

    ShelfLayout m_shelfLayout;
    ExplorationAggregateState m_aggregateState;
    ExplorationFilterState m_filterState;
    ExplorationInteractionState m_interactionState;
    std::vector<std::string> m_unreadableStates;
    // The first canvas link; the other links stay in m_record.
    std::optional<CanvasChartLink> m_canvasLink;
    // The record as read, written back with the fields above brought up to date.
    HeldJson m_record;
};

using DataChartPtr = std::shared_ptr<DataChart>;

// An older file's canvas chart entry ("canvasCharts"): read, never written by
// the document.
struct LegacyCanvasChart {
    Uuid id;
    std::string name;
    Uuid explorationId;
    QRectF rect;
    double zOrder = 0;
    bool isHidden = false;

    static LegacyCanvasChart fromJson(const Json& value);
};

// The first chart of `items`, in their order, that was never configured for
// the frame (DataChart::isPristine); none when every chart of the frame was.
[[nodiscard]] DataChartPtr pristineChart(const std::vector<DocumentItemPtr>& items, const Uuid& frameId);
// The first chart of `items`, in their order, that reads the frame; none
// when no chart does.
[[nodiscard]] DataChartPtr firstChartOfFrame(const std::vector<DocumentItemPtr>& items, const Uuid& frameId);

// The chart list of a file that may hold legacy canvas chart entries: each
// chart named by an entry becomes the merged chart of the first such entry;
// other entries are dropped; with no entries the list is returned unchanged.
// A merged chart has the entry's id, name and hidden flag, the exploration's
// record otherwise, and one canvas link at the entry's rectangle and z-order
// (the exploration's links are not carried over).
[[nodiscard]] std::vector<DataChartPtr> convertLegacyCanvasCharts(const std::vector<DataChartPtr>& explorations,
    const std::vector<LegacyCanvasChart>& legacy);

// The asset ids a chart specification names: elements of its top-level
// "items" array whose "type" is "image" and whose "assetId" is a string.
// Anything malformed gives none.
[[nodiscard]] std::vector<std::string> chartImageAssetIds(const std::optional<std::string>& chartSpecJSON);

} // namespace vorn
