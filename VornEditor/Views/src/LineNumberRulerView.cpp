#include "VornEditor/Views/LineNumberRulerView.h"

#include "VornEditor/Views/PillTextView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace vorn::editor {

namespace {

// What the ruler needs of the text view's protected geometry.
class RulerAccess : public PillTextView {
public:
    using PillTextView::blockBoundingGeometry;
    using PillTextView::contentOffset;
    using PillTextView::firstVisibleBlock;
};

} // namespace

LineNumberRulerView::LineNumberRulerView(PillTextView& textView, QWidget* parent)
    : QWidget(parent)
    , m_textView(textView)
{
    setObjectName(QStringLiteral("LineNumberRulerView"));
    setAccessibleName(tr("Line numbers"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::vector<LineNumberRulerView::Label> LineNumberRulerView::visibleLabels() const
{
    std::vector<Label> labels;
    auto& view = static_cast<RulerAccess&>(m_textView);
    const QPointF offset = view.contentOffset();
    const int height = m_textView.viewport()->height();
    // Every block is one logical line: its number is its block number + 1,
    // also for the empty line after a final line break.
    for (QTextBlock block = view.firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = view.blockBoundingGeometry(block).translated(offset);
        if (rect.top() > height)
            break;
        if (block.isVisible() && rect.bottom() >= 0)
            labels.push_back({block.blockNumber() + 1, rect.top()});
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
