#pragma once
// What the text around a position says about typing there, as completion and
// bracket pairing read it: the word being typed, the quoted literal the
// position lies in, a line comment. Pure functions of a text and a position
// (UTF-16 units of the editor text, each pill one unit; lines end at "\n").

#include "VornEditor/TextRange.h"

#include <QString>

#include <optional>

namespace vorn::editor {

struct WordBeforeCursor {
    qsizetype start = 0; // where the word begins
    QString word;        // from start to the cursor

    friend bool operator==(const WordBeforeCursor&, const WordBeforeCursor&) = default;
};

// The run of non-separator units that ends at `cursor` (clamped to the text):
// separators are white space and ( ) [ ] { } . , ; : — quotes, digits,
// underscores and operators belong to the word; a surrogate is never a
// separator. None at the start of the text or right after a separator.
[[nodiscard]] std::optional<WordBeforeCursor> wordBeforeCursor(const QString& text, qsizetype cursor);

struct StringLiteralContext {
    qsizetype start = 0;                // just after the opening quote
    QString typed;                      // from start to the position
    std::optional<qsizetype> closing;   // the closing quote, when the line has one
    QChar quote;                        // ' or "

    friend bool operator==(const StringLiteralContext&, const StringLiteralContext&) = default;
};

// The single- or double-quoted literal of the position's line that the
// position lies inside (after its opening quote, up to and including the
// position of its closing quote); a doubled quote inside is an escaped one.
// A literal left open on its line counts. None outside every literal and for
// a position outside the text.
[[nodiscard]] std::optional<StringLiteralContext> stringLiteralContext(const QString& text, qsizetype position);

// Whether «--» outside quotes starts before the position on its line (the
// second hyphen may be the one at the position).
[[nodiscard]] bool isInsideLineComment(const QString& text, qsizetype position);

} // namespace vorn::editor
