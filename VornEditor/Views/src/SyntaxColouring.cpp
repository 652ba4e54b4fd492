/*
 * Keeps the syntax tokens of the view's text and turns them into format ranges for one block at a
 * time. Pills split the text into stretches that are scanned separately, so no token crosses a
 * pill. A full pass fills the token and opener lists; after an edit, the code finds a place to
 * restart, scans until the old tokens hold again and splices the result in. Both lists are sorted
 * by position in the storage's text, so each change must be reported once, after the storage has
 * taken it in. A new theme affects only formats, not tokens.
 */
#include "SyntaxColouring.h"

#include "VornEditor/Pills/PillText.h"
#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/PillTextStorage.h"

#include <QTextBlock>

#include <algorithm>

namespace vorn::editor {

namespace {

// Finds by where a token starts: one that starts before the position and reaches over it is not
// returned. The binary search needs the tokens sorted.
auto tokenAtOrAfter(const std::vector<Token>& tokens, qsizetype position)
{
    return std::lower_bound(tokens.begin(), tokens.end(), position,
        [](const Token& token, qsizetype value) { return token.range.location < value; });
}

// Replaces [from, to) of `list` by `fresh`, overwriting in place what both
// hold: a keystroke mostly replaces a token by one, and a whole long text's
// tokens would otherwise move twice (out, then back in).
template <typename T>
void splice(std::vector<T>& list, size_t from, size_t to, const std::vector<T>& fresh)
{
    // Replacing three entries by four overwrites three and inserts one; replacing three by one
    // overwrites one and erases two. Requires from <= to, as the difference is unsigned.
    const size_t common = std::min(to - from, fresh.size());
    std::copy(fresh.begin(), fresh.begin() + qsizetype(common), list.begin() + qsizetype(from));
    if (fresh.size() > common)
        list.insert(list.begin() + qsizetype(from + common), fresh.begin() + qsizetype(common), fresh.end());
    else
        list.erase(list.begin() + qsizetype(from + common), list.begin() + qsizetype(to));
}

const EntityStyle& styleOf(const VornEditorTheme& theme, TokenType type)
{
    switch (type) {
    case TokenType::keyword: return theme.keywordStyle;
    case TokenType::function: return theme.functionNameStyle;
    case TokenType::aggregateFunction: return theme.aggregateFunctionNameStyle;
    case TokenType::expandFunction: return theme.expandFunctionNameStyle;
    case TokenType::variable: return theme.builtinStyle;
    case TokenType::dataType: return theme.dataTypeStyle;
    case TokenType::string: return theme.stringStyle;
    case TokenType::number: return theme.numberStyle;
    case TokenType::comment: return theme.commentsStyle;
    case TokenType::plainText: break;
    }
    return theme.plainTextStyle;
}

} // namespace

// Reads no text yet: there are no tokens until recolourAll() runs. The view is held by reference
// and must outlive this object.
SyntaxColouring::SyntaxColouring(PillTextView& view, std::shared_ptr<const LanguageTokenizer> tokenizer, VornEditorTheme theme)
    : m_view(view)
    , m_tokenizer(std::move(tokenizer))
    , m_theme(std::move(theme))
{
}

void SyntaxColouring::setTheme(VornEditorTheme theme)
{
    m_theme = std::move(theme);
    m_view.refreshBlockFormats(0, m_view.document()->blockCount() - 1);
}

// The start of the stretch is just past the nearest pill before the position. A pill at the
// position itself does not count: with pills at 4 and 10, position 10 gives 5 and position 11
// gives 11.
qsizetype SyntaxColouring::stretchStart(qsizetype position) const
{
    const auto& pills = m_view.pillTextStorage().pills();
    const auto it = std::lower_bound(pills.begin(), pills.end(), position,
        [](const PillText::PlacedPill& placed, qsizetype value) { return placed.position < value; });
    return it == pills.begin() ? 0 : std::prev(it)->position + 1;
}

// The end is the first pill at or after the position, or the end of the text. With pills at 4 and
// 10, position 5 gives 10 and position 11 gives the text's size. Two adjacent pills have an empty
// stretch between them.
qsizetype SyntaxColouring::stretchEnd(qsizetype position) const
{
    const auto& pills = m_view.pillTextStorage().pills();
    const auto it = std::lower_bound(pills.begin(), pills.end(), position,
        [](const PillText::PlacedPill& placed, qsizetype value) { return placed.position < value; });
    return it == pills.end() ? m_view.pillTextStorage().text().size() : it->position;
}

void SyntaxColouring::noteOpeners(qsizetype from, qsizetype to, std::vector<qsizetype>& into) const
{
    const QString& text = m_view.pillTextStorage().text();
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == u'\'' || (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*'))
            into.push_back(i);
    }
}

void SyntaxColouring::recolourAll()
{
    const PillTextStorage& storage = m_view.pillTextStorage();
    const QString& text = storage.text();
    m_tokens.clear();
    m_openers.clear();
    qsizetype start = 0;
    const auto readStretch = [&](qsizetype end) {
        // gap is the end of the last token, so the text up to the next token, or to the end of the
        // stretch, is what no token covers.
        qsizetype gap = start;
        m_tokenizer->scan(text, start, end, [&](const Token& token) {
            noteOpeners(gap, token.range.location, m_openers);
            m_tokens.push_back(token);
            gap = token.range.end();
            return true;
        });
        noteOpeners(gap, end, m_openers);
    };
    for (const PillText::PlacedPill& placed : storage.pills()) {
        readStretch(placed.position);
        // A pill takes up one character of the text, which is skipped here.
        start = placed.position + 1;
    }
    // The stretch after the last pill, or the whole text if there are no pills.
    readStretch(text.size());
    m_view.refreshBlockFormats(0, m_view.document()->blockCount() - 1);
}

void SyntaxColouring::charactersChanged(int position, int removed, int added)
{
    // Old tokens are compared with oldEnd, new text with newEnd. Replacing 3 characters at 10 by 5
    // gives oldEnd 13, newEnd 15 and delta 2.
    const qsizetype delta = qsizetype(added) - removed;
    const qsizetype oldEnd = qsizetype(position) + removed;
    const qsizetype newEnd = qsizetype(position) + added;
    const qsizetype restart = restartBefore(position);
    const Reading reading = readChange(restart, oldEnd, newEnd, delta);
    spliceReading(reading, restart, oldEnd, delta);

    const qsizetype textSize = m_view.pillTextStorage().text().size();
    const QTextDocument* document = m_view.document();
    const int first = document->findBlock(int(std::min(restart, qsizetype(position)))).blockNumber();
    // The new reading can run far past the edit, for instance when a typed quote changes how the
    // following lines read, so blocks are refreshed as far as the resync. The position is capped
    // at the text's size, and if no block is found there, the refresh goes to the last one.
    const QTextBlock lastBlock = document->findBlock(int(std::min(std::max(reading.resync, newEnd), textSize)));
    m_view.refreshBlockFormats(std::max(0, first), lastBlock.isValid() ? lastBlock.blockNumber() : document->blockCount() - 1);
}

qsizetype SyntaxColouring::restartBefore(qsizetype position) const
{
    // Restart at the end of the last token that ends before the change (its
    // reading does not depend on what follows), or earlier at a quote or
    // «/*» of the stretch that opened nothing (its reading depends on all
    // that follows it).
    const qsizetype stretch = stretchStart(position);
    qsizetype restart = stretch;
    // The tokens still have their old positions, but before the change old and new positions are
    // the same.
    for (auto it = tokenAtOrAfter(m_tokens, position); it != m_tokens.begin();) {
        --it;
        // Tokens of an earlier stretch lie behind a pill and have no bearing on this one.
        if (it->range.location < stretch)
            break;
        // Strictly before: a token that ends right at the change may grow. With a token over [0,
        // 3) and a letter typed at 3, the token has to be read again.
        if (it->range.end() < position) {
            restart = it->range.end();
            break;
        }
    }
    // The earliest opener in the stretch is enough, as all later ones are read again from there.
    // With an unmatched quote at 4 and a second one typed at 20, reading restarts at 4 and can
    // find the whole string.
    const auto firstOpener = std::lower_bound(m_openers.begin(), m_openers.end(), stretch);
    if (firstOpener != m_openers.end() && *firstOpener < position)
        restart = std::min(restart, *firstOpener);
    return restart;
}

SyntaxColouring::Reading SyntaxColouring::readChange(
    qsizetype restart, qsizetype oldEnd, qsizetype newEnd, qsizetype delta) const
{
    // The old reading after the change (from the first old token on), read
    // where its text now stands (shifted by `delta`): what the new reading
    // may agree with. Nothing is copied until the new reading is known.
    const QString& text = m_view.pillTextStorage().text();
    const auto shifted = [&](size_t index) {
        const Token& old = m_tokens[index];
        return Token{old.type, {old.range.location + delta, old.range.length}};
    };
    // Read on until a token beyond the change equals the old one at its
    // place, or a stretch beyond it begins: from there the old reading holds.
    Reading reading{{}, {}, text.size()};
    // The resync starts out as the text's size, which means that no old token is kept unless the
    // loop finds an earlier place.
    size_t next = size_t(tokenAtOrAfter(m_tokens, oldEnd) - m_tokens.begin());
    qsizetype start = restart;
    for (;;) {
        const qsizetype end = stretchEnd(start);
        qsizetype gap = start;
        bool agreed = false;
        m_tokenizer->scan(text, start, end, [&](const Token& token) {
            if (token.range.location >= newEnd) {
                // Both sequences rise, so next only moves forward and the old tokens are walked at
                // most once.
                while (next < m_tokens.size() && m_tokens[next].range.location + delta < token.range.location)
                    ++next;
                // Type and shifted position must both match. With delta 1, an old token at 20 can
                // agree with a new one at 21. The agreed token is not added to the reading,
                // because the old list supplies it from the resync on.
                if (next < m_tokens.size() && shifted(next) == token) {
                    noteOpeners(gap, token.range.location, reading.openers);
                    reading.resync = token.range.location;
                    agreed = true;
                    return false;
                }
            }
            noteOpeners(gap, token.range.location, reading.openers);
            reading.tokens.push_back(token);
            gap = token.range.end();
            return true;
        });
        if (agreed)
            break;
        // The rest of the stretch after its last token can hold openers too.
        noteOpeners(gap, end, reading.openers);
        if (end >= text.size())
            break;
        start = end + 1; // past the pill
        if (end >= newEnd) {
            reading.resync = start; // an unchanged pill: the next stretch reads as before
            break;
        }
    }
    return reading;
}

// Tokens and openers get the same treatment, so that both lists describe the same text. The
// indices are all found first, while both lists still have their old positions.
void SyntaxColouring::spliceReading(const Reading& reading, qsizetype restart, qsizetype oldEnd, qsizetype delta)
{
    // The old tokens before the restart, the new reading, then the old ones
    // from the resync on, moved by delta.
    const size_t firstReplaced = size_t(tokenAtOrAfter(m_tokens, restart) - m_tokens.begin());
    const size_t firstOld = size_t(tokenAtOrAfter(m_tokens, oldEnd) - m_tokens.begin());
    const size_t firstReplacedOpener = size_t(std::lower_bound(m_openers.begin(), m_openers.end(), restart) - m_openers.begin());
    const size_t firstOldOpener = size_t(std::lower_bound(m_openers.begin(), m_openers.end(), oldEnd) - m_openers.begin());
    // Old tokens that begin before the resync are dropped, as the new reading covers them. With
    // delta 2 and a resync at 30, an old token at 27 goes and one at 28 stays, moving to 30.
    size_t kept = firstOld;
    while (kept < m_tokens.size() && m_tokens[kept].range.location + delta < reading.resync)
        ++kept;
    // Shifted before the splice: afterwards the indices would be off, and the new tokens already
    // have their final positions.
    for (size_t i = kept; i < m_tokens.size(); ++i)
        m_tokens[i].range.location += delta;
    splice(m_tokens, firstReplaced, kept, reading.tokens);
    size_t keptOpener = firstOldOpener;
    while (keptOpener < m_openers.size() && m_openers[keptOpener] + delta < reading.resync)
        ++keptOpener;
    for (size_t i = keptOpener; i < m_openers.size(); ++i)
        m_openers[i] += delta;
    splice(m_openers, firstReplacedOpener, keptOpener, reading.openers);
}

QTextCharFormat SyntaxColouring::formatOf(TokenType type) const
{
    return charFormat(styleOf(m_theme, type), m_view.palette());
}

QList<QTextLayout::FormatRange> SyntaxColouring::blockFormats(const QTextBlock& block) const
{
    QList<QTextLayout::FormatRange> ranges;
    const qsizetype begin = block.position();
    // A block's length includes its separator, which gets no format.
    const qsizetype end = begin + block.length() - 1;
    const QString& text = m_view.pillTextStorage().text();
    for (auto it = tokenAtOrAfter(m_tokens, begin); it != m_tokens.end() && it->range.location < end; ++it) {
        if (it->type == TokenType::plainText)
            continue;
        const qsizetype from = std::max(begin, it->range.location);
        const qsizetype to = std::min(end, it->range.end());
        if (to <= from)
            continue;
        QTextLayout::FormatRange range;
        // Format ranges count from the start of the block, tokens from the start of the text.
        range.start = int(from - begin);
        range.length = int(to - from);
        range.format = formatOf(it->type);
        ranges.append(range);
        // An escaped quote ('') inside a string: its first quote at half
        // strength; the closing quote never.
        if (it->type == TokenType::string && it->range.length >= 4) {
            // Four characters are the shortest string that can hold an escaped quote: two
            // delimiters and the pair between them.
            QColor dim = range.format.foreground().color();
            dim.setAlphaF(dim.alphaF() * 0.5f);
            // The bound keeps the closing quote out of every pair: for a string of length 4 at 10,
            // only i = 11 is tried, with its partner at 12, and the closing quote is at 13.
            for (qsizetype i = it->range.location + 1; i < it->range.end() - 2; ++i) {
                if (text[i] == u'\'' && text[i + 1] == u'\'') {
                    // The loop covers the whole string, which may run past this block, so only
                    // quotes inside the block are added.
                    if (i >= begin && i < end) {
                        QTextLayout::FormatRange escaped;
                        escaped.start = int(i - begin);
                        escaped.length = 1;
                        escaped.format = range.format;
                        escaped.format.setForeground(dim);
                        ranges.append(escaped);
                    }
                    // Skips the pair's second quote, so that four quotes in a row count as two
                    // pairs and not three.
                    ++i;
                }
            }
        }
    }
    return ranges;
}

} // namespace vorn::editor
