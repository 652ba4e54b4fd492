/*
 * Shows a deck of cards in which index 0 is the newest, with one focused card expanded and its
 * neighbours peeking out around it. Placement functions compute frame, alpha and stacking for an
 * index, and apply() carries them out at once or through runMotion(), which runs one animation at
 * a time. The fractional m_scrollPosition holds the focus, and settle() animates the deck to a
 * requested index. push() adds cards in three chained motions and holds off scrolling and relayout
 * until they end. m_showing lists the cards the latest layout put on screen.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"

#include "CardMotion.h"
#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

QRectF lerp(const QRectF& a, const QRectF& b, qreal f)
{
    return {a.x() + (b.x() - a.x()) * f, a.y() + (b.y() - a.y()) * f, a.width() + (b.width() - a.width()) * f,
            a.height() + (b.height() - a.height()) * f};
}

// Rounds position and size separately, so a card keeps its pixel size while it moves by fractions.
// With x 10.4 and width 20.4 this gives 10 and 20; rounding the right edge, 30.8, would make it 21
// wide.
QRect pixelFrame(const QRectF& frame)
{
    return QRect(qRound(frame.x()), qRound(frame.y()), qMax(0, qRound(frame.width())), qMax(0, qRound(frame.height())));
}

} // namespace

IntelligenceCardStackView::IntelligenceCardStackView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IntelligenceCardStack"));
    setAttribute(Qt::WA_TranslucentBackground);
}

IntelligenceCardStackView::~IntelligenceCardStackView()
{
    stopMotion();
}

// Cards are stored oldest first but indexed newest first: with 5 cards, index 1 is m_cards[3]. An
// index outside the deck gives nullptr.
StackableView* IntelligenceCardStackView::card(int index) const
{
    const int n = count();
    if (index < 0 || index >= n)
        return nullptr;
    return m_cards[static_cast<size_t>(n - 1 - index)];
}

// m_positions keeps the storage place, which appending does not change, so a push need not rewrite
// older entries although their index grows. A card not in the deck gives -1.
int IntelligenceCardStackView::indexOf(const StackableView* card) const
{
    const auto found = m_positions.constFind(card);
    return found == m_positions.constEnd() ? -1 : count() - 1 - found.value();
}

qreal IntelligenceCardStackView::boundsWidth() const
{
    return width() > 0 ? width() : fallbackWidth;
}

qreal IntelligenceCardStackView::boundsHeight() const
{
    return height() > 0 ? height() : fallbackStackHeight;
}

qreal IntelligenceCardStackView::largestCollapsedHeight() const
{
    // A card's collapsed height is fixed at creation: the deck keeps the
    // largest as cards arrive instead of asking every card on each pass.
    return m_cards.empty() ? collapsedBandDefault : m_largestCollapsed;
}

// The expanded height is cut to the room below frontCardTop, or to fallbackHeightCap while the
// stack has no height. An empty deck or too little room gives height 0, not a negative one.
QRectF IntelligenceCardStackView::frontCardFrame() const
{
    const StackableView* front = frontCard();
    const qreal h = front ? front->expandedHeight() : 0;
    const qreal height = this->height() > 0 ? std::min(this->height() - frontCardTop, h) : std::min(h, fallbackHeightCap);
    return {0, frontCardTop, boundsWidth(), std::max(0.0, height)};
}

// Each step back moves a card up by peekStep and narrows it by sideInsetStep on both sides. Beyond
// visibleDepth the alpha is 0, which makes apply() fade the card out or skip it. Card i must exist
// for i > 0.
IntelligenceCardStackView::Placement IntelligenceCardStackView::restingPlacement(int i) const
{
    if (i == 0)
        return {frontCardFrame(), 1, 0};
    const qreal W = boundsWidth();
    const qreal inset = sideInsetStep * i;
    return {QRectF(inset, frontCardTop - peekStep * i, std::max(0.0, W - 2 * inset), card(i)->collapsedHeight()),
            i <= visibleDepth ? 1.0 : 0.0, static_cast<qreal>(-i)};
}

// Places card i as if card c held the focus, with newer cards below it and older ones above. p
// blends from a tight stack (0) to a fanned-out deck (1). scrolledPlacement() supplies the real z.
IntelligenceCardStackView::Placement IntelligenceCardStackView::cardLayout(int i, int c, qreal p) const
{
    const qreal H = boundsHeight();
    const qreal W = boundsWidth();
    const qreal hc = largestCollapsedHeight();
    const StackableView* focused = card(c);
    // Keeps hc + 56 pixels free under the focused card for the newer ones: with hc = 44 and a tall
    // enough stack, that is 100 pixels.
    const qreal fh = std::max(0.0, std::min(focused ? focused->expandedHeight() : 0, H - frontCardTop - (hc + 56)));
    if (i == c)
        return {QRectF(0, frontCardTop, W, fh), 1, 0};
    const qreal own = card(i)->collapsedHeight();
    const int d = std::abs(c - i);
    qreal y0 = 0;
    qreal y1 = 0;
    // Newer cards: at p = 0 the bottom edge shows peekStep * d below the focused card. At p = 1
    // the whole card starts 16 pixels below it, or 36 at d = 2.
    if (i < c) {
        y0 = fh + frontCardTop - own + peekStep * d;
        y1 = fh + frontCardTop + 16 + 20 * (d - 1);
    } else {
        // Older cards: p = 0 gives the same top edge as restingPlacement(). At p = 1 the bottom
        // edge is fixed, at 120 for d = 1 and 100 for d = 2, so a card 60 high gets y 60, then 40.
        y0 = frontCardTop - peekStep * d;
        y1 = 120 - 20 * (d - 1) - own;
    }
    const qreal y = y0 + p * (y1 - y0);
    const qreal inset = sideInsetStep * d;
    return {QRectF(inset, y, std::max(0.0, W - 2 * inset), own), d <= visibleDepth ? 1.0 : 0.0, 0};
}

// Blends the layouts of the two whole positions around x. At x = 1.25 the result lies a quarter of
// the way from focus on card 1 to focus on card 2; z is -0.25 for card 1 and -0.75 for card 2, so
// card 1 stays on top. At the last card both layouts are the same.
IntelligenceCardStackView::Placement IntelligenceCardStackView::scrolledPlacement(int i, qreal x) const
{
    const int n = count();
    x = std::clamp(x, 0.0, static_cast<qreal>(std::max(0, n - 1)));
    const int c = static_cast<int>(std::floor(x));
    const int c2 = std::min(c + 1, n - 1);
    const qreal f = x - c;
    // The deck fans out over the first step only: x = 0.5 gives half the spread, and from 1 on it
    // stays full.
    const qreal p = std::min(x, 1.0);
    const Placement a = cardLayout(i, c, p);
    const Placement b = cardLayout(i, c2, p);
    return {lerp(a.frame, b.frame, f), a.alpha + (b.alpha - a.alpha) * f, -std::abs(i - x)};
}

// Forwards a state only when it differs from the last one sent, so the layouts run on each scroll
// step do not repeat the call. A card without an entry gets it in either case.
void IntelligenceCardStackView::setCollapsedState(StackableView* card, bool collapsed, bool animated)
{
    const auto found = m_collapsedState.constFind(card);
    if (found != m_collapsedState.constEnd() && found.value() == collapsed)
        return;
    m_collapsedState.insert(card, collapsed);
    card->setCollapsed(collapsed, animated);
}

// The range is cut to the deck. done runs after the animation or, without one, before this
// returns. placement() is called more than once for a card, so it must give the same answer
// throughout.
void IntelligenceCardStackView::apply(int first, int last, const std::function<Placement(int)>& placement, bool animated,
                                      int durationMs, const std::function<void()>& done)
{
    const int n = count();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    std::vector<int> indices;
    for (int i = first; i <= last; ++i)
        indices.push_back(i);
    // Cards still on screen from the previous layout but outside the new range join in; otherwise
    // nothing would move them or fade them out.
    for (StackableView* showing : m_showing) {
        const int i = indexOf(showing);
        if (i >= 0 && (i < first || i > last))
            indices.push_back(i);
    }
    std::vector<std::pair<qreal, StackableView*>> order;
    std::vector<Motion> motions;
    std::vector<StackableView*> showing;
    for (int i : indices) {
        StackableView* c = card(i);
        const Placement target = placement(i);
        const bool wasShowing = !c->isHidden();
        if (target.alpha <= 0.01 && !wasShowing)
            continue; // deep in the deck: not touched at all
        // A card on screen starts from where it is now, even halfway through an earlier motion. A
        // hidden one fades in at its target place.
        if (animated) {
            const QRectF from = wasShowing ? QRectF(c->geometry()) : target.frame;
            motions.push_back({c, from, target.frame, wasShowing ? c->stackAlpha() : 0.0, target.alpha});
        } else {
            c->setGeometry(pixelFrame(target.frame));
            c->setStackAlpha(target.alpha);
        }
        // A card on its way to alpha 0 stays listed while it fades, so it keeps its place in the
        // stacking and the next layout finds it.
        if (target.alpha > 0.01 || (animated && wasShowing)) {
            showing.push_back(c);
            order.emplace_back(target.z, c);
        }
    }
    m_lastTouchCount = static_cast<int>(animated ? motions.size() : indices.size());
    // Stacking: the focused card on top, then by distance.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order)
        entry.second->raise();
    // A card with another over part of it shows its bare body: a strip of
    // its text cut by the card in front reads as text drawn over text.
    for (size_t below = 0; below < order.size(); ++below) {
        // The veil is decided on target frames, not on current geometry, so an animated layout
        // sets it for the end state before the cards move.
        const QRect frame = pixelFrame(placement(indexOf(order[below].second)).frame);
        bool covered = false;
        for (size_t above = below + 1; above < order.size() && !covered; ++above)
            covered = frame.intersects(pixelFrame(placement(indexOf(order[above].second)).frame));
        order[below].second->setVeiled(covered);
    }
    m_showing = std::move(showing);
    if (animated) {
        runMotion(std::move(motions), durationMs, done);
    } else {
        updateMouseTargets();
        emit cardsMoved();
        if (done)
            done();
    }
}

void IntelligenceCardStackView::layoutResting(bool animated, bool includingFront)
{
    const int first = includingFront ? 0 : 1;
    for (int i = first; i <= std::min(visibleDepth + 1, count() - 1); ++i)
        setCollapsedState(card(i), i >= 1, animated);
    // A card that leaves the visible depth keeps its collapsed state; the
    // cards beyond were collapsed when they passed index 1.
    apply(first, visibleDepth, [this](int i) { return restingPlacement(i); }, animated, 280);
}

// Only cards near the position are visited, whatever the deck size. The nearest one is expanded,
// and halfway rounds up: 1.5 expands card 2.
void IntelligenceCardStackView::layoutScrolled(qreal position, bool animated)
{
    const int n = count();
    if (n == 0)
        return;
    position = std::clamp(position, 0.0, static_cast<qreal>(n - 1));
    const int c = static_cast<int>(std::floor(position));
    const int nearest = static_cast<int>(std::lround(position));
    // scrolledPlacement() blends focus on c and c + 1, so cards from c - visibleDepth to c + 1 +
    // visibleDepth can show; the range takes one more at each end.
    for (int i = std::max(0, c - visibleDepth - 1); i <= std::min(n - 1, c + visibleDepth + 2); ++i)
        setCollapsedState(card(i), i != nearest, animated);
    apply(c - visibleDepth - 1, c + visibleDepth + 2, [this, position](int i) { return scrolledPlacement(i, position); },
          animated, 280);
}

// Does nothing during a push, since it would pull the cards out of the running step; the last push
// step calls it once the count is back to 0.
void IntelligenceCardStackView::relayout()
{
    if (m_activePushCount > 0)
        return;
    if (m_isScrolling || m_scrollPosition > 0)
        layoutScrolled(m_scrollPosition, false);
    else
        layoutResting(false, true);
}

// Stopping the motion drops its done callback, so the push count and settle flags which that
// callback would have cleared are reset here. A push cut off this way emits no pushSettled().
void IntelligenceCardStackView::resetToFront()
{
    stopMotion();
    m_activePushCount = 0;
    m_isScrolling = false;
    m_isSettling = false;
    m_scrollPosition = 0;
    ++m_settleGeneration;
    layoutResting(false, true);
}

// After an animated layout m_showing can still hold cards that have faded out, so they are
// filtered here.
std::vector<const StackableView*> IntelligenceCardStackView::visibleCards() const
{
    std::vector<const StackableView*> cards;
    for (const StackableView* c : m_showing) {
        if (!c->isHidden() && c->stackAlpha() > 0.01)
            cards.push_back(c);
    }
    return cards;
}

QRectF IntelligenceCardStackView::visibleCardsFrame() const
{
    QRectF frame;
    for (const StackableView* c : visibleCards())
        frame = frame.united(QRectF(c->geometry()));
    return frame.isNull() ? QRectF(rect()) : frame;
}

// Where cards overlap, the one nearest the scroll position wins, the same measure the placements
// use for stacking. Gives -1 when the point hits no card.
int IntelligenceCardStackView::cardIndexAt(const QPointF& point) const
{
    int best = -1;
    qreal bestZ = 0;
    for (const StackableView* c : m_showing) {
        if (c->isHidden() || c->stackAlpha() <= 0.01 || !QRectF(c->geometry()).contains(point))
            continue;
        const int i = indexOf(c);
        const qreal z = -std::abs(i - m_scrollPosition);
        if (best < 0 || z > bestZ) {
            best = i;
            bestZ = z;
        }
    }
    return best;
}

void IntelligenceCardStackView::updateMouseTargets()
{
    // Only the focused card takes clicks itself; a press on a peeking card
    // reaches the stack, which brings that card forward.
    const int focused = static_cast<int>(std::lround(m_scrollPosition));
    for (StackableView* c : m_showing)
        c->setAttribute(Qt::WA_TransparentForMouseEvents, indexOf(c) != focused);
}

// Ends the motion without finishing it: the signals are cut before stop(), so the cards stay where
// they are and done does not run. Callers must reset any state that done would have cleared.
void IntelligenceCardStackView::stopMotion()
{
    if (m_motion) {
        QVariantAnimation* motion = m_motion;
        m_motion = nullptr;
        motion->disconnect(this);
        motion->stop();
        motion->deleteLater();
    }
}

// Replaces any running motion. The cards are used unchecked at each step, so they must outlive the
// motion; clear() stops it before deleting them.
void IntelligenceCardStackView::runMotion(std::vector<Motion> motions, int durationMs, std::function<void()> done)
{
    stopMotion();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easeInEaseOut());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    auto shared = std::make_shared<std::vector<Motion>>(std::move(motions));
    auto step = [this, shared](qreal f) {
        for (const Motion& m : *shared) {
            m.card->setGeometry(pixelFrame(lerp(m.fromFrame, m.toFrame, f)));
            m.card->setStackAlpha(m.fromAlpha + (m.toAlpha - m.fromAlpha) * f);
        }
        emit cardsMoved();
    };
    connect(animation, &QVariantAnimation::valueChanged, this, [step](const QVariant& value) { step(value.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, [this, animation, step, done] {
        step(1.0);
        // Cleared before done() runs, because done() may start the next motion, as pushStep()
        // does. The check spares a newer motion that a cardsMoved() listener may have started.
        if (m_motion == animation)
            m_motion = nullptr;
        animation->deleteLater();
        updateMouseTargets();
        if (done)
            done();
    });
    m_motion = animation;
    step(0.0);
    animation->start();
}

// The last card of the list becomes the front. A card may be in the deck only once, since
// m_positions holds one place for each. Without earlier cards or while hidden, the push is not
// animated and pushSettled() is emitted before this returns.
void IntelligenceCardStackView::push(const std::vector<StackableView*>& cards)
{
    if (cards.empty())
        return;
    clearProcessingCard();
    if (m_activePushCount > 0) {
        // A push during a push: the earlier one jumps to its end, this one
        // lays everything out again.
        stopMotion();
        m_activePushCount = 0;
    }
    stopMotion();
    const bool hadCards = !m_cards.empty();
    for (StackableView* c : cards) {
        if (c->parentWidget() != this)
            c->setParent(this);
        c->setVisible(false);
        m_positions.insert(c, static_cast<int>(m_cards.size()));
        m_largestCollapsed = std::max(m_largestCollapsed, c->collapsedHeight());
        m_cards.push_back(c);
    }
    const bool animate = hadCards && isVisible();
    const int k = static_cast<int>(cards.size());
    for (int i = 1; i < k; ++i)
        setCollapsedState(card(i), true, false);
    m_scrollPosition = 0;
    m_isScrolling = false;
    m_isSettling = false;
    ++m_settleGeneration;
    StackableView* front = frontCard();
    front->setGeometry(pixelFrame(frontCardFrame()));
    if (!animate) {
        layoutResting(false, true);
        emit pushSettled();
        return;
    }
    // While the count is above 0, scrolling, stepping, clicks and relayout() are turned away from
    // the chained steps.
    ++m_activePushCount;
    const QRectF frontFrame = frontCardFrame();
    front->setGeometry(pixelFrame(frontFrame.translated(0, entryOffset)));
    front->setStackAlpha(0);
    for (int i = 1; i < k; ++i) {
        StackableView* c = card(i);
        c->setGeometry(pixelFrame(QRectF(0, frontCardTop + entryOffset, frontFrame.width(), c->collapsedHeight())));
        c->setStackAlpha(0);
    }
    // The former front card now sits at index k: after a push of two cards it is card 2.
    pushStep(1, k, k);
}

// The motion stops first because it works on the cards deleted here. The maps are keyed by card
// address, which a later card may get again, so old entries must go too.
void IntelligenceCardStackView::clear()
{
    stopMotion();
    clearProcessingCard();
    for (StackableView* c : m_cards) {
        c->hide();
        c->deleteLater();
    }
    m_cards.clear();
    m_positions.clear();
    m_collapsedState.clear();
    m_showing.clear();
    m_largestCollapsed = 0;
    m_activePushCount = 0;
    m_isScrolling = false;
    m_isSettling = false;
    m_scrollPosition = 0;
    m_wheelAccumulator = 0;
    ++m_settleGeneration;
    emit cardsMoved();
}

// The former front card collapses in place, the cards behind the front move to their resting
// places, then the new front fades in. Each callback checks self, as the stack may be gone by
// then.
void IntelligenceCardStackView::pushStep(int step, int previousFrontIndex, int newCount)
{
    QPointer<IntelligenceCardStackView> self(this);
    if (step == 1) {
        StackableView* previous = card(previousFrontIndex);
        if (!previous) {
            pushStep(2, previousFrontIndex, newCount);
            return;
        }
        setCollapsedState(previous, true, true);
        QRectF to = previous->geometry();
        to.setHeight(previous->collapsedHeight());
        runMotion({Motion{previous, previous->geometry(), to, previous->stackAlpha(), previous->stackAlpha()}}, 210,
                  [self, previousFrontIndex, newCount] {
                      if (self)
                          self->pushStep(2, previousFrontIndex, newCount);
                  });
    } else if (step == 2) {
        for (int i = 1; i <= std::min(visibleDepth + 1, count() - 1); ++i)
            setCollapsedState(card(i), true, true);
        apply(1, visibleDepth, [this](int i) { return restingPlacement(i); }, true, 210,
              [self, previousFrontIndex, newCount] {
                  if (self)
                      self->pushStep(3, previousFrontIndex, newCount);
              });
    } else {
        StackableView* front = frontCard();
        setCollapsedState(front, false, true);
        front->raise();
        // Step 2 rebuilt m_showing without the new front card; hit tests and mouse targets would
        // miss it if it were not added.
        if (std::find(m_showing.begin(), m_showing.end(), front) == m_showing.end())
            m_showing.push_back(front);
        runMotion({Motion{front, front->geometry(), frontCardFrame(), 0.0, 1.0}}, 180, [self] {
            if (!self)
                return;
            self->m_activePushCount = std::max(0, self->m_activePushCount - 1);
            if (self->m_activePushCount == 0) {
                // With the count at 0 this layout goes through, and it sets the veils with the
                // front card counted, which step 2 left out.
                self->relayout();
                emit self->pushSettled();
            }
        });
    }
}

void IntelligenceCardStackView::markFrontBusy()
{
    clearProcessingCard();
    StackableView* front = frontCard();
    if (!front)
        return;
    front->setBusy(true);
    m_processingCard = front;
}

void IntelligenceCardStackView::clearProcessingCard()
{
    if (m_processingCard)
        m_processingCard->setBusy(false);
    m_processingCard = nullptr;
}

// m_scrollPosition takes the target at once while the cards still travel, so a step or scroll in
// the meantime counts from the destination.
void IntelligenceCardStackView::settle(qreal position)
{
    const int n = count();
    if (n == 0)
        return;
    const qreal t = std::clamp(position, 0.0, static_cast<qreal>(n - 1));
    m_scrollPosition = t;
    // done compares this number with the current one, so a settle overtaken by a scroll, a push or
    // another settle leaves the flags alone.
    const int generation = ++m_settleGeneration;
    m_isSettling = true;
    if (t <= 0)
        m_isScrolling = false;
    QPointer<IntelligenceCardStackView> self(this);
    auto done = [self, generation] {
        if (!self || self->m_settleGeneration != generation)
            return;
        self->m_isSettling = false;
        self->m_isScrolling = self->m_scrollPosition > 0;
        if (self->m_isScrolling)
            self->layoutScrolled(self->m_scrollPosition, false);
        else
            self->layoutResting(false, true);
    };
    if (m_isScrolling || t > 0) {
        const int c = static_cast<int>(std::floor(t));
        const int nearest = static_cast<int>(std::lround(t));
        for (int i = std::max(0, c - visibleDepth - 1); i <= std::min(n - 1, c + visibleDepth + 2); ++i)
            setCollapsedState(card(i), i != nearest, true);
        apply(c - visibleDepth - 1, c + visibleDepth + 2, [this, t](int i) { return scrolledPlacement(i, t); }, true, 280,
              done);
    } else {
        for (int i = 0; i <= std::min(visibleDepth + 1, n - 1); ++i)
            setCollapsedState(card(i), i >= 1, true);
        apply(0, visibleDepth, [this](int i) { return restingPlacement(i); }, true, 280, done);
    }
}

void IntelligenceCardStackView::scrollPrecise(qreal deltaY, Qt::ScrollPhase phase)
{
    const int n = count();
    if (m_activePushCount > 0 || n <= 1)
        return;
    const qreal target = std::clamp(m_scrollPosition + deltaY / scrollSensitivity, 0.0, static_cast<qreal>(n - 1));
    // At the front, a move towards newer cards has nowhere to go, so the resting layout is left as
    // it is.
    if (!m_isScrolling && m_scrollPosition <= 0 && target <= 0)
        return;
    if (m_isSettling) {
        ++m_settleGeneration;
        m_isSettling = false;
        stopMotion();
    }
    m_isScrolling = true;
    const long before = std::lround(m_scrollPosition);
    m_scrollPosition = target;
    layoutScrolled(m_scrollPosition, false);
    if (std::lround(m_scrollPosition) != before)
        emit focusStepped();
    // A precise delta outside a gesture (no phase) is a step of its own: it
    // settles at once, so the deck never stays between two cards.
    if (phase == Qt::ScrollEnd || phase == Qt::NoScrollPhase)
        settle(static_cast<qreal>(std::lround(m_scrollPosition)));
}

// Collects lines up to wheelThreshold, then moves one card and drops the rest, so one large delta
// is still one step. Input during a settle is discarded, which keeps a fast wheel from queuing
// steps.
void IntelligenceCardStackView::scrollWheel(qreal lines)
{
    const int n = count();
    if (m_activePushCount > 0 || n <= 1)
        return;
    if (m_isSettling) {
        m_wheelAccumulator = 0;
        return;
    }
    m_wheelAccumulator += lines;
    if (std::abs(m_wheelAccumulator) < wheelThreshold)
        return;
    const bool older = m_wheelAccumulator > 0;
    m_wheelAccumulator = 0;
    stepFocus(older ? 1 : -1);
}

// A direction that is not positive moves to a newer card. Returns false at the ends of the deck.
// Called again during a settle it goes on from the target: 0 to 1, then 1 to 2.
bool IntelligenceCardStackView::stepFocus(int direction)
{
    const int n = count();
    if (m_activePushCount > 0 || n <= 1)
        return false;
    const int current = std::clamp(static_cast<int>(std::lround(m_scrollPosition)), 0, n - 1);
    const int target = std::clamp(current + (direction > 0 ? 1 : -1), 0, n - 1);
    if (target == current)
        return false;
    emit focusStepped();
    settle(target);
    return true;
}

// An angle delta of 120 with three lines per notch passes 3 to scrollWheel(), and a finer wheel's
// 40 passes 1. The event is accepted even when the deck cannot move, so a parent does not scroll
// instead.
void IntelligenceCardStackView::wheelEvent(QWheelEvent* event)
{
    if (!event->pixelDelta().isNull()) {
        scrollPrecise(event->pixelDelta().y(), event->phase());
    } else {
        // One notch of a classic wheel is the platform's lines per notch
        // (three by default): a notch moves one card.
        const qreal notches = event->angleDelta().y() / 120.0;
        scrollWheel(notches * QApplication::wheelScrollLines());
    }
    event->accept();
}

void IntelligenceCardStackView::mousePressEvent(QMouseEvent* event)
{
    const int index = cardIndexAt(event->position());
    if (index < 0) {
        // Between or around the cards: the panel's transparent background.
        event->ignore();
        return;
    }
    event->accept();
    if (m_activePushCount > 0 || count() < 2)
        return;
    if (index != std::lround(m_scrollPosition)) {
        emit focusStepped();
        settle(index);
    }
}

// A push ends in relayout() and a settle in an unanimated layout of its own, both computed from
// the size at that time, so a resize during either can wait.
void IntelligenceCardStackView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_activePushCount == 0 && !m_isScrolling && !m_isSettling)
        relayout();
}

} // namespace vorn
