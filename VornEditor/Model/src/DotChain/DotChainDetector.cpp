/*
 * Finds the expression in front of a dot at the cursor and the functions that could be chained
 * onto it. detect reads backwards from the cursor: first the partly typed name, then the dot, then
 * the left-hand side with the earlier segments of its chain. The text of that expression can go to
 * resolveType, which knows literals, calls and plain column names, and the resulting type to
 * applicableFunctions, which filters by each function's first parameter. No state is kept between
 * the calls, and an absent type means unknown, which filters less.
 */
#include "VornEditor/DotChain/DotChainDetector.h"

#include <array>
#include <string_view>

namespace vorn::editor {

namespace {

// ASCII only, so an accented letter ends a name.
bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

bool isRunCharacter(QChar c)
{
    return isNameCharacter(c) || c == u'.';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The first position of the run of name characters that ends before `end`.
qsizetype startOfName(const QString& text, qsizetype end)
{
    // With no name character before end, the result is end itself; callers compare the two to
    // detect a missing name.
    qsizetype start = end;
    while (start > 0 && isNameCharacter(text[start - 1]))
        --start;
    return start;
}

// The position of the opening quote of a quoted string, walking down from
// `from` (just before the closing quote). A doubled quote is an escaped one
// and is skipped whole; a quote at position 0 always opens. None when the
// walk passes the start of the text.
std::optional<qsizetype> openingQuote(const QString& text, qsizetype from)
{
    qsizetype j = from;
    while (j >= 0) {
        if (text[j] == u'\'') {
            if (j == 0)
                return 0;
            if (text[j - 1] == u'\'') {
                // In «'it''s'» the walk from the «s» meets the pair at 4 and 3, jumps to 2 and
                // goes on to the opening quote at 0.
                j -= 2;
                continue;
            }
            return j;
        }
        --j;
    }
    return std::nullopt;
}

// The opening bracket matching the closing one at `close` (parentheses or
// square brackets), skipping quoted strings and nested pairs of the same
// kind; the other kind of bracket is ignored.
std::optional<qsizetype> matchingOpenBracket(const QString& text, qsizetype close)
{
    const QChar closing = text[close];
    const QChar opening = closing == u')' ? u'(' : u'[';
    int depth = 1;
    qsizetype i = close - 1;
    while (i >= 0) {
        const QChar c = text[i];
        if (c == closing) {
            ++depth;
        } else if (c == opening) {
            if (depth == 1)
                return i;
            --depth;
        } else if (c == u'\'') {
            // A quoted string seen from its end: a quote at position 0, or
            // none before this one, leaves the bracket unmatched.
            if (i == 0)
                return std::nullopt;
            qsizetype j = i - 1;
            for (;;) {
                if (j < 0)
                    return std::nullopt;
                if (text[j] == u'\'') {
                    if (j == 0)
                        return std::nullopt;
                    if (text[j - 1] == u'\'') {
                        j -= 2;
                        continue;
                    }
                    break;
                }
                --j;
            }
            // Brackets inside the quoted string have been passed over; the scan resumes just
            // before its opening quote.
            i = j - 1;
            continue;
        }
        --i;
    }
    return std::nullopt;
}

// Prepends earlier segments of a chain such as «upper(name).trim()» to the
// start `p` of its last segment.
qsizetype extendChain(const QString& text, qsizetype p)
{
    // In «upper(name).trim()» p starts at 12, the «t» of trim. The dot is at 11 and the bracket at
    // 10 closes the one at 5, so the name before it starts at 0. There p <= 1 ends the loop.
    for (;;) {
        if (p <= 1 || text[p - 1] != u'.')
            return p;
        // Without a bracket, the earlier name ends at the dot; for a call, q moves to the opening
        // bracket, where the function's name ends.
        qsizetype q = p - 1;
        if (text[p - 2] == u')') {
            if (p < 3)
                return p;
            const auto open = matchingOpenBracket(text, p - 2);
            if (!open || *open == 0)
                return p;
            q = *open;
        }
        // A segment without a name, such as a bare «(a)», is not joined, and the chain stays as
        // found so far.
        const qsizetype start = startOfName(text, q);
        if (start == q)
            return p;
        p = start;
    }
}

std::optional<TextRange> findLeftHandSide(const QString& text, qsizetype dot)
{
    if (dot < 1)
        return std::nullopt;
    // Blanks between the expression and the dot are allowed but left out of the range, so the
    // range may end before the dot.
    qsizetype end = dot;
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    if (end == 0)
        return std::nullopt;
    const qsizetype last = end - 1;
    const QChar c = text[last];

    qsizetype start = 0;
    if (c == u'\'') {
        const auto open = openingQuote(text, last - 1);
        if (!open)
            return std::nullopt;
        // A quoted string is never part of a longer chain.
        return TextRange {*open, end - *open};
    }
    if (c == u']') {
        const auto open = matchingOpenBracket(text, last);
        if (!open)
            return std::nullopt;
        start = *open;
    } else if (c == u')') {
        const auto open = matchingOpenBracket(text, last);
        if (!open)
            return std::nullopt;
        // For a call the range takes in the function's name; a plain parenthesised expression
        // starts at its bracket.
        start = *open > 0 ? startOfName(text, *open) : *open;
    } else if (isRunCharacter(c)) {
        start = end;
        // Dots belong to the run, so a qualified name such as «t.name» is taken in one go.
        while (start > 0 && isRunCharacter(text[start - 1]))
            --start;
    } else {
        return std::nullopt;
    }
    start = extendChain(text, start);
    return TextRange {start, end - start};
}

// Accepts an optional leading sign, digits and at most one dot, with at least one digit: «-3» and
// «.5» pass, «-» and «1.2.3» do not.
bool isNumericLiteral(const QString& text)
{
    bool sawDot = false;
    bool sawDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            sawDigit = true;
        } else if (c == u'.') {
            if (sawDot)
                return false;
            sawDot = true;
        } else if (c == u'+' || c == u'-') {
            if (i != 0)
                return false;
        } else {
            return false;
        }
    }
    return sawDigit;
}

std::optional<QString> literalType(const QString& text)
{
    // The size check keeps a lone quote, which both starts and ends the text, from counting as a
    // string.
    if (text.size() > 1 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return QStringLiteral("STRING");
    const QString upper = text.toUpper();
    if (upper == u"TRUE" || upper == u"FALSE")
        return QStringLiteral("BOOLEAN");
    if (text.startsWith(u'[') && text.endsWith(u']'))
        return QStringLiteral("ANY[]");
    if (isNumericLiteral(text))
        return text.contains(u'.') ? QStringLiteral("DOUBLE") : QStringLiteral("INTEGER");
    return std::nullopt;
}

// In a chain this is the last call, whose result is the value of the whole: «upper(name).trim()»
// gives «trim». A parenthesised expression has no name and gives none.
std::optional<QString> calledFunctionName(const QString& text)
{
    if (text.size() < 2 || !text.endsWith(u')'))
        return std::nullopt;
    const auto open = matchingOpenBracket(text, text.size() - 1);
    if (!open || *open == 0)
        return std::nullopt;
    const qsizetype start = startOfName(text, *open);
    if (start == *open)
        return std::nullopt;
    return text.mid(start, *open - start);
}

bool isIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text[0].unicode();
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z') || first == u'_'))
        return false;
    for (const QChar c : text) {
        if (!isNameCharacter(c))
            return false;
    }
    return true;
}

// As written, then lower-cased, then upper-cased.
std::optional<QString> lookUp(const QHash<QString, QString>& map, const QString& key)
{
    if (map.isEmpty())
        return std::nullopt;
    for (const QString& candidate : {key, key.toLower(), key.toUpper()}) {
        const auto it = map.constFind(candidate);
        if (it != map.constEnd())
            return *it;
    }
    return std::nullopt;
}

QString normalizedTypeName(const QString& name)
{
    QString upper = name.toUpper();
    qsizetype start = 0;
    qsizetype end = upper.size();
    while (start < end && (upper[start] == u' ' || upper[start] == u'\t'))
        ++start;
    while (end > start && (upper[end - 1] == u' ' || upper[end - 1] == u'\t'))
        --end;
    upper = upper.mid(start, end - start);
    // «list<integer>» becomes «ANY[]», so the element type is lost. «INTEGER[]» stays as it is and
    // is recognised as an array by its ending.
    if ((upper.startsWith(u"LIST<") || upper.startsWith(u"ARRAY<")) && upper.endsWith(u'>'))
        return QStringLiteral("ANY[]");
    return upper;
}

// Expects a name already passed through normalizedTypeName, since members are compared exactly. An
// unlisted type has no category and can then match only by equal name or ANY.
std::optional<std::string_view> typeCategory(const QString& name)
{
    struct Category {
        std::string_view name;
        std::initializer_list<std::u16string_view> members;
    };
    static const std::array<Category, 5> categories = {{
        {"STRING", {u"STRING", u"VARCHAR", u"TEXT", u"CHAR"}},
        {"INTEGER",
            {u"INTEGER", u"INT", u"INT4", u"BIGINT", u"INT8", u"SMALLINT", u"INT2", u"TINYINT", u"INT1", u"UINTEGER",
                u"UBIGINT", u"USMALLINT", u"UTINYINT"}},
        {"DOUBLE", {u"DOUBLE", u"FLOAT", u"REAL", u"DECIMAL", u"NUMERIC"}},
        {"BOOLEAN", {u"BOOLEAN", u"BOOL"}},
        {"TIMESTAMP", {u"TIMESTAMP", u"DATETIME"}},
    }};
    const std::u16string_view key(reinterpret_cast<const char16_t*>(name.utf16()), size_t(name.size()));
    for (const Category& category : categories) {
        for (const std::u16string_view member : category.members) {
            if (member == key)
                return category.name;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<DotChainDetector::Context> DotChainDetector::detect(const QString& text, qsizetype cursor)
{
    const qsizetype length = text.size();
    // Clamping lets a cursor outside the text count as one at its start or end.
    const qsizetype c = std::clamp<qsizetype>(cursor, 0, length);
    const qsizetype s = startOfName(text, c);
    // In the fraction of a number such as «1.5».
    if (s < c && isDigit(text[s]))
        return std::nullopt;
    if (s == 0)
        return std::nullopt;
    const qsizetype dot = s - 1;
    if (text[dot] != u'.')
        return std::nullopt;
    const auto lhs = findLeftHandSide(text, dot);
    if (!lhs)
        return std::nullopt;
    // For «name.up» with the cursor at 7, s is 5 and the dot is at 4: the left-hand side is «name»
    // and the prefix «up». Right after a dot the prefix is empty, and name characters beyond the
    // cursor are not part of it.
    return Context {*lhs, text.mid(lhs->location, lhs->length), {s, c - s}, text.mid(s, c - s), dot};
}

std::optional<QString> DotChainDetector::resolveType(const QString& expression,
    const QHash<QString, QString>& columnTypes, const QHash<QString, QString>& functionReturnTypes)
{
    const QString text = expression.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Literals come first, so TRUE and FALSE are never looked up as columns.
    if (auto type = literalType(text))
        return type;
    if (text.endsWith(u')')) {
        if (const auto name = calledFunctionName(text))
            return lookUp(functionReturnTypes, *name);
    }
    // A qualified name such as «t.name» contains a dot, is no identifier and so stays without a
    // type.
    if (isIdentifier(text))
        return lookUp(columnTypes, text);
    return std::nullopt;
}

std::vector<LanguageFunction> DotChainDetector::applicableFunctions(
    const std::optional<QString>& type, const std::vector<LanguageFunction>& functions)
{
    std::vector<LanguageFunction> result;
    for (const LanguageFunction& function : functions) {
        // The expression before the dot takes the place of the first argument, so a function
        // without parameters cannot be chained.
        if (function.parameters.empty())
            continue;
        // With an unknown type, each function that has a parameter is offered.
        if (!type || isCompatible(*type, function.parameters.front().dataType))
            result.push_back(function);
    }
    return result;
}

bool DotChainDetector::isCompatible(const QString& argumentType, const QString& parameterType)
{
    const QString argument = normalizedTypeName(argumentType);
    const QString parameter = normalizedTypeName(parameterType);
    if (parameter == u"ANY")
        return true;
    // Tested before the ANY argument below, so an array parameter refuses a plain ANY and takes
    // only types ending in «[]».
    if (parameter == u"ANY[]")
        return argument.endsWith(u"[]");
    if (argument == u"ANY" || argument == parameter)
        return true;
    const auto argumentCategory = typeCategory(argument);
    const auto parameterCategory = typeCategory(parameter);
    // Both categories must exist, because two empty optionals would compare equal. INT fits
    // BIGINT, as both are INTEGER, but an integer does not fit DOUBLE.
    return argumentCategory && parameterCategory && *argumentCategory == *parameterCategory;
}

} // namespace vorn::editor
