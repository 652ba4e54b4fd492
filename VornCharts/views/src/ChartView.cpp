#include "VornCharts/Views/ChartView.h"

#include "VornCharts/Views/ChartChromeViews.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWheelEvent>

#include <utility>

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

// How long a snapshot waits for the page to draw at its size.
constexpr int snapshotDrawTimeoutMs = 10000;

} // namespace

void ChartView::prewarm(int count) { chartPagePool().prepare(count); }

ChartView::ChartView(QWidget* parent)
    : QWidget(parent)
    , m_core(std::make_unique<ChartViewCore>())
{
    setObjectName(QStringLiteral("ChartView"));
    setAccessibleName(tr("Chart"));
    // Before any web view: its drawing shares the process's context.
    makeChartGraphicsContext();
    m_webView = new QWebEngineView(this);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_webView->setAccessibleName(tr("Chart drawing"));
    m_textHost = new TextEditingHost(this);
    m_inlineEditor = new InlineTextEditor(m_textHost);
    m_overlay = new ChartSelectionOverlayView(*m_core, this);
    m_core->setInlineTextSession(m_inlineEditor);
    // Under X11 the web view is composed above the overlay: the page draws
    // the chrome the overlay would show.
    m_core->setSelectionChromeOnPage(QGuiApplication::platformName() == QLatin1String("xcb"));
    m_core->setLabelColor(palette().color(QPalette::WindowText));
    connect(m_core.get(), &ChartViewCore::reloadPageRequested, this, [this] {
        if (m_entry) {
            m_entry->setHasLoadedChartPage(false);
            m_entry->page()->load(chartPageUrl());
        }
    });
    connect(m_core.get(), &ChartViewCore::renderingGaveUp, this, &ChartView::showRenderFailed);
    m_webView->installEventFilter(this);
    if (!chartWebEngineCanRun()) {
        // Said once in the log, and in every chart's place with what to do,
        // so that no chart stays blank without a word.
        static bool logged = false;
        if (!std::exchange(logged, true))
            qCInfo(lcChartView, "[ChartView] the web engine cannot start as root without QTWEBENGINE_DISABLE_SANDBOX; "
                                "charts are not drawn");
        m_unavailable = makeNotice(QStringLiteral("ChartUnavailableNotice"));
        m_unavailable->setToolTip(chartsUnavailableText());
        m_unavailable->show();
        m_webView->hide();
        return;
    }
    acquireWebViewIfNeeded();
    chartPagePool().prepare(chartPagePool().targetPrepared());
}

QString ChartView::chartsUnavailableText()
{
    return tr("Charts can't be drawn: their web engine does not start for the root user. Start the application as "
              "another user, or set QTWEBENGINE_DISABLE_SANDBOX=1 before starting it.");
}

QString ChartView::pageFailedText()
{
    return tr("This chart can't be drawn: its page did not load. The chart and its data are unchanged; "
              "close the chart and open it again to retry.");
}

QString ChartView::renderFailedText()
{
    return tr("This chart can't be drawn: the process that draws it stopped again and again. The chart and its "
              "data are unchanged.");
}

QLabel* ChartView::makeNotice(const QString& objectName)
{
    auto* notice = new QLabel(this);
    notice->setObjectName(objectName);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setTextFormat(Qt::PlainText);
    notice->setMargin(12);
    notice->setForegroundRole(QPalette::PlaceholderText);
    notice->hide();
    return notice;
}

void ChartView::placeNotices()
{
    // A card's small chart has room for a few words only; the whole note is
    // its tooltip and stands over the window's content.
    const bool roomy = height() >= 120;
    const auto place = [&](QLabel* notice, const QString& full, const QString& brief) {
        if (!notice)
            return;
        notice->setMargin(roomy ? 12 : 2);
        notice->setText(roomy ? full : brief);
        notice->setGeometry(rect());
        notice->raise();
    };
    place(m_unavailable, chartsUnavailableText(), tr("Charts can't be drawn as the root user."));
    place(m_pageFailed, pageFailedText(), tr("The chart's page did not load."));
    if (m_renderFailed) {
        m_renderFailedText->setMargin(roomy ? 12 : 2);
        m_renderFailedText->setText(roomy ? renderFailedText() : tr("The chart stopped drawing."));
        m_renderFailed->setGeometry(rect());
        m_renderFailed->raise();
    }
}

void ChartView::showRenderFailed()
{
    if (!m_renderFailed) {
        m_renderFailed = new QWidget(this);
        m_renderFailed->setObjectName(QStringLiteral("ChartRenderFailedNotice"));
        auto* column = new QVBoxLayout(m_renderFailed);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addStretch();
        m_renderFailedText = makeNotice(QStringLiteral("ChartRenderFailedText"));
        m_renderFailedText->setParent(m_renderFailed);
        m_renderFailedText->setToolTip(renderFailedText());
        m_renderFailedText->show();
        column->addWidget(m_renderFailedText);
        auto* retry = new QPushButton(tr("Try Again"), m_renderFailed);
        retry->setObjectName(QStringLiteral("ChartRenderRetryButton"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch();
        connect(retry, &QPushButton::clicked, this, [this] {
            m_renderFailed->hide();
            m_webView->show();
            m_core->retryRendering();
        });
    }
    // What the dead page left is no chart.
    m_webView->hide();
    placeNotices();
    m_renderFailed->show();
}

void ChartView::setPageFailed(bool failed)
{
    if (!failed) {
        if (m_pageFailed)
            m_pageFailed->hide();
        m_webView->show();
        return;
    }
    if (!m_pageFailed) {
        m_pageFailed = makeNotice(QStringLiteral("ChartPageFailedNotice"));
        m_pageFailed->setToolTip(pageFailedText());
    }
    // The web view shows an error page of its own otherwise.
    m_webView->hide();
    placeNotices();
    m_pageFailed->show();
}

ChartView::~ChartView()
{
    // The core's Arrow bytes leave with it; the page goes back to the pool.
    detach();
}

void ChartView::acquireWebViewIfNeeded()
{
    if (m_entry || m_isAcquiring || !chartWebEngineCanRun())
        return;
    m_isAcquiring = true;
    const QPointer<ChartView> self(this);
    chartPagePool().acquire([self](std::unique_ptr<PooledChartPage> pooled) {
        if (!self || self->m_entry) {
            chartPagePool().release(std::move(pooled));
            if (self)
                self->m_isAcquiring = false;
            return;
        }
        self->m_isAcquiring = false;
        std::unique_ptr<ChartPageEntry> entry(static_cast<ChartPageEntry*>(pooled.release()));
        self->attach(std::move(entry));
    });
}

void ChartView::attach(std::unique_ptr<ChartPageEntry> entry)
{
    m_entry = std::move(entry);
    ChartWebPage* page = m_entry->page();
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
    connect(m_entry->bridge(), &ChartBridgeObject::messageReceived, m_core.get(), &ChartViewCore::receiveScriptMessage);
    connect(page, &ChartWebPage::chartPageLoadStarted, m_core.get(), [this] {
        if (m_entry)
            m_entry->setHasLoadedChartPage(false);
        m_chartPageLoading = true;
        setPageFailed(false);
        m_core->pageLoadStarted();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!m_entry || !m_entry->page()->showsChartPage())
            return;
        // Only a load of our page can fail it: a navigation the page
        // refused ends "not ok" too, with our page still there; and a load
        // cut short by the next one is no failure, that one reports.
        const bool ours = std::exchange(m_chartPageLoading, false);
        if (ok)
            m_entry->setHasLoadedChartPage(true);
        else if (ours && !m_entry->page()->isLoading())
            setPageFailed(true);
        m_core->navigationFinished(ok, ok ? QString() : tr("The chart page did not load."));
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, m_core.get(),
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) { m_core->renderProcessTerminated(); });
    watchFocusProxy();
    prepareChartPage();
    m_core->setSize(size());
    m_core->layout();
}

void ChartView::prepareChartPage()
{
    ChartWebPage* page = m_entry->page();
    if (m_entry->hasLoadedChartPage() && page->showsChartPage()) {
        m_core->pageAlreadyLoaded();
    } else if (page->url() == chartPageUrl() && page->isLoading()) {
        // The pool's load is under way: its end reaches loadFinished above.
        m_chartPageLoading = true;
        m_core->pageLoadStarted();
    } else {
        page->load(chartPageUrl());
    }
}

void ChartView::detach()
{
    if (!m_entry)
        return;
    // Only this view's own connections go; the page's channel keeps its.
    disconnect(m_entry->page(), nullptr, this, nullptr);
    disconnect(m_entry->page(), nullptr, m_core.get(), nullptr);
    disconnect(m_entry->bridge(), nullptr, m_core.get(), nullptr);
    m_core->setJavaScriptEvaluator([](const QString&, ChartViewCore::EvaluationCompletion) { });
    m_webView->setPage(nullptr);
    // The next view takes the page as a chart tab expects it: a canvas
    // card's zoom left on it would draw that chart magnified, its axes and
    // texts past the view's edges.
    m_entry->page()->setZoomFactor(1.0);
    chartPagePool().release(std::move(m_entry));
}

void ChartView::tearDown()
{
    m_core->tearDown();
    if (m_entry)
        disconnect(m_entry->bridge(), nullptr, m_core.get(), nullptr);
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect all(QPoint(0, 0), event->size());
    if (!m_snapshotRunning)
        m_webView->setGeometry(all);
    m_textHost->setGeometry(all);
    m_overlay->setGeometry(all);
    m_overlay->raise();
    m_textHost->raise();
    placeNotices();
    m_core->setSize(event->size());
    m_core->layout();
    acquireWebViewIfNeeded();
}

void ChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    acquireWebViewIfNeeded();
    m_core->layout();
}

void ChartView::watchFocusProxy()
{
    // The web view's input goes through its focus proxy, made with the page.
    // The page takes no keys of its own (the chart's keys are its owner's,
    // and its text is typed into a native field), so Tab passes it by: the
    // owner is the chart's one stop. A click still gives it the keyboard.
    QWidget* proxy = m_webView->focusProxy();
    if (proxy && proxy != m_watchedProxy) {
        proxy->installEventFilter(this);
        proxy->setFocusPolicy(Qt::ClickFocus);
        m_watchedProxy = proxy;
    }
}

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched == m_webView)
        QTimer::singleShot(0, this, [this] { watchFocusProxy(); });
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
                self->showRangeMenu(*self->m_core->cachedSelection(), global, true);
        });
        return true;
    }
    if (event->type() == QEvent::Wheel && (watched == m_watchedProxy || watched == m_webView)) {
        // The enclosing views scroll, never the page: the wheel goes up the
        // chart view's parents as if the chart were not there (a wheel event
        // Qt did not make itself is not passed up by Qt).
        auto* wheel = static_cast<QWheelEvent*>(event);
        for (QWidget* outer = parentWidget(); outer; outer = outer->parentWidget()) {
            QWheelEvent forwarded(outer->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            forwarded.ignore();
            QCoreApplication::sendEvent(outer, &forwarded);
            if (forwarded.isAccepted() || outer->isWindow())
                break;
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ChartView::showRangeMenu(const CachedSelection& selection, QPoint globalPosition, bool clearAfter)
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
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [self, id] { if (self) self->m_core->clearSelectionHighlight(id); });
    // The selection a right-click made on the spot lasts as long as its
    // menu: it goes once the menu has closed and its chosen action has run.
    if (clearAfter)
        connect(menu, &QObject::destroyed, this, [self, id] { if (self) self->m_core->clearInteraction(id); });
    emit rangeMenuShown(menu);
    menu->popup(globalPosition);
}

void ChartView::takeSnapshot(std::optional<double> width, std::function<void(QImage)> done)
{
    if (!m_entry || !m_core->isRendererReady() || m_snapshotRunning || this->width() <= 0 || this->height() <= 0) {
        done(QImage());
        return;
    }
    const double scale = width && *width > 0 ? *width / this->width() : 1.0;
    if (scale == 1.0) {
        done(m_webView->grab().toImage());
        return;
    }
    // The page draws itself at the picture's resolution: the web view grows
    // by the scale and the page zooms by it, so the page keeps its size in
    // CSS pixels and every line, glyph and canvas mark is drawn sharp. A
    // picture of the chart as it stood covers the view meanwhile.
    m_snapshotRunning = true;
    auto* cover = new QWidget(this);
    cover->setObjectName(QStringLiteral("ChartSnapshotCover"));
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setBrush(QPalette::Window, QBrush(m_webView->grab()));
    cover->setPalette(palette);
    cover->setGeometry(rect());
    cover->show();
    cover->raise();

    const QSize target = (QSizeF(size()) * scale).toSize();
    const QPointer<ChartView> self(this);
    struct Run {
        bool finished = false;
        QMetaObject::Connection drawn;
    };
    auto run = std::make_shared<Run>();
    auto finish = [self, cover, done, run](QImage image) {
        if (run->finished)
            return;
        run->finished = true;
        QObject::disconnect(run->drawn);
        if (self) {
            if (self->m_entry)
                self->m_entry->page()->setZoomFactor(1.0);
            self->m_webView->setGeometry(self->rect());
            self->m_snapshotRunning = false;
            delete cover;
        }
        done(std::move(image));
    };
    QTimer::singleShot(snapshotDrawTimeoutMs, this, [finish] { finish(QImage()); });
    m_entry->page()->setZoomFactor(scale);
    m_webView->setGeometry(QRect(QPoint(0, 0), target));

    // Once the page has laid out at the new ratio, it draws again, and the
    // picture is taken when that frame has reached the view. Every step
    // checks the page's state itself: a frame reported on the way (the view
    // grows a moment before the zoom applies) is not taken.
    const QString cssWidth = QString::number(this->width());
    const QString settled = QStringLiteral("(window.devicePixelRatio === %1 && window.innerWidth === %2)")
                                .arg(QString::number(scale, 'g', 17), cssWidth);
    const QString drawnAtSize = QStringLiteral("(%1 && (function(){var l=document.querySelector('svg.layer');"
                                               "return !l || l.getAttribute('width') === '%2';})())")
                                    .arg(settled, cssWidth);
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [self, run, finish, target, settled, drawnAtSize, step](int phase) {
        if (!self || run->finished || !self->m_entry)
            return;
        ChartWebPage* page = self->m_entry->page();
        if (phase == 0) {
            // Wait for the zoom and the size to reach the page.
            page->runJavaScript(settled, [self, step](const QVariant& ok) {
                if (self && self->m_entry)
                    QTimer::singleShot(ok.toBool() ? 0 : 20, self, [step, ok] { (*step)(ok.toBool() ? 1 : 0); });
            });
        } else if (phase == 1) {
            QObject::disconnect(run->drawn);
            run->drawn = QObject::connect(&self->core(), &ChartViewCore::renderCompleted, self, [self, step] {
                QTimer::singleShot(150, self, [step] { (*step)(2); });
            });
            page->runJavaScript(QStringLiteral("window.__vornCharts && window.__vornCharts.redraw()"));
        } else {
            page->runJavaScript(drawnAtSize, [self, run, finish, target, step](const QVariant& ok) {
                // A page destroyed with the view answers its pending calls
                // from the view's destructor: the view, its web view and
                // its parents are then half gone and must not be drawn.
                if (!self || run->finished || !self->m_entry)
                    return;
                const QImage image = self->m_webView->grab().toImage();
                if (ok.toBool() && image.size() == target)
                    finish(image);
                else
                    QTimer::singleShot(50, self, [step] { (*step)(2); });
            });
        }
    };
    (*step)(0);
}

} // namespace vorn::charts
