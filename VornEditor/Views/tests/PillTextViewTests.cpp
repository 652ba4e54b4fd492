#include "VornEditor/Views/PillTextView.h"

#include <gtest/gtest.h>

#include <QTest>

using vorn::editor::PillTextView;

TEST(PillTextView, TypedTextIsPlainAndUndoable)
{
    PillTextView view;
    view.show();
    QTest::keyClicks(&view, QStringLiteral("SELECT 1"));
    EXPECT_EQ(view.rawText(), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(view.document()->isEmpty());
    view.undo();
    EXPECT_TRUE(view.rawText().isEmpty());
    EXPECT_TRUE(view.font().fixedPitch() || QFontInfo(view.font()).fixedPitch());
}
