#pragma once
// The process's pool of chart pages: it makes pages ahead of time, loads the
// chart page into them, keeps up to maxRetained (10 at most) ready, hands
// one to each chart view that asks and takes them back when the view goes.
// Creating a page and loading the chart page takes long enough to be seen,
// so the first charts of a session get a page that is already loaded.
//
//   acquire ──► newest available page (its preload, if still running, is
//               forgotten: the view takes the page's loading over)
//           └─► none: waits in line; pages are made one at a time, oldest
//               request first, and preparing waits until the line is empty
//   release ──► reset (blank), kept while fewer than maxRetained are kept, else dropped
//   prepare ──► raises the prepared target (never lowers it) and makes the
//               missing pages one after the other: the next is made when the
//               last one's page has loaded, so the pool's loads never crowd
//               the page of a view that is waiting to be seen
//
// Every page of the process is made only after the font registry has been
// warmed once, off the main thread, so the first page's font lookups do not
// stall it.
//
// The web engine stays behind ChartPageFactory (the views' ChartWebEngine),
// so these rules are tested without one. acquire, release and prepare may be
// called from any thread: off the main thread they hop to it. Everything
// else, and every completion, runs on the main thread.

#include <QObject>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace vorn::charts {

// One page of the pool (the views' web page with its bridge). Owned by the
// pool while it is available, by the chart view that holds it otherwise.
class PooledChartPage {
public:
    virtual ~PooledChartPage() = default;
    // The chart page finished loading in this page (its last load).
    [[nodiscard]] bool hasLoadedChartPage() const { return m_hasLoadedChartPage; }
    void setHasLoadedChartPage(bool loaded) { m_hasLoadedChartPage = loaded; }

private:
    bool m_hasLoadedChartPage = false;
};

class ChartPageFactory {
public:
    virtual ~ChartPageFactory() = default;
    // A new page with its own configuration, nothing loaded.
    virtual std::unique_ptr<PooledChartPage> create() = 0;
    // Loads the chart page; `done` once, on the main thread, with whether it
    // loaded, unless forgetPreload comes first.
    virtual void preload(PooledChartPage& page, std::function<void(bool)> done) = 0;
    virtual void forgetPreload(PooledChartPage& page) = 0;
    // Back to a page nobody holds: loading stopped, no view, no handlers; its
    // loaded page stays, with nothing drawn on it.
    virtual void resetForReuse(PooledChartPage& page) = 0;
    // Warms the font registry off the main thread; `done` on the main thread.
    virtual void warmFontRegistry(std::function<void()> done) = 0;
};

class ChartPagePool final : public QObject {
    Q_OBJECT

public:
    static constexpr int mostRetainedPages = 10;
    using Delivery = std::function<void(std::unique_ptr<PooledChartPage>)>;

    // The factory must outlive the pool.
    explicit ChartPagePool(ChartPageFactory& factory, QObject* parent = nullptr);
    ~ChartPagePool() override;

    // The most pages kept (a setting; 0 … 10, anything else becomes that; 0
    // keeps none: every view makes its own page).
    void setMaxRetained(int count);
    // The setting "VornCharts.ChartWebViewPool.size" as stored: a whole
    // number or its decimal text, limited to 0 … 10; anything else is 10.
    static constexpr const char* sizeSettingKey = "VornCharts.ChartWebViewPool.size";
    [[nodiscard]] static int sizeFromSetting(const QVariant& stored);
    [[nodiscard]] int maxRetained() const { return m_maxRetained; }
    [[nodiscard]] int targetPrepared() const { return m_targetPrepared; }

    // Hands a page to `delivery`, now or later (on the main thread).
    void acquire(Delivery delivery);
    void release(std::unique_ptr<PooledChartPage> page);
    void prepare(int count);

    [[nodiscard]] int availableCount() const { return int(m_available.size()); }
    [[nodiscard]] int loadedCount() const;
    [[nodiscard]] int waitingRequests() const { return int(m_pendingDeliveries.size()); }
    [[nodiscard]] int pendingWarmCount() const { return m_pendingWarmCount; }
    [[nodiscard]] int preloadsRunning() const { return int(m_preloading.size()); }
    [[nodiscard]] bool hasWarmedFontRegistry() const { return m_hasWarmedFontRegistry; }

    // Lets every available page go (the application quits: the web engine
    // must see its pages gone before it shuts down).
    void clear();

private:
    bool hopToMainThread(std::function<void()> call);
    void afterFontRegistry(std::function<void()> work);
    void startCreatingForAcquire();
    void createForAcquire();
    void createPrepared();
    void warmNext();
    void preload(PooledChartPage& page);

    ChartPageFactory& m_factory;
    int m_maxRetained = mostRetainedPages;
    int m_targetPrepared = mostRetainedPages;
    std::vector<std::unique_ptr<PooledChartPage>> m_available;
    std::deque<Delivery> m_pendingDeliveries;
    bool m_isCreatingForAcquire = false;
    int m_pendingWarmCount = 0;
    bool m_isWarming = false;
    // Pages whose preload has not reported yet.
    std::set<PooledChartPage*> m_preloading;
    bool m_hasWarmedFontRegistry = false;
    bool m_isWarmingFontRegistry = false;
    std::vector<std::function<void()>> m_awaitingFontRegistry;
};

} // namespace vorn::charts
