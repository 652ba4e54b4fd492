// The deck and the panel's geometry: placement on a screen, the resting and
// scrolled layouts, the wheel's threshold, settling, pushes, and that a deck
// of hundreds of cards touches only the few it shows.

#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/StackableView.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

// A card of fixed heights that counts its collapse calls.
class PlainCard : public StackableView {
public:
    explicit PlainCard(qreal expanded = 120)
        : StackableView(24)
        , m_expanded(expanded)
    {
    }
    [[nodiscard]] qreal expandedHeight() const override { return m_expanded; }
    int collapseCalls = 0;

protected:
    void applyCollapsed(bool, bool) override { ++collapseCalls; }

private:
    qreal m_expanded;
};

struct Deck {
    explicit Deck(int cards, bool shown = false)
    {
        stack.resize(500, 701);
        if (shown) {
            stack.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&stack));
        }
        for (int i = 0; i < cards; ++i) {
            auto* card = new PlainCard;
            all.push_back(card);
            stack.push(card);
        }
        EXPECT_TRUE(processEventsUntil([this] { return stack.activePushCount() == 0; }));
    }
    IntelligenceCardStackView stack;
    std::vector<PlainCard*> all; // oldest first
};

struct PlacementCase {
    const char* name;
    QRect available;
    QRect expected;
};

class PanelPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PanelPlacement, PutsTheFrontCardAboveTheTwoThirdsLine)
{
    EXPECT_EQ(IntelligencePanel::placementFrame(GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PanelPlacement,
    ::testing::Values(
        // 900 high: top 781 above the bottom, 741 high, centred.
        PlacementCase{"Tall", QRect(0, 0, 1440, 900), QRect(450, 119, 540, 741)},
        PlacementCase{"Offset", QRect(100, 30, 1000, 900), QRect(330, 149, 540, 741)},
        // Short screens: the top stays 8 below the visible top, 90 at least.
        PlacementCase{"Short", QRect(0, 0, 800, 138), QRect(130, 8, 540, 90)},
        PlacementCase{"Tiny", QRect(0, 0, 800, 100), QRect(130, 8, 540, 90)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CardStack, RestsWithThreeCardsPeekingAndTheFifthInvisible)
{
    Deck deck(5);
    const auto& stack = deck.stack;
    ASSERT_EQ(stack.count(), 5);
    EXPECT_EQ(stack.card(0), deck.all[4]);
    EXPECT_EQ(stack.card(0)->geometry(), QRect(0, 136, 500, 120));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stack.card(i)->geometry(), QRect(14 * i, 136 - 10 * i, 500 - 28 * i, 50));
        EXPECT_TRUE(stack.card(i)->isVisibleTo(&deck.stack));
        EXPECT_TRUE(stack.card(i)->isCollapsed());
    }
    EXPECT_FALSE(stack.card(4)->isVisibleTo(&deck.stack));
    EXPECT_FALSE(stack.card(0)->isCollapsed());
}

TEST(CardStack, FrontCardIsCappedByTheStackHeight)
{
    IntelligenceCardStackView stack;
    stack.resize(500, 300);
    auto* tall = new PlainCard(900);
    stack.push(tall);
    EXPECT_EQ(stack.frontCardFrame(), QRectF(0, 136, 500, 164));
    IntelligenceCardStackView unsized;
    unsized.resize(0, 0);
    unsized.push(new PlainCard(900));
    EXPECT_EQ(unsized.frontCardFrame(), QRectF(0, 136, 500, 464));
}

TEST(CardStack, OneCardIgnoresScrollingAndWheels)
{
    Deck deck(1);
    deck.stack.scrollPrecise(300, Qt::ScrollUpdate);
    deck.stack.scrollWheel(10);
    EXPECT_EQ(deck.stack.scrollPosition(), 0);
    EXPECT_FALSE(deck.stack.isScrolling());
}

TEST(CardStack, ScrollingTowardsNewerCardsAtRestDoesNothing)
{
    Deck deck(3);
    deck.stack.scrollPrecise(-200, Qt::ScrollUpdate);
    EXPECT_FALSE(deck.stack.isScrolling());
    EXPECT_EQ(deck.stack.scrollPosition(), 0);
}

TEST(CardStack, PreciseScrollingOpensTheDeckAndSettlesOnTheNearerCard)
{
    Deck deck(4);
    auto& stack = deck.stack;
    QSignalSpy ticks(&stack, &IntelligenceCardStackView::focusStepped);
    stack.scrollPrecise(45, Qt::ScrollBegin); // half a card
    EXPECT_TRUE(stack.isScrolling());
    EXPECT_DOUBLE_EQ(stack.scrollPosition(), 0.5);
    EXPECT_EQ(ticks.count(), 1); // 0.5 rounds to the next card
    // At position 0.5 the front card slides halfway towards its place
    // below the newly focused one.
    stack.scrollPrecise(45, Qt::ScrollUpdate);
    EXPECT_DOUBLE_EQ(stack.scrollPosition(), 1.0);
    EXPECT_EQ(stack.card(1)->geometry().y(), 136);
    EXPECT_FALSE(stack.card(1)->isCollapsed());
    EXPECT_TRUE(stack.card(0)->isCollapsed());
    // Released between cards 1 and 2, nearer 1: settles there in 0.28 s.
    stack.scrollPrecise(30, Qt::ScrollEnd);
    EXPECT_TRUE(stack.isSettling());
    EXPECT_DOUBLE_EQ(stack.scrollPosition(), 1.0);
    EXPECT_TRUE(processEventsUntil([&] { return !stack.isSettling(); }, 2000));
    EXPECT_TRUE(stack.isScrolling()); // settled on an older card
    EXPECT_EQ(stack.card(1)->geometry(), QRect(0, 136, 500, 120));
    // The newer card lies 16 points below the focused one.
    EXPECT_EQ(stack.card(0)->geometry(), QRect(14, 136 + 120 + 16, 472, 50));
    // The older card's bottom edge lies 16 above the focused card.
    EXPECT_EQ(stack.card(2)->geometry(), QRect(14, 120 - 50, 472, 50));
}

TEST(CardStack, APreciseDeltaOutsideAGestureSettlesOnAWholeCard)
{
    Deck deck(3);
    deck.stack.scrollPrecise(120, Qt::NoScrollPhase);
    EXPECT_TRUE(deck.stack.isSettling());
    EXPECT_DOUBLE_EQ(deck.stack.scrollPosition(), 1.0);
    EXPECT_TRUE(processEventsUntil([&] { return !deck.stack.isSettling(); }, 2000));
    EXPECT_DOUBLE_EQ(deck.stack.scrollPosition(), 1.0);
}

TEST(CardStack, MouseWheelMovesOneCardPerThreeLinesAndStopsAtTheEnds)
{
    Deck deck(3);
    auto& stack = deck.stack;
    struct Step {
        qreal lines;
        qreal expected;
    };
    const Step steps[] = {
        {1, 0}, {1, 0}, {1, 1},  // three lines move one card
        {3, 2},                  // one notch (three lines) another
        {3, 2},                  // never past the oldest card
        {-2.5, 2}, {-0.5, 1},    // back again once the threshold is reached
        {-6, 0}, {-3, 0},        // never past the front card
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lines);
        stack.scrollWheel(step.lines);
        ASSERT_TRUE(processEventsUntil([&] { return !stack.isSettling(); }, 2000));
        EXPECT_DOUBLE_EQ(stack.scrollPosition(), step.expected);
    }
    EXPECT_FALSE(stack.isScrolling());
}

TEST(CardStack, PushingTwoCardsShowsTheLastInFrontAndTheOtherCollapsedBehind)
{
    Deck deck(1, true);
    auto* first = new PlainCard;
    auto* second = new PlainCard(200);
    deck.stack.push({first, second});
    EXPECT_EQ(deck.stack.activePushCount(), 1);
    EXPECT_TRUE(processEventsUntil([&] { return deck.stack.activePushCount() == 0; }, 3000));
    EXPECT_EQ(deck.stack.frontCard(), second);
    EXPECT_EQ(deck.stack.card(1), first);
    EXPECT_TRUE(first->isCollapsed());
    EXPECT_EQ(first->geometry(), QRect(14, 126, 472, 50));
    EXPECT_EQ(second->geometry(), QRect(0, 136, 500, 200));
    EXPECT_EQ(second->stackAlpha(), 1);
}

TEST(CardStack, PushWhileScrolledReturnsToTheFrontAndAHiddenPushDoesNotAnimate)
{
    Deck deck(3);
    deck.stack.scrollPrecise(180, Qt::ScrollUpdate);
    ASSERT_DOUBLE_EQ(deck.stack.scrollPosition(), 2);
    auto* card = new PlainCard;
    deck.stack.push(card);
    EXPECT_EQ(deck.stack.activePushCount(), 0); // not in a visible window
    EXPECT_EQ(deck.stack.scrollPosition(), 0);
    EXPECT_FALSE(deck.stack.isScrolling());
    EXPECT_EQ(card->geometry(), QRect(0, 136, 500, 120));
}

TEST(CardStack, DuringAPushScrollsClicksAndRelayoutsWait)
{
    Deck deck(2, true);
    deck.stack.push(new PlainCard);
    ASSERT_EQ(deck.stack.activePushCount(), 1);
    deck.stack.scrollPrecise(200, Qt::ScrollUpdate);
    deck.stack.scrollWheel(9);
    EXPECT_EQ(deck.stack.scrollPosition(), 0);
    EXPECT_TRUE(processEventsUntil([&] { return deck.stack.activePushCount() == 0; }, 3000));
}

TEST(CardStack, CollapsesACardOnlyWhenItsStateChanges)
{
    Deck deck(2);
    PlainCard* older = deck.all[0];
    const int calls = older->collapseCalls;
    deck.stack.relayout();
    deck.stack.relayout();
    EXPECT_EQ(older->collapseCalls, calls);
    deck.stack.scrollPrecise(90, Qt::ScrollUpdate); // focus the older card
    EXPECT_EQ(older->collapseCalls, calls + 1);
    EXPECT_FALSE(older->isCollapsed());
}

TEST(CardStack, ClicksOnPeekingCardsFocusThemAndClicksBetweenCardsFallThrough)
{
    Deck deck(3);
    auto& stack = deck.stack;
    // The peeking card at index 2 shows a strip at the top of the deck.
    EXPECT_EQ(stack.cardIndexAt(QPointF(250, 118)), 2);
    EXPECT_EQ(stack.cardIndexAt(QPointF(250, 200)), 0);
    EXPECT_EQ(stack.cardIndexAt(QPointF(250, 20)), -1);
    EXPECT_EQ(stack.cardIndexAt(QPointF(250, 600)), -1);
    QTest::mouseClick(&stack, Qt::LeftButton, {}, QPoint(250, 118));
    EXPECT_TRUE(processEventsUntil([&] { return !stack.isSettling(); }, 2000));
    EXPECT_DOUBLE_EQ(stack.scrollPosition(), 2);
}

TEST(CardStack, BusyFlagMovesWithTheFrontCard)
{
    Deck deck(1);
    deck.stack.markFrontBusy();
    StackableView* first = deck.stack.frontCard();
    EXPECT_TRUE(first->isBusy());
    deck.stack.push(new PlainCard);
    EXPECT_FALSE(first->isBusy()); // a push clears the working card
    deck.stack.markFrontBusy();
    EXPECT_TRUE(deck.stack.frontCard()->isBusy());
    deck.stack.clearProcessingCard();
    EXPECT_FALSE(deck.stack.frontCard()->isBusy());
}

TEST(CardStack, ALongDeckTouchesOnlyTheCardsWithinTheVisibleDepth)
{
    Deck deck(300);
    auto& stack = deck.stack;
    int showing = 0;
    for (int i = 0; i < stack.count(); ++i)
        showing += stack.card(i)->isVisibleTo(&stack) ? 1 : 0;
    EXPECT_EQ(showing, 4);
    stack.relayout();
    EXPECT_LE(stack.lastLayoutTouchCount(), 5);
    stack.scrollPrecise(90 * 150, Qt::ScrollUpdate);
    EXPECT_LE(stack.lastLayoutTouchCount(), 16);
    EXPECT_EQ(stack.card(150)->geometry().y(), 136);
    showing = 0;
    for (int i = 0; i < stack.count(); ++i)
        showing += stack.card(i)->isVisibleTo(&stack) ? 1 : 0;
    EXPECT_LE(showing, 8);
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// A card that lies partly behind another shows its bare body: at rest (the
// deck behind the front card) and scrolled (the older and newer cards that
// overlap their neighbours), never a cut line of its text under another.
TEST(CardStack, ACardPartlyBehindAnotherShowsNoTextUnderIt)
{
    Deck deck(6, true);
    auto& stack = deck.stack;
    const auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        std::vector<StackableView*> shown;
        for (int i = 0; i < stack.count(); ++i)
            if (stack.card(i)->isVisible())
                shown.push_back(stack.card(i));
        ASSERT_GE(shown.size(), 3u);
        for (size_t at = 0; at < shown.size(); ++at) {
            StackableView* card = shown[at];
            bool covered = false;
            // Higher in the stacking order: later among the stack's children.
            const QObjectList& order = stack.children();
            for (qsizetype above = order.indexOf(card) + 1; above < order.size(); ++above)
                if (auto* other = qobject_cast<StackableView*>(order[above]); other && other->isVisible())
                    covered = covered || other->geometry().intersects(card->geometry());
            EXPECT_EQ(card->isVeiled(), covered) << "card " << at << " of the shown ones";
        }
    };
    check("at rest");
    EXPECT_FALSE(stack.frontCard()->isVeiled());
    EXPECT_TRUE(stack.card(1)->isVeiled()) << "the deck behind the front card";
    for (const int position : {2, 3}) {
        stack.settle(position);
        ASSERT_TRUE(processEventsUntil([&] { return !stack.isSettling(); }, 2000));
        check(position == 2 ? "scrolled to the third" : "scrolled to the fourth");
        EXPECT_FALSE(stack.card(position)->isVeiled()) << "the focused card";
        EXPECT_FALSE(stack.card(position - 1)->isVeiled()) << "the newer one next to it lies free";
        EXPECT_TRUE(stack.card(position - 2)->isVeiled()) << "the one under it";
    }
}

} // namespace
} // namespace vorn
