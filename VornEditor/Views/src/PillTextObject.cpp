#include "VornEditor/Views/PillTextObject.h"

#include "VornEditor/Views/EditorPalette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

Q_DECLARE_METATYPE(std::shared_ptr<vorn::editor::Pill>)

namespace vorn::editor {

namespace {

struct SharedGeometry {
    std::optional<QFont> font;
    std::optional<double> cornerRadius;
};

SharedGeometry& shared()
{
    static SharedGeometry geometry;
    return geometry;
}

} // namespace

PillTextObject::PillTextObject(QObject* parent)
    : QObject(parent)
{
}

QTextCharFormat PillTextObject::format(const std::shared_ptr<Pill>& pill)
{
    QTextCharFormat format;
    format.setObjectType(objectType);
    format.setProperty(pillProperty, QVariant::fromValue(pill));
    // The document keeps its formats in a hash and looks a run's format up
    // there on every paint; a pill's own value hashes by its type name alone,
    // so without this every pill of the text would share one hash and each
    // look-up would compare hundreds of pill formats. The pill's address
    // (the same pill, the same format) spreads them.
    format.setProperty(pillHashProperty, int(uint32_t(reinterpret_cast<quintptr>(pill.get()) >> 4)));
    return format;
}

std::shared_ptr<Pill> PillTextObject::pill(const QTextFormat& format)
{
    if (!isPill(format))
        return nullptr;
    return format.property(pillProperty).value<std::shared_ptr<Pill>>();
}

QFont PillTextObject::sharedFont()
{
    if (!shared().font)
        shared().font = QFont();
    return *shared().font;
}

void PillTextObject::setSharedFont(const QFont& font)
{
    shared().font = font;
}

std::optional<double> PillTextObject::cornerRadius()
{
    return shared().cornerRadius;
}

void PillTextObject::setCornerRadius(std::optional<double> radius)
{
    shared().cornerRadius = radius;
}

double PillTextObject::width(const Pill& pill)
{
    const QFontMetricsF metrics(sharedFont());
    double width = metrics.horizontalAdvance(pill.contentStringValue()) + 2 * textWidthPadding;
    if (dynamic_cast<const FrameReferencePill*>(&pill))
        width += framePillExtraWidth;
    return width;
}

void PillTextObject::draw(QPainter& painter, const QRectF& rect, qreal baseline, const Pill& pill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // As tall as its line; corners of the shared radius or a fifth of that.
    const double radius = cornerRadius().value_or(rect.height() / 5);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, toQColor(pill.isSelected() ? pill.highlightColor : pill.backgroundColor));
    if (pill.borderColor) {
        painter.setPen(QPen(toQColor(*pill.borderColor), pill.borderWidth));
        painter.drawPath(path);
    }
    // The text centred across the pill, standing on the line's baseline.
    const QFont font = sharedFont();
    painter.setFont(font);
    painter.setPen(toQColor(pill.textColor));
    const double textWidth = QFontMetricsF(font).horizontalAdvance(pill.contentStringValue());
    painter.drawText(QPointF(rect.left() + (rect.width() - textWidth) * 0.5, baseline), pill.contentStringValue());
    painter.restore();
}

void PillTextObject::install(QTextDocument& document)
{
    auto* handler = new PillTextObject(&document);
    document.documentLayout()->registerHandler(objectType, handler);
}

QSizeF PillTextObject::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const std::shared_ptr<Pill> shown = pill(format);
    const QFontMetricsF metrics(document ? document->defaultFont() : QFont());
    return {shown ? width(*shown) : 0.0, metrics.height()};
}

void PillTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int, const QTextFormat& format)
{
    // The object stands on the line with the line's own ascent (the layout
    // below), so its top plus that ascent is the baseline.
    const qreal ascent = QFontMetricsF(document ? document->defaultFont() : QFont()).ascent();
    if (const std::shared_ptr<Pill> shown = pill(format))
        draw(*painter, rect, rect.top() + ascent, *shown);
}

PillDocumentLayout::PillDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
{
}

void PillDocumentLayout::resizeInlineObject(QTextInlineObject item, int positionInDocument, const QTextFormat& format)
{
    if (!PillTextObject::isPill(format)) {
        QPlainTextDocumentLayout::resizeInlineObject(item, positionInDocument, format);
        return;
    }
    QTextObjectInterface* handler = handlerForObject(PillTextObject::objectType);
    const QSizeF size = handler ? handler->intrinsicSize(document(), positionInDocument, format) : QSizeF();
    const QFontMetricsF metrics(document()->defaultFont());
    item.setWidth(size.width());
    item.setAscent(metrics.ascent());
    item.setDescent(metrics.descent());
}

void PillDocumentLayout::drawInlineObject(QPainter* painter, const QRectF& rect, QTextInlineObject item,
    int positionInDocument, const QTextFormat& format)
{
    const std::shared_ptr<Pill> shown = PillTextObject::pill(format);
    const QTextBlock block = document()->findBlock(positionInDocument);
    const QTextLine line = shown && block.isValid() && block.layout()
        ? block.layout()->lineForTextPosition(positionInDocument - block.position())
        : QTextLine();
    if (!line.isValid()) {
        QPlainTextDocumentLayout::drawInlineObject(painter, rect, item, positionInDocument, format);
        return;
    }
    // The item stands on the baseline with the editor font's ascent; the
    // line may reach higher and lower where a heavier face stands taller,
    // and holds its leading below its descent.
    const qreal baseline = rect.top() + item.ascent();
    const qreal below = line.descent() + (line.leadingIncluded() ? std::max<qreal>(0, line.leading()) : 0);
    const QRectF whole(rect.left(), baseline - line.ascent(), rect.width(), line.ascent() + below);
    PillTextObject::draw(*painter, whole, baseline, *shown);
}

void PillDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // The base layout takes removed plus added characters as the stretch to
    // lay out again, counted in the text after the change. A block whose
    // colours were set while an edit was reported widens that edit to the
    // whole block as removed and added alike, so the stretch reached into
    // the next line: every keystroke laid out two lines and repainted the
    // whole view instead of the edited line. The removed characters are
    // gone; what changed is the added ones (at least the character at
    // `from`, which also keeps a pure deletion inside its own block).
    Q_UNUSED(charsRemoved);
    QPlainTextDocumentLayout::documentChanged(from, 0, std::max(charsAdded, 1));
}

} // namespace vorn::editor
