#pragma once
// The thumbnail at the bottom of the export panel: the latest small picture
// of the chart in a rounded frame (fitted, never enlarged), and the drag
// that takes the export out of the sheet as a file.
//
// There are no file promises on Linux, so the drag carries the finished
// export: pressing the thumbnail starts the full-size capture (the view
// shows that it is busy), and when it is ready the drag begins, offering
// text/uri-list of a file in the chosen format, named as the save dialog
// proposes, and image/png, both at the export's size. The file is written in
// a folder of its own inside a temporary folder removed when the process
// ends. Releasing the button before the render is ready drops the drag.
//
// Main thread only. The source's functions are the sheet's; a capture that
// answers after the view is gone is ignored.

#include "VornTrevani/Charts/ChartExportSettings.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;

namespace vorn {

class ChartExportThumbnailView final : public QWidget {
    Q_OBJECT

public:
    struct Source {
        std::function<ChartExportSettings()> settings;
        std::function<QString()> chartName;
        // The chart captured at the pixel size, over the paper's colour;
        // a null image when it could not be captured.
        std::function<void(QSize pixels, std::function<void(QImage)> done)> capture;
        std::function<QColor()> paperColor;
    };

    explicit ChartExportThumbnailView(QWidget* parent = nullptr);

    void setSource(Source source) { m_source = std::move(source); }
    [[nodiscard]] const QImage& image() const noexcept { return m_image; }
    void setImage(QImage image);
    // Refused with the reason as the tooltip (an export too large to make).
    void setDragRefusal(const QString& reason);
    [[nodiscard]] bool isPreparingDrag() const noexcept { return m_preparing; }

    // The image's place: the bounds less 8 points, the image fitted and
    // centred, never enlarged; none without an image of some area.
    [[nodiscard]] std::optional<QRectF> imageRect() const;
    // The chart's name with "/" made "-" and the format's extension;
    // "Chart.png" without a source.
    [[nodiscard]] QString fileName() const;

    // Tests receive the drag's data here instead of a drag with the system.
    void setDragStarter(std::function<void(QMimeData*)> starter) { m_dragStarter = std::move(starter); }

    [[nodiscard]] QSize sizeHint() const override { return QSize(236, 120); }

signals:
    // The drag could not be made (the chart did not capture or encode).
    void dragFailed(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void beginExportDrag();
    void captured(uint64_t drag, const ChartExportSettings& settings, const QImage& picture);

    Source m_source;
    QImage m_image;
    QString m_refusal;
    bool m_preparing = false;
    bool m_buttonDown = false;
    uint64_t m_drag = 0;
    std::function<void(QMimeData*)> m_dragStarter;
};

} // namespace vorn
