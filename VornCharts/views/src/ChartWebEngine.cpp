#include "VornCharts/Views/ChartWebEngine.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QThreadPool>
#include <QWebChannel>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <utility>

// The process's shared context, as Qt WebEngine itself sets and reads it
// (exported by QtGui; no public header declares it).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace vorn::charts {

namespace {

// The shared context left for later: set as the process's shared context
// before the QApplication exists, so that Qt WebEngine's start-up finds one
// and makes none, and created on first use.
QOpenGLContext* deferredGraphicsContext = nullptr;

void deleteDeferredGraphicsContext()
{
    if (qt_gl_global_share_context() == deferredGraphicsContext)
        qt_gl_set_global_share_context(nullptr);
    delete std::exchange(deferredGraphicsContext, nullptr);
}

} // namespace

void deferChartGraphicsContext()
{
    if (QCoreApplication::instance() || qt_gl_global_share_context())
        return;
    deferredGraphicsContext = new QOpenGLContext;
    qt_gl_set_global_share_context(deferredGraphicsContext);
    // What QOpenGLWidget and the web views' Qt Quick widgets share by; set
    // before the application, as Qt asks. Finding a shared context, the
    // QApplication makes none of its own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void makeChartGraphicsContext()
{
    static bool made = false;
    if (made || !deferredGraphicsContext || qt_gl_global_share_context() != deferredGraphicsContext)
        return;
    made = true;
    // As the web engine would have made it while the QApplication started.
    deferredGraphicsContext->setScreen(QGuiApplication::primaryScreen());
    deferredGraphicsContext->setFormat(QSurfaceFormat::defaultFormat());
    deferredGraphicsContext->create();
    // Deleted after the web engine has shut down (the routines run newest first).
    qAddPostRoutine(deleteDeferredGraphicsContext);
}

void registerChartSchemes()
{
    for (const char* name : {chartPageScheme, chartDataScheme, chartAssetScheme}) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

bool chartWebEngineCanRun()
{
    if (::geteuid() != 0)
        return true;
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

QUrl chartPageUrl() { return QUrl(QStringLiteral("vorn-chart-page://app/chart.html")); }

namespace {

QString& chartPageResourcePrefix()
{
    static QString prefix = QStringLiteral(":/vorn-chart-page");
    return prefix;
}

} // namespace

void setChartPageResourcePrefix(const QString& prefix) { chartPageResourcePrefix() = prefix; }

ChartSchemeHandler::ChartSchemeHandler(ChartDataStore& data, ChartAssetStore& assets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_data(data)
    , m_assets(assets)
{
}

void ChartSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    QByteArray body;
    QByteArray mime;
    if (url.scheme() == QLatin1String(chartPageScheme)) {
        static const QHash<QString, QByteArray> files {{QStringLiteral("/chart.html"), "text/html"},
            {QStringLiteral("/chart.js"), "text/javascript"}, {QStringLiteral("/chart.css"), "text/css"},
            {QStringLiteral("/qwebchannel.js"), "text/javascript"}};
        if (url.host() != QLatin1String(chartPageHost) || !files.contains(url.path()))
            return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        QFile file(url.path() == QLatin1String("/qwebchannel.js") ? QStringLiteral(":/qtwebchannel/qwebchannel.js")
                                                                  : chartPageResourcePrefix() + url.path());
        if (!file.open(QIODevice::ReadOnly))
            return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        body = file.readAll();
        mime = files.value(url.path());
    } else {
        // Payloads only for the chart page itself.
        if (!isFromChartPage(job->initiator()))
            return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        if (url.scheme() == QLatin1String(chartDataScheme)) {
            const auto payload = m_data.payload(keyOfRequest(url, QLatin1String(chartDataScheme), QLatin1String(chartDataHost)));
            if (!payload)
                return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            body = *payload;
            mime = "application/vnd.apache.arrow.stream";
        } else {
            const auto asset = m_assets.asset(keyOfRequest(url, QLatin1String(chartAssetScheme), QLatin1String(chartAssetHost)));
            if (!asset)
                return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            body = asset->bytes;
            mime = asset->mimeType.toLatin1();
        }
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
}

void OnlyChartSchemes::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QString scheme = info.requestUrl().scheme();
    info.block(scheme != QLatin1String(chartPageScheme) && scheme != QLatin1String(chartDataScheme)
        && scheme != QLatin1String(chartAssetScheme));
}

ChartWebPage::ChartWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    setBackgroundColor(QColor(Qt::transparent));
}

bool ChartWebPage::showsChartPage() const
{
    const QUrl shown = url();
    return shown.scheme() == QLatin1String(chartPageScheme) && shown.host() == QLatin1String(chartPageHost)
        && shown.path() == QLatin1String("/chart.html");
}

bool ChartWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    const bool ours = url.scheme() == QLatin1String(chartPageScheme) && url.host() == QLatin1String(chartPageHost)
        && url.path() == QLatin1String("/chart.html");
    if (ours && isMainFrame)
        emit chartPageLoadStarted();
    return ours;
}

QWebEnginePage* ChartWebPage::createWindow(WebWindowType) { return nullptr; }

void ChartWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // The page reports through its "log" message; the console stays quiet.
}

ChartBridgeObject::ChartBridgeObject(ChartWebPage* page)
    : QObject(page)
    , m_page(page)
{
}

void ChartBridgeObject::post(const QString& name, const QString& json)
{
    if (!m_page || !m_page->showsChartPage())
        return;
    emit messageReceived(name, json);
}

QWebEngineProfile* chartProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        // The web engine reads the shared context as it starts.
        makeChartGraphicsContext();
        profile = new QWebEngineProfile(QCoreApplication::instance());
        auto* handler = new ChartSchemeHandler(ChartDataStore::shared(), ChartAssetStore::shared(), profile);
        for (const char* scheme : {chartPageScheme, chartDataScheme, chartAssetScheme})
            profile->installUrlSchemeHandler(scheme, handler);
        profile->setUrlRequestInterceptor(new OnlyChartSchemes(profile));
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
    }
    return profile;
}

ChartPageEntry::ChartPageEntry()
    : m_page(new ChartWebPage(chartProfile()))
    , m_bridge(new ChartBridgeObject(m_page))
{
    auto* channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("bridge"), m_bridge);
    m_page->setWebChannel(channel);
}

ChartPageEntry::~ChartPageEntry()
{
    QObject::disconnect(preloadConnection);
    delete m_page;
}

std::unique_ptr<PooledChartPage> ChartWebEngineFactory::create() { return std::make_unique<ChartPageEntry>(); }

void ChartWebEngineFactory::preload(PooledChartPage& pooled, std::function<void(bool)> done)
{
    auto& entry = static_cast<ChartPageEntry&>(pooled);
    ChartWebPage* page = entry.page();
    QObject::disconnect(entry.preloadConnection);
    entry.preloadConnection = QObject::connect(page, &QWebEnginePage::loadFinished, page,
        [page, done = std::move(done)](bool ok) { done(ok && page->showsChartPage()); });
    page->load(chartPageUrl());
}

void ChartWebEngineFactory::forgetPreload(PooledChartPage& pooled)
{
    QObject::disconnect(static_cast<ChartPageEntry&>(pooled).preloadConnection);
}

void ChartWebEngineFactory::resetForReuse(PooledChartPage& pooled)
{
    // The view that held it disconnected itself; a load it left running stops.
    auto& entry = static_cast<ChartPageEntry&>(pooled);
    if (entry.page()->isLoading())
        entry.page()->triggerAction(QWebEnginePage::Stop);
    // What that view drew goes with it: the next view shows its own chart,
    // or nothing until it has one (a new chart tab before its first column
    // would show another view's counts as though they were its chart). The
    // page runs its scripts in order, so this runs before the next view's.
    else if (entry.hasLoadedChartPage() && entry.page()->showsChartPage())
        entry.page()->runJavaScript(QStringLiteral("try { window.__vornCharts.clear(); } catch (e) {}"));
}

void ChartWebEngineFactory::warmFontRegistry(std::function<void()> done)
{
    QThreadPool::globalInstance()->start([done = std::move(done)]() mutable {
        // What the web engine's first font lookup would otherwise do on the
        // main thread: fontconfig (the current configuration, which the web
        // engine's own lookups use) reads and caches every font it knows.
        if (FcInit()) {
            FcPattern* pattern = FcPatternCreate();
            FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
            if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects))
                FcFontSetDestroy(fonts);
            FcObjectSetDestroy(objects);
            FcPatternDestroy(pattern);
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
    });
}

ChartPagePool& chartPagePool()
{
    static ChartWebEngineFactory factory;
    static auto* pool = [] {
        auto* made = new ChartPagePool(factory, QCoreApplication::instance());
        // The web engine shuts down before the application's objects go.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, made, &ChartPagePool::clear);
        return made;
    }();
    return *pool;
}

} // namespace vorn::charts
