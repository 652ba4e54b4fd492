/*
 * Exercises a button that opens a popover, and the separate window the popover can be torn off
 * into. A fixture supplies the content factory and records the flag of each request, false for the
 * popover and true for a window, so the tests can tell reused content from fresh. They follow the
 * states in order: closed, shown, torn off, then shown again or gone with the owner. Positions are
 * compared in global coordinates, and queued events are run before checking that a window has
 * closed. The helper that fits a frame into a screen area is also checked alone, on plain
 * rectangles.
 */
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ControlsViews/WindowPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorn {
namespace {

// A window with a popover button in its lower part (the popover opens above
// it), counting what the factory was asked for.
struct PopoverFixture {
    // The factory captures this fixture's address, so a fixture must stay where it was built; the
    // test that needs to end one early holds it by pointer. Adding the popover to the layout makes
    // it a child of the window, which then deletes it. The stretch above pushes the button to the
    // bottom, leaving room over it.
    explicit PopoverFixture(std::optional<PopoverDetachOptions> options)
    {
        window.resize(300, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->addStretch();
        popover = new Popover(QStringLiteral("switch.2"), std::move(options), [this](bool detached) {
            asked.push_back(detached);
            auto* content = new QLabel(detached ? QStringLiteral("window content") : QStringLiteral("popover content"));
            content->setMinimumSize(180, 120);
            return content;
        });
        layout->addWidget(popover, 0, Qt::AlignHCenter);
        window.move(100, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    Popover* popover = nullptr;
    std::vector<bool> asked;
};

TEST(Popover, TheButtonOpensAndClosesOnePopoverAboveItsContentMadeOnce)
{
    PopoverFixture fixture(std::nullopt);
    Popover& popover = *fixture.popover;
    EXPECT_FALSE(popover.button()->icon().isNull());
    EXPECT_TRUE(fixture.asked.empty()) << "no content before the popover is first shown";

    QTest::mouseClick(popover.button(), Qt::LeftButton);
    ASSERT_TRUE(popover.isPopoverShown());
    // One entry, false: the factory ran once, for the popover. The same comparison after reopening
    // shows that it was not asked again.
    EXPECT_EQ(fixture.asked, std::vector<bool>{false});
    QWidget* content = popover.popoverContent();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isVisible());
    // Anchored to the button: above it, centred on it.
    const QRect frame = popover.popoverWindow()->geometry();
    // The middle of the button's top edge, mapped to the screen because a window's geometry is
    // given there too.
    const QPoint buttonTop = popover.button()->mapToGlobal(QPoint(popover.button()->width() / 2, 0));
    EXPECT_LE(frame.bottom(), buttonTop.y());
    EXPECT_NEAR(frame.center().x(), buttonTop.x(), 2);

    popover.togglePopover();
    EXPECT_FALSE(popover.isPopoverShown());
    popover.togglePopover();
    EXPECT_TRUE(popover.isPopoverShown());
    EXPECT_EQ(popover.popoverContent(), content) << "later openings reuse the content";
    EXPECT_EQ(fixture.asked, std::vector<bool>{false});

    // Escape closes it, as a click outside does.
    QTest::keyClick(popover.popoverWindow(), Qt::Key_Escape);
    EXPECT_FALSE(popover.isPopoverShown());
}

TEST(Popover, APopoverPreferringTheRightOpensBesideItsButton)
{
    PopoverFixture fixture(std::nullopt);
    Popover& popover = *fixture.popover;
    popover.setPreferredEdge(Popover::Edge::right);
    QTest::mouseClick(popover.button(), Qt::LeftButton);
    ASSERT_TRUE(popover.isPopoverShown());
    const QRect frame = popover.popoverWindow()->geometry();
    const QRect button(popover.button()->mapToGlobal(QPoint(0, 0)), popover.button()->size());
    // QRect::right() is the last column inside the rectangle, so strictly greater means that not
    // even one column overlaps.
    EXPECT_GT(frame.left(), button.right()) << "to the right of the button, not over it";
    EXPECT_NEAR(frame.center().y(), button.center().y(), 2) << "level with the button";
    popover.togglePopover();
}

// The button takes its own size: the icon's square alone, and room for a
// text its owner puts beside the icon, which is painted whole.
TEST(Popover, TheButtonIsAsWideAsWhatItShows)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* iconOnly = new Popover(QStringLiteral("switch.2"), std::nullopt, [](bool) { return new QLabel; });
    auto* counted = new Popover(QStringLiteral("exclamationmark.triangle.fill"), std::nullopt,
        [](bool) { return new QLabel; });
    QToolButton* button = counted->button();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(QStringLiteral("128"));
    layout->addWidget(iconOnly);
    layout->addWidget(counted);
    layout->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(iconOnly->button()->size(), QSize(20, 20));
    EXPECT_GE(button->width(), button->sizeHint().width());
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
    EXPECT_GE(button->width(), 14 + textWidth) << "the icon and the count";
    EXPECT_GE(counted->width(), button->width());

    // The count is painted: text-coloured pixels right of the icon.
    const QImage picture = button->grab().toImage();
    const QColor text = button->palette().color(QPalette::ButtonText);
    int inked = 0;
    // The scan starts at 20, the width of an icon-only button, so that the icon's own pixels don't
    // count as text.
    for (int x = 20; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) {
            const QColor pixel = picture.pixelColor(x, y);
            // Lightness runs from 0 to 255, and the tolerance lets in the softened edges of the
            // glyphs. With black text, pixels of lightness 0 to 59 count.
            if (std::abs(pixel.lightness() - text.lightness()) < 60)
                ++inked;
        }
    EXPECT_GT(inked, 10) << "the count shows beside the icon";
}

TEST(Popover, WithoutDetachOptionsADragOfTheBackgroundTearsNothingOff)
{
    PopoverFixture fixture(std::nullopt);
    Popover& popover = *fixture.popover;
    EXPECT_FALSE(popover.popoverShouldDetach());
    popover.togglePopover();
    QFrame* frame = popover.popoverWindow();
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(frame, QPoint(60, 60));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_FALSE(popover.detachedWindow());
    // Asking directly is refused as well, and the factory still has only its first request on
    // record.
    EXPECT_EQ(popover.detach(), nullptr);
    EXPECT_EQ(fixture.asked, std::vector<bool>{false});
}

TEST(Popover, ADraggedPopoverBecomesATitledWindowWhereItStoodAndTheButtonBringsThePopoverBack)
{
    PopoverFixture fixture(PopoverDetachOptions{QStringLiteral("amount chart options")});
    Popover& popover = *fixture.popover;
    EXPECT_TRUE(popover.popoverShouldDetach());
    popover.togglePopover();
    QFrame* frame = popover.popoverWindow();
    const QRect shownAt = frame->geometry();

    // A press and a move shorter than the drag distance tear nothing off.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(frame, QPoint(6, 5));
    EXPECT_FALSE(popover.detachedWindow());

    // The press was at x 5, so this point lies the start distance plus 10 to the right of it. With
    // a distance of 10 that is x 25, a travel of 20, and the window's left edge is expected 20
    // right of where the popover stood.
    const QPoint moved(5 + QApplication::startDragDistance() + 10, 5);
    QTest::mouseMove(frame, moved);
    QWidget* window = popover.detachedWindow();
    ASSERT_TRUE(window);
    // The release goes to the popover's frame, which received the press, although the window is
    // already open.
    QTest::mouseRelease(frame, Qt::LeftButton, {}, moved);
    EXPECT_FALSE(popover.isPopoverShown()) << "the popover closes as its window opens";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("amount chart options"));
    EXPECT_EQ(fixture.asked, (std::vector<bool>{false, true})) << "the window has a fresh content of its own";
    EXPECT_TRUE(window->findChild<QLabel*>()->text() == QStringLiteral("window content"));
    EXPECT_EQ(window->size(), shownAt.size());
    EXPECT_NEAR(window->geometry().left(), shownAt.left() + QApplication::startDragDistance() + 10, 2)
        << "the window follows the drag from where the popover stood";

    // The button closes the window and opens the popover again at the button,
    // with the content it had.
    QTest::mouseClick(popover.button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(popover.detachedWindow());
    EXPECT_TRUE(popover.isPopoverShown());
    EXPECT_EQ(fixture.asked, (std::vector<bool>{false, true}));

    // A window the user closes is gone; the next tear-off makes another.
    QWidget* second = popover.detach();
    ASSERT_TRUE(second);
    EXPECT_EQ(fixture.asked, (std::vector<bool>{false, true, true}));
    second->close();
    QApplication::processEvents();
    EXPECT_FALSE(popover.detachedWindow());
    popover.togglePopover();
    EXPECT_TRUE(popover.isPopoverShown());
}

// Torn off where the popover ran past the screen's edge, the window opens
// with its frame and title inside the screen's available area, and Escape
// closes it as it closed the popover.
TEST(Popover, ATornOffWindowOpensWithItsTitleOnTheScreenAndEscapeClosesIt)
{
    PopoverFixture fixture(PopoverDetachOptions{QStringLiteral("amount chart options")});
    Popover& popover = *fixture.popover;
    popover.togglePopover();
    const QRect area = popover.screen()->availableGeometry();
    QFrame* frame = popover.popoverWindow();
    // Puts the frame's top half a height above the area's bottom edge, so its lower part hangs
    // out. With a height of 120 and a bottom of 799, the top is at 739 and the last row at 858.
    // The left side is well inside, so only the vertical place needs correcting.
    frame->setGeometry(QRect(QPoint(area.left() + 40, area.bottom() - frame->height() / 2), frame->size()));
    QWidget* window = popover.detach();
    ASSERT_TRUE(window);
    // A widget's geometry leaves out the title bar and borders, so they are added before testing
    // that the whole window fits.
    const QRect framed = window->geometry().marginsAdded(windowFrameMargins(*window));
    EXPECT_TRUE(area.contains(framed)) << "frame " << framed.top() << "–" << framed.bottom() << " on a screen to "
                                       << area.bottom();
    EXPECT_EQ(window->size(), frame->size()) << "moved, not shrunk, where it fits";

    // Escape may delete the window or merely hide it. The guarded pointer turns null on deletion,
    // so the check holds either way without touching a dead widget.
    const QPointer<QWidget> torn(window);
    QTest::keyClick(window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!torn || !torn->isVisible());
}

TEST(WindowPlacement, AFrameIsMovedInsideTheAreaAndShrunkOnlyWhereLarger)
{
    // The area covers x 0 to 1000 and y 30 to 730. A frame at y 600 and 200 high would reach 800,
    // so it moves up to 530; one at x 900 and 300 wide moves left to 700. The 1200 by 900 frame is
    // larger both ways and takes the area itself.
    const QRect area(0, 30, 1000, 700);
    const struct {
        QRect frame;
        QRect fitted;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},
        {{100, 600, 300, 200}, {100, 530, 300, 200}},
        {{-50, 0, 300, 200}, {0, 30, 300, 200}},
        {{900, 100, 300, 200}, {700, 100, 300, 200}},
        {{100, 100, 1200, 900}, {0, 30, 1000, 700}},
    };
    for (const auto& [frame, fitted] : cases)
        EXPECT_EQ(fittedInside(frame, area), fitted) << frame.x() << "," << frame.y();
}

TEST(Popover, TheTornOffWindowGoesWithItsOwner)
{
    // Held by pointer so that the owner can be destroyed in the middle of the test.
    auto fixture = std::make_unique<PopoverFixture>(PopoverDetachOptions{QStringLiteral("x chart options")});
    fixture->popover->togglePopover();
    QPointer<QWidget> window = fixture->popover->detach();
    ASSERT_TRUE(window);
    fixture.reset();
    // No events run after the reset, so the window has to be deleted along with its owner and not
    // at some later turn of the event loop.
    EXPECT_FALSE(window);
}

} // namespace
} // namespace vorn
