#include "VornCharts/Views/ChartWebEngine.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <unistd.h>

namespace vorn::charts {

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
                                                                  : QStringLiteral(":/vorn-chart-page") + url.path());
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
        profile = new QWebEngineProfile(QCoreApplication::instance());
        auto* handler = new ChartSchemeHandler(ChartDataStore::shared(), ChartAssetStore::shared(), profile);
        for (const char* scheme : {chartPageScheme, chartDataScheme, chartAssetScheme})
            profile->installUrlSchemeHandler(scheme, handler);
        profile->setUrlRequestInterceptor(new OnlyChartSchemes(profile));
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
    }
    return profile;
}

ChartWebViewPool& ChartWebViewPool::shared()
{
    static auto* pool = new ChartWebViewPool;
    return *pool;
}

PooledChartPage ChartWebViewPool::create()
{
    PooledChartPage pooled;
    pooled.page = new ChartWebPage(chartProfile(), this);
    pooled.bridge = new ChartBridgeObject(pooled.page);
    auto* channel = new QWebChannel(pooled.page);
    channel->registerObject(QStringLiteral("bridge"), pooled.bridge);
    pooled.page->setWebChannel(channel);
    ChartWebPage* page = pooled.page;
    connect(page, &QWebEnginePage::loadFinished, page, [page](bool ok) { page->setProperty("vornChartLoaded", ok); });
    pooled.page->load(chartPageUrl());
    return pooled;
}

void ChartWebViewPool::prepare(int count)
{
    m_target = std::min(maxRetainedPages, std::max(m_target, count));
    if (!chartWebEngineCanRun())
        return;
    // One page per turn of the event loop, so start-up stays responsive.
    if (int(m_available.size()) < m_target) {
        QTimer::singleShot(0, this, [this] {
            if (int(m_available.size()) < m_target) {
                m_available.push_back(create());
                prepare(m_target);
            }
        });
    }
}

PooledChartPage ChartWebViewPool::acquire()
{
    if (!m_available.empty()) {
        PooledChartPage page = m_available.back();
        m_available.pop_back();
        prepare(m_target);
        return page;
    }
    return create();
}

void ChartWebViewPool::release(PooledChartPage page)
{
    if (!page.page)
        return;
    disconnect(page.page, nullptr, nullptr, nullptr);
    disconnect(page.bridge, nullptr, nullptr, nullptr);
    if (int(m_available.size()) >= maxRetainedPages) {
        page.page->deleteLater();
        return;
    }
    page.page->setParent(this);
    m_available.push_back(page);
}

} // namespace vorn::charts
