#pragma once
// What the colour well and the gradient well share: a rounded frame around
// their swatch, faded while pressed (0.85) or disabled (0.6); a dark disc
// with a white chevron that fades in (0.15 s) while the pointer is over it; a
// click released inside it, Space or Return, or an accessibility press opens
// its popover. Assistive technology reads it as a chooser with the well's
// value text.
//
// Main thread only.

#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace vorn::inspector {

// The dark disc behind a well's chevron, with the chevron on it.
class CircleView : public QWidget {
    Q_OBJECT

public:
    explicit CircleView(QWidget* parent = nullptr);
    void setOpacity(qreal opacity);
    [[nodiscard]] qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_opacity = 0;
};

class WellButton : public QWidget {
    Q_OBJECT

public:
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // 1, 0.85 while pressed, 0.6 while disabled.
    [[nodiscard]] double opacity() const;
    [[nodiscard]] CircleView* dropdownIndicator() const { return m_disc; }

    virtual void showPopover() = 0;
    // What assistive technology reads as the well's value.
    [[nodiscard]] virtual QString accessibleValue() const = 0;
    // An accessibility press: false (and nothing) while disabled.
    bool pressFromAccessibility();

    [[nodiscard]] QSize sizeHint() const override { return QSize(72, 24); }

protected:
    // `swatch` fills the well inside its frame.
    WellButton(QWidget* swatch, QWidget* parent);
    // Assistive technology hears of a new value.
    void valueChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHighlighted(bool highlighted);
    void setHovered(bool hovered);
    void updateAppearance();

    QWidget* m_swatch;
    CircleView* m_disc;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation m_hoverFade;
    bool m_highlighted = false;
    bool m_hovered = false;
};

} // namespace vorn::inspector
