#pragma once
// One connection drawn on the canvas: a curve from its frame's card to its
// chart's card, leaving and entering on the edges that face each other. A
// `read` connection is a thin dashed line with a chevron into the chart; a
// `readWrite` one is solid and thicker with chevrons at both ends. A chevron
// pops in (grows from its tip in 0.25 s) when the curve is made and the
// frame's when it turns read & write. When data flows, a wider piece runs
// along the curve a few times: from the frame to the chart for new rows,
// back from the chart for a filter it wrote into the frame. Only the curve's
// stroke (12 points wide) takes the pointer; everything else passes to the
// cards.
//
// Main thread only; owned by the scene. The surface frames it whenever
// either card moves.

#include "VornTrevani/Canvas/CanvasConnection.h"
#include "VornTrevani/Canvas/CanvasEdge.h"

#include <QGraphicsObject>
#include <QPainterPath>
#include <QElapsedTimer>
#include <QTimer>

#include <optional>
#include <utility>

namespace vorn {

class CanvasConnectionItem : public QGraphicsObject {
    Q_OBJECT

public:
    explicit CanvasConnectionItem(const CanvasConnection& connection);

    enum class Transfer { frameToChart, chartToFrame };
    // How long a chevron takes to pop in.
    static constexpr int popMs = 250;

    [[nodiscard]] const Uuid& connectionId() const noexcept { return m_connection.id; }
    [[nodiscard]] CanvasConnection::Mode mode() const noexcept { return m_connection.mode; }
    void setMode(CanvasConnection::Mode mode);
    // Recomputes the curve between the two cards' frames (canvas points).
    void setEnds(const QRectF& frameCard, const QRectF& chartCard);
    [[nodiscard]] const QPainterPath& curve() const noexcept { return m_curve; }

    // The chevrons' pop: the chart's, and the frame's on a read & write curve.
    void popArrows();
    // How far each chevron has grown (0 … 1; 1 once popped or never popped).
    [[nodiscard]] double sourceChevronScale() const;
    [[nodiscard]] double targetChevronScale() const;
    // The edges the curve leaves and enters by (frame's, chart's).
    [[nodiscard]] CanvasEdge sourceEdge() const noexcept { return m_sourceEdge; }
    [[nodiscard]] CanvasEdge targetEdge() const noexcept { return m_targetEdge; }

    // The data-transfer animation along the curve: three runs of 0.8 s each,
    // unless stopped sooner. Asked again in the direction it runs, it goes
    // on from where it is; in the other direction, it starts over that way.
    void startTransfer(Transfer direction = Transfer::frameToChart);
    void stopTransfer();
    [[nodiscard]] bool isTransferring() const noexcept { return m_transfer.isActive(); }
    [[nodiscard]] std::optional<Transfer> transferDirection() const;
    // The piece of the curve (from, to: fractions of its length) a run shows
    // `phase` (0 … 1) into its 0.8 s, eased in and out: it grows to 8 % at
    // one end, travels to the other and shrinks away there within the first
    // three quarters; the last quarter shows nothing before the next run.
    [[nodiscard]] static std::pair<double, double> transferPiece(Transfer direction, double phase);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    CanvasConnection m_connection;
    QPainterPath m_curve;
    QPainterPath m_sourceChevron;
    QPainterPath m_targetChevron;
    QTimer m_transfer;
    Transfer m_transferDirection = Transfer::frameToChart;
    double m_transferPhase = 0; // 0 … 1 along the curve
    int m_transferPassesDone = 0;
    CanvasEdge m_sourceEdge = CanvasEdge::trailing;
    CanvasEdge m_targetEdge = CanvasEdge::leading;
    // When each chevron's pop began; invalid once grown.
    QElapsedTimer m_sourcePop;
    QElapsedTimer m_targetPop;
    QTimer m_popTick;
};

} // namespace vorn
