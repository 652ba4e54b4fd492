#include "VornTrevani/CanvasViews/CanvasFooterHint.h"

#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/Document/Document.h"

namespace vorn {

QString footerHintText(const std::optional<DragCollision>& collision, const Document& document)
{
    if (!collision || collision->collitionType != CollitionType::frameToFrame)
        return {};
    const DocumentItemPtr dragged = document.item(collision->elementId1);
    const DocumentItemPtr other = document.item(collision->elementId2);
    if (!dragged || !other)
        return {};
    const QString first = QString::fromStdString(dragged->name()).toHtmlEscaped();
    const QString second = QString::fromStdString(other->name()).toHtmlEscaped();
    const bool isUnion = collision->edge1 == CanvasEdge::top || collision->edge1 == CanvasEdge::bottom;
    return isUnion ? CanvasFooterHint::tr("Create <b>Union</b> between <b>%1</b> and <b>%2</b>").arg(first, second)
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
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMargin(6);
    setFrameShape(QFrame::StyledPanel);
    connect(&surface, &CanvasSurface::dragCollisionChanged, this, &CanvasFooterHint::refresh);
    connect(&document, &Document::itemsChanged, this, &CanvasFooterHint::refresh);
    refresh();
}

void CanvasFooterHint::refresh()
{
    const QString text = m_document && m_surface ? footerHintText(m_surface->dragCollision(), *m_document) : QString();
    setText(text);
    setAccessibleName(text.isEmpty() ? QString() : QString(text).remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")));
    setVisible(!text.isEmpty());
    if (!text.isEmpty())
        place();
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
