#pragma once
// What the filter button in a column title asks the preview table it sits
// in: whether its column is filtered (the button fills with the selection
// colour), which column's filter panel is open (the button shows its open
// state), and to open the panel for its column when clicked.
//
// Main thread only.

#include <QPointF>

#include <cstdint>
#include <optional>

namespace vorn {

class PreviewTableFilterAccessory;

class FilterAccessoryDelegate {
public:
    virtual ~FilterAccessoryDelegate() = default;

    // `accessory` is the button that was clicked, `screenPoint` where the
    // panel's top-left corner goes. False: no panel opened, the click is not
    // consumed.
    virtual bool showFilterPanel(const PreviewTableFilterAccessory* accessory, int64_t column, const QPointF& screenPoint) = 0;
    [[nodiscard]] virtual bool isColumnFiltered(int64_t column) const = 0;
    // The display column of the open filter panel; none when no panel is open.
    [[nodiscard]] virtual std::optional<int64_t> filterPanelColumn() const = 0;
};

} // namespace vorn
