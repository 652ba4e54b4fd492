#pragma once
// An icon-only button drawn by IconButtonStyle: its symbol in the secondary
// label colour, or in the accent colour and filled while it stands for an
// active state; darker (light appearance) or brighter (dark appearance)
// while pressed, and at half strength in an inactive window. A size, when
// the style gives one, is the whole clickable area; otherwise the button is
// the symbol's square plus its padding. A tool button, so that an owner can
// give it a menu that opens on a long press.
//
// Main thread only.

#include "VornTrevani/Controls/IconButtonStyle.h"

#include <QToolButton>

namespace vorn {

class IconButton : public QToolButton {
    Q_OBJECT

public:
    IconButton(const QString& symbol, IconButtonStyle style, QWidget* parent = nullptr);

    [[nodiscard]] const IconButtonStyle& buttonStyle() const noexcept { return m_style; }
    void setActive(bool active);
    // Space left and right of the symbol when the style gives no size.
    void setHorizontalPadding(int padding);
    // How strongly the symbol shows while the button is disabled (1 unless
    // the owner fades it).
    void setDisabledOpacity(double opacity);
    // The symbol drawn now: the filled variant while active, where there is one.
    [[nodiscard]] QString shownSymbol() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int symbolSide() const;

    QString m_symbol;
    IconButtonStyle m_style;
    int m_padding = 0;
    double m_disabledOpacity = 1.0;
};

} // namespace vorn
