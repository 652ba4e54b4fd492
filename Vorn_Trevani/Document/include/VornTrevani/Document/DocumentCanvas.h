#pragma once
// What the document model asks of a document's canvas (the canvas view
// controller), once the canvas is loaded. The document holds it weakly: a
// closed window or a canvas not yet loaded is never an error, the steps that
// need it are skipped.
//
// Main thread only. View changes may happen on a later turn of the main loop.

#include "VornTrevani/Document/DocumentItem.h"

#include <QObject>
#include <QRectF>

#include <optional>
#include <vector>

namespace vorn {

class DocumentCanvas : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Stores the visible centre into the zoom controller, rebuilds the element
    // views from the document and refreshes the connection views.
    virtual void reloadCanvas() = 0;
    // Where new items go, in canvas coordinates (at least 840 × 540).
    [[nodiscard]] virtual QRectF visibleContentRect() const = 0;
    // Where a further item of one addition goes: `wanted` when it stands clear
    // of every element and of `placed` (the addition's items placed before
    // it, maybe not shown yet), else the first free place beside the one of
    // them nearest to it. Canvas coordinates.
    [[nodiscard]] virtual QRectF clearRect(const QRectF& wanted, const std::vector<QRectF>& placed) const
    {
        (void)placed;
        return wanted;
    }
    // The current on-screen rectangle of the element of an item, if shown.
    [[nodiscard]] virtual std::optional<QRectF> elementRect(const Uuid& itemId) const = 0;
    // Adds one element per item (its rect, z-order and kind), in order.
    virtual void addElements(const std::vector<DocumentItemPtr>& items, bool autoFocus) = 0;
    // Removes the elements with these ids.
    virtual void removeElements(const std::vector<Uuid>& ids) = 0;
    // Scrolls the element of an item into the middle of what is visible,
    // selects it alone and brings it to the front (Open in Canvas).
    virtual void revealElement(const Uuid& itemId) { (void)itemId; }
    // Redraws the connection views.
    virtual void refreshConnections() = 0;
    // Which way data runs along a connection: a frame's new rows to its chart,
    // or a chart's filter back into its frame.
    enum class TransferDirection { frameToChart, chartToFrame };
    // Starts the data-transfer animation of a connection's view and ends it
    // (without a direction: frame to chart). A canvas that draws no
    // connection views ignores both.
    virtual void animateConnectionTransfer(const Uuid& connectionId, TransferDirection direction)
    {
        (void)connectionId;
        (void)direction;
    }
    void animateConnectionTransfer(const Uuid& connectionId)
    {
        animateConnectionTransfer(connectionId, TransferDirection::frameToChart);
    }
    virtual void stopConnectionTransfer(const Uuid& connectionId) { (void)connectionId; }
};

} // namespace vorn
