/*
 * Holds line edits that can refuse focus and write their text back through callbacks, and a
 * delegate that centres a cell's text. The fields ask acceptsFocus() before they let a focus or
 * mouse event through to QLineEdit.
 */
#include "VornTrevani/ControlsViews/TextFields.h"

#include <QApplication>
#include <QPainter>

namespace vorn {

NonFocusableTextField::NonFocusableTextField(std::function<bool()> isEditing, QWidget* parent)
    : QLineEdit(parent)
    , m_isEditing(std::move(isEditing))
{
}

void NonFocusableTextField::focusInEvent(QFocusEvent* event)
{
    if (!acceptsFocus()) {
        // Refused: the focus goes back to where it came from.
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(event);
}

void NonFocusableTextField::mousePressEvent(QMouseEvent* event)
{
    // A refused press stops here, so it neither moves the caret nor starts a selection.
    if (!acceptsFocus())
        return;
    QLineEdit::mousePressEvent(event);
}

CustomTextField::CustomTextField(std::function<bool()> isEditing, std::function<void(const QString&)> writeText, QWidget* parent)
    : NonFocusableTextField(std::move(isEditing), parent)
    , m_writeText(std::move(writeText))
{
    // Return and the end of editing both end here (Return emits both
    // returnPressed and editingFinished: one commit, not two).
    connect(this, &QLineEdit::editingFinished, this, &CustomTextField::commit);
}

void CustomTextField::setBoundText(const QString& text)
{
    // Writing the same text again would move the caret, so only a different text is set.
    if (this->text() != text)
        setText(text);
}

void CustomTextField::commit()
{
    // The text is written before onCommit runs, so onCommit can rely on the new value. Either
    // callback may be empty.
    if (m_writeText)
        m_writeText(text());
    if (onCommit)
        onCommit();
}

QRect CenteredTextFieldCell::drawingRect(const QRect& bounds, const QRect& baseRect)
{
    // Only the left edge is computed: a 40 wide text in bounds 100 wide starts 30 in.
    return {bounds.left() + (bounds.width() - baseRect.width()) / 2, baseRect.top(), baseRect.width(), baseRect.height()};
}

void CenteredTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem centred = option;
    // Fills in the index's text and font, which the width below is measured from.
    initStyleOption(&centred, index);
    const QRect text(option.rect.topLeft(), QSize(centred.fontMetrics.horizontalAdvance(centred.text) + 8, option.rect.height()));
    const QRect moved = drawingRect(option.rect, text);
    centred.displayAlignment = Qt::AlignCenter;
    centred.rect = QRect(moved.left(), option.rect.top(), moved.width(), option.rect.height());
    QStyledItemDelegate::paint(painter, centred, index);
}

} // namespace vorn
