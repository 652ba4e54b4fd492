#pragma once
// Texts compared as a person reads them: canonically equivalent texts (a
// precomposed "é" and "e" with a combining accent) are one text.

#include <string>
#include <string_view>

namespace vorn::chart {

// The canonical (NFC) form: canonically equivalent texts get one form, and
// its UTF-8 bytes order like its code points. A text ICU cannot read comes
// back unchanged.
std::string canonicalText(std::string_view text);

// Equal under canonical equivalence; case counts.
bool canonicallyEqual(std::string_view a, std::string_view b);

} // namespace vorn::chart
