#pragma once
// One element of the canvas scene: a card at its item's canvas rectangle,
// titled with the item's name, stacked by the item's z-order. Its position
// and size are the element's frame in scene (canvas) coordinates; the card
// itself draws nothing interactive — the surface decides what a press does.
// A card near what is on screen may carry live content (a frame's own view)
// in a proxy 5 points in from its edges; presses below the content's drag
// band (its header) go to the content, the rest move the card. A chart's
// card shows a picture of the chart below its title: a web view cannot live
// in a proxy, so the scene draws what a chart view photographed.
//
// Main thread only; owned by the scene.

#include <VornCore/Foundation/Uuid.h>

#include "VornTrevani/ControlsViews/PaintedItemAccessibility.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPixmap>
#include <QString>

class QGraphicsProxyWidget;
class QWidget;

namespace vorn {

class CanvasElementItem : public QGraphicsObject, public AccessibleItem {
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
    // Under the pointer (the document's hovered element): the border takes
    // the selection colour.
    void setShownHovered(bool hovered);
    [[nodiscard]] bool isShownHovered() const noexcept { return m_hovered; }

    // Margin between the card's edge and its content, in canvas points.
    static constexpr double contentInset = 5;
    // Shows `content` (the card takes it over) inside the card; the top
    // `dragBandHeight` points of it still move the card. Replaces earlier content.
    void setContent(QWidget* content, double dragBandHeight);
    // Back to the plain card; the content is destroyed.
    void clearContent();
    [[nodiscard]] QWidget* content() const;
    // While the canvas zooms, and while it is too small to read, live
    // content shows a picture of itself, taken when the card is first drawn
    // so and then only scaled (panning reuses it), instead of laying out and
    // painting its widgets for every frame (it still takes input). Once
    // uncached it draws live again, and the next picture is taken afresh.
    void setContentCached(bool cached);
    [[nodiscard]] bool isContentCached() const noexcept { return m_contentCached; }
    // Whether the card drew its content's picture (not yet taken: the plain
    // card with its name) when it was last painted cached.
    [[nodiscard]] bool hasContentPicture() const noexcept { return !m_contentPicture.isNull(); }
    // Taking a picture paints the whole content once: a zoom that begins
    // over many live cards takes at most this many in one paint of the view
    // (the others show their last picture, or the plain card, and take theirs
    // in the following paints). The view starts each paint with
    // `beginPaintPass`.
    static constexpr int contentPicturesPerPaint = 2;
    static void beginPaintPass();
    // Whether a press at this canvas point belongs to the live content rather
    // than to the card (inside the content, below its drag band).
    [[nodiscard]] bool isContentPoint(QPointF scenePoint) const;
    // The band along the card's top that carries it (the live content's
    // drag band, else the title band), with the margin above it, in canvas
    // coordinates: a press there moves the card.
    [[nodiscard]] QRectF headerBand() const;

    // The rounding of a card's corners, in canvas points.
    static constexpr double cornerRadius = 8;
    // The title band of a card with a picture, in canvas points.
    static constexpr double titleBandHeight = 32;
    // Where a picture goes: the card less its margin and title band, in
    // canvas points (its size is what a picture is made for).
    [[nodiscard]] QSizeF pictureSize() const;
    // The chart's picture (null: the plain card with its name), drawn into
    // the picture area whatever its pixel size.
    void setPicture(QImage picture);
    [[nodiscard]] const QImage& picture() const noexcept { return m_picture; }

    // Read by assistive technology as a group named by the card's title,
    // a frame's or a chart's, selectable; its live content is its child.
    [[nodiscard]] QString accessibleItemName() const override { return m_title; }
    [[nodiscard]] QString accessibleItemDescription() const override;
    [[nodiscard]] QAccessible::Role accessibleItemRole() const override { return QAccessible::Grouping; }
    [[nodiscard]] QAccessible::State accessibleItemState() const override;
    [[nodiscard]] QObject* accessibleItemContent() const override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // paint()'s steps: the card's outline and background; the picture of
    // its cached content (false when there is none to draw yet); the chart's
    // picture below its title.
    void paintCardOutline(QPainter* painter, const QPalette& palette, const QRectF& card, bool small);
    bool paintContentPicture(QPainter* painter);
    void paintChartPicture(QPainter* painter, const QRectF& body, bool small);

    Uuid m_id;
    bool m_isFrame = false;
    QString m_title;
    QSizeF m_size;
    bool m_selected = false;
    bool m_hovered = false;
    QGraphicsProxyWidget* m_proxy = nullptr; // child item: goes with the card
    double m_dragBandHeight = 0;
    bool m_contentCached = false;
    QPixmap m_contentPicture;
    // Whether m_contentPicture shows the content as it is (it was taken
    // since the content last drew live).
    bool m_contentPictureCurrent = false;
    bool m_pictureRetryPending = false;
    QImage m_picture;
    QPixmap m_scaledPicture; // m_picture at the size it was last drawn at, in device pixels
};

} // namespace vorn
