#pragma once
// The one-line text box of the accessory bars: a rounded, bordered box (200
// × 22 at first) with a borderless field and, optionally, a small clear
// button at its end that fades in while there is text. Idle (no focus, no
// text) it is filled with a faint border; active it is clear with a stronger
// border, in light and dark appearance. Ctrl+Shift+Return (the main
// keyboard's Return, not the keypad's Enter) is a request to submit, and is
// never typed, with or without a listener.
//
// Owners learn of edits through onChange (the whole text after every edit),
// of clearing through onClear, and of submitting through submitRequested();
// setText() shows a text without calling back. Main thread only.

#include "VornTrevani/ControlsViews/EditableLabel.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QToolButton;

namespace vorn {

// The field inside the input: it reports its focus (the input's look) and
// turns Ctrl+Shift+Return into submitRequested().
class AccessoryBarTextField : public FocusReportingLineEdit {
    Q_OBJECT

public:
    using FocusReportingLineEdit::FocusReportingLineEdit;

signals:
    void submitRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class AccessoryBarTextInput : public QWidget {
    Q_OBJECT

public:
    AccessoryBarTextInput(const QString& placeholder, const QString& text, bool clearable, QWidget* parent = nullptr);

    [[nodiscard]] AccessoryBarTextField* textField() const noexcept { return m_field; }
    [[nodiscard]] QToolButton* clearButton() const noexcept { return m_clear; }
    [[nodiscard]] bool isFocused() const noexcept { return m_isFocused; }
    [[nodiscard]] bool isClearable() const noexcept { return m_clearable; }
    // The look: active while focused or holding text.
    [[nodiscard]] bool isActive() const;
    // The clear button's opacity now (it fades over 0.2 s).
    [[nodiscard]] qreal clearButtonOpacity() const;
    [[nodiscard]] QString text() const;

    std::function<void(const QString&)> onChange;
    std::function<void()> onClear;

    // Shows `text` (no callback); nothing when it is already shown.
    void setText(const QString& text);
    // Starts editing in the field.
    void focusField();

signals:
    void submitRequested();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void textChanged();
    void clearText();
    void fadeClearButton();
    void restyle();

    bool m_isFocused = false;
    bool m_clearable = false;
    AccessoryBarTextField* m_field = nullptr;
    QToolButton* m_clear = nullptr;
    QGraphicsOpacityEffect* m_clearOpacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
};

} // namespace vorn
