#pragma once
// One node of the change-history graph on its canvas: a 60-point icon box
// (a step's purple triangle with its kind's symbol, or a source's picture)
// with the title below in up to three lines, the selection (blue while the
// window is active, grey otherwise) and the marks of a conflict: a red
// border for the deleted node, a blue dashed one for the edited node (kept
// until the marks clear), an orange border and a warning badge for an
// impacted one. A click (its release) selects the node, and on an impacted node also
// asks for its impact popover; a right press asks for its menu; a press held
// 0.15 s and moved 4 points carries the frame as it stood at the node (ours
// only, see ChangeHistoryNodeDrag).
//
// Main thread only. The item holds its node; the canvas owns the item.

#include <VornTrevani/ChangeHistory/CanvasTemporalState.h>

#include "VornTrevani/ControlsViews/PaintedItemAccessibility.h"

#include <QElapsedTimer>
#include <QGraphicsObject>

class QPixmap;

namespace vorn {

class ChangeHistoryNodeItem final : public QGraphicsObject, public AccessibleItem {
    Q_OBJECT

public:
    static constexpr double dragThreshold = 4;
    static constexpr int dragDelayMs = 150;

    explicit ChangeHistoryNodeItem(GraphNodePtr node, QGraphicsItem* parent = nullptr);

    [[nodiscard]] const GraphNodePtr& node() const noexcept { return m_node; }
    void setSelectedNode(bool selected);
    [[nodiscard]] bool isSelectedNode() const noexcept { return m_selected; }
    void setMark(const NodeMark& mark);
    [[nodiscard]] const NodeMark& mark() const noexcept { return m_mark; }
    // The blue dashed border an edit left: only a mark of `none` removes it.
    [[nodiscard]] bool showsEditedBorder() const noexcept { return m_editedBorder; }
    [[nodiscard]] bool showsImpactBadge() const noexcept { return m_mark.impactState == NodeImpactState::impacted; }
    // The icon box, in item coordinates; the popover stands above it.
    [[nodiscard]] static QRectF iconBox();
    // The caption's font (8.5 points, medium), at full size.
    [[nodiscard]] static QFont titleFont();

    // Read by assistive technology as an item of the graph's list: its
    // title, what it is and what the change does to it; selectable.
    [[nodiscard]] QString accessibleItemName() const override;
    [[nodiscard]] QString accessibleItemDescription() const override;
    [[nodiscard]] QAccessible::Role accessibleItemRole() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State accessibleItemState() const override;

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // A press released without a drag.
    void clicked(vorn::ChangeHistoryNodeItem* item);
    void menuRequested(vorn::ChangeHistoryNodeItem* item, const QPoint& screenPos);
    void dragRequested(vorn::ChangeHistoryNodeItem* item);
    // A click (no drag) on an impacted node that carries its problem.
    void impactPopoverRequested(vorn::ChangeHistoryNodeItem* item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void paintIcon(QPainter& painter, const QPalette& palette) const;
    void updateToolTip();

    GraphNodePtr m_node;
    bool m_selected = false;
    NodeMark m_mark;
    bool m_editedBorder = false;
    std::optional<QPointF> m_pressAt;
    QElapsedTimer m_pressTime;
    bool m_dragged = false;
};

// The symbol of a step's kind, a name of the application's symbols.
[[nodiscard]] QString stepSymbolName(TransformType type);
// The 50-point picture of a source's kind: the drive symbol for a file, a
// service's logo, or the drawn union, join and query icons.
[[nodiscard]] QPixmap sourceIcon(FlowSourceType type, const QColor& symbolColor, qreal dpr = 1.0);

} // namespace vorn
