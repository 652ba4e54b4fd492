#pragma once
// Splits editor text into typed tokens — keywords, the three kinds of
// function names, built-in variables, data types, strings, numbers, comments
// and other words — for colouring. It sees one text and knows nothing of
// pills, lines or editing: token ranges are relative to the text it was
// given (UTF-16 units), and the highlighter shifts them.
//
// Names are recognised whatever their letter case; a name in several lists
// takes the first kind in the order keyword, function, aggregate, expand,
// variable, data type. Only single ASCII identifiers can be names.
//
// Immutable after construction: one per editor, any thread.

#include "VornEditor/Language/VornEditorLanguage.h"
#include "VornEditor/TextRange.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vorn::editor {

class IcuRegex;

enum class TokenType {
    keyword,
    function,          // a scalar function's name
    aggregateFunction, // an aggregate function's name
    expandFunction,    // a row-producing function's name
    variable,
    dataType,
    string,  // a single-quoted string, '' standing for one quote
    number,  // also «inf», «infinity» and «nan», as C reads numbers
    comment, // «-- …» to the end of the line, or «/* … */»
    plainText,
};

struct Token {
    TokenType type = TokenType::plainText;
    TextRange range; // callers shift it into their own text

    friend bool operator==(const Token&, const Token&) = default;
};

class LanguageTokenizer {
public:
    // The scanning expression, in ICU's syntax with white space and "#"
    // comments ignored and "." matching line ends: strings, line comments,
    // block comments, identifiers, numbers — the first alternative that
    // matches at a position wins, not the longest.
    static const QString scanningPattern;

    explicit LanguageTokenizer(VornEditorLanguage language);
    ~LanguageTokenizer();

    [[nodiscard]] const VornEditorLanguage& language() const noexcept { return m_language; }

    // Tokens in ascending, non-overlapping order. Characters that no
    // alternative matches give no token: white space, operators, brackets,
    // points, double quotes, non-ASCII letters, pill characters, an
    // unterminated string's quote and an unterminated comment's «/*».
    [[nodiscard]] std::vector<Token> tokenize(const QString& text) const;
    // The tokens of the stretch [begin, end) of `text` as tokenize() gives
    // them for that stretch alone, positioned in `text`, handed to `sink` in
    // order until it returns false: what an editor re-reads after an edit,
    // stopping once the tokens agree with those it had.
    void scan(const QString& text, qsizetype begin, qsizetype end, const std::function<bool(const Token&)>& sink) const;

private:
    [[nodiscard]] TokenType classify(const QString& word) const;

    VornEditorLanguage m_language;
    // Upper-cased names of each list, built once from the fixed language.
    QSet<QString> m_keywords;
    QSet<QString> m_functions;
    QSet<QString> m_aggregates;
    QSet<QString> m_expands;
    QSet<QString> m_variables;
    QSet<QString> m_dataTypes;
};

} // namespace vorn::editor
