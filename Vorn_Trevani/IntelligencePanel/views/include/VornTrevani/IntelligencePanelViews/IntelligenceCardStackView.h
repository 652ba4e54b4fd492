#pragma once
// The deck of the assistant panel: the newest card (index 0, the front card)
// at full size, up to three older cards peeking out above it, each 14 points
// narrower on each side and 10 points higher than the one in front. Scrolling
// (trackpad: 90 points a card; mouse wheel: one card per accumulated 3 lines)
// opens the deck into a list around the focused card; releasing settles on
// the nearest whole card in 0.28 s; a click on a peeking card settles on it.
// New cards slide in from 18 points below while the previous front card
// collapses into the deck (0.21 s + 0.21 s + 0.18 s).
//
// Cards are never removed during a conversation, so a long run holds
// hundreds of them: layout, animation and painting touch only the cards
// within the visible depth (and those just leaving it); the others stay
// hidden and are not moved.
//
// The stack owns its cards (they are its children). Main thread only.

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;
class QWheelEvent;

namespace vorn {

class StackableView;

class IntelligenceCardStackView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal frontCardTop = 136;
    static constexpr qreal fallbackWidth = 500;
    static constexpr qreal fallbackHeightCap = 464;
    static constexpr qreal fallbackStackHeight = 600;
    static constexpr qreal peekStep = 10;
    static constexpr qreal sideInsetStep = 14;
    static constexpr int visibleDepth = 3;
    static constexpr qreal entryOffset = 18;
    static constexpr qreal scrollSensitivity = 90;
    static constexpr qreal wheelThreshold = 3;
    static constexpr qreal collapsedBandDefault = 44;

    explicit IntelligenceCardStackView(QWidget* parent = nullptr);
    ~IntelligenceCardStackView() override;

    // Adds cards in front; the last one becomes the front card, the others
    // lie collapsed directly behind it. An empty list does nothing.
    void push(const std::vector<StackableView*>& cards);
    void push(StackableView* card) { push(std::vector<StackableView*>{card}); }
    // Drops every card, for a conversation that has ended: they are hidden
    // at once and deleted once the event at hand (a card's own button, say)
    // is done with them.
    void clear();

    [[nodiscard]] int count() const { return static_cast<int>(m_cards.size()); }
    // Index 0 is the front (newest) card; null out of range.
    [[nodiscard]] StackableView* card(int index) const;
    [[nodiscard]] StackableView* frontCard() const { return card(0); }

    // Marks the front card busy (and clears the card marked before).
    void markFrontBusy();
    // Clears the busy flag of the card this stack marked, if any.
    void clearProcessingCard();
    [[nodiscard]] StackableView* processingCard() const { return m_processingCard.data(); }

    // The layout for the current state, without animation, unless a push is
    // in flight.
    void relayout();
    [[nodiscard]] QRectF frontCardFrame() const;
    void layoutResting(bool animated, bool includingFront);
    void layoutScrolled(qreal position, bool animated);
    void settle(qreal position);
    // Back to the front card at rest, at once (the panel does this each time
    // it is shown).
    void resetToFront();
    // The union of the frames of the cards that show, in the stack's
    // coordinates; the stack's bounds when none shows.
    [[nodiscard]] QRectF visibleCardsFrame() const;
    // The cards that show: not hidden, alpha above 0.01.
    [[nodiscard]] std::vector<const StackableView*> visibleCards() const;

    // Scrolling: a precise (trackpad) delta with its phase, or a classic
    // wheel's delta in lines. Positive deltas move towards older cards.
    void scrollPrecise(qreal deltaY, Qt::ScrollPhase phase);
    void scrollWheel(qreal lines);
    // One card towards the older cards (+1) or the newer ones (-1), as a
    // wheel's notch does; false when there is none that way (or a push or
    // a single card holds the deck still).
    bool stepFocus(int direction);

    [[nodiscard]] qreal scrollPosition() const { return m_scrollPosition; }
    [[nodiscard]] bool isScrolling() const { return m_isScrolling; }
    [[nodiscard]] bool isSettling() const { return m_isSettling; }
    [[nodiscard]] int activePushCount() const { return m_activePushCount; }
    // The index of the topmost showing card under `point` (stack
    // coordinates), −1 when none.
    [[nodiscard]] int cardIndexAt(const QPointF& point) const;
    // How many cards the last layout pass touched (moved, faded or hid).
    [[nodiscard]] int lastLayoutTouchCount() const { return m_lastTouchCount; }

signals:
    // The focused whole card changed during a scroll, a wheel step or a
    // click (the tick a person feels on a trackpad elsewhere).
    void focusStepped();
    // A push's animation has finished and the stack is at rest again.
    void pushSettled();
    // Cards moved (a layout pass or an animation frame).
    void cardsMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Placement {
        QRectF frame;
        qreal alpha = 0;
        qreal z = 0;
    };
    struct Motion {
        StackableView* card = nullptr;
        QRectF fromFrame;
        QRectF toFrame;
        qreal fromAlpha = 0;
        qreal toAlpha = 0;
    };

    [[nodiscard]] qreal boundsWidth() const;
    [[nodiscard]] qreal boundsHeight() const;
    [[nodiscard]] qreal largestCollapsedHeight() const;
    [[nodiscard]] Placement cardLayout(int index, int focus, qreal progress) const;
    [[nodiscard]] Placement restingPlacement(int index) const;
    [[nodiscard]] Placement scrolledPlacement(int index, qreal position) const;
    // Moves the cards in [first, last] and every card still showing outside
    // it to `placement(i)`, animated or not.
    void apply(int first, int last, const std::function<Placement(int)>& placement, bool animated, int durationMs,
               const std::function<void()>& done = {});
    void setCollapsedState(StackableView* card, bool collapsed, bool animated);
    void updateMouseTargets();
    void stopMotion();
    void runMotion(std::vector<Motion> motions, int durationMs, std::function<void()> done);
    void pushStep(int step, int previousFrontIndex, int newCount);
    [[nodiscard]] int indexOf(const StackableView* card) const;

    // Oldest first, so a push appends; index i of the deck is
    // m_cards[size − 1 − i].
    std::vector<StackableView*> m_cards;
    QHash<const StackableView*, int> m_positions;
    QHash<const StackableView*, bool> m_collapsedState;
    std::vector<StackableView*> m_showing;
    qreal m_scrollPosition = 0;
    bool m_isScrolling = false;
    bool m_isSettling = false;
    int m_settleGeneration = 0;
    int m_activePushCount = 0;
    qreal m_wheelAccumulator = 0;
    QPointer<StackableView> m_processingCard;
    QPointer<QVariantAnimation> m_motion;
    int m_lastTouchCount = 0;
    qreal m_largestCollapsed = 0;
};

} // namespace vorn
