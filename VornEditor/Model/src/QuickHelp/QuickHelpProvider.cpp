/*
 * Looks up help for a word and finds the ranges of calls and their arguments in text. The position
 * overload of info takes the word from wordRange and passes it to the word overload, which
 * searches functions, then variables, then data types. includingCallArguments and argumentRanges
 * share one scanner that skips quoted stretches, so parentheses and commas inside quotes do not
 * count.
 */
#include "VornEditor/QuickHelp/QuickHelpProvider.h"

#include <algorithm>
#include <utility>

namespace vorn::editor {

namespace {

bool isWordUnit(QChar unit)
{
    // A surrogate is half a character and cannot be classified alone, so letters outside the Basic
    // Multilingual Plane end a word.
    if (unit.isSurrogate())
        return false;
    return unit.isLetterOrNumber() || unit == u'_';
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QuickHelpInfo::Kind kindOf(LanguageFunctionType type)
{
    switch (type) {
    case LanguageFunctionType::aggregate: return QuickHelpInfo::Kind::aggregateFunction;
    case LanguageFunctionType::expand: return QuickHelpInfo::Kind::expandFunction;
    case LanguageFunctionType::scalar: break;
    }
    return QuickHelpInfo::Kind::function;
}

QuickHelpInfo functionInfo(const LanguageFunction& function, const VornEditorTheme& theme)
{
    QuickHelpInfo info;
    info.symbolName = function.name;
    info.summary = nonEmpty(function.description);
    info.signature = function.attributedSignature(theme, false);
    for (const LanguageFunctionParameter& parameter : function.parameters)
        info.parameters.push_back({parameter.name, parameter.description});
    // A missing or empty return type leaves the description unset, so no sentence with a blank
    // type is built.
    if (function.returnType && !function.returnType->isEmpty())
        info.returnDescription = QStringLiteral("A value of type `") + *function.returnType + QStringLiteral("`.");
    info.discussion = nonEmpty(function.documentation);
    info.kind = kindOf(function.type);
    return info;
}

bool isCallQuote(QChar unit)
{
    return unit == u'"' || unit == u'\'';
}

// Walks `text` from `from` to `bound`, calling `visit(index, unit)` for every
// unit outside quotes; stops when `visit` returns false. Returns where it
// stopped (`bound` when it ran through).
template <typename Visit>
qsizetype scanOutsideQuotes(const QString& text, qsizetype from, qsizetype bound, Visit visit)
{
    // Null means outside quotes. Otherwise it holds the opening character, so the apostrophe in
    // "it's" does not close a double-quoted string.
    QChar quote;
    for (qsizetype i = from; i < bound; ++i) {
        const QChar unit = text[i];
        if (!quote.isNull()) {
            // The unit after a backslash is skipped and cannot close the quote. A doubled quote
            // needs no case of its own: it closes and reopens at once.
            if (unit == u'\\')
                ++i;
            else if (unit == quote)
                quote = QChar();
            continue;
        }
        if (isCallQuote(unit)) {
            quote = unit;
            continue;
        }
        if (!visit(i, unit))
            return i;
    }
    // An unclosed quote also ends here, with everything after it left unvisited.
    return bound;
}

} // namespace

QuickHelpProvider::QuickHelpProvider(VornEditorLanguage editorLanguage, VornEditorTheme editorTheme)
    : language(std::move(editorLanguage))
    , theme(std::move(editorTheme))
{
}

std::optional<QuickHelpInfo> QuickHelpProvider::info(const QString& word) const
{
    if (word.isEmpty())
        return std::nullopt;
    // Both sides are upper-cased, so case does not matter. The first hit wins: a function hides a
    // variable or data type of the same name.
    const QString name = word.toUpper();
    for (const LanguageFunction& function : language.functions) {
        if (function.name.toUpper() == name)
            return functionInfo(function, theme);
    }
    for (const LanguageBuiltIn& variable : language.variables) {
        if (variable.name.toUpper() == name) {
            QuickHelpInfo info;
            info.symbolName = variable.name;
            info.summary = nonEmpty(variable.description);
            info.signature = StyledText().append(variable.name, theme.builtinStyle);
            info.kind = QuickHelpInfo::Kind::variable;
            return info;
        }
    }
    for (const LanguageDataType& type : language.dataTypes) {
        if (type.name.toUpper() == name) {
            QuickHelpInfo info;
            info.symbolName = type.name;
            info.summary = nonEmpty(type.description);
            info.signature = StyledText().append(type.name, theme.dataTypeStyle);
            info.discussion = nonEmpty(type.documentation);
            info.kind = QuickHelpInfo::Kind::dataType;
            return info;
        }
    }
    return std::nullopt;
}

std::optional<QuickHelpInfo> QuickHelpProvider::info(qsizetype position, const QString& text) const
{
    const std::optional<TextRange> word = wordRange(position, text);
    if (!word)
        return std::nullopt;
    return info(text.mid(word->location, word->length));
}

std::optional<TextRange> QuickHelpProvider::wordRange(qsizetype position, const QString& text)
{
    // A position equal to the size is valid: it is the caret after the last character.
    if (position < 0 || position > text.size())
        return std::nullopt;
    const bool atWord = position < text.size() && isWordUnit(text[position]);
    // A caret just behind a word still counts as on it: in "SUM(x)" position 3 is the parenthesis,
    // yet the result is {0, 3}.
    const bool beforeWord = position > 0 && isWordUnit(text[position - 1]);
    if (!atWord && !beforeWord)
        return std::nullopt;
    qsizetype start = position;
    while (start > 0 && isWordUnit(text[start - 1]))
        --start;
    qsizetype end = position;
    while (end < text.size() && isWordUnit(text[end]))
        ++end;
    if (end == start)
        return std::nullopt;
    return TextRange{start, end - start};
}

TextRange CallRanges::throughOpeningParenthesis(TextRange range, const QString& text)
{
    // Limits the search to the text, as the range may reach past its end. For "COUNT(a,b)" and {0,
    // 10} the result is {0, 6}; without a parenthesis the range comes back unchanged.
    const qsizetype bound = std::min(range.end(), text.size());
    for (qsizetype i = std::max<qsizetype>(0, range.location); i < bound; ++i) {
        if (text[i] == u'(')
            return {range.location, i + 1 - range.location};
    }
    return range;
}

std::optional<TextRange> CallRanges::includingCallArguments(TextRange word, const QString& text)
{
    qsizetype i = word.end();
    // The tab is named because Unicode classes it as a control character, not a space. Line breaks
    // are not skipped, so a parenthesis on the next line does not make a call.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || (!text[i].isSurrogate() && text[i].category() == QChar::Separator_Space)))
        ++i;
    if (i >= text.size() || text[i] != u'(')
        return std::nullopt;
    int depth = 0;
    std::optional<qsizetype> closing;
    // The scan starts on the opening parenthesis itself, so depth is 1 before any closing one is
    // seen. In "SUM(a, (b))" it falls back to 0 at index 10, giving {0, 11} for a word at 0.
    scanOutsideQuotes(text, i, text.size(), [&](qsizetype index, QChar unit) {
        if (unit == u'(') {
            ++depth;
        } else if (unit == u')' && --depth == 0) {
            closing = index;
            return false;
        }
        return true;
    });
    // A call that is never closed has no full range.
    if (!closing)
        return std::nullopt;
    return TextRange{word.location, *closing + 1 - word.location};
}

std::vector<TextRange> CallRanges::argumentRanges(TextRange call, qsizetype start, const QString& text)
{
    std::vector<TextRange> arguments;
    const auto add = [&](qsizetype from, qsizetype to) {
        // Drops empty stretches, such as the one before the comma in "f(,a)".
        if (to > from)
            arguments.push_back({from, to - from});
    };
    const qsizetype bound = std::min(call.end(), text.size());
    qsizetype argumentStart = start;
    // Counts the call's own parenthesis as already open, so `start` must lie just after it.
    int depth = 1;
    bool closed = false;
    scanOutsideQuotes(text, start, bound, [&](qsizetype index, QChar unit) {
        if (unit == u'(') {
            ++depth;
        } else if (unit == u')') {
            if (--depth == 0) {
                // The last argument runs through the parenthesis; an empty
                // list has none.
                if (index > argumentStart)
                    add(argumentStart, index + 1);
                closed = true;
                return false;
            }
        } else if (unit == u',' && depth == 1) {
            // The comma belongs to neither side, but spaces after it go to the next argument:
            // "f(a, b)" from 2 gives {2, 1} and {4, 3}.
            add(argumentStart, index);
            argumentStart = index + 1;
        }
        return true;
    });
    // Without a closing parenthesis, the rest up to the bound is the last argument.
    if (!closed)
        add(argumentStart, bound);
    return arguments;
}

} // namespace vorn::editor
