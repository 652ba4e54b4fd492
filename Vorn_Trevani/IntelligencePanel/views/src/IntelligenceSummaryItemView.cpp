/*
 * Turns a Markdown answer into a styled QTextDocument and shows it in a card with a badge, a
 * title, a scrolling body and two buttons. Rendering parses the text, then edits the document in
 * passes: images, character formats, paragraphs and lists, tables. The card keeps the Markdown
 * source because a palette change renders it again into the same document. The body height is
 * measured in the constructor, and resizeEvent places the button row below it. Document and text
 * edit both answer resource requests with an empty value.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"

#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The longest summary the card renders: a runaway answer is cut rather than
// laid out in full on the main thread.
constexpr int summaryTextLimit = 40000;

bool isOrdered(const QTextList* list)
{
    const auto style = list->format().style();
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

// One mark is enough: an indented code block, for instance, has no fence character.
bool isCodeBlock(const QTextBlockFormat& format)
{
    return format.nonBreakableLines() || format.hasProperty(QTextFormat::BlockCodeFence) ||
           format.hasProperty(QTextFormat::BlockCodeLanguage);
}

// Heading level 0 means an ordinary block, so level 3 gives 14 pt semibold and a plain paragraph
// falls through to 13 pt. List prefixes take their font from here too.
QFont blockFont(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() == 1)
        return cardFont(15, QFont::DemiBold);
    if (format.headingLevel() > 1)
        return cardFont(14, QFont::DemiBold);
    if (isCodeBlock(format))
        return cardFont(12, QFont::Normal, true);
    return cardFont(13);
}

} // namespace

QVariant SummaryDocument::loadResource(int type, const QUrl& name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    ++m_requests;
    return {};
}

namespace {

// Images are dropped: nothing is ever loaded.
void dropImages(QTextDocument& document)
{
    // Positions are gathered first, since removing text during the walk would upset the block and
    // fragment iterators.
    std::vector<std::pair<int, int>> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                images.emplace_back(fragment.position(), fragment.length());
        }
    }
    // Back to front, so that a removal does not move the images still to go. With images at 5 and
    // 9, removing 9 first leaves 5 valid; the other way round, the second would have slid to 8.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        QTextCursor cursor(&document);
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

// Fonts and colours, fragment by fragment: the block's font, inline code
// in 12 pt monospaced, emphasis and strong emphasis as traits; links
// become plain text.
void restyleFragments(QTextDocument& document, const QColor& label)
{
    struct Restyle {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Collected first and applied after the walk, because setting a format can split or join the
    // fragments being iterated. Formats do not change the text length, so the stored positions
    // stay valid in any order.
    std::vector<Restyle> restyles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QFont base = blockFont(block);
        // Headings and header cells come bold from the parser: their
        // weight is the card's semibold, not strong emphasis.
        bool ownWeight = block.blockFormat().headingLevel() > 0;
        QTextCursor at(block);
        if (QTextTable* table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            // A table that reports no header rows still has row 0 treated as one; styleTables
            // tints by the same rule, so the two must change together.
            const bool header = cell.isValid() && cell.row() < std::max(1, table->format().headerRowCount());
            base = cardFont(13, header ? QFont::DemiBold : QFont::Normal);
            ownWeight = ownWeight || header;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat old = fragment.charFormat();
            QFont font = base;
            // Code blocks already have the monospaced font from blockFont. Inline code in a
            // heading or header cell drops to normal weight, because ownWeight then skips the bold
            // step below.
            if (old.fontFixedPitch() && !isCodeBlock(block.blockFormat()))
                font = cardFont(12, QFont::Normal, true);
            if (!ownWeight && old.fontWeight() > QFont::Medium)
                font.setWeight(std::max(font.weight(), QFont::Bold));
            if (old.fontItalic())
                font.setItalic(true);
            // Built from nothing and set, not merged, so whatever is not copied from the old
            // format is lost. Strike-out survives because it is carried over by hand.
            QTextCharFormat format;
            format.setFont(font);
            format.setForeground(label);
            format.setAnchor(false);
            format.setAnchorHref(QString());
            format.setAnchorNames({});
            format.setFontUnderline(false);
            format.setFontStrikeOut(old.fontStrikeOut());
            restyles.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const Restyle& restyle : restyles) {
        QTextCursor cursor(&document);
        cursor.setPosition(restyle.position);
        cursor.setPosition(restyle.position + restyle.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(restyle.format);
    }
}

// Paragraph spacing; list items become text prefixes with a hanging
// indent (a bullet list inside a numbered one is numbered too).
void layOutParagraphsAndLists(QTextDocument& document, const QColor& secondary)
{
    struct Item {
        int position;
        QString prefix;
    };
    std::vector<Item> items;
    // The chain of lists around the current item, outermost first. These pointers are for this
    // first loop only: a QTextList is deleted when its last block leaves it, which the second loop
    // brings about.
    std::vector<QTextList*> open;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        if (!list) {
            // An unindented paragraph outside a table ends the nesting; an indented one may
            // continue a list item, so the chain stays.
            if (block.blockFormat().indent() == 0 && !QTextCursor(block).currentTable())
                open.clear();
            continue;
        }
        const int indent = list->format().indent();
        // Leaves just the shallower lists. With indents 1, 2, 3 open, an item at indent 2 pops 3
        // and 2, then pushes its own list, giving 1, 2.
        while (!open.empty() && (open.back() == list || open.back()->format().indent() >= indent))
            open.pop_back();
        open.push_back(list);
        const bool ordered = std::any_of(open.begin(), open.end(), [](const QTextList* l) { return isOrdered(l); });
        // Read while the lists are still whole: once blocks are removed, itemNumber counts what
        // remains. The first item has number 0, hence the 1 added.
        const int ordinal = list->itemNumber(block) + 1;
        items.push_back({block.position(), ordered ? QStringLiteral("%1. ").arg(ordinal) : QStringLiteral("•  ")});
    }
    // Last to first, as each inserted prefix shifts the text after it but not the positions before
    // it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        QTextBlock block = document.findBlock(it->position);
        // Out of the list, or Qt would draw its own marker beside the prefix.
        if (QTextList* list = block.textList())
            list->remove(block);
        QTextCursor cursor(block);
        // Read after the removal: an earlier copy would still refer to the list, and setting it
        // would put the block back.
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(0);
        // The first line starts at 16 - 16 = 0 and wrapped lines at 16. Nested items get the same
        // margins, so depth does not show as indentation.
        format.setLeftMargin(16);
        format.setTextIndent(-16);
        format.setTopMargin(0);
        format.setBottomMargin(2);
        cursor.setBlockFormat(format);
        QTextCharFormat prefix;
        prefix.setFont(blockFont(block));
        prefix.setForeground(secondary);
        cursor.insertText(it->prefix, prefix);
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // This pair of margins marks the items laid out above; change it there and here together,
        // or their spacing is overwritten.
        if (format.leftMargin() == 16 && format.textIndent() == -16)
            continue;
        QTextCursor cursor(block);
        if (cursor.currentTable())
            continue;
        format.setBottomMargin(6);
        format.setTopMargin(format.headingLevel() > 0 ? 4 : 0);
        cursor.setBlockFormat(format);
    }
}

// Tables: full width, hairline borders, padded cells, the header rows
// tinted.
void styleTables(QTextDocument& document, const QPalette& palette)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.5);
        format.setBorderBrush(resolveCardColor(CardColor::separator, palette));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(5);
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setMargin(0);
        // Has to follow setMargin, which sets all four sides.
        format.setBottomMargin(6);
        table->setFormat(format);
        const int headers = std::max(1, format.headerRowCount());
        for (int row = 0; row < std::min(headers, table->rows()); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setBackground(resolveCardColor(CardColor::quaternaryLabel, palette));
                cell.setFormat(cellFormat);
            }
        }
    }
}

} // namespace

// Can be called repeatedly on one document, since the old content is cleared first. The source is
// capped before parsing, so the limit counts Markdown characters, not rendered ones.
void renderSummaryMarkdown(QTextDocument& document, const QString& source, const QPalette& palette)
{
    const QString markdown = cappedCardText(source, summaryTextLimit);
    const QColor label = resolveCardColor(CardColor::label, palette);
    const QColor secondary = resolveCardColor(CardColor::secondaryLabel, palette);
    document.clear();
    document.setDocumentMargin(0);
    document.setDefaultFont(cardFont(13));
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
    // Happens with a source holding nothing but a link reference definition, which Markdown
    // consumes without output.
    if (document.toPlainText().trimmed().isEmpty()) {
        // Nothing came of it: the text as it stands, in the base style.
        document.clear();
        document.setDefaultFont(cardFont(13));
        QTextCursor cursor(&document);
        QTextCharFormat base;
        base.setFont(cardFont(13));
        base.setForeground(label);
        cursor.insertText(markdown, base);
        return;
    }

    dropImages(document);
    // Must run before the list pass: run later, it would repaint the prefixes from the secondary
    // colour to the label colour.
    restyleFragments(document, label);
    layOutParagraphsAndLists(document, secondary);
    styleTables(document, palette);
}

// The 8 added makes room for the body's viewport margins, 4 above and 4 below. A text height of
// 100.3 gives 101 + 8 = 109; one of 300 gives 308, is held at 240 and scrolls. The width 456 is
// that of the body in a card 500 wide, as resizeEvent takes off 44.
qreal measureSummaryBodyHeight(QTextDocument& document)
{
    document.setTextWidth(456);
    const qreal used = std::ceil(document.documentLayout()->documentSize().height());
    return std::min(used + 8, 240.0);
}

// ---- SummaryBodyView

SummaryBodyView::SummaryBodyView(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setViewportMargins(0, 4, 0, 4);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    // QTextEdit fills its viewport with the Base colour; transparent lets the card's own body show
    // through.
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    setObjectName(QStringLiteral("SummaryBody"));
}

// A plain QTextDocument passes requests on to its text edit. SummaryDocument answers them itself,
// so this covers any other document the view holds.
QVariant SummaryBodyView::loadResource(int type, const QUrl& name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    return {};
}

void SummaryBodyView::wheelEvent(QWheelEvent* event)
{
    // With something to scroll, the event is accepted even at either end, so that the surroundings
    // do not start scrolling there. With nothing to scroll, it is ignored and goes to the parent.
    if (verticalScrollBar()->maximum() > 0) {
        QTextEdit::wheelEvent(event);
        event->accept();
        return;
    }
    event->ignore();
}

// ---- IntelligenceSummaryItemView

IntelligenceSummaryItemView::IntelligenceSummaryItemView(const QString& title, const QString& markdown, QWidget* parent)
    : StackableView(24, parent)
    , m_markdown(markdown)
    , m_badge(new ToolBadge(QStringLiteral("flag.pattern.checkered"), CardColor::green, this))
    , m_title(new CardLabel(this))
    , m_divider(new CardDivider(this))
    , m_document(nullptr)
    , m_body(new SummaryBodyView(this))
    , m_row(new CardButtonRow(this))
{
    setObjectName(QStringLiteral("IntelligenceSummaryItemView"));
    // Parented to the body, which thereby owns and deletes it.
    m_document = new SummaryDocument(m_body);
    renderSummaryMarkdown(*m_document, m_markdown, palette());
    // Measured before setDocument, because from then on the text edit sets the document's text
    // width itself.
    m_bodyHeight = measureSummaryBodyHeight(*m_document);
    m_body->setDocument(m_document);
    m_title->setFont(cardFont(15, QFont::DemiBold));
    m_title->setText(title);
    m_row->addButton(tr("Done"), CardColor::quaternaryLabel, CardColor::label, QStringLiteral("SummaryDoneButton"));
    PillButton* next =
        m_row->addButton(tr("Continue"), CardColor::green, CardColor::white, QStringLiteral("SummaryContinueButton"));
    m_row->setReturnButton(next);
    // Index 0 stands for Done, so that button has to be added first.
    connect(m_row->buttons()[0], &QAbstractButton::clicked, this, &IntelligenceSummaryItemView::doneRequested);
    connect(next, &QAbstractButton::clicked, this, &IntelligenceSummaryItemView::continueRequested);
    // A click on the card gives it keyboard focus, which keyPressEvent needs to see Return.
    setFocusPolicy(Qt::ClickFocus);
}

void IntelligenceSummaryItemView::resizeEvent(QResizeEvent* event)
{
    StackableView::resizeEvent(event);
    const int w = width();
    m_badge->move(22, 16);
    // Centred on y = 28: a line height of 20 puts the top at 18. The clamp keeps a very narrow
    // card from producing a negative width.
    m_title->setGeometry(57, 16 + 12 - m_title->lineHeight() / 2, std::max(0, w - 57 - 22), m_title->lineHeight());
    m_divider->setGeometry(22, 43, std::max(0, w - 44), 1);
    m_body->setGeometry(22, 50, std::max(0, w - 44), qRound(m_bodyHeight));
    const QSize row = m_row->sizeHint();
    // Right-aligned, 22 from the edge. A body height of 109 puts the row at 50 + 109 + 14 = 173.
    m_row->setGeometry(w - 22 - row.width(), 50 + qRound(m_bodyHeight) + 14, row.width(), 28);
}

// Runs from setBusy. The buttons are switched at once while the row is still fading, so a click
// during the fade-out does nothing.
void IntelligenceSummaryItemView::applyBusy(bool busy)
{
    fadeWidget(m_row, busy ? 0 : 1, true);
    m_row->setButtonsEnabled(!busy);
}

void IntelligenceSummaryItemView::applyCollapsed(bool collapsed, bool animated)
{
    fadeWidget(m_divider, collapsed ? 0 : 1, animated);
}

// Key_Enter is the keypad's key. If the row reports that it activated nothing, the key goes on to
// the base class.
void IntelligenceSummaryItemView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_row->activateReturnButton()) {
        event->accept();
        return;
    }
    StackableView::keyPressEvent(event);
}

// Renders into the same document, so the text edit needs no new one, but a selection in the body
// is lost.
void IntelligenceSummaryItemView::changeEvent(QEvent* event)
{
    StackableView::changeEvent(event);
    // The body's colours are part of the rendered text: light ↔ dark renders
    // it again (its height does not change with the colours).
    if (event->type() == QEvent::PaletteChange && m_document)
        renderSummaryMarkdown(*m_document, m_markdown, palette());
}

} // namespace vorn
