#pragma once
// The editor's colours and fonts as Qt paints them: a theme colour (sRGB
// components or a named system colour) becomes a QColor, a described font a
// QFont, a style a character format, styled text rich text for labels.
//
// Named colours come from one fixed sRGB table, the same in light and dark
// appearance (the desktop has no named system colours); the selected-text
// colour is the palette's highlight. Main thread (fonts).

#include "VornEditor/Theme/EditorColor.h"
#include "VornEditor/Theme/EditorFont.h"
#include "VornEditor/Theme/StyledText.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QTextCharFormat>

namespace vorn::editor {

[[nodiscard]] QColor toQColor(const EditorColor& color, const QPalette& palette = QPalette());
[[nodiscard]] QFont toQFont(const EditorFont& font);
[[nodiscard]] QTextCharFormat charFormat(const EntityStyle& style, const QPalette& palette = QPalette());
// HTML for a rich-text label: one span per run, its font and colour.
[[nodiscard]] QString toHtml(const StyledText& text, const QPalette& palette = QPalette());
// The monospaced system font of 12 points every editor writes in.
[[nodiscard]] QFont editorFont();

} // namespace vorn::editor
