#pragma once
// Brackets and quotes typed in the editor come in pairs: typing an opener
// inserts its closer behind the caret where nothing but blanks or a closer
// follows; typing a quote over a selection wraps it; typing a closer that
// already stands next (a paired bracket, the quote that ends the literal
// being typed) steps over it; Delete between an empty pair removes both.
// Inside a quoted literal nothing is paired. No typed character is ever
// dropped: an opener typed before its own closer is paired like any other.
//
// The rules as pure decisions over the text and the typed change; the editor
// view carries them out as one edit each.

#include "VornEditor/TextRange.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace vorn::editor {

// ( ) [ ] { } " " ' '
inline constexpr std::array<std::pair<char16_t, char16_t>, 5> bracketPairs = {{
    {u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {u'"', u'"'}, {u'\'', u'\''},
}};

// What becomes of one typed change.
struct TypingEdit {
    enum class Kind {
        allow,     // the change as typed
        replace,   // `range` replaced by `text`, the caret at `caret`
        moveCaret, // nothing inserted, the caret at `caret`
    };
    Kind kind = Kind::allow;
    TextRange range;
    QString text;
    qsizetype caret = 0;

    friend bool operator==(const TypingEdit&, const TypingEdit&) = default;
};

// `range` is the selection the typed `replacement` replaces; `selectedPill`
// whether that selection is one selected pill (a quote then replaces the pill
// by an empty pair).
[[nodiscard]] TypingEdit pairedTyping(const QString& text, TextRange range, const QString& replacement,
    bool selectedPill);

// The range Delete removes as a pair (the opener before the caret and its
// closer after it), or none when the caret is not between an empty pair.
[[nodiscard]] std::optional<TextRange> pairDeletion(const QString& text, TextRange selection);

} // namespace vorn::editor
