#include "VornEditor/Views/LineNumberRulerView.h"

#include "VornEditor/Views/PillTextView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

namespace vorn::editor {

LineNumberRulerView::LineNumberRulerView(PillTextView& textView, QWidget* parent)
    : QWidget(parent)
    , m_textView(textView)
{
    setObjectName(QStringLiteral("LineNumberRulerView"));
    setAccessibleName(tr("Line numbers"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Paint fills the whole exposed area: the text view repainting itself
    // need not repaint the ruler under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::vector<LineNumberRulerView::Label> LineNumberRulerView::visibleLabels() const
{
    std::vector<Label> labels;
    const PillTextView::VisibleBlocks visible = m_textView.visibleBlocks();
    // Every block is one logical line: its number is its block number + 1,
    // also for the empty line after a final line break.
    QTextBlock block = m_textView.document()->findBlockByNumber(visible.first);
    for (size_t i = 0; i < visible.tops.size() && block.isValid(); ++i, block = block.next()) {
        if (block.isVisible() && visible.tops[i] + m_textView.document()->documentLayout()->blockBoundingRect(block).height() >= 0)
            labels.push_back({visible.first + int(i) + 1, visible.tops[i]});
    }
    return labels;
}

void LineNumberRulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPalette colours = m_textView.palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Base));
    painter.setFont(m_textView.font());
    QColor secondary = colours.color(QPalette::Text);
    secondary.setAlphaF(0.5f);
    painter.setPen(secondary);
    const QFontMetricsF metrics(m_textView.font());
    const qreal viewportTop = m_textView.viewport()->geometry().top() - geometry().top();
    for (const Label& label : visibleLabels()) {
        const QString text = QString::number(label.number);
        const qreal width = metrics.horizontalAdvance(text);
        painter.drawText(QPointF(thickness - (width + labelMargin), viewportTop + label.top + metrics.ascent()), text);
    }
}

} // namespace vorn::editor
