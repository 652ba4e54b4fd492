#pragma once
// The chart view without its widgets: everything the view decides between a
// caller handing it a chart and the chart page drawing it, and between the
// page reporting an event and the owners hearing of it.
//
//   callers ──setSpec/reloadData──► pending ──tryDispatch──► mount script ──► javaScriptEvaluator
//   page ──receiveScriptMessage──► decode ──► signals (delegate / editing delegate), overlay, inline editor
//
// The only way it runs page script is the javaScriptEvaluator seam, so the
// tests drive it without a web engine; the views' ChartView wires the seam
// to its QWebEnginePage and forwards navigation, messages and the mouse.
//
// The spec's delegates are signals here: ChartViewDelegate's requirements
// (chartViewDidHoverPoint …) are the did… signals of the first group,
// ChartViewEditingDelegate's those of the second; ChartViewDataSource is the
// interface below. A delegate that is not connected hears nothing.
//
// Diagnostics are single lines on standard output ("[ChartView] …",
// "[ChartRenderer] …", "[chart-perf] …"); failures meant for the owner also
// reach rendererLog without prefix.
//
// Main thread only: callers, evaluation completions and messages all arrive
// there; the flags dispatchInFlight and the one pending chart serialise the
// work. A completion that arrives after the core is gone does nothing.

#include "VornCharts/ChartData.h"
#include "VornCharts/ChartPayloadStores.h"
#include "VornCharts/InlineTextConfig.h"
#include "VornCharts/SelectionOverlayModel.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Interactions/EditingEvent.h>
#include <ChartSpec/Values/HapticPattern.h>
#include <ChartSpec/Interactions/InteractionEvent.h>
#include <ChartSpec/Messages/ChartResolutionMessages.h>
#include <ChartSpec/Messages/EncodingMessages.h>
#include <ChartSpec/Messages/ShelfMessages.h>
#include <ChartSpec/Patches/PropertyPatch.h>

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vorn::charts {

// The chart view's lines: its own failures, the page's log and timings.
Q_DECLARE_LOGGING_CATEGORY(lcChartView)

// One warning of the page's chart validation ({"code", "itemId"?, "message"}).
struct ChartValidationWarning {
    std::string code;
    std::optional<std::string> itemId;
    std::string message;
    friend bool operator==(const ChartValidationWarning&, const ChartValidationWarning&) = default;
};

// The page's answer to an assistant's edit request.
struct AgentChartEditResult {
    chart::Chart chart;
    std::string outline;
    std::string changes;
    std::vector<ChartValidationWarning> warnings;
};
struct AgentChartAccessError {
    QString message;
};
using AgentChartEditOutcome = std::variant<AgentChartEditResult, AgentChartAccessError>;

// The page's last committed range or rectangle selection, with its pixel
// rectangle (web-view points, origin top-left): right-clicks inside it open
// the range menu.
struct CachedSelection {
    chart::InteractionEvent event;
    double pixelMinX = 0;
    double pixelMaxX = 0;
    double pixelMinY = 0;
    double pixelMaxY = 0;
    [[nodiscard]] bool contains(QPointF point) const
    {
        return point.x() >= pixelMinX && point.x() <= pixelMaxX && point.y() >= pixelMinY && point.y() <= pixelMaxY;
    }
};

// Supplies what reloadData builds its chart from. Not owned.
class ChartViewDataSource {
public:
    virtual ~ChartViewDataSource() = default;
    // None: chartViewData is used. The provider need only live for the call.
    virtual const ChartDataProvider* chartViewDataProvider() { return nullptr; }
    virtual chart::DataTable chartViewData() { return {}; }
    virtual std::vector<chart::ChartItem> chartViewItems(const chart::DataTable& data) = 0;
    virtual std::vector<chart::ChartInteraction> chartViewInteractions() { return {}; }
};

// The native in-place text field (the views' InlineTextEditor). Not owned.
class InlineTextSession {
public:
    virtual ~InlineTextSession() = default;
    // Ends an open session first (as a dismissal). frameChanged only for
    // rotation 0.
    virtual void begin(const InlineTextEditorConfig& config, std::function<void(QRectF)> frameChanged,
        std::function<void()> dismissed, std::function<void(QString)> committed) = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    virtual void commit() = 0;
};

class ChartViewCore : public QObject {
    Q_OBJECT

public:
    using EvaluationCompletion = std::function<void(const QVariant& value, const std::optional<QString>& error)>;
    // Runs a page script; calls the completion on the main thread with the
    // script's value or an evaluation error, or never when the page is gone.
    using JavaScriptEvaluator = std::function<void(const QString& script, EvaluationCompletion completion)>;

    struct ArrowPayload {
        QString token;
        QUrl url;
        qsizetype byteCount = 0;
        std::map<std::string, std::string> columnRenames;
    };

    // An Arrow load the page has not reported after this long fails, so one
    // lost message cannot hold the view's dispatch for ever.
    static constexpr int defaultArrowLoadTimeoutMs = 30000;

    explicit ChartViewCore(ChartDataStore& dataStore = ChartDataStore::shared(), QObject* parent = nullptr);
    ~ChartViewCore() override;

    // ---- wiring (the views)
    void setJavaScriptEvaluator(JavaScriptEvaluator evaluator);
    void setLineSink(std::function<void(const QString&)> sink);
    void setInlineTextSession(InlineTextSession* session) { m_inlineText = session; }
    void setLabelColor(const QColor& color) { m_labelColor = color; }
    void setArrowLoadTimeoutMs(int milliseconds) { m_arrowLoadTimeoutMs = milliseconds; }
    // The view's size; layout runs the resize check and tries to dispatch.
    void setSize(QSizeF size) { m_size = size; }
    [[nodiscard]] QSizeF size() const { return m_size; }
    void layout();

    // ---- page state, from the views' navigation handling
    // A load of the page begins (the views load or reload it).
    void pageLoadStarted();
    // An attached web view whose page had already loaded.
    void pageAlreadyLoaded();
    void navigationFinished(bool ok, const QString& errorText);
    // The render process went away: the page is reloaded (reloadPageRequested)
    // and the last mounted chart mounted again once the bridge is ready. A
    // chart that kills it again and again is not reloaded for ever: after
    // `restartsAllowed` restarts within `restartWindowMs` the view gives up
    // (renderingGaveUp), until the user asks for another try.
    void renderProcessTerminated();
    static constexpr int restartsAllowed = 3;
    static constexpr qint64 restartWindowMs = 60000;
    [[nodiscard]] bool hasGivenUpRendering() const { return m_gaveUpRendering; }
    // Another try after giving up: the count starts again, the page reloads.
    void retryRendering();
    [[nodiscard]] bool isPageReady() const { return m_pageReady; }
    [[nodiscard]] bool isBridgeReady() const { return m_bridgeReady; }
    [[nodiscard]] bool isRendererReady() const { return m_pageReady && m_bridgeReady; }
    void whenRendererReady(std::function<void(bool)> handler);

    // ---- installing charts
    void setSpec(const chart::Chart& chart);
    // `animation` replaces the chart's own; none means none.
    void setSpec(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation);
    // With Arrow IPC bytes for the page to fetch; none keeps the chart's own animation.
    void setSpec(const chart::Chart& chart, QByteArray arrowBytes, std::map<std::string, std::string> columnRenames,
        std::optional<chart::ChartAnimation> animation = std::nullopt);
    void reloadData(std::optional<chart::ChartAnimation> animation = std::nullopt);
    void noteAppliedSpec(const chart::Chart& chart);
    void setDataSource(ChartViewDataSource* source) { m_dataSource = source; }
    void setMargin(chart::EdgeInsets margin) { m_margin = margin; }
    [[nodiscard]] const chart::EdgeInsets& margin() const { return m_margin; }
    void setBackground(std::optional<chart::Color> background) { m_background = background; }
    void setDataChangeAnimation(std::optional<chart::ChartAnimation> animation) { m_dataChangeAnimation = animation; }
    // Forgets the editing signals' receivers; the page stays attached.
    void tearDown();

    [[nodiscard]] const std::optional<chart::Chart>& lastBuiltSpec() const { return m_lastBuiltSpec; }
    [[nodiscard]] const std::optional<chart::Chart>& lastDispatchedSpec() const { return m_lastDispatchedSpec; }
    [[nodiscard]] const std::optional<chart::Chart>& pendingSpec() const { return m_pendingSpec; }
    [[nodiscard]] bool isDispatchInFlight() const { return m_dispatchInFlight; }
    [[nodiscard]] bool rendererHoldsArrowTable() const { return m_rendererHoldsArrowTable; }
    [[nodiscard]] const std::optional<ArrowPayload>& publishedArrowPayload() const { return m_publishedArrowPayload; }
    [[nodiscard]] const std::optional<ChartDataSummary>& dataSummary() const { return m_dataSummary; }
    [[nodiscard]] std::optional<std::pair<double, double>> resolvedAxisDomain(const QString& axisItemId) const;
    [[nodiscard]] const std::optional<chart::SelectionChangedEvent>& lastSelectionEvent() const { return m_lastSelectionEvent; }
    [[nodiscard]] const std::optional<CachedSelection>& cachedSelection() const { return m_cachedSelection; }
    void clearCachedSelection() { m_cachedSelection.reset(); }

    // ---- the page's messages (name, body as JSON text)
    void receiveScriptMessage(const QString& name, const QString& bodyJson);

    // ---- page calls without an answer (dropped while the page is not loaded)
    void applyPatches(const std::vector<chart::PropertyPatch>& patches);
    void applyPatch(const chart::PropertyPatch& patch) { applyPatches({patch}); }
    void addItem(const chart::ChartItem& item);
    void highlightSelection(const QString& interactionId);
    void clearSelectionHighlight(const QString& interactionId);
    void clearInteraction(const QString& interactionId);
    void setHoverChrome(const std::optional<QString>& text);
    void selectItem(const QString& itemId);
    void editItem(const QString& itemId);
    void escapeSelection();
    void beginAnnotationPlacement(const QString& kind);
    void cancelAnnotationPlacement();
    void setToolCursor(const std::optional<QString>& name);
    void deselect();
    void clearEncodingDropTarget();
    // Where a dragged element would land, drawn by the page (a widget laid
    // over the page is not shown everywhere): the snap targets' dots, and a
    // ring on the point when snapped, else a crosshair. Page coordinates.
    void showElementDropIndicator(const std::vector<QPointF>& targets, QPointF point, bool snapped);
    void clearElementDropIndicator();

    // ---- properties with effects
    [[nodiscard]] bool isEditing() const { return m_isEditing; }
    void setEditing(bool editing);
    // Whether the page draws the selection's outline and handles as well, as
    // the overlay shows them: where the platform composes the web view above
    // every widget laid over it (X11), the overlay is not seen, though it
    // still takes the mouse over its zones. The page is sent the chrome
    // whenever it changes (setChromeShape), none while hidden.
    void setSelectionChromeOnPage(bool onPage);
    // The chrome's shape as the page is sent it: {"x","y","width","height",
    // "rotation","muted","handles":[[x,y]…]}, or "null" without one.
    [[nodiscard]] QString pageChromeShape() const;

    // Draws the charts without their background colour (an image exported
    // with a transparent background); the chart itself keeps it.
    [[nodiscard]] bool isBackgroundHidden() const { return m_backgroundHidden; }
    void setBackgroundHidden(bool hidden);
    // Lays the legends anchored on the plot's right in rows under it rather
    // than in a column beside it: the view's right edge has another use
    // (the readout's strip stands there). Drawn again at once.
    [[nodiscard]] bool legendsInRows() const { return m_legendsInRows; }
    void setLegendsInRows(bool inRows);
    [[nodiscard]] bool pinGuidesOn() const { return m_pinGuidesOn; }
    void setPinGuidesOn(bool on);
    [[nodiscard]] bool selectionChromeSuppressed() const { return m_selectionChromeSuppressed; }
    void setSelectionChromeSuppressed(bool suppressed);
    void applyEditingMode();

    // ---- renderer queries: the completion runs once, at once when nothing is sent
    template <class Answer>
    using Completion = std::function<void(std::optional<Answer>)>;
    void encodingCapability(const chart::EncodingCapabilityQuery& query, Completion<chart::EncodingCapability> done);
    void encodingCapabilities(const chart::EncodingCapabilitiesQuery& query, Completion<chart::EncodingCapabilities> done);
    void encodingBinding(const chart::EncodingBindingQuery& query, Completion<chart::ResolvedEncodingBinding> done);
    void classifyColumns(const chart::ClassifyColumnsQuery& query, Completion<chart::ClassifyColumnsResult> done);
    void aggregationAdvice(const chart::AggregationAdviceQuery& query, Completion<chart::AggregationAdvice> done);
    void resolveShelves(const chart::ResolveShelvesQuery& query, Completion<chart::ResolvedLayout> done);
    void resolveChart(const chart::ResolveChartQuery& query, Completion<chart::ResolveChartResult> done);
    void setEncodingDropTarget(double x, double y, Completion<chart::EncodingDropTarget> done);
    void selectAtPoint(double x, double y, std::function<void(bool)> done = {});

    // ---- the assistant's queries
    void chartOutline(Completion<QString> done);
    void chartDetail(const QString& itemId, Completion<QString> done);
    void chartOutlineForSpec(const chart::Chart& chart, Completion<QString> done);
    void chartDetailForSpec(const chart::Chart& chart, const QString& itemId, Completion<QString> done);
    void chartFromOutline(const QString& outline, Completion<chart::Chart> done);
    void chartApplyEdits(const chart::Chart& chart, const QString& edits, std::function<void(AgentChartEditOutcome)> done);

    // ---- event routing
    void dispatchEditingEvent(const chart::EditingEvent& event);
    void routeInteractionEvent(const chart::InteractionEvent& event);
    // A right-click outside the cached selection: the page's hit test; the
    // completion says whether a selection is now cached (a menu should open).
    void pointRightClicked(QPointF point, std::function<void(bool)> done = {});

    // ---- the native chrome
    [[nodiscard]] const SelectionOverlayModel& overlay() const { return m_overlay; }
    [[nodiscard]] SelectionOverlayModel& overlay() { return m_overlay; }
    [[nodiscard]] bool isOverlayHidden() const { return m_selectionChromeSuppressed; }
    // The overlay's gestures (it reports what SelectionOverlayModel returns).
    void overlayGesture(const OverlayGestureReport& report);
    void beginInlineTextEdit(const chart::TextEditRequestedEvent& event);

signals:
    // ChartViewDelegate
    void didHoverPoint(const chart::PointHoverEvent& event, const chart::PointHoverInteraction& interaction);
    void didEndHover(const chart::PointHoverInteraction& interaction);
    void didDragRange(const chart::RangeEvent& event, const chart::RangeInteraction& interaction);
    void didCommitRange(const chart::RangeEvent& event, const chart::RangeInteraction& interaction);
    void didClearRange(const chart::RangeInteraction& interaction);
    void didSelectPoint(const chart::PointSelectEvent& event, const chart::PointSelectInteraction& interaction);
    void didClearPointSelection(const chart::PointSelectInteraction& interaction);
    void didDragRect(const chart::RectSelectEvent& event, const chart::RectSelectInteraction& interaction);
    void didCommitRect(const chart::RectSelectEvent& event, const chart::RectSelectInteraction& interaction);
    void didClearRect(const chart::RectSelectInteraction& interaction);
    void didReceiveDataSummary(const vorn::charts::ChartDataSummary& summary);

    // ChartViewEditingDelegate
    void didChangeSelection(const QString& itemId, const QString& itemType, qint64 zIndex, const QRectF& bounds);
    void didClearSelection();
    void didChangeCornerRadius(const QString& itemId, double topLeft, double topRight, double bottomRight, double bottomLeft,
        bool committed);
    void didChangeLegendMetric(const QString& itemId, std::optional<double> symbolSize, std::optional<double> gradientLength,
        std::optional<double> gradientThickness, bool committed);
    void didChangeAxisDomain(const QString& axisId, double min, double max, bool committed);
    void didCommitText(const QString& text, const QString& itemId);
    void didMoveItem(const QString& itemId, const chart::ItemPosition& position, bool committed);
    void didChangePlotMargin(const chart::EdgeInsets& margin, bool committed);
    void didResizeItem(const QString& itemId, const QRectF& frame, bool committed);
    void didRotateItem(const QString& itemId, double degrees, bool committed);
    void didPlaceAnnotation(chart::AnnotationKind kind, chart::AnnotationAxis axis, const std::vector<double>& values);
    void didMoveAnnotationLabel(const QString& labelId, double offsetX, double offsetY, bool committed);
    void didMoveAxisLabel(const QString& axisId, double offsetX, double offsetY, bool committed);
    void didChangeAnnotationLine(const QString& annotationId, const QString& lineKey, double value, bool committed);
    void didChangeMarkLabelPlacement(const QString& itemId, chart::Anchor anchor, bool inside, double offsetX, double offsetY,
        bool committed);

    // What the spec gives the view's callbacks.
    void rendererLog(const QString& line);
    void validationWarnings(const std::vector<vorn::charts::ChartValidationWarning>& warnings);
    void renderCompleted();
    // A chart went to the page (its rows fetched and read there, then
    // mounted) or the page answered it: while a big one is read, the owner
    // can say the chart is on its way.
    void dispatchInFlightChanged(bool inFlight);
    // No haptic engine here: the view passes the pattern on.
    void hapticRequested(chart::HapticPattern pattern);

    // For the views: repaint the overlay; load the page again.
    void overlayChanged();
    void reloadPageRequested();
    // The render process stopped too often: the chart is not drawn until
    // retryRendering().
    void renderingGaveUp();

private:
    void install(chart::Chart chart);
    void tryDispatch();
    void dispatch(const chart::Chart& chart, bool allowReuse);
    void mount(const chart::Chart& chart, bool keepData, bool includeData, std::optional<chart::ChartAnimation> animation);
    void handleMountAnswer(const chart::Chart& chart, bool keepData, const QVariant& value, const std::optional<QString>& error);
    void loadArrowData(const ArrowPayload& payload, std::function<void(bool)> completion);
    void completeArrowLoad(const QString& token, bool ok, const QString& errorText);
    void resetRendererState();
    void setDispatchInFlight(bool inFlight);
    void runBridgeReadinessCheck();
    void callReadinessHandlers(bool ready);
    void bridgeBecameReady();
    void pageCall(const QString& script);
    void evaluate(const QString& script, EvaluationCompletion completion);
    void print(const QString& line) const;
    void handleLogMessage(const chart::Json& body, const QString& rawBody);
    void handleArrowDataMessage(const chart::Json& body, const QString& rawBody);
    void deliverInteractionEvent(const chart::InteractionEvent& event);
    void cacheSelection(const chart::InteractionEvent& event);
    void applyNativeSelection(const chart::SelectionChangedEvent& event);
    void applyNativeSelectionBounds(const chart::SelectionBoundsChangedEvent& event);
    void reapplyLastSelection();
    void endInlineEditOnPage(const QString& itemId);
    bool isInlineEditOpen() const { return m_inlineText && m_inlineText->isActive(); }
    template <class Answer, class Request>
    void recordQuery(const char* function, const Request& request, Completion<Answer> done);
    void assistantQuery(const char* name, const QString& callText,
        std::function<void(std::optional<QString> success, QString failure)> done);

    ChartDataStore& m_dataStore;
    JavaScriptEvaluator m_evaluator;
    std::function<void(const QString&)> m_lineSink;
    InlineTextSession* m_inlineText = nullptr;
    ChartViewDataSource* m_dataSource = nullptr;
    QColor m_labelColor = Qt::black;
    int m_arrowLoadTimeoutMs = defaultArrowLoadTimeoutMs;
    QSizeF m_size;

    chart::EdgeInsets m_margin;
    std::optional<chart::Color> m_background;
    bool m_isEditing = false;
    bool m_backgroundHidden = false;
    bool m_legendsInRows = false;
    bool m_chromeOnPage = false;
    QString m_sentChromeShape = QStringLiteral("null"); // a page starts with none
    void pushPageChrome();
    bool m_pinGuidesOn = false;
    bool m_selectionChromeSuppressed = false;
    std::optional<chart::SelectionChangedEvent> m_lastSelectionEvent;
    SelectionOverlayModel m_overlay;
    std::optional<CachedSelection> m_cachedSelection;

    std::optional<ArrowPayload> m_publishedArrowPayload;
    struct PendingArrowData {
        QByteArray bytes;
        std::map<std::string, std::string> columnRenames;
    };
    std::optional<PendingArrowData> m_pendingArrowData;
    bool m_rendererHoldsArrowTable = false;
    qsizetype m_lastArrowByteCount = 0;
    struct ArrowLoad {
        QElapsedTimer started;
        qsizetype byteCount = 0;
        std::function<void(bool)> completion;
        quint64 generation = 0;
    };
    QHash<QString, ArrowLoad> m_arrowLoads;
    quint64 m_arrowLoadGeneration = 0;

    std::optional<chart::Chart> m_lastBuiltSpec;
    std::optional<chart::Chart> m_pendingSpec;
    std::optional<chart::Chart> m_lastDispatchedSpec;
    QSizeF m_lastDispatchedSize;
    std::optional<chart::ChartAnimation> m_dataChangeAnimation;
    std::map<std::string, chart::ChartInteraction> m_registeredInteractions;
    std::map<QString, std::pair<double, double>> m_resolvedAxisDomains;
    std::optional<ChartDataSummary> m_dataSummary;

    bool m_pageReady = false;
    // When the render process stopped lately (ms of m_restartClock), and
    // whether the view stopped reloading it.
    QElapsedTimer m_restartClock;
    std::vector<qint64> m_recentRestarts;
    bool m_gaveUpRendering = false;
    bool m_bridgeReady = false;
    bool m_dispatchInFlight = false;
    std::vector<std::function<void(bool)>> m_rendererReadyHandlers;
};

} // namespace vorn::charts
