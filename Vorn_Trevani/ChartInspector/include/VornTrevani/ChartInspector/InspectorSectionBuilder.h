#pragma once
// The pure rules every inspector panel shares when it builds its sections:
// option lists, the title of a font family, the kind of a selected chart
// element, the undo name of a font change, the anchor of a cell of the 3 × 3
// anchor grid, and a mark style with a changed outline. (The row builders
// are the views' InspectorControlsView.)
//
// Pure; any thread, except that translated texts are made on the calling
// thread.

#include "ChartSpec/Items/Font.h"
#include "ChartSpec/Items/MarkStyle.h"
#include "ChartSpec/Values/Geometry.h"
#include "ChartSpec/Values/Scales.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::InspectorSectionBuilder {

// "Linear" … "Point": each scale type's raw value with its first letter
// upper-cased, in declaration order (not translated).
[[nodiscard]] const std::vector<std::pair<QString, chart::ScaleType>>& scaleTypeOptions();
// "Thin" w100 … "Black" w900 (not translated).
[[nodiscard]] const std::vector<std::pair<QString, chart::FontWeight>>& fontWeightOptions();
[[nodiscard]] const std::vector<chart::TextAlignment>& horizontalAlignmentOptions();
[[nodiscard]] const std::vector<chart::TextVerticalAlignment>& verticalAlignmentOptions();

// "System Font", translated.
[[nodiscard]] QString systemFontTitle();
// The family pop-up's names from the families the system reports: "System
// Font" first, then the families not starting with ".", sorted by code point
// (capitals before lower case).
[[nodiscard]] QStringList fontFamilyNames(const QStringList& available);

// The title shown for a family list: the system font for an empty list or
// the chart's system family stack; otherwise the first non-empty entry with
// blanks and quotation marks trimmed ("'Segoe UI', sans-serif" → "Segoe UI"),
// or the system font when that leaves nothing.
[[nodiscard]] QString familyDisplayTitle(std::string_view family);

// The inspector panel kind of a selected element id: "background",
// "annotationComponent", "annotation-label", "legend-part", "axis-part",
// "grid", or "" (an item itself, or anything not understood).
[[nodiscard]] std::string elementKind(std::string_view elementId);

// "Change Font Size" (nothing or only the size differs), "Change Font
// Weight", "Change Font" (the family, or two or more fields), "Change Font
// Style" (only italic), translated.
[[nodiscard]] QString fontChangeActionName(const chart::Font& previous, const chart::Font& changed);

// Column and row limited to 0...2 each, row by row from the top left.
[[nodiscard]] chart::Anchor anchorForCell(int column, int row);

// The style with its outline changed: the colour given, else the existing
// outline's, else system grey; the width given, else the existing one's,
// else 1 (a negative or missing number becomes 0); cap, join and dashes kept
// (butt, miter and none without an outline). Fill, corners and shadow kept;
// opacity limited to 0...1.
[[nodiscard]] chart::MarkStyle strokeWithChange(const chart::MarkStyle& style, std::optional<chart::Color> color,
    std::optional<double> width);

} // namespace vorn::InspectorSectionBuilder
