#pragma once
// The chart view: the widget every chart of the application is drawn
// through. It hosts a pooled page with the chart page in a QWebEngineView,
// lays the native selection chrome and the inline text field over it, and
// hands everything it decides to its ChartViewCore (core()), which owners
// use for charts, queries and the delegate signals.
//
// Main thread only. The view owns its core and widgets; the page goes back
// to the pool when the view goes away.

#include "VornCharts/ChartViewCore.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QWebEngineView;

namespace vorn::charts {

class ChartSelectionOverlayView;
class InlineTextEditor;

class ChartView final : public QWidget {
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    [[nodiscard]] ChartViewCore& core() { return *m_core; }
    [[nodiscard]] QWebEngineView* webView() const { return m_webView; }
    [[nodiscard]] ChartWebPage* page() const { return m_pooled.page; }

    // The pool warms `count` pages (at most 10).
    static void prewarm(int count);

    // Everything of the page drawn at `scale` × the view's size.
    [[nodiscard]] QImage takeSnapshot(double scale = 1.0);
    // Removes the editing receivers and stops listening to the page; the
    // web view stays.
    void tearDown();

    // A right-click takes this handler instead of any menu.
    void setOnRightClick(std::function<void(QPointF)> handler) { m_onRightClick = std::move(handler); }
    // The delegate's customisation of the range menu (the default when unset).
    void setContextMenuBuilder(std::function<QMenu*(QMenu* defaultMenu, const CachedSelection&)> builder)
    {
        m_menuBuilder = std::move(builder);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void showRangeMenu(const CachedSelection& selection, QPoint globalPosition);

    std::unique_ptr<ChartViewCore> m_core;
    PooledChartPage m_pooled;
    QWebEngineView* m_webView = nullptr;
    ChartSelectionOverlayView* m_overlay = nullptr;
    InlineTextEditor* m_inlineEditor = nullptr;
    QWidget* m_textHost = nullptr;
    std::function<void(QPointF)> m_onRightClick;
    std::function<QMenu*(QMenu*, const CachedSelection&)> m_menuBuilder;
};

} // namespace vorn::charts
