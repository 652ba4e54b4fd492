#pragma once
// The small symbols the editor draws: the kind of a completion entry (a
// letter or dot in a rounded square, a calendar for interpreted dates) and
// the severity of a diagnostic (an octagon with a cross, a triangle with an
// exclamation mark, a circle with an "i"). Drawn in code, white on the given
// colour, crisp at any device pixel ratio, so the framework ships no image
// files.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vorn::editor {

// `name` is the symbol's name as the completion entries and diagnostics give
// it ("f.square.fill", "calendar", "xmark.octagon.fill", …); an unknown name
// draws a plain rounded square. `size` in device-independent pixels.
[[nodiscard]] QPixmap symbolPixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1);

} // namespace vorn::editor
