#pragma once
// The words the date parsers read, English and Spanish, all unaccented lower
// case as normalised text is. Built once, on first use (thread-safe);
// read-only afterwards.

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vorn::editor::datewords {

// "tod" → "today", "tmrw" → "tomorrow", "yday" → "yesterday", … (whole text).
[[nodiscard]] const QHash<QString, QString>& abbreviations();
// "a", "one", "uno", … "ten", "diez" → 1…10.
[[nodiscard]] const QHash<QString, int>& numberWords();
// "january", "jan", "enero", … → 1…12.
[[nodiscard]] const QHash<QString, int>& monthNames();
// "sunday", "sun", "domingo", … → 1 (Sunday) … 7 (Saturday).
[[nodiscard]] const QHash<QString, int>& weekdayNames();

// The month names as one regular-expression alternation, longest first.
[[nodiscard]] const QString& monthNamePattern();

// Lower case without diacritics: «Miércoles» → «miercoles», «Mañana» → «manana».
[[nodiscard]] QString foldCaseAndDiacritics(const QString& text);

} // namespace vorn::editor::datewords
