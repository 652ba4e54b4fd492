// A line's badge and its panel: what the badge shows, the panel's height,
// opening and closing it, and a badge removed with its panel open.

#include "EditorTestHost.h"

#include "VornEditor/Views/DiagnosticLineView.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

using test::drainEvents;

// Builds badges from hand-made diagnostics and checks them by their geometry, by the pixels they
// paint and by mouse and key events. The badge condenses a line's diagnostics into a count and one
// message, and a click on it opens a panel that lists them all. Opening and closing change the
// expanded state at once while the fade runs on, so tests that look at pixels or visibility wait
// for it. Layout and focus need a shown window and a few turns of the event loop before they can
// be relied on.
VornEditorDiagnostic diagnostic(DiagnosticSeverity severity, const QString& message)
{
    return {{0, 1}, severity, message, std::nullopt};
}

// Pixels of `image` inside `area` darker than mid grey: the ink of text.
int darkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    // Clamping to the image lets an area reach past its edges without reading invalid pixels.
    // Bounds are inclusive, as QRect::bottom() is the last row inside; a null rectangle has its
    // bottom at -1 and counts 0.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

TEST(DiagnosticLineView, ShowsTheCountAndTheMostSevereMessageTintedByItsSeverity)
{
    QWidget window;
    DiagnosticLineView single({diagnostic(DiagnosticSeverity::warning, QStringLiteral("w"))}, VornEditorTheme::lightTheme(), &window);
    // A lone diagnostic shows no number at all, not a "1".
    EXPECT_EQ(single.countText(), QString());
    EXPECT_EQ(single.tint(), QColor::fromRgbF(1.0f, 0.8f, 0.0f, 0.4f));
    DiagnosticLineView several({diagnostic(DiagnosticSeverity::error, QStringLiteral("Syntax error")),
                                   diagnostic(DiagnosticSeverity::info, QStringLiteral("i"))},
        VornEditorTheme::lightTheme(), &window);
    EXPECT_EQ(several.countText(), u"2");
    EXPECT_EQ(several.messageText(), u"Syntax error");
    EXPECT_EQ(several.accessibleName(), u"Syntax error");
    EXPECT_LE(several.sizeHint().width(), DiagnosticLineView::maximumWidth);
}

// The count of a line's diagnostics shows whole, whatever its digits and the
// fonts: its part of the capsule is the count's real width rounded up. Read
// from what the badge paints.
TEST(DiagnosticLineView, EveryCountShowsWholeInItsPart)
{
    QWidget window;
    QStringList cut;
    // Starts at 2, the least that shows a count, and goes up to three digits because glyphs and
    // their rounding differ in width.
    for (const int count : {2, 3, 7, 10, 12, 18, 25, 100}) {
        std::vector<VornEditorDiagnostic> diagnostics;
        for (int i = 0; i < count; ++i)
            diagnostics.push_back(diagnostic(DiagnosticSeverity::warning, QStringLiteral("Unused column")));
        DiagnosticLineView badge(diagnostics, VornEditorTheme::lightTheme(), &window);
        badge.resize(badge.sizeHint().width(), 15);
        // An empty list of cut texts proves something only if the count was painted in the first
        // place.
        ASSERT_TRUE(vorn::test::paintedTexts(badge).contains(QString::number(count)));
        cut << vorn::test::cutTexts(badge);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}

TEST(DiagnosticLineView, IsOneCapsuleOfTwoTintedPartsAsWideAsItsOneLine)
{
    QWidget window;
    auto* badge = new DiagnosticLineView({diagnostic(DiagnosticSeverity::error, QStringLiteral("near \"x\"\nLIMIT 1")),
                                             diagnostic(DiagnosticSeverity::warning, QStringLiteral("w"))},
        VornEditorTheme::lightTheme(), &window);
    // A message of several lines shows its first, marked as cut.
    EXPECT_EQ(badge->shownMessage(), QStringLiteral("near \"x\"\u2026"));
    badge->resize(badge->sizeHint().width(), 15);
    const DiagnosticLineView::Parts parts = badge->parts();
    EXPECT_FALSE(parts.count.isNull()) << "two diagnostics show their count";
    // QRect::right() is the last pixel inside, so the + 1 steps out of the icon part and the + 2
    // is the gap: a part ending at pixel 19 puts the message part at 22.
    EXPECT_EQ(parts.messagePart.left(), parts.iconPart.right() + 1 + 2) << "2 between the parts";
    EXPECT_EQ(parts.message.left(), parts.messagePart.left() + 8);
    EXPECT_EQ(parts.message.right(), parts.messagePart.right() - 8);

    // No more than its one line needs, and no less.
    EXPECT_EQ(badge->sizeHint().width(),
        parts.iconPart.width() + 2 + 8 + DiagnosticLineView::messageWidth(badge->shownMessage()) + 8);
    window.show();
    drainEvents();
    const QImage picture = badge->grab().toImage();
    const int middle = picture.height() / 2;
    // The gap covers right() + 1 and right() + 2; this samples the second of them.
    const QColor gap = picture.pixelColor(parts.iconPart.right() + 2, middle);
    EXPECT_EQ(gap, QColor(Qt::white)) << "the editor's background between the parts, " << gap.name().toStdString();
    // Both parts carry the error's tint although the second diagnostic is a warning: the most
    // severe one colours the whole capsule.
    for (const QRect& part : {parts.iconPart, parts.messagePart}) {
        const QColor inside = picture.pixelColor(part.left() + 1, part.top() + 1);
        EXPECT_GT(inside.red(), inside.green() + 40) << "tinted red, " << inside.name().toStdString();
    }
    EXPECT_GT(darkPixels(picture, parts.message), 10) << "the message is painted";
    EXPECT_GT(darkPixels(picture, parts.count), 3) << "the count is painted";
    const DiagnosticLineView single({diagnostic(DiagnosticSeverity::info, QStringLiteral("i"))}, VornEditorTheme::lightTheme(), &window);
    EXPECT_TRUE(single.parts().count.isNull());
}

TEST(DiagnosticLineView, AsWideAsItAsksItShowsItsLineWhole)
{
    QWidget window;
    for (const QString& message : {QStringLiteral("split returns a list"), QStringLiteral("Referenced column \"delay\" not found"),
             QStringLiteral("x"), QStringLiteral("Syntax error at or near \"FROM\"")}) {
        DiagnosticLineView badge({diagnostic(DiagnosticSeverity::info, message)}, VornEditorTheme::lightTheme(), &window);
        badge.resize(badge.sizeHint().width(), 15);
        // elidedText returns the text unchanged only when it fits, so a message rectangle even one
        // pixel too narrow would end in an ellipsis and fail here.
        EXPECT_EQ(QFontMetrics(DiagnosticLineView::labelFont()).elidedText(message, Qt::ElideRight, badge.parts().message.width()),
            message);
    }
}

TEST(ExpandedDiagnosticView, RowsAndPanelHeights)
{
    // One line of text plus 16, but at least 32: a font 15 high gives 32, one 18 high gives 34.
    EXPECT_EQ(ExpandedDiagnosticView::rowHeight(QStringLiteral("short"), 100), QFontMetrics(QApplication::font()).height() > 16
            ? QFontMetrics(QApplication::font()).height() + 16 : 32);
    QWidget window;
    ExpandedDiagnosticView one(VornEditorTheme::lightTheme(), {diagnostic(DiagnosticSeverity::error, QStringLiteral("a"))}, &window);
    // Row heights depend on the width the text wraps in, so the width is set before the height is
    // read.
    one.setPanelWidth(280);
    EXPECT_EQ(one.panelHeight(), std::max(45, ExpandedDiagnosticView::rowHeight(QStringLiteral("a"), 280)) + 4);
    std::vector<VornEditorDiagnostic> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(diagnostic(DiagnosticSeverity::warning, QStringLiteral("message %1").arg(i)));
    ExpandedDiagnosticView tall(VornEditorTheme::lightTheme(), many, &window);
    // Forty rows of at least 32 would need 1280 or more. The cap limits the panel only, and the
    // list still holds every row.
    EXPECT_EQ(tall.panelHeight(), ExpandedDiagnosticView::maxHeight);
    EXPECT_EQ(tall.list()->count(), 40);
}

TEST(DiagnosticLineView, AClickOpensThePanelUnderItAndAPressElsewhereClosesIt)
{
    QWidget window;
    window.resize(600, 400);
    auto* elsewhere = new QWidget(&window);
    elsewhere->setGeometry(0, 300, 100, 100);
    auto* badge = new DiagnosticLineView({diagnostic(DiagnosticSeverity::error, QStringLiteral("Syntax error"))},
        VornEditorTheme::lightTheme(), &window);
    // The badge ends at 20 + 18 = 38, where the panel must start. The panel is 30 wider than the
    // badge, so it reaches 300 + 280 = 580 and stays within the window's 600.
    badge->setGeometry(300, 20, 250, 18);
    window.show();
    drainEvents();
    QTest::mouseClick(badge, Qt::LeftButton);
    ASSERT_TRUE(badge->isExpanded());
    ExpandedDiagnosticView* panel = badge->expandedDiagnosticView();
    EXPECT_EQ(panel->width(), 250 + 30);
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(300, 38)) << "directly under the badge, left-aligned";
    EXPECT_LE(panel->geometry().right(), window.width());
    // Item views take mouse events on their viewport, so the click goes there and not to the list
    // itself.
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    drainEvents();
    EXPECT_TRUE(badge->isExpanded()) << "a click inside keeps it";
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(badge->isExpanded());
    QTest::mouseClick(badge, Qt::LeftButton);
    // This press also falls outside the panel. If it closed the panel as a press elsewhere does
    // and the click then toggled the badge, the panel would be open again.
    QTest::mouseClick(badge, Qt::LeftButton);
    EXPECT_FALSE(badge->isExpanded()) << "a second click closes";

    QTest::mouseClick(badge, Qt::LeftButton);
    ASSERT_TRUE(badge->isExpanded());
    QPointer<ExpandedDiagnosticView> open = badge->expandedDiagnosticView();
    // No events run between the delete and the check, so the panel has to go together with the
    // badge; a deleteLater would leave the pointer set.
    delete badge;
    EXPECT_FALSE(open) << "removing the badge removes its panel";
}

TEST(DiagnosticLineView, TheOpenPanelPaintsEveryMessageOnceFadedIn)
{
    QWidget window;
    window.resize(600, 400);
    auto* badge = new DiagnosticLineView({diagnostic(DiagnosticSeverity::error, QStringLiteral("Syntax error")),
                                             diagnostic(DiagnosticSeverity::warning, QStringLiteral("Unused column"))},
        VornEditorTheme::lightTheme(), &window);
    badge->setGeometry(200, 20, 250, 18);
    window.show();
    drainEvents();
    QTest::mouseClick(badge, Qt::LeftButton);
    QTest::qWait(300); // the fade
    ExpandedDiagnosticView* panel = badge->expandedDiagnosticView();
    ASSERT_TRUE(badge->isExpanded());
    // An effect left on the panel once faded in keeps its list from
    // painting on X11: the panel showed an empty frame.
    EXPECT_EQ(panel->graphicsEffect(), nullptr);
    const QImage picture = panel->grab().toImage();
    ASSERT_EQ(panel->list()->count(), 2);
    for (int row = 0; row < 2; ++row) {
        // visualItemRect answers in viewport coordinates while the picture is the whole panel's,
        // hence the translation.
        const QRect rect = panel->list()->visualItemRect(panel->list()->item(row))
                               .translated(panel->list()->viewport()->mapTo(panel, QPoint(0, 0)));
        // The first 24 pixels are left out, so that nothing painted at the start of the row can
        // pass for the message.
        EXPECT_GT(darkPixels(picture, rect.adjusted(24, 0, 0, 0)), 20) << "row " << row << " shows its message";
    }
}

TEST(DiagnosticLineView, TheOpenPanelTakesTheKeyboardAndEscapeGivesItBack)
{
    QWidget window;
    window.resize(600, 400);
    auto* text = new QLineEdit(&window);
    text->setGeometry(0, 0, 150, 20);
    auto* badge = new DiagnosticLineView({diagnostic(DiagnosticSeverity::error, QStringLiteral("Syntax error"))},
        VornEditorTheme::lightTheme(), &window);
    badge->setGeometry(200, 20, 250, 18);
    window.show();
    // focusWidget() reports the active window's focus, so the window is activated first. The line
    // edit takes focus before the badge opens, which gives Escape a place to return to.
    QApplication::setActiveWindow(&window);
    text->setFocus();
    drainEvents();
    QTest::mouseClick(badge, Qt::LeftButton);
    ExpandedDiagnosticView* panel = badge->expandedDiagnosticView();
    ASSERT_TRUE(badge->isExpanded());
    EXPECT_EQ(QApplication::focusWidget(), panel->list());
    QTest::keyClick(panel->list(), Qt::Key_Escape);
    // The badge counts as closed as soon as Escape arrives, while its panel stays visible until
    // the fade ends. Code that asks whether the panel is open must ask isExpanded(), not
    // visibility.
    EXPECT_FALSE(badge->isExpanded());
    EXPECT_EQ(QApplication::focusWidget(), text) << "the keyboard is back where it was";
    EXPECT_TRUE(panel->isVisible()) << "fading out";
    QTest::qWait(300);
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
} // namespace vorn::editor
