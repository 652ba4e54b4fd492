#pragma once
// Text as user-perceived characters (extended grapheme clusters): what a
// person counts as one character, whatever its UTF-16 length ("é" written as
// "e" and a combining accent, an emoji with its modifiers, a flag), as ICU
// reads Unicode's rules.
//
// Pure; safe on any thread.

#include <QString>

#include <string>
#include <vector>

namespace vorn {

// The characters of `text`, in order, exactly as written.
[[nodiscard]] std::vector<QString> graphemeClusters(const QString& text);

// The first `count` user-perceived characters of `text` (UTF-8), and whether
// anything was cut.
[[nodiscard]] std::string leadingCharacters(const std::string& text, int count, bool* cut = nullptr);

} // namespace vorn
