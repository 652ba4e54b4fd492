#pragma once
// The room a line of text needs, measured as it is drawn.
//
// Qt lays a line out at fractional advances. QFontMetrics rounds them to the
// nearest pixel, so a control sized from QFontMetrics::horizontalAdvance is
// up to half a pixel short about as often as not, and elidedText (which
// compares the real advance) or the painter's clip then cuts the text the
// control was sized to show: "3 /…" where "3 / 7" had room. Which texts round
// down depends on the user's fonts and hinting, so such a control looks right
// on one machine and cut on the next. These measure the real advance
// (QFontMetricsF) and round it up: a control given that many pixels shows its
// text whole under any font set-up.
//
// Any thread (QFontMetricsF is); the fonts are the caller's.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace vorn {

// The whole pixels `text` takes on one line in `font`: its advance, rounded up.
[[nodiscard]] int textWidth(const QFontMetricsF& metrics, const QString& text);
[[nodiscard]] int textWidth(const QFont& font, const QString& text);

// The widest of `texts` (0 for none): what a control that shows one of them
// at a time reserves, so it neither cuts one nor moves its neighbours as the
// text changes.
[[nodiscard]] int widestTextWidth(const QFont& font, const QStringList& texts);

// Whether `text` shows whole in `width` pixels: its real advance is no wider
// (what elidedText and the painter's clip go by, where the rounded
// QFontMetrics::horizontalAdvance may say it fits when it does not).
[[nodiscard]] bool textFits(const QFont& font, const QString& text, qreal width);

} // namespace vorn
