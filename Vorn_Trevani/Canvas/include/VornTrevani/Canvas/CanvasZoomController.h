#pragma once
// The canvas zoom state of a document: the zoom level in percent and the
// canvas point shown in the middle of the visible area when the canvas is
// first laid out. Stored under the project key "canvasManager" as
// {"zoomLevel": integer, "canvasCenter": [x, y]}.
//
// Main thread only. One of the document's managers; holds no link to it.

#include "VornTrevani/Document/CanvasGeometry.h"
#include "VornTrevani/Document/DocumentManager.h"

#include <QObject>
#include <QPointF>

#include <memory>

namespace vorn {

class Document;

class CanvasZoomController : public QObject, public DocumentManager {
    Q_OBJECT
    Q_PROPERTY(int zoomLevel READ zoomLevel WRITE setZoomLevel NOTIFY zoomLevelChanged)

public:
    static constexpr int defaultZoomLevel = 100;
    // The canvas's zoom range, which the steps, the presets and the pointer's
    // gestures keep to.
    static constexpr int minimumZoomLevel = 25;
    static constexpr int maximumZoomLevel = 400;
    // Fit alone may go below the range, as far as the whole canvas needs on
    // a small view: cards spread wider than four views still all fit. A
    // stored level outside 1 … 400 is clamped on reading.
    static constexpr int minimumFitZoomLevel = 1;
    static constexpr QPointF defaultCanvasCenter{5000, 5000};
    static constexpr const char* storageKey = "canvasManager";

    explicit CanvasZoomController(QObject* parent = nullptr);
    // Its registration with the documents.
    static DocumentManagerType managerType();

    [[nodiscard]] int zoomLevel() const noexcept { return m_zoomLevel; }
    // Clamped to the canvas's range; the canvas view follows the level at
    // once (a read project, a gesture, a test setting the state).
    void setZoomLevel(int level);
    // What a person asks for (the controls, the View menu): the level,
    // clamped as above, with the canvas view animating to it. The level is
    // the target at once, so a second step during the animation goes on from
    // it. Asked even when the level already is the target: a view still on
    // its way elsewhere goes there.
    void zoomTo(int level);
    // The level Fit found, clamped to 1 … 400 only.
    void setFittedZoomLevel(int level);
    // One step to the neighbouring preset (ZoomSteps), animated as zoomTo;
    // nothing at the end of the range, where the matching control is disabled.
    void zoomIn();
    void zoomOut();
    [[nodiscard]] bool canZoomIn() const;
    [[nodiscard]] bool canZoomOut() const;
    // Written by the canvas when it reloads; not published.
    QPointF canvasCenter = defaultCanvasCenter;

    // A non-finite centre coordinate is written as 5000 and reported.
    [[nodiscard]] Json toJson(const NonFiniteReporter& report = {}) const;
    // Missing members keep their defaults; a present member of the wrong type
    // throws DecodingError.
    static std::unique_ptr<CanvasZoomController> fromJson(const Json& value);

    // DocumentManager: the zoom state needs no document.
    [[nodiscard]] const char* key() const override { return storageKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document&) override {}

signals:
    void zoomLevelChanged();
    // Emitted by zoomTo before the level changes: the canvas view starts
    // its animation to `level` (already clamped).
    void zoomRequested(int level);

private:
    void applyZoomLevel(int level);

    int m_zoomLevel = defaultZoomLevel;
};

// The zoom state of the document (none when the canvas feature is not
// registered with it). Replaced when a project is read.
[[nodiscard]] CanvasZoomController* zoomController(const Document& document);

} // namespace vorn
