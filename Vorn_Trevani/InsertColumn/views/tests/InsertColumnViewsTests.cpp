// Writing a new column as a person does, on a computed frame: the
// expression typed into the code editor is previewed, the footer's name,
// warning and Apply follow the frame's state, Ctrl+Shift+Return applies one
// undoable step from the editor or the name field, a failing preview shows
// its message on the first character and as the warning's reason, the
// column's values are offered inside a literal, and a new insert brings its
// own expression.

#include "PipelineTestSupport.h"

#include "VornTrevani/ControlsViews/AccessoryBarTextInput.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/EditorViews/EditorThemePicker.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornEditor/Views/DiagnosticLineView.h>
#include <VornEditor/Views/PillTextStorage.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// Each test starts with a computed frame, an insert already begun and a shown pane with the editor
// above the footer. Tests send keys to the two text fields and read the outcome from the frame's
// state, its transforms and the widgets.
class InsertColumnViews : public ::testing::Test {
protected:
    InsertColumnViews()
    {
        frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(20)), "sales");
        // Kept as a flag because a fatal gtest assertion cannot be used in a constructor; each
        // test asserts it first.
        settled = settleFrame(fixture, *frame);
        // The edit begins before the widgets are made, so their first reading of the state already
        // finds it.
        beginCustomColumn(*frame, 1);
        footer = new InsertColumnFooter(*frame, &pane);
        // The editor takes the footer by reference, so the footer has to be made first.
        editor = new InsertColumnEditor(*frame, *footer, &pane);
        auto* layout = new QVBoxLayout(&pane);
        layout->addWidget(editor);
        layout->addWidget(footer);
        pane.resize(700, 240);
        pane.show();
        // The keyboard tests look at hasFocus and the focus widget, so the expression gets the
        // focus once the pane is shown.
        textView().setFocus();
        drainEvents();
    }

    // Nothing the test started is still running when the application goes.
    ~InsertColumnViews() override
    {
        (void)waitForComputation(*frame);
        // This body runs before the members are destroyed: background work ends, and what it
        // posted is delivered, while the frame and the widgets still exist. The limit is 30
        // seconds.
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    editor::PillTextView& textView() { return *editor->firstPillTextView(); }
    QLineEdit& nameField() { return *footer->textInput()->textField(); }
    // Null unless the frame has exactly one transform and that one is a custom column, so a second
    // step by mistake fails the tests as well as a lacking one.
    const CustomColumnTransform* addedStep() const
    {
        const auto& steps = frame->flowDataFrame()->transforms();
        return steps.size() == 1 ? steps[0].as<CustomColumnTransform>() : nullptr;
    }
    // The expression reached the frame (a turn of the loop later) and its
    // preview has arrived.
    bool previewed(const std::string& expression)
    {
        // An error counts as an answer too: true means the preview came back, not that it
        // succeeded. Comparing the expression keeps the wait from ending on a shorter text typed
        // on the way.
        return processEventsUntil([&] {
            const auto state = frame->state();
            return state->customColumnExpression == expression
                && (!state->customColumnResults.empty() || state->customColumnError);
        }, 30000);
    }
    // Selecting all first makes the new name replace the old one instead of being added to it; an
    // empty argument leaves the field empty. The field is changed by keys, so the renames go
    // through the footer's own callbacks.
    void typeName(const QString& name)
    {
        nameField().selectAll();
        QTest::keyClick(&nameField(), Qt::Key_Backspace);
        QTest::keyClicks(&nameField(), name);
        drainEvents();
    }

    // The order matters: members are destroyed from the last to the first, so the pane takes its
    // footer and editor with it before the frame and the document go.
    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    bool settled = false;
    QWidget pane;
    // Both belong to the pane through Qt's parent relation; these are plain pointers and must not
    // be deleted here.
    InsertColumnFooter* footer = nullptr;
    InsertColumnEditor* editor = nullptr;
};

TEST_F(InsertColumnViews, AnExpressionAndANameEnableApplyAndCtrlShiftReturnAddsOneUndoableStep)
{
    ASSERT_TRUE(settled);
    EXPECT_EQ(nameField().text(), "New Column") << "the name a new edit starts with";
    EXPECT_FALSE(footer->applyButton()->isEnabled());
    EXPECT_EQ(footer->warningImage()->toolTip(), "The expression cannot be empty");
    EXPECT_EQ(footer->applyButton()->text(), "Apply");

    QTest::keyClicks(&textView(), "id * 2");
    // The keys arrive one by one, so "i" and "id" are expressions on the way. Applying before the
    // whole text has arrived could meet a shorter one.
    ASSERT_TRUE(previewed("id * 2"));
    EXPECT_TRUE(footer->applyButton()->isEnabled());
    // isHidden reads the label's own flag, so the check does not depend on whether the pane is on
    // screen.
    EXPECT_TRUE(footer->warningImage()->isHidden());

    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    // No wait is needed: the step is there when the key press returns.
    const CustomColumnTransform* step = addedStep();
    ASSERT_TRUE(step) << "Ctrl+Shift+Return applies";
    EXPECT_EQ(step->expression, "id * 2");
    EXPECT_EQ(step->name, "New Column");
    EXPECT_FALSE(frame->state()->customColumnIndex) << "the edit is over";
    fixture.document->undoManager().undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << "one step, one undo";
}

// How far a widget's pixels stand from the bar's own colour, at most.
int contrastWithin(const QImage& picture, const QWidget& footer, const QWidget& part, const QColor& bar)
{
    // The picture must be the footer's own grab, one image pixel to one widget pixel, for the
    // mapped rectangle to fall on the right part.
    const QRect area(part.mapTo(&footer, QPoint(0, 0)), part.size());
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, std::abs(qGray(picture.pixel(x, y)) - qGray(bar.rgb())));
    // Brightness alone is compared, in either direction: on a bar of grey 40 a pixel of 200 gives
    // 160 and a black one 40. A part that is not drawn at all gives 0.
    return most;
}

TEST_F(InsertColumnViews, ADarkFooterShowsItsControlsAndReadsApplyAsOff)
{
    ASSERT_TRUE(settled);
    // Set through the layout manager, as the footer follows its editorThemeChanged signal.
    fixture.document->layoutManager()->setEditorTheme(EditorTheme::dark);
    drainEvents();
    ASSERT_FALSE(footer->applyButton()->isEnabled()) << "no expression yet";
    // The empty expression keeps the warning and its divider shown; a hidden divider would leave
    // nothing to measure below.
    ASSERT_TRUE(footer->warningDivider()->isVisible());
    const QImage picture = footer->grab().toImage();
    const QColor bar = footer->palette().color(QPalette::Window);
    // The contrasts below mean something only on a dark bar, so a light one stops the test here.
    ASSERT_LT(qGray(bar.rgb()), 80) << "dark";
    // The margin of 40 asks for a visible difference: if Apply reaches 100, Cancel must reach at
    // least 141.
    EXPECT_GT(contrastWithin(picture, *footer, *footer->cancelButton(), bar),
        contrastWithin(picture, *footer, *footer->applyButton(), bar) + 40)
        << "the disabled Apply reads dimmer than Cancel";
    EXPECT_GT(contrastWithin(picture, *footer, *footer->themePicker(), bar), 60) << "the picker's symbol shows";
    EXPECT_GT(contrastWithin(picture, *footer, *footer->warningDivider(), bar), 30) << "the divider shows";
}

TEST_F(InsertColumnViews, TheNameFieldNamesTheColumnAndSubmitsWithCtrlShiftReturnOnly)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "amount + 1");
    // The name is typed without waiting for the preview, so the rename happens while the
    // expression may still be on its way; both must be kept.
    typeName("next amount");
    EXPECT_EQ(frame->state()->customColumnName, "next amount");
    ASSERT_TRUE(previewed("amount + 1"));
    // The two keys that must do nothing come first, since a successful apply ends the edit and
    // would leave nothing to test.
    QTest::keyClick(&nameField(), Qt::Key_Return);
    // Qt reports the keypad's Enter as a key of its own with the keypad modifier, distinct from
    // Return even with the same Ctrl and Shift.
    QTest::keyClick(&nameField(), Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_FALSE(addedStep()) << "Return, and the keypad's Enter, do not apply";
    QTest::keyClick(&nameField(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    const CustomColumnTransform* step = addedStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->name, "next amount");
    EXPECT_EQ(step->expression, "amount + 1");
}

TEST_F(InsertColumnViews, ANameTheFrameHasInAnyCaseIsRefusedWithItsReason)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "id");
    // With a good expression in place, the name is the only thing left that can block Apply.
    ASSERT_TRUE(previewed("id"));
    typeName("AMOUNT");
    EXPECT_FALSE(footer->applyButton()->isEnabled());
    EXPECT_FALSE(footer->warningImage()->isHidden());
    EXPECT_EQ(footer->warningImage()->toolTip(), "The column name is already used");
    // Sent from the expression, where no disabled button stands in the way: the shortcut itself
    // has to respect the refusal.
    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(addedStep()) << "a refused apply adds nothing";
    EXPECT_TRUE(frame->state()->customColumnIndex) << "and leaves the edit open";
    // The edit is still open after the refused apply, so the same one can show the second reason.
    typeName("");
    EXPECT_EQ(footer->warningImage()->toolTip(), "The column name cannot be empty");
}

struct FailureCase {
    const char* name;
    const char* expression;
    bool refusedBeforePreview; // the engine's check refused it: its outcome
};

// Found by gtest through the argument's namespace; failures then print the case's name instead of
// the struct's bytes.
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

// Runs the same checks for the two ways to fail: an expression refused before it is computed, and
// one that passes the check and fails on the data.
class FailingExpression : public InsertColumnViews, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(FailingExpression, IsMarkedOnTheFirstCharacterAndCannotBeApplied)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), GetParam().expression);
    // The newest preview, of the whole expression, has answered (every
    // shorter text typed on the way was previewed and replaced).
    ASSERT_TRUE(processEventsUntil([&] {
        // A refusal is read from the outcome, a failed computation from customColumnError. No page
        // may be in progress either, or the answer could belong to a shorter text.
        const auto state = frame->state();
        const bool refused = state->customColumnOutcome && !state->customColumnOutcome->isValid;
        return state->customColumnExpression == GetParam().expression && state->customColumnPagesInProgress.empty()
            && (GetParam().refusedBeforePreview ? refused : state->customColumnError.has_value());
    }, 30000));
    // The frame's state can be ready before the widgets have heard of it; this delivers what is
    // still queued before the diagnostics are read.
    backgroundPool().waitForDone(30000);
    drainEvents();
    const auto state = frame->state();
    // The computation's error comes first; without one the wait above has made sure that there is
    // a refused outcome to read.
    const QString message = QString::fromStdString(
        state->customColumnError ? state->customColumnError->message() : *state->customColumnOutcome->errorMessage);
    // The footer gives a refused expression a general reason and leaves the details to the
    // editor's diagnostic; a failed computation shows its own message in both places.
    EXPECT_EQ(footer->warningImage()->toolTip(),
        GetParam().refusedBeforePreview ? QStringLiteral("The expression contains errors") : message);
    const auto& diagnostics = textView().diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].range, (editor::TextRange {0, 1}));
    EXPECT_EQ(diagnostics[0].message, message);
    ASSERT_EQ(textView().lineDiagnosticViews().size(), 1u) << "its badge on the first line";
    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(addedStep());
}

// The first case names a column the frame lacks, which is known before any row is read. The second
// uses a real column, so only converting its text values fails. The case's name ends the test's
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FailingExpression,
    ::testing::Values(FailureCase {"UnknownColumn", "no_such_column * 2", true},
        FailureCase {"FailsWhileComputed", "CAST(name AS INTEGER)", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InsertColumnViews, CtrlReturnMovesToTheNameAndEscapeThereEndsTheEdit)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "id");
    // Without Shift the key only moves the focus on; nothing is applied.
    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(nameField().hasFocus());
    QTest::keyClick(&nameField(), Qt::Key_Escape);
    EXPECT_FALSE(frame->state()->customColumnIndex);
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

// Escape closes the topmost thing: the completion panel first, then the
// pane, from the expression as from the name.
TEST_F(InsertColumnViews, EscapeInTheExpressionClosesTheCompletionsThenThePane)
{
    ASSERT_TRUE(settled);
    // Comparing with an empty list makes a failure print the offending controls or shortcuts.
    EXPECT_EQ(controlsWithoutHumanNames({&pane}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(&pane), QStringList());
    QTest::keyClicks(&textView(), "i");
    QTest::keyClick(&textView(), Qt::Key_Space, Qt::ControlModifier);
    // Fatal on purpose: with no panel open the first Escape would end the insert, and the checks
    // after it would prove nothing.
    ASSERT_TRUE(editor->editor()->isCompletionPanelVisible());
    QTest::keyClick(&textView(), Qt::Key_Escape);
    EXPECT_FALSE(editor->editor()->isCompletionPanelVisible());
    EXPECT_TRUE(frame->state()->customColumnIndex) << "the first Escape closes only the completions";
    QTest::keyClick(&textView(), Qt::Key_Escape);
    EXPECT_FALSE(frame->state()->customColumnIndex) << "the second ends the insert";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

// The pane's keys are told where a person looks: the expression's
// placeholder (drawn whole in the pane) and tool tip, the name's tool tip.
// In the expression Tab indents; Ctrl+Tab leaves it and Ctrl+Shift+Tab
// comes back, as this desktop's multi-line text fields do.
TEST_F(InsertColumnViews, ThePaneSaysItsKeysAndCtrlTabLeavesTheExpression)
{
    ASSERT_TRUE(settled);
    // Built in native form as the footer's tool tips are, so the comparison holds however the
    // platform writes its keys.
    const QString toName = QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText);
    const QString toApply = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText);
    const QString placeholder = textView().placeholderText();
    EXPECT_TRUE(placeholder.contains(toName) && placeholder.contains(toApply)) << placeholder.toStdString();
    // The text's width can be fractional, so it is rounded up; 8 pixels of the viewport are left
    // free.
    EXPECT_LE(std::ceil(QFontMetricsF(textView().font()).horizontalAdvance(placeholder)), textView().viewport()->width() - 8)
        << "the placeholder is drawn whole";
    for (const QString& key : {toName, toApply, QKeySequence(Qt::CTRL | Qt::Key_Tab).toString(QKeySequence::NativeText)})
        EXPECT_TRUE(textView().toolTip().contains(key)) << textView().toolTip().toStdString();
    EXPECT_TRUE(nameField().toolTip().contains(toApply)) << nameField().toolTip().toStdString();
    EXPECT_TRUE(footer->applyButton()->toolTip().contains(toApply));

    QTest::keyClicks(&textView(), "id");
    QTest::keyClick(&textView(), Qt::Key_Tab);
    EXPECT_TRUE(textView().hasFocus()) << "Tab is typed in the expression";
    // Only a change is asked for, not what Tab inserted. Focus alone would not show that the key
    // was typed.
    EXPECT_NE(editor->editor()->rawText(), u"id");
    QTest::keyClick(&textView(), Qt::Key_Tab, Qt::ControlModifier);
    QWidget* next = QApplication::focusWidget();
    ASSERT_TRUE(next);
    EXPECT_FALSE(textView().hasFocus()) << "Ctrl+Tab leaves the expression";
    EXPECT_TRUE(footer->isAncestorOf(next)) << "for the footer's controls";
    // Qt delivers Shift+Tab as Key_Backtab with Shift, so that is what the test sends. From a
    // footer control the plain form is enough; the expression needs Ctrl as well.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(textView().hasFocus()) << "Shift+Tab comes back";
    QTest::keyClick(&textView(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(textView().hasFocus()) << "Ctrl+Shift+Tab leaves backwards";
    // Landing on the same control as Ctrl+Tab would mean that both keys go the same way.
    EXPECT_NE(QApplication::focusWidget(), next);

    // In a narrow pane the placeholder keeps what fits: never cut.
    pane.resize(320, 240);
    // The placeholder is fitted to the new width when the resize is handled, so this comes before
    // measuring.
    drainEvents();
    EXPECT_LE(std::ceil(QFontMetricsF(textView().font()).horizontalAdvance(textView().placeholderText())),
        textView().viewport()->width() - 8);
    // An empty placeholder would pass the width check, so it is ruled out here.
    EXPECT_FALSE(textView().placeholderText().isEmpty());
}

// The completion panel is a window of its own: it goes with the keyboard
// (Ctrl+Return on to the name) and with the pane, never staying on screen.
TEST_F(InsertColumnViews, TheCompletionPanelGoesWhenTheKeyboardLeavesAndWithThePane)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "i");
    QTest::keyClick(&textView(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor->editor()->isCompletionPanelVisible());
    // Sent with the panel open: the key must still go to the name and not be used up by the
    // completions.
    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(nameField().hasFocus());
    EXPECT_FALSE(editor->editor()->isCompletionPanelVisible()) << "the keyboard went on to the name";

    textView().setFocus();
    QTest::keyClick(&textView(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor->editor()->isCompletionPanelVisible());
    // Only the editor is hidden, while it has the focus; the panel, a window of its own, has to be
    // closed along with it.
    editor->hide();
    EXPECT_FALSE(editor->editor()->isCompletionPanelVisible()) << "the pane was put away";
}

TEST_F(InsertColumnViews, ValuesOfTheComparedColumnAreOfferedInsideALiteral)
{
    ASSERT_TRUE(settled);
    // The values offered come from these counts, so without them the test could not tell a missing
    // offer from missing data.
    ASSERT_TRUE(frame->state()->distributions->columns) << "the frame's value counts were computed";
    // The quote is left open, so the caret stands inside the literal, and the column is the one
    // compared on its left.
    QTest::keyClicks(&textView(), "name = 'n");
    drainEvents();
    const auto& values = editor->editor()->valueCompletions();
    ASSERT_EQ(values.size(), 7u) << "the seven distinct names";
    EXPECT_EQ(values.front().columnName, u"name");
    EXPECT_EQ(values.front().valueType, editor::ColumnValueEntity::ValueType::string);
    // No Ctrl+Space was sent: typing inside the literal opens the panel by itself.
    ASSERT_TRUE(editor->editor()->isCompletionPanelVisible());
}

TEST_F(InsertColumnViews, ANewInsertBringsItsExpressionAndTheSameOneKeepsWhatWasTyped)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "id * 3");
    ASSERT_TRUE(previewed("id * 3"));
    // A rename is announced as a change of the custom column too; the editor must tell it from a
    // new insert and not write its text again.
    typeName("x");
    EXPECT_EQ(editor->editor()->rawText(), u"id * 3") << "a change of the same insert leaves the text";
    footer->cancel();
    beginCustomColumn(*frame, 0);
    // The editor takes up the new insert's empty expression on a later turn of the loop, hence the
    // wait.
    EXPECT_TRUE(processEventsUntil([&] { return editor->editor()->rawText().isEmpty(); }));
    // The "x" typed before went with the cancelled edit.
    EXPECT_EQ(nameField().text(), "New Column");
}

} // namespace
} // namespace vorn
