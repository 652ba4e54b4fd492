/*
 * Turns names, texts and file paths into quoted SQL, and a quoted identifier token back into its
 * name. Names and texts share one helper that refuses a NUL character; a path is first rewritten
 * so that its wildcard characters are taken literally, then quoted like a text.
 */
#include "CVornCore/Sql/SqlQuoting.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "Support/QuotedText.h"
#include "Support/Utf8.h"

namespace cvorn {

namespace {

std::string quoted(std::string_view text, char quote, const char* what)
{
    if (text.find('\0') != std::string_view::npos)
        throw EngineFailure(errorcode::queryInvalidStep, std::string(what) + " holds a NUL character");
    return quotedText(text, quote);
}

} // namespace

std::string quoteIdentifier(std::string_view name) { return quoted(name, '"', "A name"); }

std::string unquotedIdentifier(std::string_view token)
{
    std::string out;
    out.reserve(token.size());
    // Leaves out the outer quotes and keeps one of each doubled pair, so "a""b" gives a"b. The
    // token must still have its quotes.
    for (size_t i = 1; i + 1 < token.size(); ++i) {
        out += token[i];
        if (token[i] == '"')
            ++i;
    }
    return out;
}

std::string quoteLiteral(std::string_view text) { return quoted(text, '\'', "A text"); }

std::optional<std::string> literalFilePath(std::string_view path)
{
    if (!utf8::isValid(path))
        return std::nullopt;
    const bool pattern = path.find_first_of("*?[") != std::string_view::npos;
    if (!pattern)
        return std::string(path);
    // A backslash can act as an escape inside a pattern, so a path that holds both has no literal
    // form here.
    if (path.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::string literal;
    literal.reserve(path.size() + 8);
    for (const char c : path) {
        // Each wildcard becomes a class of one character: a*b.csv turns into a[*]b.csv. A closing
        // bracket needs nothing, because each opening one is already enclosed.
        if (c == '*' || c == '?' || c == '[') {
            literal += '[';
            literal += c;
            literal += ']';
        } else {
            literal += c;
        }
    }
    return literal;
}

std::string quoteFilePath(std::string_view path)
{
    const std::optional<std::string> literal = literalFilePath(path);
    if (!literal)
        throw EngineFailure(errorcode::fileUnreadable,
            "DuckDB cannot be given the name of this file (it is not UTF-8 text, or mixes a backslash with *, ? or [)",
            {{"path", std::string(path)}});
    return quoteLiteral(*literal);
}

} // namespace cvorn
