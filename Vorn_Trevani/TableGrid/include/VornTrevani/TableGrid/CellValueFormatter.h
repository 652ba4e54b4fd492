#pragma once
// One way to show a cell value everywhere: NULL and empty values as the
// tokens "NULL" and "EMPTY", and invisible characters — trailing spaces,
// tabs, line breaks, control and format characters — as visible symbols.
//
// The logic here produces tokens and plain strings; the views paint tokens
// (placeholders in italics and the secondary text colour, symbols in the
// symbol colour). Characters are user-perceived characters (extended
// grapheme clusters). Pure; any thread.

#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::CellValueFormatter {

inline const QString nullPlaceholder = QStringLiteral("NULL");
inline const QString emptyPlaceholder = QStringLiteral("EMPTY");
// The colour of invisible-character symbols.
inline constexpr TableGridColor invisibleSymbolColor{TableGridColor::Hue::orange, 1};

struct Token {
    enum class Kind { text, invisible };
    Kind kind = Kind::text;
    // text: the run of visible text; invisible: the symbol shown.
    QString text;
    // invisible: the character the symbol stands for.
    QString original;

    static Token visible(QString text) { return {Kind::text, std::move(text), {}}; }
    static Token invisible(QString symbol, QString original)
    {
        return {Kind::invisible, std::move(symbol), std::move(original)};
    }
    friend bool operator==(const Token&, const Token&) = default;
};

// The symbol of an invisible character: "⇥" for a tab, "↵" for a line
// break (LF, CR, CR LF, U+2028, U+2029), the control picture U+2400 + n for
// U+0000 … U+001F, "␡" for U+007F, and otherwise every scalar spelled
// "U+%04X", one after the other.
[[nodiscard]] QString symbol(const QString& character);

// The visible runs and invisible characters of a text, in order. The
// trailing run of space-like characters (U+0020 or general category Zs)
// shows as middle dots "·"; spaces before it stay text.
[[nodiscard]] std::vector<Token> tokens(const QString& text);

// True for NULL, for empty text, when the last character is space-like, and
// when any character is a tab, a line break or made only of control (Cc)
// and format (Cf) scalars: such values must be shown as tokens.
[[nodiscard]] bool needsFormatting(const std::optional<QString>& value);

// "NULL", "EMPTY", or the tokens joined with invisible characters as their symbols.
[[nodiscard]] QString plainString(const std::optional<QString>& value);

} // namespace vorn::CellValueFormatter
