#include "VornCharts/Views/ChartView.h"

#include "VornCharts/Views/ChartChromeViews.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWebEngineView>

namespace vorn::charts {

namespace {

// runJavaScript reports no errors: each script runs inside try/catch and
// answers {v: value} or {e: message}.
QString wrappedScript(QString script)
{
    script = script.trimmed();
    while (script.endsWith(QLatin1Char(';')))
        script.chop(1);
    return QStringLiteral("(function(){try{return {v:(") + script
        + QStringLiteral(")};}catch(e){return {e:String(e&&e.message||e)};}})()");
}

} // namespace

void ChartView::prewarm(int count) { ChartWebViewPool::shared().prepare(count); }

ChartView::ChartView(QWidget* parent)
    : QWidget(parent)
    , m_core(std::make_unique<ChartViewCore>())
{
    setObjectName(QStringLiteral("ChartView"));
    setAccessibleName(tr("Chart"));
    m_webView = new QWebEngineView(this);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_webView->setAccessibleName(tr("Chart drawing"));
    m_textHost = new QWidget(this);
    m_textHost->setAttribute(Qt::WA_TranslucentBackground);
    m_textHost->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_textHost->hide();
    m_inlineEditor = new InlineTextEditor(m_textHost);
    m_overlay = new ChartSelectionOverlayView(*m_core, this);
    m_core->setInlineTextSession(m_inlineEditor);
    m_core->setLabelColor(palette().color(QPalette::WindowText));
    connect(m_core.get(), &ChartViewCore::reloadPageRequested, this, [this] {
        if (m_pooled.page)
            m_pooled.page->load(chartPageUrl());
    });
    attach();
}

ChartView::~ChartView()
{
    if (m_pooled.page) {
        m_webView->setPage(nullptr);
        ChartWebViewPool::shared().release(m_pooled);
    }
}

void ChartView::attach()
{
    if (!chartWebEngineCanRun()) {
        qInfo("[ChartView] the web engine cannot start as root without QTWEBENGINE_DISABLE_SANDBOX; charts stay empty");
        return;
    }
    m_pooled = ChartWebViewPool::shared().acquire();
    ChartWebPage* page = m_pooled.page;
    page->setParent(nullptr);
    m_webView->setPage(page);
    const QPointer<ChartWebPage> guard(page);
    m_core->setJavaScriptEvaluator([guard](const QString& script, ChartViewCore::EvaluationCompletion completion) {
        if (!guard)
            return;
        guard->runJavaScript(wrappedScript(script), [completion](const QVariant& result) {
            const QVariantMap map = result.toMap();
            if (map.contains(QStringLiteral("e")))
                completion({}, map.value(QStringLiteral("e")).toString());
            else
                completion(map.value(QStringLiteral("v")), std::nullopt);
        });
    });
    connect(m_pooled.bridge, &ChartBridgeObject::messageReceived, m_core.get(), &ChartViewCore::receiveScriptMessage);
    connect(page, &ChartWebPage::chartPageLoadStarted, m_core.get(), &ChartViewCore::pageLoadStarted);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_pooled.page && m_pooled.page->showsChartPage())
            m_core->navigationFinished(ok, ok ? QString() : tr("The chart page did not load."));
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, m_core.get(),
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) { m_core->renderProcessTerminated(); });
    if (page->property("vornChartLoaded").toBool() && page->showsChartPage())
        m_core->pageAlreadyLoaded();
    prewarm(ChartWebViewPool::shared().targetPreparedPages());
    if (QWidget* proxy = m_webView->focusProxy())
        proxy->installEventFilter(this);
    m_webView->installEventFilter(this);
}

void ChartView::tearDown()
{
    m_core->tearDown();
    if (m_pooled.bridge)
        disconnect(m_pooled.bridge, nullptr, m_core.get(), nullptr);
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect all(QPoint(0, 0), event->size());
    m_webView->setGeometry(all);
    m_textHost->setGeometry(all);
    m_overlay->setGeometry(all);
    m_overlay->raise();
    m_textHost->raise();
    m_core->setSize(event->size());
    m_core->layout();
}

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched == m_webView) {
        if (QWidget* proxy = m_webView->focusProxy())
            proxy->installEventFilter(this);
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF point = m_webView->mapFromGlobal(mouse->globalPosition());
        const QPoint global = mouse->globalPosition().toPoint();
        if (m_onRightClick) {
            m_onRightClick(point);
            return true;
        }
        if (const auto& cached = m_core->cachedSelection(); cached && cached->contains(point)) {
            showRangeMenu(*cached, global);
            return true;
        }
        const QPointer<ChartView> self(this);
        m_core->pointRightClicked(point, [self, global](bool cached) {
            if (self && cached && self->m_core->cachedSelection())
                self->showRangeMenu(*self->m_core->cachedSelection(), global);
        });
        return true;
    }
    if (event->type() == QEvent::Wheel) {
        // The enclosing views scroll, never the page.
        event->ignore();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void ChartView::showRangeMenu(const CachedSelection& selection, QPoint globalPosition)
{
    const QString id = QString::fromStdString(selection.event.interactionId());
    m_core->highlightSelection(id);
    const QPointer<ChartView> self(this);
    RangeMenuAxes axes;
    axes.xIsTemporal = m_core->lastDispatchedSpec() && [&] {
        for (const auto& item : m_core->lastDispatchedSpec()->items) {
            if (const auto* axis = item.as<chart::AxisItem>(); axis && axis->scaleType == chart::ScaleType::time)
                return true;
        }
        return false;
    }();
    QMenu* menu = makeRangeMenu(selection.event, axes, [self, id] { if (self) self->m_core->clearInteraction(id); }, this);
    if (m_menuBuilder)
        menu = m_menuBuilder(menu, selection);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [self, id] { if (self) self->m_core->clearSelectionHighlight(id); });
    menu->popup(globalPosition);
}

QImage ChartView::takeSnapshot(double scale)
{
    const QSize size = this->size() * scale;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    const QPixmap grabbed = m_webView->grab();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(this->size())), grabbed, QRectF(grabbed.rect()));
    return image;
}

} // namespace vorn::charts
