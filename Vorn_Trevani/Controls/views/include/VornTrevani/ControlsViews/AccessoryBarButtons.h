#pragma once
// The small buttons of the accessory bars above and below a frame's views.
// Each is a 20 × 20 icon button centred in its container (the owner sizes the
// container, usually 20 × 20) and shows the arrow cursor over its bounds.
//
// - AccessoryBarToggleButton: stays on or off; while on its background is
//   the accent colour and its symbol white, while off clear and secondary.
// - AccessoryBarSwitchButton: shows one of two looks (image, tint, tooltip),
//   stateOn or stateOff.
// - AccessoryBarIconButton: a plain borderless icon button.
// - AccessoryBarTextButton: a small rounded text push button.
//
// A click flips the state first, refreshes the look, and then tells the
// owner; setting the state in code refreshes the look without telling.
// Tab reaches each icon button, which draws a ring while it has the
// keyboard (Space presses it); one given no name of its own is read out by
// its tool tip.
// None of them holds document state. Main thread only.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace vorn {

class AccessoryBarToggleButton : public QWidget {
    Q_OBJECT

public:
    AccessoryBarToggleButton(QString symbol, std::function<void(bool)> action, QWidget* parent = nullptr);

    [[nodiscard]] bool isActive() const noexcept { return m_isActive; }
    [[nodiscard]] QToolButton* button() const noexcept { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buttonClicked();
    void updateAppearance();

    QString m_symbol;
    std::function<void(bool)> m_action;
    QToolButton* m_button = nullptr;
    bool m_isActive = false;
};

// One look of the switch button.
struct SwitchButtonState {
    QString symbol;
    QColor color;
    QString toolTip;
};

class AccessoryBarSwitchButton : public QWidget {
    Q_OBJECT

public:
    AccessoryBarSwitchButton(bool isActive, std::function<void(bool)> action, QWidget* parent = nullptr);

    [[nodiscard]] bool isActive() const noexcept { return m_isActive; }
    void setActive(bool active);
    [[nodiscard]] const SwitchButtonState& stateOn() const noexcept { return m_stateOn; }
    void setStateOn(SwitchButtonState state);
    [[nodiscard]] const SwitchButtonState& stateOff() const noexcept { return m_stateOff; }
    void setStateOff(SwitchButtonState state);
    [[nodiscard]] const SwitchButtonState& currentState() const noexcept
    {
        return m_isActive ? m_stateOn : m_stateOff;
    }
    void setButtonAccessibleName(const QString& name);
    [[nodiscard]] QToolButton* button() const noexcept { return m_button; }

private:
    void buttonClicked();
    void updateState();

    bool m_isActive = false;
    SwitchButtonState m_stateOn;
    SwitchButtonState m_stateOff;
    std::function<void(bool)> m_action;
    QToolButton* m_button = nullptr;
};

class AccessoryBarIconButton : public QWidget {
    Q_OBJECT

public:
    AccessoryBarIconButton(QString symbol, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* button() const noexcept { return m_button; }
    // The tint of the symbol (secondary label colour at first).
    [[nodiscard]] QColor color() const noexcept { return m_color; }
    void setColor(const QColor& color);
    // Also the inner button's tooltip.
    void setButtonToolTip(const QString& toolTip);

private:
    QString m_symbol;
    QColor m_color;
    std::function<void()> m_action;
    QToolButton* m_button = nullptr;
};

class AccessoryBarTextButton : public QPushButton {
    Q_OBJECT

public:
    explicit AccessoryBarTextButton(const QString& title, QWidget* parent = nullptr);
};

} // namespace vorn
