#pragma once
// The filter glyph in a column header of a frame's preview table: three
// shortening strokes. A click on it asks the table's delegate to open the
// column's filter panel; its look tells whether the column is filtered
// (accent colour) or its panel is open (label colour, thicker strokes).
// The table gives the delegate when it makes the button and sets `column`
// before each title draws it; without both a click is not the glyph's.
//
// Main thread only.

#include "VornTrevani/FrameViewViews/FilterAccessoryDelegate.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;
class QPalette;
class QWidget;

namespace vorn {

class PreviewTableFilterAccessory {
public:
    // `delegate` (not owned; the table's model adapter) must outlive the button.
    explicit PreviewTableFilterAccessory(FilterAccessoryDelegate* delegate = nullptr)
        : m_delegate(delegate)
    {
    }

    std::optional<int64_t> column;

    [[nodiscard]] static QSize cellSize() { return { 10, 10 }; }

    // A click on the button, whose frame on the screen is `screenFrame`, at
    // `screenClick` (none: the keyboard clicked it). Answers whether the
    // click was handled.
    bool trackClick(const std::optional<QPointF>& screenClick, const QRectF& screenFrame) const;
    // Where the panel's top-left corner goes (its host keeps it on the
    // screen): 20 pixels right of the click, so the pointer stays on the
    // button and off the panel's title; from the keyboard, 4 pixels below
    // the button's bottom-left corner.
    [[nodiscard]] static QPointF panelAnchor(const std::optional<QPointF>& screenClick, const QRectF& screenFrame);

    [[nodiscard]] double lineWidth() const;
    // `isOn`: the cell's own state (drawn on an accent background).
    [[nodiscard]] QColor strokeColor(bool isOn, const QPalette& palette) const;
    void draw(QPainter& painter, const QRectF& frame, bool isOn, const QPalette& palette) const;

private:
    [[nodiscard]] bool panelShowsThisColumn() const;

    FilterAccessoryDelegate* m_delegate;
};

} // namespace vorn
