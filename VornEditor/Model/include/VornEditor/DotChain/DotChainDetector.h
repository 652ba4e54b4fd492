#pragma once
// Method-style chaining in expressions: after «expression.» completion
// offers only the functions whose first parameter takes that expression's
// type. Three pure text operations:
//
//   detect               «upper(name).tr|»  →  lhs «upper(name)», partial «tr»
//   resolveType          of the lhs: a literal's type, a called function's
//                        return type or a column's type
//   applicableFunctions  the functions whose first parameter accepts it
//
// Positions count UTF-16 units and characters are tested one unit at a
// time; only ASCII counts as a name character or a blank, so any other
// character ends a name. Nothing throws: an outcome that does not apply is
// an absent result. Stateless; any thread.

#include "VornEditor/Language/VornEditorLanguage.h"
#include "VornEditor/TextRange.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace vorn::editor {

class DotChainDetector {
public:
    struct Context {
        TextRange lhsRange; // the expression left of the dot, without blanks before the dot
        QString lhsText;
        TextRange partialMethodRange; // the name typed after the dot, up to the cursor
        QString partialMethod;        // empty right after the dot
        qsizetype dotLocation = 0;

        friend bool operator==(const Context&, const Context&) = default;
    };

    DotChainDetector() = delete;

    // The «expression.partial» that ends at `cursor` (clamped to the text);
    // nothing after the cursor is looked at.
    [[nodiscard]] static std::optional<Context> detect(const QString& text, qsizetype cursor);

    // One of "STRING", "INTEGER", "DOUBLE", "BOOLEAN", "ANY[]" for a literal;
    // else the return type of a called function, else the type of a named
    // column (each looked up as written, then lower-, then upper-cased).
    [[nodiscard]] static std::optional<QString> resolveType(const QString& expression,
        const QHash<QString, QString>& columnTypes, const QHash<QString, QString>& functionReturnTypes);

    // The functions with at least one parameter whose first parameter accepts
    // `type`, in the given order; every function with a parameter when the
    // type is unknown.
    [[nodiscard]] static std::vector<LanguageFunction> applicableFunctions(
        const std::optional<QString>& type, const std::vector<LanguageFunction>& functions);

    // "ANY" takes anything and "ANY[]" any list; otherwise equal names, or
    // names of one category (VARCHAR and TEXT, BIGINT and INT, DECIMAL and
    // DOUBLE…). LIST<…> and ARRAY<…> count as "ANY[]".
    [[nodiscard]] static bool isCompatible(const QString& argumentType, const QString& parameterType);
};

} // namespace vorn::editor
