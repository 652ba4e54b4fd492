/*
 * Cuts text into tokens with one regular expression and classifies each match by its form, then by
 * name sets the constructor builds from the language. tokenize collects the tokens of a whole
 * text, while scan hands those of one stretch to a sink. What matches no alternative, such as
 * spaces and operators, yields no token.
 */
#include "VornEditor/Tokenizer/LanguageTokenizer.h"

#include "Support/IcuRegex.h"

#include <unicode/uregex.h>

#include <charconv>
#include <utility>

namespace vorn::editor {

namespace {

// The scanning expression compiled once per process; null should it not
// compile, and then nothing is tokenized.
const IcuRegex* scanner()
{
    // Initialized once, even with several threads calling; a failure is kept too and not tried
    // again.
    static const std::unique_ptr<const IcuRegex> regex = []() -> std::unique_ptr<const IcuRegex> {
        try {
            // The comments flag lets the pattern hold spacing and # notes; the dot-all flag lets a
            // block comment run over line breaks.
            return std::make_unique<const IcuRegex>(LanguageTokenizer::scanningPattern, UREGEX_COMMENTS | UREGEX_DOTALL);
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return regex.get();
}

// Whether the whole text reads as a floating-point number by the C rules
// (std::from_chars is locale-independent): digits with an optional fraction,
// and the words inf, infinity and nan in any letter case.
bool readsAsNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [last, error] = std::from_chars(bytes.constData(), end, value);
    // A value out of range still counts, so "1e999" is a number, while "12ab" is not because
    // reading stops before its end.
    return error != std::errc::invalid_argument && last == end && !bytes.isEmpty();
}

QSet<QString> upperCasedNames(const auto& entries, auto keep)
{
    QSet<QString> names;
    for (const auto& entry : entries) {
        if (keep(entry))
            names.insert(entry.name.toUpper());
    }
    return names;
}

} // namespace

// Alternatives are tried in order at each position, and a match consumes its text, so words inside
// strings and comments do not become tokens. The line break after each # note is required: without
// it the note would swallow the alternatives that follow.
const QString LanguageTokenizer::scanningPattern = QStringLiteral(
    "(?:'(?:''|[^'])*')|            # strings (with '' escape)\n"
    "(?:--[^\\n]*)|                 # single-line comments\n"
    "(?:/\\*.*?\\*/)|               # multi-line comments\n"
    "(?:[A-Za-z_][A-Za-z0-9_]*)|    # identifiers\n"
    "(?:[0-9]+(?:\\.[0-9]+)?)       # numbers");

LanguageTokenizer::LanguageTokenizer(VornEditorLanguage language)
    : m_language(std::move(language))
{
    const auto all = [](const auto&) { return true; };
    // Splits the functions by type into three sets, so that classify can tell them apart by name
    // alone.
    const auto ofType = [](LanguageFunctionType type) {
        return [type](const LanguageFunction& function) { return function.type == type; };
    };
    m_keywords = upperCasedNames(m_language.keywords, all);
    m_functions = upperCasedNames(m_language.functions, ofType(LanguageFunctionType::scalar));
    m_aggregates = upperCasedNames(m_language.functions, ofType(LanguageFunctionType::aggregate));
    m_expands = upperCasedNames(m_language.functions, ofType(LanguageFunctionType::expand));
    m_variables = upperCasedNames(m_language.variables, all);
    m_dataTypes = upperCasedNames(m_language.dataTypes, all);
}

LanguageTokenizer::~LanguageTokenizer() = default;

TokenType LanguageTokenizer::classify(const QString& word) const
{
    // The length test rejects a lone quote, which both starts and ends with one.
    if (word.size() >= 2 && word.startsWith(u'\'') && word.endsWith(u'\''))
        return TokenType::string;
    if (word.startsWith(u"--"))
        return TokenType::comment;
    if (word.size() >= 4 && word.startsWith(u"/*") && word.endsWith(u"*/"))
        return TokenType::comment;
    // Comes before the name sets, so "nan" and "inf" are numbers even if the language has such
    // names.
    if (readsAsNumber(word))
        return TokenType::number;
    // The order of these tests decides for a name found in several sets: a keyword wins over a
    // function, and a variable over a data type.
    const QString name = word.toUpper();
    if (m_keywords.contains(name))
        return TokenType::keyword;
    if (m_functions.contains(name))
        return TokenType::function;
    if (m_aggregates.contains(name))
        return TokenType::aggregateFunction;
    if (m_expands.contains(name))
        return TokenType::expandFunction;
    if (m_variables.contains(name))
        return TokenType::variable;
    if (m_dataTypes.contains(name))
        return TokenType::dataType;
    return TokenType::plainText;
}

std::vector<Token> LanguageTokenizer::tokenize(const QString& text) const
{
    std::vector<Token> tokens;
    const IcuRegex* regex = scanner();
    if (!regex)
        return tokens;
    for (const IcuRegex::Match& match : regex->allMatches(text))
        tokens.push_back({classify(text.mid(match.range.location, match.range.length)), match.range});
    return tokens;
}

void LanguageTokenizer::scan(const QString& text, qsizetype begin, qsizetype end,
    const std::function<bool(const Token&)>& sink) const
{
    const IcuRegex* regex = scanner();
    if (!regex)
        return;
    // The expression sees only the stretch, so it should begin outside strings and comments; begun
    // inside one, its words would come out as separate tokens. Ranges still count from the start
    // of `text`.
    regex->forEachMatch(text, begin, end, [&](const IcuRegex::Match& match) {
        const QStringView word = QStringView(text).mid(match.range.location, match.range.length);
        // The sink's answer is passed on, so returning false ends the scan.
        return sink(Token{classify(word.toString()), match.range});
    });
}

} // namespace vorn::editor
