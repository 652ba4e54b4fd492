/*
 * Keeps a small stock of web pages ready for chart views and makes new ones one at a time on the
 * pool's own thread. A view that asks gets a stocked page at once or waits in a queue that goes
 * before any stocking. Returned pages are reset and kept up to a limit. Creation of either kind
 * first waits for the font registry, then runs in an event-loop turn of its own; a stocked page is
 * preloaded, and the end of its preload starts the next.
 */
#include "VornCharts/ChartPagePool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace vorn::charts {

namespace {

// Later, on the main thread, once per call: each page is made in a turn of
// its own so start-up stays responsive.
void later(QObject* context, std::function<void()> work) { QTimer::singleShot(0, context, std::move(work)); }

} // namespace

ChartPagePool::ChartPagePool(ChartPageFactory& factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory)
{
}

// The factory is held by reference and used here, so it must outlive the pool.
ChartPagePool::~ChartPagePool()
{
    for (PooledChartPage* page : m_preloading)
        m_factory.forgetPreload(*page);
}

// True means the call was queued for the pool's thread and the caller must return at once; false
// means the caller is already there and goes on.
bool ChartPagePool::hopToMainThread(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

// The prepared target falls with the limit, or prepare() would aim above it. Pages already in
// stock stay until they are taken.
void ChartPagePool::setMaxRetained(int count)
{
    m_maxRetained = std::clamp(count, 0, mostRetainedPages);
    m_targetPrepared = std::min(m_targetPrepared, m_maxRetained);
}

// Accepts whole-number variants and text: " 3 " gives 3 and -4 gives 0, while "abc" or a double
// falls back to the largest size.
int ChartPagePool::sizeFromSetting(const QVariant& stored)
{
    bool ok = false;
    int size = mostRetainedPages;
    if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::UInt)
        size = stored.toInt(&ok);
    else if (stored.typeId() == QMetaType::QString)
        size = stored.toString().trimmed().toInt(&ok);
    if (!ok)
        return mostRetainedPages;
    return std::clamp(size, 0, mostRetainedPages);
}

int ChartPagePool::loadedCount() const
{
    return int(std::count_if(m_available.begin(), m_available.end(), [](const auto& page) { return page->hasLoadedChartPage(); }));
}

// With stock, the newest page is delivered before this returns and the stock is then refilled;
// without, the delivery joins the queue and is called in a later turn.
void ChartPagePool::acquire(Delivery delivery)
{
    if (hopToMainThread([this, delivery]() mutable { acquire(std::move(delivery)); }))
        return;
    if (!m_available.empty()) {
        std::unique_ptr<PooledChartPage> page = std::move(m_available.back());
        m_available.pop_back();
        // Handed out before its preload reported: the view that takes it
        // watches its loading from now on, and the preload is forgotten.
        if (m_preloading.erase(page.get())) {
            m_factory.forgetPreload(*page);
            warmNext();
        }
        delivery(std::move(page));
        prepare(m_targetPrepared);
        return;
    }
    m_pendingDeliveries.push_back(std::move(delivery));
    startCreatingForAcquire();
}

void ChartPagePool::release(std::unique_ptr<PooledChartPage> page)
{
    if (!page)
        return;
    if (QThread::currentThread() != thread()) {
        // The page travels to the main thread with the call.
        auto* raw = page.release();
        QMetaObject::invokeMethod(this, [this, raw] { release(std::unique_ptr<PooledChartPage>(raw)); }, Qt::QueuedConnection);
        return;
    }
    m_factory.resetForReuse(*page);
    // Above the limit the page is not stored and is destroyed when `page` goes out of scope.
    if (int(m_available.size()) < m_maxRetained)
        m_available.push_back(std::move(page));
}

void ChartPagePool::prepare(int count)
{
    if (hopToMainThread([this, count] { prepare(count); }))
        return;
    // Views that wait come first.
    if (!m_pendingDeliveries.empty() || m_isCreatingForAcquire)
        return;
    // The target only grows here, up to the limit: a target of 2, a count of 5 and a limit of 3
    // give 3.
    m_targetPrepared = std::min(std::max(m_targetPrepared, count), m_maxRetained);
    // Pages ordered but not yet made count as present, so repeated calls do not order them twice.
    const int have = int(m_available.size()) + m_pendingWarmCount;
    if (have >= m_targetPrepared)
        return;
    m_pendingWarmCount += m_targetPrepared - have;
    if (!m_isWarming) {
        m_isWarming = true;
        afterFontRegistry([this] { later(this, [this] { createPrepared(); }); });
    }
}

void ChartPagePool::warmNext()
{
    // One page loads at a time: ten loading at once would hold up the page
    // of the view that is waiting to be seen.
    if (m_pendingWarmCount > 0)
        later(this, [this] { createPrepared(); });
    else
        m_isWarming = false;
}

// A createPrepared() turn already queued finds a warm count of 0 and ends there.
void ChartPagePool::clear()
{
    for (PooledChartPage* page : m_preloading)
        m_factory.forgetPreload(*page);
    m_preloading.clear();
    m_available.clear();
    m_pendingWarmCount = 0;
    m_isWarming = false;
}

void ChartPagePool::afterFontRegistry(std::function<void()> work)
{
    if (m_hasWarmedFontRegistry) {
        work();
        return;
    }
    m_awaitingFontRegistry.push_back(std::move(work));
    if (m_isWarmingFontRegistry)
        return;
    m_isWarmingFontRegistry = true;
    const QPointer<ChartPagePool> self(this);
    m_factory.warmFontRegistry([self] {
        if (!self)
            return;
        self->m_hasWarmedFontRegistry = true;
        self->m_isWarmingFontRegistry = false;
        // The list is taken out before the loop, so a block that changes the member cannot disturb
        // the iteration.
        auto blocks = std::move(self->m_awaitingFontRegistry);
        self->m_awaitingFontRegistry.clear();
        for (auto& block : blocks)
            block();
    });
}

void ChartPagePool::startCreatingForAcquire()
{
    if (m_isCreatingForAcquire || m_pendingDeliveries.empty())
        return;
    m_isCreatingForAcquire = true;
    afterFontRegistry([this] { later(this, [this] { createForAcquire(); }); });
}

void ChartPagePool::createForAcquire()
{
    // Not preloaded: the view that waits loads it.
    std::unique_ptr<PooledChartPage> page = m_factory.create();
    Delivery delivery = std::move(m_pendingDeliveries.front());
    m_pendingDeliveries.pop_front();
    delivery(std::move(page));
    // Cleared after the delivery, so an acquire() made inside it just joins the queue; the check
    // below then starts the next creation.
    m_isCreatingForAcquire = false;
    if (!m_pendingDeliveries.empty())
        startCreatingForAcquire();
    else
        prepare(m_targetPrepared);
}

void ChartPagePool::createPrepared()
{
    if (m_pendingWarmCount <= 0) {
        m_isWarming = false;
        return;
    }
    std::unique_ptr<PooledChartPage> page = m_factory.create();
    m_pendingWarmCount -= 1;
    // Released pages or a lowered limit may have filled the stock since this page was ordered; it
    // is then dropped.
    if (int(m_available.size()) >= m_maxRetained) {
        warmNext();
        return;
    }
    m_factory.resetForReuse(*page);
    PooledChartPage& kept = *page;
    m_available.push_back(std::move(page));
    preload(kept);
}

void ChartPagePool::preload(PooledChartPage& page)
{
    page.setHasLoadedChartPage(false);
    // Entered before the factory is called, so a report that comes at once still finds the page.
    m_preloading.insert(&page);
    PooledChartPage* raw = &page;
    const QPointer<ChartPagePool> self(this);
    m_factory.preload(page, [self, raw](bool loaded) {
        // The pool forgets a preload before the page can leave it, so the
        // page is alive whenever this runs.
        if (!self || !self->m_preloading.erase(raw))
            return;
        raw->setHasLoadedChartPage(loaded);
        self->warmNext();
    });
}

} // namespace vorn::charts
