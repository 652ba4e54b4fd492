/*
 * Answers questions about the text around a position: the word before it, the string literal it is
 * in, and whether it follows a comment marker. All of these scan the text afresh and keep no state
 * between calls. The literal and comment checks start at the beginning of the line, so a quote
 * left open on one line has no effect on the next. Positions are offsets into the whole text, as
 * are the start and closing of a literal.
 */
#include "VornEditor/Editing/TextContext.h"

#include <algorithm>

namespace vorn::editor {

namespace {

bool isWordSeparator(QChar character)
{
    // Half of a surrogate pair cannot be classified alone, so it counts as part of a word and
    // pairs are not split.
    if (character.isSurrogate())
        return false;
    if (character.isSpace())
        return true;
    switch (character.unicode()) {
    case u'(': case u')': case u'[': case u']': case u'{': case u'}':
    case u'.': case u',': case u';': case u':':
        return true;
    default:
        return false;
    }
}

qsizetype lineStart(const QString& text, qsizetype position)
{
    if (position <= 0)
        return 0;
    // Searching from one before the position ignores a newline at the position itself, which ends
    // the current line.
    const qsizetype newline = text.lastIndexOf(u'\n', position - 1);
    return newline < 0 ? 0 : newline + 1;
}

qsizetype lineEnd(const QString& text, qsizetype position)
{
    const qsizetype newline = text.indexOf(u'\n', position);
    return newline < 0 ? text.size() : newline;
}

} // namespace

std::optional<WordBeforeCursor> wordBeforeCursor(const QString& text, qsizetype cursor)
{
    if (text.isEmpty() || cursor <= 0)
        return std::nullopt;
    const qsizetype end = std::min(text.size(), cursor);
    qsizetype start = end;
    while (start > 0 && !isWordSeparator(text[start - 1]))
        --start;
    if (start == end)
        return std::nullopt;
    return WordBeforeCursor{start, text.mid(start, end - start)};
}

std::optional<StringLiteralContext> stringLiteralContext(const QString& text, qsizetype position)
{
    if (position < 0 || position > text.size())
        return std::nullopt;
    const qsizetype begin = lineStart(text, position);
    const qsizetype end = lineEnd(text, begin);
    const qsizetype relative = position - begin;

    // -1: no literal open (an optional here trips the compiler's
    // uninitialised-read warning on its own value).
    qsizetype opening = -1;
    std::optional<qsizetype> closing;
    QChar quote;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar character = text[i];
        if (opening < 0) {
            if (character == u'\'' || character == u'"') {
                opening = i - begin;
                quote = character;
            }
            continue;
        }
        if (character != quote)
            continue;
        // In 'it''s' the doubled quote is skipped as a unit, so the literal runs on to the final
        // quote.
        if (i + 1 < end && text[i + 1] == quote) {
            ++i; // an escaped quote: both are part of the literal
            continue;
        }
        if (i - begin < relative) {
            opening = -1; // a literal wholly before the position
            continue;
        }
        closing = i - begin;
        break;
    }
    // The scan may have found a literal that begins later: in 'a' 'b' at position 3, the opening
    // is 4, so the position is in none.
    if (opening < 0 || opening >= relative)
        return std::nullopt;
    const qsizetype start = begin + opening + 1;
    StringLiteralContext context;
    context.start = start;
    context.typed = text.mid(start, position - start);
    // A literal with no end on its line leaves closing unset.
    if (closing)
        context.closing = begin + *closing;
    context.quote = quote;
    return context;
}

bool isInsideLineComment(const QString& text, qsizetype position)
{
    if (position < 0 || position > text.size())
        return false;
    const qsizetype begin = lineStart(text, position);
    QChar quote;
    for (qsizetype i = begin; i < position; ++i) {
        const QChar character = text[i];
        // Dashes within quotes are no marker. A doubled quote closes and reopens the literal, so
        // the state after it is right without a special case.
        if (!quote.isNull()) {
            if (character == quote)
                quote = QChar();
            continue;
        }
        if (character == u'\'' || character == u'"') {
            quote = character;
            continue;
        }
        // The second dash may stand at the position itself: in "a--", position 2 is already
        // inside, position 1 is not.
        if (character == u'-' && i + 1 < text.size() && i + 1 <= position && text[i + 1] == u'-')
            return true;
    }
    return false;
}

} // namespace vorn::editor
