/*
 * Puts a chart onto the document's canvas or takes it off, with undo. The new rectangle is worked
 * out from the visible area, the source frame's place and the rectangles already taken. Both
 * directions go through placeLink, which sets or clears the chart's link, brings the canvas in
 * line and registers the reverse step. Adding also connects the chart to its dataset frame and
 * renames it if the given name differs.
 */
#include "VornTrevani/Exploration/ChartCanvasPlacement.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/ChartPanels/ItemPlacement.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <QCoreApplication>
#include <QPointer>

namespace vorn {

// With no source frame, or an empty one, the chart takes the whole visible rectangle, even if that
// is empty. With a source, a free spot is sought in relation to it, and an empty visible area is
// replaced by the default chart size.
QRectF newChartCanvasRect(const QRectF& visible, const std::optional<QRectF>& source, const std::vector<QRectF>& occupied)
{
    if (!source || source->isEmpty())
        return visible;
    const QSizeF size = visible.isEmpty() ? QSizeF(defaultChartWidth, defaultChartHeight) : visible.size();
    return findFreeFrame(occupied, size, *source, QSizeF(canvasExtent, canvasExtent));
}

std::optional<QRectF> sourceFrameCanvasRect(const Document& document, const DataChart& chart)
{
    const auto id = chart.datasetFrameId();
    if (!id)
        return std::nullopt;
    // The rectangle shown on the canvas comes before the item's stored one, which serves when
    // there is no canvas or the canvas has no such element.
    if (const DocumentCanvas* canvas = document.canvas())
        if (const auto shown = canvas->elementRect(*id))
            return shown;
    if (const DocumentItemPtr item = document.item(*id))
        return item->rect();
    return std::nullopt;
}

std::vector<QRectF> occupiedCanvasRects(const Document& document)
{
    std::vector<QRectF> rects;
    const DocumentCanvas* canvas = document.canvas();
    for (const DocumentItemPtr& item : document.items()) {
        // With a canvas, an item counts only if the canvas has a rectangle for it; the hidden flag
        // matters only when there is no canvas.
        if (canvas) {
            if (const auto shown = canvas->elementRect(item->id()))
                rects.push_back(*shown);
        } else if (!item->isHidden()) {
            rects.push_back(item->rect());
        }
    }
    return rects;
}

namespace {

void showOnCanvasList(Document& document, DataChart& chart)
{
    if (DocumentCanvas* canvas = document.canvas()) {
        if (const DocumentItemPtr item = document.item(chart.id()))
            canvas->addElements({item}, false);
        canvas->refreshConnections();
    }
}

// Puts the link in place and registers the step back, so that redo
// follows the same road.
void placeLink(Document& document, const std::shared_ptr<DataChart>& chart, std::optional<CanvasChartLink> link)
{
    // Read before the link is changed, as this is the value the undo step puts back.
    const std::optional<CanvasChartLink> before = chart->canvasLink();
    chart->setCanvasLink(link);
    if (DocumentCanvas* canvas = document.canvas()) {
        if (link)
            showOnCanvasList(document, *chart);
        else
            canvas->removeElements({chart->id()});
    }
    // The undo step may outlive the document or the chart, so it keeps neither alive and does
    // nothing once either is gone. Running it calls placeLink again, which registers the opposite
    // step.
    QPointer<Document> guard(&document);
    std::weak_ptr<DataChart> weak = chart;
    document.undoManager().registerUndo(&document, [guard, weak, before] {
        if (const auto alive = weak.lock(); guard && alive)
            placeLink(*guard, alive, before);
    });
}

} // namespace

bool addChartToCanvas(Document& document, DataChart& chart, const QString& name)
{
    QString trimmed = name;
    while (!trimmed.isEmpty() && (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    const auto shared = std::dynamic_pointer_cast<DataChart>(document.item(chart.id()));
    if (trimmed.isEmpty() || !shared)
        return false;

    const QRectF visible = document.canvas() ? document.canvas()->visibleContentRect() : QRectF();
    // Worked out before placeLink puts the chart on the canvas, so the chart's new place is not
    // among the occupied ones.
    const QRectF rect = newChartCanvasRect(visible, sourceFrameCanvasRect(document, chart), occupiedCanvasRects(document));
    // Above every element of the document.
    placeLink(document, shared, CanvasChartLink {Uuid::random(), rect, document.nextZOrder()});
    document.undoManager().setActionName(
        QCoreApplication::translate("vorn::ChartCanvasPlacement", "Add Chart to Canvas").toStdString());

    if (const auto frameId = chart.datasetFrameId()) {
        if (CanvasConnections* connections = canvasConnections(document)) {
            // The search keeps a frame and chart that are already connected from getting a second
            // connection.
            bool connected = false;
            for (const CanvasConnection& connection : connections->connections())
                connected = connected || (connection.dataFrameId == *frameId && connection.dataChartId == chart.id());
            if (!connected)
                connections->addConnection(CanvasConnection {Uuid::random(), *frameId, chart.id(),
                    CanvasConnection::Mode::read, std::nullopt});
        }
        if (DocumentCanvas* canvas = document.canvas())
            canvas->refreshConnections();
    }
    if (DocumentItemsManager* items = document.itemsManager(); items && trimmed.toStdString() != chart.name())
        items->renameItem(chart.id(), trimmed.toStdString(), &document.undoManager());
    return true;
}

void removeChartFromCanvas(Document& document, DataChart& chart)
{
    const auto shared = std::dynamic_pointer_cast<DataChart>(document.item(chart.id()));
    // A chart without a link is not on the canvas, so no empty undo step is registered for it.
    if (!shared || !shared->canvasLink())
        return;
    placeLink(document, shared, std::nullopt);
    document.undoManager().setActionName(
        QCoreApplication::translate("vorn::ChartCanvasPlacement", "Remove from Canvas").toStdString());
}

} // namespace vorn
