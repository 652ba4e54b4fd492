// The pill text view as a person uses it: pills selected, walked, deleted,
// expanded, copied and pasted; positions across pills and emoji; Tab and
// Shift-Tab; several selections; line numbers; diagnostics on their lines;
// the context menus and quick help.

#include "EditorTestHost.h"

#include "VornEditor/Views/DiagnosticLineView.h"
#include "VornEditor/Views/LineNumberRulerView.h"
#include "VornEditor/Views/PillTextObject.h"
#include "VornEditor/Views/PillTextStorage.h"
#include "VornEditor/Views/QuickHelpPopover.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn::editor {
namespace {

using test::EditorTestHost;
using test::drainEvents;
using test::processEventsUntil;
using vorn::test::CapturedMessages;

// In storage each pill is one U+FFFC unit and the emoji two: "SELECT " fills 0 to 6, the pills
// stand at 7, 10 and 15, and the text is 16 units long. Many tests below use these positions as
// literals, so a change here moves them all.
const QString framed = QStringLiteral("SELECT <P#a#>, frame_reference('F1') \U0001F600 <P#b#>");

// A view holding «SELECT ⟨a⟩, ⟨Flights⟩ 😀 ⟨b⟩» (pasted, so its markup is read).
struct PilledHost : EditorTestHost {
    explicit PilledHost(const QString& markup = framed)
    {
        // The markup carries only the id F1; this lookup supplies the title that the frame pill
        // displays.
        editor->setFrameNameLookup({{QStringLiteral("F1"), QStringLiteral("Flights")}});
        // The paste goes in as an undoable edit, which the first test relies on when a single undo
        // empties the view.
        view().insertPillifiedText(markup);
        drainEvents();
    }
};

TEST(PillTextView, PastedMarkupAndReferencesArePillsAndTheRawTextWritesThemOut)
{
    PilledHost host;
    EXPECT_EQ(host.text(), QStringLiteral("SELECT \uFFFC, \uFFFC \U0001F600 \uFFFC"));
    EXPECT_EQ(host.raw(), QStringLiteral("SELECT a, frame_reference('F1') \U0001F600 b"));
    const auto& pills = host.view().pillTextStorage().pills();
    // Stops the test here if a pill is missing, since the indexing below would otherwise read past
    // the end.
    ASSERT_EQ(pills.size(), 3u);
    EXPECT_EQ(pills[0].position, 7);
    EXPECT_EQ(pills[1].position, 10);
    EXPECT_EQ(pills[2].position, 15) << "after the emoji's two units";
    host.view().undo();
    EXPECT_TRUE(host.text().isEmpty()) << "the paste and its pills are one step";
}

// The lowest row of `area` holding a pixel that `ink` accepts; -1 when none.
int lowestInk(const QImage& picture, const QRect& area, const std::function<bool(QColor)>& ink)
{
    // Rows are scanned from the bottom up, so the first match is already the lowest one and the
    // search can stop there.
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink(picture.pixelColor(x, y)))
                return y;
    return -1;
}

// Measured on a line of the editor's own font: a character the font lacks
// (an emoji) comes from a fallback font, which may make its line taller.
TEST(PillTextView, APillIsAsTallAsItsLineWithItsTextOnTheBaseline)
{
    PilledHost host(QStringLiteral("SELECT <P#a#>, frame_reference('F1') <P#b#>"));
    // "SELECT " takes seven units, so the first attachment character found is the "a" pill and not
    // the frame pill.
    const qsizetype at = host.text().indexOf(QChar(PillText::attachmentCharacter));
    ASSERT_EQ(at, 7);
    // Rounded outward to whole pixels, so the outermost rows may be covered only in part by the
    // pill.
    const QRect pill = host.view().rangeRects({at, 1}).front().toAlignedRect();
    // Viewport rectangles are used below as pixel coordinates of this picture, which fits a device
    // pixel ratio of 1.
    const QImage picture = host.view().viewport()->grab().toImage();
    const QColor grey(187, 187, 187);
    // The middle column is sampled because the rounded corners leave the page showing at both ends
    // of the top row.
    EXPECT_EQ(picture.pixelColor(pill.center().x(), pill.top()), grey) << "its top row";
    // One row above the aligned rectangle's last, which outward rounding may have left partly
    // uncovered.
    EXPECT_EQ(picture.pixelColor(pill.center().x(), pill.bottom() - 1), grey) << "its bottom rows";
    // The pill's white "a" and the text's dark "SELECT" end on one baseline.
    const QRect select = host.view().rangeRects({0, 6}).front().toAlignedRect();
    // Clear of its rounded corners (a fifth of its height), where the white page shows.
    const int corner = int(std::ceil(pill.height() / 5.0)) + 1;
    // The fill has a grey value of 187, below the limit of 230, so only the white letter counts as
    // ink. For a pill 20 pixels high, corner is 4 + 1 = 5, and five columns are cut from each
    // side.
    const int pillText
        = lowestInk(picture, pill.adjusted(corner, 0, -corner, 0), [](QColor c) { return qGray(c.rgb()) > 230; });
    // The limit of 100 ignores the white page and the paler antialiased edges of the dark letters.
    const int text = lowestInk(picture, select, [](QColor c) { return qGray(c.rgb()) < 100; });
    ASSERT_GE(pillText, 0);
    // One row of slack, as the two limits can cut the antialiased lower edges of the letters at
    // different rows.
    EXPECT_NEAR(pillText, text, 1);
}

TEST(PillTextView, PositionsAcrossPillsAndEmoji)
{
    PilledHost host;
    // Storage 15 is the last pill: raw adds 'a' (1 − 1), the reference (21 − 1).
    EXPECT_EQ(host.view().rawTextPosition(15), 15 + 20);
    // Position 11 comes right after the frame pill, so the full shift of 20 already applies there;
    // the "a" pill adds nothing because its raw text is also one unit long.
    EXPECT_EQ(host.view().rawTextPosition(11), 11 + 20);
    host.placeCaret(16);
    EXPECT_EQ(host.editor->cursorPosition(), 16);
    // The caret at 16 is the end of the stored text; 16 + 20 = 36 is the length of the raw text.
    EXPECT_EQ(host.editor->rawCursorPosition(), host.raw().size());
    const QString raw = host.raw();
    // The way back from raw to storage: the emoji starts at raw 32, and 32 − 20 = 12. Its length
    // stays 2, one surrogate pair in both texts.
    EXPECT_EQ(host.view().storageRange({raw.indexOf(QStringLiteral("\U0001F600")), 2}), (TextRange {12, 2}));
    // The 21 raw units from 10 to 30 fold into the single unit that holds the frame pill.
    EXPECT_EQ(host.view().storageRange({raw.indexOf(QStringLiteral("frame_reference")), 21}), (TextRange {10, 1}));
}

TEST(PillTextView, ClickingArrowsAndTabWalkThePlaceholders)
{
    PilledHost host;
    PillTextView& view = host.view();
    // Between the comma and the space: one unit past the end of the "a" pill, six before the "b"
    // pill at 15.
    host.placeCaret(9);
    host.press(Qt::Key_Tab);
    ASSERT_TRUE(view.hasSelectedPill()) << "Tab near a placeholder selects it";
    EXPECT_EQ(view.selectedPill()->contentStringValue(), u"a");
    host.press(Qt::Key_Tab);
    EXPECT_EQ(view.selectedPill()->contentStringValue(), u"b") << "the frame pill is passed over";
    host.press(Qt::Key_Tab);
    EXPECT_EQ(view.selectedPill()->contentStringValue(), u"a") << "wrapping to the first";
    // Right drops the selection and leaves the caret at the pill's far edge, 7 + 1 = 8.
    host.press(Qt::Key_Right);
    EXPECT_FALSE(view.hasSelectedPill());
    EXPECT_EQ(view.textCursor().position(), 8);
    // Crossing a pill by arrow takes two presses: the first selects it with the caret's move held
    // back, the second puts the caret on its other side, here at 7.
    host.press(Qt::Key_Left);
    ASSERT_TRUE(view.hasSelectedPill()) << "Left right after a pill selects it";
    host.press(Qt::Key_Left);
    EXPECT_FALSE(view.hasSelectedPill());
    EXPECT_EQ(view.textCursor().position(), 7);
    EXPECT_EQ(host.text(), QStringLiteral("SELECT \uFFFC, \uFFFC \U0001F600 \uFFFC")) << "no tab was typed";
}

TEST(PillTextView, OnlyFramePillsLeaveTabToTheText)
{
    // The reference in the starting text becomes a frame pill, the only pill here. As Tab walks
    // placeholders alone, it has nowhere to go and is typed as a character.
    EditorTestHost host(QStringLiteral("SELECT * FROM frame_reference('F1')"));
    host.placeCaret(0);
    host.press(Qt::Key_Tab);
    EXPECT_FALSE(host.view().hasSelectedPill());
    EXPECT_TRUE(host.text().startsWith(u'\t'));
}

TEST(PillTextView, ReturnExpandsAPlaceholderAndDeleteRemovesEitherKind)
{
    PilledHost host;
    PillTextView& view = host.view();
    view.selectPill(view.pillTextStorage().pill(7));
    host.press(Qt::Key_Return);
    // The raw text is the same before and after expansion, because a placeholder already writes
    // its content there; only the stored text shows the change.
    EXPECT_EQ(host.raw(), QStringLiteral("SELECT a, frame_reference('F1') \U0001F600 b"));
    EXPECT_EQ(host.text(), QStringLiteral("SELECT a, \uFFFC \U0001F600 \uFFFC")) << "the placeholder became its text";
    // The frame pill is still at 10: the "a" that replaced the placeholder takes one unit, just as
    // the attachment character did.
    view.selectPill(view.pillTextStorage().pill(10));
    host.press(Qt::Key_Return);
    EXPECT_TRUE(view.pillTextStorage().pill(10)) << "Return leaves a frame pill";
    // Selected afresh, so that the Backspace check does not depend on what Return did to the
    // selection.
    view.selectPill(view.pillTextStorage().pill(10));
    host.press(Qt::Key_Backspace);
    // The spaces from both sides of the removed pill now meet, hence two in a row after the comma.
    EXPECT_EQ(host.text(), QStringLiteral("SELECT a,  \U0001F600 \uFFFC"));
    EXPECT_EQ(view.textCursor().position(), 10);
    host.view().undo();
    EXPECT_TRUE(view.pillTextStorage().pill(10)) << "undo brings the pill back";
}

TEST(PillTextView, TypingOverAPillOrAfterItGivesPlainText)
{
    PilledHost host;
    PillTextView& view = host.view();
    // Typing replaces the selected "b" pill, leaving two pills. This edit comes first as it lies
    // behind position 11, which therefore keeps its place for the next one.
    view.selectPill(view.pillTextStorage().pill(15));
    host.type(QStringLiteral("z"));
    host.placeCaret(11);
    host.type(QStringLiteral("q"));
    EXPECT_EQ(view.pillTextStorage().pills().size(), 2u);
    EXPECT_EQ(host.raw(), QStringLiteral("SELECT a, frame_reference('F1')q \U0001F600 z"));
    // A cursor's charFormat() describes the character before it, so position 12 reads the "q" at
    // 11. Had that character taken on the format of the pill next to it, it would count as a pill
    // too.
    QTextCursor afterQ(view.document());
    afterQ.setPosition(12);
    EXPECT_FALSE(PillTextObject::isPill(afterQ.charFormat())) << "the typed character is not part of the pill";
}

TEST(PillTextView, CopiedPillsTravelAsTextAndPasteBackAsPills)
{
    PilledHost host;
    // From the "a" pill to the end of the text. Unlike the raw text, the copied text keeps the
    // <P#…#> markup; with the bare content "a" a paste could not tell a placeholder from plain
    // text.
    host.select(7, 16);
    host.view().copy();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, QStringLiteral("<P#a#>, frame_reference('F1') \U0001F600 <P#b#>"));
    EditorTestHost other;
    // The second editor needs its own lookup, since the copied text names the frame by id and not
    // by title.
    other.editor->setFrameNameLookup({{QStringLiteral("F1"), QStringLiteral("Flights")}});
    other.view().paste();
    EXPECT_EQ(other.text(), QStringLiteral("\uFFFC, \uFFFC \U0001F600 \uFFFC"));
    // Without "SELECT " the frame pill moves from 10 to 3. The cast yields null for any other kind
    // of pill, which the next assertion catches.
    const auto frame = std::dynamic_pointer_cast<FrameReferencePill>(other.view().pillTextStorage().pill(3));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->displayName(), u"Flights");
}

TEST(PillTextView, ClicksSelectPillsAndADoubleClickDeletesASelectedPlaceholder)
{
    PilledHost host;
    PillTextView& view = host.view();
    // Rectangles are worked out on each call, because deleting a pill shifts what follows it.
    const auto rectOf = [&](qsizetype position) { return view.rangeRects({position, 1}).front(); };
    const QPoint onA = rectOf(7).center().toPoint();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onA);
    ASSERT_TRUE(view.hasSelectedPill());
    EXPECT_EQ(view.pill(onA), view.selectedPill());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onA);
    // After the deletion position 7 holds the comma, so pill(7) is expected to be null; the &&
    // then keeps the content from being read through a null pointer.
    EXPECT_FALSE(view.pillTextStorage().pill(7) && view.pillTextStorage().pill(7)->contentStringValue() == u"a")
        << "deleted by the default answer";
    // The frame pill is now the first one, moved from 10 to 9, so its position is read from the
    // storage.
    const QPoint onFrame = rectOf(view.pillTextStorage().pills().front().position).center().toPoint();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onFrame);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onFrame);
    EXPECT_EQ(view.pillTextStorage().pills().size(), 2u) << "a double click leaves a frame pill";
}

TEST(PillTextView, ControlClickOnAFramePillAsksToJumpToItsFrame)
{
    PilledHost host;
    PillTextView& view = host.view();
    QStringList jumps;
    QObject::connect(&view, &PillTextView::jumpToFrameRequested, [&](const QString& id) { jumps.append(id); });
    const QPoint onFrame = view.rangeRects({10, 1}).front().center().toPoint();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, onFrame);
    // The signal carries the frame's id, not the title shown on the pill, and one click sends it
    // once.
    EXPECT_EQ(jumps, QStringList {QStringLiteral("F1")});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, view.rangeRects({7, 1}).front().center().toPoint());
    EXPECT_EQ(jumps.size(), 1) << "an ordinary pill opens nothing";
}

TEST(PillTextView, ContextMenusLeadWithTheirOwnItems)
{
    PilledHost host;
    PillTextView& view = host.view();
    host.setText(QStringLiteral("SELECT split(a, b) FROM frame_reference('F1')"));
    const QString& text = host.text();
    const QPoint onFrame = view.rangeRects({text.indexOf(QChar(0xFFFC)), 1}).front().center().toPoint();
    // The caller owns the returned menu. This one lives to the end of the test, so the open-menu
    // state checked below is read while the menu still exists.
    std::unique_ptr<QMenu> frameMenu(view.contextMenu(onFrame, {}));
    ASSERT_TRUE(frameMenu);
    EXPECT_EQ(frameMenu->actions().front()->text(), QStringLiteral("Jump to Frame"));
    EXPECT_TRUE(frameMenu->actions()[1]->isSeparator());
    EXPECT_TRUE(view.quickHelpState().isFramePillMenuOpen) << "the pill stays lit while its menu is open";

    // Position 8 is the "p" of "split", inside the word, so the menu has to find the whole word
    // around the click.
    const QPoint onSplit = view.rangeRects({8, 1}).front().center().toPoint();
    std::unique_ptr<QMenu> wordMenu(view.contextMenu(onSplit, {}));
    ASSERT_TRUE(wordMenu);
    const auto actions = wordMenu->actions();
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Show Quick Help"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Jump to Definition"));
    EXPECT_FALSE(actions[2]->isEnabled());
    // Triggered directly, without showing the menu, whose event loop would block the test.
    actions[0]->trigger();
    ASSERT_TRUE(view.quickHelpPopover());
    EXPECT_EQ(view.quickHelpPopover()->content()->info().symbolName, u"split");
    EXPECT_EQ(view.quickHelpPopover()->content()->width(), QuickHelpPopoverView::popoverWidth);
    view.quickHelpPopover()->close();

    const QPoint onSelect = view.rangeRects({2, 1}).front().center().toPoint();
    std::unique_ptr<QMenu> keywordMenu(view.contextMenu(onSelect, {}));
    ASSERT_TRUE(keywordMenu);
    EXPECT_NE(keywordMenu->actions().front()->text(), QStringLiteral("Show Quick Help")) << "keywords have no quick help";
    // With these modifiers the same call returns no menu but changes the selection: the new caret
    // joins the existing one, which makes the two ranges counted next.
    EXPECT_EQ(view.contextMenu(onSelect, Qt::ShiftModifier | Qt::ControlModifier), nullptr)
        << "Shift+Ctrl adds a caret instead";
    EXPECT_EQ(view.selectedRanges().size(), 2u);
}

TEST(PillTextView, AltOverACallBoxesItsHeadAndUnderlinesItsArguments)
{
    EditorTestHost host(QStringLiteral("x SPLIT(a, 'y,z') tail"));
    PillTextView& view = host.view();
    const QPoint onSplit = view.rangeRects({3, 1}).front().center().toPoint();
    QTest::mouseMove(view.viewport(), onSplit);
    // QTest::mouseMove takes no modifiers, so a move with Alt held is built by hand and sent to
    // the viewport.
    QMouseEvent move(QEvent::MouseMove, QPointF(onSplit), view.viewport()->mapToGlobal(QPointF(onSplit)), Qt::NoButton,
        Qt::NoButton, Qt::AltModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_TRUE(view.quickHelpState().isOptionHeld);
    // The name alone: "SPLIT" runs from 2 to 6, although the pointer is over its second letter.
    EXPECT_EQ(view.quickHelpState().hoveredRange, (TextRange {2, 5}));
    // 2 + 15 = 17, just past the parenthesis at 16. The comma inside 'y,z' at 13 belongs to a
    // string and does not cut the call short.
    EXPECT_EQ(view.quickHelpState().highlightRange, (TextRange {2, 15})) << "through the closing parenthesis";
    // Stands for Alt being released, which must clear the hovered range without another mouse
    // move.
    view.updateModifierHover(Qt::NoModifier);
    EXPECT_FALSE(view.quickHelpState().hoveredRange);
}

TEST(PillTextView, ShiftTabAndTabShiftLinesAndOneUndoRestoresThem)
{
    EditorTestHost host(QStringLiteral("a\n  b\n\tc"));
    // Position 7 is between the tab and the "c" of the third line, so the selection touches all
    // three lines and each of them is shifted, even those covered only in part.
    host.select(0, 7);
    host.press(Qt::Key_Tab);
    EXPECT_EQ(host.text(), u"\ta\n\t  b\n\t\tc");
    host.view().undo();
    EXPECT_EQ(host.text(), u"a\n  b\n\tc");
    host.select(0, 7);
    host.press(Qt::Key_Backtab);
    // The first line has no indent and stays, the second loses one of its two spaces, the third
    // its tab.
    EXPECT_EQ(host.text(), u"a\n b\nc") << "one tab or one space per line";
    host.placeCaret(0);
    host.press(Qt::Key_Backtab);
    EXPECT_EQ(host.text(), u"a\n b\nc") << "nothing to outdent: consumed all the same";
    host.placeCaret(1);
    // With no selection the tab goes in at the caret, after the "a", and not at the start of the
    // line.
    host.press(Qt::Key_Tab);
    EXPECT_EQ(host.text(), u"a\t\n b\nc") << "a caret inserts a tab";
}

TEST(PillTextView, AltJAddsTheNextOccurrenceAndTypingEditsEverySelection)
{
    EditorTestHost host(QStringLiteral("ab x ab y ab"));
    // The selected "ab" is what is searched for; the others start at 5 and 10, so two presses
    // select all three.
    host.select(0, 2);
    host.press(Qt::Key_J, Qt::AltModifier);
    host.press(Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(host.view().selectedRanges(), (SelectedRanges {{0, 2}, {5, 2}, {10, 2}}));
    host.press(Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(host.view().selectedRanges().size(), 3u) << "the wrap reaches an already selected one";
    host.type(QStringLiteral("c"));
    // One typed character replaces each two-unit selection, though the first replacements shift
    // the later ones.
    EXPECT_EQ(host.text(), u"c x c y c");
    host.view().undo();
    EXPECT_EQ(host.text(), u"ab x ab y ab") << "one edit for every selection";
    host.press(Qt::Key_Escape);
    EXPECT_EQ(host.view().selectedRanges().size(), 1u);
}

TEST(PillTextView, ArrowsCollapseSeveralSelections)
{
    EditorTestHost host(QStringLiteral("ab x ab"));
    host.view().setSelectedRanges({{0, 2}, {5, 2}});
    host.press(Qt::Key_Right);
    // Each selection collapses to its own end, 2 and 7, without moving on. The Left that follows
    // finds only carets and moves both back by one.
    EXPECT_EQ(host.view().selectedRanges(), (SelectedRanges {{2, 0}, {7, 0}}));
    host.press(Qt::Key_Left);
    EXPECT_EQ(host.view().selectedRanges(), (SelectedRanges {{1, 0}, {6, 0}})) << "carets only: each moves";
}

TEST(PillTextView, TheRulerNumbersEveryLineInViewIncludingAnEmptyLast)
{
    EditorTestHost host(QStringLiteral("a\nb\n"));
    const auto labels = host.view().lineNumberRuler()->visibleLabels();
    // The final line break opens a third, empty line, which gets a number as well.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].number, 1);
    EXPECT_EQ(labels[2].number, 3);
    EXPECT_LT(labels[0].top, labels[1].top);

    QString many;
    for (int line = 1; line <= 200; ++line)
        many += QStringLiteral("line %1 \U0001F600\n").arg(line);
    host.setText(many);
    // The scroll bar counts in lines here: a value of 9 puts nine lines above the view, so the
    // first label is 10. Each of those lines holds a two-unit emoji, which would upset a count
    // that mixed characters with units.
    host.view().verticalScrollBar()->setValue(9);
    drainEvents();
    EXPECT_EQ(host.view().lineNumberRuler()->visibleLabels().front().number, 10) << "emoji above do not shift it";
}

TEST(PillTextView, DiagnosticsLandOnTheirLinesAcrossPills)
{
    PilledHost host;
    host.setText(QStringLiteral("SELECT frame_reference('F1') x\nWHERE <bad>\nAND y"));
    const QString raw = host.raw();
    ASSERT_EQ(raw, u"SELECT frame_reference('F1') x\nWHERE <bad>\nAND y");
    const qsizetype bad = raw.indexOf(QStringLiteral("<bad>"));
    // Ranges are given in raw positions: "x" is at 29, "<bad>" at 37, and the last one starts at
    // 58 in a text of 48 units. The two at 37 share a line and therefore a badge.
    host.editor->updateDiagnostics({
        {{raw.indexOf(u'x'), 1}, DiagnosticSeverity::warning, QStringLiteral("x is unused"), std::nullopt},
        {{bad, 5}, DiagnosticSeverity::error, QStringLiteral("Syntax error"), std::nullopt},
        {{bad, 1}, DiagnosticSeverity::info, QStringLiteral("Hint"), std::nullopt},
        {{raw.size() + 10, 2}, DiagnosticSeverity::error, QStringLiteral("Beyond"), std::nullopt},
    });
    const auto& badges = host.view().lineDiagnosticViews();
    ASSERT_EQ(badges.size(), 2u) << "two lines, the one beyond the text skipped";
    EXPECT_EQ(badges[0]->messageText(), u"x is unused");
    EXPECT_EQ(badges[1]->messageText(), u"Syntax error") << "the most severe first";
    EXPECT_EQ(badges[1]->countText(), u"2");
    // The count is shown only when a line has more than one diagnostic.
    EXPECT_EQ(badges[0]->countText(), QString());
    EXPECT_LT(badges[0]->y(), badges[1]->y());
    // The second line's badge stands at the second line, not the first.
    const QTextBlock second = host.view().document()->findBlockByNumber(1);
    // The stored text is 20 units shorter than the raw text, so a raw position used unconverted
    // would miss this line: 37 is already past the 28 stored units.
    const QRectF secondLine = host.view().rangeRects({second.position(), 1}).front();
    EXPECT_NEAR(badges[1]->y(), secondLine.top(), 1.0);
    // QRect::right() is the last column inside the rectangle, so this means flush with the
    // viewport's edge.
    EXPECT_EQ(badges[1]->geometry().right(), host.view().viewport()->width() - 1);
    EXPECT_LE(badges[1]->width(), DiagnosticLineView::maximumWidth);

    host.editor->updateDiagnostics({});
    EXPECT_TRUE(host.view().lineDiagnosticViews().empty());
}

// A diagnostic outside the text is skipped and said in the editor's log,
// never on standard output; the others are still underlined.
TEST(PillTextView, ADiagnosticOutsideTheTextIsLoggedAndSkipped)
{
    PilledHost host;
    host.setText(QStringLiteral("a + b"));
    // Must be paired with GetCapturedStdout() below, as Google Test allows only one capture of
    // standard output at a time.
    testing::internal::CaptureStdout();
    QStringList said;
    {
        const CapturedMessages log("com.vorntrevani.Editor");
        host.editor->updateDiagnostics({
            {{4, 1}, DiagnosticSeverity::error, QStringLiteral("Unknown b"), std::nullopt},
            {{20, 2}, DiagnosticSeverity::warning, QStringLiteral("Beyond"), std::nullopt},
        });
        // Copied out while the capture is still alive; it ends with this block.
        said = log.messages();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(said, QStringList {QStringLiteral("Warning: Skipping invalid diagnostic range: {20, 2}, text length: 5")});
    EXPECT_EQ(host.view().lineDiagnosticViews().size(), 1u) << "the diagnostic inside the text still shows";
}

// A line's badge stands right of its text, never over it: a long message
// shortens to the room there; on a line whose text reaches the view's edge
// the badge is its icon alone.
TEST(PillTextView, ALinesBadgeLeavesItsTextReadable)
{
    EditorTestHost host;
    // Narrow enough for the long line to reach the edge while "SELECT 1" leaves room for a
    // message.
    host.window->resize(520, 300);
    const QString longLine = QStringLiteral("SELECT region, nothing_here FROM orders WHERE sales > 800 AND region <> 'x'");
    host.setText(QStringLiteral("SELECT 1\n") + longLine + QStringLiteral("\nSELECT 2"));
    // Lets the resize and the new text settle before badges are placed by the width and the text
    // ends.
    drainEvents();
    const QString raw = host.raw();
    const QString message = QStringLiteral("Referenced column \"nothing_here\" not found in FROM clause! Candidate bindings: region");
    host.editor->updateDiagnostics({
        {{0, 6}, DiagnosticSeverity::error, message, std::nullopt},
        {{raw.indexOf(QStringLiteral("nothing_here")), 12}, DiagnosticSeverity::error, message, std::nullopt},
    });
    drainEvents();
    const auto& badges = host.view().lineDiagnosticViews();
    ASSERT_EQ(badges.size(), 2u);
    const auto textEnd = [&](int blockNumber) {
        const QTextBlock block = host.view().document()->findBlockByNumber(blockNumber);
        // A block's length includes its separator, so the last character is at position + length −
        // 2. For "SELECT 1" that is 0 + 9 − 2 = 7, the "1". An empty line has no such character.
        const QRectF last = host.view().rangeRects({block.position() + block.length() - 2, 1}).back();
        return last.right();
    };
    EXPECT_GE(badges[0]->x(), textEnd(0)) << "right of \"SELECT 1\"";
    EXPECT_GT(badges[0]->width(), badges[0]->minimumSizeHint().width()) << "with its message, shortened";
    EXPECT_EQ(badges[0]->geometry().right(), host.view().viewport()->width() - 1);
    // Checks the premise of the next line: were there room beside the text, an icon-only badge
    // would prove nothing.
    ASSERT_GT(textEnd(1), host.view().viewport()->width() - 40) << "the long line reaches the edge";
    EXPECT_EQ(badges[1]->width(), badges[1]->minimumSizeHint().width()) << "its icon alone";
}

} // namespace
} // namespace vorn::editor

namespace vorn::editor {
namespace {

// The storage patches its text and the raw text where the document changed:
// after every kind of edit both still read as the whole document does (the
// raw text as a storage made anew over the same document writes it out).
TEST(PillTextView, TheStoredTextFollowsEveryEditAsTheWholeDocumentReads)
{
    PilledHost host;
    // Built from the document alone, independent of the storage. Qt marks block and line breaks
    // with U+2029 and U+2028, while the stored text uses a newline for both.
    const auto whole = [&] {
        QString text = host.view().document()->toRawText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        return text;
    };
    const auto same = [&] {
        // A new storage has to read the whole document, so it carries none of the patches that the
        // view's own storage has gathered.
        const PillTextStorage fresh(*host.view().document());
        return host.text() == whole() && host.view().rawText() == fresh.rawText();
    };
    // Without agreement before the first edit, a later mismatch could not be blamed on patching.
    ASSERT_TRUE(same());
    host.placeCaret(3);
    host.type(QStringLiteral("xy"));
    EXPECT_TRUE(same());
    // Beside and after the pills: «SELECT xy⟨a⟩, ⟨Flights⟩ 😀 ⟨b⟩».
    host.placeCaret(10);
    host.type(QStringLiteral("z"));
    EXPECT_TRUE(same());
    host.placeCaret(host.text().size());
    host.type(QStringLiteral(" end"));
    EXPECT_TRUE(same());
    // The caret is now right before the frame pill, so Backspace removes the space at 12 and the
    // pill shifts by one.
    host.placeCaret(13);
    host.press(Qt::Key_Backspace);
    EXPECT_TRUE(same());
    // Splits the text between the comma and the frame pill, so the pill moves to the new line and
    // the typed words go in ahead of it.
    host.press(Qt::Key_Return);
    host.type(QStringLiteral("line two"));
    EXPECT_TRUE(same());
    host.press(Qt::Key_Backspace);
    host.press(Qt::Key_Up);
    host.press(Qt::Key_Delete);
    EXPECT_TRUE(same());
    // Replaces everything at once, pills and line count included, so undo and redo below must each
    // carry a whole-document change.
    host.view().selectAll();
    host.view().insertPillifiedText(QStringLiteral("a\n<P#b#>\nc"));
    EXPECT_TRUE(same());
    host.view().undo();
    EXPECT_TRUE(same());
    host.view().redo();
    EXPECT_TRUE(same());
    // The empty document is the edge case: it still has one block, yet both texts must come out
    // empty.
    host.view().setPlainText(QString());
    EXPECT_TRUE(same());
    EXPECT_TRUE(host.text().isEmpty());
}

} // namespace
} // namespace vorn::editor
