// The date input field as a user types into it: the panel follows the text,
// the keys move in it and choose, and switching suggestions off closes it.

#include "VornEditor/Views/DateInputField.h"
#include "VornEditor/Views/DateSuggestionPanel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

class DateInputFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        field.setClock([] { return QDateTime(QDate(2026, 12, 16), QTime(15, 30)); });
        field.show();
        field.setFocus();
    }
    DateInputField field;
};

TEST_F(DateInputFieldTest, ANewFieldReadsDatesWithSuggestionsOn)
{
    EXPECT_EQ(field.mode(), DateInputField::Mode::date);
    EXPECT_TRUE(field.isSuggestionsEnabled());
    EXPECT_FALSE(field.selectedSuggestion());
    EXPECT_EQ(field.suggestionPanel(), nullptr);
}

TEST_F(DateInputFieldTest, ReturnChoosesTheSelectedSuggestionAndTheNextKeystrokeForgetsIt)
{
    QSignalSpy chosen(&field, &DateInputField::suggestionSelected);
    QTest::keyClicks(&field, "2024-03-05 10:30");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    EXPECT_EQ(field.text(), "2024-03-05");
    ASSERT_TRUE(field.selectedSuggestion());
    EXPECT_EQ(field.selectedSuggestion()->canonicalValue, "2024-03-05");
    EXPECT_EQ(chosen.count(), 1);
    QTest::keyClick(&field, Qt::Key_1);
    EXPECT_FALSE(field.selectedSuggestion());
}

TEST_F(DateInputFieldTest, UpAndDownStayWithinTheListAndEscapeClosesIt)
{
    field.setMode(DateInputField::Mode::time);
    QTest::keyClicks(&field, "7:05");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.suggestionPanel()->selectedRow(), 0);
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    EXPECT_EQ(field.text(), "7:05");
}

TEST_F(DateInputFieldTest, WithoutSuggestionsTypingNeverOpensThePanel)
{
    field.setMode(DateInputField::Mode::time);
    QTest::keyClicks(&field, "7:00");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    field.setSuggestionsEnabled(false);
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "5");
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    EXPECT_EQ(field.suggestionPanel()->suggestions().front().canonicalValue, "07:00:00")
        << "the panel was not refilled while off";
}

TEST_F(DateInputFieldTest, TextWithoutReadingsClosesThePanel)
{
    QTest::keyClicks(&field, "2024-03-05");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    QTest::keyClicks(&field, "x");
    EXPECT_FALSE(field.isSuggestionPanelVisible());
}

} // namespace
} // namespace vorn::editor
