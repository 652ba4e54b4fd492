#pragma once
// One node of the change-history graph on its canvas: an icon box for the
// node's kind with its title below, the selection ring and the marks of a
// conflict (deleted, edited, impacted). A press selects it, a right press
// asks for its menu, a drag of at least 4 points carries the frame as it
// stood at the node (ours only, see ChangeHistoryNodeDrag).
//
// Main thread only. The item holds its node; the canvas owns the item.

#include <VornTrevani/ChangeHistory/CanvasTemporalState.h>

#include <QGraphicsObject>

namespace vorn {

class ChangeHistoryNodeItem final : public QGraphicsObject {
    Q_OBJECT

public:
    explicit ChangeHistoryNodeItem(GraphNodePtr node, QGraphicsItem* parent = nullptr);

    [[nodiscard]] const GraphNodePtr& node() const noexcept { return m_node; }
    void setSelectedNode(bool selected);
    [[nodiscard]] bool isSelectedNode() const noexcept { return m_selected; }
    void setMark(const NodeMark& mark);
    [[nodiscard]] const NodeMark& mark() const noexcept { return m_mark; }

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void pressed(vorn::ChangeHistoryNodeItem* item);
    void menuRequested(vorn::ChangeHistoryNodeItem* item, const QPoint& screenPos);
    void dragRequested(vorn::ChangeHistoryNodeItem* item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    GraphNodePtr m_node;
    bool m_selected = false;
    NodeMark m_mark;
    std::optional<QPointF> m_pressAt;
};

// The short text in a node's icon box, by its kind.
[[nodiscard]] QString nodeGlyph(const ChangeHistoryNodeType& type);

} // namespace vorn
