#pragma once
// How a floating-point result reads in a query's preview: at most fifteen
// significant digits, the precision a double holds for sure, so a sum of
// two-decimal amounts reads 91664.78 and not the 91664.77999999996 its
// last binary digit makes of it. The engine's text is kept for anything
// that is no finite number (NULL, nan, inf, a text).
//
// Pure; any thread.

#include <QString>

namespace vorn {

[[nodiscard]] QString previewFloatText(const QString& engineText);

} // namespace vorn
