// The Jump to Row panel as a person uses it: typed text, Return and Escape in
// its field, clicks into other windows.

#include "VornTrevani/SearchViews/JumpToRowPanel.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// Writes the hiding calls down in order, so a test sees both that "willHide" precedes "didHide"
// and that neither comes twice.
struct RecordingDelegate : SearchPanelDelegate {
    void searchPanelWillHide(AbstractSearchPanel&) override { events.push_back("willHide"); }
    // `chosen` is null in the hidings tested here, even after a valid row: the row number travels
    // through `onLineProvided`, not as a list item.
    void searchPanelDidHide(AbstractSearchPanel&, const SearchableItem* chosen) override
    {
        events.push_back(chosen ? "didHide " + chosen->identifier().toStdString() : "didHide");
    }
    std::vector<std::string> events;
};

// Opens the panel with its three ways out recorded: the row through `onLineProvided`, the refusal
// through `beep`, the hiding through the delegate. They are set before the panel shows.
class JumpToRowPanelTest : public ::testing::Test {
protected:
    JumpToRowPanelTest()
    {
        // The default locale decides how a number with a comma reads, so it is set to US English
        // for "1,000" whatever the machine uses.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window.resize(900, 600);
        window.show();
        panel = std::make_unique<JumpToRowPanel>(SearchPanelConfiguration {}, &window);
        panel->onLineProvided = [this](int64_t row) { provided.push_back(row); };
        // Replaces the sound by a counter, so a refusal can be checked and stays silent.
        panel->beep = [this] { ++beeps; };
        panel->setSearchDelegate(&delegate);
        panel->showPanel();
        drainEvents();
    }
    // The default locale belongs to the whole process, so it is set to C again for the tests that
    // follow.
    ~JumpToRowPanelTest() override { QLocale::setDefault(QLocale::c()); }

    // Types into the field as it stands: the text replaces what is selected and otherwise joins
    // what is there.
    void enter(const QString& text)
    {
        QTest::keyClicks(panel->searchField(), text);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
    }

    QWidget window;
    std::unique_ptr<JumpToRowPanel> panel;
    RecordingDelegate delegate;
    std::vector<int64_t> provided;
    int beeps = 0;
};

// The panel is placed by the screen of its parent window, not by the window's own position.
TEST_F(JumpToRowPanelTest, ShowsItsTitleAndPlaceholderOverTheWindow)
{
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Jump to Row");
    EXPECT_EQ(panel->searchField()->placeholderText(), "Row Number");
    EXPECT_EQ(panel->width(), 500);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel->hasCalculatedIntendedPosition());
    // Focus arrives through the event loop, so it is waited for and not read at once.
    EXPECT_TRUE(processEventsUntil([&] { return panel->searchField()->hasFocus(); })) << "the field takes the keys";
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_NEAR(panel->geometry().center().x(), screen.center().x(), 2) << "centred across the window's screen";
    // The panel's middle, not its top edge, lies a third down: on an area 900 high that begins at
    // 0, this is y = 300. The 2 allowed leaves room for rounding to whole pixels.
    EXPECT_NEAR(panel->geometry().center().y(), screen.top() + screen.height() / 3, 2) << "its middle a third down";

    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    QTest::keyClicks(panel->searchField(), QStringLiteral("42"));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(VORN_SCREENSHOTS "/jump-to-row-panel.png")));
}

// One text typed before Return, with the row it must give.
struct EntryCase {
    const char* name;
    QString text;
    std::optional<int64_t> row; // none: refused with the beep
};

// The fixture already derives from `testing::Test`, so just the parameter part is added.
// `TestWithParam` would bring in a second `Test` base.
class JumpToRowEntry : public JumpToRowPanelTest, public ::testing::WithParamInterface<EntryCase> { };

// Covers both outcomes of Return. A valid row is reported once and hides the panel, while a
// refused one beeps once and leaves the panel open.
TEST_P(JumpToRowEntry, ReturnReportsAValidRowOrBeepsAndKeepsTheText)
{
    const EntryCase& entry = GetParam();
    enter(entry.text);
    if (entry.row) {
        EXPECT_EQ(provided, std::vector<int64_t> {*entry.row});
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(delegate.events, (std::vector<std::string> {"willHide", "didHide"}));
        EXPECT_EQ(beeps, 0);
    } else {
        EXPECT_TRUE(provided.empty());
        EXPECT_TRUE(panel->isVisible()) << "invalid input never closes the panel";
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(panel->searchField()->selectedText(), entry.text) << "selected for a new try";
        // The new try replaces the selected text.
        enter(QStringLiteral("7"));
        // Shows that the refused text was replaced and not added to: "abc" would otherwise have
        // become "abc7" and been refused again.
        EXPECT_EQ(provided, std::vector<int64_t> {7});
    }
}

// Rows count from 1, so "1" is the lowest accepted and "0" is refused along with "-3". Spaces
// around a number are dropped, and the comma of "1,000" is read as grouping.
INSTANTIATE_TEST_SUITE_P(Entries, JumpToRowEntry,
    ::testing::Values(EntryCase {"SpacesAround", QStringLiteral(" 42 "), 42},
        EntryCase {"GroupedInEnglish", QStringLiteral("1,000"), 1000}, EntryCase {"One", QStringLiteral("1"), 1},
        EntryCase {"Zero", QStringLiteral("0"), std::nullopt}, EntryCase {"Negative", QStringLiteral("-3"), std::nullopt},
        EntryCase {"Letters", QStringLiteral("abc"), std::nullopt},
        EntryCase {"Fraction", QStringLiteral("2.5"), std::nullopt}),
    [](const ::testing::TestParamInfo<EntryCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Three spaces count as empty. Unlike "abc", they are not refused with a beep, and the panel
// stays.
TEST_F(JumpToRowPanelTest, ReturnInAnEmptyFieldDoesNothing)
{
    QTest::keyClicks(panel->searchField(), QStringLiteral("   "));
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(provided.empty());
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(delegate.events.empty());
}

// A valid number is in the field, yet Escape must not report it.
TEST_F(JumpToRowPanelTest, EscapeHidesWithoutARow)
{
    QTest::keyClicks(panel->searchField(), QStringLiteral("12"));
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(provided.empty());
    EXPECT_EQ(delegate.events, (std::vector<std::string> {"willHide", "didHide"}));
    // The remembered position is dropped with the hiding, so a screen or window changed in the
    // meantime is taken into account.
    EXPECT_FALSE(panel->hasCalculatedIntendedPosition()) << "placed anew on the next showing";
}

TEST_F(JumpToRowPanelTest, AClickIntoAnotherWindowHidesItOnce)
{
    // A click activates nothing here, so only the panel's watch on clicks hides it.
    QTest::mouseClick(panel->searchField(), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible()) << "a click into the panel itself";
    // The right button is used here and the left one further down, so the watch is not tied to one
    // button.
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(provided.empty());
    EXPECT_EQ(delegate.events, (std::vector<std::string> {"willHide", "didHide"}));

    // Hidden, it no longer watches the clicks.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(60, 60));
    drainEvents();
    // Still the two events of the first hiding; a second hiding would have made four.
    EXPECT_EQ(delegate.events.size(), 2u);
}

// The other way to lose the panel: no click at all, just another window becoming active.
TEST_F(JumpToRowPanelTest, HidesWhenItStopsBeingTheActiveWindow)
{
    // The panel has to be active first, or it would have nothing to lose when the other window
    // takes over.
    ASSERT_TRUE(processEventsUntil([&] { return panel->isActiveWindow(); }));
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }));
    EXPECT_TRUE(provided.empty());
    EXPECT_EQ(delegate.events, (std::vector<std::string> {"willHide", "didHide"}));
}

// With the callback empty, a valid row must still hide the panel, and Return must not try to call
// what is not there.
TEST_F(JumpToRowPanelTest, WithoutAReceiverReturnOnlyHides)
{
    panel->onLineProvided = nullptr;
    enter(QStringLiteral("3"));
    EXPECT_FALSE(panel->isVisible());
}

// The panels read by assistive technology: the field and the list of
// results have human names, and the panel binds no key twice.
TEST_F(JumpToRowPanelTest, ThePanelNamesItsFieldAndBindsNoKeyTwice)
{
    // The field's spoken name is the same text as its placeholder, which a person no longer sees
    // once something is typed.
    EXPECT_EQ(panel->searchField()->accessibleName(), QStringLiteral("Row Number"));
    EXPECT_EQ(controlsWithoutHumanNames({panel.get()}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(panel.get()), QStringList());
}

} // namespace
} // namespace vorn
