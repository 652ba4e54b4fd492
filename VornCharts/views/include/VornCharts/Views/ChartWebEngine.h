#pragma once
// Qt WebEngine for the chart page: the three schemes, the page class that
// never leaves our page, the shared off-the-record profile and the pool of
// preloaded pages.
//
//   vorn-chart-page://app/chart.html   the page and its scripts (resources)
//   vorn-chart-data://data/<token>     Arrow IPC bytes (ChartDataStore)
//   vorn-chart-asset://asset/<id>      image assets (ChartAssetStore)
//
// Data and assets go only to requests whose initiator is the page's origin;
// no response allows other origins. An interceptor blocks every other scheme,
// so the page reaches no network. Main thread only.
//
// The pool of preloaded pages is ChartPagePool (its rules, headless); this
// file gives it its pages.

#include "VornCharts/ChartPagePool.h"
#include "VornCharts/ChartPayloadStores.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <memory>

namespace vorn::charts {

// Registers the schemes; must run before the QApplication is created.
void registerChartSchemes();

// Qt WebEngine makes the process's shared OpenGL context while the
// QApplication is made, which loads the OpenGL driver before any window
// (70-100 ms of a start of 200-300 under xvfb). Called before the
// QApplication, this sets an unmade context as the shared one, and the
// attribute Qt::AA_ShareOpenGLContexts the web engine would set, so that
// neither the web engine nor the QApplication makes one; it is made when the
// web engine is first needed (`makeChartGraphicsContext`), and a process
// that never draws a chart never makes it. Nothing happens once the
// application exists or when a shared context is set already.
void deferChartGraphicsContext();

// Makes the shared OpenGL context `deferChartGraphicsContext` left for later,
// once; the web engine draws with it. Runs before the first chart profile and
// the first chart view. Where no OpenGL context can be made the web engine
// draws without one, as it would have had the context been made at the start.
void makeChartGraphicsContext();

// False when the web engine cannot start here: as root its sandbox refuses
// to run unless QTWEBENGINE_DISABLE_SANDBOX or --no-sandbox says otherwise.
bool chartWebEngineCanRun();

QUrl chartPageUrl();

// Where the chart page's files are read from (Qt resources; ":/vorn-chart-page"
// unless a test serves a page of its own under the chart page's name).
void setChartPageResourcePrefix(const QString& prefix);

class ChartSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    ChartSchemeHandler(ChartDataStore& data, ChartAssetStore& assets, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    ChartDataStore& m_data;
    ChartAssetStore& m_assets;
};

class OnlyChartSchemes final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// The page: navigation only to our chart page, no windows.
class ChartWebPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit ChartWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);
    [[nodiscard]] bool showsChartPage() const;

signals:
    // The main frame begins loading our page (a refused navigation starts
    // nothing: the page that shows stays as it is).
    void chartPageLoadStarted();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override;
};

// The one object the page reaches over QWebChannel. A message counts only
// while the main frame shows our page.
class ChartBridgeObject final : public QObject {
    Q_OBJECT
public:
    explicit ChartBridgeObject(ChartWebPage* page);
public slots:
    void post(const QString& name, const QString& json);
signals:
    void messageReceived(const QString& name, const QString& json);

private:
    QPointer<ChartWebPage> m_page;
};

// The process's chart profile (off the record: nothing written to disk).
QWebEngineProfile* chartProfile();

// One page of the pool: our page class with its channel and bridge. The
// entry owns them; the view that holds the entry shows the page.
class ChartPageEntry final : public PooledChartPage {
public:
    ChartPageEntry();
    ~ChartPageEntry() override;
    ChartPageEntry(const ChartPageEntry&) = delete;
    ChartPageEntry& operator=(const ChartPageEntry&) = delete;
    [[nodiscard]] ChartWebPage* page() const { return m_page; }
    [[nodiscard]] ChartBridgeObject* bridge() const { return m_bridge; }
    // The pool's preload of this page, while it runs.
    QMetaObject::Connection preloadConnection;

private:
    ChartWebPage* m_page = nullptr;
    ChartBridgeObject* m_bridge = nullptr;
};

// Makes the pool's pages over the process's chart profile, and warms the
// font registry (fontconfig's list of every font) on a worker thread.
class ChartWebEngineFactory final : public ChartPageFactory {
public:
    std::unique_ptr<PooledChartPage> create() override;
    void preload(PooledChartPage& page, std::function<void(bool)> done) override;
    void forgetPreload(PooledChartPage& page) override;
    void resetForReuse(PooledChartPage& page) override;
    void warmFontRegistry(std::function<void()> done) override;
};

// The process's pool of chart pages (created on first use, main thread).
ChartPagePool& chartPagePool();

} // namespace vorn::charts
