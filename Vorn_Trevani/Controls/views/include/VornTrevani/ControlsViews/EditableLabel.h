#pragma once
// A label that turns into an inline editor: on a double click (when
// useDoubleClick) or when its owner calls startEditing(). Return and the loss
// of focus commit (onCommit gets the whole text, also when unchanged; the
// label does not check or trim it); Escape restores the text from before
// editing and consumes the key. Afterwards the keyboard focus goes back to
// the widget that had it. While editing, text-colour changes are ignored and
// the colour from before comes back afterwards. A text too long for the
// label shows its beginning and ends in an ellipsis; the editor shows it all.
//
// Main thread only.

#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace vorn {

class EditableLabel : public QLineEdit {
    Q_OBJECT

public:
    explicit EditableLabel(const QString& text = {}, QWidget* parent = nullptr);

    bool useDoubleClick = true;
    std::function<void(const QString&)> onCommit;

    [[nodiscard]] bool isEditing() const noexcept { return !isReadOnly(); }
    void startEditing();
    void stopEditing(bool commit);

    // The label's text colour (ignored while editing).
    void setTextColor(const QColor& color);
    [[nodiscard]] QColor textColor() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLabelLook();

    QString m_originalText;
    QColor m_textColor;
    QPointer<QWidget> m_originFocus;
};

// A line edit that tells a delegate when it gains and loses the keyboard
// focus (the accessory-bar text input draws its focus ring from it).
class FocusReportingLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void focusChanged(bool isFocused);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace vorn
