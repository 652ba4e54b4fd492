// The editor as its host uses it: typed pairs, the host's requests, one
// validation after the last key, completion triggered and accepted, dates
// read from typed text, and the panel's size.

#include "EditorTestHost.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include "VornEditor/Completion/CompletionEntities.h"
#include "VornEditor/Views/AutocompletePanelDetailView.h"
#include "VornEditor/Views/CompletionListModel.h"

#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

using test::EditorTestHost;
using test::drainEvents;
using test::processEventsUntil;

// One row of typing: text is loaded, caretStart to caretEnd is selected, typed is entered, and
// then the text must equal expected with the cursor at caret. Equal start and end mean a plain
// caret without a selection.
struct TypingCase {
    const char* name;
    QString text;
    qsizetype caretStart;
    qsizetype caretEnd;
    QString typed;
    QString expected;
    qsizetype caret;
};

// GoogleTest finds this through the argument's namespace and shows the row's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const TypingCase& row, std::ostream* out) { *out << row.name; }

class TypingPairs : public testing::TestWithParam<TypingCase> { };

TEST_P(TypingPairs, GiveTheTextAndCaret)
{
    const TypingCase& row = GetParam();
    EditorTestHost host(row.text);
    host.select(row.caretStart, row.caretEnd);
    host.type(row.typed);
    EXPECT_EQ(host.text(), row.expected);
    EXPECT_EQ(host.editor->cursorPosition(), row.caret);
}

// Positions count characters from 0. With "sum" and the caret at 3, "(" gives "sum()" and caret 4,
// between the two. In the second row the typed ")" steps over the one already added, so the result
// is "sum(a)" and not "sum(a))". An opener before a letter gets no partner, while one before a
// space or a line end does. Inside a literal a quote is entered alone.
INSTANTIATE_TEST_SUITE_P(Cases, TypingPairs,
    testing::Values(TypingCase {"OpenerAtTheEnd", QStringLiteral("sum"), 3, 3, QStringLiteral("("), QStringLiteral("sum()"), 4},
        TypingCase {"TypedThroughThePair", QStringLiteral("sum"), 3, 3, QStringLiteral("(a)"), QStringLiteral("sum(a)"), 6},
        TypingCase {"BeforeALetter", QStringLiteral("x"), 0, 0, QStringLiteral("("), QStringLiteral("(x"), 1},
        TypingCase {"BeforeASpace", QStringLiteral("a b"), 1, 1, QStringLiteral("["), QStringLiteral("a[] b"), 2},
        TypingCase {"AtALineEndWithALineAfter", QStringLiteral("a\nb"), 1, 1, QStringLiteral("("), QStringLiteral("a(\nb"), 2},
        TypingCase {"QuoteWrapsASelection", QStringLiteral("abc"), 0, 3, QStringLiteral("'"), QStringLiteral("'abc'"), 5},
        TypingCase {"QuotedValueTypedThrough", QStringLiteral("a = "), 4, 4, QStringLiteral("'x'"), QStringLiteral("a = 'x'"), 7},
        TypingCase {"QuoteInsideALiteral", QStringLiteral("'a b'"), 2, 2, QStringLiteral("'"), QStringLiteral("'a' b'"), 3}),
    [](const auto& row) { return std::string(row.param.name); });

// At caret 2 of "f() (a" the two sides of an empty pair surround the caret, so one Backspace takes
// both. At caret 3 of "f (a" the opener is followed by a letter, so it goes alone.
TEST(VornEditorView, BackspaceRemovesAnEmptyPairOnly)
{
    EditorTestHost host(QStringLiteral("f() (a"));
    host.placeCaret(2);
    host.press(Qt::Key_Backspace);
    EXPECT_EQ(host.text(), u"f (a");
    host.placeCaret(3);
    host.press(Qt::Key_Backspace);
    EXPECT_EQ(host.text(), u"f a");
    // One undo brings back just the last deletion: the "(" returns and the earlier pair stays
    // removed.
    host.view().undo();
    EXPECT_EQ(host.text(), u"f (a");
}

// The host counts each request separately, so a chord that raised two of them, or none, would show
// in the counters. The unchanged text proves that neither Return chord also broke the line.
TEST(VornEditorView, TheThreeControlRequestsReachTheHostAndTypeNothing)
{
    EditorTestHost host(QStringLiteral("SELECT 1"));
    host.press(Qt::Key_K, Qt::ControlModifier);
    host.press(Qt::Key_Return, Qt::ControlModifier);
    host.press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.clears, 1);
    EXPECT_EQ(host.runs, 1);
    EXPECT_EQ(host.applies, 1);
    EXPECT_EQ(host.text(), u"SELECT 1");
}

// Follows the debounce in real time, then repeats the wait for a text set by the host, which must
// be reported as a change but never as a validation.
TEST(VornEditorView, OneValidationAfterTheLastKeyAndNoneForTheHostsOwnText)
{
    EditorTestHost host;
    host.type(QStringLiteral("SEL"));
    // Shorter than the debounce, so the first three letters leave a validation pending when the
    // next key comes. The arithmetic below relies on debounceMilliseconds being above 400.
    QTest::qWait(400);
    host.type(QStringLiteral("ECT 1"));
    // "SELECT 1" has eight characters. The bound is a minimum, so further reports of the same text
    // are allowed.
    EXPECT_GE(host.changes.size(), 8) << "one change per character";
    EXPECT_EQ(host.changes.back(), u"SELECT 1");
    // By now a full debounce has passed since "SEL", but 400 ms less than that since the last key.
    // A timer that was not restarted would have fired already.
    QTest::qWait(VornEditorView::debounceMilliseconds - 400);
    EXPECT_TRUE(host.validations.isEmpty()) << "restarted by every key";
    ASSERT_TRUE(processEventsUntil([&] { return !host.validations.isEmpty(); }, 3000));
    // Keeps listening after the first validation, so that a second one for the same burst would
    // end up in the list compared below.
    QTest::qWait(300);
    EXPECT_EQ(host.validations, QStringList {QStringLiteral("SELECT 1")});

    // Emptied so that the final check sees only what setText() causes.
    host.validations.clear();
    host.editor->setText(QStringLiteral("SELECT frame_reference('F1')"));
    EXPECT_EQ(host.text(), u"SELECT 1") << "set on the next turn of the loop";
    drainEvents();
    // U+FFFC stands for the whole frame reference in the shown text, where it became one pill. The
    // change reported to the host still spells the reference out.
    EXPECT_EQ(host.text(), QStringLiteral("SELECT \uFFFC"));
    EXPECT_EQ(host.changes.back(), u"SELECT frame_reference('F1')");
    // Waits longer than the debounce, since an empty list any earlier would prove nothing.
    QTest::qWait(VornEditorView::debounceMilliseconds + 200);
    EXPECT_TRUE(host.validations.isEmpty());
}

// --- Completion triggers.

struct TriggerCase {
    const char* name;
    QString text;
    qsizetype caret;
    QString typed;
    // Gives the editor one known value, "Boston" of the column city, before anything is typed.
    bool withValues;
    // Whether the panel is visible once all of typed has been entered, not after each character.
    bool opens;
};

void PrintTo(const TriggerCase& row, std::ostream* out) { *out << row.name; }

class CompletionTrigger : public testing::TestWithParam<TriggerCase> { };

TEST_P(CompletionTrigger, OpensThePanelOrNot)
{
    const TriggerCase& row = GetParam();
    EditorTestHost host(row.text);
    if (row.withValues)
        host.editor->setValueCompletions({{QStringLiteral("Boston"), QStringLiteral("city"), 3, ColumnValueEntity::ValueType::string}});
    host.placeCaret(row.caret);
    host.type(row.typed);
    // Lets queued work finish first, so that a panel opened or closed from the event loop is
    // already in its final state.
    drainEvents();
    EXPECT_EQ(host.panelVisible(), row.opens);
}

// In "city = ''" caret 8 lies between the quotes, where a letter opens the panel only if there are
// values to offer. The two dot rows type the same "name." and differ in what follows: with " x"
// after it the panel opens, at the end of the text it stays closed.
INSTANTIATE_TEST_SUITE_P(Cases, CompletionTrigger,
    testing::Values(TriggerCase {"ALetter", QStringLiteral(" x"), 0, QStringLiteral("s"), false, true},
        TriggerCase {"ADigit", QStringLiteral(" x"), 0, QStringLiteral("1"), false, false},
        TriggerCase {"AnUnderscore", QStringLiteral(" x"), 0, QStringLiteral("_"), false, false},
        TriggerCase {"AfterTwoHyphens", QStringLiteral(" x"), 0, QStringLiteral("-- s"), false, false},
        TriggerCase {"InQuotesWithValues", QStringLiteral("city = ''"), 8, QStringLiteral("B"), true, true},
        TriggerCase {"InQuotesWithoutValues", QStringLiteral("city = ''"), 8, QStringLiteral("B"), false, false},
        TriggerCase {"DotChainWithTextAfter", QStringLiteral(" x"), 0, QStringLiteral("name."), false, true},
        TriggerCase {"DotAtTheVeryEnd", QString(), 0, QStringLiteral("name."), false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The order matters, as each key starts from the state the one before left: row 0 selected, row 1
// selected, closed, still closed, opened again, accepted.
TEST(VornEditorView, UpDownReturnAndEscapeDriveThePanelWithoutLeavingTheText)
{
    EditorTestHost host(QStringLiteral(" x"));
    host.placeCaret(0);
    host.type(QStringLiteral("s"));
    ASSERT_TRUE(host.panelVisible());
    // The keys below go to the text view, which can pass them to the panel only as long as it
    // keeps the focus itself.
    EXPECT_TRUE(host.view().hasFocus()) << "the panel never takes the focus";
    // No key of the editor is bound twice or kept by the desktop.
    EXPECT_EQ(vorn::test::shortcutsBoundTwice(host.view().window()), QStringList());
    EXPECT_EQ(vorn::test::shortcutsTheDesktopKeeps(host.view().window()), QStringList());
    EXPECT_EQ(host.list().selectedRow(), 0);
    host.press(Qt::Key_Up);
    EXPECT_EQ(host.list().selectedRow(), 0) << "up on the first row stays";
    host.press(Qt::Key_Down);
    EXPECT_EQ(host.list().selectedRow(), 1);
    host.press(Qt::Key_Escape);
    EXPECT_FALSE(host.panelVisible());
    host.press(Qt::Key_Escape);
    EXPECT_FALSE(host.panelVisible()) << "Escape with the panel closed goes on to the host";
    // The text is now "s x" with the caret after the "s", so the panel opens for that word without
    // another letter being typed.
    host.press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(host.panelVisible()) << "Ctrl+Space opens it for the word";
    // Read before Return, because accepting closes the panel and the expected text needs the entry
    // that was in front.
    const QString chosen = host.list().suggestions().front().insertionText();
    host.press(Qt::Key_Return);
    EXPECT_FALSE(host.panelVisible());
    // The entry replaces the "s" that was typed, so the text holds the entry once, followed by the
    // " x" from the start.
    EXPECT_EQ(host.text(), chosen + QStringLiteral(" x")) << "Return inserts the entry, no line break";
}

// Calls panelItemSelected() directly with an item built from the editor's own values, so neither
// the panel nor its filter takes part.
TEST(VornEditorView, AcceptedValuesGoInsideTheLiteralWithTheirQuotesDoubled)
{
    EditorTestHost host(QStringLiteral("name = 'O' AND x"));
    host.editor->setValueCompletions({{QStringLiteral("O'Brien"), QStringLiteral("name"), 2, ColumnValueEntity::ValueType::string}});
    // Caret 9 lies between the O and the closing quote. Both the O and that quote are replaced,
    // otherwise the result would end in two quotes.
    host.placeCaret(9);
    host.editor->panelItemSelected(valueCompletionItems(host.editor->valueCompletions()).front());
    EXPECT_EQ(host.text(), u"name = 'O''Brien' AND x") << "up to and including the closing quote";
    // Seven characters of "name = " and ten of 'O''Brien' give 17, the place right after the
    // closing quote.
    EXPECT_EQ(host.editor->cursorPosition(), 17);

    EditorTestHost doubleQuoted(QStringLiteral("x = \"O"));
    doubleQuoted.editor->setValueCompletions({{QStringLiteral("O\"B"), QStringLiteral("x"), 1, ColumnValueEntity::ValueType::string}});
    // The end of the text, inside a literal that was never closed, so here the closing quote has
    // to come from the insertion. A double quote in the value is doubled because the literal is
    // opened by one.
    doubleQuoted.placeCaret(6);
    doubleQuoted.editor->panelItemSelected(valueCompletionItems(doubleQuoted.editor->valueCompletions()).front());
    EXPECT_EQ(doubleQuoted.text(), u"x = \"O\"\"B\"") << "closed with the literal's own quote";
}

TEST(VornEditorView, AFunctionInsertsPlaceholdersAndSelectsTheFirst)
{
    EditorTestHost host(QStringLiteral("spl x"));
    host.placeCaret(3);
    const VornEditorLanguage language = VornEditorLanguage::exampleVornSQL();
    // The item shares ownership of a copy of the function, which stays valid after the local
    // language is gone. The test relies on the first example function being split with the
    // parameters string and separator.
    const CompletionItem split{language.functions.front().name, {}, CompletionType::function,
        std::make_shared<LanguageFunction>(language.functions.front())};
    host.editor->panelItemSelected(split);
    // text() shows one U+FFFC for each placeholder pill, while raw() spells out the pill's
    // content. The typed "spl" is replaced, and " x" after it stays.
    EXPECT_EQ(host.text(), QStringLiteral("split(\uFFFC, \uFFFC) x"));
    EXPECT_EQ(host.raw(), u"split(string, separator) x");
    // The first pill need not be selected as soon as the call returns, so the test lets events run
    // for up to a second.
    ASSERT_TRUE(processEventsUntil([&] { return host.view().hasSelectedPill(); }, 1000));
    EXPECT_EQ(host.view().selectedPill()->contentStringValue(), u"string");
    host.type(QStringLiteral("name"));
    EXPECT_EQ(host.raw(), u"split(name, separator) x") << "typed over the placeholder";

    // A second host, because the typing above has already added its own steps to the first one's
    // undo history.
    EditorTestHost undone(QStringLiteral("spl x"));
    undone.placeCaret(3);
    undone.editor->panelItemSelected(split);
    undone.view().undo();
    EXPECT_EQ(undone.text(), u"spl x") << "the insertion and its pills undo as one step";
    undone.view().redo();
    // Compared as raw text, which shows that redo restores the pills with their content and not
    // just the replacement characters.
    EXPECT_EQ(undone.raw(), u"split(string, separator) x");
}

TEST(VornEditorView, AFrameBecomesOnePillAndAColumnAQuotedIdentifier)
{
    EditorTestHost host(QStringLiteral("SELECT * FROM Fl "));
    // Maps the frame's id to its name: the raw text refers to F-1, while the pill displays
    // Flights.
    host.editor->setFrameNameLookup({{QStringLiteral("F-1"), QStringLiteral("Flights")}});
    host.placeCaret(16);
    host.editor->panelItemSelected(frameCompletionItems({{QStringLiteral("Flights"), QStringLiteral("F-1"), std::nullopt}}).front());
    EXPECT_EQ(host.text(), QStringLiteral("SELECT * FROM \uFFFC "));
    // "Fl" stood at 14 and 15. The pill takes the single position 14, so the caret ends at 15,
    // however long the reference is in the raw text.
    EXPECT_EQ(host.editor->cursorPosition(), 15) << "right after the pill";
    EXPECT_EQ(host.raw(), u"SELECT * FROM frame_reference('F-1') ");
    // Looked up by its position in the shown text. The cast gives null for any other kind of pill,
    // hence the assertion before it is used.
    const auto pill = std::dynamic_pointer_cast<FrameReferencePill>(host.view().pillTextStorage().pill(14));
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->displayName(), u"Flights");

    EditorTestHost column(QStringLiteral("tot"));
    column.placeCaret(3);
    column.editor->panelItemSelected(columnCompletionItems({{QStringLiteral("total \"amount\""), QStringLiteral("Sales"),
        QStringLiteral("DOUBLE"), std::nullopt}}).front());
    // The name is wrapped in double quotes and each quote inside it is doubled, so total "amount"
    // ends with three quotes in a row.
    EXPECT_EQ(column.text(), u"\"total \"\"amount\"\"\"");
}

TEST(VornEditorView, AfterAPointOnlyTheFunctionsThatTakeTheValueAreOffered)
{
    EditorTestHost host(QStringLiteral("name. x"));
    // The column's type decides what may follow the point: name is declared STRING, so functions
    // for other types must be missing.
    host.editor->setColumnCompletions({{QStringLiteral("name"), QStringLiteral("Sales"), QStringLiteral("STRING"), std::nullopt}});
    host.placeCaret(5);
    const auto candidates = host.editor->completionCandidates();
    // Without this an empty list would pass the loop below without checking anything.
    ASSERT_FALSE(candidates.items.empty());
    for (const CompletionItem& item : candidates.items) {
        EXPECT_TRUE(item.isDotChainMethod);
        EXPECT_NE(item.title, u"unnest") << "a list function does not take a string";
    }
}

// --- Dates read from what is typed in a date column's literal.

struct DateCase {
    const char* name;
    ColumnValueEntity::ValueType type;
    QString typed;
    // The dates expected, in the order in which they are offered. An empty list means that no date
    // may be offered at all.
    QStringList canonical;
};

void PrintTo(const DateCase& row, std::ostream* out) { *out << row.name; }

class DateCandidates : public testing::TestWithParam<DateCase> { };

// The column has one value, 2025-01-01. It must stay last in the list while the dates read from
// the typed text come before it.
TEST_P(DateCandidates, ComeFirstThenTheColumnsValues)
{
    const DateCase& row = GetParam();
    EditorTestHost host(QStringLiteral("d = ''"));
    host.editor->setValueCompletions({{QStringLiteral("2025-01-01"), QStringLiteral("d"), 5, row.type}});
    host.placeCaret(5);
    host.type(row.typed);
    drainEvents();
    const auto candidates = host.editor->completionCandidates();
    EXPECT_TRUE(candidates.prefixSearch);
    // Collects the date entries alone but keeps their order, so that the most likely reading has
    // to come first.
    QStringList dates;
    for (const CompletionItem& item : candidates.items) {
        if (item.type == CompletionType::dateSuggestion)
            dates.append(item.title);
    }
    EXPECT_EQ(dates, row.canonical);
    ASSERT_FALSE(candidates.items.empty());
    EXPECT_EQ(candidates.items.back().type, CompletionType::columnValue);
    if (!row.canonical.isEmpty()) {
        // Found under what was typed, whatever the prefix filter.
        ASSERT_TRUE(host.panelVisible());
        // "3/4" is no prefix of "2025-03-04", so an ordinary prefix filter would drop the very
        // entry it produced.
        EXPECT_EQ(host.list().suggestions().front().title, row.canonical.front());
    }
}

// The expected days are literal days of 2025, so they hold only if the host reads them from a
// fixed day and not from the clock. "3/4" is read as 4 March and then as 3 April, and a timestamp
// column adds midnight to both. A text column gets no dates from the same input.
INSTANTIATE_TEST_SUITE_P(Cases, DateCandidates,
    testing::Values(DateCase {"MonthFirstThenDayFirst", ColumnValueEntity::ValueType::date, QStringLiteral("3/4"),
                        {QStringLiteral("2025-03-04"), QStringLiteral("2025-04-03")}},
        DateCase {"MidnightOnTwelveHours", ColumnValueEntity::ValueType::time, QStringLiteral("12am"), {QStringLiteral("00:00:00")}},
        DateCase {"AnOffsetKeptAsTyped", ColumnValueEntity::ValueType::timeWithOffset, QStringLiteral("10:00 GMT-3"),
            {QStringLiteral("10:00:00-03:00")}},
        DateCase {"NextFriday", ColumnValueEntity::ValueType::date, QStringLiteral("next friday"), {QStringLiteral("2025-03-21")}},
        DateCase {"Thanksgiving", ColumnValueEntity::ValueType::date, QStringLiteral("thanksgiving"), {QStringLiteral("2025-11-27")}},
        DateCase {"ATimestamp", ColumnValueEntity::ValueType::timestamp, QStringLiteral("3/4"),
            {QStringLiteral("2025-03-04 00:00:00"), QStringLiteral("2025-04-03 00:00:00")}},
        DateCase {"TextValuesHaveNone", ColumnValueEntity::ValueType::string, QStringLiteral("3/4"), {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Checks both sides of the height rule: many matches for "e" reach the limit of 250, and "esca"
// leaves few enough for the height to follow the rows.
TEST(VornEditorView, ThePanelIsTenRowsHighAtMostAndOpensBelowWhenAsked)
{
    EditorTestHost host(QStringLiteral(" x"));
    host.editor->setPreferredPanelPosition(PanelPosition::below);
    host.placeCaret(0);
    host.type(QStringLiteral("e"));
    ASSERT_TRUE(host.panelVisible());
    EXPECT_EQ(host.list().tableHeight(), 250) << "more than ten keywords and functions hold an 'e'";
    EXPECT_EQ(host.list().detailPosition(), DetailPosition::bottom);
    // cursorRect() is in viewport coordinates and the panel's geometry in global ones, so the
    // caret has to be mapped through the viewport, not through the view with its frame.
    const QRect caret = host.view().cursorRect();
    EXPECT_GE(host.editor->autocompletePanel()->geometry().top(), host.view().viewport()->mapToGlobal(caret.topLeft()).y())
        << "under the caret's line";
    // Its corners are rounded (8 points): the window's shape leaves them out.
    const AutocompletePanel& panel = *host.editor->autocompletePanel();
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(panel.mask().contains(QPoint(panel.width() - 1, panel.height() - 1)));
    // With a radius of 8 the curve meets the top edge at x = 8, so this point belongs to the
    // window although the corner does not.
    EXPECT_TRUE(panel.mask().contains(QPoint(8, 0)));
    EXPECT_TRUE(panel.mask().contains(panel.rect().center()));
    host.type(QStringLiteral("sca"));
    ASSERT_TRUE(host.panelVisible());
    const auto rows = qsizetype(host.list().suggestions().size());
    // The formula below holds only under ten rows: nine give 235, but ten would give 260 and are
    // held at 250.
    ASSERT_LT(rows, 10);
    EXPECT_EQ(host.list().tableHeight(), 25 * rows + 10) << "25 a row and the insets";
}

// A dark editor shows dark scroll bars also in a light application, and a
// light theme gives the application's back: the bar as painted, not only its
// palette.
TEST(VornEditorView, TheScrollBarsFollowTheThemesAppearance)
{
    // Enough lines to overflow the view, since without overflow there might be no visible scroll
    // bar to sample.
    QString lines;
    for (int line = 0; line < 200; ++line)
        lines += QStringLiteral("SELECT %1\n").arg(line);
    EditorTestHost host(lines);
    QScrollBar& bar = *host.view().verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    const auto lightness = [&] {
        // Renders the bar afresh at each call, so the same function gives the colour under
        // whichever theme is set at that moment.
        const QImage painted = bar.grab().toImage();
        // The track, below the knob at the top.
        return painted.pixelColor(painted.width() / 2, painted.height() * 3 / 4).lightness();
    };
    // Taken before any theme change, as the reference that the bar must match exactly after dark
    // and back. Lightness runs from 0 to 255.
    const int light = lightness();
    host.editor->setTheme(VornEditorTheme::darkTheme());
    EXPECT_LT(lightness(), 90) << "dark in the dark theme";
    EXPECT_GT(light, 150) << "light in the light theme";
    host.editor->setTheme(VornEditorTheme::lightTheme());
    EXPECT_EQ(lightness(), light) << "the application's own again";

    // This view is constructed dark, without a setTheme() call, and the test never shows it, so
    // its palette is read instead of its pixels.
    VornEditorView dark(lines, VornEditorTheme::darkTheme(), VornEditorLanguage::exampleVornSQL());
    EXPECT_EQ(dark.textView()->verticalScrollBar()->palette().color(QPalette::Button),
        QColor(30, 32, 40)) << "built dark";
}

// --- Colours after an edit are those a whole reading of the text gives.

struct ColourEdit {
    // Counted in the document as the earlier edits of the row have left it, not in the original
    // text.
    int position;
    // How many characters after position are replaced. Zero makes it a plain insertion.
    int removed;
    // Empty makes it a pure deletion of the removed characters.
    const char* inserted;
};

struct RecolourCase {
    const char* name;
    const char* text;
    std::vector<ColourEdit> edits;
};

class Recolouring : public ::testing::TestWithParam<RecolourCase> {};

// Each block's coloured ranges, as (start, length, colour) text.
QStringList colouredRanges(const PillTextView& view)
{
    // Gives one string per block, and a block without colours still gives its number with empty
    // brackets, so a block gained or lost shows as a difference. The ranges come from the block's
    // layout, not from the character formats stored in the document. HexArgb also makes a
    // difference in opacity count.
    QStringList out;
    for (QTextBlock block = view.document()->firstBlock(); block.isValid(); block = block.next()) {
        QStringList ranges;
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            ranges.append(QStringLiteral("%1+%2:%3").arg(range.start).arg(range.length).arg(range.format.foreground().color().name(QColor::HexArgb)));
        out.append(QStringLiteral("%1[%2]").arg(block.blockNumber()).arg(ranges.join(u' ')));
    }
    return out;
}

TEST_P(Recolouring, EachEditColoursAsTheWholeTextDoes)
{
    // One editor lives through all edits of the row, so a wrong colour left by one edit can still
    // be caught after the next.
    const RecolourCase& row = GetParam();
    EditorTestHost host(QString::fromUtf8(row.text));
    for (const ColourEdit& edit : row.edits) {
        // Edits the document through a cursor and sends no key events, so a quote is entered just
        // as the row gives it.
        QTextCursor cursor(host.view().document());
        cursor.setPosition(edit.position);
        // Moving with KeepAnchor selects the characters to remove, and insertText() then replaces
        // that selection in a single edit.
        cursor.setPosition(edit.position + edit.removed, QTextCursor::KeepAnchor);
        cursor.insertText(QString::fromUtf8(edit.inserted));
        drainEvents();
        // A new editor given the edited text has no earlier colours to reuse, so its ranges are
        // the reference for the incremental ones.
        EditorTestHost whole(host.raw());
        EXPECT_EQ(colouredRanges(host.view()), colouredRanges(whole.view()))
            << "after inserting \"" << edit.inserted << "\" at " << edit.position << " over " << edit.removed;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Recolouring,
    ::testing::Values(
        RecolourCase {"AQuoteOpensAndClosesAString", "SELECT a, 1 FROM t\nWHERE b = 'x' -- note\nAND c > 2\n",
            {{7, 0, "'"}, {7, 1, ""}, {19, 0, "'"}, {20, 0, "'"}}},
        RecolourCase {"ABlockCommentOpensOverLines", "SELECT a\nFROM t\nWHERE count(*) > 3\n",
            {{0, 0, "/*"}, {10, 0, "*/"}, {0, 2, ""}}},
        RecolourCase {"AKeywordTypedAndBrokenAgain", "SELECT x FROM t WHERE y = 1\n", {{9, 4, "FRO"}, {9, 3, "FROM"}, {27, 0, " ORDER"}}},
        RecolourCase {"ALineCommentAndAPasteOfLines", "SELECT 1\nSELECT 'a''b'\nSELECT 3\n",
            {{9, 0, "-- "}, {9, 3, ""}, {18, 0, "\nFROM u\nWHERE 'q\n"}}},
        RecolourCase {"AnEscapedQuoteInAString", "SELECT 'O''Hare', 2\n", {{11, 1, ""}, {11, 0, "'"}, {0, 0, "  "}}},
        RecolourCase {"EditsAtTheEnd", "SELECT 1", {{8, 0, " + 2"}, {8, 4, ""}, {0, 8, "FROM"}}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn::editor
