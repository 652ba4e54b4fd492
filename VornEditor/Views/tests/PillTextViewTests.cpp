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
    ASSERT_TRUE(view.document()->isUndoAvailable());
    view.undo();
    EXPECT_LT(view.rawText().size(), 8);
}
