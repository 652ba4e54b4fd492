#pragma once
// Pictures of a project's charts for places that cannot hold a live chart
// view (a web view fails inside a graphics scene's proxy): the canvas's
// chart cards. Chart views of the host's, placed outside what the host
// shows, draw the charts as their tabs would — the rows loaded through each
// chart's own controller — and each chart is photographed once the page
// reports its draw and the frame has reached the view. The view is laid out at the picture's size in device pixels with
// its page zoomed by the picture's scale, so the chart is laid out at the
// asked size in points and drawn once, already sharp at twice the pixels:
// there is no second draw for the picture.
//
// A few charts draw at once (concurrencyFor the pool's size), each in one of
// the renderer's drawing views. A view is kept for the next charts while
// work comes, and gives its page back to the pool once idle for idleViewMs;
// a view whose chart did not draw (no rows, a notice, too late) is let go at
// once, so nothing of that chart can be taken for the next one.
//
// Requests wait their turn, oldest first; a newer request for a chart
// replaces its waiting one (whose `done` gets a null image), and a chart
// being drawn is not drawn in a second view at the same time. A chart
// without a drawn chart, whose rows do not load or that does not draw in
// time gives a null image. Every `done` runs exactly once, on the main
// thread, and never inside render().
//
// Main thread only. The drawing views are children of the host (and go with
// it); without a host or document every request gets a null image.

#include <VornCore/Foundation/Uuid.h>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vorn {

class Document;

class ChartPictureRenderer final : public QObject {
    Q_OBJECT

public:
    // A chart that has not drawn after this long gives a null picture.
    static constexpr int drawTimeoutMs = 20000;
    // Pictures are taken at this many pixels per canvas point, unless that
    // would be wider than maximumPictureWidth: then at one (the page settles
    // only at whole zoom factors, never at a fraction that fits exactly).
    static constexpr double pictureScale = 2;
    static constexpr int maximumPictureWidth = 4096;
    // The most charts drawn at once.
    static constexpr int mostConcurrentDraws = 4;
    // A drawing view left without work this long gives its page back.
    static constexpr int idleViewMs = 10000;

    // The drawing views the renderer may hold beside a chart page pool that
    // keeps `poolSize` pages: half of them (the tabs' charts and the canvas's
    // live chart take the rest), at least one, at most mostConcurrentDraws.
    [[nodiscard]] static int concurrencyFor(int poolSize);
    // The scale a picture `pointWidth` points wide is taken at.
    [[nodiscard]] static double scaleFor(int pointWidth);

    ChartPictureRenderer(Document& document, QWidget* host, QObject* parent = nullptr);
    // Waiting requests and those being drawn get null images.
    ~ChartPictureRenderer() override;

    void render(const Uuid& chartId, QSizeF size, std::function<void(QImage)> done);
    [[nodiscard]] std::size_t waitingCount() const noexcept { return m_waiting.size(); }
    [[nodiscard]] bool isDrawing() const noexcept { return drawingCount() > 0; }
    [[nodiscard]] int drawingCount() const noexcept;
    // The drawing views alive now, idle ones included.
    [[nodiscard]] int viewCount() const noexcept;

private:
    struct Request {
        Uuid chartId;
        QSizeF size;
        std::function<void(QImage)> done;
    };
    struct Slot;

    void startNext();
    void begin(Slot& slot, Request request);
    void settle(uint64_t job);
    void load(uint64_t job);
    // The page reported a frame drawn: once it is of the job's chart, it is taken.
    void drawn(uint64_t job);
    void photograph(uint64_t job, int attempt = 0);
    // Ends the slot's chart: its `done` gets the picture on a later turn.
    // Only a view that drew its chart is kept (`reusable`).
    void finish(uint64_t job, QImage picture, bool reusable);
    [[nodiscard]] Slot* slotFor(uint64_t job) const;
    [[nodiscard]] bool isBeingDrawn(const Uuid& chartId) const;
    void release(Slot& slot);
    void releaseIdleViews();

    QPointer<Document> m_document;
    QPointer<QWidget> m_host;
    std::deque<Request> m_waiting;
    std::vector<std::unique_ptr<Slot>> m_slots;
    QTimer m_idle;
    uint64_t m_job = 0; // the last chart begun, counted from the first
};

} // namespace vorn
