// The summary's Markdown, the error, description and tool-step cards, the
// glows and the pill button: what each shows for the cases that matter.

#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"
#include "VornTrevani/IntelligencePanelViews/GlowViews.h"
#include "VornTrevani/IntelligencePanelViews/HopAnimation.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceDescriptionRequestItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligencePanelViews/StackableView.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextTable>
#include <QUuid>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

// Walks the blocks in document order, including those inside table cells. List markers turn up in
// the result only if they were written into the text, which the list checks rely on.
QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

QTextCharFormat formatAt(const QTextDocument& document, const QString& needle)
{
    // Finds the first occurrence, so a needle has to be unique up to the place that is meant.
    const int at = document.toPlainText().indexOf(needle);
    EXPECT_GE(at, 0) << needle.toStdString();
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor's charFormat describes the character before it, hence the step past the first
    // letter of the match. For a match at 0 the cursor stands at 1 and reports that first letter.
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

struct Rendered {
    // Renders with a default palette, so expected colours have to be resolved against a default
    // palette too.
    explicit Rendered(const QString& markdown) { renderSummaryMarkdown(document, markdown, QPalette()); }
    SummaryDocument document;
};

TEST(SummaryMarkdown, HeadingsListsAndInlineStyles)
{
    // The indented line makes a bullet list inside the second numbered item, the one case here
    // where the marker written differs from the marker shown.
    Rendered r(QStringLiteral("# Title\n\n## Part\n\nPlain **bold** *it* `code`\n\n- one\n- two\n\n1. first\n2. second\n   - inner\n"));
    const QStringList blocks = blockTexts(r.document);
    EXPECT_TRUE(blocks.contains(QStringLiteral("•  one"))) << blocks.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(blocks.contains(QStringLiteral("•  two")));
    EXPECT_TRUE(blocks.contains(QStringLiteral("1. first")));
    EXPECT_TRUE(blocks.contains(QStringLiteral("2. second")));
    // A bullet list inside a numbered one is numbered too.
    EXPECT_TRUE(blocks.contains(QStringLiteral("1. inner")));
    EXPECT_EQ(formatAt(r.document, QStringLiteral("Title")).font().pixelSize(), 15);
    EXPECT_EQ(formatAt(r.document, QStringLiteral("Title")).font().weight(), QFont::DemiBold);
    EXPECT_EQ(formatAt(r.document, QStringLiteral("Part")).font().pixelSize(), 14);
    EXPECT_EQ(formatAt(r.document, QStringLiteral("Plain")).font().pixelSize(), 13);
    EXPECT_GE(formatAt(r.document, QStringLiteral("bold")).font().weight(), QFont::Bold);
    // The trailing space matters: a bare "it" would be found inside "Title" first, and the
    // heading's format would be tested instead.
    EXPECT_TRUE(formatAt(r.document, QStringLiteral("it ")).font().italic());
    EXPECT_EQ(formatAt(r.document, QStringLiteral("code")).font().pixelSize(), 12);
    const QColor secondary = resolveCardColor(CardColor::secondaryLabel, QPalette());
    // The match begins with the bullet itself, so this checks the colour of the marker and not
    // that of the item's text.
    EXPECT_EQ(formatAt(r.document, QStringLiteral("•  one")).foreground().color(), secondary);
}

TEST(SummaryMarkdown, LinksArePlainTextAndImagesAreDroppedWithoutLoading)
{
    QTemporaryDir folder;
    // A real, readable image is written, so that a renderer trying to load it would succeed and be
    // noticed.
    const QString image = folder.filePath(QStringLiteral("pixel.png"));
    QImage pixel(4, 4, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(image));
    // One arg call fills both places marked %1, so the same file is named once as a Markdown image
    // and once as an HTML tag.
    const QString markdown = QStringLiteral("See [the docs](https://example.invalid/x) and ![pic](%1) <img src=\"%1\"> end")
                                 .arg(QUrl::fromLocalFile(image).toString());
    IntelligenceSummaryItemView card(QStringLiteral("Summary"), markdown);
    card.resize(500, static_cast<int>(card.expandedHeight()));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    (void)card.grab();
    const QTextDocument& document = *card.bodyDocument();
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("the docs")));
    // QTextDocument stores an inline image as this character, so its absence shows that no image
    // was inserted, not even one that failed to load.
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of characters with one format. Going through them all catches a link
        // or an image format on any part of the text, not just at the places named above.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
            EXPECT_FALSE(it.fragment().charFormat().isAnchor());
            EXPECT_TRUE(it.fragment().charFormat().anchorHref().isEmpty());
        }
    }
    // Read after the card has been shown and grabbed, because a document may ask for its resources
    // as late as layout or painting.
    EXPECT_EQ(card.bodyDocument()->resourceRequests(), 0);
    EXPECT_TRUE(document.allFormats().size() > 0);
}

TEST(SummaryMarkdown, TablesKeepTheirHeaderColumnsAndEmptyCells)
{
    // The first table's body row has a blank second cell and a fourth cell beyond the three
    // columns. The second table follows after an empty line and has a single column.
    Rendered r(QStringLiteral("Before\n\n| a | b | c |\n|---|:-:|--:|\n| 1 | | 3 | 4 |\n\n| x |\n|---|\n| y |\n"));
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : r.document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    }
    // Has to stop the test on failure, since the next line takes the first table.
    ASSERT_EQ(tables.size(), 2u); // two tables stay two
    QTextTable* table = tables[0];
    EXPECT_EQ(table->columns(), 3); // the fourth cell is dropped
    EXPECT_EQ(table->format().border(), 0.5);
    EXPECT_EQ(table->format().cellPadding(), 5);
    // The blank cell keeps its place; if it were dropped, the 3 would move into this column.
    EXPECT_TRUE(table->cellAt(1, 1).firstCursorPosition().block().text().isEmpty());
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), resolveCardColor(CardColor::quaternaryLabel, QPalette()));
    QTextCursor header = table->cellAt(0, 0).firstCursorPosition();
    // Steps over the first header letter, because the format reported is that of the character
    // before the cursor.
    header.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(header.charFormat().font().weight(), QFont::DemiBold);
    EXPECT_EQ(blockTexts(r.document).first(), QStringLiteral("Before"));
}

TEST(SummaryMarkdown, TextThatYieldsNothingStaysAsWritten)
{
    // An HTML comment leaves no visible text. The source is then shown instead, so that the
    // summary isn't an empty card.
    Rendered r(QStringLiteral("<!-- -->"));
    EXPECT_EQ(r.document.toPlainText(), QStringLiteral("<!-- -->"));
}

TEST(SummaryCard, BodyIsCappedAt240AndTheCardIs108Taller)
{
    IntelligenceSummaryItemView small(QStringLiteral("Summary"), QStringLiteral("One line."));
    EXPECT_LT(small.bodyHeight(), 60);
    // Ties the card to its body by a fixed 108 for everything around it, whatever height the
    // installed font gives the line.
    EXPECT_EQ(small.expandedHeight(), small.bodyHeight() + 108);
    QString longText;
    // Sixty paragraphs are far more than 240 can hold, so the cap decides the height: 240 + 108 =
    // 348.
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("Paragraph %1 of a long summary.\n\n").arg(i);
    IntelligenceSummaryItemView big(QStringLiteral("Summary"), longText);
    EXPECT_EQ(big.bodyHeight(), 240);
    EXPECT_EQ(big.expandedHeight(), 348);
}

TEST(SummaryCard, ReturnContinuesAndABusyCardTakesNoPress)
{
    IntelligenceSummaryItemView card(QStringLiteral("Summary"), QStringLiteral("Done."));
    // There is no deck here to size the card, so the test gives it the deck's width and the height
    // the card asks for.
    card.resize(500, static_cast<int>(card.expandedHeight()));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QSignalSpy next(&card, &IntelligenceSummaryItemView::continueRequested);
    QSignalSpy done(&card, &IntelligenceSummaryItemView::doneRequested);
    QTest::keyClick(&card, Qt::Key_Return);
    EXPECT_EQ(next.count(), 1);
    card.setBusy(true);
    QTest::keyClick(&card, Qt::Key_Return);
    for (PillButton* button : card.buttonRow()->buttons())
        EXPECT_FALSE(button->isEnabled());
    // The count is still the one from before the card became busy, so the second Return had no
    // effect.
    EXPECT_EQ(next.count(), 1);
    card.setBusy(false);
    // The first button of the row is the one that emits doneRequested. Its click also shows that
    // leaving the busy state makes the buttons usable again.
    QTest::mouseClick(card.buttonRow()->buttons()[0], Qt::LeftButton);
    EXPECT_EQ(done.count(), 1);
}

// A message is built from the given number of words, and the given number of lines is the height
// the card should reserve for it.
struct MessageCase {
    const char* name;
    int words;
    int lines;
};

class ErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessage, ReservesOneToSixLines)
{
    // Zero words give an empty message, which still reserves a line. The trim takes off the space
    // left by the last repetition.
    const QString message = QString(QStringLiteral("failure ")).repeated(GetParam().words).trimmed();
    IntelligenceErrorItemView card(QStringLiteral("Error"), message);
    CardLabel probe;
    // The line height is measured with a label in the message's font instead of being written as
    // pixels, so the expectation holds for whatever font is installed.
    probe.setFont(cardFont(13));
    EXPECT_EQ(card.messageHeight(), probe.lineHeight() * GetParam().lines);
    EXPECT_EQ(card.expandedHeight(), card.messageHeight() + 108);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorMessage,
                         ::testing::Values(MessageCase{"Empty", 0, 1}, MessageCase{"Short", 3, 1},
                                           MessageCase{"TenLines", 400, 6}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ErrorCard, ALongMessageShowsSixLinesEndingInAnEllipsis)
{
    IntelligenceErrorItemView card(QStringLiteral("Error"), QString(QStringLiteral("failure ")).repeated(400));
    card.resize(500, static_cast<int>(card.expandedHeight()));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const QStringList lines = card.messageLabel()->visibleLines();
    // Stops here if there are no lines, because the next check reads the last one.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    QSignalSpy retry(&card, &IntelligenceErrorItemView::retryRequested);
    // Return stands for the retry on this card, and a single press has to give a single request.
    QTest::keyClick(&card, Qt::Key_Return);
    EXPECT_EQ(retry.count(), 1);
}

TEST(DescriptionCard, NamesTheColumnAsGivenAndSavesOnlyRealText)
{
    // The column name holds a quote and a dash of its own, the same marks the label puts around
    // and after it. The label has to show them unescaped.
    IntelligenceDescriptionRequestItemView card(QStringLiteral("Unclear column"), QStringLiteral("ci\"ty — x"),
                                                QStringLiteral("customers"), QString());
    card.resize(500, 186);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.columnLabel()->text(), QStringLiteral("\"ci\"ty — x\" — customers"));
    EXPECT_TRUE(card.descriptionField()->text().isEmpty());
    QSignalSpy saved(&card, &IntelligenceDescriptionRequestItemView::saveRequested);
    // Blank text counts as no description: Return emits nothing, and the collapsed card says so
    // instead of showing an empty line.
    card.descriptionField()->setText(QStringLiteral("  \n "));
    QTest::keyClick(card.descriptionField(), Qt::Key_Return);
    EXPECT_TRUE(saved.isEmpty());
    card.setCollapsed(true, false);
    EXPECT_EQ(card.summaryLabel()->text(), QStringLiteral("No description"));
    card.setCollapsed(false, false);
    card.descriptionField()->setText(QStringLiteral("  The city of the customer  "));
    QTest::keyClick(card.descriptionField(), Qt::Key_Return);
    // Exactly one request for one Return, which also rules out that the field and the card both
    // answer the same key.
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), QStringLiteral("The city of the customer"));
    card.setBusy(true);
    // The field still holds valid text, so only the busy state can be what keeps the count at one.
    QTest::keyClick(card.descriptionField(), Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(card.expandedHeight(), 186);
}

// Where the user sees each part: the text column 57 points in, the field
// from 98 to 128, the buttons from 142 to 170 against the right margin,
// and a collapsed card's summary standing on the message's baseline.
TEST(DescriptionCard, LaysOutItsPartsAndAlignsTheSummaryWithTheMessage)
{
    IntelligenceDescriptionRequestItemView card(QStringLiteral("What does this column hold?"), QStringLiteral("city"),
                                                QStringLiteral("customers"), QStringLiteral("The city of the customer"));
    card.resize(500, 186);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.messageLabel()->x(), 57);
    // QRect::right is the last column inside the rectangle, one less than the edge. The added 1
    // here and below turns it into the edge itself.
    EXPECT_LE(card.messageLabel()->geometry().right() + 1, 500 - 30);
    EXPECT_EQ(card.columnLabel()->geometry(), QRect(57, 72, 500 - 57 - 22, 18));
    EXPECT_EQ(card.descriptionField()->geometry(), QRect(57, 98, 500 - 57 - 22, 30));
    const QRect row = card.buttonRow()->geometry();
    EXPECT_EQ(row.right() + 1, 500 - 22);
    EXPECT_EQ(row.top(), 142);
    EXPECT_EQ(row.height(), 28);
    // The row is just as wide as its buttons need and is pushed to the right, rather than
    // stretched over the text column.
    EXPECT_EQ(row.width(), card.buttonRow()->sizeHint().width());

    card.setCollapsed(true, false);
    ASSERT_TRUE(card.summaryLabel()->isVisible());
    const QRect summary = card.summaryLabel()->geometry();
    // Baseline means top plus ascent. Comparing the tops would go wrong as soon as the two labels
    // use different fonts.
    EXPECT_EQ(summary.y() + QFontMetrics(card.summaryLabel()->font()).ascent(),
        card.messageLabel()->y() + QFontMetrics(card.messageLabel()->font()).ascent())
        << "the two texts share their first baseline";
    EXPECT_EQ(summary.right() + 1, 500 - 22);
    // The summary may take half of the 500 at most, and the message has to end at least 8 before
    // it.
    EXPECT_LE(summary.width(), 250);
    EXPECT_LE(card.messageLabel()->geometry().right() + 1, summary.x() - 8);
}

// A description longer than the field shows cut at its tail with an
// ellipsis while the user is not editing it, and whole while they are.
TEST(DescriptionCard, ALongDescriptionShowsCutAtItsTailUntilEdited)
{
    QWidget window;
    const QString description = QStringLiteral("The city the customer gave when they first ordered, as typed, "
                                               "before any cleaning of spelling or case was done by the shop");
    auto* card = new IntelligenceDescriptionRequestItemView(QStringLiteral("Describe it"), QStringLiteral("city"),
                                                            QStringLiteral("customers"), description, &window);
    // A second field gives the focus somewhere else to go, since the cut text is shown only while
    // the description isn't being edited.
    auto* other = new QLineEdit(&window);
    card->resize(420, 186);
    other->move(0, 200);
    window.resize(420, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    CardTextField* field = card->descriptionField();
    ASSERT_FALSE(field->hasFocus());
    const QString shown = field->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The shortened text has to fit inside the field. Together with the ellipsis this shows a
    // proper cut and not a clipped line.
    EXPECT_LT(field->fontMetrics().horizontalAdvance(shown), field->width());
    EXPECT_EQ(field->text(), description) << "the text itself is whole";
    const QImage cut = field->grab().toImage();

    field->setFocus();
    // Focus can arrive after the call returns, so the test waits for it before looking at the
    // text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->shownText(), description);
    EXPECT_NE(field->grab().toImage(), cut) << "editing paints the whole text, not the cut one";
    // Moves the cursor to the end of the real text before typing. The full stop landing after the
    // last word proves that editing works on the whole description and never on the shortened one.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("."));
    EXPECT_EQ(field->text(), description + QStringLiteral("."));
}

struct CountCase {
    const char* name;
    IntelligenceReadingItemView::Kind kind;
    int count;
    const char* text;
};

class ReadingCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ReadingCounts, SingularForOnePluralOtherwise)
{
    IntelligenceReadingItemView card(GetParam().kind, QStringLiteral("Sales"));
    // The count goes in before the success, because markSucceeded builds the text from the stored
    // value.
    card.setResultCount(GetParam().count);
    card.markSucceeded();
    // The expected text is kept as a plain char pointer in the table and is read as UTF-8. Zero
    // takes the plural, as "0 changes" shows.
    EXPECT_EQ(card.resultText(), QString::fromUtf8(GetParam().text));
    EXPECT_TRUE(card.isDone());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ReadingCounts,
    ::testing::Values(CountCase{"NoChanges", IntelligenceReadingItemView::Kind::datasetHistory, 0, "0 changes"},
                      CountCase{"OneChange", IntelligenceReadingItemView::Kind::datasetHistory, 1, "1 change"},
                      CountCase{"TwoChanges", IntelligenceReadingItemView::Kind::datasetHistory, 2, "2 changes"},
                      CountCase{"OneFrame", IntelligenceReadingItemView::Kind::listFrames, 1, "1 frame found"},
                      CountCase{"ManyFrames", IntelligenceReadingItemView::Kind::listFrames, 7, "7 frames found"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReadingCard, TitlesAndAFailureThatKeepsTheSpinner)
{
    // Without a dataset name the title falls back to the general wording instead of leaving a gap
    // in the sentence.
    EXPECT_EQ(IntelligenceReadingItemView(IntelligenceReadingItemView::Kind::datasetHistory).title(),
              QStringLiteral("Read dataset history…"));
    IntelligenceReadingItemView card(IntelligenceReadingItemView::Kind::datasetHistory, QStringLiteral("Sales"));
    EXPECT_EQ(card.title(), QStringLiteral("Read Sales history…"));
    // An empty title means that the present one stays.
    card.markRunning(QString());
    EXPECT_EQ(card.title(), QStringLiteral("Read Sales history…"));
    card.markFailed({});
    card.markRetrying(1, {});
    // After a failure, a retry and a skip in a row the spinner still has to be there, and the card
    // must not count as done.
    card.markSkipped({});
    EXPECT_EQ(card.indicator()->content(), StepIndicator::Content::spinner);
    EXPECT_FALSE(card.isDone());
    card.markRunning(QStringLiteral("Again"));
    EXPECT_EQ(card.title(), QStringLiteral("Again"));
}

TEST(QueryCard, StatesShowTheirIndicators)
{
    using State = IntelligenceRunQueryItemView::State;
    IntelligenceRunQueryItemView card(QStringLiteral("Sales"), QStringLiteral("Querying Sales"), QStringLiteral("tablecells"),
                                      CardColor::blue);
    card.resize(500, 50);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.indicator()->symbol(), QStringLiteral("hourglass"));
    // The hourglass is set in the constructor without animation, so there is no fade to wait for
    // even though the card has just been shown.
    EXPECT_FALSE(card.indicator()->isFading()); // shown at once
    card.markRunning(QString());
    EXPECT_EQ(card.state(), State::querying);
    EXPECT_EQ(card.indicator()->content(), StepIndicator::Content::spinner);
    // A failure during the spinner's fade: the red symbol stays.
    card.markFailed({ToolStepTrouble::Kind::network, {}});
    EXPECT_EQ(card.indicator()->symbol(), QStringLiteral("x.square.fill"));
    // Waits until the fade has ended and then looks again, since the completion of the replaced
    // spinner fade could otherwise bring back an old look unnoticed.
    EXPECT_TRUE(processEventsUntil([&] { return !card.indicator()->isFading(); }, 2000));
    EXPECT_EQ(card.indicator()->symbol(), QStringLiteral("x.square.fill"));
    EXPECT_EQ(card.indicator()->tint(), CardColor::red);
    card.markRetrying(1, {ToolStepTrouble::Kind::network, {}});
    EXPECT_EQ(card.indicator()->symbol(), QStringLiteral("arrow.clockwise"));
    // The attempt number differs, so the state is recorded anew, but symbol and tint are the same
    // and the indicator stays as it is.
    card.markRetrying(2, {ToolStepTrouble::Kind::network, {}});
    EXPECT_EQ(card.state(), State::retrying);
    EXPECT_EQ(card.indicator()->tint(), CardColor::orange);
    card.markRunning(QStringLiteral("Second try"));
    EXPECT_EQ(card.titleLabel()->text(), QStringLiteral("Second try"));
    card.markSucceeded();
    EXPECT_EQ(card.indicator()->symbol(), QStringLiteral("checkmark.square.fill"));
    // A skip clears the mark even after a success: the card follows the latest call and doesn't
    // hold on to an earlier outcome.
    card.markSkipped({ToolStepTrouble::Kind::cancelled, {}});
    EXPECT_EQ(card.indicator()->content(), StepIndicator::Content::none);
}

TEST(QueryCard, HeightFollowsTheTitleUpToThreeLinesAndTheChipHidesWhenCollapsed)
{
    IntelligenceRunQueryItemView one(QStringLiteral("Sales"), QStringLiteral("Short"), QStringLiteral("tablecells"), CardColor::blue);
    EXPECT_EQ(one.expandedHeight(), 50);
    IntelligenceRunQueryItemView five(QStringLiteral("Sales"), QString(QStringLiteral("word ")).repeated(120),
                                      QStringLiteral("tablecells"), CardColor::blue);
    // The 120 words would wrap to many more lines, but three is the limit. The first is included
    // in the 50, which leaves two line heights to add.
    EXPECT_EQ(five.expandedHeight(), 50 + 2 * five.titleLabel()->lineHeight());
    // Two hundred letters are far wider than the chip's text room, so the cap on its width and the
    // ellipsis both come into play.
    IntelligenceRunQueryItemView chip(QString(200, QLatin1Char('n')), QStringLiteral("t"), QStringLiteral("tablecells"),
                                      CardColor::blue);
    chip.resize(500, 50);
    chip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chip));
    EXPECT_LE(chip.datasetChip()->width(), 150);
    EXPECT_TRUE(chip.datasetChip()->shownText().endsWith(QChar(0x2026)));
    // Collapsing without animation has to hide the chip at once, so no wait is needed before the
    // check.
    chip.setCollapsed(true, false);
    EXPECT_TRUE(chip.datasetChip()->isHidden());
}

TEST(QueryCard, AFailureWithAMessageLogsALineEveryTime)
{
    IntelligenceRunQueryItemView card(QStringLiteral("Sales"), QStringLiteral("t"), QStringLiteral("tablecells"), CardColor::blue);
    const test::CapturedMessages logged("com.vorntrevani.IntelligencePanel");
    card.markFailed({ToolStepTrouble::Kind::other, QStringLiteral("bad column")});
    // The same failure again leaves the card's state unchanged but is still logged. The third call
    // carries no message and adds no line, which makes two lines from three calls.
    card.markFailed({ToolStepTrouble::Kind::other, QStringLiteral("bad column")});
    card.markFailed({ToolStepTrouble::Kind::other, QString()});
    EXPECT_EQ(logged.messages(), QStringList({QStringLiteral("[IntelligencePanel] tool run failed: bad column"),
                                     QStringLiteral("[IntelligencePanel] tool run failed: bad column")}));
}

TEST(CardGlows, ProcessingGlowInsetsAndAnimatesOnlyWhileVisible)
{
    QWidget host;
    host.resize(400, 50);
    auto* glow = new IntelligenceProcessingGlowView(&host);
    glow->setGeometry(host.rect());
    EXPECT_EQ(IntelligenceProcessingGlowView::gradientColors().size(), 16u);
    // The ring lies 2 inside each edge: 400 by 50 becomes 396 by 46.
    EXPECT_EQ(glow->ringRect(), QRectF(2, 2, 396, 46));
    EXPECT_EQ(glow->ringRadius(), 22);
    EXPECT_EQ(glow->innerRect(), QRectF(2, 2, 396, 46));
    EXPECT_EQ(glow->innerRadius(), 22);
    glow->startAnimating();
    // The request made while hidden isn't lost. The animation starts when the host appears,
    // without a second call, and stops again when the host is hidden.
    EXPECT_FALSE(glow->isAnimating()); // the host is not shown
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_TRUE(glow->isAnimating());
    EXPECT_GE(glow->frameInterval(), 33); // 30 frames a second at most
    host.hide();
    EXPECT_FALSE(glow->isAnimating());
}

TEST(CardGlows, RouteGlowStartsOnTheStraightPartOfTheTopEdge)
{
    RouteGlowView glow;
    glow.cornerRadius = 10;
    glow.resize(300, 50);
    glow.animateIn(Qt::yellow, 2);
    // With a radius of 10 and a width of 300, the straight part of the top edge runs from 10 to
    // 290. A start at 2 is moved to 10, one at 500 to 290, and 120 stays where it is.
    EXPECT_EQ(glow.pathStart(1), QPointF(10, 1)); // after the corner
    glow.animateIn(Qt::yellow, 500);
    EXPECT_EQ(glow.pathStart(1), QPointF(290, 1)); // before the corner
    glow.animateIn(Qt::yellow, 120);
    EXPECT_EQ(glow.pathStart(1), QPointF(120, 1));
}

TEST(CardControls, PillIsItsTitlePlus32WideAndBadgesTakeNoClicks)
{
    PillButton pill(QStringLiteral("Continue"), CardColor::green, CardColor::white);
    EXPECT_EQ(pill.sizeHint().width(), textWidth(pill.font(), QStringLiteral("Continue")) + 32);
    EXPECT_EQ(pill.sizeHint().height(), 28);
    ToolBadge badge(QStringLiteral("no.such.symbol"), CardColor::red);
    EXPECT_EQ(badge.size(), QSize(25, 25));
    const QImage image = badge.grab().toImage();
    // The symbol's name is unknown, so nothing covers the middle of the 25 by 25 badge and the
    // pixel there is the plain fill.
    EXPECT_EQ(image.pixelColor(12, 12), resolveCardColor(CardColor::red, badge.palette()));
    // A palette built from one colour derives the others from it, so black and white stand for a
    // dark and a light theme. The card colour has to follow.
    EXPECT_NE(resolveCardColor(CardColor::controlBackground, QPalette(Qt::black)),
              resolveCardColor(CardColor::controlBackground, QPalette(Qt::white)));
}

TEST(PanelHop, PathSwellsInPlaceThenArcsIntoTheButton)
{
    const HopPath near{QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)};
    // The centres lie 100 apart. The far pair, 400 apart, is lifted by 100, a quarter of the
    // distance; the same share would be 25 here, so the minimum of 40 applies.
    EXPECT_EQ(near.controlPoint(), QPointF(100, 50 - 40)); // at least 40
    const HopPath far{QRectF(0, 0, 100, 100), QRectF(400, 0, 100, 100)};
    EXPECT_EQ(far.controlPoint(), QPointF(250, 50 - 100));
    const QRectF swollen = far.frameAt(0.33);
    // The swelling ends at 0.33 of the time with 8 % more width, and the centre hasn't moved yet.
    EXPECT_NEAR(swollen.width(), 108, 0.01);
    EXPECT_EQ(swollen.center(), QPointF(50, 50));
    // Halfway through the flight the centre passes half the lift above the
    // midpoint.
    const qreal half = 0.33 + 0.67 / 2;
    // A quadratic curve at its middle takes half of the control point and a quarter of each end:
    // 0.5 × (−50) + 0.25 × 50 + 0.25 × 50 = 0, which is 50 above the centres.
    EXPECT_NEAR(far.frameAt(half).center().y(), 50 - 50, 0.01);
    EXPECT_EQ(far.frameAt(1), QRectF(400, 0, 100, 100));
    // Collapsing stays opaque until the last tenth and fades there. Expanding mirrors this and is
    // opaque from the first tenth on.
    EXPECT_EQ(hopCollapseOpacity(0.9), 1);
    EXPECT_LT(hopCollapseOpacity(0.95), 1);
    EXPECT_EQ(hopExpandOpacity(0.1), 1);
    EXPECT_LT(hopExpandOpacity(0.05), 1);
    EXPECT_FALSE(windowSystemComposites()); // offscreen
}


TEST(StackableView, ACardBodyIsCachedFromItsSizesSecondPaintOnly)
{
    QImage target(400, 300, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    int drawn = 0;
    const auto draw = [&drawn](QPainter& into, const QRectF& area) {
        ++drawn;
        into.fillRect(area, Qt::red);
    };
    // The pixmap cache is shared by the whole process, so a unique name keeps entries of other
    // tests from being taken for this one's.
    const QString look = QStringLiteral("test-body-%1").arg(QUuid::createUuid().toString());
    // A push's motion: each frame a new size, each drawn as it is, none cached.
    for (int height = 40; height < 60; ++height)
        StackableView::paintCached(painter, QRectF(0, 0, 200, height), look, draw);
    EXPECT_EQ(drawn, 20);
    QPixmap found;
    // Height 45 was among the twenty sizes, but it has been painted once so far, which isn't
    // enough to be kept.
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("vorn-%1:200x45@1").arg(look), &found));
    // At rest: a size painted again is kept and then copied.
    StackableView::paintCached(painter, QRectF(0, 0, 200, 45), look, draw);
    // The second paint of this size still calls the drawing function, and its result goes into the
    // cache. The two paints that follow leave the count at 21.
    EXPECT_EQ(drawn, 21);
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral("vorn-%1:200x45@1").arg(look), &found));
    StackableView::paintCached(painter, QRectF(0, 100, 200, 45), look, draw);
    StackableView::paintCached(painter, QRectF(0, 200, 200, 45), look, draw);
    EXPECT_EQ(drawn, 21) << "later cards of the size copy its pixels";
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    // The point lies in the area painted last, from 200 to 245, so the copy also landed in the
    // right place and not where the body was first drawn.
    EXPECT_EQ(target.pixelColor(10, 220), QColor(Qt::red));
}


// The chip of a dataset card at its size hint shows the dataset's name
// whole, in every size of the card's font: the hint is the name's real
// width rounded up. A name longer than the chip's 150 ends in "…".
TEST(DatasetChip, ShowsTheWholeNameAtItsSizeHintAndCutsOnlyPast150)
{
    // Collects every name and size that comes out cut, so that one run reports them all instead of
    // stopping at the first.
    QStringList cut;
    for (const QString& name : {QStringLiteral("sales"), QStringLiteral("orders_2024"), QStringLiteral("Customers"),
             QStringLiteral("web_events"), QStringLiteral("Q3 returns"), QStringLiteral("inventory")})
        for (int pixels = 10; pixels <= 14; ++pixels) {
            DatasetChip chip;
            QFont font = chip.font();
            font.setPixelSize(pixels);
            chip.setFont(font);
            chip.setName(name);
            // At its hint the chip leaves the name exactly the width measured for it. A hint
            // rounded down by a fraction would already bring in the ellipsis.
            chip.resize(chip.sizeHint());
            const QStringList painted = test::paintedTexts(chip);
            // Chips that reached the cap are left out, because cutting is right for them. For the
            // others the name has to be the single text painted.
            if (chip.sizeHint().width() < 150 && painted != QStringList {name})
                cut << QStringLiteral("%1 at %2 px: %3").arg(name).arg(pixels).arg(painted.join(QStringLiteral(", ")));
        }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    DatasetChip chip;
    chip.setName(QString(80, QLatin1Char('x')));
    chip.resize(chip.sizeHint());
    EXPECT_EQ(chip.width(), 150);
    const QStringList painted = test::paintedTexts(chip);
    // Exactly one text must have been painted before the first is looked at; an empty list has no
    // front.
    ASSERT_EQ(painted.size(), 1);
    EXPECT_TRUE(painted.front().endsWith(QChar(0x2026))) << painted.front().toStdString();
}

} // namespace
} // namespace vorn
