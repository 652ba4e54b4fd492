#pragma once
// The buttons of the welcome window: an action with a symbol and a title on
// a rounded field, and the community link that brightens while the pointer
// is over it. Tab reaches both, which draw a ring in the selection colour
// while they have the keyboard; Space or Return presses them.
//
// Main thread only.

#include <QAbstractButton>
#include <QIcon>

namespace vorn {

class WelcomeButton final : public QAbstractButton {
    Q_OBJECT

public:
    WelcomeButton(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class SlackLinkButton final : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY hoveredChanged)

public:
    explicit SlackLinkButton(QWidget* parent = nullptr);

    [[nodiscard]] bool isHovered() const noexcept { return m_isHovered; }
    // The colour of the title: primary while hovered, secondary otherwise.
    [[nodiscard]] QColor titleColor() const;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void hoveredChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool m_isHovered = false;
};

} // namespace vorn
