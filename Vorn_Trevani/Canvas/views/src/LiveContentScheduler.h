#pragma once
// What a canvas surface's cards near the screen show live, and when it is
// made. Frames' cards get their own views from the window's factory, a few
// per turn of the event loop, only where a table can be read and never
// while a zoom or a pan goes on; charts' cards get pictures drawn again only
// when what they show changes; the chart in use is drawn live over its card
// by a chart view placed in the viewport, until a gesture, a zoom, an
// animation of the view or leaving it takes a picture of it for the card.
//
// Main thread only. Owned by the surface (the live chart view is the
// viewport's child); holds the document weakly.

#include "VornTrevani/CanvasViews/CanvasSurface.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class CanvasChartView;
class CanvasSelectionDragTool;
class DataChart;
class Document;

class LiveContentScheduler : public QObject {
    Q_OBJECT

public:
    LiveContentScheduler(CanvasSurface& surface, CanvasSelectionDragTool& pointer, Document& document);

    void setElementContentFactory(ElementContentFactory factory);
    void setChartPictureMaker(ChartPictureMaker maker);
    void setLiveChartsEnabled(bool enabled);
    [[nodiscard]] CanvasChartView* liveChart() const;

    // Plans the live content again at the next turn; the live chart follows
    // its card at once.
    void schedule();
    // The cards changed: follow the charts among them.
    void followCharts();
    // A change of scale happened: the zoom begins or goes on.
    void zoomChanged();
    [[nodiscard]] bool isZooming() const { return m_zoomSettle.isActive(); }
    // A pan moved what is visible: nothing is made or dropped until it rests.
    void scrolled();
    // What is visible jumped (not a pan): what it shows goes live at once.
    void jumped();
    [[nodiscard]] bool isScrolling() const { return m_scrollRest.isActive(); }

    // Shows the chart in use live over its card, or lets the view go.
    void updateLiveChart();
    // Takes a picture of the live chart for its card, then lets the view go.
    void retireLiveChart();

private:
    struct ChartPicture {
        std::string content;         // what the chart's picture shows (its record without name and place)
        std::optional<Uuid> dataset; // the frame whose rows it draws
        uint64_t generation = 1;     // one more for every change of the chart or its rows
        uint64_t drawnGeneration = 0;
        QSizeF drawnSize;
        uint64_t pendingRequest = 0; // the request in flight, 0 when none
    };

    void update();
    void updateFrameViews();
    void updatePictures();
    void requestPicture(const Uuid& chartId, ChartPicture& picture, QSizeF size);
    void pictureDrawn(const Uuid& chartId, uint64_t request, uint64_t generation, QSizeF size, QImage image);
    void followChart(const Uuid& chartId, const std::shared_ptr<DataChart>& chart);
    // The chart's picture no longer shows it (the chart or its rows changed).
    void markPictureStale(const Uuid& chartId);
    void zoomSettled();
    // The hovered chart's card, else the one selected chart's, while it is
    // in sight and no gesture holds the canvas.
    [[nodiscard]] std::optional<Uuid> chartInUse() const;
    void showLiveChart(const Uuid& chartId);
    void positionLiveChart();

    CanvasSurface& m_surface;
    CanvasSelectionDragTool& m_pointer;
    QPointer<Document> m_document;
    ElementContentFactory m_contentFactory;
    ChartPictureMaker m_pictureMaker;
    QTimer m_planTimer;  // single shot: one plan per turn
    QTimer m_zoomSettle; // single shot: runs while a zoom goes on
    QTimer m_scrollRest; // single shot: runs while a pan goes on
    std::map<Uuid, ChartPicture> m_pictures;
    uint64_t m_lastPictureRequest = 0;
    std::unique_ptr<QObject> m_chartConnections; // context of the charts' change signals
    bool m_liveChartsEnabled = false;
    QPointer<CanvasChartView> m_liveChart;
};

} // namespace vorn
