#pragma once
// The cell with which a header view draws every column title and row
// number, set up by the view right before each draw; the accessory a
// delegate may put at the trailing end of a title (a filter button, say);
// and the plain text cell a data source may hand out for footers.
//
// Column titles: 12-point medium text, left-aligned, 6 points in from each
// side (and 6 points before an accessory), with a separator on the trailing
// edge that leaves 4 points free at the top and one along the bottom. Row
// numbers: the label font, centred, with the bottom separator leaving 4
// points free at the leading end. A selected title is white on the
// selection colour while the grid is active, dark grey otherwise. Corners
// draw no separators. Main thread only.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace vorn {

class TableGridCellStyle;

enum class TableGridHeaderOrientation { horizontal = 0, vertical = 1, corner = 2 };

// A small control drawn inside a header. The header view places it and
// hands it clicks that land on it.
class TableGridHeaderAccessory {
public:
    virtual ~TableGridHeaderAccessory() = default;
    [[nodiscard]] virtual QSizeF size() const = 0;
    virtual void draw(QPainter& painter, const QRectF& frame, bool headerSelected) const = 0;
    // A press at `point` (in the accessory's frame, which is `screenFrame` on
    // the screen, for whatever the accessory opens beside itself); none when
    // the keyboard clicked it, so there is no pointer to open beside. The
    // view stops there.
    virtual void click(const std::optional<QPointF>& point, const QRectF& screenFrame) = 0;
};

struct TableGridHeaderCell {
    TableGridHeaderOrientation orientation = TableGridHeaderOrientation::horizontal;
    QString title;
    bool selected = false;
    bool isActiveSelection = true;
    std::shared_ptr<TableGridHeaderAccessory> headerAccessory;
    std::optional<QColor> annotationColor;

    [[nodiscard]] QFont titleFont() const;
    [[nodiscard]] QColor titleColor(const QPalette& palette) const;
    // Where the title is drawn inside `bounds`.
    [[nodiscard]] QRectF titleRect(const QRectF& bounds) const;
    // Where the accessory is drawn inside `bounds` (empty without one).
    [[nodiscard]] QRectF accessoryRect(const QRectF& bounds) const;
    // Whether the title is wider than its rectangle in `bounds`.
    [[nodiscard]] bool isTruncated(const QRectF& bounds) const;

    // Separators, then the interior: annotation fill, title, accessory.
    void draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const;
    void draw(QPainter& painter, const QRectF& frame, const QPalette& palette, TableGridCellStyle& style) const;
};

// A footer cell's text: the label font unless given, the control text colour,
// 6 points from the leading edge and centred vertically.
struct TableGridFooterTextCell {
    QString title;
    std::optional<QFont> attributedTitleFont;
    void draw(QPainter& painter, const QRectF& frame, const QPalette& palette) const;
};

} // namespace vorn
