// The prompt card's keys and height, and the question card's selection,
// heights and answers: the answer leaves the card only on Skip or Submit.

#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"
#include "VornTrevani/IntelligencePanelViews/CardControls.h"
#include "VornTrevani/IntelligencePanelViews/GlowViews.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceInputItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

using test::processEventsUntil;
using Mode = IntelligenceQuestionItemView::Mode;

// Fixture for the prompt card as a window of its own. It waits for exposure and then moves focus
// into the text view, so a test can send keys at once. EXPECT_TRUE is used because GoogleTest's
// fatal ASSERT macros return from the function and cannot stand in a constructor; a failed
// exposure is recorded and the test carries on.
struct Prompt {
    Prompt()
    {
        card.resize(500, 50);
        card.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&card));
        card.focusPrompt();
    }
    void type(const QString& text) { QTest::keyClicks(card.promptTextView(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(card.promptTextView(), key, modifiers); }
    IntelligenceInputItemView card;
};

// One Return press: `submitted` lists the text of each emission expected, empty when nothing may
// be sent, and `textAfter` is what the editor must hold afterwards.
struct KeyCase {
    const char* name;
    QString typed;
    Qt::KeyboardModifiers modifiers;
    QStringList submitted;
    QString textAfter;
};

class PromptKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PromptKeys, ReturnSubmitsTrimmedTextAndNeverInsertsALine)
{
    const KeyCase& c = GetParam();
    Prompt prompt;
    // Attached before typing, so an emission caused by the typing itself would be counted too.
    QSignalSpy submitted(&prompt.card, &IntelligenceInputItemView::submitted);
    prompt.type(c.typed);
    prompt.press(Qt::Key_Return, c.modifiers);
    QStringList got;
    // Collecting every emission lets one list comparison check both the count and the text: a
    // second submission of the same prompt would fail as well.
    for (const auto& call : submitted)
        got << call.at(0).toString();
    EXPECT_EQ(got, c.submitted);
    // Trimming applies to the emitted copy alone. In the "Trimmed" row the signal carries "sales
    // by month" while the editor keeps its two leading spaces and the trailing one.
    EXPECT_EQ(prompt.card.text(), c.textAfter);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, PromptKeys,
    ::testing::Values(KeyCase{"Empty", QString(), {}, {}, QString()},
                      KeyCase{"OnlySpaces", QStringLiteral("   "), {}, {}, QStringLiteral("   ")},
                      KeyCase{"Trimmed", QStringLiteral("  sales by month "), {}, {QStringLiteral("sales by month")},
                              QStringLiteral("  sales by month ")},
                      KeyCase{"ShiftReturnBreaksTheLine", QStringLiteral("a"), Qt::ShiftModifier, {}, QStringLiteral("a\n")}),
    [](const auto& row) { return std::string(row.param.name); });

struct SetupNoticeCase {
    const char* name;
    int fontScale; // percent of the cards' own sizes
    // Text of the button that leads to the setup; empty means the notice comes without a button.
    QString action;
};

class PromptSetupNotice : public ::testing::TestWithParam<SetupNoticeCase> {};

// What keeps the assistant from answering: every line of it shown inside
// the card at any font size, the card taller by what it needs, its button
// only where there is a way to it, and Return sending nothing meanwhile.
TEST_P(PromptSetupNotice, SaysWhatIsMissingWholeAndSendsNothing)
{
    const SetupNoticeCase& row = GetParam();
    const QString reason = QStringLiteral("This build has no on-device model, and no Cloud endpoint is set: nothing can "
                                          "answer yet. Set a Cloud endpoint in Settings \u203a Intelligence.");
    Prompt prompt;
    // Taken before any notice is set: the baseline for the growth checked below and for the exact
    // return to it at the end.
    const qreal bare = prompt.card.expandedHeight();
    QFont font = prompt.card.setupNoticeLabel()->font();
    // Scaling works on the pixel size in whole numbers: 10 pixels at 160 percent become 16.
    // QFont::pixelSize() is -1 for a font set in points, so this relies on the label's font having
    // a pixel size.
    font.setPixelSize(font.pixelSize() * row.fontScale / 100);
    prompt.card.setupNoticeLabel()->setFont(font);
    QSignalSpy submitted(&prompt.card, &IntelligenceInputItemView::submitted);
    QSignalSpy refused(&prompt.card, &IntelligenceInputItemView::submitRefused);
    prompt.card.setSetupNotice(reason, row.action);
    // The test gives the card the height it asks for, then lets pending layout events run; the
    // geometry checks below would otherwise read the old 50 pixel layout.
    prompt.card.resize(500, qRound(prompt.card.expandedHeight()));
    QCoreApplication::processEvents();

    ASSERT_TRUE(prompt.card.isShowingSetupNotice());
    const CardLabel* said = prompt.card.setupNoticeLabel();
    // The wrapped lines are joined with nothing between them and both sides have their whitespace
    // collapsed, so wrapping may fall anywhere, but a word cut off or elided makes the texts
    // differ.
    EXPECT_EQ(said->visibleLines().join(QString()).simplified(), reason.simplified()) << said->visibleLines().join(u'|').toStdString();
    EXPECT_GE(said->height(), said->textHeightForWidth(said->width()));
    // A widget's own position is relative to its parent, so the label is mapped into the card's
    // coordinates before it is compared with the card's rectangle.
    const QRect inCard(said->mapTo(&prompt.card, QPoint()), said->size());
    EXPECT_TRUE(prompt.card.rect().contains(inCard)) << "the reason is cut by the card";
    EXPECT_GE(prompt.card.expandedHeight(), bare + said->height());
    QAbstractButton* button = prompt.card.setupButton();
    EXPECT_EQ(button->isVisible(), !row.action.isEmpty()) << "a button that leads nowhere";
    if (button->isVisible()) {
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(prompt.card.rect().contains(QRect(button->mapTo(&prompt.card, QPoint()), button->size())));
        // QRect::right() is the last column inside the rectangle, left + width - 1, so a label
        // that ends right against the button still passes.
        EXPECT_LE(inCard.right(), button->mapTo(&prompt.card, QPoint()).x()) << "the reason runs under the button";
        QSignalSpy requested(&prompt.card, &IntelligenceInputItemView::setupRequested);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(requested.count(), 1);
    }

    // The click above may have taken focus to the button, so the prompt gets it back before
    // typing.
    prompt.card.focusPrompt();
    prompt.type(QStringLiteral("sales by month"));
    prompt.press(Qt::Key_Return);
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_EQ(refused.count(), 1);
    // A refused prompt stays in the editor, which is why the Return after the notice is cleared
    // can send it without retyping.
    EXPECT_EQ(prompt.card.text(), QStringLiteral("sales by month"));

    // Set up: the notice goes, the card shrinks back, Return sends.
    prompt.card.setSetupNotice(QString(), QString());
    EXPECT_FALSE(prompt.card.isShowingSetupNotice());
    // Exact equality with the empty card's height holds because the text still in the editor fits
    // on one line.
    EXPECT_EQ(prompt.card.expandedHeight(), bare);
    prompt.press(Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(PromptCard, PromptSetupNotice,
    ::testing::Values(SetupNoticeCase{"WithItsWay", 100, QStringLiteral("Open Settings")},
        SetupNoticeCase{"LargeFont", 160, QStringLiteral("Open Settings")}, SetupNoticeCase{"NoWayToIt", 100, QString()}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PromptCard, EscapeCancelsAndTextChangesCarryTheUntrimmedText)
{
    Prompt prompt;
    QSignalSpy cancelled(&prompt.card, &IntelligenceInputItemView::cancelled);
    QSignalSpy changed(&prompt.card, &IntelligenceInputItemView::textChanged);
    prompt.type(QStringLiteral(" x"));
    // Fatal, because last() on an empty spy is not allowed.
    ASSERT_FALSE(changed.isEmpty());
    // Keys arrive one at a time, so the last emission is the one holding the whole text, leading
    // space included.
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral(" x"));
    prompt.press(Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
}

// An empty prompt takes 50, or a line of the prompt's font and the card's
// 26 where the user's fonts have taller lines than that leaves room for.
TEST(PromptCard, GrowsLineByLineUpToFiveLinesAndShrinksAgain)
{
    Prompt prompt;
    const qreal oneLine = prompt.card.expandedHeight();
    EXPECT_GE(oneLine, 50);
    const qreal lineBox = prompt.card.promptTextView()->document()->size().height();
    // A line box of 24 or less gives the minimum of 50 (24 + 26); one of 30 gives 56.
    EXPECT_EQ(oneLine, std::max(50.0, lineBox + 26)) << "a line of " << lineBox;
    prompt.type(QStringLiteral("   "));
    EXPECT_EQ(prompt.card.expandedHeight(), oneLine); // spaces: one line
    std::vector<qreal> heights;
    // Each round adds a line break and a word, so heights[i] belongs to a text of i + 2 lines: the
    // first entry is two lines, the last eight.
    for (int line = 0; line < 7; ++line) {
        prompt.press(Qt::Key_Return, Qt::ShiftModifier);
        prompt.type(QStringLiteral("more"));
        heights.push_back(prompt.card.expandedHeight());
    }
    // Compares entries 0 to 3, that is two to five lines, where each added line must still make
    // the card taller.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_GT(heights[i], heights[i - 1]) << i;
    const qreal cap = prompt.card.maximumPromptHeight() + 20;
    EXPECT_EQ(heights.back(), cap);
    // Seven and eight lines give the same height, so growth has stopped at the cap.
    EXPECT_EQ(heights[heights.size() - 2], cap);
    prompt.card.setText(QStringLiteral("short"));
    EXPECT_EQ(prompt.card.expandedHeight(), oneLine);
}

TEST(PromptCard, ShowsRoutesOnceAndFadesTheGlowWhenTheRouteGoes)
{
    Prompt prompt;
    EXPECT_EQ(prompt.card.routeSymbol(), QStringLiteral("sparkles"));
    prompt.card.showRoute(PromptRoute::lightningFilter);
    EXPECT_TRUE(prompt.card.routeGlow()->glowShown());
    EXPECT_EQ(prompt.card.routeGlow()->color(), resolveCardColor(CardColor::yellow, prompt.card.palette()));
    EXPECT_TRUE(prompt.card.routeGlow()->isDrawingIn());
    // The first drawing-in must be over before the same route is shown again; otherwise the check
    // below could not tell a replay from the first one still running.
    ASSERT_TRUE(processEventsUntil([&] { return !prompt.card.routeGlow()->isDrawingIn(); }, 2000));
    prompt.card.showRoute(PromptRoute::lightningFilter); // the same: not replayed
    EXPECT_FALSE(prompt.card.routeGlow()->isDrawingIn());
    // Two changes within the icon's fade end on the last route's icon.
    prompt.card.showRoute(PromptRoute::chartChanges);
    prompt.card.showRoute(PromptRoute::expectations);
    ASSERT_TRUE(processEventsUntil([&] { return prompt.card.routeSymbol() == QStringLiteral("checkmark.diamond.fill"); }, 2000));
    // Waits on after the right icon has appeared, so a late step of the earlier chartChanges
    // switch would show up as a wrong symbol.
    test::processEventsFor(400);
    EXPECT_EQ(prompt.card.routeSymbol(), QStringLiteral("checkmark.diamond.fill"));
    prompt.card.showRoute(PromptRoute::none);
    ASSERT_TRUE(processEventsUntil([&] { return prompt.card.routeSymbol() == QStringLiteral("sparkles"); }, 2000));
    EXPECT_TRUE(processEventsUntil([&] { return widgetAlpha(prompt.card.routeGlow()) == 0; }, 2000));
}

TEST(PromptCard, APromptDuringARunSaysATaskIsRunningAndOffersStop)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    QSignalSpy submitted(&panel, &IntelligencePanel::submitted);
    QSignalSpy stop(&panel, &IntelligencePanel::stopRequested);
    IntelligenceInputItemView* prompt = panel.panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    panel.setRunActive(true);
    prompt->setText(QStringLiteral("another question"));
    QTest::keyClick(prompt->promptTextView(), Qt::Key_Return);
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_TRUE(prompt->isShowingRunningNotice());
    // The running notice takes room of its own on top of the prompt's height.
    EXPECT_GT(prompt->expandedHeight(), prompt->promptHeight());
    auto* stopButton = prompt->findChild<PillButton*>(QStringLiteral("PromptStopButton"));
    ASSERT_NE(stopButton, nullptr);
    QTest::mouseClick(stopButton, Qt::LeftButton);
    EXPECT_EQ(stop.count(), 1);
    // The click is checked as a request; the run is ended here explicitly, after which the text
    // kept from the refused Return goes out unchanged.
    panel.setRunActive(false);
    QTest::keyClick(prompt->promptTextView(), Qt::Key_Return);
    ASSERT_EQ(submitted.count(), 1);
    EXPECT_EQ(submitted.at(0).at(0).toString(), QStringLiteral("another question"));
}

TEST(PromptCard, ACollapsedPromptKeepsItsTextButCannotBeEdited)
{
    Prompt prompt;
    prompt.type(QStringLiteral("kept"));
    prompt.card.setCollapsed(true, false);
    // Collapsing makes the editor read-only and takes its focus away, leaving the text in place.
    EXPECT_TRUE(prompt.card.promptTextView()->isReadOnly());
    EXPECT_FALSE(prompt.card.promptTextView()->hasFocus());
    EXPECT_EQ(prompt.card.text(), QStringLiteral("kept"));
    prompt.card.setCollapsed(false, false);
    EXPECT_FALSE(prompt.card.promptTextView()->isReadOnly());
}

// ---- question card

struct Question {
    Question(Mode mode, QStringList options, QString subtitle = {})
        : card(QStringLiteral("Which region?"), subtitle, mode, options)
    {
        card.resize(500, static_cast<int>(card.expandedHeight()));
        card.show();
        card.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&card));
    }
    // `i` follows the order of the options given to the constructor and must be in range.
    QAbstractButton* option(int i) { return card.optionButtons()[static_cast<size_t>(i)]; }
    IntelligenceQuestionItemView card;
};

const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

TEST(QuestionCard, SingleChoiceOtherAndOptionsExcludeEachOther)
{
    Question q(Mode::singleChoice, abc);
    EXPECT_EQ(q.card.optionGroup()->buttons().size(), 3); // "Other" is outside
    // A click without a position goes to the widget's centre; this one is placed near the left
    // edge of the row.
    QTest::mouseClick(q.option(1), Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_EQ(q.card.selectedOptions(), QStringList{QStringLiteral("B")});
    // Focus alone, with nothing typed, ticks "Other".
    q.card.writeInField()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(q.card.otherButton()->isChecked());
    // A QButtonGroup makes only its own buttons exclusive, so with "Other" outside it the card
    // itself has to clear B here, and clear "Other" when C is clicked. "Other" is never reported
    // among the selected options.
    EXPECT_TRUE(q.card.selectedOptions().isEmpty());
    QTest::mouseClick(q.option(2), Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_FALSE(q.card.otherButton()->isChecked());
    EXPECT_EQ(q.card.selectedOptions(), QStringList{QStringLiteral("C")});
}

TEST(QuestionCard, MultipleChoiceSummaryListsTicksAndTheTrimmedWriteIn)
{
    Question q(Mode::multipleChoice, abc);
    QTest::mouseClick(q.option(0), Qt::LeftButton, {}, QPoint(6, 12));
    QTest::mouseClick(q.option(2), Qt::LeftButton, {}, QPoint(6, 12));
    QTest::keyClicks(q.card.writeInField(), QStringLiteral("  north  "));
    EXPECT_TRUE(q.card.otherButton()->isChecked());
    // Ticked options come first in their given order, then the write-in, joined by a comma and a
    // space; "  north  " loses its outer spaces.
    EXPECT_EQ(q.card.answerSummary(), QStringLiteral("A, C, north"));
    EXPECT_EQ(q.card.answerText(), QStringLiteral("A, C, north"));
    // The write-in counts only while "Other" is ticked.
    QTest::mouseClick(q.card.otherButton(), Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_EQ(q.card.answerSummary(), QStringLiteral("A, C"));
}

TEST(QuestionCard, BlankFreeTextIsNoAnswer)
{
    Question q(Mode::freeText, {});
    QTest::keyClicks(q.card.writeInField(), QStringLiteral("   "));
    // Spaces trim to nothing, so the blank field counts as unanswered.
    EXPECT_EQ(q.card.answerSummary(), QStringLiteral("No answer"));
    EXPECT_EQ(q.card.answerText(), IntelligenceQuestionItemView::unansweredText());
}

struct HeightCase {
    const char* name;
    Mode mode;
    int options;
    qreal answers;
    qreal expanded;
};

class QuestionHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(QuestionHeights, FollowTheRowsOfTheAnswers)
{
    const HeightCase& c = GetParam();
    QStringList options;
    for (int i = 0; i < c.options; ++i)
        options << QStringLiteral("Option %1").arg(i);
    IntelligenceQuestionItemView card(QStringLiteral("Title"), QString(), c.mode, options);
    // Each option takes 32 and the write-in row 30: three options give 3 * 32 + 30 = 126, and free
    // text is the 30 alone. The whole card adds 88 above and 42 below, so 256 for three.
    EXPECT_EQ(card.answersHeight(), c.answers);
    EXPECT_EQ(card.expandedHeight(), c.expanded);
    EXPECT_EQ(card.dividerTop(), 65.5);
    // Without a subtitle the answers start at 72, whatever the mode or number of options.
    EXPECT_EQ(card.answersTop(), 72);
    EXPECT_EQ(card.collapsedHeight(), 50);
}

INSTANTIATE_TEST_SUITE_P(Modes, QuestionHeights,
                         ::testing::Values(HeightCase{"ThreeOptions", Mode::singleChoice, 3, 126, 88 + 126 + 42},
                                           HeightCase{"OneTick", Mode::multipleChoice, 1, 62, 88 + 62 + 42},
                                           HeightCase{"FreeText", Mode::freeText, 0, 30, 88 + 30 + 42},
                                           // The model's options are capped at twelve.
                                           HeightCase{"Capped", Mode::singleChoice, 20, 12 * 32 + 30, 88 + 414 + 42}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(QuestionCard, SubtitleBandIsOneLineAtLeastAndSixLinesAtMost)
{
    IntelligenceQuestionItemView shortOne(QStringLiteral("T"), QStringLiteral("One line."), Mode::freeText, {});
    shortOne.resize(500, 300);
    shortOne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shortOne));
    // Takes the second CardLabel found among the children as the subtitle, so a label created
    // ahead of it would change what is measured here.
    const qreal line = shortOne.findChildren<CardLabel*>().at(1)->lineHeight();
    EXPECT_EQ(shortOne.subtitleBandHeight(), line);
    // The last three terms are the 72 of a card without a subtitle; a subtitle adds its band and
    // 4. A line of 16 gives 92.
    EXPECT_EQ(shortOne.answersTop(), line + 4 + 44 + 16 + 12);
    IntelligenceQuestionItemView longOne(QStringLiteral("T"), QString(QStringLiteral("word ")).repeated(400), Mode::freeText, {});
    longOne.resize(500, 300);
    longOne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&longOne));
    EXPECT_EQ(longOne.subtitleBandHeight(), 6 * line);
}

TEST(QuestionCard, OptionsAndTitlesAreCappedPlainText)
{
    const QString markup = QStringLiteral("<img src=\"file:///etc/passwd\"><b>bold</b>");
    IntelligenceQuestionItemView card(markup, QString(), Mode::singleChoice, {markup, QString(300, QLatin1Char('x'))});
    // The tags come back character for character, neither stripped nor escaped.
    EXPECT_EQ(card.titleLabel()->text(), markup);
    EXPECT_EQ(card.optionButtons()[0]->text(), markup);
    EXPECT_EQ(card.optionButtons()[1]->text().size(), 201); // 200 and an ellipsis
}

TEST(QuestionCard, AnswersOnlyWhenTheUserPressesSkipOrSubmitAcrossHideAndShow)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    auto* card = new IntelligenceQuestionItemView(QStringLiteral("Which region?"), QString(), Mode::singleChoice, abc);
    QSignalSpy submitted(card, &IntelligenceQuestionItemView::submitRequested);
    QSignalSpy skipped(card, &IntelligenceQuestionItemView::skipRequested);
    panel.panelView()->pushCard(card);
    // The push must have finished before the click, so that it lands on a card at rest.
    ASSERT_TRUE(processEventsUntil([&] { return panel.panelView()->cardStack()->activePushCount() == 0; }, 3000));
    QTest::mouseClick(card->optionButtons()[0], Qt::LeftButton, {}, QPoint(6, 12));
    // Closing and presenting again three times, with time for queued events, must not be taken for
    // an answer while option A is selected.
    for (int round = 0; round < 3; ++round) {
        panel.closePanel();
        test::processEventsFor(50);
        panel.present();
        test::processEventsFor(50);
    }
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_TRUE(skipped.isEmpty());
    // Return in the write-in field is the user's Submit.
    QTest::keyClicks(card->writeInField(), QStringLiteral("west"));
    QTest::keyClick(card->writeInField(), Qt::Key_Return);
    ASSERT_EQ(submitted.count(), 1);
    // Typing in the write-in field moved the choice from A to "Other", so the option list is empty
    // and the text travels as the second argument.
    EXPECT_TRUE(submitted.at(0).at(0).toStringList().isEmpty());
    EXPECT_EQ(submitted.at(0).at(1).toString(), QStringLiteral("west"));
    // Busy: the buttons are disabled and hidden, no second answer.
    card->setBusy(true);
    QTest::keyClick(card->writeInField(), Qt::Key_Return);
    auto* skip = card->findChild<PillButton*>(QStringLiteral("QuestionSkipButton"));
    EXPECT_FALSE(skip->isEnabled());
    // Still one: Return in the field sends nothing while the card is busy.
    EXPECT_EQ(submitted.count(), 1);
    card->setBusy(false);
    QTest::mouseClick(skip, Qt::LeftButton);
    EXPECT_EQ(skipped.count(), 1);
}

TEST(QuestionCard, CollapsedShowsTheAnswerSummary)
{
    Question q(Mode::multipleChoice, abc);
    QTest::mouseClick(q.option(1), Qt::LeftButton, {}, QPoint(6, 12));
    q.card.setCollapsed(true, false);
    EXPECT_EQ(q.card.summaryLabel()->text(), QStringLiteral("B"));
    // A collapsed title is held to one line and the summary is opaque; expanding restores two
    // lines and fades the summary to 0.
    EXPECT_EQ(q.card.titleLabel()->maximumLines(), 1);
    EXPECT_EQ(widgetAlpha(q.card.summaryLabel()), 1);
    q.card.setCollapsed(false, false);
    EXPECT_EQ(widgetAlpha(q.card.summaryLabel()), 0);
    EXPECT_EQ(q.card.titleLabel()->maximumLines(), 2);
}

} // namespace
} // namespace vorn
