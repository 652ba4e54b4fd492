#pragma once
// The edits of a mark's data labels (the labels of a bar, line, area, point
// or cell mark), as values: the mark in, the mark with its label changed
// and the undo name out; none when the mark has no labels or would stay as
// it was ("Automatic Placement" on a label placed automatically records
// nothing).
//
// Pure; any thread (action names are translated on the calling thread).

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "ChartSpec/Items/MarkStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn::panels {

// The mark of a labels element "<mark id>::labels" (searched from the end):
// "m::labels::labels" → "m::labels"; "::labels" and ids not ending so → none.
[[nodiscard]] std::optional<std::string> markIdOfLabels(std::string_view elementId);

// The labels of a mark that can have them; none for other items.
[[nodiscard]] const std::optional<chart::MarkLabel>* labelOf(const chart::ChartItem& item);

// Degrees within [0, 360): −90 → 270, 725.4 → 5.4; not a number → 0.
[[nodiscard]] double normalizedRotation(double degrees);

// The label font ("Change Font Size", "Change Font Weight", "Change Font
// Style" or "Change Font", by what differs).
[[nodiscard]] std::optional<MarkEdit> labelFontEdit(const chart::ChartItem& mark, const chart::Font& font);
[[nodiscard]] std::optional<MarkEdit> labelColorEdit(const chart::ChartItem& mark, const chart::Color& color);
// Opacity within 0...1 ("Change Opacity").
[[nodiscard]] std::optional<MarkEdit> labelOpacityEdit(const chart::ChartItem& mark, double opacity);
// Rotation normalised ("Rotate Labels").
[[nodiscard]] std::optional<MarkEdit> labelRotationEdit(const chart::ChartItem& mark, double degrees);
// The format of a label showing a column ("Change Format"); a label of
// constant text has none.
[[nodiscard]] std::optional<MarkEdit> labelFormatEdit(const chart::ChartItem& mark, const chart::TickFormat& format);
// The explicit placement dropped ("Reset Label Placement").
[[nodiscard]] std::optional<MarkEdit> labelPlacementReset(const chart::ChartItem& mark);
// The labels removed ("Remove Data Labels").
[[nodiscard]] std::optional<MarkEdit> labelsRemoved(const chart::ChartItem& mark);

} // namespace vorn::panels
