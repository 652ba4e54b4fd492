#pragma once
// The left pane of the export sheet: the chart drawn on a paper of the
// export size in points, inside a canvas 250 points larger on every side
// over a checkerboard, with rulers in the display unit reading zero at the
// paper's top-left corner. Magnification runs 0.25–4 (the page's zoom
// range): Ctrl+= / Ctrl++ zoom in by 1.25, Ctrl+- out by 0.8, Ctrl+0 fits
// the paper with a 60-point border; a paper too large to fit scrolls.
//
// The chart is drawn by a chart view of its own and loaded by the
// exploration's content controller, as the canvas draws its chart
// pictures, so the export preview loads independently of any open tab. The
// data notice (too many points with Load All, a failed load) lies over the
// paper; a chart whose specification does not read says so there too.
//
// Captures are always taken at the paper's size whatever the stage shows:
// the chart view is laid out at the paper's size for the picture, then
// returned to the magnification.
//
// Main thread only. The document and the chart must outlive the stage.

#include "VornTrevani/Charts/ChartExportSettings.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;

namespace vorn {

namespace charts {
class ChartView;
}

class DataChart;
class Document;
class ExplorationContentController;
class ExplorationDataNoticeOverlay;

class ChartExportStage final : public QWidget {
    Q_OBJECT

public:
    enum class ZoomCommand { zoomIn, zoomOut, zoomToFit };

    static constexpr double minimumMagnification = 0.25;
    static constexpr double maximumMagnification = 4;
    static constexpr int canvasMargin = 250;
    static constexpr int fitBorder = 60;

    ChartExportStage(Document& document, std::shared_ptr<DataChart> chart, ChartExportUnit displayUnit, QSizeF canvasSize,
        QWidget* parent = nullptr);
    ~ChartExportStage() override;

    [[nodiscard]] QSizeF canvasSize() const noexcept { return m_canvasSize; }
    void setCanvasSize(QSizeF size);
    [[nodiscard]] ChartExportUnit displayUnit() const noexcept { return m_displayUnit; }
    void setDisplayUnit(ChartExportUnit unit);

    [[nodiscard]] double magnification() const noexcept { return m_magnification; }
    void setMagnification(double magnification);
    void zoom(ZoomCommand command);

    // While the export keeps its background transparent the chart is drawn
    // without its own background colour, so that what it leaves clear stays
    // clear in the picture.
    void setTransparentBackground(bool transparent);

    // The colour exported images are filled with: the paper's.
    [[nodiscard]] QColor paperBackgroundColor() const;
    // The chart at the paper's size, at least `pixelWidth` pixels wide (the
    // page draws at a width it can settle at; the caller scales the picture
    // to its pixel size); a null image
    // without a drawn chart. `done` runs once, on a later turn, unless the
    // stage goes first (then never).
    void capture(int pixelWidth, std::function<void(QImage)> done);

    [[nodiscard]] charts::ChartView* chartView() const { return m_chartView; }
    [[nodiscard]] ExplorationDataNoticeOverlay* noticeOverlay() const { return m_notice; }
    [[nodiscard]] QWidget* paper() const;
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget* horizontalRuler() const;
    [[nodiscard]] QWidget* verticalRuler() const;
    [[nodiscard]] bool hasRendered() const noexcept { return m_hasRendered; }

signals:
    // Each completed draw of the chart (not the redraws of a capture).
    void chartRendered();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;
    class Paper;
    class Ruler;

    void layoutCanvas();
    void placeChartView();
    void startCapture();
    void showNotice();

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_chart;
    ChartExportUnit m_displayUnit;
    QSizeF m_canvasSize;
    double m_magnification = 1;
    bool m_hasRendered = false;
    bool m_capturing = false;
    std::vector<std::pair<int, std::function<void(QImage)>>> m_captures;

    QScrollArea* m_scroll = nullptr;
    Canvas* m_canvas = nullptr;
    Paper* m_paper = nullptr;
    Ruler* m_horizontalRuler = nullptr;
    Ruler* m_verticalRuler = nullptr;
    charts::ChartView* m_chartView = nullptr;
    ExplorationDataNoticeOverlay* m_notice = nullptr;
    ExplorationContentController* m_controller = nullptr;
};

} // namespace vorn
