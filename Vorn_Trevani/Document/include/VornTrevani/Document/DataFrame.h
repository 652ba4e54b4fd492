#pragma once
// The document item of one data frame. It wraps the frame's definition (a
// FlowDataFrame: source plus ordered steps) and keeps what the application
// knows about the frame while the project is open: its place on the canvas,
// its display settings, the text of its query editor, its data dictionary,
// what the user chose for its computation, and (read-only) the state its
// controller computed for the views (FrameState).
//
// Stored record (an element of the project's "frames" array), keys in order:
// "id", "flowDataFrame", "rect", "zOrder", "isHidden", "view", "showFilters",
// "settings", "sqlQuery", "frameDictionary" (only when present). Older files
// keep the canvas fields in "canvasElement", which is read and never written.
// Everything else starts at its initial value after every load, copy and
// creation. The frame's running work (its computations' runners, their
// activity task, the order of its distribution work) is not kept here: the
// Pipeline's FrameRunner holds it.
//
// Main thread only. Owned by the document (shared with undo actions).

#include "VornTrevani/Document/CanvasGeometry.h"
#include "VornTrevani/Document/DataFrameSettings.h"
#include "VornTrevani/Document/DocumentFwd.h"
#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/FrameView.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Signal.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/TimeBucketGranularity.h>
#include <VornCore/Sources/FlowSource.h>

#include <QByteArray>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Named only: some 370 sources include this header, and most of them reach
// neither the frame's definition nor its rules, values or snapshot. Whoever
// does includes FlowDataFrame.h, FilterRule.h, FilterValue.h or FrameState.h.
class AnyTransform;
class UndoManager;
struct FilterRule;
struct FilterSuggestion;
struct FilterValue;

class DataFrame final : public DocumentItem {
    Q_OBJECT

public:
    static constexpr int64_t customColumnPreviewPageSize = 10000;
    static constexpr int64_t customColumnPreviewPageTolerance = 1000;
    // The pasteboard type of a frame record.
    static constexpr const char* pasteboardType = "com.vorn-trevani.frame";

    // Around a flow frame: id = the flow frame's id. With a rectangle the
    // frame is visible there; without, hidden with a zero rectangle.
    DataFrame(Document* document, FlowDataFramePtr flowDataFrame, std::optional<QRectF> rect);
    static std::shared_ptr<DataFrame> make(Document* document, FlowDataFramePtr flowDataFrame,
        std::optional<QRectF> rect = std::nullopt);
    // A new item copying the source's canvas fields, view, filter panel,
    // settings and query text, with a copy of its flow frame whose id is the
    // new item's id (the given one, or a new random one). View state and the
    // dictionary are not copied.
    static std::shared_ptr<DataFrame> copying(const DataFrame& source, Document* document,
        std::optional<Uuid> id = std::nullopt);
    ~DataFrame() override;

    [[nodiscard]] Uuid id() const override { return m_id; }
    // The flow frame, and the last record, take the new id where they held the old.
    void renewId(const Uuid& id) override;
    [[nodiscard]] DocumentItemType type() const override { return DocumentItemType::Frame; }
    // The name is the flow frame's name.
    [[nodiscard]] std::string name() const override;
    void setName(std::string name) override;
    [[nodiscard]] QRectF rect() const override { return m_rect; }
    void setRect(const QRectF& rect) override;
    [[nodiscard]] double zOrder() const override { return m_zOrder; }
    void setZOrder(double zOrder) override;

    // Published.
    [[nodiscard]] const FlowDataFramePtr& flowDataFrame() const noexcept { return m_flowDataFrame; }
    void setFlowDataFrame(FlowDataFramePtr flowDataFrame);
    [[nodiscard]] const std::vector<FilterRule>& filters() const noexcept { return m_filters; }
    void setFilters(std::vector<FilterRule> filters);

    // What the frame's controller computed for the views (read-only here:
    // only the controller writes it, FrameController::update).
    [[nodiscard]] const FrameStatePtr& state() const noexcept { return m_state; }
    // The frame's controller in its document, or none (never made here).
    [[nodiscard]] FrameController* controller() const;

    // Plain stored fields.
    DataFrameSettings settings;
    FrameView view = FrameView::preview;
    bool showFilters = false;
    std::string sqlQuery;
    // The data dictionary's own record, kept as read (an object); null when
    // the frame has none.
    HeldJson frameDictionary;
    bool showEditor = false;
    int32_t recordLimit = 50000;
    bool isInternal = false;
    std::optional<std::string> highlightColumn;
    std::vector<double> columnWidths;
    bool pendingGenerateDescriptions = false;
    // Value lists by column name; empty whenever a frame is made, read or
    // copied, and never written to the project file.
    std::map<std::string, std::vector<FilterValue>> filterValues;
    std::map<std::string, std::vector<FilterSuggestion>> filterSuggestions;
    // The time bucket the user chose for a temporal column's distribution
    // chart (day when absent).
    std::map<std::string, TimeBucketGranularity> distributionChartsGranularity;
    // Custom-column paging: the first row the grid shows and the page it
    // falls in (the edit itself is part of the frame's state).
    int64_t customColumnPage = 0;
    int64_t customColumnFirstVisibleRow = 0;
    [[nodiscard]] const std::string& customColumnExpression() const noexcept;
    // Through the frame's controller (nothing without one): stores the text
    // and drops the pages of the old one (announced with the next page),
    // emits customColumnResultsReset (also when the text is unchanged) and
    // asks the controller to load page customColumnPage.
    void setCustomColumnExpression(std::string expression);
    // Moves customColumnPage to the visible row's page and fetches the pages
    // around it while a custom column is edited.
    void updateCustomColumnPages();

    // Replaces the whole flow frame; with an undo manager, undo puts the
    // previous one back (and redo the new one).
    void replaceFlowDataFrame(FlowDataFramePtr flowDataFrame, UndoManager* undoManager = nullptr);
    // Keeps the steps up to and including `lastKeptStep` (none when
    // negative); nothing when it is the last step or past it. Undoable.
    void rollback(int64_t lastKeptStep, UndoManager* undoManager = nullptr);

    // The record. A non-finite canvas number or setting is written as its
    // default and reported; errors of the flow frame's encoder propagate.
    [[nodiscard]] Json toJson(const NonFiniteReporter& report = {}) const;
    // The record with the flow frame already encoded (the document's writer
    // encodes it itself to recover from values JSON cannot hold).
    [[nodiscard]] Json toJson(Json flowDataFrameJson, const NonFiniteReporter& report) const;
    static std::shared_ptr<DataFrame> fromJson(const Json& value);

    // The record in the project file. A value JSON cannot hold never blocks a
    // save: when the flow frame's encoder refuses one, the steps are written
    // one by one and those that cannot be are left out; when even the source
    // cannot be, the frame's last record read or written is written again, or
    // without one the frame is left out. Each is reported in `findings`.
    [[nodiscard]] std::optional<Json> writeRecord(SaveFindings& findings) override;
    // Reads a record of the project file and keeps it as the last one.
    static std::shared_ptr<DataFrame> fromProjectRecord(const Json& value);

    // The pasteboard payload: the record as compact JSON text. Reading takes
    // outside bytes; bad ones throw DecodingError.
    [[nodiscard]] QByteArray pasteboardData() const;
    static std::shared_ptr<DataFrame> fromPasteboardData(const QByteArray& data);

signals:
    void flowDataFrameChanged();
    void filtersChanged();
    // The computed custom-column pages are void (a new expression).
    void customColumnResultsReset();

private:
    friend class FrameController;

    DataFrame(const Uuid& id, FlowDataFramePtr flowDataFrame);
    void replaceSteps(std::vector<AnyTransform> steps, UndoManager* undoManager);
    void observeName();

    Uuid m_id;
    FlowDataFramePtr m_flowDataFrame;
    Connection m_nameConnection;
    std::vector<FilterRule> m_filters;
    QRectF m_rect;
    double m_zOrder = 0;
    // Never null; replaced or edited by the controller only.
    FrameStatePtr m_state;
    // The last record read from or written to the project file (null before
    // either): what a save writes when the frame itself cannot be written.
    HeldJson m_lastRecord;
};

using DataFramePtr = std::shared_ptr<DataFrame>;

} // namespace vorn
