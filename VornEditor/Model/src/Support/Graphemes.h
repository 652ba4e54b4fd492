#pragma once
// Text as user-perceived characters (extended grapheme clusters), compared
// under canonical equivalence: each character is kept in its composed form
// (NFC), so «é» typed precomposed and as «e» + combining accent are equal.
// The characters are VornSupport's (graphemeClusters).

#include <QString>

#include <vector>

namespace vorn::editor {

using Graphemes = std::vector<QString>;

// The characters of `text`, each in NFC.
[[nodiscard]] Graphemes graphemes(const QString& text);
// The characters of `text` exactly as written.
[[nodiscard]] Graphemes writtenGraphemes(const QString& text);

// Whether `text` holds `prefix` at character `offset`.
[[nodiscard]] bool hasAt(const Graphemes& text, size_t offset, const Graphemes& part);
[[nodiscard]] bool startsWith(const Graphemes& text, const Graphemes& prefix);
// The character offset of the first occurrence of `part`; -1 when absent.
[[nodiscard]] qsizetype indexOf(const Graphemes& text, const Graphemes& part);

// Ascending order by Unicode scalar values of the composed text (no locale
// collation: capitals sort before small letters).
[[nodiscard]] bool scalarLess(const QString& a, const QString& b);

} // namespace vorn::editor
