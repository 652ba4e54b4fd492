#pragma once
// One element of the canvas scene: a card at its item's canvas rectangle,
// titled with the item's name, stacked by the item's z-order. Its position
// and size are the element's frame in scene (canvas) coordinates; the card
// itself draws nothing interactive — the surface decides what a press does.
//
// Main thread only; owned by the scene.

#include <VornCore/Foundation/Uuid.h>

#include <QGraphicsObject>
#include <QString>

namespace vorn {

class CanvasElementItem : public QGraphicsObject {
    Q_OBJECT

public:
    CanvasElementItem(const Uuid& id, bool isFrame, QString title);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] bool isFrame() const noexcept { return m_isFrame; }
    // The element's frame in canvas coordinates.
    [[nodiscard]] QRectF frame() const { return QRectF(pos(), m_size); }
    void setFrame(const QRectF& frame);
    void setTitle(QString title);
    void setShownSelected(bool selected);
    [[nodiscard]] bool isShownSelected() const noexcept { return m_selected; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Uuid m_id;
    bool m_isFrame = false;
    QString m_title;
    QSizeF m_size;
    bool m_selected = false;
};

} // namespace vorn
