/*
 * Drives a filter field with key presses, menu actions and clicks, then compares the tokens and
 * text it holds. The fixture shows an active window with the field focused and collects the states
 * the field reports, so a test can also prove that nothing was reported. Tests of token deletion
 * depend on time: the field counts as empty only some time after its text has gone, so they wait
 * between presses. The last two tests use no fixture and check a throttled key monitor and a list
 * view that remembers the row under a context click.
 */
#include "VornTrevani/ControlsViews/ClickedCollectionView.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/ControlsViews/KeyDownMonitor.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Tests compare a filter's option with this value and look for the menu entry "Type: Integer" made
// from its name and second value, so a change here must be followed there.
const FilterOption typeOption{QStringLiteral("Type"), {QStringLiteral("String"), QStringLiteral("Integer")}};

// A shown, active window holding a filter field and a second field beside it.
class FilterFieldTest : public ::testing::Test {
protected:
    FilterFieldTest()
    {
        auto* layout = new QVBoxLayout(&window);
        field = new FilterField(&window);
        field->setFilterOptions({typeOption});
        other = new QLineEdit(&window);
        other->setAccessibleName(QStringLiteral("Other field"));
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(360, 90);
        window.show();
        window.activateWindow();
        // The ASSERT macros return from the function and do not compile in a constructor. With
        // EXPECT, a window that never becomes active is reported but the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Connected after the options are set, so the list starts empty whatever the setup caused.
        QObject::connect(field, &FilterField::filterStateChanged, [this](const FilterState& state) { states.push_back(state); });
        field->textField()->setFocus();
    }

    // A key as the window system delivers it: to the window, then its focus.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    // Goes straight to the text field whichever widget has the focus, unlike press, which follows
    // the focus.
    void type(const QString& text) { QTest::keyClicks(field->textField(), text); }
    void waitPastTheEmptyDelay()
    {
        // Waits 40 ms beyond the delay, then polls for up to 250 x 20 ms, or 5 s. If the field
        // still isn't empty by then this returns without failing, and the caller's next check
        // shows it.
        QTest::qWait(FilterTextField::emptyDelayMs + 40);
        // A loaded machine fires the field's timer late: wait for the timer, not the clock.
        for (int tries = 0; tries < 250 && !field->textField()->isTextFieldEmpty(); ++tries)
            QTest::qWait(20);
    }
    std::vector<QString> tokenValues() const
    {
        std::vector<QString> values;
        for (const Filter& filter : field->filterState().filters)
            values.push_back(filter.value);
        return values;
    }

    // Owns both fields as its children, so the raw pointers below must not be deleted.
    QWidget window;
    FilterField* field = nullptr;
    QLineEdit* other = nullptr;
    std::vector<FilterState> states;
};

TEST_F(FilterFieldTest, ReturnTurnsTheTypedTextIntoAContainsTokenAtTheEnd)
{
    press(Qt::Key_Return);
    EXPECT_TRUE(states.empty()) << "an empty text adds no token";
    EXPECT_FALSE(field->clearButton()->isVisible()) << "nothing to clear";

    // Two spaces count as text: they are neither trimmed nor ignored, and become a token of their
    // own.
    type(QStringLiteral("  "));
    EXPECT_TRUE(field->clearButton()->isVisible()) << "text alone shows the clear button";
    press(Qt::Key_Return);
    type(QStringLiteral("id"));
    press(Qt::Key_Return);
    EXPECT_EQ(tokenValues(), (std::vector<QString>{QStringLiteral("  "), QStringLiteral("id")}));
    EXPECT_EQ(field->filterState().filters.back().type, FilterType::Contains);
    EXPECT_FALSE(field->filterState().filters.back().option);
    EXPECT_TRUE(field->textField()->text().isEmpty());
    // Fatal on a mismatch, because back() on an empty list is undefined.
    ASSERT_EQ(field->tokenViews().size(), 2);
    EXPECT_EQ(field->tokenViews().back()->labelText(), QStringLiteral("id"));
    test::processEventsFor(20);
    for (FilterItem* token : field->tokenViews()) {
        EXPECT_TRUE(token->isVisible()) << "a token added to the shown field shows";
        EXPECT_GT(token->width(), 0);
        // The visible region is clipped by the parent widgets, so equal widths mean that no part
        // of the token is cut off.
        EXPECT_EQ(token->visibleRegion().boundingRect().width(), token->width())
            << "and gets the room it wants before the text does";
    }

    field->clearButton()->click();
    EXPECT_TRUE(field->filterState().isEmpty()) << "no tokens and no text";
    EXPECT_TRUE(field->tokenViews().isEmpty());
    EXPECT_FALSE(field->clearButton()->isVisible());
}

TEST_F(FilterFieldTest, DeleteOnTheEmptyFieldRemovesTokensNewestFirstOnePerTenthOfASecond)
{
    for (const char* value : {"one", "two", "three"}) {
        type(QString::fromLatin1(value));
        press(Qt::Key_Return);
    }
    // The text is already empty after the last Return, but the flag that lets Backspace remove
    // tokens turns true only after the delay.
    EXPECT_FALSE(field->textField()->isTextFieldEmpty()) << "not before the delay";
    waitPastTheEmptyDelay();

    press(Qt::Key_Backspace);
    EXPECT_EQ(tokenValues(), (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two")}));
    // The removal of "three" starts the delay again, so this press leaves "one" and "two" alone.
    press(Qt::Key_Backspace);
    EXPECT_EQ(tokenValues().size(), 2u) << "a press faster than 0.1 s after a removal removes nothing more";
    waitPastTheEmptyDelay();
    press(Qt::Key_Backspace);
    EXPECT_EQ(tokenValues(), std::vector<QString>{QStringLiteral("one")});
    waitPastTheEmptyDelay();

    type(QStringLiteral("x"));
    // Backspace takes the letter and leaves the text empty, yet the same press must not go on to
    // remove a token.
    press(Qt::Key_Backspace);
    EXPECT_TRUE(field->textField()->text().isEmpty()) << "the letter goes";
    EXPECT_EQ(tokenValues(), std::vector<QString>{QStringLiteral("one")}) << "and the token stays";

    // With the delay over, only the focus on the other field can explain why the token stays.
    waitPastTheEmptyDelay();
    other->setFocus();
    press(Qt::Key_Backspace);
    EXPECT_EQ(tokenValues(), std::vector<QString>{QStringLiteral("one")}) << "another control has the keyboard";
    field->textField()->setFocus();
    press(Qt::Key_Backspace);
    // This press follows the one sent to the other field at once, so its effect may come late.
    // Polling for up to 1 s accepts that.
    EXPECT_TRUE(test::processEventsUntil([&] { return tokenValues().empty(); }, 1000))
        << "a press within the key's 50 ms throttle acts when it ends";
}

TEST_F(FilterFieldTest, TheMenuAddsOptionTokensWhosePillsSwitchOperatorAndValue)
{
    EXPECT_FALSE(field->filterMenu()->showsActiveFilters());
    QMenu* menu = field->filterMenu()->filterMenu();
    // Emitting the signal by hand runs what the menu does before it shows, without opening a popup
    // that would block or take the focus.
    emit menu->aboutToShow();
    QAction* integer = nullptr;
    QAction* clearAll = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Type: Integer"))
            integer = action;
        if (action->text() == QStringLiteral("Clear All Filters"))
            clearAll = action;
    }
    ASSERT_TRUE(integer && clearAll);
    integer->trigger();
    ASSERT_EQ(field->filterState().filters.size(), 1u);
    EXPECT_EQ(field->filterState().filters[0].type, FilterType::Is);
    EXPECT_EQ(field->filterState().filters[0].option, typeOption);
    EXPECT_TRUE(field->filterMenu()->showsActiveFilters()) << "the filled, accent-tinted symbol";

    // value(0) gives null for an empty list, which the next line turns into a failure instead of a
    // crash.
    FilterItem* pill = field->tokenViews().value(0);
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->labelText(), QStringLiteral(" Integer"));
    emit pill->tokenMenu()->aboutToShow();
    for (QAction* action : pill->tokenMenu()->actions())
        if (action->text().endsWith(QStringLiteral("is not"))) {
            action->trigger();
            break;
        }
    EXPECT_EQ(field->filterState().filters[0].type, FilterType::IsNot);
    EXPECT_EQ(field->filterState().filters[0].value, QStringLiteral("Integer")) << "the value stays";
    // The token is fetched again, not read through pill, so the check holds whether the switch
    // updated the view or replaced it.
    EXPECT_EQ(field->tokenViews().value(0)->labelText(), QStringLiteral("\u2260  Integer"));

    type(QStringLiteral("kept"));
    // The entry is looked up again after the second signal, so the test doesn't rely on clearAll
    // still pointing to a live action.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Clear All Filters"))
            action->trigger();
    EXPECT_TRUE(field->filterState().filters.empty());
    EXPECT_EQ(field->filterState().value, QStringLiteral("kept")) << "the typed text is kept";
    EXPECT_FALSE(field->filterMenu()->showsActiveFilters());

    FilterMenu plain;
    EXPECT_EQ(plain.property("symbolName").toString(), QStringLiteral("magnifyingglass")) << "no options: a plain symbol";
    EXPECT_FALSE(plain.menu());
}

TEST_F(FilterFieldTest, CodeSetsTheStateWithoutTellingAndEveryControlHasAHumanName)
{
    // Two tokens and the text "b" set in one call. The empty list below shows that the signal
    // stays silent for states set by code.
    field->setFilterState(FilterState{{Filter::typed(QStringLiteral("a")), Filter::chosen(typeOption, QStringLiteral("String"))},
        QStringLiteral("b")});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(field->tokenViews().size(), 2);
    EXPECT_EQ(field->textField()->text(), QStringLiteral("b"));
    // Comparing with an empty list, not a count, makes a failure print the names of the offending
    // controls.
    EXPECT_EQ(test::controlsWithoutHumanNames({&window}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(&window), QStringList());
    const QImage picture = window.grab().toImage();
    EXPECT_GT(test::distinctColours(picture), 3);
#ifdef VORN_SCREENSHOTS
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time.
    picture.save(QStringLiteral(VORN_SCREENSHOTS "/filter-field.png"));
#endif
}

TEST(KeyDownMonitor, ActsOnItsKeyAnywhereInTheApplicationThrottled)
{
    int calls = 0;
    // The counter is declared before the monitor and so outlives the callback that refers to it.
    KeyDownMonitor monitor(Qt::Key_Backspace, 50, [&] { ++calls; });
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    QTest::keyClick(first.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(calls, 1);
    QTest::keyClick(first.windowHandle(), Qt::Key_A);
    EXPECT_EQ(calls, 1) << "another key";
    // Two presses in another window inside the 50 ms interval: neither acts at once, and together
    // they add one call, taking the count from 1 to 2.
    QTest::keyClick(second.windowHandle(), Qt::Key_Backspace);
    QTest::keyClick(second.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(calls, 1) << "within the interval: later";
    EXPECT_TRUE(test::processEventsUntil([&] { return calls == 2; }, 1000)) << "once more when the interval ends";
    // Longer than another interval, so a second late call would have arrived by now.
    QTest::qWait(80);
    EXPECT_EQ(calls, 2) << "the presses of one interval act once";
}

TEST(ClickedCollectionView, RecordsTheItemUnderAContextClick)
{
    QStandardItemModel model;
    for (const char* name : {"a", "b", "c"})
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    ClickedCollectionView view;
    view.setModel(&model);
    view.resize(200, 200);
    view.show();
    EXPECT_FALSE(view.clickedIndex());
    const QRect third = view.visualRect(model.index(2, 0));
    // visualRect gives viewport coordinates, so the event is built from them and sent to the
    // viewport, not to the view.
    QContextMenuEvent onThird(QContextMenuEvent::Mouse, third.center(), view.viewport()->mapToGlobal(third.center()));
    QApplication::sendEvent(view.viewport(), &onThird);
    EXPECT_EQ(view.clickedIndex(), 2);
    // Inside the 200-pixel-high view but below its three short rows, so no item lies there. The
    // row recorded before must be forgotten, not kept.
    const QPoint below(10, 190);
    QContextMenuEvent between(QContextMenuEvent::Mouse, below, view.viewport()->mapToGlobal(below));
    QApplication::sendEvent(view.viewport(), &between);
    EXPECT_FALSE(view.clickedIndex()) << "a click between items";
}

} // namespace
} // namespace vorn
