// The inputs of inspector rows as a person uses them: keystrokes, Return,
// stepper clicks, and what each reports.

#include "InspectorTestSupport.h"

#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartInspectorViews/NumberComboInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/ValueFormatPickerView.h"
#include "VornTrevani/ControlsViews/StepperButtons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::inspector {
namespace {

using test::Trace;

// One user step on a number field.
struct Step {
    // A `type` step replaces the whole text of the field, while `returnKey` ends the edit; the two
    // stepper kinds press the buttons beside the field.
    enum Kind { type, returnKey, stepUp, stepDown } kind;
    // Read by `type` steps alone, so the other kinds are written as `{Step::returnKey}` and leave
    // it empty.
    const char* text = "";
};

// The rows below fill this aggregate by position, so a field added or moved here shifts the
// meaning of each row.
struct NumberCase {
    const char* name;
    double minimum;
    double maximum;
    double step;
    bool showsDecimal;
    double start;
    std::vector<Step> steps;
    // The text left in the field after the last step, which may differ from the reported value:
    // the row `maximum100` ends showing "150" although its last report is 100.
    const char* shown;
    // The full list of reports in order; an empty list demands silence rather than skipping the
    // check.
    std::vector<std::string> reports;
};

class NumberInputReports : public testing::TestWithParam<NumberCase> {};

// Each row gets a fresh input with its limits set before its start value, then plays its steps
// against one shared trace. Live and commit reports go into the same list, so their order relative
// to each other is tested as well.
TEST_P(NumberInputReports, LiveForEachValidKeystrokeAndOneCommitAtTheEnd)
{
    const NumberCase& c = GetParam();
    NumberInputView input;
    input.setMinimumValue(c.minimum);
    input.setMaximumValue(c.maximum);
    input.setStepValue(c.step);
    input.setShowsDecimal(c.showsDecimal);
    // Set before the signals are connected, so the trace begins with the first user step.
    input.setValue(c.start);
    Trace trace;
    QObject::connect(&input, &NumberInputView::valueEdited, [&](double v) { trace.add("live", v); });
    QObject::connect(&input, &NumberInputView::valueCommitted, [&](double v) { trace.add("commit", v); });
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::type:
            // Clearing from code is no keystroke and leaves no report of its own: the rows that
            // type expect reports for the typed characters alone.
            input.inputTextField()->clear();
            // Characters arrive one at a time, so "150" is read as 1, then 15, then 150, and the
            // last is reported as the maximum, 100.
            QTest::keyClicks(input.inputTextField(), QString::fromUtf8(step.text));
            break;
        case Step::returnKey:
            QTest::keyClick(input.inputTextField(), Qt::Key_Return);
            break;
        case Step::stepUp:
            // One click yields a live report followed by a commit, without Return.
            input.stepper()->upButton()->click();
            break;
        case Step::stepDown:
            input.stepper()->downButton()->click();
            break;
        }
    }
    EXPECT_EQ(input.inputTextField()->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(trace.events, c.reports);
}

// Return on a readable text repeats the live report before the commit, hence two "live 100" in a
// row. With "1e2", the halfway text "1e" reads as nothing and reports nothing. With "1,5", the 1
// is taken while typing, the rest is unreadable, and Return restores "1.0" without a commit. At
// the limit, a step up from 10 still reports 10 twice, live and commit, before the step down gives
// 9. Without decimals, 2.9 is cut to 2, not rounded to 3.
INSTANTIATE_TEST_SUITE_P(Cases, NumberInputReports,
    testing::Values(
        NumberCase {"maximum100", 0, 100, 1, true, 50, {{Step::type, "150"}}, "150", {"live 1", "live 15", "live 100"}},
        NumberCase {"returnShowsAndCommitsOnce", 0, 100, 1, true, 50, {{Step::type, "150"}, {Step::returnKey}}, "100.0",
            {"live 1", "live 15", "live 100", "live 100", "commit 100"}},
        NumberCase {"commaIsNoNumber", -1000, 1000, 1, true, 2, {{Step::type, "1,5"}, {Step::returnKey}}, "1.0", {"live 1"}},
        NumberCase {"exponentReads", -1000, 1000, 1, true, 2, {{Step::type, "1e2"}, {Step::returnKey}}, "100.0",
            {"live 1", "live 100", "live 100", "commit 100"}},
        NumberCase {"nanIsRefused", -1000, 1000, 1, true, 2, {{Step::type, "nan"}, {Step::returnKey}}, "2.0", {}},
        NumberCase {"loneMinus", -1000, 1000, 1, true, 7, {{Step::type, "-"}, {Step::returnKey}}, "7.0", {}},
        NumberCase {"stepperIsLiveAndCommit", -1000, 1000, 0.5, true, 1, {{Step::stepUp}}, "1.5", {"live 1.5", "commit 1.5"}},
        NumberCase {"stepperStopsAtTheLimit", 0, 10, 1, false, 10, {{Step::stepUp}, {Step::stepDown}}, "9",
            {"live 10", "commit 10", "live 9", "commit 9"}},
        NumberCase {"wholeModeTruncates", -1000, 1000, 1, false, 2.9, {}, "2", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NumberInputView, CaptionSuffixAndDisabledLook)
{
    NumberInputView input;
    input.show();
    // `isHidden` tells whether the label itself was hidden, whatever the state of its parents, so
    // it tests the caption's own rule.
    EXPECT_TRUE(input.labelTextField()->isHidden()) << "no caption";
    input.setLabel(QString());
    EXPECT_TRUE(input.labelTextField()->isHidden()) << "an empty caption is hidden";
    input.setLabel(QStringLiteral("Width"));
    EXPECT_FALSE(input.labelTextField()->isHidden());
    EXPECT_EQ(input.inputTextField()->accessibleName(), QStringLiteral("Width"));
    // Caption and suffix treat an empty string differently: the caption disappears, while the
    // suffix goes away only for `nullopt`.
    input.setSuffixText(QString());
    EXPECT_FALSE(input.suffixLabel()->isHidden()) << "an empty suffix shows, empty";
    input.setSuffixText(std::nullopt);
    EXPECT_TRUE(input.suffixLabel()->isHidden());
    input.inputTextField()->clear();
    // "2.50" is not how the input would write 2.5 itself, which makes it visible whether
    // `setValue` rewrites the text. The later value 3 no longer matches the text and is written as
    // "3.0".
    QTest::keyClicks(input.inputTextField(), QStringLiteral("2.50"));
    input.setValue(2.5);
    EXPECT_EQ(input.inputTextField()->text(), QStringLiteral("2.50")) << "a text that reads as the value stays";
    input.setValue(3);
    EXPECT_EQ(input.inputTextField()->text(), QStringLiteral("3.0"));
    // Disabling the view has to reach the inner field and stepper as well as dim the whole, and
    // enabling it again must restore full opacity.
    input.setEnabled(false);
    EXPECT_DOUBLE_EQ(input.opacity(), 0.5);
    EXPECT_FALSE(input.inputTextField()->isEnabled());
    EXPECT_FALSE(input.stepper()->upButton()->isEnabled());
    input.setEnabled(true);
    EXPECT_DOUBLE_EQ(input.opacity(), 1);
}

TEST(NumberInputView, ANumberWiderThanTheFieldShowsItsBeginning)
{
    // The window is on the stack and is the parent of the widgets made below, which are deleted
    // with it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window); // the keyboard is not in the inputs
    layout->addWidget(elsewhere);
    auto* longer = new NumberInputView(&window);
    auto* shorter = new NumberInputView(&window);
    for (auto* input : {longer, shorter}) {
        // Both inputs get the same narrow width, so their fields have the same geometry and can be
        // compared pixel by pixel.
        input->setFixedWidth(80);
        layout->addWidget(input);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without the focus, neither field draws a text cursor that could make the two pictures
    // differ.
    elsewhere->setFocus();
    longer->setValue(598.6862745098039);
    shorter->setValue(5);
    // The first digit is drawn where a lone "5.0" draws it, not the tail's.
    const QLineEdit* field = longer->inputTextField();
    // The strip starts at the field's left edge and is as wide as one digit. Both values begin
    // with 5, so the pictures match only when the long number is scrolled to its start.
    const QRect start(0, 0, field->fontMetrics().horizontalAdvance(QLatin1Char('5')), field->height());
    EXPECT_EQ(longer->inputTextField()->grab(start).toImage(), shorter->inputTextField()->grab(start).toImage());
}

// Return tidies the hex text and reports the result even when nothing is left of it, whereas a
// plain input hands over what was typed.
TEST(TextInputs, HexInputKeepsDigitsAndCommitsEveryEndOfEdit)
{
    HexInputView hex;
    std::vector<QString> committed;
    int edits = 0;
    QObject::connect(&hex, &TextInputView::editingEnded, [&](const QString& text) { committed.push_back(text); });
    QObject::connect(&hex, &TextInputView::textEdited, [&] { ++edits; });
    // The signals are already connected here, so the counts below also show that text set from
    // code reports nothing.
    hex.setText(QStringLiteral("FFFFFF"));
    // The three texts cover a leading sign that is dropped, letters outside the hex digits that
    // leave an empty result, and blanks alone.
    for (const char* typed : {"#ABC", "ggg", "   "}) {
        hex.inputTextField()->clear();
        QTest::keyClicks(hex.inputTextField(), QString::fromLatin1(typed));
        QTest::keyClick(hex.inputTextField(), Qt::Key_Return);
    }
    EXPECT_EQ(committed, (std::vector<QString> {"ABC", "", "   "})) << "an all-blank text is left as it was";
    // One edit for each typed character, 10 in all; clearing the field and the rewriting of "#ABC"
    // to "ABC" on Return add none.
    EXPECT_EQ(edits, 4 + 3 + 3);
    EXPECT_EQ(hex.inputTextField()->accessibleName(), QStringLiteral("Hex"));

    TextInputView plain;
    QString ended;
    QObject::connect(&plain, &TextInputView::editingEnded, [&](const QString& text) { ended = text; });
    // The spaces at both ends and the sign in the middle would reveal any trimming or filtering
    // applied to a plain text.
    QTest::keyClicks(plain.inputTextField(), QStringLiteral("  Sales #1 "));
    QTest::keyClick(plain.inputTextField(), Qt::Key_Return);
    EXPECT_EQ(ended, QStringLiteral("  Sales #1 ")) << "without a rule the typed text is kept";
    EXPECT_EQ(plain.text(), QStringLiteral("  Sales #1 "));
}

TEST(NumberComboInput, PresetsTypingAndClamping)
{
    NumberComboInputView combo;
    combo.setMinimumValue(1);
    combo.setMaximumValue(400);
    // Whole numbers make the titles read "9 px" and, later, 12.7 show as "12".
    combo.setShowsDecimal(false);
    combo.setSuffixText(QStringLiteral("px"));
    combo.setPresets({9, 12, 24});
    combo.setValue(12);
    QStringList titles;
    QList<bool> checked;
    // The check mark follows the current value: 12 is among the presets, so its action alone is
    // checked.
    for (QAction* action : combo.presetMenu()->actions()) {
        titles << action->text();
        checked << action->isChecked();
    }
    EXPECT_EQ(titles, (QStringList {"9 px", "12 px", "24 px"}));
    EXPECT_EQ(checked, (QList<bool> {false, true, false}));
    // The menu is fetched again after the change, because its titles are made from the suffix.
    combo.setSuffixText(QString());
    EXPECT_EQ(combo.presetMenu()->actions().first()->text(), QStringLiteral("9")) << "no trailing space";

    Trace trace;
    QObject::connect(&combo, &NumberComboInputView::valueEdited, [&](double v) { trace.add("live", v); });
    QObject::connect(&combo, &NumberComboInputView::valueCommitted, [&](double v) { trace.add("commit", v); });
    QObject::connect(&combo, &NumberComboInputView::editAbandoned, [&] { trace.add("abandoned"); });
    combo.inputTextField()->clear();
    // 0 lies below the minimum 1, so the live report is already 1 while the field still shows "0";
    // Return then rewrites the text.
    QTest::keyClicks(combo.inputTextField(), QStringLiteral("0"));
    EXPECT_EQ(combo.inputTextField()->text(), QStringLiteral("0")) << "the text stays while typing";
    QTest::keyClick(combo.inputTextField(), Qt::Key_Return);
    EXPECT_EQ(combo.inputTextField()->text(), QStringLiteral("1"));
    combo.inputTextField()->clear();
    // The first character gives "live 1", "1e" gives nothing, and Return ends with "abandoned" in
    // place of a commit.
    QTest::keyClicks(combo.inputTextField(), QStringLiteral("1e"));
    QTest::keyClick(combo.inputTextField(), Qt::Key_Return);
    combo.pickPreset(900);
    EXPECT_EQ(trace.events,
        (std::vector<std::string> {"live 1", "live 1", "commit 1", "live 1", "abandoned", "live 400", "commit 400"}))
        << "'1e' reads as nothing while typed and abandons the edit; a preset beyond the maximum is clamped and committed";
    EXPECT_EQ(combo.inputTextField()->text(), QStringLiteral("400"));

    // Typing that previewed, then ends unreadable: its owner is to take the preview back.
    combo.setValue(24);
    // Emptied after `setValue`, so the list checked below holds what the typing alone produced.
    trace.events.clear();
    combo.inputTextField()->clear();
    // The 5 is reported live before the letter makes the text unreadable, so "abandoned" is the
    // owner's sign that no commit will follow.
    QTest::keyClicks(combo.inputTextField(), QStringLiteral("5a"));
    QTest::keyClick(combo.inputTextField(), Qt::Key_Return);
    EXPECT_EQ(trace.events, (std::vector<std::string> {"live 5", "abandoned"}));

    combo.setPresets({});
    // The combo was not shown, so `isVisible` would be false in any case; `isVisibleTo` asks
    // whether the button would appear together with its parent.
    EXPECT_FALSE(combo.chevronButton()->isVisibleTo(&combo));
    EXPECT_TRUE(combo.chevronSeparator()->isHidden());
    combo.setEnabled(false);
    EXPECT_DOUBLE_EQ(combo.opacity(), 0.5);
    // A value set from code still reaches the text of a disabled input.
    combo.setValue(12.7);
    EXPECT_EQ(combo.inputTextField()->text(), QStringLiteral("12"));
}

TEST(NumberComboInput, ChevronSitsOnATintedStripInsideTheField)
{
    NumberComboInputView combo;
    combo.setPresets({9, 12});
    combo.resize(combo.sizeHint());
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QWidget* strip = combo.chevronContainer();
    const QImage picture = combo.grab().toImage();
    // Taken two pixels in from the strip's left edge at half its height, as the sample of the
    // tint.
    const QPoint beside = strip->mapTo(&combo, QPoint(2, strip->height() / 2));
    const QColor field = picture.pixelColor(combo.inputTextField()->mapTo(&combo, QPoint(2, 2)));
    const QColor tint = picture.pixelColor(beside);
    EXPECT_EQ(strip->width(), 18);
    EXPECT_GE(strip->height(), 19) << "the strip runs the height of the field";
    EXPECT_NE(tint, field) << "the chevron's strip is set off from the number";
    // The lightness may lie between 0.88 and 0.92, which fixes a light grey without naming an
    // exact colour.
    EXPECT_NEAR(tint.lightnessF(), 0.9, 0.02);
    // The strip's last column in its top row, where the rounded border has to cut the tint off.
    const QPoint corner = strip->mapTo(&combo, QPoint(strip->width() - 1, 0));
    EXPECT_NE(picture.pixelColor(corner), tint) << "the strip stays inside the rounded border";
}

// The popups are driven by emitting their `activated` signal directly, which stands for a user's
// choice, while `setValue` stands for the owner's.
TEST(ChoiceInputs, EnumAndStringListReportOnlyUserChoices)
{
    EnumPropertyInput input(QStringLiteral("Fit"), {{"Contain", 0}, {"Cover", 1}, {"Stretch", 2}});
    std::vector<int> chosen;
    QObject::connect(&input, &EnumPropertyInput::valueChosen, [&](const QVariant& v) { chosen.push_back(v.toInt()); });
    input.setValue(QVariant(1));
    EXPECT_EQ(input.popup()->currentText(), QStringLiteral("Cover"));
    EXPECT_TRUE(chosen.empty());
    input.popup()->activated(2);
    EXPECT_EQ(chosen, std::vector<int> {2});
    // The value comes from the index that the signal carried, since emitting the signal does not
    // move the popup's own selection beforehand.
    EXPECT_EQ(input.value(), QVariant(2));
    // No value leaves no entry selected, rather than falling back to the first.
    input.setValue(std::nullopt);
    EXPECT_EQ(input.popup()->currentIndex(), -1);

    StringListInput list({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(list.value());
    QString picked;
    QObject::connect(&list, &StringListInput::selectionChosen, [&](const QString& v) { picked = v; });
    list.popup()->activated(1);
    EXPECT_EQ(picked, QStringLiteral("b"));
    EXPECT_EQ(list.value(), QStringLiteral("b"));
}

TEST(FontFamilySelector, ShowsOneFamilyUntilOpenedThenEveryFamilyOnce)
{
    // The installed fonts differ between machines, so the expectations rest on the list's first
    // entry, its size and its last entry, not on particular families.
    const QStringList names = fontFamilyNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("System Font"));
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    FontFamilySelector selector(names);
    // Before it is opened, the selector holds just the entry for its current value; a new value
    // replaces that entry instead of adding one.
    EXPECT_EQ(selector.count(), 1);
    EXPECT_EQ(selector.currentText(), QStringLiteral("System Font"));
    selector.setValue(QStringLiteral("Missing Family"));
    EXPECT_EQ(selector.count(), 1);
    EXPECT_EQ(selector.currentText(), QStringLiteral("Missing Family"));
    selector.show();
    // Opening fills the list: each name, plus one entry for the value that is not among them.
    selector.showPopup();
    EXPECT_TRUE(selector.isMenuPopulated());
    EXPECT_EQ(selector.count(), names.size() + 1) << "a family not installed keeps its own entry";
    EXPECT_EQ(selector.currentText(), QStringLiteral("Missing Family"));
    selector.hidePopup();
    const int populated = selector.count();
    // This family is already in the list, so neither choosing it nor opening the popup again may
    // change the count.
    selector.setValue(names.last());
    selector.showPopup();
    selector.hidePopup();
    EXPECT_EQ(selector.count(), populated) << "the menu is built once";
    EXPECT_EQ(selector.currentText(), names.last());
    // No expectation follows; the test asks only that the call can be made after the names were
    // already read.
    prewarmFontFamilyNames();
}

// One counter sees all reports, whichever part of the picker sends them, and is compared once at
// the end.
TEST(ValueFormatPicker, ShowsTheRowsOfTheKindAndReportsEveryChange)
{
    ValueFormatPickerView picker;
    int changes = 0;
    QObject::connect(&picker, &ValueFormatPickerView::formatChanged, [&] { ++changes; });
    picker.show();
    EXPECT_EQ(picker.typePopup()->currentText(), QStringLiteral("None"));
    EXPECT_EQ(picker.precisionValueLabel()->text(), QStringLiteral("2"));
    EXPECT_TRUE(picker.precisionRow()->isHidden());
    picker.typePopup()->activated(1);
    EXPECT_EQ(picker.formatType, FormatType::number);
    EXPECT_FALSE(picker.precisionRow()->isHidden());
    EXPECT_FALSE(picker.compactCheckbox()->isHidden());
    // Entry 2 is Percent, which has no compact form, unlike Number before it.
    picker.typePopup()->activated(2);
    EXPECT_TRUE(picker.compactCheckbox()->isHidden());
    // From 2, six clicks reach 8 and the other three change nothing but are still counted as
    // reports.
    for (int i = 0; i < 9; ++i)
        picker.precisionStepper()->upButton()->click();
    EXPECT_EQ(picker.precision, 8) << "the stepper stops at 8";
    // Eight clicks lead from 8 to 0; the last two are again counted although the value stays.
    for (int i = 0; i < 10; ++i)
        picker.precisionStepper()->downButton()->click();
    EXPECT_EQ(picker.precision, 0);
    EXPECT_EQ(picker.precisionValueLabel()->text(), QStringLiteral("0"));
    picker.typePopup()->activated(4);
    EXPECT_FALSE(picker.customTextField()->isHidden());
    QTest::keyClicks(picker.customTextField(), QStringLiteral("%s%n"));
    EXPECT_EQ(picker.customString, QStringLiteral("%s%n")) << "a pattern is kept as text";
    // Two kinds chosen, 9 + 10 stepper clicks, the Custom kind, and the four characters of the
    // pattern: 26 reports.
    EXPECT_EQ(changes, 2 + 19 + 1 + 4);
}

TEST(ValueFormatPicker, ListsKindsAndPresetsByTheirRawValuesUntranslated)
{
    // A translation of every text must not reach the two pop-ups: their
    // titles are the raw values the owner reads back.
    struct EveryText final : QTranslator {
        QString translate(const char*, const char* source, const char*, int) const override
        {
            return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
        }
        // A `QTranslator` with no file loaded counts as empty; this one answers from `translate`,
        // so it has to say that it has content.
        bool isEmpty() const override { return false; }
    } translator;
    // Installed just while the picker is built, when its titles are filled in, and removed before
    // the expectations so that later tests run untranslated.
    QCoreApplication::installTranslator(&translator);
    ValueFormatPickerView picker;
    QCoreApplication::removeTranslator(&translator);
    QStringList kinds;
    for (int i = 0; i < picker.typePopup()->count(); ++i)
        kinds << picker.typePopup()->itemText(i);
    EXPECT_EQ(kinds, (QStringList {"None", "Number", "Percent", "Date & Time", "Custom"}));
    // The presets are stored by position too, so both the place of an entry and the number of
    // entries are held fixed.
    EXPECT_EQ(picker.datePresetPopup()->itemText(6), QStringLiteral("Hour:Minute"));
    EXPECT_EQ(picker.datePresetPopup()->count(), 8);
}

} // namespace
} // namespace vorn::inspector
