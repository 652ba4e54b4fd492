#pragma once
// The canvas zoom state of a document: the zoom level in percent and the
// canvas point shown in the middle of the visible area when the canvas is
// first laid out. Stored under the project key "canvasManager" as
// {"zoomLevel": integer, "canvasCenter": [x, y]}.
//
// Main thread only. Owned by the document; holds no link to it.

#include "VornTrevani/Document/CanvasGeometry.h"

#include <QObject>
#include <QPointF>

#include <memory>

namespace vorn {

class CanvasZoomController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int zoomLevel READ zoomLevel WRITE setZoomLevel NOTIFY zoomLevelChanged)

public:
    static constexpr int defaultZoomLevel = 100;
    // The canvas's zoom range: a stored level outside it is clamped on reading.
    static constexpr int minimumZoomLevel = 25;
    static constexpr int maximumZoomLevel = 400;
    static constexpr QPointF defaultCanvasCenter{5000, 5000};

    explicit CanvasZoomController(QObject* parent = nullptr);

    [[nodiscard]] int zoomLevel() const noexcept { return m_zoomLevel; }
    void setZoomLevel(int level);
    // Written by the canvas when it reloads; not published.
    QPointF canvasCenter = defaultCanvasCenter;

    // A non-finite centre coordinate is written as 5000 and reported.
    [[nodiscard]] Json toJson(const NonFiniteReporter& report = {}) const;
    // Missing members keep their defaults; a present member of the wrong type
    // throws DecodingError.
    static std::unique_ptr<CanvasZoomController> fromJson(const Json& value);

signals:
    void zoomLevelChanged();

private:
    int m_zoomLevel = defaultZoomLevel;
};

} // namespace vorn
