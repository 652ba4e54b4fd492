/*
 * Shows a small picture of the chart and lets a left press drag the full-size export out of it.
 * The press asks the source for a capture and marks the view as preparing; when the picture
 * arrives, captured() encodes it, writes a file and starts the drag. A counter, raised on each
 * accepted press and on an early release, tells a current capture from one that was given up. The
 * picture on show serves only for display and as the drag's face, while the exported pixels come
 * from the capture.
 */
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"

#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExport/ChartImageRendering.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>

namespace vorn {

ChartExportThumbnailView::ChartExportThumbnailView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartExportThumbnailView"));
    setAccessibleName(tr("Chart thumbnail"));
    setToolTip(tr("Drag to export"));
    setFixedHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChartExportThumbnailView::setImage(QImage image)
{
    m_image = std::move(image);
    update();
}

// An empty reason allows dragging again and restores the usual tool tip; any other text blocks
// beginExportDrag() and becomes the tip.
void ChartExportThumbnailView::setDragRefusal(const QString& reason)
{
    m_refusal = reason;
    setToolTip(reason.isEmpty() ? tr("Drag to export") : reason);
}

std::optional<QRectF> ChartExportThumbnailView::imageRect() const
{
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return std::nullopt;
    // The picture is kept at its device pixel ratio: its size in points.
    const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    // The smaller ratio makes the whole picture fit, and the 1.0 caps it so that it is never
    // enlarged. For a 400 × 300 picture in a 216 × 116 view the area is 200 × 100, the ratios are
    // 1/3 and 1/2, and the picture is drawn about 133 × 100.
    const double scale = std::min({area.height() / imageSize.height(), area.width() / imageSize.width(), 1.0});
    QRectF place(0, 0, imageSize.width() * scale, imageSize.height() * scale);
    place.moveCenter(area.center());
    return place;
}

QString ChartExportThumbnailView::fileName() const
{
    if (!m_source.settings || !m_source.chartName)
        return QStringLiteral("Chart.png");
    return chartExportFileName(m_source.chartName(), m_source.settings().format);
}

void ChartExportThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.08f);
    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.18f);
    painter.fillPath(frame, fill);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(frame);
    // The target is in points and the source in the image's own pixels, so a picture with a higher
    // device pixel ratio is still drawn whole.
    if (const auto place = imageRect())
        painter.drawImage(*place, m_image, QRectF(m_image.rect()));
    if (m_preparing) {
        QColor veil = palette().color(QPalette::Window);
        veil.setAlphaF(0.7f);
        painter.fillPath(frame, veil);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, tr("Preparing the export…"));
    }
}

void ChartExportThumbnailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_buttonDown = true;
    event->accept();
    beginExportDrag();
}

void ChartExportThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_buttonDown = false;
        // Let go before the export was ready: there is nothing to drop.
        if (m_preparing) {
            m_preparing = false;
            // Moving the counter on makes the capture still under way stale, even if another press
            // starts preparing before it arrives.
            ++m_drag;
            unsetCursor();
            update();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void ChartExportThumbnailView::beginExportDrag()
{
    if (m_preparing || !m_refusal.isEmpty() || !imageRect() || !m_source.settings || !m_source.capture)
        return;
    const ChartExportSettings settings = m_source.settings();
    if (!ChartExportOptions::exportProblem(settings.pixelSize()).isEmpty())
        return;
    // The flag and the counter are set before the capture is asked for, because captured() drops a
    // picture that finds either of them not matching.
    m_preparing = true;
    setCursor(Qt::BusyCursor);
    update();
    const uint64_t drag = ++m_drag;
    QPointer<ChartExportThumbnailView> self(this);
    // The settings travel by value, so the export keeps the size and format it had at the press
    // even if they change meanwhile. The guarded pointer covers a view destroyed before the
    // picture comes.
    m_source.capture(settings.pixelSize(), [self, drag, settings](QImage picture) {
        if (self)
            self->captured(drag, settings, picture);
    });
}

void ChartExportThumbnailView::captured(uint64_t drag, const ChartExportSettings& settings, const QImage& picture)
{
    if (drag != m_drag || !m_preparing)
        return;
    m_preparing = false;
    unsetCursor();
    update();
    if (picture.isNull()) {
        emit dragFailed(description(ChartImageExportError::snapshotFailed));
        return;
    }
    const QColor paper = m_source.paperColor ? m_source.paperColor() : QColor(Qt::white);
    const QSize pixels = settings.pixelSize();
    // The PNG is made whatever the chosen format, for targets that take image data; the file
    // carries the chosen format. When that is PNG too, one encoding serves both.
    const auto png = renderChartImage(picture, ChartExportFormat::png, settings.isTransparent, paper, pixels);
    const auto file = settings.format == ChartExportFormat::png
        ? png
        : renderChartImage(picture, settings.format, settings.isTransparent, paper, pixels);
    if (!png || !file) {
        emit dragFailed(description(ChartImageExportError::encodingFailed));
        return;
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), *png);
    const QString name = chartExportFileName(m_source.chartName ? m_source.chartName() : QString(), settings.format);
    // If the file cannot be written the path is empty, and the drag goes on with the image data
    // alone.
    if (const QString path = writeChartDragFile(newChartDragFolder(), name, *file); !path.isEmpty())
        data->setUrls({QUrl::fromLocalFile(path)});
    // A starter that has been set replaces the system drag and receives the data as a raw pointer,
    // which this method does not touch again.
    if (m_dragStarter) {
        m_dragStarter(data);
        return;
    }
    auto* dragging = new QDrag(this);
    dragging->setMimeData(data);
    if (const auto place = imageRect()) {
        const QPixmap face = QPixmap::fromImage(m_image.scaled(place->size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        dragging->setPixmap(face);
        // The hot spot is the pointer's place within the drawn picture, so the face stays under
        // the pointer where it was grabbed.
        dragging->setHotSpot(mapFromGlobal(QCursor::pos()) - place->topLeft().toPoint());
    }
    dragging->exec(Qt::CopyAction);
}

} // namespace vorn
