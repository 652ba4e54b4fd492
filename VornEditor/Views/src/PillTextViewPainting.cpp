// The text view's drawing, in this order: background, the faint bands of the
// lines that carry diagnostics, the quick-help boxes under a hovered call,
// the text with its selections and carets (a selected pill shows its own
// highlight, no selection colour), the diagnostics' underlines, then the
// Ctrl-hover capsule of a frame pill over everything.

#include "VornEditor/Views/PillTextView.h"

#include "VornEditor/Views/DiagnosticLineView.h"
#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/PillTextObject.h"
#include "VornEditor/Views/PillTextStorage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>

#include <algorithm>

namespace vorn::editor {

namespace {

const QColor systemBlue(0x00, 0x7A, 0xFF);

void addSelection(QList<QTextLayout::FormatRange>& selections, const QTextBlock& block, int start, int end,
    const QBrush& background)
{
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length();
    const int from = std::max(start, blockStart);
    const int to = std::min(end, blockEnd);
    if (to <= from)
        return;
    QTextLayout::FormatRange range;
    range.start = from - blockStart;
    range.length = to - from;
    range.format.setBackground(background);
    selections.append(range);
}

} // namespace

void PillTextView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect clip = event->rect();
    // The viewport fills itself with the base colour (a scroll area's
    // viewport fills its background) before this paint.
    paintBands(painter, clip);
    paintQuickHelpHighlight(painter);

    const QTextCursor cursor = textCursor();
    const QBrush selectionBrush = palette().brush(QPalette::Highlight);
    // A selection that is the selected pill shows the pill's own highlight.
    const bool pillSelection = hasSelectedPill() && cursor.selectionEnd() - cursor.selectionStart() == 1;
    const bool drawCarets = hasFocus() && m_caretVisible && !isReadOnly();
    painter.setPen(toQColor(m_theme.cursorColor, palette()));

    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = blockBoundingRect(block).translated(offset);
        if (rect.top() > clip.bottom())
            break;
        if (block.isVisible() && rect.bottom() >= clip.top()) {
            QTextLayout* layout = block.layout();
            QList<QTextLayout::FormatRange> selections;
            if (cursor.hasSelection() && !pillSelection)
                addSelection(selections, block, cursor.selectionStart(), cursor.selectionEnd(), selectionBrush);
            for (const QTextCursor& extra : m_extraCursors) {
                if (extra.hasSelection())
                    addSelection(selections, block, extra.selectionStart(), extra.selectionEnd(), selectionBrush);
            }
            painter.save();
            layout->draw(&painter, offset, selections, clip);
            painter.restore();
            if (drawCarets) {
                const auto drawCaret = [&](const QTextCursor& caret) {
                    if (caret.block() == block && !caret.hasSelection())
                        layout->drawCursor(&painter, offset, caret.positionInBlock(), cursorWidth());
                };
                drawCaret(cursor);
                for (const QTextCursor& extra : m_extraCursors)
                    drawCaret(extra);
            }
        }
        offset.ry() += rect.height();
    }

    if (document()->isEmpty() && !placeholderText().isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        const QRectF first = blockBoundingGeometry(document()->firstBlock()).translated(contentOffset());
        painter.drawText(first.adjusted(document()->documentMargin(), 0, 0, 0),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, placeholderText());
    }
    paintUnderlines(painter, clip);
    paintHoveredFramePill(painter);
    // A text that cannot be edited draws no caret: while it has the keyboard
    // (read, selected and copied by keys) a ring inside its edge says so.
    if (hasFocus() && isReadOnly()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
}

bool PillTextView::viewportEvent(QEvent* event)
{
    return QPlainTextEdit::viewportEvent(event);
}

void PillTextView::paintBands(QPainter& painter, const QRect& clip)
{
    const QFontMetricsF metrics(editorFont());
    const VisibleBlocks visible = visibleBlocks();
    for (auto it = m_bands.rbegin(); it != m_bands.rend(); ++it) {
        // A cursor's position is at hand; its block is looked up.
        if (!visible.contains(it->anchor.position()))
            continue;
        const QTextBlock block = it->anchor.block();
        const std::optional<qreal> blockTop = visible.top(block);
        if (!blockTop || !block.layout())
            continue;
        const QTextLine line = block.layout()->lineForTextPosition(it->anchor.positionInBlock());
        const qreal top = *blockTop + (line.isValid() ? line.y() : 0);
        const QRectF band(0, top, clip.right() + 1, line.isValid() ? line.height() : metrics.height());
        if (!band.intersects(clip))
            continue;
        QColor colour = toQColor(severityColor(it->severity), palette());
        colour.setAlphaF(0.05f);
        painter.fillRect(band, colour);
    }
}

void PillTextView::paintQuickHelpHighlight(QPainter& painter)
{
    if (!m_quickHelp.isOptionHeld)
        return;
    const std::optional<TextRange> range = m_quickHelp.highlightRange ? m_quickHelp.highlightRange : m_quickHelp.hoveredRange;
    if (!range || range->length <= 0)
        return;
    const QString& text = m_storage->text();
    const TextRange head = CallRanges::throughOpeningParenthesis(*range, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(systemBlue);
    for (const QRectF& rect : rangeRects(head)) {
        // One point wider on each side, one shorter at top and bottom.
        painter.drawRoundedRect(rect.adjusted(-1, 1, 1, -1), 4, 4);
    }
    for (const TextRange& argument : CallRanges::argumentRanges(*range, head.end(), text)) {
        if (argument.length <= 0)
            continue;
        for (const QRectF& rect : rangeRects(argument))
            painter.drawRect(QRectF(rect.left(), rect.bottom() - 2, rect.width(), 1.5));
    }
    painter.restore();
}

void PillTextView::paintUnderlines(QPainter& painter, const QRect& clip)
{
    painter.save();
    const VisibleBlocks visible = visibleBlocks();
    for (const Underline& underline : m_underlines) {
        const TextRange range{underline.range.selectionStart(), underline.range.selectionEnd() - underline.range.selectionStart()};
        if (range.length <= 0)
            continue;
        // Wholly above or below the view: nothing to measure.
        if (range.end() <= visible.startPosition || range.location >= visible.endPosition)
            continue;
        const QColor colour = toQColor(severityColor(underline.severity), palette());
        for (const QRectF& rect : rangeRects(range, visible)) {
            if (rect.bottom() < clip.top() || rect.top() > clip.bottom())
                continue;
            // A thick underline: two points on the line's descent.
            painter.fillRect(QRectF(rect.left(), rect.bottom() - 2.5, rect.width(), 2), colour);
        }
    }
    painter.restore();
}

void PillTextView::paintHoveredFramePill(QPainter& painter)
{
    if (!m_quickHelp.isCommandHeld && !m_quickHelp.isFramePillMenuOpen)
        return;
    const std::shared_ptr<FrameReferencePill> hovered = m_quickHelp.hoveredFramePill.lock();
    if (!hovered || !m_quickHelp.hoveredFrameRange)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = PillTextObject::sharedFont();
    painter.setFont(font);
    for (const QRectF& rect : rangeRects(*m_quickHelp.hoveredFrameRange)) {
        const QRectF capsule = rect.adjusted(0, 1, 0, -1);
        const double radius = PillTextObject::cornerRadius().value_or(capsule.height() / 5);
        QPainterPath path;
        path.addRoundedRect(capsule, radius, radius);
        painter.fillPath(path, systemBlue);
        painter.setPen(Qt::white);
        painter.drawText(capsule, Qt::AlignCenter, hovered->displayName());
    }
    painter.restore();
}

void PillTextView::refreshBlockFormats(int firstBlock, int lastBlock)
{
    if (m_applyingFormats)
        return;
    m_applyingFormats = true;
    for (QTextBlock block = document()->findBlockByNumber(firstBlock); block.isValid() && block.blockNumber() <= lastBlock;
         block = block.next())
        applyBlockFormats(block);
    m_applyingFormats = false;
}

void PillTextView::applyBlockFormats(const QTextBlock& block)
{
    QTextLayout* layout = block.layout();
    if (!layout)
        return;
    // A coloured block keeps its shaped glyphs between paints: without the
    // cache every paint itemizes, resolves the colours' formats and shapes
    // each visible line again (most of a keystroke's time in a long query).
    layout->setCacheEnabled(true);
    QList<QTextLayout::FormatRange> ranges = m_blockFormats ? m_blockFormats->blockFormats(block)
                                                            : QList<QTextLayout::FormatRange>();
    // The head of a hovered call reads white on its blue box (a layout
    // colour, not stored in the text).
    if (m_quickHelp.isOptionHeld) {
        const std::optional<TextRange> range = m_quickHelp.highlightRange ? m_quickHelp.highlightRange : m_quickHelp.hoveredRange;
        if (range && range->length > 0) {
            const TextRange head = CallRanges::throughOpeningParenthesis(*range, m_storage->text());
            const int from = std::max<int>(int(head.location), block.position());
            const int to = std::min<int>(int(head.end()), block.position() + block.length() - 1);
            if (to > from) {
                QTextLayout::FormatRange white;
                white.start = from - block.position();
                white.length = to - from;
                white.format.setForeground(Qt::white);
                ranges.append(white);
            }
        }
    }
    if (ranges == layout->formats())
        return;
    layout->setFormats(ranges);
    document()->markContentsDirty(block.position(), block.length());
}

std::optional<qreal> PillTextView::VisibleBlocks::top(const QTextBlock& block) const
{
    if (!block.isValid() || !contains(block.position()))
        return std::nullopt;
    const int number = block.blockNumber();
    if (number < first || number > last)
        return std::nullopt;
    return tops[size_t(number - first)];
}

PillTextView::VisibleBlocks PillTextView::visibleBlocks() const
{
    VisibleBlocks visible;
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return visible;
    visible.first = block.blockNumber();
    visible.startPosition = block.position();
    QPointF offset = contentOffset();
    const int height = viewport()->height();
    for (; block.isValid(); block = block.next()) {
        const QRectF rect = blockBoundingRect(block).translated(offset);
        visible.tops.push_back(rect.top());
        visible.endPosition = block.position() + block.length();
        if (rect.bottom() > height)
            break;
        offset.ry() += rect.height();
    }
    visible.last = visible.first + int(visible.tops.size()) - 1;
    return visible;
}

void PillTextView::placeBadges()
{
    // Between a line's text and its badge.
    constexpr int badgeGap = 12;
    const QFontMetricsF metrics(editorFont());
    const int lineHeight = int(std::ceil(metrics.height()));
    const int width = viewport()->width();
    const int height = viewport()->height();
    // Only the blocks in view are measured (a block's geometry lays it
    // out), in one pass: every keystroke places the badges again.
    const VisibleBlocks visible = visibleBlocks();
    for (size_t i = 0; i < m_lineBadges.size() && i < m_badgeAnchors.size(); ++i) {
        DiagnosticLineView* badge = m_lineBadges[i];
        const QTextCursor& anchor = m_badgeAnchors[i];
        const QTextBlock block = visible.contains(anchor.position()) ? anchor.block() : QTextBlock();
        const std::optional<qreal> blockTop = visible.top(block);
        if (!blockTop) {
            badge->hide();
            continue;
        }
        const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(anchor.positionInBlock()) : QTextLine();
        const qreal top = *blockTop + (line.isValid() ? line.y() : 0);
        // Right of the line's text, never over it while there is room: the
        // message shortens, down to the icon alone at the view's edge.
        const qreal textEnd = contentOffset().x() + document()->documentMargin() + (line.isValid() ? line.naturalTextWidth() : 0);
        const int room = width - int(std::ceil(textEnd)) - badgeGap;
        const int badgeWidth = std::clamp(room, badge->minimumSizeHint().width(),
            std::max(badge->minimumSizeHint().width(), std::min(DiagnosticLineView::maximumWidth, badge->sizeHint().width())));
        badge->setGeometry(width - badgeWidth, int(std::round(top)), badgeWidth, lineHeight);
        badge->setVisible(top + lineHeight >= 0 && top <= height);
    }
}

} // namespace vorn::editor
