#pragma once
// The small text controls editable labels and sheets are built from:
//
// - NonFocusableTextField: a one-line field that takes the keyboard focus
//   only while its owner says it is editing (its `isEditing` question).
// - CustomTextField: such a field that writes its text back only when the
//   user commits (Return, or the end of editing), never per keystroke, and
//   then calls onCommit; setBoundText() shows the owner's text when it differs.
// - CenteredTextFieldCell: an item delegate whose text is drawn centred
//   horizontally in its cell (keeping the style's own height and vertical
//   place): the import sheet's source tiles.
//
// Main thread only.

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <functional>

namespace vorn {

class NonFocusableTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit NonFocusableTextField(std::function<bool()> isEditing, QWidget* parent = nullptr);

    // Whether the field would take the focus now.
    [[nodiscard]] bool acceptsFocus() const { return m_isEditing && m_isEditing(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<bool()> m_isEditing;
};

class CustomTextField : public NonFocusableTextField {
    Q_OBJECT

public:
    CustomTextField(std::function<bool()> isEditing, std::function<void(const QString&)> writeText,
        QWidget* parent = nullptr);

    std::function<void()> onCommit;
    // The owner's text, shown when it differs from what the field shows.
    void setBoundText(const QString& text);

private:
    void commit();

    std::function<void(const QString&)> m_writeText;
};

class CenteredTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base drawing rectangle moved to the horizontal centre of `bounds`.
    [[nodiscard]] static QRect drawingRect(const QRect& bounds, const QRect& baseRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vorn
