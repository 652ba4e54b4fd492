/*
 * Checks a number field, its pairing with a slider, and a date field, by typing, stepping and
 * clicking as a user would. Each test collects the edit signals in a vector and compares them with
 * the text shown and the value held, which separates edits by the user from values set by code.
 * Typed text is read only when the edit ends, so the tests finish with Return or the
 * editingFinished signal before they look at the result.
 */
#include "VornTrevani/ControlsViews/DatePickerField.h"
#include "VornTrevani/ControlsViews/NumericInputView.h"
#include "VornTrevani/ControlsViews/StepperButtons.h"

#include <VornEditor/Views/DateInputField.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "VornTrevani/TestSupport/WidgetTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorn {
namespace {

// One text typed over a starting value of 4. A reported value of nullopt means that no signal is
// expected at all, not a signal carrying an empty value.
struct Typed {
    const char* name;
    const char* text;
    const char* shown;
    std::optional<double> reported;
};

class NumericInputTyping : public testing::TestWithParam<Typed> {};

TEST_P(NumericInputTyping, ReadsAtTheEndOfTheEditAndRefusesWhatItCannotShow)
{
    const Typed& c = GetParam();
    NumericInputView view;
    // The value a refused text falls back to, which is why the refused rows expect "4". It is set
    // before the signal is connected.
    view.setValue(4);
    std::vector<std::optional<double>> reports;
    QObject::connect(&view, &NumericInputView::valueEdited, [&](std::optional<double> v) { reports.push_back(v); });
    view.clear();
    QTest::keyClicks(&view, QString::fromUtf8(c.text));
    EXPECT_TRUE(reports.empty()) << "nothing is read while typing";
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.text(), QString::fromUtf8(c.shown));
    if (c.reported)
        EXPECT_EQ(reports, std::vector<std::optional<double>> {c.reported});
    else
        EXPECT_TRUE(reports.empty());
}

// A fraction is shown with two decimals and a whole number with none. 1e400 is too large for a
// double, while 1e19 fits a double but exceeds the largest 64-bit integer, about 9.22e18; both are
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, NumericInputTyping,
    testing::Values(Typed {"fraction", "2.5", "2.50", 2.5}, Typed {"whole", "3", "3", 3.0}, Typed {"letters", "abc", "4", std::nullopt},
        Typed {"notLimited", "150", "150", 150.0}, Typed {"nan", "nan", "4", std::nullopt}, Typed {"infinity", "1e400", "4", std::nullopt},
        Typed {"beyondInt64", "1e19", "4", std::nullopt}, Typed {"negativeWhole", "-7", "-7", -7.0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NumericInputView, StepsWithinTheLimitsAndShowsAutoWhileDisabled)
{
    NumericInputView view;
    EXPECT_EQ(view.text(), QStringLiteral("--"));
    std::vector<std::optional<double>> reports;
    QObject::connect(&view, &NumericInputView::valueEdited, [&](std::optional<double> v) { reports.push_back(v); });
    // Stepping up from no value at all gives 1.
    view.stepper()->upButton()->click();
    EXPECT_EQ(view.text(), QStringLiteral("1"));
    {
        // Over the field the triangles show, each whole inside its half.
        view.resize(55, 20);
        view.show();
        // Enter and leave events are sent by hand, so the result doesn't depend on where the real
        // pointer is.
        QEnterEvent over(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&view, &over);
        ASSERT_TRUE(view.stepper()->isVisible());
        // The stepper takes the right 20 pixels of the 55-pixel field, so it starts at 35. Its
        // height of 20 leaves 10 for each arrow.
        EXPECT_EQ(view.stepper()->geometry(), QRect(35, 0, 20, 20));
        for (QToolButton* arrow : {view.stepper()->upButton(), view.stepper()->downButton()}) {
            EXPECT_TRUE(arrow->isVisible());
            EXPECT_EQ(arrow->height(), 10);
            EXPECT_GT(test::distinctColours(arrow->grab().toImage(), 4), 1) << "the triangle is drawn";
        }
        EXPECT_EQ(view.stepper()->upButton()->text(), QStringLiteral("\u25B2"));
        EXPECT_EQ(view.stepper()->downButton()->text(), QStringLiteral("\u25BC"));
        QEvent away(QEvent::Leave);
        QApplication::sendEvent(&view, &away);
        EXPECT_FALSE(view.stepper()->isVisible());
    }
    view.setMaxValue(10);
    view.setMinValue(0);
    view.setValue(9.5);
    // A step from 9.5 would pass the maximum, so it stops at 10.
    view.incrementValue();
    EXPECT_EQ(view.value(), 10);
    view.setValue(0);
    view.decrementValue();
    EXPECT_EQ(view.value(), 0);
    // The click, the step up to 10 and the step down held at 0 make three. A step that a limit
    // stops is still reported, and the setters between them add nothing.
    EXPECT_EQ(reports.size(), 3u);
    view.setDisabled(true);
    EXPECT_EQ(view.text(), QStringLiteral("Auto"));
    view.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(view.stepper()->isVisible());
    view.setDisabled(false);
    // Disabling only hides the number: the value 0 is still there when the field is enabled again.
    EXPECT_EQ(view.text(), QStringLiteral("0"));
    // Converting a double beyond the 64-bit range to an integer is undefined in C++, so the value
    // must be limited first.
    EXPECT_EQ(NumericInputView::formatValue(1e300), QStringLiteral("9223372036854775807")) << "clamped before converting";
}

TEST(NumericInputField, SliderAndFieldMoveTogether)
{
    NumericInputField field(QStringLiteral("Size"), true, 0, 100, 50);
    std::vector<std::optional<double>> reports;
    QObject::connect(&field, &NumericInputField::valueEdited, [&](std::optional<double> v) { reports.push_back(v); });
    // Moves the slider as a page key would. The next line compares the two values with each other,
    // so the test doesn't depend on the step's size.
    field.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(field.numericInput()->value(), field.value());
    field.numericInput()->clear();
    QTest::keyClicks(field.numericInput(), QStringLiteral("150"));
    QTest::keyClick(field.numericInput(), Qt::Key_Return);
    EXPECT_EQ(field.value(), 150) << "typed numbers are not limited";
    // The slider can't go past 100, so it stops there while the field keeps 150.
    EXPECT_EQ(field.slider()->value(), field.slider()->maximum());
    // One report for the slider and one for Return. Moving the slider to its end to match the
    // typed 150 must not send a third or write 100 back.
    EXPECT_EQ(reports.size(), 2u);
    const auto* label = field.findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->font().pointSizeF(), 12) << "the label in the 12-point type";
    EXPECT_EQ(label->width(), 40);
}

TEST(DatePickerField, ReportsOnlyDatesTheUserSets)
{
    DatePickerField field;
    std::vector<QDate> committed;
    QObject::connect(&field, &DatePickerField::dateCommitted, [&](const QDate& d) { committed.push_back(d); });
    field.setDate(QDate(2024, 2, 29));
    EXPECT_TRUE(committed.empty());
    field.setFocus();
    // Selected so that the typed date replaces the old text instead of being added to it.
    field.textField()->selectAll();
    QTest::keyClicks(field.textField(), "2024-03-01");
    QTest::keyClick(field.textField(), Qt::Key_Escape);
    // Escape and the end of the edit together must report the date exactly once; the test doesn't
    // say which of them does it.
    emit field.textField()->editingFinished();
    EXPECT_EQ(committed, std::vector<QDate>{QDate(2024, 3, 1)});
}

TEST(DatePickerField, TypedPhrasesClampedToTheLimitsAndUnreadableTextRestored)
{
    // Wednesday 13 March 2024.
    DatePickerField field(nullptr, [] { return QDateTime(QDate(2024, 3, 13), QTime(12, 0)); });
    // The clock passed to the constructor fixes today, so phrases such as "next friday" don't
    // depend on the day the test runs.
    EXPECT_EQ(field.textField()->text(), QStringLiteral("2024-03-13")) << "today, canonically";
    EXPECT_FALSE(field.isCalendarShown());
    std::vector<QDate> committed;
    QObject::connect(&field, &DatePickerField::dateCommitted, [&](const QDate& d) { committed.push_back(d); });

    // setText alone doesn't end an edit, so the signal is emitted by hand, as if the user had left
    // the field.
    const auto typeAndLeave = [&](const char* text) {
        field.textField()->setText(QString::fromUtf8(text));
        emit field.textField()->editingFinished();
    };
    typeAndLeave("next friday");
    ASSERT_EQ(committed.size(), 1u);
    EXPECT_EQ(field.date(), committed.back());
    EXPECT_EQ(field.textField()->text(), committed.back().toString("yyyy-MM-dd"));
    // Only a later date is required: both Friday 15 March and Friday 22 March would pass.
    EXPECT_GT(field.date(), QDate(2024, 3, 13));

    typeAndLeave("blorp");
    EXPECT_EQ(committed.size(), 1u) << "no reading: nothing reported";
    EXPECT_EQ(field.textField()->text(), field.date().toString("yyyy-MM-dd")) << "the last date shows again";

    field.setMaximumDate(QDate(2024, 3, 20));
    typeAndLeave("2024-12-25");
    EXPECT_EQ(committed.back(), QDate(2024, 3, 20)) << "clamped to the maximum";
    field.calendar()->clicked(QDate(2024, 1, 2));
    // Set after the click on 2 January, which would now be too early. The limits are 1 to 20 March
    // from here on, so 1 January 2023 becomes 1 March.
    field.setMinimumDate(QDate(2024, 3, 1));
    field.selectDate(QDate(2023, 1, 1));
    EXPECT_EQ(committed.back(), QDate(2024, 3, 1)) << "clamped to the minimum";

    const size_t before = committed.size();
    field.setDate(QDate(2030, 1, 1));
    EXPECT_EQ(field.date(), QDate(2030, 1, 1)) << "the owner's date is not clamped";
    EXPECT_EQ(committed.size(), before) << "nor reported";

    // Back within the limits before the calendar opens, so that it can select this very day.
    field.setDate(QDate(2024, 3, 15));
    field.show();
    field.calendarButton()->click();
    EXPECT_TRUE(field.isCalendarShown());
    EXPECT_EQ(field.calendar()->selectedDate(), QDate(2024, 3, 15)) << "the calendar opens at the date";
    emit field.calendar()->clicked(QDate(2024, 3, 12));
    EXPECT_EQ(committed.back(), QDate(2024, 3, 12));
    EXPECT_EQ(field.textField()->text(), QStringLiteral("2024-03-12"));
    EXPECT_TRUE(field.isCalendarShown()) << "a picked day leaves the calendar open for another";
    field.calendarButton()->click();
    EXPECT_FALSE(field.isCalendarShown());
    EXPECT_TRUE(field.calendarButton()->text().isEmpty());
    EXPECT_GT(test::distinctColours(field.calendarButton()->grab().toImage(), 4), 2) << "the calendar symbol is drawn";
}

} // namespace
} // namespace vorn
