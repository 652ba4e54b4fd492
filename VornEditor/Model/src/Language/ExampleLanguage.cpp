// The small ready-made language of the framework's public interface: the
// application's SQL keywords with four functions, one variable and a few
// type names.

#include "VornEditor/Language/VornEditorLanguage.h"

namespace vorn::editor {

// Builds a new value on each call, so a caller can alter its copy without affecting others.
// Entries keep the order in which they are added, and toJson writes them in that order.
VornEditorLanguage VornEditorLanguage::exampleVornSQL()
{
    VornEditorLanguage language;
    language.id = QStringLiteral("test");
    language.type = LanguageType::VornSQL;
    // Nothing filters out duplicates: a word listed twice here would appear twice in the language.
    for (const char* keyword : {"SELECT", "FROM", "WHERE", "VALUES", "AND", "OR", "NOT", "NULL", "JOIN", "LEFT",
             "RIGHT", "INNER", "OUTER", "ON", "GROUP", "BY", "ORDER", "LIMIT", "DISTINCT", "AS", "CASE", "WHEN", "THEN",
             "ELSE", "END", "PIVOT", "UNPIVOT", "HAVING", "QUALIFY", "UNION", "ALL", "WITH", "BETWEEN", "LIKE", "ILIKE",
             "ESCAPE", "OVER", "PARTITION", "TOP", "IS", "EXISTS", "CAST", "ASC", "DESC", "IN", "FALSE", "TRUE"})
        language.keywords.emplace_back(keyword);

    // The arguments are name, parameters, return type, description, documentation and kind, the
    // order functionFromJson also uses. Most are plain strings, so the compiler would not notice
    // two of them being swapped. Within a parameter the order is name, data type, description.
    language.functions.emplace_back(QStringLiteral("split"),
        std::vector<LanguageFunctionParameter> {
            {QStringLiteral("string"), QStringLiteral("STRING"), QStringLiteral("The string to split.")},
            {QStringLiteral("separator"), QStringLiteral("STRING"),
                QStringLiteral("The substring used to break `string` into pieces. An empty separator splits on each "
                               "character.")},
        },
        QStringLiteral("STRING[]"), QStringLiteral("Splits the string along the separator."),
        QStringLiteral("Returns a list of the pieces that result from splitting `string` at every occurrence of "
                       "`separator`. The separator itself is not included in the output."),
        LanguageFunctionType::scalar);
    // The second parameter is described as a set of characters, not a substring: by that wording,
    // trimming "xy" from "xyaxby" leaves "axb", since b stops the trimming on the right.
    language.functions.emplace_back(QStringLiteral("trim_clean"),
        std::vector<LanguageFunctionParameter> {
            {QStringLiteral("string"), QStringLiteral("STRING"), QStringLiteral("The string to trim.")},
            {QStringLiteral("characters"), QStringLiteral("STRING"),
                QStringLiteral("The set of characters to remove from each end. Every character in this string is "
                               "treated as a candidate for trimming.")},
        },
        QStringLiteral("STRING"), QStringLiteral("Trims the provided characters from the string on both sides"),
        QStringLiteral("Removes any leading and trailing characters in `characters` from `string`. Characters "
                       "appearing in the middle of `string` are left untouched."),
        LanguageFunctionType::scalar);
    // The first aggregate entry; its kind is what sets it apart from the scalar functions above,
    // as the parameters have the same form.
    language.functions.emplace_back(QStringLiteral("count"),
        std::vector<LanguageFunctionParameter> {
            {QStringLiteral("arg"), QStringLiteral("ANY"),
                QStringLiteral("The expression to count. `NULL` values are skipped; pass `*` to count every row.")},
        },
        QStringLiteral("INTEGER"), QStringLiteral("Counts number of values"), QString(),
        LanguageFunctionType::aggregate);
    // With this entry each of the three function kinds occurs at least once, so encoding and
    // decoding this language passes through every case of caseName.
    language.functions.emplace_back(QStringLiteral("unnest"),
        std::vector<LanguageFunctionParameter> {
            {QStringLiteral("list"), QStringLiteral("ANY[]"),
                QStringLiteral("The array whose elements will each be emitted as their own row.")},
        },
        QStringLiteral("ROWS"), QStringLiteral("Unnests arrays into rows"), QString(), LanguageFunctionType::expand);

    // Takes a name and a description only; unlike a data type, a built-in has no documentation
    // field in its JSON form.
    language.variables.emplace_back(
        QStringLiteral("CURRENT_DATE"), QStringLiteral("Current date (at start of query) in UTC."));

    // The names are plain ASCII, so the Latin-1 conversion is exact. Types are listed by name,
    // with no description or documentation text.
    for (const char* type : {"TINYINT", "SMALLINT", "INTEGER", "BIGINT", "UTINYINT", "USMALLINT", "UINTEGER",
             "UBIGINT", "FLOAT", "DOUBLE", "DECIMAL", "BOOLEAN", "STRING", "TIMESTAMP"})
        language.dataTypes.emplace_back(QString::fromLatin1(type), QString(), QString());
    return language;
}

} // namespace vorn::editor
