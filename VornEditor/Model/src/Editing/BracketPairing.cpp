/*
 * Works out what typing one character or deleting at the caret should do around brackets and
 * quotes. Nothing here changes the text: pairedTyping returns an edit and pairDeletion a range,
 * which take effect once applied. Both find partners through bracketPairs, so deletion matches the
 * pairs that typing can insert. Where no rule applies, the result is a default TypingEdit or no
 * range.
 */
#include "VornEditor/Editing/BracketPairing.h"

#include "VornEditor/Editing/TextContext.h"

namespace vorn::editor {

namespace {

std::optional<QChar> closerOf(QChar opener)
{
    for (const auto& [open, close] : bracketPairs) {
        if (opener == QChar(open))
            return QChar(close);
    }
    return std::nullopt;
}

bool isCloser(QChar character)
{
    for (const auto& pair : bracketPairs) {
        if (character == QChar(pair.second))
            return true;
    }
    return false;
}

bool isQuote(QChar character)
{
    return character == u'"' || character == u'\'';
}

} // namespace

TypingEdit pairedTyping(const QString& text, TextRange range, const QString& replacement, bool selectedPill)
{
    TypingEdit allow;
    if (replacement.size() != 1)
        return allow;
    const QChar typed = replacement[0];
    const qsizetype location = range.location;
    const std::optional<StringLiteralContext> literal = stringLiteralContext(text, location);

    // A closer typed where that closer already stands steps over it: the
    // one the editor paired, or the quote that ends the literal being typed.
    if (range.length == 0 && location < text.size() && text[location] == typed && isCloser(typed)) {
        // For 'ab' with the caret at 3, closing is also 3, so the quote moves the caret to 4. A
        // quote that does not end the literal falls through to the rules below.
        const bool closesLiteral = literal && literal->quote == typed && literal->closing == location;
        if (!isQuote(typed) || closesLiteral)
            return {TypingEdit::Kind::moveCaret, {}, {}, location + 1};
    }
    const std::optional<QChar> closer = closerOf(typed);
    if (!closer)
        return allow;
    // This comes before the literal check, so a selection inside a literal can still be wrapped.
    if (range.length > 0 && isQuote(typed)) {
        if (selectedPill)
            return {TypingEdit::Kind::replace, range, QString(2, typed), location + 1};
        const QString wrapped = typed + text.mid(location, range.length) + typed;
        // The caret lands after the closing quote: two characters selected at 4 become four,
        // giving 8.
        return {TypingEdit::Kind::replace, range, wrapped, location + wrapped.size()};
    }
    if (literal)
        return allow;
    const TypingEdit pair{TypingEdit::Kind::replace, range, QString(typed) + *closer, location + 1};
    const qsizetype after = location + range.length;
    if (after >= text.size())
        return pair;
    const QChar next = text[after];
    // Blanks and closers let the pair in; a word does not, nor a line break
    // (it is not trimmed).
    if (next != u' ' && next != u'\t' && !isCloser(next))
        return allow;
    return pair;
}

std::optional<TextRange> pairDeletion(const QString& text, TextRange selection)
{
    const qsizetype caret = selection.location;
    // Both neighbours of the caret are read below, so neither end of the text qualifies.
    if (selection.length != 0 || caret < 1 || caret >= text.size())
        return std::nullopt;
    const std::optional<QChar> closer = closerOf(text[caret - 1]);
    if (!closer || text[caret] != *closer)
        return std::nullopt;
    return TextRange{caret - 1, 2};
}

} // namespace vorn::editor
