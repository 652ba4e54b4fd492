#pragma once
// The canvas as a zoomable scene: a 10000 by 10000 point surface (y down)
// holding one card per visible item of the document, shown through a
// QGraphicsView whose scale is the zoom level. A person selects elements by
// clicking (Shift adds or removes) or with a band dragged on the background,
// moves the selection by dragging, and resizes from an element's border
// (Ctrl keeps the centre). A finished gesture is written into the items in
// one change of the item list and marks the document edited; dropping one
// frame against another asks for the sheet that combines them.
//
// The surface keeps the cards, the zoom and the keyboard; it hands the
// pointer's gestures to its selection and drag tool, the curves and handles
// to its connection layer, and what the cards show live to its live-content
// scheduler (each in this folder's src/).
//
// Main thread only. Follows the document's items and selection; holds the
// document weakly.

#include "VornTrevani/Canvas/CanvasEdge.h"
#include "VornTrevani/Canvas/CanvasPlacement.h"
#include "VornTrevani/Canvas/DragCollision.h"
#include "VornTrevani/Canvas/SelectionTool.h"

#include <VornCore/Foundation/Uuid.h>

#include <QGraphicsView>
#include <QImage>
#include <QPainterPath>
#include <QPointer>

#include <functional>

#include <map>
#include <memory>
#include <set>
#include <optional>
#include <utility>
#include <vector>

class QAbstractAnimation;

namespace vorn {

class CanvasChartView;
class CanvasConnectionItem;
class CanvasConnectionLayer;
class CanvasElementItem;
class CanvasSelectionDragTool;
class CanvasViewAnimation;
class CanvasZoomController;
class Document;
class LiveContentScheduler;

// What a card near the screen shows live: a widget the card takes over, and
// how much of its top still moves the card (a frame view's header).
struct ElementContent {
    QWidget* widget = nullptr;
    double dragBandHeight = 0;
};
// Makes the live content of a frame's card; a null widget leaves the card plain.
using ElementContentFactory = std::function<ElementContent(const Uuid& itemId)>;
// Draws a chart item's picture for a card body `size` canvas points large and
// hands it to `done` later, on the main thread (a null image: nothing drawn).
using ChartPictureMaker = std::function<void(const Uuid& chartId, QSizeF size, std::function<void(QImage)> done)>;

class CanvasSurface : public QGraphicsView {
    Q_OBJECT

public:
    // Live contents made per turn of the event loop, so that opening or
    // scrolling to many frames never stalls the window.
    // One: making a frame's view costs a good part of a frame by itself.
    static constexpr std::size_t liveContentPerTurn = 1;
    // Below this zoom level a frame's table is too small to read: its card
    // shows a picture of its live view (or, without one, its name) and no
    // new live view is made; back at or above it the cards go live again.
    static constexpr int readableZoomLevel = 50;
    [[nodiscard]] bool isReadable() const;
    // Whether a view scale (1 at 100 %) is at or above the readable level.
    [[nodiscard]] static constexpr bool isReadableScale(double scale) { return scale * 100 >= readableZoomLevel - 0.01; }

    static constexpr double surfaceExtent = 10000;
    // How close to an element's border, in screen pixels, a press resizes.
    static constexpr double resizeGrip = 8;

    explicit CanvasSurface(Document& document, CanvasZoomController* zoom = nullptr, QWidget* parent = nullptr);
    ~CanvasSurface() override;

    // The zoom state the surface follows and writes its centre into; a read
    // project brings a new one. Its level and centre apply at once (or at the
    // first layout, before the surface has a size).
    void setZoomController(CanvasZoomController* zoom);
    [[nodiscard]] CanvasZoomController* zoomController() const;
    // Writes the canvas point in the middle of what is visible into the zoom
    // state (saved with the project). Nothing before the first layout.
    void storeCenter();
    // Whether the surface has had its first size (before, what is visible
    // means nothing yet: the stored centre stands for it).
    [[nodiscard]] bool isLaidOut() const noexcept { return m_laidOut; }

    [[nodiscard]] CanvasElementItem* element(const Uuid& id) const;
    [[nodiscard]] std::vector<CanvasElementItem*> elements() const;
    // While Space is held the drag tool pans the canvas (open hand) and
    // drags on elements move nothing.
    [[nodiscard]] SelectionTool selectionTool() const noexcept;
    void setSelectionTool(SelectionTool tool);
    // The collision of the drag in progress, if any (the footer hint reads it).
    [[nodiscard]] const std::optional<DragCollision>& dragCollision() const noexcept;
    // The part of the canvas on screen, in canvas coordinates.
    [[nodiscard]] QRectF visibleCanvasRect() const;
    // Makes and drops element cards to match the document's visible items and
    // moves every card to its item's rectangle.
    void reconcile();
    // Fits the element into that part of what is on screen (the resize
    // submenu's Maximize, Center and Tile entries), brings it to the front,
    // selects it alone and saves the change. Nothing for an id without a card.
    void placeElement(const Uuid& id, CopyMode mode);
    // The scale that shows every card with a 20-point margin, centred on
    // them; nothing without cards. The zoom controller's level takes it at
    // once; the view scales over `fitScaleMs` while its middle moves to the
    // cards' centre over `centerMs`.
    void zoomToFit();
    // Scrolls the element into the middle of what is visible (over
    // `centerMs`), selects it alone and brings it to the front (saved).
    // Nothing for an id without a card.
    void revealElement(const Uuid& id);

    // While the canvas shows, the zoom controller's requests (zoomTo, the
    // steps) scale the view over `zoomStepMs` about the middle of what is
    // visible; Fit and a reveal animate as above. Each frame sets the scale
    // and the middle together, and live cards draw pictures until it
    // settles. A new request while one runs goes on from the frame on
    // screen; a gesture, a press or the wheel stops it there (the level takes
    // the scale shown). Hidden or not yet laid out, every change is
    // immediate; the end of an animation is the immediate result.
    static constexpr int zoomStepMs = 100;
    static constexpr int fitScaleMs = 500;
    static constexpr int centerMs = 300;
    [[nodiscard]] bool isAnimatingView() const;
    // The running animation's clock (its duration is the whole animation's)
    // and how long its scale and its middle move.
    [[nodiscard]] QAbstractAnimation& viewAnimation() const;
    struct ViewAnimationDurations {
        int scaleMs = 0;
        int centerMs = 0;
    };
    [[nodiscard]] ViewAnimationDurations viewAnimationDurations() const;
    // Frames' cards near what is on screen show what this makes (a frame's
    // own view), a few per turn; cards that move far off screen drop it.
    // Without a factory every card is plain.
    void setElementContentFactory(ElementContentFactory factory);
    // Charts' cards near what is on screen show a picture this draws: made
    // when the card first comes near, again when the chart, its dataset's
    // rows or the card's size change. Without a maker a chart's card shows
    // its name.
    void setChartPictureMaker(ChartPictureMaker maker);
    // A chart in use — the hovered chart's card, else the one selected chart's
    // — is drawn live over its card by a chart view at the zoom's
    // magnification, placed in the view over the card (a web view cannot be
    // drawn inside the scene). Leaving and deselecting it, zooming, or
    // scrolling it out of sight take a picture of it for the card and let the
    // view go; so does an animation of the view, after which (unless it
    // zoomed) the chart in use goes live again. Off until enabled (it needs
    // the web engine).
    void setLiveChartsEnabled(bool enabled);
    [[nodiscard]] CanvasChartView* liveChart() const;
    // Between a change of scale and `zoomSettleMs` without another, the
    // frames' live content draws cached pictures (CanvasElementItem) and no
    // new live content is made: a zoom's frames only scale pictures. A zoom
    // that settles below the readable level keeps the pictures.
    [[nodiscard]] bool isZooming() const;
    static constexpr int zoomSettleMs = 150;
    // Between a scroll and `scrollRestMs` without another, no live content
    // is made or dropped: making a frame's view costs a frame or more, so a
    // pan stays smooth and the cards it brought near go live once it rests.
    [[nodiscard]] bool isScrolling() const;
    static constexpr int scrollRestMs = 120;

    // Asks the card's live header to edit the item's name ("RenameCanvasElement",
    // with the document as sender so that no other open project's canvas acts).
    void requestRename(const Uuid& id);
    // Keyboard scrolling step (Ctrl+arrow), in canvas points.
    static constexpr double keyScrollStep = 15;
    // The card under a canvas point, front-most first; none on the background.
    [[nodiscard]] CanvasElementItem* elementAt(QPointF scenePoint) const;

    // --- Connections. One curve per stored connection whose two cards are
    // on the canvas. The hovered frame's or chart's card shows its four
    // handles; dragging from one to another card connects the two (a frame
    // and a chart, read only); a click on a curve switches its mode.
    [[nodiscard]] CanvasConnectionItem* connectionItem(const Uuid& connectionId) const;
    [[nodiscard]] std::vector<CanvasConnectionItem*> connectionItems() const;
    // The curve under a canvas point, if any.
    [[nodiscard]] CanvasConnectionItem* connectionAt(QPointF scenePoint) const;
    // Makes, frames and drops the curves to match the document's connections.
    void reconcileConnections();
    // Whether the handles of that element are shown (it is hovered, or a
    // connection is being dragged from it).
    [[nodiscard]] std::optional<Uuid> elementWithHandles() const noexcept;
    // The handles that stay shown whatever is hovered: on each edge a
    // connection leaves or enters by (card id, edge). A drag from one starts
    // a connection as from a hovered card's handle.
    [[nodiscard]] const std::set<std::pair<Uuid, CanvasEdge>>& connectedHandles() const noexcept;
    // The drawn handle bars (canvas coordinates): the hovered card's four and
    // the connected ones.
    [[nodiscard]] QPainterPath handleBars() const;
    // The dashed curve of a handle drag under way (empty otherwise).
    [[nodiscard]] QPainterPath connectionPreview() const;

signals:
    // Dropping a dragged frame against another: open the Union or Join sheet.
    void combineRequested(const vorn::FrameCombination& combination);
    void dragCollisionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click on a card (outside its live view) reveals it: centred,
    // selected alone and in front.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Ctrl+wheel zooms about the pointer, by a tenth of the magnification a
    // notch; the plain wheel scrolls.
    void wheelEvent(QWheelEvent* event) override;
    // A touchpad's pinch zooms about where it is.
    bool viewportEvent(QEvent* event) override;
    // Space pans; Left/Right select the previous/next item (Shift adds, Alt
    // also reveals it); Ctrl+arrows scroll; Return renames the one selected
    // item. A live frame view with the keyboard keeps its keys.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Whether a card's live view holds the keyboard (a cell, an editor, a
    // field being typed into). A card left holding the scene's focus by a
    // field that stopped taking keys (a rename that ended) holds nothing:
    // it loses that focus, and the canvas has the keys again.
    [[nodiscard]] bool contentHasKeyboard();
    void paintEvent(QPaintEvent* event) override;
    // The keyboard is on the canvas itself with no card chosen: a ring
    // round it shows that.
    [[nodiscard]] bool showsFocusRing() const;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // A new palette (the desktop's light or dark look) draws the dot grid again.
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab with the keyboard on the canvas itself and one card
    // chosen enter that card, at its first and at its last control: each
    // card's grid keeps Tab for its cells, so the scene's own chain would
    // never reach the controls of a card after a grid (the first card's
    // footer, the next card's header). With nothing chosen Tab goes into
    // the first card and Shift+Tab back to the window's stop before the
    // canvas; the scene alone would go round into the last card, whose
    // grid keeps Tab, so nothing outside the canvas (its zoom controls, the
    // panes) could be reached again.
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Sets the magnification (within the zoom range), keeping the canvas
    // point at `anchor` (viewport pixels) where it is on screen.
    void magnifyAbout(QPointF anchor, double magnification);
    // Where a wheel's or a pinch's zoom goes on from: its own magnification,
    // finer than the level's whole percents, while the level still says it.
    [[nodiscard]] double gestureMagnification() const;

    void showSelection();
    void showHover();
    void applyZoom();
    // The zoom controller asked for a level: animate to it while shown.
    void animateZoomTo(int level);
    // Whether a change now animates (the canvas shows and is laid out).
    [[nodiscard]] bool animatesView() const;
    // Starts an animation from the frame on screen to that scale and middle.
    void animateView(double scale, QPointF center, int scaleMs, int centerMs);
    // A frame of an animation: the scale and the middle at once.
    void showView(double scale, QPointF center);
    void viewAnimationEnded();
    // A press, the wheel, a pinch or a scroll key stops the animation where
    // it is; the zoom level takes the scale it stopped at.
    void interruptViewAnimation();
    void scrollByKey(int key);
    void selectNeighbour(bool forward, Qt::KeyboardModifiers modifiers);
    // The one chosen card takes the keyboard at its first (forward) or last
    // control; false, and nothing changed, when it has none to take it.
    bool enterChosenCard(bool forward);
    // One card chosen, no gesture going on, and nothing in the card takes
    // the keys from Tab (a chart's card).
    [[nodiscard]] bool chosenCardHoldsNoControl() const;
    // Centres the view on a canvas point as a jump rather than a pan.
    void jumpTo(QPointF center);
    // Every change of scale goes through here, so the dot grid follows it.
    void setMagnification(double scale);
    // The dot grid's tile for the current magnification and palette.
    void showDotGrid();

    QPointer<Document> m_document;
    QPointer<CanvasZoomController> m_zoom;
    std::map<Uuid, CanvasElementItem*> m_elements;
    // Made in this order, each using the ones before it.
    std::unique_ptr<CanvasConnectionLayer> m_connections;
    std::unique_ptr<CanvasSelectionDragTool> m_pointer;
    std::unique_ptr<LiveContentScheduler> m_liveContent;
    // False until the surface first has a size: the stored centre is applied
    // then, and no centre is written before.
    bool m_laidOut = false;
    std::optional<double> m_gestureMagnification;
    int m_dotGridSpacing = 0;
    qint64 m_dotGridPalette = 0;
    // Whether the animation under way (or the last) changes the scale.
    bool m_animationScales = false;
    // Last, so that it goes first: no frame runs into members already gone.
    std::unique_ptr<CanvasViewAnimation> m_viewAnimation;
};

} // namespace vorn
