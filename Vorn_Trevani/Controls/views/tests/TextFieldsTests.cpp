// The one-line text controls as a person types into them: the accessory
// bar's text input (every edit reported, the clear button, Ctrl+Shift+Return
// submits and is never typed, the keypad's Enter is another key), the
// fields that commit only at the end of an edit, fields that take the focus
// only while their owner edits, and the centred cell's drawing rectangle.

#include "VornTrevani/ControlsViews/AccessoryBarTextInput.h"
#include "VornTrevani/ControlsViews/TextFields.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(AccessoryBarTextInput, ReportsEveryEditClearsAndSubmitsWithCtrlShiftReturnOnly)
{
    AccessoryBarTextInput input(QStringLiteral("Column name"), QStringLiteral("a"), true);
    QStringList changes;
    int clears = 0;
    input.onChange = [&](const QString& text) { changes << text; };
    input.onClear = [&] { ++clears; };
    QSignalSpy submitted(&input, &AccessoryBarTextInput::submitRequested);
    input.show();
    input.textField()->setFocus();

    input.setText(QStringLiteral("abc"));
    EXPECT_TRUE(changes.isEmpty()) << "text set by the owner calls nothing back";
    input.textField()->end(false);
    QTest::keyClicks(input.textField(), "de");
    EXPECT_EQ(changes, (QStringList {"abcd", "abcde"}));

    QTest::keyClick(input.textField(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(submitted.count(), 1);
    QTest::keyClick(input.textField(), Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(submitted.count(), 1) << "the keypad's Enter does not submit";
    EXPECT_EQ(input.text(), "abcde") << "nothing typed by either";

    ASSERT_TRUE(input.clearButton());
    input.clearButton()->click();
    EXPECT_EQ(input.text(), "");
    EXPECT_EQ(clears, 1);
}

TEST(CustomTextField, WritesBackOnceWhenTheEditEndsNeverPerKeystroke)
{
    QStringList written;
    int commits = 0;
    CustomTextField field([] { return true; }, [&](const QString& text) { written << text; });
    field.onCommit = [&] { ++commits; };
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, "Sales");
    EXPECT_TRUE(written.isEmpty());
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(written, QStringList {"Sales"}) << "Return commits once";
    EXPECT_EQ(commits, 1);

    field.setCursorPosition(2);
    field.setBoundText(QStringLiteral("Sales"));
    EXPECT_EQ(field.cursorPosition(), 2) << "the same text is left as it is";
    field.setBoundText(QStringLiteral("Orders"));
    EXPECT_EQ(field.text(), "Orders");
}

TEST(NonFocusableTextField, TakesTheFocusOnlyWhileItsOwnerEdits)
{
    bool editing = false;
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* field = new NonFocusableTextField([&] { return editing; }, &window);
    field->move(0, 40);
    window.show();
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(field->acceptsFocus());
    editing = true;
    EXPECT_TRUE(field->acceptsFocus());
    field->setFocus();
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), "x");
}

struct CentredCase {
    QRect bounds;
    QRect base;
    QRect expected;
};

class CenteredTextFieldCellRect : public ::testing::TestWithParam<CentredCase> { };

TEST_P(CenteredTextFieldCellRect, MovesTheTextToTheMiddleKeepingItsHeightAndTop)
{
    EXPECT_EQ(CenteredTextFieldCell::drawingRect(GetParam().bounds, GetParam().base), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CenteredTextFieldCellRect,
    ::testing::Values(CentredCase {{0, 0, 100, 20}, {0, 2, 40, 16}, {30, 2, 40, 16}},
        CentredCase {{10, 0, 100, 20}, {10, 0, 100, 20}, {10, 0, 100, 20}},
        // Wider than its cell: centred over it, running out on both sides.
        CentredCase {{0, 0, 50, 20}, {0, 0, 70, 20}, {-10, 0, 70, 20}}));

} // namespace
} // namespace vorn
