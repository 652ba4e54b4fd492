/*
 * Drives one chart page through script calls and the messages it posts back. A new chart waits in
 * m_pendingSpec until page and bridge are ready, the view has a size and no dispatch is running;
 * then dispatch() decides whether the page can keep its rows, loads Arrow bytes if needed, and
 * mount() sends the chart as JSON. The mount's answer settles the state or queues the chart again.
 * Messages become signals, and editing events also update the native selection overlay. Page calls
 * that come before the page is ready are dropped, not queued.
 */
#include "VornCharts/ChartViewCore.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "VornCharts/JavaScriptText.h"

#include <QLoggingCategory>
#include <QStringList>

#include <cmath>

#include <QTimer>


namespace vorn::charts {

using chart::Json;

// The page's console and the bridge's own lines ("[ChartView] …",
// "[ChartRenderer] …", "[chart-perf] …").
Q_LOGGING_CATEGORY(lcChartView, "com.vorntrevani.ChartView", QtInfoMsg)

namespace {

constexpr const char* messageNames[] = {"interactionEvent", "haptic", "bridgeReady", "editingEvent", "log", "arrowData",
    "dataSummary", "renderCompleted"};

QString emDash() { return QString(QChar(0x2014)); }

// Page functions answer with text. An undefined, numeric or boolean result does not pass this
// test, so callers treat it as no usable answer.
bool isText(const QVariant& value) { return value.isValid() && value.typeId() == QMetaType::QString; }

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// Parses a message body; a body that is no JSON at all is kept as text.
Json parsedBody(const QString& bodyJson)
{
    const QByteArray bytes = bodyJson.toUtf8();
    // With exceptions switched off, the parser marks bad input as discarded instead of throwing.
    Json body = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (body.is_discarded())
        return Json(bodyJson.toStdString());
    return body;
}

QString describe(const std::exception& error) { return QString::fromUtf8(error.what()); }

// Text that is no JSON and JSON of another shape both end as nullopt, so a caller cannot tell the
// two apart and nothing is thrown at it.
template <class T>
std::optional<T> decodeText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    try {
        return chart::decodeValue<T>(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Throws on the first entry that cannot be read, so the caller gets the whole list or none of it.
// `itemId` may be absent; `code` and `message` are read as required.
std::vector<ChartValidationWarning> decodeWarnings(const Json& value)
{
    vorn::json::requireArray(value, "warnings");
    std::vector<ChartValidationWarning> out;
    for (size_t i = 0; i < value.size(); ++i) {
        const chart::KeyedReader reader(value[i], "a warning");
        out.push_back({reader.read<std::string>("code"), reader.readIfPresent<std::string>("itemId"),
            reader.read<std::string>("message")});
    }
    return out;
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// The default evaluator completes at once with an invalid value and no error, so a call made
// before a view sets its own evaluator still gets its completion.
ChartViewCore::ChartViewCore(ChartDataStore& dataStore, QObject* parent)
    : QObject(parent)
    , m_dataStore(dataStore)
    , m_evaluator([](const QString&, EvaluationCompletion completion) { completion({}, std::nullopt); })
    , m_lineSink([](const QString& line) { qCInfo(lcChartView).noquote() << line; })
{
    // Whoever emits overlayChanged therefore also brings the chrome drawn on the page up to date;
    // the emitters below need no call of their own.
    connect(this, &ChartViewCore::overlayChanged, this, &ChartViewCore::pushPageChrome);
}

ChartViewCore::~ChartViewCore()
{
    // The view's Arrow bytes leave with it.
    if (m_publishedArrowPayload)
        m_dataStore.removePayload(m_publishedArrowPayload->token);
}

void ChartViewCore::setJavaScriptEvaluator(JavaScriptEvaluator evaluator) { m_evaluator = std::move(evaluator); }

void ChartViewCore::setLineSink(std::function<void(const QString&)> sink) { m_lineSink = std::move(sink); }

void ChartViewCore::print(const QString& line) const { m_lineSink(line); }

void ChartViewCore::evaluate(const QString& script, EvaluationCompletion completion) { m_evaluator(script, std::move(completion)); }

// For calls whose answer nobody needs. Before the page is ready the call is dropped, so state that
// must reach a new page has to be sent again, as handleMountAnswer() does with the editing mode.
void ChartViewCore::pageCall(const QString& script)
{
    if (!m_pageReady)
        return;
    evaluate(script, [](const QVariant&, const std::optional<QString>&) { });
}

// ---------------------------------------------------------------- installing

void ChartViewCore::setSpec(const chart::Chart& chart) { install(chart); }

// Here the argument replaces the chart's own animation, even when it is nullopt. The overload with
// Arrow bytes differs: without an argument it keeps the animation the chart carries.
void ChartViewCore::setSpec(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation)
{
    install(chart.withAnimation(animation));
}

void ChartViewCore::setSpec(const chart::Chart& chart, QByteArray arrowBytes, std::map<std::string, std::string> columnRenames,
    std::optional<chart::ChartAnimation> animation)
{
    // Must be set before install(), which may dispatch at once and looks for these bytes. A second
    // call before the dispatch replaces them.
    m_pendingArrowData = PendingArrowData {std::move(arrowBytes), std::move(columnRenames)};
    install(animation ? chart.withAnimation(animation) : chart);
}

// The latest chart wins: while a dispatch is running, three charts in a row leave just the third
// in m_pendingSpec. The interaction table is rebuilt at once, not when the page answers, and on a
// repeated id the last interaction stays.
void ChartViewCore::install(chart::Chart chart)
{
    m_registeredInteractions.clear();
    for (const chart::ChartInteraction& interaction : chart.interactions)
        m_registeredInteractions.insert_or_assign(interaction.id(), interaction);
    m_lastBuiltSpec = chart;
    m_pendingSpec = std::move(chart);
    tryDispatch();
}

// Builds a chart from the data source. A provider goes before chartViewData(), and the table must
// be complete before the items are asked for, because they are made from it. Without a data source
// nothing happens.
void ChartViewCore::reloadData(std::optional<chart::ChartAnimation> animation)
{
    if (!m_dataSource)
        return;
    m_registeredInteractions.clear();
    chart::Chart chart;
    if (const ChartDataProvider* provider = m_dataSource->chartViewDataProvider())
        chart.data = makeDataTable(*provider);
    else
        chart.data = m_dataSource->chartViewData();
    chart.items = m_dataSource->chartViewItems(chart.data);
    chart.interactions = m_dataSource->chartViewInteractions();
    chart.margin = m_margin;
    chart.background = m_background;
    chart.animation = animation;
    setSpec(chart, animation);
}

// Records a chart as the one on the page without sending anything. dispatch() later compares rows
// with it and layout() sends it again; its animation is removed so that such a redraw does not
// play it.
void ChartViewCore::noteAppliedSpec(const chart::Chart& chart)
{
    m_lastBuiltSpec = chart.withAnimation(std::nullopt);
    m_lastDispatchedSpec = m_lastBuiltSpec;
}

// A null receiver disconnects whatever is connected to these signals, not just one object. Signals
// that are not in the list, such as overlayChanged and renderCompleted, keep their connections.
void ChartViewCore::tearDown()
{
    // The editing delegate's receivers go; the web view stays attached.
    disconnect(this, &ChartViewCore::didChangeSelection, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didClearSelection, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didChangeCornerRadius, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didChangeLegendMetric, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didChangeAxisDomain, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didCommitText, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didMoveItem, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didChangePlotMargin, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didResizeItem, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didRotateItem, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didPlaceAnnotation, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didMoveAnnotationLabel, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didMoveAxisLabel, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didChangeAnnotationLine, nullptr, nullptr);
    disconnect(this, &ChartViewCore::didChangeMarkLabelPlacement, nullptr, nullptr);
}

// A changed size queues the chart on the page again. After a mount at 400 x 300, a layout at 500 x
// 300 sends it once more, while one at 400 x 300 sends nothing. A chart that already waits goes
// out at the new size anyway, so it is left alone.
void ChartViewCore::layout()
{
    const bool nonEmpty = m_size.width() > 0 && m_size.height() > 0;
    if (!m_pendingSpec && !m_dispatchInFlight && m_lastDispatchedSpec && nonEmpty && m_size != m_lastDispatchedSize)
        m_pendingSpec = m_lastDispatchedSpec;
    tryDispatch();
}

// The one gate to the page for waiting charts. It may be called after any change of state: if a
// condition does not hold yet, the chart simply stays in m_pendingSpec for the next call.
void ChartViewCore::tryDispatch()
{
    if (m_pendingSpec && m_pageReady && m_bridgeReady && m_size.width() > 0 && m_size.height() > 0 && !m_dispatchInFlight) {
        // A copy, because dispatch() takes its chart by reference and resets m_pendingSpec as its
        // first step.
        const chart::Chart chart = *m_pendingSpec;
        dispatch(chart, true);
    }
}

// `allowReuse` is false when the page has just answered that it could not keep its data. The chart
// then goes out with its rows, or its published Arrow bytes are loaded again.
void ChartViewCore::dispatch(const chart::Chart& chart, bool allowReuse)
{
    m_pendingSpec.reset();
    setDispatchInFlight(true);

    bool reuse = false;
    if (allowReuse) {
        // A chart without rows, sent while the page holds an Arrow table, means that table, unless
        // new bytes are waiting. Otherwise the rows must equal those last mounted: changing a
        // colour on the same 1000 rows reuses them, changing one value does not.
        if (m_rendererHoldsArrowTable && chart.data.rowCount() == 0)
            reuse = !m_pendingArrowData;
        else
            reuse = chart.data.rowCount() >= 1 && m_lastDispatchedSpec && chart.data == m_lastDispatchedSpec->data;
    }

    // The chart's own animation goes first. Without one, new rows that replace an earlier chart
    // get m_dataChangeAnimation; the first chart and a redraw on the same rows get none.
    std::optional<chart::ChartAnimation> animation = chart.animation;
    if (!reuse && !animation && m_lastDispatchedSpec)
        animation = m_dataChangeAnimation;

    std::optional<ArrowPayload> announce;
    if (m_pendingArrowData) {
        PendingArrowData pending = std::move(*m_pendingArrowData);
        m_pendingArrowData.reset();
        const qsizetype byteCount = pending.bytes.size();
        // Passing the old token lets the store drop the previous bytes, so a view keeps at most
        // one payload there.
        const auto registration = m_dataStore.registerPayload(std::move(pending.bytes),
            m_publishedArrowPayload ? std::optional<QString>(m_publishedArrowPayload->token) : std::nullopt);
        m_publishedArrowPayload = ArrowPayload {registration.token, registration.url, byteCount, std::move(pending.columnRenames)};
        announce = m_publishedArrowPayload;
    } else if (!allowReuse && chart.data.rowCount() == 0 && m_publishedArrowPayload) {
        // The page has no table any more but the bytes are still in the store, so the same token
        // and URL are announced again.
        announce = m_publishedArrowPayload;
    }

    // No Arrow bytes to load, so the chart is mounted straight away. Its rows travel in the JSON
    // exactly when the page does not reuse its own.
    if (!announce) {
        mount(chart, reuse, !reuse, animation);
        return;
    }
    const QPointer<ChartViewCore> self(this);
    // The mount waits for the load to end, and the dispatch stays in flight meanwhile. It happens
    // after a failed load too, with the rows left out of the JSON in both cases;
    // m_rendererHoldsArrowTable then tells later dispatches whether there is a table to reuse.
    loadArrowData(*announce, [self, chart, animation](bool ok) {
        if (!self)
            return;
        self->m_rendererHoldsArrowTable = ok;
        self->mount(chart, false, false, animation);
    });
}

// `keepData` picks the page function and `includeData` says whether the rows are in the JSON. With
// Arrow data both are false: a full mount whose rows the page already loaded.
void ChartViewCore::mount(const chart::Chart& chart, bool keepData, bool includeData,
    std::optional<chart::ChartAnimation> animation)
{
    // Rows and background are removed from this copy only. The chart passed on to
    // handleMountAnswer() stays complete, so it can be queued again, or compared, with its data.
    chart::Chart sent = chart.withAnimation(animation);
    if (!includeData)
        sent.data = chart::DataTable::empty();
    if (m_backgroundHidden)
        sent.background.reset();
    const size_t rows = sent.data.rowCount();
    // Timing lines are printed for large charts: from 100000 rows, or when the last Arrow load had
    // at least 1048576 bytes (1 MiB).
    const bool timing = rows > 99999 || m_lastArrowByteCount >= 1048576;

    QElapsedTimer clock;
    clock.start();
    std::string json;
    // Encoding can throw. The handler ends the dispatch, or no later chart could pass
    // tryDispatch(), and it does not queue this chart again, since it would fail the same way.
    try {
        json = sent.jsonString();
    } catch (const std::exception& error) {
        // A chart that cannot be encoded is reported, not dropped silently.
        setDispatchInFlight(false);
        print(QStringLiteral("[ChartView] chart encoding failed: ") + describe(error));
        emit rendererLog(QStringLiteral("chart encoding failed ") + emDash() + QLatin1Char(' ') + describe(error));
        return;
    }
    const qint64 encodeMs = clock.elapsed();
    // The JSON stands inside a double-quoted script literal, so its own quotes and backslashes
    // must be escaped: {"a":1} becomes {\"a\":1}.
    const QString escaped = escapeForJavaScriptString(std::string_view(json));
    const qint64 escapeMs = clock.elapsed() - encodeMs;
    if (timing) {
        print(QString::asprintf("[chart-perf] encode rows=%d json=%.1fMB %.0fms", int(rows), double(json.size()) / 1048576.0,
            double(encodeMs)));
        print(QString::asprintf("[chart-perf] escape rows=%d %.0fms", int(rows), double(escapeMs)));
    }
    // A page without mountKeepingData answers with an "error:" text instead of throwing.
    // handleMountAnswer() takes such a text as the sign to send the chart again with its data.
    const QString call = keepData
        ? QStringLiteral("typeof window.__vornCharts.mountKeepingData === 'function' ? window.__vornCharts.mountKeepingData(\"")
            + escaped + QStringLiteral("\") : 'error: no data to reuse'")
        : QStringLiteral("window.__vornCharts.mount(\"") + escaped + QStringLiteral("\", \"chart-host\")");
    // The script answers with a text in each case it foresees. 'error: bridge not ready' is
    // compared word for word in handleMountAnswer(), so both places must change together. The
    // legend layout is set before the mount, so that this drawing already uses it.
    const QString script = QStringLiteral("(function() {\n"
                                          "    if (!window.__vornCharts || typeof window.__vornCharts.mount !== 'function') {\n"
                                          "        return 'error: bridge not ready';\n"
                                          "    }\n"
                                          "    if (typeof window.__vornCharts.setLegendLayout === 'function') {\n"
                                          "        window.__vornCharts.setLegendLayout('")
        + (m_legendsInRows ? QStringLiteral("rows") : QStringLiteral("auto")) + QStringLiteral("');\n"
                                                                                           "    }\n"
                                                                                           "    return ")
        + call + QStringLiteral(";\n})();");
    const QPointer<ChartViewCore> self(this);
    const qint64 bridgeStart = clock.elapsed();
    // `clock` is captured by value and goes on from the same start, so subtracting `bridgeStart`
    // leaves the time of the page call alone. The answer may come after this object is gone, hence
    // the guarded pointer.
    evaluate(script, [self, chart, keepData, timing, rows, clock, bridgeStart](const QVariant& value, const std::optional<QString>& error) {
        if (timing && self)
            self->print(QString::asprintf("[chart-perf] bridge rows=%d %.0fms", int(rows), double(clock.elapsed() - bridgeStart)));
        if (self)
            self->handleMountAnswer(chart, keepData, value, error);
    });
}

// Sorts the mount's outcome: a script error or an unready bridge queues the chart again, "ok"
// records it as the one on the page, and a refused reuse sends it again with data. Any other text
// is printed, and reported as well if it starts with "error:".
void ChartViewCore::handleMountAnswer(const chart::Chart& chart, bool keepData, const QVariant& value,
    const std::optional<QString>& error)
{
    // Comes first because the tryDispatch() calls reached from here send nothing while a dispatch
    // counts as running.
    setDispatchInFlight(false);
    if (error) {
        // Not sent again from here, which could loop on a script that fails each time; the chart
        // waits for the next tryDispatch().
        m_pendingSpec = chart;
        return;
    }
    const QString answer = isText(value) ? value.toString() : QString();
    if (isText(value) && answer == QLatin1String("ok")) {
        // Stored without its animation, so a later redraw for a new size or background does not
        // play it again. The rows stay, for the comparison in dispatch().
        m_lastDispatchedSpec = chart.withAnimation(std::nullopt);
        m_lastDispatchedSize = m_size;
        if (m_isEditing)
            applyEditingMode();
        // A page just handed over holds none of this view's chrome.
        if (m_chromeOnPage) {
            // Forgetting the last sent shape makes pushPageChrome() send it even when its text has
            // not changed.
            m_sentChromeShape.clear();
            pushPageChrome();
        }
    } else if (isText(value) && answer == QLatin1String("error: bridge not ready")) {
        // The page is loaded but its script is not. The chart waits, and either the check below or
        // a later "bridgeReady" message leads to bridgeBecameReady(), which dispatches it.
        m_bridgeReady = false;
        m_pendingSpec = chart;
        if (m_pageReady)
            runBridgeReadinessCheck();
        return;
    } else if (isText(value) && keepData && answer.startsWith(QLatin1String("error:"))) {
        // This cannot repeat: with reuse not allowed, the next mount has keepData false and does
        // not come into this branch again.
        dispatch(chart, false);
        return;
    } else if (isText(value)) {
        print(QStringLiteral("[ChartView] mount returned ") + answer);
        if (answer.startsWith(QLatin1String("error:")))
            emit rendererLog(QStringLiteral("mount failed ") + emDash() + QLatin1Char(' ') + answer);
    }
    // A chart that was set while this one was on its way goes out now.
    if (m_pendingSpec)
        tryDispatch();
}

// Starts a load and keeps its completion under the payload's token. The script's "ok" does not end
// the load; the later "arrowData" message does. An error, another text or the time-out ends it as
// failed.
void ChartViewCore::loadArrowData(const ArrowPayload& payload, std::function<void(bool)> completion)
{
    ArrowLoad load;
    load.started.start();
    load.byteCount = payload.byteCount;
    load.completion = std::move(completion);
    // Tells two loads of one token apart. If a retry loads the same token again, the first load's
    // timer still fires, finds generation 2 where it expects 1, and leaves the second load alone.
    load.generation = ++m_arrowLoadGeneration;
    const quint64 generation = load.generation;
    m_arrowLoads.insert(payload.token, std::move(load));

    // The renames go to the page as JSON text inside a script string. Names are made valid UTF-8
    // first, because dump() throws on invalid bytes.
    QString renames = QStringLiteral("{}");
    if (!payload.columnRenames.empty()) {
        Json object = Json::object();
        for (const auto& [from, to] : payload.columnRenames)
            object[validUtf8(from)] = validUtf8(to);
        renames = QString::fromStdString(object.dump());
    }
    const QString script = QStringLiteral("window.__vornCharts && typeof window.__vornCharts.loadArrowData === 'function' ? "
                                          "window.__vornCharts.loadArrowData(")
        + quotedForJavaScript(payload.url.toString(QUrl::FullyEncoded)) + QStringLiteral(", ") + quotedForJavaScript(payload.token)
        + QStringLiteral(", ") + quotedForJavaScript(renames) + QStringLiteral(") : 'error: no loadArrowData'");

    const QPointer<ChartViewCore> self(this);
    const QString token = payload.token;
    // A load the page never reports fails after the time-out, so the
    // dispatch it holds is freed.
    QTimer::singleShot(m_arrowLoadTimeoutMs, this, [this, token, generation] {
        const auto found = m_arrowLoads.constFind(token);
        if (found != m_arrowLoads.cend() && found->generation == generation)
            completeArrowLoad(token, false, QStringLiteral("the page did not answer within %1 s").arg(m_arrowLoadTimeoutMs / 1000.0));
    });
    evaluate(script, [self, token](const QVariant& value, const std::optional<QString>& error) {
        if (!self)
            return;
        if (error) {
            self->completeArrowLoad(token, false, *error);
            return;
        }
        // The word "ok" only says that the page took the request, so the load stays open until its
        // message or the time-out.
        if (isText(value) && value.toString() != QLatin1String("ok"))
            self->completeArrowLoad(token, false, value.toString());
    });
}

// The first outcome wins. The entry is removed at once, so a late message or timer for the same
// load finds nothing and returns, and the completion runs at most once.
void ChartViewCore::completeArrowLoad(const QString& token, bool ok, const QString& errorText)
{
    const auto found = m_arrowLoads.find(token);
    if (found == m_arrowLoads.end())
        return;
    // Moved out and erased before the completion runs, because the completion mounts the chart and
    // may lead to new loads that change m_arrowLoads.
    ArrowLoad load = std::move(*found);
    m_arrowLoads.erase(found);
    // mount() reads this to decide on timing lines; a failed load sets it back to 0.
    m_lastArrowByteCount = ok ? load.byteCount : 0;
    if (!ok) {
        print(QStringLiteral("[ChartView] arrow data load failed: ") + errorText);
        emit rendererLog(QStringLiteral("chart data failed to load ") + emDash() + QLatin1Char(' ') + errorText);
    } else if (load.byteCount >= 1048576) {
        print(QString::asprintf("[chart-perf] arrow arrow=%.1fMB %.0fms", double(load.byteCount) / 1048576.0,
            double(load.started.elapsed())));
    }
    if (load.completion)
        load.completion(ok);
}

// ---------------------------------------------------------------- page state

void ChartViewCore::setDispatchInFlight(bool inFlight)
{
    // The signal is sent for real changes alone, so callers may set the same value twice without a
    // second notice.
    if (m_dispatchInFlight == inFlight)
        return;
    m_dispatchInFlight = inFlight;
    emit dispatchInFlightChanged(inFlight);
}

// Used when the page's contents are gone or replaced. Open Arrow loads are dropped without calling
// their completions, which would mount a chart meant for the old page. The last mounted chart is
// queued again unless a newer one already waits.
void ChartViewCore::resetRendererState()
{
    m_arrowLoads.clear();
    setDispatchInFlight(false);
    m_rendererHoldsArrowTable = false;
    if (!m_pendingSpec)
        m_pendingSpec = m_lastDispatchedSpec;
}

// Both flags fall, so pageCall() drops its calls and tryDispatch() holds charts back until the
// load has finished and the bridge has answered.
void ChartViewCore::pageLoadStarted()
{
    m_pageReady = false;
    m_bridgeReady = false;
    resetRendererState();
}

// For a page that was loaded before this object took it. Its "bridgeReady" message may have passed
// already, so the bridge is asked directly instead of waited for.
void ChartViewCore::pageAlreadyLoaded()
{
    resetRendererState();
    m_pageReady = true;
    m_bridgeReady = false;
    runBridgeReadinessCheck();
}

// A failed load tells the waiting handlers false and leaves m_pageReady as it was. After a good
// one the bridge may have announced itself already or may still be starting; the check covers the
// first case and the message the second.
void ChartViewCore::navigationFinished(bool ok, const QString& errorText)
{
    if (!ok) {
        print(QStringLiteral("[ChartView] navigation failed: ") + errorText);
        callReadinessHandlers(false);
        return;
    }
    m_pageReady = true;
    runBridgeReadinessCheck();
}

// Asks for a reload after a crash, but at most restartsAllowed times within restartWindowMs. If
// the limit were 3, three crashes in the window would each reload the page and the fourth would
// give up until retryRendering() is called.
void ChartViewCore::renderProcessTerminated()
{
    m_pageReady = false;
    m_bridgeReady = false;
    m_pendingSpec = m_lastDispatchedSpec;
    resetRendererState();
    if (m_gaveUpRendering)
        return;
    if (!m_restartClock.isValid())
        m_restartClock.start();
    const qint64 now = m_restartClock.elapsed();
    // Crashes older than the window no longer count, so rare ones spread over a long session do
    // not add up to giving up.
    std::erase_if(m_recentRestarts, [now](qint64 at) { return now - at > restartWindowMs; });
    if (int(m_recentRestarts.size()) >= restartsAllowed) {
        // The chart most likely kills it every time: reloading would only
        // start the next crash. The view says so in the chart's place.
        m_gaveUpRendering = true;
        m_recentRestarts.clear();
        qCWarning(lcChartView, "the chart's render process stopped %d times within %lld s; the chart is no longer "
                               "reloaded until the user tries again",
            restartsAllowed + 1, restartWindowMs / 1000);
        emit renderingGaveUp();
        callReadinessHandlers(false);
        return;
    }
    m_recentRestarts.push_back(now);
    emit reloadPageRequested();
}

// Does nothing unless rendering was given up. The crash count starts again from zero, so the chart
// gets the full number of reloads once more.
void ChartViewCore::retryRendering()
{
    if (!m_gaveUpRendering)
        return;
    m_gaveUpRendering = false;
    m_recentRestarts.clear();
    emit reloadPageRequested();
}

void ChartViewCore::runBridgeReadinessCheck()
{
    const QPointer<ChartViewCore> self(this);
    // The double negation makes the answer a real boolean, which the test below needs. A false
    // answer is no error: nothing happens and the page's own "bridgeReady" message is awaited.
    evaluate(QStringLiteral("!!(window.__vornCharts && typeof window.__vornCharts.mount === 'function')"),
        [self](const QVariant& value, const std::optional<QString>& error) {
            if (!self)
                return;
            if (error) {
                self->print(QStringLiteral("[ChartView] bridge readiness check failed: ") + *error);
                return;
            }
            if (value.typeId() == QMetaType::Bool && value.toBool())
                self->bridgeBecameReady();
        });
}

// Can run twice for one page, once from the check and once from the message. The second run finds
// no handlers left, and tryDispatch() sends nothing unless a chart waits.
void ChartViewCore::bridgeBecameReady()
{
    m_bridgeReady = true;
    callReadinessHandlers(true);
    tryDispatch();
}

// The handler runs before this returns if the renderer is ready. Otherwise it is kept and called
// once, with true when the bridge comes up or false when the load fails or rendering is given up.
void ChartViewCore::whenRendererReady(std::function<void(bool)> handler)
{
    if (isRendererReady())
        handler(true);
    else
        m_rendererReadyHandlers.push_back(std::move(handler));
}

void ChartViewCore::callReadinessHandlers(bool ready)
{
    // Taken out before the calls, so a handler that registers itself again goes into the emptied
    // list and does not disturb the loop.
    auto handlers = std::move(m_rendererReadyHandlers);
    m_rendererReadyHandlers.clear();
    for (auto& handler : handlers)
        handler(ready);
}

// ---------------------------------------------------------------- messages

void ChartViewCore::receiveScriptMessage(const QString& name, const QString& bodyJson)
{
    const Json body = parsedBody(bodyJson);
    const std::string key = name.toStdString();
    // Names that match no branch are ignored without a log line.
    if (key == "bridgeReady") {
        bridgeBecameReady();
    } else if (key == "renderCompleted") {
        emit renderCompleted();
    } else if (key == "log") {
        handleLogMessage(body, bodyJson);
    } else if (key == "arrowData") {
        handleArrowDataMessage(body, bodyJson);
    } else if (key == "haptic") {
        // Haptic requests are optional extras: a body of the wrong shape, an unknown pattern or
        // "none" is passed over in silence.
        if (!body.is_object())
            return;
        const auto pattern = body.find("pattern");
        if (pattern == body.end() || !pattern->is_string())
            return;
        const auto parsed = chart::fromRawValue<chart::HapticPattern>(pattern->get<std::string>());
        if (parsed && *parsed != chart::HapticPattern::none)
            emit hapticRequested(*parsed);
    } else if (key == "interactionEvent" || key == "editingEvent" || key == "dataSummary") {
        if (!body.is_object()) {
            emit rendererLog(name + QStringLiteral(" decode failed ") + emDash() + QStringLiteral(" body is not an object: ") + bodyJson);
            return;
        }
        // The decoding throws before the result is used, so a body that cannot be read is reported
        // and leaves the cached selection, the overlay and the data summary as they were.
        try {
            if (key == "interactionEvent") {
                routeInteractionEvent(chart::decodeValue<chart::InteractionEvent>(body));
            } else if (key == "editingEvent") {
                dispatchEditingEvent(chart::decodeValue<chart::EditingEvent>(body));
            } else {
                m_dataSummary = chart::decodeValue<ChartDataSummary>(body);
                emit didReceiveDataSummary(*m_dataSummary);
            }
        } catch (const std::exception& error) {
            print(QStringLiteral("[ChartView] failed to decode ") + name + QStringLiteral(": ") + describe(error));
            emit rendererLog(name + QStringLiteral(" decode failed ") + emDash() + QLatin1Char(' ') + describe(error));
        }
    }
}

// Reads three forms: a warning with a `warnings` payload, an object with a text `message`, and
// anything else, which is logged as it came. The first form ends in the validationWarnings signal,
// the last in rendererLog.
void ChartViewCore::handleLogMessage(const Json& body, const QString& rawBody)
{
    if (body.is_object()) {
        const auto level = body.find("level");
        const bool warning = level != body.end() && level->is_string() && level->get<std::string>() == "warning";
        if (warning && body.contains("warnings")) {
            const Json& payload = body.at("warnings");
            // Only a list or an object can be read as warnings at all.
            if (!payload.is_array() && !payload.is_object()) {
                const QString text = QString::fromStdString(payload.dump());
                print(QStringLiteral("[ChartView] malformed validation warnings payload: ") + text);
                emit rendererLog(QStringLiteral("validation warnings decode failed ") + emDash() + QStringLiteral(" malformed payload: ") + text);
                return;
            }
            try {
                // All entries are decoded before the first one is printed, so a bad entry leaves
                // no half-printed list and no signal.
                const auto warnings = decodeWarnings(payload);
                for (const auto& w : warnings)
                    print(QStringLiteral("[ChartRenderer] warning: ") + qtext(w.code) + QStringLiteral(": ") + qtext(w.message));
                emit validationWarnings(warnings);
            } catch (const std::exception& error) {
                print(QStringLiteral("[ChartView] failed to decode validation warnings: ") + describe(error));
                emit rendererLog(QStringLiteral("validation warnings decode failed ") + emDash() + QLatin1Char(' ') + describe(error));
            }
            return;
        }
        const auto message = body.find("message");
        if (message != body.end() && message->is_string()) {
            const QString line = qtext(message->get<std::string>());
            // A plain warning is printed but not sent through rendererLog; other messages do both.
            if (warning) {
                print(QStringLiteral("[ChartRenderer] warning: ") + line);
                return;
            }
            print(QStringLiteral("[ChartRenderer] ") + line);
            emit rendererLog(line);
            return;
        }
    }
    const QString line = body.is_string() ? qtext(body.get<std::string>()) : rawBody;
    print(QStringLiteral("[ChartRenderer] ") + line);
    emit rendererLog(line);
}

// Ends the load that loadArrowData() started for the same token. A message without a text token
// cannot be matched to a load, so it is only reported, and that load ends through its time-out.
void ChartViewCore::handleArrowDataMessage(const Json& body, const QString& rawBody)
{
    const auto token = body.is_object() ? body.find("token") : body.end();
    if (!body.is_object() || token == body.end() || !token->is_string()) {
        print(QStringLiteral("[ChartView] malformed arrowData message: ") + rawBody);
        emit rendererLog(QStringLiteral("arrowData decode failed ") + emDash() + QStringLiteral(" malformed message: ") + rawBody);
        return;
    }
    const auto ok = body.find("ok");
    // An absent `ok`, or one that is not a boolean, counts as a failure. The error text is used in
    // that case alone.
    const bool success = ok != body.end() && ok->is_boolean() && ok->get<bool>();
    QString errorText = QStringLiteral("unknown error");
    const auto error = body.find("error");
    if (error != body.end() && error->is_string())
        errorText = qtext(error->get<std::string>());
    completeArrowLoad(qtext(token->get<std::string>()), success, errorText);
}

// ---------------------------------------------------------------- page calls

namespace {
// For "deselect()" the result is "window.__vornCharts && window.__vornCharts.deselect();". It
// tests for the bridge object, not for the function; escapeSelection() and the pin-guide calls
// write their own typeof test.
QString guarded(const QString& call) { return QStringLiteral("window.__vornCharts && window.__vornCharts.") + call + QStringLiteral(";"); }
} // namespace

// Changes the chart on the page without a mount. The stored charts are not touched here, so a
// later redraw sends them without these patches unless noteAppliedSpec() has recorded the patched
// chart.
void ChartViewCore::applyPatches(const std::vector<chart::PropertyPatch>& patches)
{
    if (patches.empty() || !m_pageReady)
        return;
    std::string json;
    try {
        json = chart::encodeValue(patches).dump();
    } catch (const std::exception& error) {
        print(QStringLiteral("[ChartView] patch encoding failed: ") + describe(error));
        emit rendererLog(QStringLiteral("patch encoding failed ") + emDash() + QLatin1Char(' ') + describe(error));
        return;
    }
    // The page function receives the JSON as one string argument, not as a script object.
    pageCall(guarded(QStringLiteral("update(") + quotedForJavaScript(std::string_view(json)) + QLatin1Char(')')));
}

// Like applyPatches(), this leaves the stored charts alone; an item that cannot be encoded is
// reported and not sent.
void ChartViewCore::addItem(const chart::ChartItem& item)
{
    if (!m_pageReady)
        return;
    std::string json;
    try {
        json = chart::encodeChartItem(item).dump();
    } catch (const std::exception& error) {
        print(QStringLiteral("[ChartView] item encoding failed: ") + describe(error));
        emit rendererLog(QStringLiteral("item encoding failed ") + emDash() + QLatin1Char(' ') + describe(error));
        return;
    }
    pageCall(guarded(QStringLiteral("addItem(") + quotedForJavaScript(std::string_view(json)) + QLatin1Char(')')));
}

void ChartViewCore::highlightSelection(const QString& id)
{
    pageCall(guarded(QStringLiteral("highlightSelection(") + quotedForJavaScript(id) + QLatin1Char(')')));
}
void ChartViewCore::clearSelectionHighlight(const QString& id)
{
    pageCall(guarded(QStringLiteral("clearSelectionHighlight(") + quotedForJavaScript(id) + QLatin1Char(')')));
}
void ChartViewCore::clearInteraction(const QString& id)
{
    pageCall(guarded(QStringLiteral("clearInteraction(") + quotedForJavaScript(id) + QLatin1Char(')')));
}
// Without a text the page gets the quoted word "null", a string. setToolCursor() differs: it
// passes a bare null.
void ChartViewCore::setHoverChrome(const std::optional<QString>& text)
{
    pageCall(guarded(QStringLiteral("setHoverChrome(") + quotedForJavaScript(text.value_or(QStringLiteral("null"))) + QLatin1Char(')')));
}
void ChartViewCore::selectItem(const QString& id)
{
    pageCall(guarded(QStringLiteral("selectItem(") + quotedForJavaScript(id) + QLatin1Char(')')));
}
void ChartViewCore::editItem(const QString& id)
{
    pageCall(guarded(QStringLiteral("editItem(") + quotedForJavaScript(id) + QLatin1Char(')')));
}
// The typeof test makes this a no-op on a page that does not have the function.
void ChartViewCore::escapeSelection()
{
    pageCall(QStringLiteral("window.__vornCharts && typeof window.__vornCharts.escapeSelection === 'function' && "
                            "window.__vornCharts.escapeSelection();"));
}
void ChartViewCore::beginAnnotationPlacement(const QString& kind)
{
    pageCall(guarded(QStringLiteral("beginAnnotationPlacement(") + quotedForJavaScript(kind) + QLatin1Char(')')));
}
void ChartViewCore::cancelAnnotationPlacement() { pageCall(guarded(QStringLiteral("cancelAnnotationPlacement()"))); }
// A name goes out as a quoted string and no name as the script value null, without quotes.
void ChartViewCore::setToolCursor(const std::optional<QString>& name)
{
    pageCall(guarded(QStringLiteral("setToolCursor(") + (name ? quotedForJavaScript(*name) : QStringLiteral("null")) + QLatin1Char(')')));
}
void ChartViewCore::deselect() { pageCall(guarded(QStringLiteral("deselect()"))); }
void ChartViewCore::clearEncodingDropTarget() { pageCall(guarded(QStringLiteral("clearEncodingDropTarget()"))); }

// One target (10, 20.5) and the point (12, 20), snapped, give
// {"targets":[[10,20.5]],"point":[12,20],"snapped":true}, sent as a string. A target that is not
// finite is skipped.
void ChartViewCore::showElementDropIndicator(const std::vector<QPointF>& targets, QPointF point, bool snapped)
{
    // Numbers only; one that is not finite is left out rather than sent.
    auto pair = [](QPointF p) {
        return std::isfinite(p.x()) && std::isfinite(p.y())
            ? QLatin1Char('[') + shortestNumberText(p.x()) + QLatin1Char(',') + shortestNumberText(p.y()) + QLatin1Char(']')
            : QString();
    };
    QStringList dots;
    for (const QPointF& target : targets)
        if (const QString text = pair(target); !text.isEmpty())
            dots.append(text);
    const QString at = pair(point);
    // Without a finite pointer position there is nothing to draw at, so the indicator is removed
    // instead of left at its last place.
    if (at.isEmpty())
        return clearElementDropIndicator();
    const QString json = QStringLiteral("{\"targets\":[") + dots.join(QLatin1Char(',')) + QStringLiteral("],\"point\":") + at
        + QStringLiteral(",\"snapped\":") + (snapped ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('}');
    pageCall(guarded(QStringLiteral("setElementDropIndicator(") + quotedForJavaScript(json) + QLatin1Char(')')));
}

void ChartViewCore::clearElementDropIndicator()
{
    pageCall(guarded(QStringLiteral("setElementDropIndicator(null)")));
}

// ---------------------------------------------------------------- properties

void ChartViewCore::setEditing(bool editing)
{
    // The new value is stored before anything else runs, because applyEditingMode() and
    // applyNativeSelection() read m_isEditing.
    const bool changed = m_isEditing != editing;
    m_isEditing = editing;
    if (changed)
        applyEditingMode();
    // Leaving the editing mode commits an open text edit instead of dropping it. The flag is
    // already false here, so a selection reapplied by the editor's callbacks clears the overlay
    // and does not bring the handles back.
    if (!m_isEditing && isInlineEditOpen())
        m_inlineText->commit();
}

// Switching it off pushes the shape "null", which replaces the one the page had.
void ChartViewCore::setSelectionChromeOnPage(bool onPage)
{
    m_chromeOnPage = onPage;
    pushPageChrome();
}

// Gives the overlay's painted chrome as JSON text, or "null" when the page should show none. A
// frame at (10, 20) starts {"x":10.0,"y":20.0, and `handles` lists the centres as [x,y] pairs,
// empty while the overlay offers none.
QString ChartViewCore::pageChromeShape() const
{
    const auto& config = m_overlay.configuration();
    if (!m_chromeOnPage || !config || isOverlayHidden())
        return QStringLiteral("null");
    const QRectF chrome = m_overlay.paintedChromeRect();
    QString handles;
    for (const auto& [edge, point] : m_overlay.handlesToPaint())
        handles += (handles.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('[') + javaScriptNumber(point.x())
            + QLatin1Char(',') + javaScriptNumber(point.y()) + QLatin1Char(']');
    return QStringLiteral("{\"x\":%1,\"y\":%2,\"width\":%3,\"height\":%4,\"rotation\":%5,\"muted\":%6,\"handles\":[%7]}")
        .arg(javaScriptNumber(chrome.x()), javaScriptNumber(chrome.y()), javaScriptNumber(chrome.width()),
            javaScriptNumber(chrome.height()), javaScriptNumber(config->rotation),
            m_overlay.isMuted() ? QStringLiteral("true") : QStringLiteral("false"), handles);
}

// Runs on each overlayChanged, so an unchanged shape is not sent again. While the page is not
// ready the shape is not marked as sent, and a later call still delivers it.
void ChartViewCore::pushPageChrome()
{
    const QString shape = pageChromeShape();
    if (shape == m_sentChromeShape || !m_pageReady)
        return;
    m_sentChromeShape = shape;
    pageCall(guarded(QStringLiteral("setChromeShape(") + quotedForJavaScript(shape) + QLatin1Char(')')));
}

// The stored chart keeps its background, since mount() leaves it out of the sent copy alone;
// showing it again needs no new chart from the caller.
void ChartViewCore::setBackgroundHidden(bool hidden)
{
    if (m_backgroundHidden == hidden)
        return;
    m_backgroundHidden = hidden;
    // The chart on the page is drawn again, keeping its rows.
    if (!m_pendingSpec && m_lastDispatchedSpec)
        m_pendingSpec = m_lastDispatchedSpec;
    tryDispatch();
}

void ChartViewCore::setLegendsInRows(bool inRows)
{
    if (m_legendsInRows == inRows)
        return;
    m_legendsInRows = inRows;
    // Sent with each mount (a page loaded again hears it too): the chart on
    // the page is drawn again, keeping its rows. A chart on its way is the
    // one to draw again, not the one it replaces.
    if (!m_pendingSpec) {
        const auto& latest = m_dispatchInFlight ? m_lastBuiltSpec : m_lastDispatchedSpec;
        // A chart still on its way may carry an animation; it is removed so that the second
        // drawing does not play it again.
        if (latest)
            m_pendingSpec = latest->withAnimation(std::nullopt);
    }
    tryDispatch();
}

// The wish is kept even outside the editing mode, where the page is told false; applyEditingMode()
// sends it again when editing starts.
void ChartViewCore::setPinGuidesOn(bool on)
{
    m_pinGuidesOn = on;
    pageCall(QStringLiteral("window.__vornCharts && typeof window.__vornCharts.setPinGuides === 'function' && "
                            "window.__vornCharts.setPinGuides(")
        + boolText(on && m_isEditing) + QStringLiteral(");"));
}

// Two drawings are concerned: overlayChanged tells the native overlay's side, and the page call
// tells the page's own chrome.
void ChartViewCore::setSelectionChromeSuppressed(bool suppressed)
{
    if (m_selectionChromeSuppressed == suppressed)
        return;
    m_selectionChromeSuppressed = suppressed;
    emit overlayChanged();
    pageCall(guarded(QStringLiteral("setChromeSuppressed(") + boolText(suppressed) + QLatin1Char(')')));
}

// Runs when the mode changes and after each successful mount in editing mode, since a page that
// was loaded again knows nothing of it.
void ChartViewCore::applyEditingMode()
{
    if (!m_pageReady)
        return;
    pageCall(guarded(QStringLiteral("setEditingMode(") + boolText(m_isEditing) + QLatin1Char(')')));
    // The native chrome follows the editing mode, so the page is told of both with the same value.
    pageCall(guarded(QStringLiteral("setNativeSelectionChrome(") + boolText(m_isEditing) + QLatin1Char(')')));
    pageCall(QStringLiteral("window.__vornCharts && typeof window.__vornCharts.setPinGuides === 'function' && "
                            "window.__vornCharts.setPinGuides(")
        + boolText(m_isEditing && m_pinGuidesOn) + QStringLiteral(");"));
    // Outside the editing mode there is no native chrome, so the overlay is emptied.
    // m_lastSelectionEvent is kept.
    if (!m_isEditing) {
        m_overlay.clearSelection();
        emit overlayChanged();
    }
}

// Known only for an axis that was selected with both limits given or whose domain drag was
// committed with a usable range; for any other id there is no answer.
std::optional<std::pair<double, double>> ChartViewCore::resolvedAxisDomain(const QString& axisItemId) const
{
    const auto found = m_resolvedAxisDomains.find(axisItemId);
    if (found == m_resolvedAxisDomains.end())
        return std::nullopt;
    return found->second;
}

// ---------------------------------------------------------------- queries

template <class Answer, class Request>
void ChartViewCore::recordQuery(const char* function, const Request& request, Completion<Answer> done)
{
    // Before the page is ready the completion is called at once, before this function returns, so
    // a caller must not count on a later turn.
    if (!m_pageReady)
        return done(std::nullopt);
    std::string json;
    try {
        json = chart::encodeValue(request).dump();
    } catch (const std::exception&) {
        return done(std::nullopt);
    }
    const QString name = QString::fromLatin1(function);
    const QString script = QStringLiteral("window.__vornCharts?.") + name + QLatin1Char('(')
        + quotedForJavaScript(std::string_view(json)) + QStringLiteral(") ?? 'error: bridge unavailable'");
    const QPointer<ChartViewCore> self(this);
    // `done` is held by value and called even when this object is gone by then; the guarded
    // pointer is needed for printing alone.
    evaluate(script, [self, name, done](const QVariant& value, const std::optional<QString>& error) {
        if (error) {
            if (self)
                self->print(QStringLiteral("[ChartView] ") + name + QStringLiteral(" failed: ") + *error);
            return done(std::nullopt);
        }
        if (!isText(value))
            return done(std::nullopt);
        const QString answer = value.toString();
        if (answer.startsWith(QLatin1String("error:"))) {
            if (self)
                self->print(QStringLiteral("[ChartView] ") + name + QStringLiteral(": ") + answer);
            return done(std::nullopt);
        }
        // An answer that cannot be decoded ends as nullopt, like the failures above, but without a
        // log line.
        done(decodeText<Answer>(answer));
    });
}

// This and the queries after it differ in two things: the text, which must be the page function's
// exact name, and the answer type its JSON is decoded into.
void ChartViewCore::encodingCapability(const chart::EncodingCapabilityQuery& q, Completion<chart::EncodingCapability> done)
{
    recordQuery<chart::EncodingCapability>("encodingCapability", q, std::move(done));
}
void ChartViewCore::encodingCapabilities(const chart::EncodingCapabilitiesQuery& q, Completion<chart::EncodingCapabilities> done)
{
    recordQuery<chart::EncodingCapabilities>("encodingCapabilities", q, std::move(done));
}
void ChartViewCore::encodingBinding(const chart::EncodingBindingQuery& q, Completion<chart::ResolvedEncodingBinding> done)
{
    recordQuery<chart::ResolvedEncodingBinding>("encodingBinding", q, std::move(done));
}
void ChartViewCore::classifyColumns(const chart::ClassifyColumnsQuery& q, Completion<chart::ClassifyColumnsResult> done)
{
    recordQuery<chart::ClassifyColumnsResult>("classifyColumns", q, std::move(done));
}
void ChartViewCore::aggregationAdvice(const chart::AggregationAdviceQuery& q, Completion<chart::AggregationAdvice> done)
{
    recordQuery<chart::AggregationAdvice>("aggregationAdvice", q, std::move(done));
}
void ChartViewCore::resolveShelves(const chart::ResolveShelvesQuery& q, Completion<chart::ResolvedLayout> done)
{
    recordQuery<chart::ResolvedLayout>("resolveShelves", q, std::move(done));
}
void ChartViewCore::resolveChart(const chart::ResolveChartQuery& q, Completion<chart::ResolveChartResult> done)
{
    recordQuery<chart::ResolveChartResult>("resolveChart", q, std::move(done));
}

// Passes two numbers instead of a JSON record, so it does not go through recordQuery(). No target
// under the point, a script error and a page that is not ready all give nullopt; the error alone
// is printed.
void ChartViewCore::setEncodingDropTarget(double x, double y, Completion<chart::EncodingDropTarget> done)
{
    if (!m_pageReady)
        return done(std::nullopt);
    const QPointer<ChartViewCore> self(this);
    evaluate(QStringLiteral("window.__vornCharts?.setEncodingDropTarget(") + javaScriptNumber(x) + QStringLiteral(", ")
            + javaScriptNumber(y) + QStringLiteral(") ?? 'null'"),
        [self, done](const QVariant& value, const std::optional<QString>& error) {
            if (error) {
                if (self)
                    self->print(QStringLiteral("[ChartView] setEncodingDropTarget failed: ") + *error);
                return done(std::nullopt);
            }
            if (!isText(value) || value.toString() == QLatin1String("null") || value.toString().startsWith(QLatin1String("error:")))
                return done(std::nullopt);
            done(decodeText<chart::EncodingDropTarget>(value.toString()));
        });
}

// Uses the page's answer as a yes or no and does not decode the event in it, unlike
// pointRightClicked(). `done` may be empty, so it is tested before each call.
void ChartViewCore::selectAtPoint(double x, double y, std::function<void(bool)> done)
{
    if (!m_pageReady) {
        if (done)
            done(false);
        return;
    }
    const QPointer<ChartViewCore> self(this);
    evaluate(QStringLiteral("window.__vornCharts?.selectAtPoint(") + javaScriptNumber(x) + QStringLiteral(", ")
            + javaScriptNumber(y) + QStringLiteral(") ?? 'null'"),
        [self, done](const QVariant& value, const std::optional<QString>& error) {
            bool hit = false;
            if (error) {
                if (self)
                    self->print(QStringLiteral("[ChartView] selectAtPoint failed: ") + *error);
            } else {
                hit = isText(value) && value.toString() != QLatin1String("null");
            }
            if (done)
                done(hit);
        });
}

// ---------------------------------------------------------------- assistant

void ChartViewCore::assistantQuery(const char* nameText, const QString& callText,
    std::function<void(std::optional<QString>, QString)> done)
{
    const QString name = QString::fromLatin1(nameText);
    const QPointer<ChartViewCore> self(this);
    evaluate(callText + QStringLiteral(") ?? 'error: bridge unavailable'"),
        [self, name, done](const QVariant& value, const std::optional<QString>& error) {
            if (error) {
                const QString failure = name + QStringLiteral(" failed: ") + *error;
                if (self)
                    self->print(QStringLiteral("[ChartView] ") + failure);
                return done(std::nullopt, failure);
            }
            if (!isText(value))
                return done(std::nullopt, name + QStringLiteral(" returned an invalid response."));
            const QString answer = value.toString();
            if (answer.startsWith(QLatin1String("error:"))) {
                if (self)
                    self->print(QStringLiteral("[ChartView] ") + name + QStringLiteral(": ") + answer);
                // "error:" has 6 characters, so "error: no such item" gives the failure text "no
                // such item" once the blanks at both ends are gone.
                QString rest = answer.mid(6);
                while (!rest.isEmpty() && (rest.front() == QLatin1Char(' ') || rest.front() == QLatin1Char('\t')))
                    rest.remove(0, 1);
                while (!rest.isEmpty() && (rest.back() == QLatin1Char(' ') || rest.back() == QLatin1Char('\t')))
                    rest.chop(1);
                return done(std::nullopt, rest);
            }
            // On success the failure text is empty; on the paths above the answer is nullopt and
            // the second argument holds the reason.
            done(answer, {});
        });
}

// Passes on the text alone. The reason for a failure is dropped here, though assistantQuery()
// prints script errors and "error:" answers.
void ChartViewCore::chartOutline(Completion<QString> done)
{
    if (!m_pageReady)
        return done(std::nullopt);
    assistantQuery("chartOutline", QStringLiteral("window.__vornCharts?.chartOutline("),
        [done](std::optional<QString> text, QString) { done(std::move(text)); });
}

void ChartViewCore::chartDetail(const QString& itemId, Completion<QString> done)
{
    if (!m_pageReady)
        return done(std::nullopt);
    assistantQuery("chartDetail", QStringLiteral("window.__vornCharts?.chartDetail(") + quotedForJavaScript(itemId),
        [done](std::optional<QString> text, QString) { done(std::move(text)); });
}

// Works on any chart that can be encoded, not just the one on the page. The whole chart goes into
// the script, rows included, so a large table makes a long call.
void ChartViewCore::chartOutlineForSpec(const chart::Chart& chart, Completion<QString> done)
{
    std::string json;
    try {
        json = chart.jsonString();
    } catch (const std::exception&) {
        return done(std::nullopt);
    }
    if (!m_pageReady)
        return done(std::nullopt);
    assistantQuery("chartOutlineForSpec",
        QStringLiteral("window.__vornCharts?.chartOutlineForSpec(") + quotedForJavaScript(std::string_view(json)),
        [done](std::optional<QString> text, QString) { done(std::move(text)); });
}

// Two arguments follow each other here, the chart's JSON and the item id, each as a quoted literal
// of its own.
void ChartViewCore::chartDetailForSpec(const chart::Chart& chart, const QString& itemId, Completion<QString> done)
{
    std::string json;
    try {
        json = chart.jsonString();
    } catch (const std::exception&) {
        return done(std::nullopt);
    }
    if (!m_pageReady)
        return done(std::nullopt);
    assistantQuery("chartDetailForSpec",
        QStringLiteral("window.__vornCharts?.chartDetailForSpec(") + quotedForJavaScript(std::string_view(json))
            + QStringLiteral(", ") + quotedForJavaScript(itemId),
        [done](std::optional<QString> text, QString) { done(std::move(text)); });
}

// Turns an outline into a chart for the caller; it is neither mounted nor stored here. Showing it
// takes a call of setSpec().
void ChartViewCore::chartFromOutline(const QString& outline, Completion<chart::Chart> done)
{
    if (!m_pageReady)
        return done(std::nullopt);
    const QPointer<ChartViewCore> self(this);
    assistantQuery("chartFromOutline", QStringLiteral("window.__vornCharts?.chartFromOutline(") + quotedForJavaScript(outline),
        [self, done](std::optional<QString> text, QString) {
            if (!text)
                return done(std::nullopt);
            try {
                const QByteArray bytes = text->toUtf8();
                // This form of parse throws on bad JSON, so one handler covers both unreadable
                // text and a chart that cannot be decoded.
                done(chart::decodeValue<chart::Chart>(Json::parse(bytes.begin(), bytes.end())));
            } catch (const std::exception& error) {
                if (self)
                    self->print(QStringLiteral("[ChartView] chartFromOutline decode failed: ") + describe(error));
                done(std::nullopt);
            }
        });
}

// The edited chart comes back to the caller and is not installed. Unlike the outline queries, a
// failure carries its reason: encoding, page not ready, the page's own error text, or an answer
// that cannot be decoded.
void ChartViewCore::chartApplyEdits(const chart::Chart& chart, const QString& edits, std::function<void(AgentChartEditOutcome)> done)
{
    std::string json;
    try {
        json = chart.jsonString();
    } catch (const std::exception& error) {
        return done(AgentChartAccessError {QStringLiteral("Chart encoding failed: ") + describe(error)});
    }
    if (!m_pageReady)
        return done(AgentChartAccessError {QStringLiteral("Chart renderer is not ready.")});
    assistantQuery("chartApplyEdits",
        QStringLiteral("window.__vornCharts?.chartApplyEdits(") + quotedForJavaScript(std::string_view(json)) + QStringLiteral(", ")
            + quotedForJavaScript(edits),
        [done](std::optional<QString> text, QString failure) {
            if (!text)
                return done(AgentChartAccessError {failure});
            try {
                const QByteArray bytes = text->toUtf8();
                const Json answer = Json::parse(bytes.begin(), bytes.end());
                const chart::KeyedReader reader(answer, "the edit answer");
                AgentChartEditResult result {reader.read<chart::Chart>("chart"), reader.read<std::string>("outline"),
                    reader.read<std::string>("changes", std::string()), {}};
                // `warnings` must be in the answer and hold a value, even if the list is empty,
                // while an absent `changes` simply becomes an empty text.
                if (!reader.contains("warnings") || !reader.valueOf("warnings"))
                    reader.keyNotFound("warnings", "No value associated with key \"warnings\".");
                result.warnings = decodeWarnings(*reader.valueOf("warnings"));
                done(std::move(result));
            } catch (const std::exception& error) {
                done(AgentChartAccessError {QStringLiteral("Chart edit response decode failed: ") + describe(error)});
            }
        });
}

// ---------------------------------------------------------------- routing

void ChartViewCore::routeInteractionEvent(const chart::InteractionEvent& event)
{
    // Cached before the signals go out, so a receiver of didCommitRange or didCommitRect already
    // finds the new selection stored.
    cacheSelection(event);
    deliverInteractionEvent(event);
}

// Keeps the last committed range or rectangle with its pixel limits. Any other phase of these two
// kinds clears it, so a new drag ends the old selection from its first event. Hover and point
// events leave it as it is.
void ChartViewCore::cacheSelection(const chart::InteractionEvent& event)
{
    auto cacheOf = [&](const auto& record) {
        if (record.phase == chart::InteractionPhase::commit)
            m_cachedSelection = CachedSelection {event, record.pixelMinX, record.pixelMaxX, record.pixelMinY, record.pixelMaxY};
        else
            m_cachedSelection.reset();
    };
    if (const auto* range = event.as<chart::RangeEvent>())
        cacheOf(*range);
    else if (const auto* rect = event.as<chart::RectSelectEvent>())
        cacheOf(*rect);
}

// Finds the interaction by id and sends the signal for kind and phase. An event for an id that
// install() has replaced is dropped, and so is one whose kind does not fit the interaction, since
// the signals hand both to the receiver.
void ChartViewCore::deliverInteractionEvent(const chart::InteractionEvent& event)
{
    const auto found = m_registeredInteractions.find(event.interactionId());
    if (found == m_registeredInteractions.end())
        return;
    const chart::ChartInteraction& interaction = found->second;
    using Phase = chart::InteractionPhase;
    if (const auto* range = event.as<chart::RangeEvent>()) {
        const auto* kind = interaction.as<chart::RangeInteraction>();
        if (!kind)
            return;
        if (range->phase == Phase::drag)
            emit didDragRange(*range, *kind);
        else if (range->phase == Phase::commit)
            emit didCommitRange(*range, *kind);
        else
            emit didClearRange(*kind);
    } else if (const auto* rect = event.as<chart::RectSelectEvent>()) {
        const auto* kind = interaction.as<chart::RectSelectInteraction>();
        if (!kind)
            return;
        if (rect->phase == Phase::drag)
            emit didDragRect(*rect, *kind);
        else if (rect->phase == Phase::commit)
            emit didCommitRect(*rect, *kind);
        else
            emit didClearRect(*kind);
    } else if (const auto* hover = event.as<chart::PointHoverEvent>()) {
        const auto* kind = interaction.as<chart::PointHoverInteraction>();
        if (!kind)
            return;
        // Any phase other than move ends the hover, and the end signal carries the interaction but
        // no point.
        if (hover->phase == chart::HoverPhase::move)
            emit didHoverPoint(*hover, *kind);
        else
            emit didEndHover(*kind);
    } else if (const auto* select = event.as<chart::PointSelectEvent>()) {
        const auto* kind = interaction.as<chart::PointSelectInteraction>();
        if (!kind)
            return;
        if (select->phase == chart::PointSelectPhase::commit)
            emit didSelectPoint(*select, *kind);
        else
            emit didClearPointSelection(*kind);
    }
}

// `done` is called only when the page's answer was decoded and routed; nothing hit or an error
// means no call at all. Its value says whether a committed selection is cached, which may be an
// earlier one: a click that gives a point event leaves a committed range in place.
void ChartViewCore::pointRightClicked(QPointF point, std::function<void(bool)> done)
{
    if (!m_pageReady)
        return;
    const QPointer<ChartViewCore> self(this);
    evaluate(QStringLiteral("window.__vornCharts?.selectAtPoint(") + javaScriptNumber(point.x()) + QStringLiteral(", ")
            + javaScriptNumber(point.y()) + QStringLiteral(") ?? 'null'"),
        [self, done](const QVariant& value, const std::optional<QString>& error) {
            if (!self)
                return;
            if (error) {
                self->print(QStringLiteral("[ChartView] selectAtPoint JS error: ") + *error);
                return;
            }
            if (!isText(value) || value.toString() == QLatin1String("null"))
                return;
            try {
                const QByteArray bytes = value.toString().toUtf8();
                // The answer takes the same way as an "interactionEvent" message, so caching and
                // signals are alike for both.
                self->routeInteractionEvent(chart::decodeValue<chart::InteractionEvent>(Json::parse(bytes.begin(), bytes.end())));
            } catch (const std::exception& e) {
                self->print(QStringLiteral("[ChartView] selectAtPoint decode failed: ") + describe(e));
                return;
            }
            if (done)
                done(self->m_cachedSelection.has_value());
        });
}

// Sends each editing event to its signal, with the overlay and the known axis domains updated
// first where they are concerned. An event type not named in the chain ends in the last branch,
// which clears the selection, so a new type needs a branch of its own.
void ChartViewCore::dispatchEditingEvent(const chart::EditingEvent& editing)
{
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, chart::SelectionChangedEvent>) {
                if (e.domainMin && e.domainMax)
                    m_resolvedAxisDomains[qtext(e.itemId)] = {*e.domainMin, *e.domainMax};
                // Kept so that reapplyLastSelection() can build the chrome again after a text
                // edit. The overlay is set before the signal, so its receivers already see the new
                // state.
                m_lastSelectionEvent = e;
                applyNativeSelection(e);
                emit didChangeSelection(qtext(e.itemId), qtext(e.itemType), e.zIndex,
                    QRectF(e.bounds.x, e.bounds.y, e.bounds.width, e.bounds.height));
            } else if constexpr (std::is_same_v<E, chart::SelectionBoundsChangedEvent>) {
                applyNativeSelectionBounds(e);
            } else if constexpr (std::is_same_v<E, chart::CornerRadiusChangedEvent>) {
                // NaN fails each comparison, so `r < 0` would let it through and it is tested by
                // itself. -3 and NaN become 0, and 8 stays 8.
                auto clamp = [](double r) { return std::isnan(r) || r < 0 ? 0.0 : r; };
                emit didChangeCornerRadius(qtext(e.itemId), clamp(e.topLeft), clamp(e.topRight), clamp(e.bottomRight),
                    clamp(e.bottomLeft), e.committed);
            } else if constexpr (std::is_same_v<E, chart::AxisDomainChangedEvent>) {
                // A drag's previews may be refused or undone; only the range
                // the page let go at, and only a usable one, is the axis's.
                if (e.committed && std::isfinite(e.min) && std::isfinite(e.max) && e.min < e.max)
                    m_resolvedAxisDomains[qtext(e.itemId)] = {e.min, e.max};
                // Sent for previews and refused ranges as well, with the values as they came;
                // `committed` lets the receiver tell them apart.
                emit didChangeAxisDomain(qtext(e.itemId), e.min, e.max, e.committed);
            } else if constexpr (std::is_same_v<E, chart::TextEditRequestedEvent>) {
                beginInlineTextEdit(e);
            } else if constexpr (std::is_same_v<E, chart::TextEditCommittedEvent>) {
                emit didCommitText(qtext(e.text), qtext(e.itemId));
            } else if constexpr (std::is_same_v<E, chart::ItemMovedEvent>) {
                emit didMoveItem(qtext(e.itemId), chart::ItemPosition::relative(e.anchor, e.offsetX, e.offsetY), e.committed);
            } else if constexpr (std::is_same_v<E, chart::PlotMarginChangedEvent>) {
                emit didChangePlotMargin(chart::EdgeInsets {e.top, e.right, e.bottom, e.left}, e.committed);
            } else if constexpr (std::is_same_v<E, chart::AnnotationPlacedEvent>) {
                emit didPlaceAnnotation(e.kind, e.axis, e.values);
            } else if constexpr (std::is_same_v<E, chart::AnnotationLabelMovedEvent>) {
                emit didMoveAnnotationLabel(qtext(e.labelId), e.offsetX, e.offsetY, e.committed);
            } else if constexpr (std::is_same_v<E, chart::AxisLabelMovedEvent>) {
                emit didMoveAxisLabel(qtext(e.axisId), e.offsetX, e.offsetY, e.committed);
            } else if constexpr (std::is_same_v<E, chart::AnnotationLineChangedEvent>) {
                emit didChangeAnnotationLine(qtext(e.annotationId), qtext(e.lineKey), e.value, e.committed);
            } else if constexpr (std::is_same_v<E, chart::LegendMetricChangedEvent>) {
                emit didChangeLegendMetric(qtext(e.itemId), e.symbolSize, e.gradientLength, e.gradientThickness, e.committed);
            } else if constexpr (std::is_same_v<E, chart::MarkLabelPlacementChangedEvent>) {
                emit didChangeMarkLabelPlacement(qtext(e.itemId), e.anchor, e.inside, e.offsetX, e.offsetY, e.committed);
            } else {
                // Must go too, or the next reapplyLastSelection() would bring back a selection
                // that the page has ended.
                m_lastSelectionEvent.reset();
                m_overlay.clearSelection();
                emit overlayChanged();
                emit didClearSelection();
            }
        },
        editing.event);
}

// ---------------------------------------------------------------- native chrome

void ChartViewCore::applyNativeSelection(const chart::SelectionChangedEvent& e)
{
    // Selection events can arrive outside the editing mode; the overlay is emptied then, though
    // the caller has already kept the event.
    if (!m_isEditing) {
        m_overlay.clearSelection();
        emit overlayChanged();
        return;
    }
    // No handles are painted while muted, so they do not stand over an open text editor.
    m_overlay.setMuted(isInlineEditOpen());
    SelectionOverlayConfiguration config;
    config.itemId = qtext(e.itemId);
    config.bounds = QRectF(e.bounds.x, e.bounds.y, e.bounds.width, e.bounds.height);
    config.movable = e.capabilities.movable;
    config.resizable = e.capabilities.resizable;
    for (const chart::SelectionResizeEdge edge : e.capabilities.resizeEdges) {
        using R = chart::SelectionResizeEdge;
        // left, right and top are compared by name and the rest maps to bottom. The overlay
        // derives the corners itself from these sides.
        config.resizeEdges.insert(edge == R::left ? SelectionEdge::left
                : edge == R::right                ? SelectionEdge::right
                : edge == R::top                  ? SelectionEdge::top
                                                  : SelectionEdge::bottom);
    }
    config.chromePadding = 0;
    // A text can be resized down to a width of 24, other items to 1; the smallest height is 1 for
    // both.
    config.minimumSize = QSizeF(e.itemType == "text" ? 24 : 1, 1);
    config.interactive = e.itemType != "background";
    config.rotation = e.rotation.value_or(0);
    // The page's word counts when it gives one; without it a text can be rotated and other items
    // cannot.
    config.rotatable = e.capabilities.rotatable.value_or(e.itemType == "text");
    m_overlay.setConfiguration(config);
    emit overlayChanged();
}

// Follows an item that moves or changes size. Only frame, rotation and muting change; what the
// item allows stays from the last selection. The chrome is muted while the page reports a drag of
// its own.
void ChartViewCore::applyNativeSelectionBounds(const chart::SelectionBoundsChangedEvent& e)
{
    m_overlay.setMuted(isInlineEditOpen() || e.dragging.value_or(false));
    m_overlay.updateItemFrame(qtext(e.itemId), QRectF(e.bounds.x, e.bounds.y, e.bounds.width, e.bounds.height),
        e.rotation.value_or(0));
    emit overlayChanged();
}

void ChartViewCore::reapplyLastSelection()
{
    if (m_lastSelectionEvent) {
        // A copy, because applyNativeSelection() emits a signal, and a receiver could change
        // m_lastSelectionEvent while the event is still in use.
        const chart::SelectionChangedEvent event = *m_lastSelectionEvent;
        applyNativeSelection(event);
    } else {
        m_overlay.clearSelection();
        emit overlayChanged();
    }
}

// Turns a step of a resize or rotation drag into a signal for the selected item. `config` is a
// reference to the overlay's own value, so the test after overlayChanged also notices a receiver
// that has just cleared the selection.
void ChartViewCore::overlayGesture(const OverlayGestureReport& report)
{
    const auto& config = m_overlay.configuration();
    emit overlayChanged();
    if (!config)
        return;
    // An edge dragged past the opposite one gives a negative size; normalized() turns x 10 with
    // width -5 into x 5 with width 5.
    if (report.kind == OverlayGestureReport::Kind::resize)
        emit didResizeItem(config->itemId, report.bounds.normalized(), report.isFinal);
    else
        emit didRotateItem(config->itemId, report.degrees, report.isFinal);
}

void ChartViewCore::endInlineEditOnPage(const QString& itemId)
{
    if (!m_pageReady)
        return;
    pageCall(guarded(QStringLiteral("endInlineEdit(") + quotedForJavaScript(itemId) + QLatin1Char(')')));
    reapplyLastSelection();
}

void ChartViewCore::beginInlineTextEdit(const chart::TextEditRequestedEvent& event)
{
    // An edit can start without a selection. The overlay then gets a frame that does not react to
    // the mouse, because setConfiguredBounds() below works on an existing configuration only.
    if (!m_overlay.configuration()) {
        SelectionOverlayConfiguration config;
        config.itemId = qtext(event.itemId);
        config.bounds = QRectF(event.bounds.x, event.bounds.y, event.bounds.width, event.bounds.height);
        config.interactive = false;
        config.minimumSize = QSizeF(1, 1);
        m_overlay.setConfiguration(config);
    }
    const QString itemId = qtext(event.itemId);
    if (m_inlineText) {
        const QPointer<ChartViewCore> self(this);
        // The editor gets three callbacks: its frame has changed, the edit ended without a text,
        // and the edit ended with one. Each may run after this object is gone, so each tests the
        // guarded pointer first.
        m_inlineText->begin(
            inlineTextConfig(event, m_labelColor),
            [self](QRectF frame) {
                if (!self || !self->m_overlay.configuration())
                    return;
                self->m_overlay.setConfiguredBounds(frame);
                emit self->overlayChanged();
            },
            [self, itemId] {
                if (self)
                    self->endInlineEditOnPage(itemId);
            },
            [self, itemId](QString text) {
                if (!self)
                    return;
                // The page leaves its edit before the signal goes out, so a receiver that answers
                // with a new chart or a patch finds the edit already closed there.
                self->endInlineEditOnPage(itemId);
                emit self->didCommitText(text, itemId);
            });
    }
    // Muted after the editor has been started, and also when no editor is set, so the handles stay
    // away until the selection is applied again.
    m_overlay.setMuted(true);
    emit overlayChanged();
}

} // namespace vorn::charts
