#pragma once
// One connection drawn on the canvas: a curve from its frame's card to its
// chart's card, leaving and entering on the edges that face each other. A
// `read` connection is a thin dashed line with a chevron into the chart; a
// `readWrite` one is solid and thicker with chevrons at both ends. When
// new data flows, a wider piece runs along the curve a few times. Only the curve's stroke
// (12 points wide) takes the pointer; everything else passes to the cards.
//
// Main thread only; owned by the scene. The surface frames it whenever
// either card moves.

#include "VornTrevani/Canvas/CanvasConnection.h"

#include <QGraphicsObject>
#include <QPainterPath>
#include <QTimer>

namespace vorn {

class CanvasConnectionItem : public QGraphicsObject {
    Q_OBJECT

public:
    explicit CanvasConnectionItem(const CanvasConnection& connection);

    [[nodiscard]] const Uuid& connectionId() const noexcept { return m_connection.id; }
    [[nodiscard]] CanvasConnection::Mode mode() const noexcept { return m_connection.mode; }
    void setMode(CanvasConnection::Mode mode);
    // Recomputes the curve between the two cards' frames (canvas points).
    void setEnds(const QRectF& frameCard, const QRectF& chartCard);
    [[nodiscard]] const QPainterPath& curve() const noexcept { return m_curve; }

    // The data-transfer animation along the curve, from frame to chart: three
    // runs of 0.8 s each, unless stopped sooner.
    void startTransfer();
    void stopTransfer();
    [[nodiscard]] bool isTransferring() const noexcept { return m_transfer.isActive(); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    CanvasConnection m_connection;
    QPainterPath m_curve;
    QPainterPath m_sourceChevron;
    QPainterPath m_targetChevron;
    QTimer m_transfer;
    double m_transferPhase = 0; // 0 … 1 along the curve
    int m_transferPassesDone = 0;
};

} // namespace vorn
