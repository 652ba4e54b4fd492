// The encoding widgets as a person uses them (offscreen): the channel
// choice's grid, title and tiles (hover, the icons' demonstrations, clicks),
// the attribute pills (badge, menus, removal) and the shelves' Attributes
// section.

#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/EncodingChannelPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QAbstractButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using namespace vorn::chart;

namespace {

// An option with a plan and no reason is an enabled one. Tests make a disabled one by resetting
// the plan, mostly with a reason added. The scale is the same whatever the channel, as the tests
// read only the plan's channel.
EncodingChannelOption option(EncodingChannel channel)
{
    return {channel, EncodingPlan {channel, EncodingScale::ordinalColor, true, std::nullopt}, std::nullopt};
}

// Takes the first entries of the offer order, so count must not exceed its length; nothing here
// checks that.
std::vector<EncodingChannelOption> options(size_t count)
{
    std::vector<EncodingChannelOption> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(option(encodingOfferOrder[i]));
    return out;
}

// Separators become "-", so one list comparison covers the titles, their order and the grouping.
QStringList menuTitles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

} // namespace

TEST(EncodingChannelPopover, TilesFillRowsOfEqualWidth)
{
    struct Case {
        size_t options;
        int rows;
        int fillers;
    };
    // The column count follows from the number of options: 4 fill two rows of 2 and need no
    // filler, while 5 take two rows of 3 and leave 2 * 3 - 5 = 1 cell to fill.
    for (const Case c : {Case {2, 1, 0}, Case {3, 1, 0}, Case {4, 2, 0}, Case {5, 2, 1}}) {
        SCOPED_TRACE(c.options);
        EncodingChannelPopoverView view(QStringLiteral("region"), options(c.options), {});
        EXPECT_EQ(view.tiles().size(), c.options);
        EXPECT_EQ(view.rowCount(), c.rows);
        EXPECT_EQ(view.fillerCount(), c.fillers);
        view.resize(view.sizeHint());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // One pixel of slack covers a row width that does not divide evenly among its tiles.
        EXPECT_LE(std::abs(view.tiles().front()->width() - view.tiles().back()->width()), 1) << "the last row is padded";
        EXPECT_EQ(view.tiles().front()->height(), 64);
    }
}

TEST(EncodingChannelPopover, ALongNameIsCutInTheMiddleAndGivenWholeAsTheTooltip)
{
    const QString longName = QStringLiteral("quarterly_revenue_after_returns_and_discounts_by_sales_region_and_channel");
    EncodingChannelPopoverView cut(longName, options(2), {});
    EXPECT_NE(cut.headerLabel()->text(), longName);
    // U+2026 is the ellipsis that marks the cut. A name that fits has neither the mark nor a
    // tooltip, as the second view shows.
    EXPECT_TRUE(cut.headerLabel()->text().contains(QChar(0x2026)));
    EXPECT_EQ(cut.headerLabel()->toolTip(), longName);
    EncodingChannelPopoverView whole(QStringLiteral("region"), options(2), {});
    EXPECT_EQ(whole.headerLabel()->text(), QStringLiteral("region"));
    EXPECT_TRUE(whole.headerLabel()->toolTip().isEmpty());
}

// A long reason wraps to two lines at most, all of it inside the tile: the
// tooltip has the rest.
TEST(EncodingChannelPopover, ALongReasonTakesTwoLinesInsideItsTile)
{
    auto disabled = option(EncodingChannel::size);
    // The missing plan is what disables the tile; the reason is only the text it shows.
    disabled.plan.reset();
    disabled.disabledReason = QStringLiteral("Size needs a numeric column with at least two distinct values and "
                                             "no negative numbers in it");
    EncodingChannelPopoverView view(QStringLiteral("region"),
        {option(EncodingChannel::color), disabled, option(EncodingChannel::opacity)}, {});
    view.resize(view.sizeHint());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const EncodingChannelTile* tile = view.tiles()[1];
    const QLabel* reason = tile->reasonLabel();
    // Mapped into the tile's coordinates, so that the reason and the name can be compared with the
    // tile's rect and with each other, however deep the labels are nested.
    const QRect shown(reason->mapTo(tile, QPoint(0, 0)), reason->size());
    EXPECT_TRUE(tile->rect().contains(shown)) << "the reason stays inside its tile";
    EXPECT_LE(reason->height(), 2 * reason->fontMetrics().lineSpacing() + 1) << "two lines at most";
    // With the line above this allows two lines and nothing else. For a font of height 15 and line
    // spacing 16 the label may be 29 to 33 pixels high, so a single line of 15 fails as surely as
    // three of 48.
    EXPECT_GE(reason->height(), 2 * reason->fontMetrics().height() - 1) << "both lines shown";
    const QRect name(tile->nameLabel()->mapTo(tile, QPoint(0, 0)), tile->nameLabel()->size());
    EXPECT_TRUE(tile->rect().contains(name));
    EXPECT_GE(tile->nameLabel()->height(), tile->nameLabel()->fontMetrics().height()) << "the name is not squeezed";
    EXPECT_FALSE(shown.intersects(name)) << "the reason is under the name";
}

TEST(EncodingChannelPopover, AClickOnAnEnabledTileHandsBackItsPlanAndADisabledOneDoesNothing)
{
    std::vector<EncodingChannel> chosen;
    auto disabled = option(EncodingChannel::shape);
    disabled.plan.reset();
    disabled.disabledReason = QStringLiteral("Too many categories");
    EncodingChannelPopoverView view(QStringLiteral("region"), {option(EncodingChannel::color), disabled},
        [&](const EncodingPlan& plan) { chosen.push_back(plan.channel); });
    view.resize(view.sizeHint());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EncodingChannelTile* colour = view.tiles()[0];
    EncodingChannelTile* shape = view.tiles()[1];

    QTest::mouseClick(colour, Qt::LeftButton, {}, colour->rect().center());
    EXPECT_EQ(chosen, std::vector<EncodingChannel> {EncodingChannel::color});
    // Pressed on the tile, released outside it: no choice.
    QTest::mousePress(colour, Qt::LeftButton, {}, colour->rect().center());
    // The position is in the tile's own coordinates, which begin at (0, 0), so a negative point is
    // outside it.
    QTest::mouseRelease(colour, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(chosen.size(), 1u);

    EXPECT_FALSE(shape->isChannelEnabled());
    EXPECT_EQ(shape->toolTip(), QStringLiteral("Too many categories"));
    EXPECT_FALSE(shape->reasonLabel()->isHidden());
    EXPECT_TRUE(colour->reasonLabel()->isHidden());
    EXPECT_TRUE(colour->toolTip().isEmpty());
    QTest::mouseClick(shape, Qt::LeftButton, {}, shape->rect().center());
    EXPECT_EQ(chosen.size(), 1u);
    // Hover is driven by calling the tile directly, which does not depend on where the real
    // pointer is.
    shape->hoverEntered();
    EXPECT_FALSE(shape->isHovering()) << "a disabled tile shows no hover";
    EXPECT_FALSE(shape->hoverIntentTimer().isActive());
    EXPECT_NE(shape->icon()->currentTint(), colour->icon()->currentTint());
}

TEST(EncodingChannelPopover, HoveringAWhileMakesTheIconDemonstrateItsChannel)
{
    EncodingChannelPopoverView view(QStringLiteral("region"),
        {option(EncodingChannel::color), option(EncodingChannel::size), option(EncodingChannel::shape)}, {});
    // The view is never shown in this test: hover, timers and animations are driven through the
    // tiles and icons themselves.
    EncodingChannelTile* colour = view.tiles()[0];
    EncodingChannelTile* size = view.tiles()[1];
    EncodingChannelTile* shape = view.tiles()[2];

    // Leaving within the quarter second starts nothing.
    colour->hoverEntered();
    EXPECT_TRUE(colour->isHovering());
    EXPECT_TRUE(colour->hoverIntentTimer().isActive());
    colour->hoverLeft();
    EXPECT_FALSE(colour->hoverIntentTimer().isActive());
    EXPECT_FALSE(colour->icon()->isDemonstrating());

    colour->hoverEntered();
    // The demonstration starts by the real timer here; the long limit only keeps a slow machine
    // from failing the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return colour->icon()->isDemonstrating(); }, 10000));
    QVariantAnimation& cycle = colour->icon()->demoAnimation();
    EXPECT_EQ(cycle.duration(), 3000);
    // Setting the time samples the animation at a chosen moment without waiting for it. Six steps
    // in 3000 ms are 500 ms each, so 1000 ms is exactly the end of the second and the tint is a
    // pure colour, not a blend.
    cycle.setCurrentTime(1000); // two of the six steps
    const QColor tint = colour->icon()->currentTint();
    const QColor orange(255, 149, 0);
    // The differences of the three colour channels are summed, and 6 in total is let through for
    // rounding.
    EXPECT_LE(std::abs(tint.red() - orange.red()) + std::abs(tint.green() - orange.green())
            + std::abs(tint.blue() - orange.blue()),
        6);
    cycle.setCurrentTime(1250); // halfway through the third step, eased
    EXPECT_NE(colour->icon()->currentTint(), orange);
    colour->hoverLeft();
    EXPECT_FALSE(colour->icon()->isDemonstrating());

    // Started directly, which skips the hover delay that the colour tile has already covered.
    size->icon()->startDemo();
    size->icon()->demoAnimation().setCurrentTime(500);
    // Halfway through the 1000 ms cycle the icon is at its largest.
    EXPECT_NEAR(size->icon()->currentScale(), 1.4, 1e-6);
    size->icon()->demoAnimation().setCurrentTime(125); // a quarter of the step: eased in
    // A straight rise from 1.0 to 1.4 over 500 ms would be at 1.0 + 0.4 * 125 / 500 = 1.1 by now.
    // Being below that shows the slow start of the easing.
    EXPECT_LT(size->icon()->currentScale(), 1.1);
    EXPECT_EQ(size->icon()->demoAnimation().duration(), 1000);

    // Shapes flip at once, then every 1.1 seconds, wrapping; leaving shows
    // the first again.
    EXPECT_EQ(shape->icon()->currentSymbol(), QStringLiteral("circle.fill"));
    shape->icon()->startDemo();
    EXPECT_EQ(shape->icon()->currentSymbol(), QStringLiteral("square.fill"));
    EXPECT_EQ(shape->icon()->replaceTimer().interval(), 1100);
    // The timer's signal is raised by name, so no real 1.1 second waits are needed. The start has
    // already shown the second symbol; three ticks lead to the fifth and last, and the next one
    // wraps to the circle.
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(&shape->icon()->replaceTimer(), "timeout");
    EXPECT_EQ(shape->icon()->currentSymbol(), QStringLiteral("triangle.fill"));
    QMetaObject::invokeMethod(&shape->icon()->replaceTimer(), "timeout");
    EXPECT_EQ(shape->icon()->currentSymbol(), QStringLiteral("circle.fill"));
    // Leaving ends a demonstration even when it was started without a hover.
    shape->hoverLeft();
    EXPECT_FALSE(shape->icon()->isDemonstrating());
    EXPECT_EQ(shape->icon()->currentSymbol(), QStringLiteral("circle.fill"));
}

// Tab reaches the channels that can be chosen, outlines the one it is on,
// and Return or Space picks it.
TEST(EncodingChannelPopover, TheKeyboardMovesOverTheEnabledTilesAndPicksOne)
{
    std::vector<EncodingChannel> chosen;
    auto disabled = option(EncodingChannel::shape);
    // The disabled tile sits between two enabled ones, so Tab can get from the first to the third
    // only by passing over it.
    disabled.plan.reset();
    auto* content = new EncodingChannelPopoverView(QStringLiteral("region"),
        {option(EncodingChannel::color), disabled, option(EncodingChannel::opacity)},
        [&](const EncodingPlan& plan) { chosen.push_back(plan.channel); });
    EncodingChannelPopover popup(content, nullptr, QRect());
    popup.showAtAnchor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EncodingChannelPopoverView& view = *content;
    EncodingChannelTile* colour = view.tiles()[0];
    EncodingChannelTile* opacity = view.tiles()[2];
    // Looks at one pixel in the middle of the tile's top edge, one row down, and calls it outlined
    // when its distance from the highlight colour, summed over red, green and blue, is below 60 of
    // a possible 765.
    const auto outlined = [](EncodingChannelTile* tile) {
        const QImage picture = tile->grab().toImage();
        const QColor accent = tile->palette().color(QPalette::Highlight);
        const QColor edge = picture.pixelColor(picture.width() / 2, 1);
        return std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green())
            + std::abs(edge.blue() - accent.blue()) < 60;
    };
    EXPECT_FALSE(outlined(colour)) << "no tile looks chosen as the choice opens";
    // The view itself has the focus at first, not a tile, which is why the first Tab lands on the
    // first tile.
    EXPECT_TRUE(view.hasFocus());
    QTest::keyClick(&view, Qt::Key_Tab);
    ASSERT_TRUE(colour->hasFocus());
    EXPECT_TRUE(outlined(colour)) << "the focused tile is outlined";
    EXPECT_TRUE(colour->hoverIntentTimer().isActive()) << "and demonstrates after the pause";
    // Sent to whichever widget has the focus now, as the keyboard has moved from the view to a
    // tile.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(opacity->hasFocus()) << "Tab skips the disabled tile";
    EXPECT_FALSE(outlined(colour));
    EXPECT_FALSE(colour->icon()->isDemonstrating());
    QTest::keyClick(opacity, Qt::Key_Return);
    QTest::keyClick(opacity, Qt::Key_Space);
    // One entry for each key: both Return and Space pick, and a pick does not stop the tile from
    // taking the next key.
    EXPECT_EQ(chosen, (std::vector<EncodingChannel> {EncodingChannel::opacity, EncodingChannel::opacity}));
}

// A flip is seen: the old shape shrinks away and the new one grows in.
TEST(EncodingChannelPopover, AShapeFlipShrinksTheOldSymbolAndGrowsTheNew)
{
    EncodingChannelIcon icon;
    icon.configure(EncodingChannel::shape, true);
    icon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));
    // Measures how much is drawn, whatever the symbol: the pixels that differ from the top left
    // one, which is taken as the background. The symbol must therefore leave that corner free.
    const auto ink = [&] {
        const QImage picture = icon.grab().toImage();
        const QRgb ground = picture.pixel(0, 0);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixel(x, y) != ground;
        return count;
    };
    const int still = ink();
    icon.startDemo();
    QVariantAnimation& flip = icon.replaceTransition();
    // The first flip runs as soon as the demonstration starts, without waiting for the timer.
    ASSERT_EQ(flip.state(), QAbstractAnimation::Running);
    flip.setCurrentTime(0);
    // The bounds are shares of the resting circle. If that has 200 pixels, the start must have 180
    // to 220, the middle fewer than 50 and the end more than 100. The last is loose because a
    // square and a circle cover different areas.
    EXPECT_NEAR(ink(), still, still / 10) << "the old circle whole at the start";
    flip.setCurrentTime(flip.duration() / 2);
    EXPECT_LT(ink(), still / 4) << "halfway, the old one gone and the new one not yet grown";
    flip.setCurrentTime(flip.duration());
    EXPECT_GT(ink(), still / 2) << "the square whole at the end";
    icon.stopDemo();
    EXPECT_EQ(flip.state(), QAbstractAnimation::Stopped);
}

TEST(ExplorationAttributePill, NamesItsChannelAndOffersRevealRemoveAndForAMissingColumnReplace)
{
    const ExplorationEncodingAttribute attribute {"bar-1", EncodingChannel::label, "Sales"};
    ExplorationAttributePill present(attribute, std::nullopt, std::nullopt, false);
    // Replacement columns are given to this pill too, yet its menu must not offer them: the last
    // constructor argument, which marks the column as missing, decides.
    present.setReplacementColumns({QStringLiteral("Revenue")});
    EXPECT_EQ(present.badge()->text(), QStringLiteral("Label"));
    // Made without a parent, so the menu belongs to the test and the smart pointer deletes it.
    std::unique_ptr<QMenu> menu(present.makeContextMenu(nullptr));
    EXPECT_EQ(menuTitles(*menu), (QStringList {QStringLiteral("Reveal in Columns List"), QStringLiteral("-"),
                                     QStringLiteral("Remove")}));
    QSignalSpy removed(&present, &ExplorationAttributePill::removeRequested);
    QSignalSpy revealed(&present, &ExplorationAttributePill::revealRequested);
    menu->actions().front()->trigger();
    EXPECT_EQ(revealed.count(), 1);
    menu->actions().back()->trigger();
    EXPECT_EQ(removed.count(), 1);
    // Still one: removing must not ask for a reveal as well.
    EXPECT_EQ(revealed.count(), 1);

    ExplorationAttributePill missing(attribute, CastableType(CastableTypeId::Double), std::nullopt, true);
    missing.setReplacementColumns({QStringLiteral("Revenue"), QStringLiteral("Units")});
    std::unique_ptr<QMenu> missingMenu(missing.makeContextMenu(nullptr));
    // For a missing column the choice of a replacement comes first in the menu, as a submenu with
    // the columns in the order given.
    ASSERT_EQ(menuTitles(*missingMenu).front(), QStringLiteral("Replace With"));
    QSignalSpy replaced(&missing, &ExplorationAttributePill::replaceRequested);
    QMenu* choices = missingMenu->actions().front()->menu();
    ASSERT_TRUE(choices);
    EXPECT_EQ(menuTitles(*choices), (QStringList {QStringLiteral("Revenue"), QStringLiteral("Units")}));
    // The last entry is taken, not the first, so the signal has to carry the column that was
    // really chosen. The column is its second argument, a std::string.
    choices->actions().back()->trigger();
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(1).value<std::string>(), "Units");
    EXPECT_FALSE(missing.toolTip().isEmpty());
}

// The channel badge is the pill's only accessory: nothing is painted after
// it, and the pill is removed as a person would, by a click then Delete or
// Backspace, or by the menu key and "Remove".
TEST(ExplorationAttributePill, ShowsOnlyItsBadgeAndIsRemovedByKeysAndByItsMenu)
{
    QWidget window;
    // The window is the parent and deletes the pill when it goes out of scope.
    auto* pill = new ExplorationAttributePill({"bar-1", EncodingChannel::color, "Region"},
        CastableType(CastableTypeId::String), std::nullopt, false, &window);
    // There is no layout in the window, so the pill's size is set by hand; the distances checked
    // below depend on it.
    pill->resize(240, pill->sizeHint().height());
    window.resize(260, 40);
    window.show();
    window.activateWindow();
    // A widget reports the keyboard focus only in an active window, so being exposed would not be
    // enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(pill->findChildren<QAbstractButton*>().isEmpty()) << "no remove button on the pill";
    ASSERT_TRUE(pill->badge()->isVisible());
    const QRect badge = pill->badge()->geometry();
    EXPECT_GE(badge.width(), pill->badge()->sizeHint().width()) << "the badge is shown whole";
    // QRect::right() is the last pixel inside the rectangle, one less than left plus width. In a
    // pill 240 wide the badge must therefore reach pixel 228 or beyond.
    EXPECT_LE(pill->width() - badge.right(), 12) << "the badge ends the pill";
    // The strip after the badge is plain pill colour: no glyph is drawn there.
    const QImage image = pill->grab().toImage();
    const QColor fill = pill->fillColor();
    // Begins two pixels after the badge and stops short of the pill's end, to keep the edges of
    // both out of the colour check.
    for (int x = badge.right() + 2; x < pill->width() - 3; ++x) {
        // The grabbed image has device pixels. At a ratio of 2 the pill's 240 becomes 480, and x
        // 232 is read at 464.
        const QColor seen = image.pixelColor(x * image.width() / pill->width(), image.height() / 2);
        EXPECT_LE(std::abs(seen.red() - fill.red()) + std::abs(seen.green() - fill.green())
                + std::abs(seen.blue() - fill.blue()), 24)
            << "x " << x;
    }

    QSignalSpy removed(pill, &ExplorationAttributePill::removeRequested);
    // Clicks on the title, so the focus comes from the body of the pill and not from its badge.
    QTest::mouseClick(pill, Qt::LeftButton, {}, pill->titleLabel()->geometry().center());
    ASSERT_TRUE(pill->hasFocus()) << "a click gives the pill the focus";
    QTest::keyClick(pill, Qt::Key_Delete);
    QTest::keyClick(pill, Qt::Key_Backspace);
    // The pill only asks to be removed. Nothing here acts on the signal, so it is still there to
    // take the second key.
    EXPECT_EQ(removed.count(), 2);

    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4));
    QApplication::sendEvent(pill, &menuKey);
    // The menu has to open without blocking: sendEvent returns, and the test then finds the open
    // popup through the application.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "the menu key opens the pill's menu";
    EXPECT_TRUE(pill->isContextHighlighted());
    // With no entry active yet, Up goes to the last one, which is where "Remove" is.
    QTest::keyClick(menu, Qt::Key_Up);
    ASSERT_EQ(menu->activeAction() ? menu->activeAction()->text() : QString(), QStringLiteral("Remove"));
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(removed.count(), 3);
    // Index 2 is the third request, the one from the menu; the two before it came from the keys.
    EXPECT_EQ(removed.at(2).at(0).value<ExplorationEncodingAttribute>().columnName, "Region");
}

// The attributes are made anew on every change of the chart: the pill with
// the keyboard hands it to the new pill of its attribute, else to the one
// now at its place, so that the next Delete still reaches a pill.
TEST(ExplorationShelvesView, APillWithTheKeyboardKeepsItWhenTheAttributesAreMadeAgain)
{
    ExplorationShelvesView view;
    const ExplorationEncodingAttribute region{"bar", EncodingChannel::color, "Region"};
    const ExplorationEncodingAttribute sales{"bar", EncodingChannel::label, "Sales"};
    view.updateAttributes({region, sales}, {});
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // The pill of "Sales", at index 1, gets the keyboard.
    view.attributePills()[1]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view.attributePills()[1]->hasFocus());

    const ExplorationEncodingAttribute size{"bar", EncodingChannel::size, "Units"};
    // An attribute is put in front, so "Sales" moves from index 1 to 2 and "Region" takes its old
    // place. Going by place alone would now focus "Region", so this tells the two rules apart.
    view.updateAttributes({size, region, sales}, {});
    // Asked of the application, because a pointer taken before the update would be to a pill that
    // has been replaced.
    auto* focused = qobject_cast<ExplorationAttributePill*>(QApplication::focusWidget());
    ASSERT_TRUE(focused) << "a pill has the keyboard";
    EXPECT_EQ(focused->attribute(), sales) << "the same attribute's new pill";

    QSignalSpy removed(&view, &ExplorationShelvesView::removeAttributeRequested);
    // The focused pill was at index 2 and only indexes 0 and 1 remain, so the place falls back to
    // the last pill, "Region".
    view.updateAttributes({size, region}, {});
    focused = qobject_cast<ExplorationAttributePill*>(QApplication::focusWidget());
    ASSERT_TRUE(focused) << "its attribute gone, the pill at its place has it";
    EXPECT_EQ(focused->attribute(), region);
    QTest::keyClick(focused, Qt::Key_Delete);
    ASSERT_EQ(removed.count(), 1) << "Delete reaches it";
}

TEST(ExplorationShelvesView, TheAttributesSectionListsOnePillPerAttributeAndAZoneForMore)
{
    ExplorationShelvesView view;
    // The second argument names the missing columns, so of the two pills only the one for "Sales"
    // is marked.
    view.updateAttributes({{"bar", EncodingChannel::color, "Region"}, {"bar", EncodingChannel::label, "Sales"}}, {"Sales"});
    // These pointers are good only until the next updateAttributes, which makes the pills anew.
    auto pills = view.attributePills();
    ASSERT_EQ(pills.size(), 2u);
    EXPECT_EQ(pills[0]->attribute().columnName, "Region");
    EXPECT_FALSE(pills[0]->isMissing());
    EXPECT_TRUE(pills[1]->isMissing());
    QSignalSpy removed(&view, &ExplorationShelvesView::removeAttributeRequested);
    // A missing column's attribute can be removed like any other. The key goes straight to the
    // pill, so the view need not be shown or have the focus.
    QTest::keyClick(pills[1], Qt::Key_Delete);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<ExplorationEncodingAttribute>().channel, EncodingChannel::label);

    view.updateAttributes({}, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.attributePills().empty());
    // The zone does not depend on the pills: with no attributes left it is still there to take a
    // new one.
    ASSERT_TRUE(view.attributeZone());
    EXPECT_FALSE(view.attributeZone()->content().columnName) << "the zone never holds a column";
}
