// The quick-help popover as it is seen: a name too long for its header is
// cut at its end and leaves the kind's badge whole beside it.

#include "VornEditor/Views/QuickHelpPopover.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

// Only the name and the kind are set, and every other field keeps its default, so the header is
// all that the test gives the popover to lay out.
QuickHelpInfo aggregateNamed(const QString& name)
{
    QuickHelpInfo info;
    info.symbolName = name;
    info.kind = QuickHelpInfo::Kind::aggregateFunction;
    return info;
}

TEST(QuickHelpPopover, ALongNameIsCutAtItsEndAndTheBadgeStaysWhole)
{
    const QString longName = QStringLiteral("APPROXIMATE_COUNT_OF_DISTINCT_VALUES_IN_EVERY_GROUP");
    QuickHelpPopover popover(aggregateNamed(longName), VornEditorTheme::lightTheme(), nullptr);
    popover.showBelow(QRect(100, 100, 40, 16));
    auto* name = popover.findChild<QLabel*>(QStringLiteral("QuickHelpName"));
    auto* badge = popover.findChild<QLabel*>(QStringLiteral("QuickHelpKindBadge"));
    ASSERT_TRUE(name && badge);
    // U+2026 is the single ellipsis character, so a name cut with three full stops would fail
    // here.
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_EQ(name->toolTip(), longName);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GE(badge->width(), badge->sizeHint().width()) << "the badge is never squeezed";
    // QRect::right() is the last column inside the rectangle: a name ending at column 99 needs the
    // badge at 107 or later, which leaves seven free columns.
    EXPECT_LE(name->geometry().right() + 8, badge->geometry().left()) << "the name stops before the badge";
    EXPECT_LE(badge->geometry().right(), name->parentWidget()->width() - 1) << "the badge lies inside the header";
    // Measures the shortened text, not the full name, so a label that cut its text and still
    // clipped it would fail.
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text())) << "what is shown fits whole";

    QuickHelpPopover shortOne(aggregateNamed(QStringLiteral("SUM")), VornEditorTheme::lightTheme(), nullptr);
    shortOne.showBelow(QRect(100, 100, 40, 16));
    EXPECT_EQ(shortOne.findChild<QLabel*>(QStringLiteral("QuickHelpName"))->text(), "SUM");
}

} // namespace
} // namespace vorn::editor
