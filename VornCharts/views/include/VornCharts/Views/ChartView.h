#pragma once
// The chart view: the widget every chart of the application is drawn
// through. It takes a page with the chart page from the pool (now, or when
// the pool has made one), shows it in a QWebEngineView, lays the native
// selection chrome and the inline text field over it, and hands everything
// it decides to its ChartViewCore (core()), which owners use for charts,
// queries and the delegate signals.
//
// Main thread only. The view owns its core and widgets, and the page from
// the moment it arrives; the page goes back to the pool when the view goes.

#include "VornCharts/ChartViewCore.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QWebEngineView;

class QLabel;

namespace vorn::charts {

class ChartSelectionOverlayView;
class InlineTextEditor;
class TextEditingHost;

class ChartView final : public QWidget {
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // What a chart shows in place of its drawing where the web engine cannot
    // run (as root without QTWEBENGINE_DISABLE_SANDBOX): why, and what to do.
    [[nodiscard]] static QString chartsUnavailableText();
    // That notice, or none where charts are drawn.
    [[nodiscard]] QLabel* unavailableNotice() const noexcept { return m_unavailable; }
    // What a chart shows in place of its drawing when the chart page did not
    // load: the view stays blank otherwise, as if the chart were empty.
    [[nodiscard]] static QString pageFailedText();
    // That notice: shown from a failed load of the page until the next load
    // starts.
    [[nodiscard]] QLabel* pageFailureNotice() const noexcept { return m_pageFailed; }
    // What a chart shows in place of its drawing once its render process
    // stopped too often to be started again (ChartViewCore::renderingGaveUp).
    [[nodiscard]] static QString renderFailedText();
    // That notice with its "Try Again" button, or none before it was needed;
    // shown until the user tries again.
    [[nodiscard]] QWidget* renderFailureNotice() const noexcept { return m_renderFailed; }

    [[nodiscard]] ChartViewCore& core() { return *m_core; }
    [[nodiscard]] QWebEngineView* webView() const { return m_webView; }
    // The page, once the pool has delivered it.
    [[nodiscard]] ChartWebPage* page() const { return m_entry ? m_entry->page() : nullptr; }
    [[nodiscard]] InlineTextEditor& inlineTextEditor() const { return *m_inlineEditor; }
    [[nodiscard]] ChartSelectionOverlayView& selectionOverlay() const { return *m_overlay; }

    // The pool warms `count` pages (at most its size).
    static void prewarm(int count);

    // Everything of the page drawn `width` pixels wide (the view's own width
    // when absent): the page draws itself at that resolution for the
    // picture, then at its own again. `done` gets the picture, or a null
    // image when there is no page yet (then at once) or it did not draw.
    void takeSnapshot(std::optional<double> width, std::function<void(QImage)> done);
    // Removes the editing receivers and stops listening to the page; the
    // web view stays.
    void tearDown();

    // A right-click takes this handler (with the point, top-down in the
    // view) instead of any menu.
    void setOnRightClick(std::function<void(QPointF)> handler) { m_onRightClick = std::move(handler); }
    // The delegate's customisation of the range menu (the default when unset).
    void setContextMenuBuilder(std::function<QMenu*(QMenu* defaultMenu, const CachedSelection&)> builder)
    {
        m_menuBuilder = std::move(builder);
    }

signals:
    // The range menu opened (for tests and assistive tools).
    void rangeMenuShown(QMenu* menu);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acquireWebViewIfNeeded();
    void attach(std::unique_ptr<ChartPageEntry> entry);
    void prepareChartPage();
    void detach();
    void watchFocusProxy();
    // `clearAfter`: the selection was made by this right-click's hit test.
    void showRangeMenu(const CachedSelection& selection, QPoint globalPosition, bool clearAfter = false);
    QLabel* makeNotice(const QString& objectName);
    void placeNotices();
    void setPageFailed(bool failed);
    void showRenderFailed();

    std::unique_ptr<ChartViewCore> m_core;
    std::unique_ptr<ChartPageEntry> m_entry;
    bool m_isAcquiring = false;
    QWebEngineView* m_webView = nullptr;
    ChartSelectionOverlayView* m_overlay = nullptr;
    TextEditingHost* m_textHost = nullptr;
    InlineTextEditor* m_inlineEditor = nullptr;
    QPointer<QWidget> m_watchedProxy;
    std::function<void(QPointF)> m_onRightClick;
    std::function<QMenu*(QMenu*, const CachedSelection&)> m_menuBuilder;
    bool m_snapshotRunning = false;
    QLabel* m_unavailable = nullptr;
    QLabel* m_pageFailed = nullptr;
    QWidget* m_renderFailed = nullptr;
    QLabel* m_renderFailedText = nullptr;
    // A load of the chart page is under way (its end may fail the page).
    bool m_chartPageLoading = false;
};

} // namespace vorn::charts
