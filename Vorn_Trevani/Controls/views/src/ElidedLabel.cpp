#include "VornTrevani/ControlsViews/ElidedLabel.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QEvent>

#include <algorithm>

namespace vorn {

namespace {

// What a label keeps beside its text inside its contents: its margin on
// either side and its indent (half an "x" where it has a frame and no indent
// of its own), as QLabel draws plain text.
int besideText(const QLabel& label)
{
    const int indent = label.indent() >= 0 ? label.indent()
        : label.frameWidth() > 0          ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin()
                                          : 0;
    return 2 * label.margin() + std::max(0, indent);
}

} // namespace

ElidedLabel::ElidedLabel(QString text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    setAccessibleName(m_full);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {textWidth(font(), m_full) + margins.left() + margins.right() + besideText(*this), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {20, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width() - besideText(*this)));
}

} // namespace vorn
