/*
 * Tells the user, while one frame is dragged against another, whether dropping it would offer a
 * union or a join. Two free functions turn the collision into a symbol name and a rich text, both
 * empty when there is nothing to say. refresh() runs on a change of the collision or of the items,
 * stores both results, and shows and places the label or hides it. paintEvent() then draws the
 * card and the symbol under the label's own text.
 */
#include "VornTrevani/CanvasViews/CanvasFooterHint.h"

#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/Document.h"

#include <QPainter>

namespace vorn {

namespace {

// Longer names are cut with an ellipsis, so that the hint stays one line.
constexpr qsizetype longestShownName = 48;

QString shownName(const DocumentItem& item)
{
    QString name = QString::fromStdString(item.name());
    // A name of 60 characters keeps its first 47 and gains the ellipsis, 48 in all. The cut comes
    // before the escaping, which could otherwise be split in the middle of an entity.
    if (name.size() > longestShownName)
        name = name.left(longestShownName - 1) + QChar(0x2026);
    return name.toHtmlEscaped();
}

bool isUnionCollision(const DragCollision& collision)
{
    return collision.edge1 == CanvasEdge::top || collision.edge1 == CanvasEdge::bottom;
}

} // namespace

QString footerHintSymbol(const std::optional<DragCollision>& collision)
{
    if (!collision || collision->collitionType != CollitionType::frameToFrame)
        return {};
    return isUnionCollision(*collision) ? QStringLiteral("u.circle.fill") : QStringLiteral("circlebadge.2.fill");
}

QString footerHintText(const std::optional<DragCollision>& collision, const Document& document)
{
    if (!collision || collision->collitionType != CollitionType::frameToFrame)
        return {};
    const DocumentItemPtr dragged = document.item(collision->elementId1);
    const DocumentItemPtr other = document.item(collision->elementId2);
    // An item may be gone from the document while the collision still names it; the empty text
    // then hides the hint.
    if (!dragged || !other)
        return {};
    const QString first = shownName(*dragged);
    const QString second = shownName(*other);
    // The two-argument arg() fills both places in one pass, so a name that itself contains %2 is
    // left as typed.
    return isUnionCollision(*collision) ? CanvasFooterHint::tr("Create <b>Union</b> between <b>%1</b> and <b>%2</b>").arg(first, second)
                   : CanvasFooterHint::tr("Create <b>Join</b> between <b>%1</b> and <b>%2</b>").arg(first, second);
}

CanvasFooterHint::CanvasFooterHint(Document& document, CanvasSurface& surface, QWidget* parent)
    : QLabel(parent)
    , m_document(&document)
    , m_surface(&surface)
{
    setObjectName(QStringLiteral("CanvasFooterHint"));
    setTextFormat(Qt::RichText);
    setWordWrap(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room for the icon on the left; the card is drawn in paintEvent.
    setContentsMargins(iconSize + 12, 6, 10, 6);
    connect(&surface, &CanvasSurface::dragCollisionChanged, this, &CanvasFooterHint::refresh);
    connect(&document, &Document::itemsChanged, this, &CanvasFooterHint::refresh);
    refresh();
}

void CanvasFooterHint::refresh()
{
    const QString text = m_document && m_surface ? footerHintText(m_surface->dragCollision(), *m_document) : QString();
    setText(text);
    // A text that is not empty implies that the surface was there, so it is dereferenced only
    // then.
    m_symbol = text.isEmpty() ? QString() : footerHintSymbol(m_surface->dragCollision());
    setAccessibleName(text.isEmpty() ? QString() : QString(text).remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")));
    setVisible(!text.isEmpty());
    if (!text.isEmpty())
        place();
}

void CanvasFooterHint::paintEvent(QPaintEvent* event)
{
    {
        // A rounded card in the text's background with a soft outline in
        // the selection colour, the icon in that colour on its left.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor outline = palette().color(QPalette::Highlight);
        outline.setAlphaF(0.6);
        painter.setPen(QPen(outline, 1.5));
        painter.setBrush(palette().color(QPalette::Base));
        // The inset of 1 keeps the outline inside the widget: half of the 1.5 wide pen falls
        // outside the rectangle, 0.75.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        if (!m_symbol.isEmpty())
            drawSymbol(painter, m_symbol, QRectF(8, (height() - iconSize) / 2.0, iconSize, iconSize),
                palette().color(QPalette::Highlight));
    }
    // The block above has ended its painter by now; the label opens its own on the same widget.
    QLabel::paintEvent(event);
}

void CanvasFooterHint::place()
{
    // Its own size, 10 points above the bottom edge, centred.
    adjustSize();
    if (const QWidget* host = parentWidget())
        move((host->width() - width()) / 2, host->height() - height() - 10);
    raise();
}

} // namespace vorn
