#pragma once
// Pictures of a project's charts for places that cannot hold a live chart
// view (a web view fails inside a graphics scene's proxy): the canvas's
// chart cards. A chart view of the host's, placed outside what the host
// shows, draws one chart at a time as its tab would — its rows
// loaded through the chart's own controller — and is photographed at twice
// the asked size, so that the picture stays sharp zoomed in.
//
// Requests wait their turn, oldest first; a newer request for a chart
// replaces its waiting one (whose `done` gets a null image). A chart
// without a drawn chart, whose rows do not load or that does not draw in
// time gives a null image. Every `done` runs exactly once, on the main
// thread, and never inside render().
//
// Main thread only. The drawing view is a child of the host (and goes with
// it); without a host or document every request gets a null image.

#include <VornCore/Foundation/Uuid.h>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace vorn {

namespace charts {
class ChartView;
}

class Document;
class ExplorationContentController;

class ChartPictureRenderer final : public QObject {
    Q_OBJECT

public:
    // A chart that has not drawn after this long gives a null picture.
    static constexpr int drawTimeoutMs = 20000;
    // Pictures are taken at this many pixels per canvas point, up to
    // maximumPictureWidth pixels wide.
    static constexpr double pictureScale = 2;
    static constexpr int maximumPictureWidth = 4096;

    ChartPictureRenderer(Document& document, QWidget* host, QObject* parent = nullptr);
    // Waiting requests get null images.
    ~ChartPictureRenderer() override;

    void render(const Uuid& chartId, QSizeF size, std::function<void(QImage)> done);
    [[nodiscard]] std::size_t waitingCount() const noexcept { return m_waiting.size(); }
    [[nodiscard]] bool isDrawing() const noexcept { return m_active.has_value(); }

private:
    struct Request {
        Uuid chartId;
        QSizeF size;
        std::function<void(QImage)> done;
    };

    void startNext();
    void photograph();
    void finish(QImage picture);

    QPointer<Document> m_document;
    QPointer<QWidget> m_host;
    QPointer<charts::ChartView> m_view;
    std::deque<Request> m_waiting;
    std::optional<Request> m_active;
    ExplorationContentController* m_controller = nullptr;
    QTimer m_timeout;
    bool m_photographing = false;
    uint64_t m_job = 0; // the chart being drawn, counted from the first
};

} // namespace vorn
