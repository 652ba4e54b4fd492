#pragma once
// The small hint near the bottom of the canvas that says, while a frame is
// dragged against another, what dropping will create: a union (they meet at
// a top or bottom edge) or a join (side by side), naming the dragged frame
// first, with the sheet's icon, on one line. It only describes; it takes no
// input.
//
// Main thread only. Follows the surface's drag collision and the document's
// items; owned by the widget it floats over.

#include "VornTrevani/Canvas/DragCollision.h"

#include <QLabel>
#include <QPointer>

#include <optional>
#include <vector>

namespace vorn {

class CanvasSurface;
class Document;

// The hint's rich text for the collision among the items: "Create <b>Union</b>
// between <b>A</b> and <b>B</b>" (or Join), the names escaped; empty for no
// collision, a frame-to-chart one, or one naming an item that is gone. Names
// longer than 48 characters end in an ellipsis.
[[nodiscard]] QString footerHintText(const std::optional<DragCollision>& collision, const Document& document);
// The icon's symbol: "u.circle.fill" for a union, "circlebadge.2.fill" for a
// join; empty where the hint shows nothing.
[[nodiscard]] QString footerHintSymbol(const std::optional<DragCollision>& collision);

class CanvasFooterHint : public QLabel {
    Q_OBJECT

public:
    CanvasFooterHint(Document& document, CanvasSurface& surface, QWidget* parent);

    [[nodiscard]] const QString& symbol() const noexcept { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int iconSize = 18;

    void refresh();
    void place();

    QPointer<Document> m_document;
    QPointer<CanvasSurface> m_surface;
    QString m_symbol;
};

} // namespace vorn
