/*
 * A line edit that looks and behaves like a label until it is edited in place. startEditing
 * remembers the text and the focused widget, then restores the look of a field; stopEditing
 * commits or puts the old text back, returns to the label look and hands the focus back. Return
 * and loss of focus commit, Escape cancels. The file also holds a line edit that reports focus
 * changes by signal.
 */
#include "VornTrevani/ControlsViews/EditableLabel.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vorn {

EditableLabel::EditableLabel(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
    , m_textColor(palette().color(QPalette::Text))
{
    applyLabelLook();
}

// Used at construction and after an edit, so it has to undo everything startEditing sets:
// read-only state, frame, focus policy, both colours, cursor and selection.
void EditableLabel::applyLabelLook()
{
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    QPalette look = palette();
    look.setColor(QPalette::Base, Qt::transparent);
    look.setColor(QPalette::Text, m_textColor);
    setPalette(look);
    setCursor(Qt::ArrowCursor);
    deselect();
}

void EditableLabel::startEditing()
{
    if (isEditing())
        return;
    // Must be read before setFocus below, or it would name this field itself.
    m_originFocus = QApplication::focusWidget();
    m_originalText = text();
    setReadOnly(false);
    setFrame(true);
    setFocusPolicy(Qt::StrongFocus);
    // The label look left a transparent base and its own text colour in this widget's palette, so
    // both are taken from the application's palette instead.
    QPalette look = palette();
    look.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    look.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    setPalette(look);
    setCursor(Qt::IBeamCursor);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void EditableLabel::stopEditing(bool commit)
{
    // A second end (Return, then the loss of focus) does nothing.
    if (!isEditing())
        return;
    if (commit) {
        // Read-only first: the owner's callback may move the focus.
        setReadOnly(true);
        if (onCommit)
            onCommit(text());
        // Read after the callback, so a text the owner has corrected there counts as the new
        // original.
        m_originalText = text();
    } else {
        setText(m_originalText);
    }
    // The field is read-only again before the focus moves on, so the stopEditing call from
    // focusOutEvent finds no edit to end.
    applyLabelLook();
    if (m_originFocus && m_originFocus != this)
        m_originFocus->setFocus(Qt::OtherFocusReason);
    update();
}

void EditableLabel::setTextColor(const QColor& color)
{
    // A colour given during an edit is dropped, not kept for later.
    if (isEditing())
        return;
    m_textColor = color;
    QPalette look = palette();
    look.setColor(QPalette::Text, color);
    setPalette(look);
}

QColor EditableLabel::textColor() const
{
    return m_textColor;
}

void EditableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEditing() && useDoubleClick) {
        startEditing();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void EditableLabel::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent, so a click on the label acts on what lies behind it.
    if (!isEditing()) {
        event->ignore();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void EditableLabel::keyPressEvent(QKeyEvent* event)
{
    if (isEditing() && event->key() == Qt::Key_Escape) {
        stopEditing(false);
        event->accept();
        return;
    }
    if (isEditing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        stopEditing(true);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditableLabel::focusOutEvent(QFocusEvent* event)
{
    // The base class handles the loss of focus first; then the edit is committed, not cancelled.
    QLineEdit::focusOutEvent(event);
    stopEditing(true);
}

void FocusReportingLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusChanged(true);
}

void FocusReportingLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit focusChanged(false);
}

void EditableLabel::paintEvent(QPaintEvent* event)
{
    // Where the line edit draws its text: its contents, less its own 2-pixel
    // side margin, the line centred as it centres it; so a text that fits
    // looks the same either way.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    const QRect area = contents.adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(font());
    if (isEditing() || textFits(font(), text(), area.width())) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Too long: the beginning and an ellipsis (a line edit would show the
    // end, where its cursor stands, cut off without a sign).
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    // Centres the line with the odd pixel going above it: contents 20 high and a line of 15 give
    // (20 - 15 + 1) / 2 = 3.
    const int top = contents.top() + (contents.height() - metrics.height() + 1) / 2;
    painter.setClipRect(area);
    painter.drawText(QPoint(area.left(), top + metrics.ascent()), metrics.elidedText(text(), Qt::ElideRight, area.width()));
}

} // namespace vorn
